/*
 * Checks how CWaveApp runs commands through its history: the modified flag and its notifier, the
 * clean point set by MarkSaved, and the order in which the difference cache, history listeners and
 * panes hear each step. It also covers the view snapshots restored on undo and redo, the menu
 * texts, and the Ctrl+Z and Ctrl+Y keys. The fixture connects to the change notifier's StepRun so
 * that each step lands in the journal's Delivered list, while CTestCmd records in the journal
 * which commands are applied and alive. Two parameter tables drive the clean-point and key tests
 * through this fixture.
 */
#include "app/WaveApp.h"
#include "commands/ChangeNotifier.h"
#include "model/Campaign.h"
#include "reconcile/DiffsCache.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "storage/DBAccess.h"

#include "support/ScriptedWindowServices.h"
#include "support/StepViews.h"
#include "support/TestCommands.h"

#include <QObject>
#include <Qt>
#include <gtest/gtest.h>

namespace {

class WaveAppCommands : public ::testing::Test
{
protected:
    // Every step the application announces goes into the journal.
    WaveAppCommands()
    {
        // m_listener is the connection's context object, so the connection ends with the fixture;
        // connected first, it hears each step before any connection a test adds.
        QObject::connect(
            m_app.GetChangeNotifier(), &CChangeNotifier::StepRun, &m_listener,
            [this](const CHistoryStep& step) { m_journal.Delivered << JournalLine(step); });
    }

    // Executes a test command through the application, with a snapshot of the panes as they
    // are scripted now.
    bool Execute(const QString& name, bool setModified = true, bool failDo = false,
                 const GUID* group = nullptr)
    {
        // Built as a CTestCmd so its test fields can be set, then moved into a base pointer
        // because ExecuteCommand takes a reference to one.
        auto command = std::make_unique<CTestCmd>(m_journal, name);
        command->FailDo = failDo;
        if (group)
            command->SetGroupId(*group);
        std::unique_ptr<CCmdVirtual> executed = std::move(command);
        // The snapshot is taken now from the scripted services' current view, and is what undo and
        // redo later restore.
        return m_app.ExecuteCommand(executed, nullptr, m_app.CaptureViewState(), setModified);
    }

    CScriptedWindowServices m_windows;
    STestJournal m_journal;
    CWaveApp m_app;
    QObject m_listener;
    // Built after m_app, whose change notifier it listens to; it records each view restored on
    // undo and redo.
    CStepViews m_views{*m_app.GetChangeNotifier()};
};

TEST_F(WaveAppCommands, ASuccessfulCommandMarksTheCampaignModified)
{
    std::vector<bool> told;
    m_app.SetDocumentModifiedNotifier([&](bool modified) { told.push_back(modified); });
    ASSERT_TRUE(Execute("A"));
    EXPECT_TRUE(m_app.IsModified());
    // The notifier is called once, with true.
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_EQ(m_journal.Delivered, QStringList{"after do A"});
    EXPECT_EQ(m_app.GetCommandHistory().GetUndoCount(), 1);
    // The wait cursor was shown at least once, and every show was matched by a hide.
    EXPECT_EQ(m_windows.WaitCursorDepth, 0);
    EXPECT_GT(m_windows.WaitCursorCount, 0);
}

TEST_F(WaveAppCommands, AFailedCommandStaysWithItsIssuerAndChangesNothing)
{
    ASSERT_TRUE(Execute("A"));
    // The campaign now counts as saved, so a set modified flag could only come from B.
    m_app.MarkSaved();
    auto command = std::make_unique<CTestCmd>(m_journal, "B");
    command->FailDo = true;
    command->Error = "no such wave";
    std::unique_ptr<CCmdVirtual> failed = std::move(command);
    // The command is passed by reference, and on failure it stays with the caller.
    EXPECT_FALSE(m_app.ExecuteCommand(failed, nullptr, m_app.CaptureViewState(), true));
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->GetErrorText(), "no such wave");
    EXPECT_FALSE(m_app.IsModified());
    EXPECT_EQ(m_app.GetCommandHistory().GetUndoCount(), 1);
    failed.reset();
    // Once B is released only A, held by the history, is alive, and no history record was made for
    // B.
    EXPECT_EQ(m_journal.LiveCommands, 1);
    EXPECT_EQ(m_journal.LiveRecords, 0);
}

