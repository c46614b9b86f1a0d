#pragma once

// Small commands for testing the command frame (history, composites, the application's command
// execution) without a campaign. Header-only: include it from a test folder that links
// plim_commands.

#include "commands/ChangeNotifier.h"
#include "commands/CmdVirtual.h"
#include "support/QStringPrinter.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// What the test commands did, shared by all commands of one test.
struct STestJournal
{
    QStringList Steps;     // "do A", "undo A", "redo A"; "fail undo A" for a failed step
    QStringList Applied;   // names of the commands whose change is in the "model", in order
    QStringList Delivered; // "after do A", "after undo A" ... for each step announced
    int LiveCommands = 0;
    int LiveRecords = 0;
};

// The change record of a test command: the command's name.
class CTestCallBackInfo : public CCallBackInfo
{
public:
    CTestCallBackInfo(STestJournal& journal, const QString& name) : Name(name), m_journal(journal)
    {
        ++m_journal.LiveRecords;
    }
    ~CTestCallBackInfo() override { --m_journal.LiveRecords; }

    QString Name;
    // The campaign question the record names in its scope; none when negative.
    int QuestionId = -1;

    // The step's name as the focus gives it to the notifier's subscribers: the response id of
    // its first letter's code.
    static QString NameOf(const CChangeFocus& focus)
    {
        return focus.ResponseId > 0 ? QString(QChar(focus.ResponseId)) : QStringLiteral("?");
    }

protected:
    void Describe(CChangeScope& scope) const override
    {
        if (QuestionId >= 0)
            scope.Questions.insert(QuestionId);
    }
    void DescribeFocus(CChangeFocus& focus, EStepPhase /*phase*/) const override
    {
        if (!Name.isEmpty())
            focus.ResponseId = Name.front().unicode();
        else
            focus.SelectionStays = true;
    }

private:
    STestJournal& m_journal;
};

// Adds or removes its name in the journal's "model". Each step can be made to fail; a failing
// step leaves a record behind, which its caller must delete without delivering it.
class CTestCmd : public CCmdVirtual
{
public:
    CTestCmd(STestJournal& journal, const QString& name) : m_journal(journal), m_name(name)
    {
        ++m_journal.LiveCommands;
    }
    ~CTestCmd() override { --m_journal.LiveCommands; }

    bool Do(std::unique_ptr<CCallBackInfo>& record) override
    {
        return Step("do", FailDo, true, record);
    }
    bool Undo(std::unique_ptr<CCallBackInfo>& record) override
    {
        return Step("undo", FailUndo, false, record);
    }
    bool Redo(std::unique_ptr<CCallBackInfo>& record) override
    {
        return Step("redo", FailRedo, true, record);
    }
    bool CanUndo() const override { return Undoable; }
    bool CanRedo() const override { return Redoable; }
    QString GetName() const override { return m_name; }
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override
    {
        auto record = std::make_unique<CTestCallBackInfo>(m_journal, m_name);
        record->QuestionId = QuestionId;
        return record;
    }

    bool FailDo = false;
    bool FailUndo = false;
    bool FailRedo = false;
    bool Undoable = true;
    bool Redoable = true;
    QString Error;       // error text of a failing step; none when empty
    int QuestionId = -1; // the campaign question its records name

private:
    bool Step(const char* step, bool fail, bool apply, std::unique_ptr<CCallBackInfo>& record)
    {
        if (fail) {
            m_journal.Steps << QStringLiteral("fail %1 %2").arg(QLatin1String(step), m_name);
            if (!Error.isEmpty())
                SetErrorText(Error);
            record = CreateCallBackInfo();
            return false;
        }
        m_journal.Steps << QStringLiteral("%1 %2").arg(QLatin1String(step), m_name);
        if (apply)
            m_journal.Applied << m_name;
        else
            m_journal.Applied.removeOne(m_name);
        record = CreateCallBackInfo();
        return true;
    }

    STestJournal& m_journal;
    QString m_name;
};

// The words of a step in the journal: "after do A", "after undo A", "after redo A", where A is
// the name the step's focus gives (CTestCallBackInfo::NameOf).
inline QString JournalLine(const CHistoryStep& step)
{
    static const char* const phases[] = {"after do", "after undo", "after redo"};
    return QLatin1String(phases[int(step.Phase)]) + QLatin1Char(' ') +
           CTestCallBackInfo::NameOf(step.Focus);
}

// An announcer of a history that notes each step in the journal.
inline std::function<void(const CHistoryStep&)> JournalAnnouncer(STestJournal& journal)
{
    return [&journal](const CHistoryStep& step) { journal.Delivered << JournalLine(step); };
}
