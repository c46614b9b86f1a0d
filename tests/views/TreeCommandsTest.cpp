/*
 * Drives the campaign tree's context-menu commands end to end: each test selects an item in the
 * left view, queues answers for the scripted message boxes and dialogs, runs a command id through
 * the shared actions, and then checks the campaign dump, the command history, the selected tree
 * item and what the right and bottom panes show. Most tests then step Undo and Redo and check that
 * the dump and the panes return to their earlier state. The fixtures start either from the saved
 * sample campaign or from an empty one built up through the Add New Wave and Add New Volume
 * dialogs. A test view swaps in a failing analysis step so that a broken volume addition can be
 * checked. Free functions that propose new-wave dates and turn wizard answers into volume
 * properties are tested on their own.
 */
#include "PaneTestSupport.h"
#include "ViewTestSupport.h"

#include "commands/CommandHistory.h"
#include "commands/MetaCmd.h"
#include "commands/MetaCommands.h"
#include "commands/ReconcileCommands.h"
#include "commands/UnreconcileCommands.h"
#include "commands/VolumeCommands.h"
#include "menus/CommandActions.h"
#include "model/Campaign.h"
#include "model/CampaignDump.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "reconcile/DiffsCache.h"
#include "res/CommandIds.h"
#include "support/SameDump.h"
#include "support/views/SampleCampaign.h"
#include "support/views/ScriptedViewDialogs.h"
#include "views/BottomView.h"
#include "views/CampaignTreeModel.h"
#include "views/LeftView.h"
#include "views/RightView.h"
#include "views/ViewDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>

using namespace pelko_wave;

namespace {

// Settings key read for the external program's start command; the fixture destructor and the
// open-volume test remove it so one test's value never reaches the next.
const QString kQuillKey = QStringLiteral("Applications/QuillU.exe/shell/open/command");

// Builds the day's date-time with a default-constructed time, so the dates a test sets and the
// dates it expects are made the same way and compare equal.
QDateTime Day(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime());
}

} // namespace

// A command that always fails, standing for a step of Add New Volume that goes wrong.
class CFailingCmd : public CCmdVirtual
{
public:
    // Records the error text and reports failure, so the composite that runs this step has to take
    // back the steps already done and show the text in a prompt.
    bool Do(std::unique_ptr<CCallBackInfo>&) override
    {
        SetErrorText(QStringLiteral("The analysis question could not be made."));
        return false;
    }
    // Undo and Redo are never reached, because Do never succeeds.
    bool Undo(std::unique_ptr<CCallBackInfo>&) override { return false; }
    bool Redo(std::unique_ptr<CCallBackInfo>&) override { return false; }
    // Returns the meta command's callback info so that this step can sit inside the add-volume
    // composite like the step it replaces.
    std::unique_ptr<CCallBackInfo> CreateCallBackInfo() const override
    {
        return std::make_unique<CCallBackInfoMetaCmd>();
    }
};

// The campaign tree whose add-volume analysis step fails on demand.
class CTestLeftView : public CLeftView
{
public:
    using CLeftView::CLeftView;
    // Set by a test before it runs Add New Volume; while false, the view's own analysis command is
    // used.
    bool FailAnalysis = false;

protected:
    // The hook the left view uses to make the add-volume analysis step; with FailAnalysis set, it
    // hands back CFailingCmd in place of the real command.
    std::unique_ptr<CCmdVirtual> MakeAnalyseMatchingCmd(CCampaign* campaign,
                                                        CVolume* volume) override
    {
        if (FailAnalysis)
            return std::make_unique<CFailingCmd>();
        return CLeftView::MakeAnalyseMatchingCmd(campaign, volume);
    }
};

// The views with the scripted window services and dialogs and the program's application object
// with an empty campaign. The commands run as the context menu runs them, through the shared
// actions.
class TreeCommandsBase : public ::testing::Test
{
protected:
    // The left view takes the shown-item state and the actions, which are declared before it and
    // so are built first. The constructor body then gives the application an empty campaign and
    // announces it, so every view starts from that campaign.
    TreeCommandsBase() : left(shown, &actions)
    {
        app.CreateCampaignObjects(nullptr, nullptr);
        view_test::AnnounceCampaignReplaced();
    }
    // Clears the external-program key so that a value set by a test does not remain in the
    // process's settings.
    ~TreeCommandsBase() override { QSettings().remove(kQuillKey); }

    CCampaign& Campaign() { return *app.GetCampaign(); }
    QString Dump() { return DumpCampaign(Campaign()); }
    CommandHistory& History() { return app.GetCommandHistory(); }
    // Kind of the record behind the tree's current index, or -1 when that index has no record.
    int CurrentKind()
    {
        const CTreeItemRecord* record = left.GetModel()->GetRecord(left.GetTree()->currentIndex());
        return record ? record->kind : -1;
    }
    // Id of the record behind the tree's current index, or -1 when that index has no record.
    int CurrentId()
    {
        const CTreeItemRecord* record = left.GetModel()->GetRecord(left.GetTree()->currentIndex());
        return record ? record->id : -1;
    }

    // Add New Wave on the campaign item, the dialog answered with the name; the new wave's id.
    int AddWave(const QString& name)
    {
        // Selecting the campaign item makes the new wave go at the end, so the last wave is the
        // new one; AddingAWaveAtTheEndSelectsIt checks that placement.
        left.SelectCampaign(0);
        // One IDOK is queued for the new-wave dialog; the dates below are what that dialog hands
        // back.
        dialogs.QueueResults({IDOK});
        dialogs.NewWaveAnswer = {name, QString(), Day(2025, 3, 1), Day(2025, 3, 15),
                                 Day(2025, 4, 1)};
        EXPECT_TRUE(actions.Execute(ID_WAVE_ADD));
        // Reads the id of the last wave, which is the new one because the wave was added from the
        // campaign item.
        return Campaign().GetWave(Campaign().GetWaveCount() - 1)->GetWaveId();
    }
    // Add New Volume on the wave, the wizard finished with the source (a path) and the question
    // methods; the new volume's id.
    int AddVolume(int waveId, const QString& name, const QString& source,
                  const QList<quint32>& questionMethods = {1, 2, 3}, int ancestor = -1)
    {
        // The wizard is opened from this wave's item, so the volume joins this wave.
        left.SelectWaveItem(waveId, 0);
        dialogs.QueueResults({ID_WIZFINISH});
        // Resets every wizard field before the ones below are set, so nothing is left over from an
        // earlier AddVolume call.
        dialogs.NewVolumeAnswer = SNewVolumeWizardResult();
        dialogs.NewVolumeAnswer.Name = name;
        // The same path serves for questions and interviews, so the interviews come with the
        // question source.
        dialogs.NewVolumeAnswer.QuestionSource = source;
        dialogs.NewVolumeAnswer.InterviewSource = source;
        dialogs.NewVolumeAnswer.PathFormat = PATH_ABSOLUTE;
        dialogs.NewVolumeAnswer.AncestorVolumeId = ancestor;
        dialogs.NewVolumeAnswer.QuestionMethods = questionMethods;
        dialogs.NewVolumeAnswer.ResponseMethods = {2, 1};
        EXPECT_TRUE(actions.Execute(ID_VOLUME_ADD));
        const CWave* wave = Campaign().FindWave(waveId);
        // The new volume is the wave's last one; the returned id is what the tests later select
        // and pass as an ancestor.
        return wave->GetVolume(wave->GetVolumeCount() - 1)->GetVolumeId();
    }
    // The new wave dialog was opened once, with these dates.
    void ExpectProposedDates(const QDateTime& start, const QDateTime& midPoint,
                             const QDateTime& end)
    {
        // ASSERT stops the check at once if the dialog opened more or fewer times than once,
        // before the index below is read.
        ASSERT_EQ(dialogs.NewWaveInputs.size(), 1u);
        EXPECT_EQ(dialogs.NewWaveInputs[0].Start, start);
        EXPECT_EQ(dialogs.NewWaveInputs[0].MidPoint, midPoint);
        EXPECT_EQ(dialogs.NewWaveInputs[0].End, end);
    }
    static QString Sample(const char* file)
    {
        return QStringLiteral(PLIM_SOURCE_DIR "/samples/") + QLatin1String(file);
    }
    static QString Fixture(const char* file)
    {
        return QStringLiteral(PLIM_TEST_DATA_DIR "/treecommands/") + QLatin1String(file);
    }
    // The reconciliation inside the composite on top of the history.
    const CCmdReconcileWave* TopReconciliation()
    {
        // Returns null when the history's top command is not a composite. A composite is walked
        // step by step, and the first reconcile-wave step found is returned.
        const auto* composite = dynamic_cast<const CMetaCmd*>(History().GetUndoTopCommand());
        for (int i = 0; composite && i < composite->GetCmdCount(); ++i)
            if (const auto* step = dynamic_cast<const CCmdReconcileWave*>(composite->GetCmd(i)))
                return step;
        return nullptr;
    }