TEST_F(WaveAppCommands, HistoryListenersHearEveryStepBeforeTheDocumentAndGoWithTheirOwner)
{
    QStringList heard;
    m_app.SetDocumentModifiedNotifier([&](bool) { heard << QStringLiteral("document"); });
    auto owner = std::make_unique<QObject>();
    // owner is the connection's context object, so resetting it ends this connection.
    QObject::connect(m_app.GetChangeNotifier(), &CChangeNotifier::HistoryChanged, owner.get(),
                     [&] { heard << QStringLiteral("listener"); });
    ASSERT_TRUE(Execute("A"));
    EXPECT_FALSE(Execute("B", true, true)) << "a failed command is no step";
    ASSERT_TRUE(m_app.Undo());
    ASSERT_TRUE(m_app.Redo());
    // Returns 1 and counts as a step for the listeners, like execute, undo and redo.
    EXPECT_EQ(m_app.UpdateModifiedIfUndoable(), 1);
    const QString step = QStringLiteral("listener,document");
    // Four steps, each heard by the listener before the document notifier; the failed B adds none.
    EXPECT_EQ(heard.join(u','), QStringList({step, step, step, step}).join(u','));

    owner.reset();
    heard.clear();
    ASSERT_TRUE(Execute("C"));
    // With its owner gone, the listener no longer hears C; only the document notifier does.
    EXPECT_EQ(heard, QStringList({QStringLiteral("document")}));
}

// A step reaches the difference cache first, then the panes: a pane that reads the cache as it
// hears the step finds what the step made stale already dropped.
TEST_F(WaveAppCommands, AStepReachesTheCacheBeforeThePanes)
{
    // The difference cache exists only once campaign objects are made.
    m_app.CreateCampaignObjects(nullptr, nullptr);
    CCampaignDiffsCache* cache = m_app.GetDiffsCache();
    ASSERT_NE(cache, nullptr);
    CWaveDiffsEntry* entry = cache->GetWaveEntry(1, true);
    ASSERT_NE(entry, nullptr);
    // The whole-wave mark is cleared, so the pane sees only question 7's own state.
    entry->SetWholeWaveInvalid(false);
    QObject pane;
    QObject::connect(m_app.GetChangeNotifier(), &CChangeNotifier::StepRun, &pane, [&] {
        m_journal.Delivered << (entry->IsQuestionInvalid(7) ? QStringLiteral("pane, cache dropped")
                                                            : QStringLiteral("pane, cache stale"));
    });
    // Each test command touches question 7, whose cache state the pane reads.
    const auto execute = [this](const QString& name) {
        auto command = std::make_unique<CTestCmd>(m_journal, name);
        command->QuestionId = 7;
        std::unique_ptr<CCmdVirtual> executed = std::move(command);
        return m_app.ExecuteCommand(executed, nullptr, m_app.CaptureViewState(), true);
    };
    ASSERT_TRUE(execute("A"));
    // Question 7 is validated again between steps, so each undo and redo must drop it anew for the
    // pane to report it dropped.
    entry->ValidateQuestion(7);
    ASSERT_TRUE(m_app.Undo());
    entry->ValidateQuestion(7);
    ASSERT_TRUE(m_app.Redo());
    // Each "after" line comes before the pane's line because the fixture's listener was connected
    // first.
    EXPECT_EQ(m_journal.Delivered,
              QStringList({"after do A", "pane, cache dropped", "after undo A",
                           "pane, cache dropped", "after redo A", "pane, cache dropped"}));
}

TEST_F(WaveAppCommands, TheModifiedFlagIsLeftAloneWhenAsked)
{
    // With setModified false the flag stays clear even after a successful command.
    ASSERT_TRUE(Execute("A", false));
    EXPECT_FALSE(m_app.IsModified());
}

TEST_F(WaveAppCommands, ABatchRunNeverMarksTheCampaignModified)
{
    // A -SOURCE argument makes this a batch run.
    ASSERT_TRUE(m_app.GetCmdLineInfo().ParseCommandLine({"-SOURCE", "wave1.zoz"}));
    ASSERT_TRUE(m_app.IsBatchRun());
    bool told = false;
    m_app.SetDocumentModifiedNotifier([&](bool) { told = true; });
    ASSERT_TRUE(Execute("A"));
    EXPECT_FALSE(m_app.IsModified());
    EXPECT_FALSE(told);
}

// The clean point follows the history entries, not the stack size.
struct SCleanPointCase
{
    const char* Name;
    std::vector<const char*> Script; // "x A" execute, "u" undo, "r" redo, "save", "drop"
    bool Modified;
};

