/*
 * Tests a composite command that runs its sub-commands as one all-or-nothing step. A table of
 * cases builds composites from short option strings, runs do, undo and redo actions on them, and
 * compares what a shared test journal saw with the expected text: the steps taken, the names left
 * applied, and the records handed back. The journal also counts live commands and records, so each
 * test can check that nothing outlives its owner. Further tests cover CanUndo and CanRedo, naming,
 * how a command history treats a failed composite and announces a composite step, the records of
 * subject composites, and a conditional command.
 */
#include "commands/MetaCmd.h"
#include "commands/CommandHistory.h"
#include "commands/MetaCommands.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include "support/ScriptedWindowServices.h"
#include "support/TestCommands.h"

#include <gtest/gtest.h>

namespace {

// A composite of test commands, each given as "name [faildo] [failundo] [failredo] [noundo]
// [noredo] [error=text]".
std::unique_ptr<CMetaCmd> MakeComposite(STestJournal& journal, const std::vector<const char*>& subs)
{
    // The string id only names the composite; no case depends on it.
    auto composite = std::make_unique<CMetaCmd>(IDS_RECONCILE_WAVE);
    for (const char* sub : subs) {
        // Words are split on single spaces, so the text after "error=" cannot itself hold a space.
        const QStringList words = QString::fromUtf8(sub).split(QLatin1Char(' '));
        auto command = std::make_unique<CTestCmd>(journal, words.at(0));
        // Failure flags are OR-ed and the undoable and redoable flags AND-ed, so one "noundo" or
        // "noredo" is enough to clear them; unknown words change nothing.
        for (const QString& option : words.mid(1)) {
            command->FailDo |= option == QLatin1String("faildo");
            command->FailUndo |= option == QLatin1String("failundo");
            command->FailRedo |= option == QLatin1String("failredo");
            command->Undoable &= option != QLatin1String("noundo");
            command->Redoable &= option != QLatin1String("noredo");
            // mid(6) skips the six characters of "error=", so "error=unreadable" gives
            // "unreadable"; a later "error=" option overrides an earlier one.
            if (option.startsWith(QLatin1String("error=")))
                command->Error = option.mid(6);
        }
        // The composite owns each sub-command from here on; the LiveCommands checks rely on that.
        composite->AddCmd(std::move(command));
    }
    return composite;
}

struct SMetaCase
{
    const char* Name;
    std::vector<const char*> Subs;
    // Each action runs even after an earlier one failed; only the last action's result is
    // compared.
    std::vector<const char*> Actions; // "do", "undo", "redo", run in order
    bool Result;                      // of the last action
    // Failed steps appear here too, as "fail do B", so a rollback is visible step by step.
    const char* Steps;                // the sub-commands' steps during all actions
    const char* Parts; // the parts of the records of the steps that succeeded, as "after do A"
    // Names of the sub-commands whose effect is in place once all actions have run,
    // space-separated, e.g. "A B" after do, undo, redo.
    const char* Applied;
    // "\x01" stands for the string-table text used when a failing sub-command gives no text of its
    // own; see the replacement in the test.
    const char* Error; // the composite's error text after a failure, "" when it did not fail
};

// Worked case: with "B faildo", A is done, B fails, A is undone and C never runs, so Applied is
// empty. Parts is empty because the only action failed and so returned no record.
const SMetaCase kMetaCases[] = {
    {"all sub-commands done in order",
     {"A", "B", "C"},
     {"do"},
     true,
     "do A, do B, do C",
     "after do A, after do B, after do C",
     "A B C",
     ""},
    {"undone last to first",
     {"A", "B", "C"},
     {"do", "undo"},
     true,
     "do A, do B, do C, undo C, undo B, undo A",
     "after do A, after do B, after do C, after undo C, after undo B, after undo A",
     "",
     ""},
    {"redone first to last",
     {"A", "B"},
     {"do", "undo", "redo"},
     true,
     "do A, do B, undo B, undo A, redo A, redo B",
     "after do A, after do B, after undo B, after undo A, after redo A, after redo B",
     "A B",
     ""},
    {"the second of three fails in Do",
     {"A", "B faildo error=unreadable", "C"},
     {"do"},
     false,
     "do A, fail do B, undo A",
     "",
     "",
     "'B': \"unreadable\""},
    {"a failure without a text",
     {"A", "B faildo", "C"},
     {"do"},
     false,
     "do A, fail do B, undo A",
     "",
     "",
     "'B': \"\x01\""},
    {"the walk back passes over what cannot be undone",
     {"A", "B noundo", "C faildo"},
     {"do"},
     false,
     "do A, do B, fail do C, undo A",
     "",
     "B",
     ""},
    {"a failing Undo redoes the sub-commands after it",
     {"A", "B failundo", "C"},
     {"do", "undo"},
     false,
     "do A, do B, do C, undo C, fail undo B, redo C",
     "after do A, after do B, after do C",
     "A B C",
     ""},
    {"a failing Redo undoes the sub-commands before it",
     {"A", "B failredo", "C"},
     {"do", "undo", "redo"},
     false,
     "do A, do B, do C, undo C, undo B, undo A, redo A, fail redo B, undo A",
     "after do A, after do B, after do C, after undo C, after undo B, after undo A",
     "",
     ""},
    {"a composite that cannot be undone refuses Undo",
     {"A", "B noundo"},
     {"do", "undo"},
     false,
     "do A, do B",
     "after do A, after do B",
     "A B",
     ""},
    {"a composite that cannot be redone refuses Redo",
     {"A noredo", "B"},
     {"do", "undo", "redo"},
     false,
     "do A, do B, undo B, undo A",
     "after do A, after do B, after undo B, after undo A",
     "",
     ""},
    {"an empty composite succeeds", {}, {"do", "undo", "redo"}, true, "", "", "", ""},
};

// Lets gtest print a failing case by its name instead of by its raw bytes.
void PrintTo(const SMetaCase& c, std::ostream* os)
{
    *os << c.Name;
}

class MetaCmdCases : public ::testing::TestWithParam<SMetaCase>
{
};

TEST_P(MetaCmdCases, RunsItsSubCommandsAllOrNothing)
{
    const SMetaCase& c = GetParam();
    STestJournal journal;
    {
        std::unique_ptr<CMetaCmd> composite = MakeComposite(journal, c.Subs);
        bool result = false;
        QStringList parts;
        for (const char* action : c.Actions) {
            // A fresh null record each action, so a failed action can be seen to return none.
            std::unique_ptr<CCallBackInfo> record;
            const QString step = QString::fromUtf8(action);
            if (step == QLatin1String("do"))
                result = composite->Do(record);
            else if (step == QLatin1String("undo"))
                result = composite->Undo(record);
            else
                result = composite->Redo(record);
            // A successful step hands back the composite's own record, holding its sub-steps'
            // records in the order they ran; a failed one none.
            EXPECT_EQ(record != nullptr, result) << action;
            if (result) {
                // The composite's own record type is required, not merely some record with parts.
                EXPECT_NE(dynamic_cast<CCallBackInfoMetaCmd*>(record.get()), nullptr);
                for (const std::unique_ptr<CCallBackInfo>& part : record->GetParts()) {
                    const auto* test = dynamic_cast<const CTestCallBackInfo*>(part.get());
                    // A part that is not a test record prints as "?", which no expected text
                    // contains, so the comparison fails.
                    parts << QStringLiteral("after %1 %2")
                                 .arg(step, test ? test->Name : QStringLiteral("?"));
                }
            }
        }
        EXPECT_EQ(result, c.Result);
        EXPECT_EQ(journal.Steps.join(QStringLiteral(", ")), QString::fromUtf8(c.Steps));
        EXPECT_EQ(parts.join(QStringLiteral(", ")), QString::fromUtf8(c.Parts));
        EXPECT_EQ(journal.Applied.join(QLatin1Char(' ')), QString::fromUtf8(c.Applied));
        QString error = QString::fromUtf8(c.Error);
        // The placeholder is swapped for the text loaded for that id, which the composite quotes
        // as the failing sub-command's message.
        error.replace(QLatin1Char('\x01'), LoadString(63476));
        // Cases with an empty expected error skip this check, including those that fail by
        // refusing Undo or Redo.
        if (!error.isEmpty()) {
            EXPECT_EQ(composite->GetErrorText(), error);
        }
        // Each action's record is destroyed at the end of its loop pass, so none may remain here.
        EXPECT_EQ(journal.LiveRecords, 0);
    }
    // The composite deletes its sub-commands with itself.
    EXPECT_EQ(journal.LiveCommands, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, MetaCmdCases, ::testing::ValuesIn(kMetaCases),
                         [](const ::testing::TestParamInfo<SMetaCase>& info) {
                             // Case names contain spaces, which gtest does not accept in test
                             // names, so the index is used.
                             return std::to_string(info.index);
                         });

// Each composite is a temporary freed at the end of its statement, so LiveCommands ends at zero.
TEST(MetaCmd, CanUndoAndCanRedoAreThoseOfEverySubCommand)
{
    STestJournal journal;
    EXPECT_TRUE(MakeComposite(journal, {"A", "B"})->CanUndo());
    EXPECT_TRUE(MakeComposite(journal, {"A", "B"})->CanRedo());
    EXPECT_FALSE(MakeComposite(journal, {"A", "B noundo"})->CanUndo());
    // A sub-command that cannot be undone leaves the composite redoable.
    EXPECT_TRUE(MakeComposite(journal, {"A", "B noundo"})->CanRedo());
    EXPECT_FALSE(MakeComposite(journal, {"A noredo", "B"})->CanRedo());
    EXPECT_EQ(journal.LiveCommands, 0);
}

TEST(MetaCmd, IsNamedFromTheStringTable)
{
    CMetaCmd composite(IDS_RECONCILE_WAVE);
    EXPECT_EQ(composite.GetName(), LoadString(IDS_RECONCILE_WAVE));
}

// X is executed and undone first, so the history holds one redo step when the composite is tried.
TEST(MetaCmd, FailedCompositeStaysWithItsIssuerAndLeavesTheHistory)
{
    CScriptedWindowServices windows;
    STestJournal journal;
    CommandHistory history;
    std::unique_ptr<CCmdVirtual> first = std::make_unique<CTestCmd>(journal, "X");
    ASSERT_TRUE(history.Execute(first));
    ASSERT_TRUE(history.Undo());

    std::unique_ptr<CCmdVirtual> composite = MakeComposite(journal, {"A", "B faildo", "C"});
    // Execute takes a reference to the pointer; on failure the composite stays with the caller, as
    // the next assertion shows.
    EXPECT_FALSE(history.Execute(composite));
    ASSERT_NE(composite, nullptr);
    EXPECT_EQ(history.GetUndoCount(), 0);
    // The failed execution leaves X's redo step in place rather than clearing the redo side.
    EXPECT_EQ(history.GetRedoCount(), 1);
    EXPECT_EQ(journal.Applied, QStringList());
    composite.reset();
    // The one live command left is X, still held by the history.
    EXPECT_EQ(journal.LiveCommands, 1);
    EXPECT_EQ(journal.LiveRecords, 0);
}

TEST(MetaCmd, TheHistoryAnnouncesACompositeStepOnceWithItsOwnFocus)
{
    CScriptedWindowServices windows;
    STestJournal journal;
    CommandHistory history;
    std::vector<CHistoryStep> steps;
    history.SetAnnouncer([&](const CHistoryStep& step) { steps.push_back(step); });
    auto composite = std::make_unique<CMetaReconcileWaveCmd>(IDS_RECONCILE_WAVE, 4);
    composite->AddCmd(std::make_unique<CTestCmd>(journal, "A"));
    composite->AddCmd(std::make_unique<CTestCmd>(journal, "B"));
    std::unique_ptr<CCmdVirtual> command = std::move(composite);
    ASSERT_TRUE(history.Execute(command));
    ASSERT_TRUE(history.Undo());
    ASSERT_TRUE(history.Redo());
    // A reconciliation shows its wave's page, taken back its questions, whatever its parts ask.
    ASSERT_EQ(steps.size(), 3u);
    for (const CHistoryStep& step : steps) {
        SCOPED_TRACE(int(step.Phase));
        // Only the undone phase focuses the questions page; every phase names wave 4.
        EXPECT_EQ(step.Focus.Page, step.Phase == EStepPhase::Undone
                                       ? CChangeFocus::EPage::Questions
                                       : CChangeFocus::EPage::Reconciliation);
        EXPECT_EQ(step.Focus.PageWaveId, 4);
    }
    EXPECT_EQ(journal.LiveRecords, 0);
}

// Each subject composite names its subject in its record.
TEST(MetaCmd, SubjectCompositesNameTheirSubject)
{
    std::unique_ptr<CCallBackInfo> record;
    // Each subject composite is empty here, so Do succeeds at once; a reference dynamic_cast to
    // the wrong record type throws and fails the test.
    ASSERT_TRUE(CMetaReconcileWaveCmd(IDS_RECONCILE_WAVE, 3).Do(record));
    EXPECT_EQ(dynamic_cast<CCallBackInfoMetaReconcileWaveCmd&>(*record).WaveId, 3);
    ASSERT_TRUE(CMetaReReconcileWaveCmd(63354, 4).Do(record));
    EXPECT_EQ(dynamic_cast<CCallBackInfoMetaReReconcileWaveCmd&>(*record).WaveId, 4);
    ASSERT_TRUE(CMetaRemoveWaveCmd(63350, 5).Do(record));
    EXPECT_EQ(dynamic_cast<CCallBackInfoMetaRemoveWaveCmd&>(*record).WaveId, 5);
    ASSERT_TRUE(CMetaOrderCampaignCmd(63346, 6).Do(record));
    EXPECT_EQ(dynamic_cast<CCallBackInfoMetaOrderCampaignCmd&>(*record).Id, 6);
    ASSERT_TRUE(CMetaChangeModalityCmd(63335, 7).Do(record));
    EXPECT_EQ(dynamic_cast<CCallBackInfoMetaChangeModalityCmd&>(*record).ModalityId, 7);

    ASSERT_TRUE(CMetaChangeQuesAppVolIDCmd(63314, 1, 2, 3).Do(record));
    const auto& ques = dynamic_cast<CCallBackInfoMetaChangeQuesAppVolIDCmd&>(*record);
    EXPECT_EQ(ques.VolumeId, 1);
    EXPECT_EQ(ques.QuestionId, 2);
    EXPECT_EQ(ques.SourceQuestionId, 3);
    ASSERT_TRUE(CMetaChangeModAppVolIDCmd(63318, 4, 5, 6).Do(record));
    const auto& mod = dynamic_cast<CCallBackInfoMetaChangeModAppVolIDCmd&>(*record);
    EXPECT_EQ(mod.VolumeId, 4);
    EXPECT_EQ(mod.ModalityId, 5);
    EXPECT_EQ(mod.SourceModalityId, 6);

    std::set<int> ids{1, 2};
    std::map<int, int> before{{1, 10}};
    std::map<int, int> after{{2, 20}};
    CMetaMoveQuestionsCmd move(63498, ids, before, after);
    // Clearing the caller's set after construction must not change the record, so the composite
    // has to keep its own copy of the ids.
    ids.clear();
    ASSERT_TRUE(move.Undo(record));
    const auto& moved = dynamic_cast<CCallBackInfoMetaMoveQuestionsCmd&>(*record);
    EXPECT_EQ(moved.Ids, (std::set<int>{1, 2}));
    EXPECT_EQ(moved.Before, before);
    EXPECT_EQ(moved.After, after);
}

} // namespace

// A command run on a condition: the condition is read once, when the step is done; Undo and
// Redo replay what Do did, the command or nothing, and the record is the command's either way.
TEST(CmdWhen, RunsItsCommandOnlyWhenTheConditionHoldsAtDoAndReplaysThat)
{
    // One row per behaviour: condition true, condition false, and an inner command that fails in
    // Do.
    struct SCase
    {
        bool Holds;
        bool FailDo;
        const char* Steps;
        // Three snapshots joined by "|": "A||A" means A applied after Do, nothing after Undo, A
        // again after Redo.
        const char* Applied; // after Do, Undo, Redo
        bool Done;
    };
    const SCase cases[] = {
        {true, false, "do A, undo A, redo A", "A||A", true},
        {false, false, "", "||", true},
        {true, true, "fail do A", "", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Steps);
        STestJournal journal;
        // The condition is flipped after Do, so a second reading would change Undo or Redo and
        // break the Applied text.
        bool holds = c.Holds;
        int asked = 0;
        auto command = std::make_unique<CTestCmd>(journal, QStringLiteral("A"));
        command->FailDo = c.FailDo;
        command->Error = QStringLiteral("unreadable");
        CCmdWhen when(
            [&] {
                ++asked;
                return holds;
            },
            std::move(command));
        QStringList applied;
        std::unique_ptr<CCallBackInfo> record;
        // In the failing row the wrapper passes on the inner command's error text unchanged.
        ASSERT_EQ(when.Do(record), c.Done);
        if (!c.Done) {
            EXPECT_EQ(when.GetErrorText(), QStringLiteral("unreadable"));
            EXPECT_EQ(journal.Steps.join(QStringLiteral(", ")), QString::fromUtf8(c.Steps));
            continue;
        }
        // Even when the condition is false and no step ran, a record named A still comes back.
        const auto* made = dynamic_cast<const CTestCallBackInfo*>(record.get());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->Name, QStringLiteral("A"));
        applied << journal.Applied.join(QLatin1Char(' '));
        // What the campaign shows later changes nothing of what the step does.
        holds = !holds;
        record.reset();
        ASSERT_TRUE(when.Undo(record));
        applied << journal.Applied.join(QLatin1Char(' '));
        record.reset();
        ASSERT_TRUE(when.Redo(record));
        applied << journal.Applied.join(QLatin1Char(' '));
        EXPECT_EQ(applied.join(QLatin1Char('|')), QString::fromUtf8(c.Applied));
        EXPECT_EQ(journal.Steps.join(QStringLiteral(", ")), QString::fromUtf8(c.Steps));
        // The condition is asked exactly once across Do, Undo and Redo.
        EXPECT_EQ(asked, 1);
    }
}
