#include "commands/CommandHistory.h"

#include "platform/WindowServices.h"

#include <utility>

namespace {

// Moves the top entry of one stack onto the other and returns it (still owned by the stacks).
CHistoryItem* MoveTop(std::vector<std::unique_ptr<CHistoryItem>>& from,
                      std::vector<std::unique_ptr<CHistoryItem>>& to)
{
    to.push_back(std::move(from.back()));
    from.pop_back();
    return to.back().get();
}

} // namespace

CommandHistory::~CommandHistory()
{
    Clear();
}

bool CommandHistory::Execute(std::unique_ptr<CCmdVirtual>& command, const QObject* issuer,
                             std::unique_ptr<CViewState> snapshot)
{
    CWaitCursor wait;
    if (!command)
        return false;

    std::unique_ptr<CCallBackInfo> record;
    if (!command->Do(record))
        return false;

    auto item = std::unique_ptr<CHistoryItem>(
        new CHistoryItem{std::move(command), issuer, std::move(snapshot), ++m_lastSerial});
    CHistoryItem* entry = item.get();
    m_undoStack.push_back(std::move(item));

    // What was undone before is gone for good before anyone hears of the new step.
    ClearStack(m_redoStack);
    Announce(*entry, EStepPhase::Done, std::move(record));
    return true;
}

void CommandHistory::Announce(const CHistoryItem& item, EStepPhase phase,
                              std::unique_ptr<CCallBackInfo> record, bool withSnapshot) const
{
    if (!m_announcer)
        return;
    CHistoryStep step;
    step.Phase = phase;
    step.Issuer = item.Issuer;
    step.GroupId = item.Command->GetGroupId();
    if (record) {
        step.Scope = record->GetScope();
        step.Focus = record->GetFocus(phase);
    }
    if (withSnapshot && item.Snapshot)
        step.View = *item.Snapshot;
    m_announcer(step);
}

const CommandHistory::SDirection CommandHistory::kUndo{&CCmdVirtual::Undo, &CCmdVirtual::Redo,
                                                       &CCmdVirtual::CanUndo, EStepPhase::Undone,
                                                       EStepPhase::Redone};

const CommandHistory::SDirection CommandHistory::kRedo{&CCmdVirtual::Redo, &CCmdVirtual::Undo,
                                                       &CCmdVirtual::CanRedo, EStepPhase::Redone,
                                                       EStepPhase::Undone};

bool CommandHistory::Undo()
{
    return RunTopStep(m_undoStack, m_redoStack, kUndo);
}

bool CommandHistory::Redo()
{
    return RunTopStep(m_redoStack, m_undoStack, kRedo);
}

bool CommandHistory::RunTopStep(Stack& from, Stack& to, const SDirection& direction)
{
    CWaitCursor wait;
    const int stepSize = TopStepSize(from);
    if (stepSize == 0 || !CanRunTopStep(from, direction.CanStep))
        return false;

    for (int moved = 0; moved < stepSize && !from.empty(); ++moved) {
        CHistoryItem* item = from.back().get();
        std::unique_ptr<CCallBackInfo> record;
        if (!((*item->Command).*direction.Step)(record)) {
            // The failing entry stays where it is; the entries of the step moved so far are
            // stepped back, the last moved first, so that the step is either wholly done or
            // wholly undone.
            record.reset();
            for (int i = 0; i < moved; ++i) {
                CHistoryItem* back = to.back().get();
                std::unique_ptr<CCallBackInfo> backRecord;
                if (!((*back->Command).*direction.StepBack)(backRecord))
                    break;
                MoveTop(to, from);
                Announce(*back, direction.StepBackPhase, std::move(backRecord));
            }
            return false;
        }
        MoveTop(from, to);
        // The panes go back to where the step's command was issued with its first entry.
        Announce(*item, direction.StepPhase, std::move(record), moved == 0);
    }
    return true;
}

bool CommandHistory::CanUndo() const
{
    return !TopStepHasBarrier(m_redoStack) && CanRunTopStep(m_undoStack, &CCmdVirtual::CanUndo);
}

bool CommandHistory::CanRedo() const
{
    return !TopStepHasBarrier(m_undoStack) && CanRunTopStep(m_redoStack, &CCmdVirtual::CanRedo);
}