void PrintTo(const SCleanPointCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Each script runs in order before the modified flag is compared. E.g. "undone past the save and
// redone short of it": A, B, save at B, two undos reach the start, one redo stops at A, which is
// not the saved entry, so modified.
const SCleanPointCase kCleanPointCases[] = {
    {"nothing done", {}, false},
    {"a command after the save", {"x A", "save", "x B"}, true},
    {"undo of the only entry after a save", {"x A", "save", "u"}, true},
    {"redo back to the save", {"x A", "save", "u", "r"}, false},
    {"undo back to the save", {"x A", "save", "x B", "u"}, false},
    {"undone past the save and redone short of it", {"x A", "x B", "save", "u", "u", "r"}, true},
    {"undone past the save and redone to it", {"x A", "x B", "save", "u", "u", "r", "r"}, false},
    {"undo and a new command after a save", {"x A", "save", "u", "x B"}, true},
    {"undo and a new command after a save at the second entry",
     {"x A", "x B", "save", "u", "x C"},
     true},
    {"saved before any command, undone back to it", {"save", "x A", "u"}, false},
    {"an entry dropped after the caller took it back", {"x A", "save", "x B", "drop"}, false},
};

class WaveAppCleanPoint : public WaveAppCommands,
                          public ::testing::WithParamInterface<SCleanPointCase>
{
};

TEST_P(WaveAppCleanPoint, ModifiedUnlessBackAtTheSavedState)
{
    // Each script line maps to one application call; a false result fails the test at that line.
    for (const char* line : GetParam().Script) {
        const QString step = QString::fromUtf8(line);
        bool done = true;
        if (step.startsWith(QLatin1String("x ")))
            done = Execute(step.mid(2));
        else if (step == QLatin1String("u"))
            done = m_app.Undo();
        else if (step == QLatin1String("r"))
            done = m_app.Redo();
        else if (step == QLatin1String("save"))
            m_app.MarkSaved();
        else if (step == QLatin1String("drop"))
            done = m_app.UpdateModifiedIfUndoable() == 1;
        ASSERT_TRUE(done) << line;
    }
    EXPECT_EQ(m_app.IsModified(), GetParam().Modified);
}

// Cases are named by index, since gtest test names allow only letters, digits and underscores;
// PrintTo shows the readable name in failure messages.
INSTANTIATE_TEST_SUITE_P(Table, WaveAppCleanPoint, ::testing::ValuesIn(kCleanPointCases),
                         [](const ::testing::TestParamInfo<SCleanPointCase>& info) {
                             return std::to_string(info.index);
                         });

TEST_F(WaveAppCommands, UndoAndRedoBringThePanesBackToTheEntrysSnapshot)
{
    // The view that A's snapshot will carry: page, wave 3, question 17.
    m_windows.CurrentView.Page = CViewState::PageReconciliation;
    m_windows.CurrentView.WaveId = 3;
    m_windows.CurrentView.QuestionId = 17;
    const CViewState atA = m_windows.CurrentView;
    ASSERT_TRUE(Execute("A"));
    // The current view is reset, so any later restore of atA can only come from A's snapshot.
    m_windows.CurrentView = CViewState();
    std::unique_ptr<CCmdVirtual> withoutSnapshot = std::make_unique<CTestCmd>(m_journal, "B");
    // B is run with no snapshot.
    ASSERT_TRUE(m_app.ExecuteCommand(withoutSnapshot, nullptr, nullptr, true));

    // An entry without snapshot restores nothing.
    ASSERT_TRUE(m_app.Undo());
    EXPECT_TRUE(m_views.Restored.empty());
    // Undoing A restores the view captured when A ran.
    ASSERT_TRUE(m_app.Undo());
    ASSERT_EQ(m_views.Restored.size(), 1u);
    EXPECT_EQ(m_views.Restored.back(), atA);
    // Redo of A restores the same snapshot again.
    ASSERT_TRUE(m_app.Redo());
    ASSERT_EQ(m_views.Restored.size(), 2u);
    EXPECT_EQ(m_views.Restored.back(), atA);
    EXPECT_EQ(m_windows.WaitCursorDepth, 0);
}

TEST_F(WaveAppCommands, MenuEntriesAreNamedAfterTheStepOnTop)
{
    EXPECT_EQ(m_app.GetUndoMenuText(), LoadString(IDS_UNDO));
    EXPECT_EQ(m_app.GetRedoMenuText(), LoadString(IDS_REDO));
    EXPECT_FALSE(m_app.IsUndoEnabled());
    EXPECT_FALSE(m_app.IsRedoEnabled());

    ASSERT_TRUE(Execute("change wave"));
    EXPECT_EQ(m_app.GetUndoMenuText(), LoadString(IDS_UNDO) + " change wave");
    EXPECT_TRUE(m_app.IsUndoEnabled());

    // A grouped step is named after its first command that has a name: the place holder.
    GUID group;
    ASSERT_TRUE(CreateGuid(group));
    ASSERT_TRUE(Execute("new volume", true, false, &group));
    // An unnamed command in the same group joins the same step, which keeps the first name.
    ASSERT_TRUE(Execute("", true, false, &group));
    EXPECT_EQ(m_app.GetUndoMenuText(), LoadString(IDS_UNDO) + " new volume");
    // Undo takes the whole group back, so the redo text names it and the undo text falls back to
    // "change wave".
    ASSERT_TRUE(m_app.Undo());
    EXPECT_EQ(m_app.GetRedoMenuText(), LoadString(IDS_REDO) + " new volume");
    EXPECT_EQ(m_app.GetUndoMenuText(), LoadString(IDS_UNDO) + " change wave");

    // In a modal state both entries are disabled and the edit handlers do nothing, as the
    // unchanged Applied list shows.
    m_app.BeginModalState();
    EXPECT_FALSE(m_app.IsUndoEnabled());
    EXPECT_FALSE(m_app.IsRedoEnabled());
    m_app.OnEditUndo();
    m_app.OnEditRedo();
    EXPECT_EQ(m_journal.Applied, QStringList{"change wave"});
    m_app.EndModalState();
    // Once the modal state ends, redo brings back both commands of the group.
    m_app.OnEditRedo();
    EXPECT_EQ(m_journal.Applied, QStringList({"change wave", "new volume", ""}));
}

struct SKeyCase
{
    const char* Name;
    int Key;
    bool CtrlHeld;
    bool Modal;
    bool Taken;
    const char* Applied; // after the key, starting from "A B" with B undone
};

void PrintTo(const SKeyCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Taken is what PreTranslateHistoryKey must return; a taken key in a modal dialog still changes
// nothing.
const SKeyCase kKeyCases[] = {
    {"Ctrl+Z undoes", Qt::Key_Z, true, false, true, ""},
    {"Ctrl+Y redoes", Qt::Key_Y, true, false, true, "A B"},
    {"Z without Ctrl held passes on", Qt::Key_Z, false, false, false, "A"},
    {"Y without Ctrl held passes on", Qt::Key_Y, false, false, false, "A"},
    {"Ctrl+Z in a modal dialog is swallowed", Qt::Key_Z, true, true, true, "A"},
    {"Ctrl+Y in a modal dialog is swallowed", Qt::Key_Y, true, true, true, "A"},
    {"other keys pass on", Qt::Key_X, true, false, false, "A"},
};

class WaveAppHistoryKeys : public WaveAppCommands, public ::testing::WithParamInterface<SKeyCase>
{
};

TEST_P(WaveAppHistoryKeys, ActOnlyWhileCtrlIsHeld)
{
    const SKeyCase& c = GetParam();
    ASSERT_TRUE(Execute("A"));
    ASSERT_TRUE(Execute("B"));
    ASSERT_TRUE(m_app.Undo());
    // The modal state starts after the setup, so the setup's undo still ran.
    if (c.Modal)
        m_app.BeginModalState();
    // The key is passed with whether Ctrl is held; Applied then shows what, if anything, it ran.
    EXPECT_EQ(m_app.PreTranslateHistoryKey(c.Key, c.CtrlHeld), c.Taken);
    EXPECT_EQ(m_journal.Applied.join(QLatin1Char(' ')), QString::fromUtf8(c.Applied));
}

INSTANTIATE_TEST_SUITE_P(Table, WaveAppHistoryKeys, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<SKeyCase>& info) {
                             return std::to_string(info.index);
                         });

TEST_F(WaveAppCommands, HistoryKeysWithNothingToDoAreSwallowed)
{
    // With an empty history both keys are still taken, and no step runs.
    EXPECT_TRUE(m_app.PreTranslateHistoryKey(Qt::Key_Z, true));
    EXPECT_TRUE(m_app.PreTranslateHistoryKey(Qt::Key_Y, true));
    EXPECT_TRUE(m_journal.Steps.isEmpty());
}

} // namespace