    // Holds the saved sample campaign and any copied sources; it is removed when the fixture ends.
    QTemporaryDir folder;
    CScriptedWindowServices windows;
    CScriptedViewDialogs dialogs;
    // Must be declared before views, which is built from its change notifier; members are built in
    // declaration order.
    CWaveApp app;
    // The snapshots of the panes the steps of Undo and Redo carry.
    CStepViews views{*app.GetChangeNotifier()};
    // Declared before left, which takes its address in the fixture's initializer list.
    CCommandActions actions;
    CShownItems shown;
    CRightView right{shown};
    CBottomView bottom{shown};
    // Declared last, so it is built after everything it uses and destroyed first.
    CTestLeftView left;
};

// The commands on the sample campaign (saved, so that its folder exists): wave 1 "Spring"
// (volume 1), wave 2 "Summer" (volumes 2 and 3), wave 3 "Autumn" (volume 4), all reconciled.
class TreeCommandsTest : public TreeCommandsBase
{
protected:
    // The difference cache with an up-to-date entry for each of the three waves.
    CCampaignDiffsCache& FilledCache()
    {
        // Marks waves 1 to 3 as not wholly invalid, so that afterwards a test can see exactly
        // which waves a command made stale.
        CCampaignDiffsCache& cache = *app.GetDiffsCache();
        for (const int waveId : {1, 2, 3})
            cache.GetWaveEntry(waveId, true)->SetWholeWaveInvalid(false);
        return cache;
    }

    // The base constructor has already set up an empty campaign; this one replaces it with the
    // saved sample and announces the replacement again.
    TreeCommandsTest()
    {
        QString error;
        EXPECT_TRUE(sample_campaign::BuildSampleCampaign(
            app, folder.filePath(QStringLiteral("sample.duv")), error))
            << qPrintable(error);
        view_test::AnnounceCampaignReplaced();
        // Drops any prompts raised while the sample was built, so each test sees only its own
        // prompts.
        windows.Prompts.clear();
    }
};

TEST_F(TreeCommandsTest, RemovingAWaveAsksFirstAndUndoBringsItBackSelected)
{
    const QString before = Dump();
    // Selects wave 2, which holds volumes 2 and 3; the checks after the removal expect all three
    // to be gone.
    left.SelectWaveItem(2, 0);
    // The first run is answered No. The command still counts as handled, but it leaves nothing in
    // the history.
    windows.QueueAnswers({IDNO});
    EXPECT_TRUE(actions.Execute(ID_WAVE_REMOVE));
    EXPECT_EQ(windows.Prompts,
              QStringList({"Are you sure you want to remove this wave from the campaign?"}));
    EXPECT_EQ(app.GetCommandHistory().GetUndoCount(), 0);

    // No answer is queued for this second run, and the removal goes ahead.
    EXPECT_TRUE(actions.Execute(ID_WAVE_REMOVE));
    EXPECT_EQ(Campaign().FindWave(2), nullptr);
    EXPECT_EQ(Campaign().FindVolume(2), nullptr);
    EXPECT_EQ(Campaign().FindVolume(3), nullptr);
    EXPECT_FALSE(left.GetModel()->FindItem(TREE_KIND_WAVE, 2).isValid());
    // With its wave gone, the selection falls back to the campaign item and the bottom pane shows
    // the campaign.
    EXPECT_EQ(CurrentKind(), TREE_KIND_CAMPAIGN);
    EXPECT_EQ(bottom.GetShownKind(), CBottomView::ShownCampaign);
    ASSERT_NE(dynamic_cast<CMetaRemoveWaveCmd*>(app.GetCommandHistory().GetUndoTopCommand()),
              nullptr);
    // The command carries no snapshot: Undo leaves the panes to the handlers.
    EXPECT_EQ(app.GetCommandHistory().GetUndoTopSnapshot(), nullptr);

    // Undo puts back the wave and both of its volumes, and the handlers select wave 2 again in
    // both panes.
    ASSERT_TRUE(app.Undo());
    EXPECT_TRUE(SameDump(Dump(), before));
    EXPECT_EQ(CurrentKind(), TREE_KIND_WAVE);
    EXPECT_EQ(CurrentId(), 2);
    EXPECT_EQ(bottom.GetShownKind(), CBottomView::ShownWave);
    EXPECT_EQ(bottom.GetShownWaveId(), 2);
    EXPECT_EQ(right.GetWaveId(), 2);

    ASSERT_TRUE(app.Redo());
    EXPECT_EQ(Campaign().FindWave(2), nullptr);
    EXPECT_EQ(CurrentKind(), TREE_KIND_CAMPAIGN);
    // No pane snapshot was restored across Undo and Redo, because the removal carried none.
    EXPECT_TRUE(views.Restored.empty());
}

