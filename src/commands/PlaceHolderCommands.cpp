/*
 * The place-holder commands change nothing in the campaign: Do, Undo and Redo each just hand back
 * a fresh record and succeed. The command's name comes from the string table by the id it was
 * given, and its group id is set once at construction. The new-volume variant only swaps in a
 * record that carries its volume id.
 */
#include "commands/PlaceHolderCommands.h"

#include "res/StringTable.h"

CCmdPlaceHolder::CCmdPlaceHolder(unsigned nameId, const GUID& groupId) : m_nameId(nameId)
{
    SetGroupId(groupId);
}

bool CCmdPlaceHolder::Do(std::unique_ptr<CCallBackInfo>& record)
{
    record = CreateCallBackInfo();
    return true;
}

bool CCmdPlaceHolder::Undo(std::unique_ptr<CCallBackInfo>& record)
{
    record = CreateCallBackInfo();
    return true;
}

bool CCmdPlaceHolder::Redo(std::unique_ptr<CCallBackInfo>& record)
{
    record = CreateCallBackInfo();
    return true;
}

QString CCmdPlaceHolder::GetName() const
{
    return LoadString(m_nameId);
}

std::unique_ptr<CCallBackInfo> CCmdPlaceHolder::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoFixAllPlaceHolderCmd>();
}

std::unique_ptr<CCallBackInfo> CCmdNewVolumePlaceHolder::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoNewVolumePlaceHolder>(m_id);
}

// The record's Id is not read here; whatever the phase, the selection stays where it is.
void CCallBackInfoNewVolumePlaceHolder::DescribeFocus(CChangeFocus& focus,
                                                      EStepPhase /*phase*/) const
{
    // The new volume's own step names the volume, or its wave once taken back.
    focus.SelectionStays = true;
}
