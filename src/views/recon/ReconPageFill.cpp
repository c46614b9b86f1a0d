// The reconciliation page's fills: the question grid for a wave, the response grid for a row
// of it, and the bookkeeping of the rows around them.

#include "views/recon/RightReconciliationPage.h"

#include "grid/CellTextNeeds.h"
#include "model/Campaign.h"
#include "model/ModelHelpers.h"
#include "model/OptionRecords.h"
#include "platform/AppServices.h"
#include "platform/FormatString.h"
#include "platform/WindowServices.h"
#include "questionnaire/Modalite.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/DiffsCache.h"
#include "reconcile/WaveDiffsFill.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "views/ShownItems.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/OverviewBar.h"
#include "views/recon/ReconKeyboard.h"

#include <QScopeGuard>

#include <algorithm>
#include <optional>

using namespace pelko_wave;

namespace {

// Turns a grid's painting off for a fill and on again when it ends, whichever way it ends.
class CFillGuard
{
public:
    explicit CFillGuard(std::initializer_list<CWaveGridCtrl*> grids) : m_grids(grids)
    {
        for (CWaveGridCtrl* grid : m_grids)
            grid->SetRedraw(false);
    }
    ~CFillGuard()
    {
        for (CWaveGridCtrl* grid : m_grids) {
            grid->SetRedraw(true, true);
            grid->viewport()->update();
        }
    }
    CFillGuard(const CFillGuard&) = delete;
    CFillGuard& operator=(const CFillGuard&) = delete;

private:
    std::vector<CWaveGridCtrl*> m_grids;
};

} // namespace

void CRightReconciliationPage::ResetPage()
{
    m_items.ForgetCurrent();
    m_questionRows.Clear();
    m_responseRows.Clear();
    m_questionRows.SetCurrentRow(-1);
    m_responseRows.SetCurrentRow(-1);
}

void CRightReconciliationPage::ClearPage()
{
    m_waveFilled = false;
    StopFades();
    EndPickModes();
    ResetPage();
    m_gridQuestions->ResetDataRows(0);
    BuildQuestionHeadings();
    BuildResponseHeadings();
    m_layout->FitColumnsToRows();
    m_layout->UpdateOverviewHeights();
    m_gridQuestions->viewport()->update();
    m_gridResponses->viewport()->update();
    NotifyCommandState();
}

// The question grid ---------------------------------------------------------------------------

bool CRightReconciliationPage::LoadWave(long waveId)
{
    m_waveFilled = false;
    if (m_shown)
        m_shown->ShowReconciliation(int(waveId));
    return m_waveFilled;
}

bool CRightReconciliationPage::FillShownWave(EFillReport report, const SPagePlace* place)
{
    m_waveFilled = false;
    m_filledInStep = true;
    IWaveApp* app = GetWaveApp();
    CCampaign* campaign = app ? app->GetCampaign() : nullptr;
    CWave* wave = m_items.Wave();
    // Whatever the page showed goes: the rows of another wave, or of this one when it had
    // volumes, would name items it no longer shows.
    if (!campaign || !wave || wave->GetVolumeCount() == 0) {
        ClearPage();
        return false;
    }

    CWaitCursor wait;
    // The fading rows and the picks are those of the rows the fill replaces.
    StopFades();
    EndPickModes();
    bool filled = false;
    QStringList messages;
    {
        const CFillGuard guard{m_gridQuestions, m_gridResponses};
        filled = FillQuestionGrid(*campaign, *wave, messages);
    }
    m_layout->UpdateOverviewHeights();
    if (filled && m_gridQuestions->GetRowCount() > m_gridQuestions->GetFixedRowCount() &&
        (!place || !RestorePlace(*place)))
        SelectQuestionRow(m_gridQuestions->GetFixedRowCount(), QColShortcut);
    NotifyCommandState();
    m_waveFilled = filled;
    // Told once the grids show what the fill left: the rows, or no rows when it failed. A quiet
    // fill that failed tells nothing.
    if (filled || report == EFillReport::Tell)
        for (const QString& message : messages)
            GetWindowServices().MessageBox(message, MB_OK | MB_ICONWARNING);
    return filled;
}

CRightReconciliationPage::SPagePlace CRightReconciliationPage::GetPlace() const
{
    SPagePlace place;
    const CCellID focus = m_gridQuestions->GetFocusCell();
    const int row = m_questionRows.GetCurrentRow();
    if (row < m_gridQuestions->GetFixedRowCount() || row >= m_gridQuestions->GetRowCount())
        return place;
    place.HasRow = true;
    place.Shown = m_questionRows.GetShownRow(row);
    place.Row = row;
    place.Column = focus.row == row ? focus.col : int(QColShortcut);
    place.ResponseId = GetFocusedResponseId();
    const CCellID response = m_gridResponses->GetFocusCell();
    if (response.row >= m_gridResponses->GetFixedRowCount() &&
        response.row < m_gridResponses->GetRowCount()) {
        place.Response = m_responseRows.GetShownRow(response.row).Key;
        place.ResponseRow = response.row;
    }
    place.ResponseColumn = response.col;
    // The window's own: while a dialog that runs the step is up, the application's keyboard is
    // in the dialog.
    place.Focus = window()->focusWidget();
    return place;
}