TEST_F(TreeCommandsTest, RemovingTheLastVolumeOfAWave)
{
    const QString before = Dump();
    // Only the wave's last volume can go.
    left.SelectVolumeItem(2, 0);
    // Volume 2 is not the last volume of wave 2, so the command is refused and no prompt is
    // raised.
    EXPECT_FALSE(actions.Execute(ID_VOLUME_REMOVE));
    left.SelectVolumeItem(3, 0);
    // No answer is queued, and the removal of volume 3 goes ahead after the single prompt checked
    // next.
    EXPECT_TRUE(actions.Execute(ID_VOLUME_REMOVE));
    EXPECT_EQ(windows.Prompts,
              QStringList({"Are you sure you want to remove this volume from the campaign?"}));
    EXPECT_EQ(Campaign().FindVolume(3), nullptr);
    // The selection moves up to the wave that held the removed volume.
    EXPECT_EQ(CurrentKind(), TREE_KIND_WAVE);
    EXPECT_EQ(CurrentId(), 2);
    // Unlike wave removal, this command stores a snapshot of the panes, and Undo restores it once.
    EXPECT_NE(app.GetCommandHistory().GetUndoTopSnapshot(), nullptr);

    ASSERT_TRUE(app.Undo());
    EXPECT_TRUE(SameDump(Dump(), before));
    EXPECT_EQ(CurrentKind(), TREE_KIND_VOLUME);
    EXPECT_EQ(CurrentId(), 3);
    EXPECT_EQ(bottom.GetShownVolumeId(), 3);
    EXPECT_EQ(views.Restored.size(), 1u);
}

TEST_F(TreeCommandsTest, UnreconcilingAVolumeKeepsItSelectedThroughUndoAndRedo)
{
    const QString before = Dump();
    // Volume 4, the only volume of wave 3.
    left.SelectVolumeItem(4, 0);
    // No on the first run keeps the volume reconciled; the second run has no answer queued and
    // goes ahead, so two prompts are raised.
    windows.QueueAnswers({IDNO});
    EXPECT_TRUE(actions.Execute(ID_VOLUME_UNRECONCILE));
    EXPECT_EQ(Campaign().FindVolume(4)->GetStatus(), VOLUME_RECONCILED);
    EXPECT_TRUE(actions.Execute(ID_VOLUME_UNRECONCILE));
    EXPECT_EQ(windows.Prompts.size(), 2);
    // The question says what unreconciling does, to this volume.
    EXPECT_EQ(windows.Prompts[0],
              QStringLiteral("Warning: every matching of this volume will be removed, manual "
                             "matchings included, and so will the campaign questions and "
                             "responses that first appeared in it and that no other volume "
                             "matches.\n\nAre you sure you wish to unreconcile this volume?"));
    EXPECT_EQ(Campaign().FindVolume(4)->GetStatus(), VOLUME_UNRECONCILED);
    EXPECT_EQ(CurrentId(), 4);
    EXPECT_EQ(bottom.GetShownVolumeId(), 4);
    // An unreconciled volume cannot be unreconciled again.
    EXPECT_FALSE(actions.Execute(ID_VOLUME_UNRECONCILE));

    ASSERT_TRUE(app.Undo());
    EXPECT_TRUE(SameDump(Dump(), before));
    EXPECT_EQ(CurrentKind(), TREE_KIND_VOLUME);
    EXPECT_EQ(CurrentId(), 4);
    ASSERT_TRUE(app.Redo());
    EXPECT_EQ(Campaign().FindVolume(4)->GetStatus(), VOLUME_UNRECONCILED);
}

TEST_F(TreeCommandsTest, ShowingAWavesReconciliationAndApplyingItsOrder)
{
    // Shows wave 3's reconciliation page, then moves the selection to wave 2 so the page switch
    // can be checked below.
    left.SelectWaveItem(3, 0);
    EXPECT_TRUE(actions.Execute(ID_WAVE_SHOW_RECONCILIATION));
    EXPECT_EQ(right.GetShownPage(), CRightView::PageReconciliation);
    EXPECT_EQ(right.GetWaveId(), 3);

    const QString before = Dump();
    left.SelectWaveItem(2, 0);
    // Selecting another wave brings the right pane back to its question tree.
    EXPECT_EQ(right.GetShownPage(), CRightView::PageQuestionTree);
    // Applying the order leaves one composite step named "reorder questions" and switches the
    // right pane to wave 2's reconciliation page.
    EXPECT_TRUE(actions.Execute(ID_WAVE_APPLY_QUESTION_ORDER));
    ASSERT_NE(dynamic_cast<CMetaOrderCampaignCmd*>(app.GetCommandHistory().GetUndoTopCommand()),
              nullptr);
    EXPECT_EQ(app.GetCommandHistory().GetUndoTopCommand()->GetName(),
              QStringLiteral("reorder questions"));
    EXPECT_EQ(right.GetShownPage(), CRightView::PageReconciliation);
    EXPECT_EQ(right.GetWaveId(), 2);
    // Switches the page away before Undo, so that the check after Undo shows Undo bringing the
    // reconciliation page back.
    right.ShowCampaignQuestions();
    ASSERT_TRUE(app.Undo());
    EXPECT_TRUE(SameDump(Dump(), before));
    EXPECT_EQ(right.GetShownPage(), CRightView::PageReconciliation);
}

TEST_F(TreeCommandsTest, OpenContainingFolderShowsTheCampaignsFolder)
{
    left.SelectCampaign(0);
    EXPECT_TRUE(actions.Execute(ID_CAMPAIGN_OPEN_FOLDER));
    // Expects the absolute path of the temporary folder that the sample campaign was saved into.
    EXPECT_EQ(windows.OpenedFolders, QStringList({QFileInfo(folder.path()).absoluteFilePath()}));
    // A campaign never saved has no folder.
    app.CreateCampaignObjects(nullptr, nullptr);
    view_test::AnnounceCampaignReplaced();
    EXPECT_FALSE(actions.Execute(ID_CAMPAIGN_OPEN_FOLDER));
    EXPECT_EQ(windows.OpenedFolders.size(), 1);
}

TEST_F(TreeCommandsTest, OpenVolumeStartsPelkoQuillOrSaysWhyNot)
{
    left.SelectVolumeItem(1, 0);
    // With no key in the settings, the command reports that the program's path cannot be found.
    QSettings().remove(kQuillKey);
    EXPECT_TRUE(actions.Execute(ID_VOLUME_OPEN_IN_QUILL));
    ASSERT_EQ(windows.Prompts.size(), 1);
    EXPECT_TRUE(windows.Prompts[0].startsWith(
        QStringLiteral("Unable to find the path to the PelkoQuill executable.")));

    // The key now names a file that does not exist in the temporary folder, so starting it fails
    // and the prompt carries an error code.
    QSettings().setValue(
        kQuillKey,
        QStringLiteral("\"%1\" \"%1\"").arg(folder.filePath(QStringLiteral("no-quill"))));
    // Calls the handler directly; the volume selected earlier is still current.
    left.OnOpenVolume();
    ASSERT_EQ(windows.Prompts.size(), 2);
    EXPECT_TRUE(windows.Prompts[1].startsWith(QStringLiteral("Unable to start PelkoQuill.")));
    EXPECT_TRUE(windows.Prompts[1].contains(QStringLiteral("Error code: ")));

    // The key now names a program that exists, so it starts and no further prompt is raised,
    // leaving the count at two.
    QSettings().setValue(kQuillKey, QStringLiteral("\"/bin/true\" \"%1\""));
    left.OnOpenVolume();
    EXPECT_EQ(windows.Prompts.size(), 2);
}

