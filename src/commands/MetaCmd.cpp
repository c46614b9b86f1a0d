/*
 * Runs a composite's sub-commands as one step and takes it back when any of them fails. Do and
 * Redo go from first to last through RunForward, and Undo goes from last to first. When the
 * sub-command at index i fails, its name and error text become the composite's error text, and the
 * ones already run are restored: indexes 0 to i-1 are undone after a forward step, and indexes i+1
 * to the last are redone after an Undo. Each successful step gathers the sub-steps' records as
 * parts of one record from CreateCallBackInfo, which subclasses override. CCmdWhen checks its
 * condition once, in Do, and replays that choice on Undo and Redo.
 */
#include "commands/MetaCmd.h"

#include "platform/FormatString.h"
#include "res/StringTable.h"

CMetaCmd::CMetaCmd(unsigned nameId) : m_nameId(nameId) {}

CMetaCmd::~CMetaCmd() = default;

void CMetaCmd::AddCmd(std::unique_ptr<CCmdVirtual> command)
{
    // A null command is dropped, so it counts in neither GetCmdCount nor the undo and redo flags.
    if (!command)
        return;
    // The flags only ever go from true to false, so a single sub-command that cannot be undone
    // (redone) makes the whole composite unable to.
    m_canUndo = m_canUndo && command->CanUndo();
    m_canRedo = m_canRedo && command->CanRedo();
    m_items.push_back(std::move(command));
}

bool CMetaCmd::Do(std::unique_ptr<CCallBackInfo>& record)
{
    return RunForward(&CCmdVirtual::Do, false, record);
}

bool CMetaCmd::Undo(std::unique_ptr<CCallBackInfo>& record)
{
    if (!m_canUndo)
        return false;
    std::vector<std::unique_ptr<CCallBackInfo>> parts;
    // Going in reverse lets each sub-command see the state its successors left; with three items
    // it undoes 2, then 1, then 0.
    for (int i = GetCmdCount() - 1; i >= 0; --i) {
        std::unique_ptr<CCallBackInfo> subRecord;
        if (!m_items[i]->Undo(subRecord)) {
            SetFailure(i);
            // The items after i were already undone, so they are redone to bring back the done
            // state; failing at 1 of 3 redoes only 2.
            RedoUpFrom(i + 1);
            return false;
        }
        parts.push_back(std::move(subRecord));
    }
    record = MakeRecord(std::move(parts));
    return true;
}

bool CMetaCmd::Redo(std::unique_ptr<CCallBackInfo>& record)
{
    if (!m_canRedo)
        return false;
    return RunForward(&CCmdVirtual::Redo, true, record);
}

bool CMetaCmd::RunForward(bool (CCmdVirtual::*step)(std::unique_ptr<CCallBackInfo>&), bool redo,
                          std::unique_ptr<CCallBackInfo>& record)
{
    std::vector<std::unique_ptr<CCallBackInfo>> parts;
    for (int i = 0; i < GetCmdCount(); ++i) {
        CCmdVirtual& command = *m_items[i];
        std::unique_ptr<CCallBackInfo> subRecord;
        // The || short-circuits, so in a Redo a sub-command that cannot be redone fails without
        // being called.
        if ((redo && !command.CanRedo()) || !(command.*step)(subRecord)) {
            SetFailure(i);
            // Only the items before i ran, and i itself is not taken back; at i == 0 the loop in
            // UndoDownFrom runs zero times.
            UndoDownFrom(i - 1);
            return false;
        }
        parts.push_back(std::move(subRecord));
    }
    record = MakeRecord(std::move(parts));
    return true;
}

std::unique_ptr<CCallBackInfo>
CMetaCmd::MakeRecord(std::vector<std::unique_ptr<CCallBackInfo>> parts) const
{
    // A null from an override is replaced by the plain record, so a successful step always hands
    // back a record.
    std::unique_ptr<CCallBackInfo> record = CreateCallBackInfo();
    if (!record)
        record = std::make_unique<CCallBackInfoMetaCmd>();
    // Parts keep run order, so an Undo's parts go from the last sub-command to the first.
    for (std::unique_ptr<CCallBackInfo>& part : parts)
        record->AddPart(std::move(part));
    return record;
}

QString CMetaCmd::GetName() const
{
    return LoadString(m_nameId);
}

std::unique_ptr<CCallBackInfo> CMetaCmd::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoMetaCmd>();
}

void CMetaCmd::SetFailure(int index)
{
    const CCmdVirtual& failed = *m_items[index];
    SetErrorText(
        FormatString(QStringLiteral("'%s': \"%s\""), {failed.GetName(), failed.GetErrorText()}));
}

void CMetaCmd::UndoDownFrom(int index)
{
    for (int j = index; j >= 0; --j) {
        CCmdVirtual& command = *m_items[j];
        std::unique_ptr<CCallBackInfo> subRecord;
        // The result is ignored, so the rollback keeps going past a sub-command that fails.
        if (command.CanUndo())
            command.Undo(subRecord);
    }
}

void CMetaCmd::RedoUpFrom(int index)
{
    for (int j = index; j < GetCmdCount(); ++j) {
        CCmdVirtual& command = *m_items[j];
        std::unique_ptr<CCallBackInfo> subRecord;
        if (command.CanRedo())
            command.Redo(subRecord);
    }
}

CCmdWhen::CCmdWhen(std::function<bool()> condition, std::unique_ptr<CCmdVirtual> command)
    : CCmdVirtual(command->GetCampaign()), m_condition(std::move(condition)),
      m_command(std::move(command))
{
}

bool CCmdWhen::Do(std::unique_ptr<CCallBackInfo>& record)
{
    // The condition is evaluated only here; m_ran carries its answer to later Undo and Redo calls.
    m_ran = m_condition();
    if (!m_ran) {
        // A skipped command still succeeds, with a record of the wrapped command's own kind and no
        // parts.
        record = CreateCallBackInfo();
        return true;
    }
    if (m_command->Do(record))
        return true;
    SetErrorText(m_command->GetErrorText());
    // After a failed Do, m_ran is false, so Undo and Redo of this wrapper do nothing.
    m_ran = false;
    return false;
}

bool CCmdWhen::Undo(std::unique_ptr<CCallBackInfo>& record)
{
    return Replay(&CCmdVirtual::Undo, record);
}

bool CCmdWhen::Redo(std::unique_ptr<CCallBackInfo>& record)
{
    return Replay(&CCmdVirtual::Redo, record);
}

bool CCmdWhen::Replay(bool (CCmdVirtual::*step)(std::unique_ptr<CCallBackInfo>&),
                      std::unique_ptr<CCallBackInfo>& record)
{
    if (!m_ran) {
        record = CreateCallBackInfo();
        return true;
    }
    if ((m_command.get()->*step)(record))
        return true;
    SetErrorText(m_command->GetErrorText());
    return false;
}