CCmdVirtual* CommandHistory::GetUndoTopCommand() const
{
    return m_undoStack.empty() ? nullptr : m_undoStack.back()->Command.get();
}

CCmdVirtual* CommandHistory::GetRedoTopCommand() const
{
    return m_redoStack.empty() ? nullptr : m_redoStack.back()->Command.get();
}

const CViewState* CommandHistory::GetUndoTopSnapshot() const
{
    return m_undoStack.empty() ? nullptr : m_undoStack.back()->Snapshot.get();
}

const CViewState* CommandHistory::GetRedoTopSnapshot() const
{
    return m_redoStack.empty() ? nullptr : m_redoStack.back()->Snapshot.get();
}

QString CommandHistory::GetUndoStepName() const
{
    // The undo stack holds the step oldest first.
    const int stepSize = TopStepSize(m_undoStack);
    for (int i = static_cast<int>(m_undoStack.size()) - stepSize; i < GetUndoCount(); ++i) {
        const QString name = m_undoStack[i]->Command->GetName();
        if (!name.isEmpty())
            return name;
    }
    return QString();
}

QString CommandHistory::GetRedoStepName() const
{
    // The redo stack holds the step newest first: its top was executed first.
    const int stepSize = TopStepSize(m_redoStack);
    for (int i = 0; i < stepSize; ++i) {
        const QString name = m_redoStack[m_redoStack.size() - 1 - i]->Command->GetName();
        if (!name.isEmpty())
            return name;
    }
    return QString();
}

uint64_t CommandHistory::GetUndoTopSerial() const
{
    return m_undoStack.empty() ? 0 : m_undoStack.back()->Serial;
}

void CommandHistory::Clear()
{
    ClearStack(m_undoStack);
    ClearStack(m_redoStack);
}

bool CommandHistory::DeleteTopItem()
{
    if (m_undoStack.empty())
        return false;
    m_undoStack.pop_back();
    return true;
}

bool CommandHistory::TakeBackTopItem()
{
    CWaitCursor wait;
    // The steps undone after it were made on top of it: they go with it. They are set aside
    // while it is undone, so that the views hearing of its steps see the history as it is left, and
    // come back when the step cannot be taken back.
    Stack redone = std::move(m_redoStack);
    m_redoStack.clear();
    Stack takenBack;
    if (!RunTopStep(m_undoStack, takenBack, kUndo)) {
        m_redoStack = std::move(redone);
        return false;
    }
    ClearStack(redone);
    ClearStack(takenBack);
    return true;
}

int CommandHistory::TopStepSize(const Stack& stack)
{
    if (stack.empty())
        return 0;
    const CCmdVirtual& top = *stack.back()->Command;
    if (!top.IsGrouped())
        return 1;
    int size = 1;
    while (size < static_cast<int>(stack.size()) &&
           stack[stack.size() - 1 - size]->Command->GetGroupId() == top.GetGroupId())
        ++size;
    return size;
}

bool CommandHistory::CanRunTopStep(const Stack& stack, bool (CCmdVirtual::*canStep)() const)
{
    const int stepSize = TopStepSize(stack);
    if (stepSize == 0)
        return false;
    for (int i = 0; i < stepSize; ++i) {
        if (!((*stack[stack.size() - 1 - i]->Command).*canStep)())
            return false;
    }
    return true;
}

bool CommandHistory::TopStepIsFramed(const Stack& stack)
{
    const int stepSize = TopStepSize(stack);
    for (int i = 0; i < stepSize; ++i) {
        if (stack[stack.size() - 1 - i]->Command->FramesGroup())
            return true;
    }
    return false;
}

bool CommandHistory::TopStepHasBarrier(const Stack& stack)
{
    const int stepSize = TopStepSize(stack);
    for (int i = 0; i < stepSize; ++i) {
        if (stack[stack.size() - 1 - i]->Command->IsHistoryBarrier())
            return true;
    }
    return false;
}

void CommandHistory::ClearStack(Stack& stack)
{
    // Taken out first, so that a command's destructor never sees a half-emptied stack.
    Stack items = std::move(stack);
    stack.clear();
    items.clear();
}