TEST_F(TreeCommandsTest, CommandsOfAnotherKindOfItemDoNothing)
{
    const QString before = Dump();
    left.SelectCampaign(0);
    // On the campaign item, every wave and volume command reports not handled.
    for (const unsigned id :
         {ID_WAVE_REMOVE, ID_VOLUME_REMOVE, ID_VOLUME_UNRECONCILE, ID_WAVE_SHOW_RECONCILIATION,
          ID_WAVE_APPLY_QUESTION_ORDER, ID_VOLUME_OPEN_IN_QUILL, ID_WAVE_SHOW_SUMMARY,
          ID_VOLUME_ADD, ID_WAVE_RECONCILE, ID_WAVE_RECONCILE_UNMATCHED,
          ID_WAVE_REDO_RECONCILIATION})
        EXPECT_FALSE(actions.Execute(id)) << id;
    // Calling the handlers directly on the campaign item must do nothing either; the checks at the
    // end show no prompts, no dialogs, an unchanged dump and an empty history.
    left.OnRemoveWave();
    left.OnRemoveVolume();
    left.OnUnreconcileVolume();
    left.OnOrderCampaign();
    left.OnOpenVolume();
    left.OnAddVolume();
    left.OnReconcileQuestions();
    left.OnReconcileUnmatched();
    left.OnReReconcile();
    // A volume has no wave to add.
    left.SelectVolumeItem(1, 0);
    EXPECT_FALSE(actions.Execute(ID_WAVE_ADD));
    // Add Wave called directly on a volume item must also leave everything untouched.
    left.OnAddWave();
    EXPECT_TRUE(windows.Prompts.isEmpty());
    EXPECT_TRUE(dialogs.Calls.isEmpty());
    EXPECT_TRUE(SameDump(Dump(), before));
    EXPECT_EQ(app.GetCommandHistory().GetUndoCount(), 0);
}

TEST(NewWaveDates, ProposedFromTheReferenceWave)
{
    CWave reference;
    // Without a reference or its start and end nothing is proposed.
    for (const bool above : {false, true}) {
        const SNewWaveDlgValues none = ProposeNewWaveDates(nullptr, above);
        EXPECT_TRUE(none.Start.isNull() && none.MidPoint.isNull() && none.End.isNull());
        reference.SetWaveStart(Day(2025, 3, 1));
        const SNewWaveDlgValues noEnd = ProposeNewWaveDates(&reference, above);
        EXPECT_TRUE(noEnd.Start.isNull() && noEnd.MidPoint.isNull() && noEnd.End.isNull());
    }
    // 1 March to 1 April (31 days), mid-point 15 March.
    reference.SetWaveEnd(Day(2025, 4, 1));
    // With a start and an end but no mid-point, the start is still proposed as the day after the
    // end, 2 April, and the mid-point stays null.
    const SNewWaveDlgValues noMidPoint = ProposeNewWaveDates(&reference, false);
    EXPECT_EQ(noMidPoint.Start, Day(2025, 4, 2));
    EXPECT_TRUE(noMidPoint.MidPoint.isNull());
    reference.SetWaveMidpoint(Day(2025, 3, 15));
    // After: the start is the end plus one day, 2 April. The end is the start plus the reference's
    // 31 days, 3 May. The mid-point keeps its 14-day offset from the start, 16 April.
    const SNewWaveDlgValues after = ProposeNewWaveDates(&reference, false);
    EXPECT_EQ(after.Start, Day(2025, 4, 2));
    EXPECT_EQ(after.End, Day(2025, 5, 3));
    EXPECT_EQ(after.MidPoint, Day(2025, 4, 16));
    // Above: the same span ending the day before the reference starts.
    const SNewWaveDlgValues above = ProposeNewWaveDates(&reference, true);
    EXPECT_EQ(above.End, Day(2025, 2, 28));
    EXPECT_EQ(above.Start, Day(2025, 1, 28));
    EXPECT_EQ(above.MidPoint, Day(2025, 2, 11));
}

TEST(NewVolumeProperties, TakenFromTheWizard)
{
    SNewVolumeWizardResult wizard;
    wizard.Name = QStringLiteral("Phone");
    wizard.SourceType = 2;
    wizard.PathFormat = PATH_UNC;
    wizard.QuestionSource = QStringLiteral("/data/wave2.sss");
    wizard.InterviewSource = wizard.QuestionSource;
    wizard.AncestorVolumeId = 7;
    wizard.QuestionMethods = {3, 1};
    wizard.ResponseMethods = {0};
    wizard.Strict = true;
    wizard.CaseSensitive = true;
    wizard.MatchUsingParentValues = true;
    // Each wizard field is carried over: the ancestor id becomes ParentVolumeId, Strict becomes
    // IsMatchingStrict, and both method lists keep their order. Question and interview sources
    // share one source path.
    SNewVolumeProperties properties = MakeNewVolumeProperties(wizard);
    EXPECT_EQ(properties.ParentVolumeId, 7);
    EXPECT_EQ(properties.SourceType, 2);
    EXPECT_TRUE(properties.IsMatchingStrict);
    EXPECT_EQ(properties.QuestionMatchingMethods, (QList<quint32>{3, 1}));
    EXPECT_EQ(properties.ResponseMatchingMethods, (QList<quint32>{0}));
    EXPECT_TRUE(properties.CaseSensitiveMatching);
    EXPECT_TRUE(properties.MatchUsingAncestorValues);
    // Expected source path for a file: the wizard's path format and path, with 0 in the first and
    // last fields.
    const CSourcePath file{0, PATH_UNC, QStringLiteral("/data/wave2.sss"), 0};
    EXPECT_EQ(properties.MetaData, file);
    EXPECT_EQ(properties.CaseData, file);
    // Interviews by order with the main volume.
    EXPECT_EQ(properties.InterviewMergeMethod, 0);

    // Interviews in a database, lined up by a common question; a relative path made absolute.
    wizard.QuestionSource = QStringLiteral("wave2.sss");
    wizard.InterviewsWithQuestions = false;
    wizard.InterviewsFromDatabase = true;
    wizard.InterviewSource = QStringLiteral("SQLITE;Database=x");
    wizard.SurveyId = 12;
    wizard.AlignmentKind = 1;
    wizard.MainVolumeQuestion = -40;
    wizard.CommonQuestionCode = QStringLiteral("41");
    properties = MakeNewVolumeProperties(wizard);
    // A relative question source is made absolute against the current directory.
    EXPECT_EQ(properties.MetaData.SourceString, QDir::current().absoluteFilePath("wave2.sss"));
    // Database interviews give a source path with 1 in its first field and the survey id, 12, in
    // its last.
    EXPECT_EQ(properties.CaseData, (CSourcePath{1, PATH_UNC, "SQLITE;Database=x", 12}));
    // Aligning by a common question gives merge method 2, with the main volume's question id and
    // this volume's question code passed on as they are.
    EXPECT_EQ(properties.InterviewMergeMethod, 2);
    EXPECT_EQ(properties.MainVolumeLinkQuestionId, -40);
    EXPECT_EQ(properties.ThisVolumeLinkQuestionId, QStringLiteral("41"));

    // Interviews in a file of their own.
    wizard.InterviewsFromDatabase = false;
    wizard.InterviewSource = QStringLiteral("/data/wave2.sav");
    // With interviews from a separate file, the case data take that file's path and go back to 0
    // in the first and last fields.
    properties = MakeNewVolumeProperties(wizard);
    EXPECT_EQ(properties.CaseData, (CSourcePath{0, PATH_UNC, "/data/wave2.sav", 0}));
}

