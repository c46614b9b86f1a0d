#include "app/WaveApp.h"

#include "app/HistoryKeyFilter.h"
#include "platform/FormatString.h"
#include "platform/ViewState.h"
#include "platform/WindowServices.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <QThread>

namespace {

// "Undo" alone, or "Undo <step name>".
QString MenuText(unsigned verbId, const QString& stepName)
{
    if (stepName.isEmpty())
        return LoadString(verbId);
    return FormatString(QStringLiteral("%s %s"), {LoadString(verbId), stepName});
}

} // namespace

bool CWaveApp::ExecuteCommand(std::unique_ptr<CCmdVirtual>& command, const QObject* issuer,
                              std::unique_ptr<CViewState> viewState, bool setModified)
{
    CWaitCursor wait;
    const bool done = m_history.Execute(command, issuer, std::move(viewState));
    if (done)
        NotifyHistoryListeners();
    if (done && setModified && !IsBatchRun())
        SetModifiedFlag(true, true);
    return done;
}

std::unique_ptr<CViewState> CWaveApp::CaptureViewState()
{
    return GetWindowServices().CaptureViewState();
}

void CWaveApp::NotifyHistoryListeners()
{
    m_notifier.AnnounceHistoryChanged();
}

void CWaveApp::AnnounceStep(const CHistoryStep& step)
{
    if (QThread::currentThread() != m_notifier.thread()) {
        // A step run on another thread reaches the cache and the views on the application's
        // thread once it runs again; it holds what it touched and what it focuses as values.
        QMetaObject::invokeMethod(
            &m_notifier, [this, step] { AnnounceStep(step); }, Qt::QueuedConnection);
        return;
    }
    // The cache drops what each step made stale at once: the issuer of a batch may read it
    // between its steps.
    if (CCampaignDiffsCache* cache = GetDiffsCache())
        cache->DropStale(step.Scope);
    if (m_stepBatches > 0) {
        m_batchedSteps.push_back(step);
        return;
    }
    m_notifier.AnnounceStep(step);
}

void CWaveApp::BeginStepBatch()
{
    ++m_stepBatches;
}

void CWaveApp::EndStepBatch()
{
    if (m_stepBatches == 0 || --m_stepBatches > 0)
        return;
    std::vector<CHistoryStep> steps = std::exchange(m_batchedSteps, {});
    // The batch is heard as one step, shown anew when it stands for several.
    if (steps.size() > 1) {
        CHistoryStep whole = steps.front();
        for (size_t i = 1; i < steps.size(); ++i)
            whole.Merge(steps[i]);
        whole.Scope.ShowAnew = true;
        steps = {whole};
    }
    for (const CHistoryStep& step : steps)
        m_notifier.AnnounceStep(step);
}

void CWaveApp::AnnounceOptionsChanged(const COptionsChange& change)
{
    if (!change.Any())
        return;
    if (CCampaignDiffsCache* cache = GetDiffsCache(); cache && change.Differences)
        cache->InvalidateWave(0);
    m_notifier.AnnounceOptionsChanged(change);
}

bool CWaveApp::Undo()
{
    CWaitCursor wait;
    // A group of many edits reaches the views as one step; the entries of any other step one by
    // one, as they are undone.
    const bool batch = m_history.IsUndoTopStepFramed();
    if (batch)
        BeginStepBatch();
    const bool done = m_history.Undo();
    if (batch)
        EndStepBatch();
    // A step that failed was rolled back, and its steps announced.
    NotifyHistoryListeners();
    if (done)
        UpdateModifiedState();
    return done;
}

bool CWaveApp::Redo()
{
    CWaitCursor wait;
    const bool batch = m_history.IsRedoTopStepFramed();
    if (batch)
        BeginStepBatch();
    const bool done = m_history.Redo();
    if (batch)
        EndStepBatch();
    NotifyHistoryListeners();
    if (done)
        UpdateModifiedState();
    return done;
}

bool CWaveApp::TakeBackGroup(const GUID& groupId)
{
    CWaitCursor wait;
    const auto inGroup = [&groupId](const CCmdVirtual* command) {
        return command && command->IsGrouped() && command->GetGroupId() == groupId;
    };
    if (!inGroup(m_history.GetUndoTopCommand()))
        return true;
    // The group is the top step: taken back whole, or left whole when a command of it fails.
    const bool batch = m_history.IsUndoTopStepFramed();
    if (batch)
        BeginStepBatch();
    const bool done = m_history.TakeBackTopItem();
    if (batch)
        EndStepBatch();
    NotifyHistoryListeners();
    UpdateModifiedState();
    return done;
}

void CWaveApp::OnEditUndo()
{
    if (IsUndoEnabled())
        Undo();
}

void CWaveApp::OnEditRedo()
{
    if (IsRedoEnabled())
        Redo();
}

bool CWaveApp::IsUndoEnabled() const
{
    return !m_modalState && m_history.CanUndo();
}

bool CWaveApp::IsRedoEnabled() const
{
    return !m_modalState && m_history.CanRedo();
}

QString CWaveApp::GetUndoMenuText() const
{
    return MenuText(IDS_UNDO, m_history.GetUndoStepName());
}

QString CWaveApp::GetRedoMenuText() const
{
    return MenuText(IDS_REDO, m_history.GetRedoStepName());
}

bool CWaveApp::PreTranslateHistoryKey(int key, bool ctrlHeld)
{
    switch (
        FilterHistoryKey(key, ctrlHeld, m_modalState, m_history.CanUndo(), m_history.CanRedo())) {
    case EHistoryKeyAction::PassOn:
        return false;
    case EHistoryKeyAction::Swallow:
        return true;
    case EHistoryKeyAction::Undo:
        Undo();
        return true;
    case EHistoryKeyAction::Redo:
        Redo();
        return true;
    }
    return false;
}

void CWaveApp::SetModifiedFlag(bool modified, bool update)
{
    m_modified = modified;
    if (update && !IsBatchRun() && m_documentModifiedNotifier)
        m_documentModifiedNotifier(modified);
}

void CWaveApp::UpdateModifiedState()
{
    SetModifiedFlag(m_history.GetUndoTopSerial() != m_cleanPoint, true);
}

void CWaveApp::MarkSaved()
{
    m_cleanPoint = m_history.GetUndoTopSerial();
    SetModifiedFlag(false, true);
}

int CWaveApp::UpdateModifiedIfUndoable()
{
    m_history.DeleteTopItem();
    NotifyHistoryListeners();
    UpdateModifiedState();
    return 1;
}