bool CRightReconciliationPage::RestorePlace(const SPagePlace& place)
{
    const int fixed = m_gridQuestions->GetFixedRowCount();
    const int count = m_gridQuestions->GetRowCount();
    if (!place.HasRow || count <= fixed)
        return false;
    // The row of the same items: a campaign question on its row in the volume, a source
    // question no campaign question holds on its own row; else the row that took its place.
    const recon_plan::SRowKey& key = place.Shown.Key;
    int row = kNoRow;
    if (key.HasItem())
        row = FindQuestionRowToSelect(int(key.ItemId), key.VolumeId);
    else if (key.HasSource())
        row = m_questionRows.FindSourceRow(key.SourceKey, key.VolumeId);
    if (row == kNoRow)
        row = std::clamp(place.Row, fixed, count - 1);
    // The fill keeps the grids scrolled as they were: a row that stays in view stays where it
    // was on the screen.
    SelectQuestionRow(row, place.Column >= QColState ? place.Column : int(QColShortcut));
    RestoreResponsePlace(place);
    // Selecting the row gave the question grid the keyboard: it goes back where it was, also in
    // a window that a dialog keeps inactive, which gives it to the widget once active again.
    if (QWidget* focus = place.Focus; focus && focus->isVisible() && focus != m_gridQuestions &&
                                      !m_gridQuestions->isAncestorOf(focus))
        focus->setFocus(Qt::OtherFocusReason);
    return true;
}

void CRightReconciliationPage::RestoreResponsePlace(const SPagePlace& place)
{
    const int fixed = m_gridResponses->GetFixedRowCount();
    const int count = m_gridResponses->GetRowCount();
    if (place.ResponseRow < fixed || count <= fixed)
        return;
    // A source response is the same one only among the responses of the same source question.
    const int questionRow = m_questionRows.GetCurrentRow();
    const bool sameRow = place.HasRow && questionRow >= m_gridQuestions->GetFixedRowCount() &&
                         questionRow < m_gridQuestions->GetRowCount() &&
                         m_questionRows.GetShownRow(questionRow).Key == place.Shown.Key;
    int response = m_keyboard->FindResponseRow(place.ResponseId,
                                               sameRow ? place.Response : recon_plan::SRowKey{});
    if (response == kNoRow && sameRow)
        response = std::clamp(place.ResponseRow, fixed, count - 1);
    if (response == kNoRow)
        return;
    RestoreResponseCell(CCellID(response, place.ResponseColumn >= RColState ? place.ResponseColumn
                                                                            : int(RColCode)));
    m_gridResponses->EnsureVisible(response, m_gridResponses->GetFocusCell().col);
}

bool CRightReconciliationPage::FillQuestionGrid(CCampaign& campaign, CWave& wave,
                                                QStringList& messages)
{
    const IWaveApp* app = GetWaveApp();
    const int waveId = wave.GetWaveId();
    CCampaignDiffsCache* cache = app->GetDiffsCache();

    // The question grid's rows stay until the fill writes its own over them; a fill that fails
    // clears the page.
    ResetPage();
    BuildQuestionHeadings();
    BuildResponseHeadings();
    m_layout->UpdateOverviewHeights();

    for (int v = 0; v < wave.GetVolumeCount(); ++v) {
        CVolume* volume = wave.GetVolume(v);
        QString reason;
        if (!EnsureVolumeQuestionnaire(*volume, 0, &reason)) {
            messages << FormatVolumeSourceUnreadable(*volume, reason);
            ClearPage();
            return false;
        }
    }
    // The captions of both sides are compared and shown in the campaign's current language.
    SetCurrentLanguageId(campaign.GetCurrentLanguageId());
    SetCurrentQuestionnaireLanguage(campaign.GetCurrentLanguageId());

    // The engine brings the wave's differences up to date; the plan reads them.
    const auto missingResponse = [&messages](const CVolume& volume, const QString& code) {
        messages << MissingResponseText(volume, code);
    };
    SMissingSourceQuestion missing;
    bool planned = m_items.FillDifferences(nullptr, missingResponse, missing);
    recon_plan::CReconRowPlanner planner(campaign, wave, app->GetViewSettings(),
                                         app->GetLanguageSettings(), m_items.GetDiffsEntry());
    std::vector<recon_plan::SQuestionRowPlan> rows;
    if (planned)
        planned = planner.PlanQuestions(nullptr, rows, &missing);
    if (!planned) {
        messages << FormatString(LoadString(IDS_SOURCE_QUESTION_MISSING),
                                 {missing.VolumeName, missing.SourceId});
        ClearPage();
        if (cache)
            cache->ResetWaveEntry(waveId);
        return false;
    }
    // What the code and volume columns need, measured from each row's cells as it is written.
    recon_columns::QuestionWidths needs = m_layout->QuestionEntryHeadingNeeds();
    CCellTextNeeds texts;
    std::vector<int> measured;
    for (int col = 0; col < recon_columns::kQuestionColumns; ++col)
        if (recon_columns::TakesEntriesWidth(recon_columns::EGrid::Questions, col))
            measured.push_back(col);
    const CWaveGridCtrl& grid = *m_gridQuestions;
    m_questionRows.Fill(
        int(rows.size()),
        [&](int index, recon_plan::SPlannedRow& row) {
            planner.MakeQuestionRow(rows[size_t(index)], false, row);
        },
        true,
        [&](int row) {
            for (int col : measured)
                if (const CGridCellBase* cell = grid.GetCell(row, col))
                    needs[size_t(col)] = texts.Widest(*cell, needs[size_t(col)]);
        });
    m_layout->CancelColumnFit();
    m_layout->SetQuestionEntryNeeds(needs);
    return true;
}