TEST_F(TreeCommandsTest, CancelledDialogsIssueNothing)
{
    const QString before = Dump();
    left.SelectCampaign(0);
    // No dialog result is queued anywhere in this test, and each dialog's outcome counts as a
    // cancel, as the empty history at the end shows.
    EXPECT_TRUE(actions.Execute(ID_WAVE_ADD));
    left.SelectWaveItem(2, 0);
    // A second Add Wave, from a wave item, opens the new-wave dialog again.
    EXPECT_TRUE(actions.Execute(ID_WAVE_ADD));
    EXPECT_TRUE(actions.Execute(ID_VOLUME_ADD));
    EXPECT_TRUE(actions.Execute(ID_WAVE_REDO_RECONCILIATION));
    // The caption-library question cancelled, then the library dialog cancelled.
    windows.QueueAnswers({IDCANCEL, IDYES});
    EXPECT_TRUE(actions.Execute(ID_WAVE_RECONCILE_UNMATCHED));
    EXPECT_TRUE(actions.Execute(ID_WAVE_RECONCILE_UNMATCHED));
    EXPECT_EQ(dialogs.Calls, QStringList({"NewWaveDlg", "NewWaveDlg", "NewVolumeWizard",
                                          "ReReconciliationOptionsDlg", "CaptionLibraryDlg"}));
    // Every dialog ran in the application's modal state, and it ended with each.
    EXPECT_EQ(std::count(dialogs.CalledModal.begin(), dialogs.CalledModal.end(), true), 5);
    // After the last modal dialog closes, the application is no longer in its modal state.
    EXPECT_FALSE(app.IsModalState());
    EXPECT_EQ(History().GetUndoCount(), 0);
    EXPECT_TRUE(SameDump(Dump(), before));
    EXPECT_FALSE(app.IsModified());
}

TEST_F(TreeCommandsTest, AddingAWaveAtTheEndSelectsIt)
{
    const QString before = Dump();
    left.SelectCampaign(0);
    dialogs.QueueResults({IDOK});
    dialogs.NewWaveAnswer.Name = QStringLiteral("Winter");
    dialogs.NewWaveAnswer.Start = Day(2025, 12, 2);
    dialogs.NewWaveAnswer.MidPoint = Day(2025, 12, 16);
    dialogs.NewWaveAnswer.End = Day(2026, 1, 1);
    EXPECT_TRUE(actions.Execute(ID_WAVE_ADD));
    // Proposed after the last wave (1 November to 1 December, mid-point 15 November).
    ExpectProposedDates(Day(2025, 12, 2), Day(2025, 12, 16), Day(2026, 1, 1));

    // Added from the campaign item, the new wave goes at index 3, after the three sample waves.
    ASSERT_EQ(Campaign().GetWaveCount(), 4);
    const CWave* winter = Campaign().GetWave(3);
    EXPECT_EQ(winter->GetName(), QStringLiteral("Winter"));
    EXPECT_EQ(winter->GetWaveMidpoint(), dialogs.NewWaveAnswer.MidPoint);
    const int winterId = winter->GetWaveId();
    EXPECT_EQ(CurrentKind(), TREE_KIND_WAVE);
    EXPECT_EQ(CurrentId(), winterId);
    // The panes show the new wave, not the campaign as it was before.
    EXPECT_EQ(bottom.GetShownKind(), CBottomView::ShownWave);
    EXPECT_EQ(bottom.GetShownWaveId(), winterId);
    EXPECT_EQ(right.GetWaveId(), winterId);
    EXPECT_EQ(History().GetUndoCount(), 1);
    // Adding a wave stores no pane snapshot; Undo and Redo leave selection and panes to the
    // handlers.
    EXPECT_EQ(History().GetUndoTopSnapshot(), nullptr);

    ASSERT_TRUE(app.Undo());
    EXPECT_TRUE(SameDump(Dump(), before));
    EXPECT_EQ(CurrentKind(), TREE_KIND_CAMPAIGN);
    EXPECT_EQ(bottom.GetShownKind(), CBottomView::ShownCampaign);
    ASSERT_TRUE(app.Redo());
    EXPECT_EQ(CurrentId(), winterId);
    EXPECT_EQ(bottom.GetShownWaveId(), winterId);

    // A volume for the new, empty wave is proposed the last volume's matching settings.
    left.SelectWaveItem(winterId, 0);
    // Nothing is queued for the wizard, so no volume is added. The test only checks the inputs the
    // wizard was given.
    EXPECT_TRUE(actions.Execute(ID_VOLUME_ADD));
    ASSERT_EQ(dialogs.NewVolumeInputs.size(), 1u);
    EXPECT_EQ(dialogs.NewVolumeInputs[0].Wave, Campaign().FindWave(winterId));
    // The new wave has no volumes, so the methods offered are those of the sample's last volume.
    EXPECT_EQ(dialogs.NewVolumeInputs[0].QuestionMethods, (QList<quint32>{1, 2, 3}));
    EXPECT_EQ(dialogs.NewVolumeInputs[0].ResponseMethods, (QList<quint32>{2, 1}));
}

TEST_F(TreeCommandsTest, AddingAWaveAboveAnotherInvalidatesTheWavesFromThere)
{
    // Every wave entry starts as valid, so the checks below show exactly which waves the addition
    // marks stale.
    CCampaignDiffsCache& cache = FilledCache();
    const QString before = Dump();
    left.SelectWaveItem(2, 0);
    dialogs.QueueResults({IDOK});
    dialogs.NewWaveAnswer.Name = QStringLiteral("Early summer");
    EXPECT_TRUE(actions.Execute(ID_WAVE_ADD));
    // Proposed before wave 2 (1 July to 1 August, mid-point 15 July).
    ExpectProposedDates(Day(2025, 5, 30), Day(2025, 6, 13), Day(2025, 6, 30));

    ASSERT_EQ(Campaign().GetWaveCount(), 4);
    const int newId = Campaign().GetWave(1)->GetWaveId();
    EXPECT_EQ(Campaign().GetWave(1)->GetName(), QStringLiteral("Early summer"));
    // The new wave sits at index 1 and pushes wave 2 down to index 2; its dates are invalidated
    // with every wave from there on, while wave 1 is left alone.
    EXPECT_EQ(Campaign().GetWave(2)->GetWaveId(), 2);
    EXPECT_EQ(CurrentId(), newId);
    EXPECT_FALSE(cache.GetWaveEntry(1, false)->IsWholeWaveInvalid());
    EXPECT_TRUE(cache.GetWaveEntry(2, false)->IsWholeWaveInvalid());
    EXPECT_TRUE(cache.GetWaveEntry(3, false)->IsWholeWaveInvalid());

    // Marks wave 2 valid again, so the check after Undo shows that Undo invalidates it again.
    cache.GetWaveEntry(2, false)->SetWholeWaveInvalid(false);
    ASSERT_TRUE(app.Undo());
    EXPECT_TRUE(SameDump(Dump(), before));
    // The wave it stood above is selected again, its differences stale.
    EXPECT_EQ(CurrentKind(), TREE_KIND_WAVE);
    EXPECT_EQ(CurrentId(), 2);
    EXPECT_EQ(bottom.GetShownWaveId(), 2);
    EXPECT_TRUE(cache.GetWaveEntry(2, false)->IsWholeWaveInvalid());
    ASSERT_TRUE(app.Redo());
    EXPECT_EQ(CurrentId(), newId);
}

