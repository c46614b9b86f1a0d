#pragma once

#include "commands/CmdVirtual.h"

#include <functional>
#include <memory>
#include <vector>

// Runs an ordered list of sub-commands as one command: one history entry, one display name,
// one change record of its own, and all or nothing: when a sub-command fails, the ones already
// run are taken back and the composite fails with the sub-command's name and error text. A
// step's record holds the sub-steps' records as its parts.
class CMetaCmd : public CCmdVirtual
{
public:
    explicit CMetaCmd(unsigned nameId);
    ~CMetaCmd() override;

    // Appends a sub-command, which the composite owns from then on. Sub-commands are added
    // before the composite is executed and never afterwards.
    void AddCmd(std::unique_ptr<CCmdVirtual> command);

    bool Do(std::unique_ptr<CCallBackInfo>& record) override;
    bool Undo(std::unique_ptr<CCallBackInfo>& record) override;
    bool Redo(std::unique_ptr<CCallBackInfo>& record) override;
    // True only when every sub-command can be undone (redone).
    bool CanUndo() const override { return m_canUndo; }
    bool CanRedo() const override { return m_canRedo; }
    QString GetName() const override;
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override;

    int GetCmdCount() const { return static_cast<int>(m_items.size()); }
    const CCmdVirtual* GetCmd(int index) const { return m_items[index].get(); }

private:
    // Runs Do (Redo) on the sub-commands from first to last; on a failure takes back those
    // already run. In a Redo a sub-command that cannot be redone counts as a failure.
    bool RunForward(bool (CCmdVirtual::*step)(std::unique_ptr<CCallBackInfo>&), bool redo,
                    std::unique_ptr<CCallBackInfo>& record);
    // The step's record (the composite's own kind, a plain one when it makes none) with the
    // sub-steps' records as its parts.
    std::unique_ptr<CCallBackInfo>
    MakeRecord(std::vector<std::unique_ptr<CCallBackInfo>> parts) const;
    // Stores "'name': "error"" of the sub-command at the index as the composite's error text.
    void SetFailure(int index);
    // Undoes the sub-commands from the index down to the first, those that can be undone,
    // passing over any that fails.
    void UndoDownFrom(int index);
    // Redoes the sub-commands from the index up to the last, those that can be redone.
    void RedoUpFrom(int index);

    bool m_canUndo = true;
    bool m_canRedo = true;
    unsigned m_nameId;
    std::vector<std::unique_ptr<CCmdVirtual>> m_items;
};

// Made by a plain CMetaCmd; no data.
class CCallBackInfoMetaCmd : public CCallBackInfo
{
protected:
    void Describe(CChangeScope& /*scope*/) const override {}
    // The step names nothing to focus.
    void DescribeFocus(CChangeFocus& focus, EStepPhase /*phase*/) const override
    {
        focus.SelectionStays = true;
    }
};

// Runs a command only when a condition holds by the time the step runs (the commands before it
// in a composite may have changed what the issuer saw); Undo and Redo replay what Do did, the
// command or nothing. The record is the command's own kind either way.
class CCmdWhen final : public CCmdVirtual
{
public:
    CCmdWhen(std::function<bool()> condition, std::unique_ptr<CCmdVirtual> command);

    bool Do(std::unique_ptr<CCallBackInfo>& record) override;
    bool Undo(std::unique_ptr<CCallBackInfo>& record) override;
    bool Redo(std::unique_ptr<CCallBackInfo>& record) override;
    bool CanUndo() const override { return m_command->CanUndo(); }
    bool CanRedo() const override { return m_command->CanRedo(); }
    QString GetName() const override { return m_command->GetName(); }
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override
    {
        return m_command->CreateCallBackInfo();
    }

private:
    bool Replay(bool (CCmdVirtual::*step)(std::unique_ptr<CCallBackInfo>&),
                std::unique_ptr<CCallBackInfo>& record);

    std::function<bool()> m_condition;
    std::unique_ptr<CCmdVirtual> m_command;
    bool m_ran = false;
};