std::optional<recon_plan::CReconRowPlanner>
CRightReconciliationPage::MakePlanner(recon_plan::SPlanOptions options) const
{
    const IWaveApp* app = GetWaveApp();
    const CCampaign* campaign = CPageItems::Campaign();
    const CWave* wave = m_items.Wave();
    if (!app || !campaign || !wave || wave->GetVolumeCount() == 0)
        return std::nullopt;
    std::optional<recon_plan::CReconRowPlanner> planner;
    planner.emplace(*campaign, *wave, app->GetViewSettings(), app->GetLanguageSettings(),
                    m_items.GetDiffsEntry(), options);
    return planner;
}

QString CRightReconciliationPage::MissingResponseText(const CVolume& volume, const QString& code)
{
    return FormatString(LoadString(IDS_SOURCE_RESPONSE_MISSING), {volume.GetName(), code});
}

void CRightReconciliationPage::ReportMissingResponse(const CVolume& volume, const QString& code)
{
    GetWindowServices().MessageBox(MissingResponseText(volume, code), MB_OK | MB_ICONWARNING);
}

// The response grid ---------------------------------------------------------------------------

LRESULT CRightReconciliationPage::OnQuestionSelChanged(int row, int col)
{
    if (m_updatingRows)
        return 0;
    // The bar marks the row selected, also when a step's row updates moved the current row with
    // its question and took the marker's row away.
    const int fixed = m_gridQuestions->GetFixedRowCount();
    if (row >= fixed && row < m_gridQuestions->GetRowCount())
        m_overviewQuestions->EnsureMarkerOnRow(unsigned(row - fixed));
    if (row == m_questionRows.GetCurrentRow())
        return 0;
    m_questionRows.SetCurrentRow(row);
    FillResponses(row, col);
    m_layout->LayoutResponseColumns(true);
    return 0;
}

void CRightReconciliationPage::FillResponses(int questionRow, int col)
{
    Q_UNUSED(col);
    // The pick modes and drags of the response grid name rows about to be replaced; the rows'
    // fades go with their entries.
    EndResponsePicks();
    const auto followRows = qScopeGuard([this] { m_keyboard->FollowResponseRows(); });
    CWaveGridCtrl& grid = *m_gridResponses;
    const CFillGuard guard{m_gridResponses};
    m_responseRows.Clear();
    grid.SetRowCount(grid.GetFixedRowCount());

    // The row's items become the current ones.
    m_items.ForgetCurrent();
    const CCampaign* campaign = CPageItems::Campaign();
    const CWave* wave = campaign ? campaign->FindWave(int(m_items.GetWaveId())) : nullptr;
    const int fixedRows = m_gridQuestions->GetFixedRowCount();
    // A wave without volumes has no responses to show.
    if (!wave || wave->GetVolumeCount() == 0 || questionRow < fixedRows ||
        questionRow >= m_gridQuestions->GetRowCount()) {
        m_layout->UpdateOverviewHeights();
        return;
    }
    m_responseRows.SetCurrentRow(-1);
    const long key = m_questionRows.GetId(questionRow);
    if (key == kNoId) {
        m_layout->UpdateOverviewHeights();
        return;
    }
    const CQuestion* question = key > 0 ? campaign->GetQuestionById(int(key)) : nullptr;
    const CVolume* volume = m_items.GetQuestionRowVolume(questionRow);
    const qnr::CQuestion* source = m_items.GetSourceQuestionAtRow(questionRow);
    m_items.SetCurrent(question, source, volume);
    if (question && source && !IsQuestionWithResponses(*question) &&
        !IsSourceQuestionWithResponses(*source)) {
        m_layout->UpdateOverviewHeights();
        return;
    }
    if (std::optional<recon_plan::CReconRowPlanner> planner = MakePlanner()) {
        planner->PlanResponses(question, volume, source, m_responsePlan);
        m_responseRows.Fill(m_responsePlan, false);
    }
    m_layout->UpdateOverviewHeights();
}

void CRightReconciliationPage::RefreshResponses()
{
    const CCellID focus = m_gridQuestions->GetFocusCell();
    FillResponses(focus.row, focus.col);
    m_layout->LayoutResponseColumns(true);
    m_gridResponses->viewport()->update();
}