TEST_F(TreeCommandsTest, AddingAVolumeIsOneStepThatRecordsItsSourceForCopying)
{
    const QString before = Dump();
    const int undoBefore = History().GetUndoCount();
    left.SelectWaveItem(3, 0);
    dialogs.QueueResults({ID_WIZFINISH});
    dialogs.NewVolumeAnswer.Name = QStringLiteral("Phone");
    dialogs.NewVolumeAnswer.QuestionSource = Sample("wave3.zoz");
    dialogs.NewVolumeAnswer.InterviewSource = Sample("wave3.zoz");
    // Relative path format. The volume's stored source path is expected to carry PATH_RELATIVE and
    // the sample path as given.
    dialogs.NewVolumeAnswer.PathFormat = PATH_RELATIVE;
    dialogs.NewVolumeAnswer.AncestorVolumeId = 4;
    dialogs.NewVolumeAnswer.QuestionMethods = {2, 1};
    dialogs.NewVolumeAnswer.ResponseMethods = {1};
    // Both copy flags are set. Only the question source is recorded as pending, because the
    // interviews come with the questions.
    dialogs.NewVolumeAnswer.CopyQuestionSource = true;
    // Interviews with the questions: the interview copy is the question source's own.
    dialogs.NewVolumeAnswer.CopyInterviewSource = true;
    EXPECT_TRUE(actions.Execute(ID_VOLUME_ADD));

    // The wizard was given the wave and its last volume's matching settings.
    ASSERT_EQ(dialogs.NewVolumeInputs.size(), 1u);
    EXPECT_EQ(dialogs.NewVolumeInputs[0].Campaign, &Campaign());
    EXPECT_EQ(dialogs.NewVolumeInputs[0].Wave, Campaign().FindWave(3));
    EXPECT_EQ(dialogs.NewVolumeInputs[0].QuestionMethods, (QList<quint32>{1, 2, 3}));

    // The sample has volumes 1 to 4, so the new one is expected to get id 5.
    const CVolume* phone = Campaign().FindVolume(5);
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(Campaign().FindWaveByVolume(5)->GetWaveId(), 3);
    EXPECT_EQ(phone->GetName(), QStringLiteral("Phone"));
    EXPECT_EQ(phone->GetInheritsFromVolumeId(), 4);
    EXPECT_EQ(phone->GetStatus(), VOLUME_UNRECONCILED);
    EXPECT_EQ(phone->GetQuestionMatchingMethods(), (QList<quint32>{2, 1}));
    EXPECT_EQ(phone->GetMetaData(), (CSourcePath{0, PATH_RELATIVE, Sample("wave3.zoz"), 0}));
    // Questions and interviews share one source, so case data equal metadata.
    EXPECT_EQ(phone->GetCaseData(), phone->GetMetaData());
    EXPECT_EQ(app.GetPendingQuestionSourceCopies(), std::set<int>({5}));
    EXPECT_TRUE(app.GetPendingInterviewSourceCopies().empty());
    // Two place holders, the volume and its analysis item, named as one step.
    EXPECT_EQ(History().GetUndoCount(), undoBefore + 4);
    EXPECT_EQ(History().GetUndoStepName(), QStringLiteral("new volume"));
    EXPECT_EQ(CurrentKind(), TREE_KIND_VOLUME);
    EXPECT_EQ(CurrentId(), 5);
    EXPECT_EQ(bottom.GetShownVolumeId(), 5);
    EXPECT_TRUE(left.GetModel()->FindItem(TREE_KIND_VOLUME, 5).isValid());

    // A single Undo takes back all four recorded entries, because they form one step.
    ASSERT_TRUE(app.Undo());
    EXPECT_TRUE(SameDump(Dump(), before));
    EXPECT_EQ(History().GetUndoCount(), undoBefore);
    EXPECT_FALSE(left.GetModel()->FindItem(TREE_KIND_VOLUME, 5).isValid());
    EXPECT_EQ(CurrentKind(), TREE_KIND_WAVE);
    EXPECT_EQ(CurrentId(), 3);
    EXPECT_EQ(bottom.GetShownKind(), CBottomView::ShownWave);
    EXPECT_EQ(bottom.GetShownWaveId(), 3);

    ASSERT_TRUE(app.Redo());
    EXPECT_NE(Campaign().FindVolume(5), nullptr);
    EXPECT_EQ(CurrentKind(), TREE_KIND_VOLUME);
    EXPECT_EQ(CurrentId(), 5);
    // Redo replays the whole step, leaving nothing further to redo.
    EXPECT_EQ(History().GetRedoCount(), 0);
}

TEST_F(TreeCommandsTest, AFailingStepOfAddingAVolumeTakesBackOnlyWhatItRecorded)
{
    // The user's earlier step.
    left.SelectVolumeItem(4, 0);
    EXPECT_TRUE(actions.Execute(ID_VOLUME_UNRECONCILE));
    CCmdVirtual* earlier = History().GetUndoTopCommand();
    ASSERT_NE(dynamic_cast<CCmdUnreconcileVolume*>(earlier), nullptr);
    const int undoCount = History().GetUndoCount();
    const QString afterEarlier = Dump();
    windows.Prompts.clear();

    // From here the analysis step fails, after the placeholders and the volume have been recorded.
    left.FailAnalysis = true;
    AddVolume(3, QStringLiteral("Phone"), Sample("wave3.zoz"));
    // The only prompt is the failing step's own error text.
    EXPECT_EQ(windows.Prompts, QStringList({"The analysis question could not be made."}));
    // The history returns to its count before the addition, with the earlier unreconcile still on
    // top and nothing left to redo.
    EXPECT_EQ(History().GetUndoCount(), undoCount);
    EXPECT_EQ(History().GetUndoTopCommand(), earlier);
    EXPECT_EQ(History().GetRedoCount(), 0);
    EXPECT_TRUE(SameDump(Dump(), afterEarlier));
    EXPECT_EQ(Campaign().FindVolume(5), nullptr);
    EXPECT_FALSE(left.GetModel()->FindItem(TREE_KIND_VOLUME, 5).isValid());
    // No source copy stays pending for the volume that was taken back.
    EXPECT_TRUE(app.GetPendingQuestionSourceCopies().empty());
    // The campaign is still marked modified, because of the earlier unreconcile step.
    EXPECT_TRUE(app.IsModified());

    // Undo takes back the earlier step, not a part of the failed one.
    ASSERT_TRUE(app.Undo());
    EXPECT_EQ(Campaign().FindVolume(4)->GetStatus(), VOLUME_RECONCILED);
    EXPECT_EQ(History().GetUndoCount(), undoCount - 1);
}

TEST_F(TreeCommandsTest, RedoReconciliationRunsWithTheOptionsChosen)
{
    CCampaignDiffsCache& cache = FilledCache();
    const QString before = Dump();
    // The run follows the matching options the user holds.
    CNGramSettings nGram;
    // Threshold 70 on the n-gram settings; the reconciliation options are expected to carry it as
    // 0.7.
    nGram.SetNGramThreshold(70);
    app.SetNGramSettings(nGram);
    left.SelectWaveItem(2, 0);
    dialogs.QueueResults({IDOK});
    // Two true answers in the re-reconciliation dialog. The options below show caption libraries
    // on and unmatched-only off.
    dialogs.ReReconciliationAnswer = {true, true};
    EXPECT_TRUE(actions.Execute(ID_WAVE_REDO_RECONCILIATION));
    ASSERT_NE(dynamic_cast<CMetaReReconcileWaveCmd*>(History().GetUndoTopCommand()), nullptr);
    EXPECT_EQ(History().GetUndoStepName(), QStringLiteral("re-reconcile wave"));
    EXPECT_NE(History().GetUndoTopSnapshot(), nullptr);
    ASSERT_NE(TopReconciliation(), nullptr);
    EXPECT_TRUE(TopReconciliation()->GetOptions().UseCaptionLibraries);
    EXPECT_FALSE(TopReconciliation()->GetOptions().ReconcileUnmatchedOnly);
    // The expected value is 0.7 rounded to float and widened to double, so the threshold reaches
    // the options as a float.
    EXPECT_EQ(TopReconciliation()->GetOptions().Matching.GetMatchingThreshold(), double(0.7f));
    EXPECT_EQ(right.GetShownPage(), CRightView::PageReconciliation);
    EXPECT_EQ(right.GetWaveId(), 2);
    // At least one window report of the reconciliation kind must have been raised.
    EXPECT_TRUE(std::any_of(windows.Reports.begin(), windows.Reports.end(), [](const auto& report) {
        return report.Kind == REPORT_RECONCILIATION;
    }));
    // Wave 2 and the waves after it have stale differences, wave 1 not.
    EXPECT_FALSE(cache.GetWaveEntry(1, false)->IsWholeWaveInvalid());
    EXPECT_TRUE(cache.GetWaveEntry(3, false)->IsWholeWaveInvalid());

    // Switches the right pane away so that Undo has to bring back the reconciliation page from the
    // step's snapshot.
    right.ShowCampaignQuestions();
    ASSERT_TRUE(app.Undo());
    EXPECT_TRUE(SameDump(Dump(), before));
    EXPECT_EQ(right.GetShownPage(), CRightView::PageReconciliation);
    ASSERT_TRUE(app.Redo());
    // After Undo and Redo, wave 1's entry is stale as well.
    EXPECT_TRUE(cache.GetWaveEntry(1, false)->IsWholeWaveInvalid());
    EXPECT_EQ(right.GetShownPage(), CRightView::PageReconciliation);
}

TEST_F(TreeCommandsTest, ReconcileUnmatchedOnlyOnAReconciledWave)
{
    left.SelectWaveItem(3, 0);
    // Every volume is reconciled: there is nothing to reconcile whole.
    EXPECT_FALSE(actions.Execute(ID_WAVE_RECONCILE));
    // No answers the caption-library question, so no library dialog opens.
    windows.QueueAnswers({IDNO});
    EXPECT_TRUE(actions.Execute(ID_WAVE_RECONCILE_UNMATCHED));
    EXPECT_EQ(windows.Prompts.value(0),
              QStringLiteral("Do you want to apply a caption library during reconciliation?"));
    // Expects the question to be asked with Yes, No and Cancel buttons and the question icon.
    EXPECT_EQ(windows.PromptTypes.at(0), unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_TRUE(dialogs.Calls.isEmpty());
    ASSERT_NE(TopReconciliation(), nullptr);
    EXPECT_TRUE(TopReconciliation()->GetOptions().ReconcileUnmatchedOnly);
    EXPECT_FALSE(TopReconciliation()->GetOptions().UseCaptionLibraries);
    EXPECT_TRUE(TopReconciliation()->GetOptions().Interactive);
    // This run stores no pane snapshot.
    EXPECT_EQ(History().GetUndoTopSnapshot(), nullptr);
    EXPECT_EQ(right.GetShownPage(), CRightView::PageReconciliation);
    EXPECT_EQ(right.GetWaveId(), 3);
}

// The commands from an empty campaign: waves and volumes added through the dialogs, then
// reconciled.
class TreeCommandsFromEmptyTest : public TreeCommandsBase
{
};

// The caption-library question asked before a reconciliation; the empty-campaign tests compare
// prompts against it.
const QString kLibraryQuestion =
    QStringLiteral("Do you want to apply a caption library during reconciliation?");

TEST_F(TreeCommandsFromEmptyTest, ReconcilingShowsTheReportAndTheReconciliationPage)
{
    const int spring = AddWave(QStringLiteral("Spring"));
    // The new wave, whose id AddWave returned, gets one volume read from the first sample source.
    const int online = AddVolume(spring, QStringLiteral("Online"), Sample("wave1.zoz"));
    // Only the analysis question so far: no caption-library question.
    EXPECT_EQ(Campaign().GetQuestionCount(), 1);
    const QString before = Dump();
    left.SelectWaveItem(spring, 0);
    // Reconciles the wave with its one unreconciled volume, which raises one reconciliation report
    // titled with the wave's name.
    EXPECT_TRUE(actions.Execute(ID_WAVE_RECONCILE));
    EXPECT_FALSE(windows.Prompts.contains(kLibraryQuestion));
    EXPECT_FALSE(dialogs.Calls.contains(QStringLiteral("CaptionLibraryDlg")));
    EXPECT_EQ(History().GetUndoStepName(), QStringLiteral("reconcile wave"));
    EXPECT_EQ(Campaign().GetWave(0)->GetVolume(0)->GetStatus(), VOLUME_RECONCILED);
    ASSERT_EQ(windows.Reports.size(), 1u);
    EXPECT_EQ(windows.Reports[0].Kind, REPORT_RECONCILIATION);
    EXPECT_EQ(windows.Reports[0].Title,
              QStringLiteral("Reconciliation Report for Wave \"Spring\""));
    EXPECT_EQ(right.GetShownPage(), CRightView::PageReconciliation);
    EXPECT_EQ(right.GetWaveId(), spring);

    // The property pane follows the volume's status through Undo and Redo.
    left.SelectVolumeItem(online, 0);
    EXPECT_EQ(pane_test::ShownText(bottom, CBottomView::VolumeStatus),
              QStringLiteral("Reconciled"));
    ASSERT_TRUE(app.Undo());
    EXPECT_TRUE(SameDump(Dump(), before));
    // Undo brings the right pane back to the question tree for the same wave.
    EXPECT_EQ(right.GetShownPage(), CRightView::PageQuestionTree);
    EXPECT_EQ(right.GetWaveId(), spring);
    EXPECT_EQ(pane_test::ShownText(bottom, CBottomView::VolumeStatus),
              QStringLiteral("Unreconciled"));
    ASSERT_TRUE(app.Redo());
    EXPECT_EQ(right.GetShownPage(), CRightView::PageReconciliation);
    EXPECT_EQ(pane_test::ShownText(bottom, CBottomView::VolumeStatus),
              QStringLiteral("Reconciled"));
    // Redo shows no report again.
    EXPECT_EQ(windows.Reports.size(), 1u);
}

TEST_F(TreeCommandsFromEmptyTest, TheCaptionLibraryQuestionAndDialog)
{
    const int spring = AddWave(QStringLiteral("Spring"));
    const int online = AddVolume(spring, QStringLiteral("Online"), Sample("wave1.zoz"));
    left.SelectWaveItem(spring, 0);
    EXPECT_TRUE(actions.Execute(ID_WAVE_RECONCILE));
    const int summer = AddWave(QStringLiteral("Summer"));
    // The second wave's volume names the first wave's volume as its ancestor.
    AddVolume(summer, QStringLiteral("Online"), Sample("wave2.zoz"), {1, 2, 3}, online);
    const int undoCount = History().GetUndoCount();
    windows.Prompts.clear();
    dialogs.Calls.clear();
    // The earlier prompts and dialog calls are cleared, so the lists below hold only the runs that
    // follow.
    left.SelectWaveItem(summer, 0);

    // Cancel, then Yes with the library dialog cancelled: nothing runs.
    windows.QueueAnswers({IDCANCEL, IDYES});
    dialogs.QueueResults({IDCANCEL});
    EXPECT_TRUE(actions.Execute(ID_WAVE_RECONCILE));
    EXPECT_TRUE(actions.Execute(ID_WAVE_RECONCILE));
    EXPECT_EQ(windows.Prompts, QStringList({kLibraryQuestion, kLibraryQuestion}));
    ASSERT_EQ(dialogs.CaptionLibraryRequests.size(), 1u);
    EXPECT_EQ(dialogs.CaptionLibraryRequests[0].Mode, CAPTION_LIBRARY_RECONCILE);
    // The library dialog ran in the application's modal state.
    EXPECT_TRUE(dialogs.CalledModal.back());
    EXPECT_EQ(History().GetUndoCount(), undoCount);

    // Yes and the library dialog's Reconcile: the libraries are applied.
    windows.QueueAnswers({IDYES});
    dialogs.QueueResults({IDOK});
    EXPECT_TRUE(actions.Execute(ID_WAVE_RECONCILE));
    ASSERT_NE(TopReconciliation(), nullptr);
    EXPECT_TRUE(TopReconciliation()->GetOptions().UseCaptionLibraries);
    EXPECT_EQ(Campaign().FindWave(summer)->GetVolume(0)->GetStatus(), VOLUME_RECONCILED);

    // No: reconciled without them, and no dialog.
    ASSERT_TRUE(app.Undo());
    dialogs.Calls.clear();
    windows.QueueAnswers({IDNO});
    EXPECT_TRUE(actions.Execute(ID_WAVE_RECONCILE));
    EXPECT_TRUE(dialogs.Calls.isEmpty());
    ASSERT_NE(TopReconciliation(), nullptr);
    EXPECT_FALSE(TopReconciliation()->GetOptions().UseCaptionLibraries);
}

TEST_F(TreeCommandsFromEmptyTest, OpenQuestionsThatMayBeNumericOnesGetTheirReport)
{
    // Matched by internal codes only: the open "age" of wave 2 (code 2) does not match the
    // numeric AGE of wave 1 (code 1).
    const int spring = AddWave(QStringLiteral("Spring"));
    // Question methods {0} for both volumes, as the comment above describes.
    const int first = AddVolume(spring, QStringLiteral("First"), Fixture("age-numeric.zoz"), {0});
    left.SelectWaveItem(spring, 0);
    EXPECT_TRUE(actions.Execute(ID_WAVE_RECONCILE));
    ASSERT_EQ(windows.Reports.size(), 1u);
    const int autumn = AddWave(QStringLiteral("Autumn"));
    // The second volume names the first as its ancestor, so it joins the first volume's line.
    AddVolume(autumn, QStringLiteral("Second"), Fixture("age-open.zoz"), {0}, first);
    left.SelectWaveItem(autumn, 0);
    // No to the caption-library question, which the second wave's reconciliation asks.
    windows.QueueAnswers({IDNO});
    EXPECT_TRUE(actions.Execute(ID_WAVE_RECONCILE));
    // Reports so far: index 0 is the first wave's reconciliation; indexes 1 and 2 come from the
    // second wave's run, and the last of them names AGE.
    ASSERT_EQ(windows.Reports.size(), 3u);
    EXPECT_EQ(windows.Reports[1].Kind, REPORT_RECONCILIATION);
    EXPECT_EQ(windows.Reports[2].Kind, REPORT_OPEN_NUMERIC);
    EXPECT_TRUE(windows.Reports[2].Html.contains(QStringLiteral("AGE")));
}

TEST_F(TreeCommandsFromEmptyTest, AReconciliationThatStopsSaysWhyOnce)
{
    // The sample is copied into the temporary folder so the test can delete that copy without
    // touching the sample.
    const QString source = folder.filePath(QStringLiteral("spring.zoz"));
    ASSERT_TRUE(QFile::copy(Sample("wave1.zoz"), source));
    const int spring = AddWave(QStringLiteral("Spring"));
    AddVolume(spring, QStringLiteral("Online"), source);
    const QString before = Dump();
    // History count before the reconciliation; a run that stops must add no step.
    const int steps = History().GetUndoCount();
    // The source goes missing before the reconciliation reads it.
    ASSERT_TRUE(QFile::remove(source));
    left.SelectWaveItem(spring, 0);
    EXPECT_TRUE(actions.Execute(ID_WAVE_RECONCILE));
    // The run stops with a single prompt naming the missing file, leaves the history and dump
    // unchanged, and raises no report.
    ASSERT_EQ(windows.Prompts.size(), 1);
    EXPECT_TRUE(windows.Prompts[0].contains(source)) << qPrintable(windows.Prompts[0]);
    EXPECT_EQ(History().GetUndoCount(), steps);
    EXPECT_TRUE(SameDump(Dump(), before));
    EXPECT_TRUE(windows.Reports.empty());
}
