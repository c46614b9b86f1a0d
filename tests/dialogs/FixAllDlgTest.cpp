// The Update dialog: its part lists (sorted by count once, ticked parts with differences enable
// Update), its runs over a wave (commands in the caller's group, undone in one step, what they
// wrote into the results, the pairs computed anew) and the saved results.

#include "dialogs/FixAllDlg.h"

#include "EngineFixtures.h"

#include "app/EngineSettings.h"
#include "app/WaveApp.h"
#include "commands/CmdVirtual.h"
#include "controls/SimpleBrowser.h"
#include "controls/XListCtrl.h"
#include "dialogs/CampaignViewDialogs.h"
#include "model/Campaign.h"
#include "model/CampaignDump.h"
#include "model/Modality.h"
#include "model/OptionRecords.h"
#include "model/Question.h"
#include "model/RecordMakers.h"
#include "model/Volume.h"
#include "questionnaire/Modalite.h"
#include "questionnaire/Question.h"
#include "reconcile/DiffsCache.h"
#include "reconcile/WaveDiffsFill.h"
#include "storage/DBAccess.h"
#include "support/DiffsTestWaveApp.h"
#include "support/SameDump.h"
#include "support/ScriptedWindowServices.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace pelko_wave;
using engine_test::kLanguage;

namespace {

// The one wave and first volume the fixture builds. Tests add a second volume as kVolumeId + 1,
// and use wave 99 as a wave the campaign lacks.
constexpr int kWaveId = 1;
constexpr int kVolumeId = 1;

// A fresh GUID for each fixture. Each dialog is given it as the group its commands join, and the
// tests compare the group id of the top undo command against it.
GUID MakeGroupId()
{
    GUID guid;
    CreateGuid(guid);
    return guid;
}

// The parts of a list from top to bottom.
std::vector<int> ListedParts(const CXListCtrl& list)
{
    // Each row's item data holds its part id, so this reads the parts in the order the list shows
    // them.
    std::vector<int> parts;
    for (int row = 0; row < list.GetItemCount(); ++row)
        parts.push_back(int(list.GetItemData(row)));
    return parts;
}

// A linear search over the rows that returns -1 when the part is not listed, as for the
// bookkeeping part 26 in the first test.
int RowOfPart(const CXListCtrl& list, int part)
{
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (int(list.GetItemData(row)) == part)
            return row;
    return -1;
}

// A failed ASSERT_GE here returns from this helper only, so the test goes on and later
// expectations report the damage.
void TickPart(CXListCtrl& list, int part, bool ticked)
{
    const int row = RowOfPart(list, part);
    ASSERT_GE(row, 0);
    QTreeWidgetItem* item = list.topLevelItem(row);
    // As the user does it: the list reports the change.
    item->setCheckState(CFixAllDlg::ColumnCheck, ticked ? Qt::Checked : Qt::Unchecked);
}

// Emits the header's sectionClicked signal directly, without a mouse event, so the dialog's
// handler runs as it would on a real click.
void ClickHeader(CXListCtrl& list, int column)
{
    Q_EMIT list.header()->sectionClicked(column);
}

// A wave of one volume whose source differs from the campaign:
//   AGE (11): question type 1 against 2, and its captions ("Age" against "Your age <in years> &
//             more");
//   VISIT (12): date type 0 against 2;
//   BRAND (13): nothing of its own, but its response "Bean There" (131) is "Bean There Café" in
//               the source, and "Daily Grind" (132) has the value 2 against 2.5.
class FixAllDlgTest : public ::testing::Test
{
protected:
    // Builds an English-only campaign with one wave and one volume, and matches three campaign
    // questions and two responses to their source counterparts.
    FixAllDlgTest()
    {
        app.CreateCampaignObjects(nullptr, nullptr);
        SetCurrentLanguageId(kLanguage);
        SetCurrentQuestionnaireLanguage(kLanguage);
        CCampaign& campaign = Campaign();
        campaign.AddLanguage(MakeLanguage(kLanguage, 1, QStringLiteral("English"), "ENU"));
        campaign.SetDefaultLanguageId(kLanguage);
        campaign.SetCurrentLanguageId(kLanguage);
        // Response kinds 3, 5, 6 and 9 are exactly the rows the response list shows in the first
        // test. The refusing application in the failure test enables the same four.
        CModalityDiffsOptions responseOptions;
        for (const int kind : {3, 5, 6, 9})
            responseOptions.SetEnabled(kind, true);
        app.SetModalityDiffsOptions(responseOptions);

        CWave& wave = *engine_test::AddWave(campaign, kWaveId);
        CVolume& volume = *engine_test::AddVolume(campaign, wave, kVolumeId, {1}, {2});
        // AGE gets no long caption, which is why the results show its long caption changed from ""
        // to the source text.
        engine_test::AddQuestion(campaign, 11, "AGE", "Age", kVolumeId, 1);
        engine_test::AddSourceQuestion(volume, 101, "AGE", "Your age <in years> & more", 2);
        engine_test::MatchQuestion(volume, 11, 101);

        // VISIT and BRAND get long captions equal to their source captions. This leaves VISIT with
        // only its date type differing and BRAND with no difference of its own.
        engine_test::AddQuestion(campaign, 12, "VISIT", "Last visit", kVolumeId)
            ->SetLongCaption(kLanguage, "Last visit");
        engine_test::AddSourceQuestion(volume, 102, "VISIT", "Last visit")->SetDateType(2);
        engine_test::MatchQuestion(volume, 12, 102);

        CQuestion& brand = *engine_test::AddQuestion(campaign, 13, "BRAND", "Brand", kVolumeId);
        brand.SetLongCaption(kLanguage, "Brand");
        engine_test::AddResponse(campaign, brand, 131, "Bean There");
        engine_test::AddResponse(campaign, brand, 132, "Daily Grind")->SetValue(2);
        qnr::CQuestion& sourceBrand =
            *engine_test::AddSourceQuestion(volume, 103, "BRAND", "Brand");
        // The source responses are coded 1 and 2 and are matched to 131 and 132 below. Those codes
        // appear in the results as "(1)" and "(2)".
        engine_test::AddSourceResponse(sourceBrand, 1, "Bean There Café");
        engine_test::AddSourceResponse(sourceBrand, 2, "Daily Grind")->SetValue(2.5);
        engine_test::MatchQuestion(volume, 13, 103);
        engine_test::MatchResponse(volume, 13, 131, 1);
        engine_test::MatchResponse(volume, 13, 132, 2);
    }

    CCampaign& Campaign() { return *app.GetCampaign(); }

    // The dialog on the wave's differences as the cache computes them, shown.
    std::unique_ptr<CFixAllDlg> OpenDialog()
    {
        // The cache computes the wave's differences under the application's settings. The dialog
        // is handed the entry's question and response multimaps.
        CWaveDiffsEntry* entry = FillWaveDifferences(*app.GetDiffsCache(), Campaign(), kWaveId,
                                                     GetDifferenceSettings(app));
        auto dialog = std::make_unique<CFixAllDlg>(groupId);
        dialog->SetWaveId(kWaveId);
        dialog->SetQuestionDifferences(entry->GetQuestionDiffs());
        dialog->SetModalityDifferences(entry->GetModalityDiffs());
        // Shown, so its lists and buttons behave as in use. The views test instead goes through
        // RunFixAllDlg to get a modal run.
        dialog->show();
        return dialog;
    }

    // Scripted window services. Choices queues the answers to file prompts, and Prompts records
    // the messages shown, as the save test uses them.
    CScriptedWindowServices windows;
    CWaveApp app;
    const GUID groupId = MakeGroupId();
};

} // namespace

TEST_F(FixAllDlgTest, ListsEveryPartSortedByCountOnceAtOpening)
{
    CRowMultimap questionDiffs;
    // Part 23 on questions 1 to 3 gives a count of 3, part 5 on questions 1 and 2 gives 2, and
    // part 2 on question 3 gives 1. So the list opens with 23, 5, 2, followed by the zero-count
    // parts.
    for (long question = 1; question <= 3; ++question)
        questionDiffs.Insert({question, kVolumeId}, 23, std::make_shared<CCaptionDiffInfo>(1033));
    questionDiffs.Insert({1, kVolumeId}, 5, nullptr);
    questionDiffs.Insert({2, kVolumeId}, 5, nullptr);
    questionDiffs.Insert({3, kVolumeId}, 2, nullptr);
    // Bookkeeping entries are never listed.
    questionDiffs.Insert({3, kVolumeId}, 26, nullptr);
    CRowMultimapStr modalityDiffs;
    // Part 9 on both responses gives a count of 2, and part 5 on 132 gives 1. Parts 3 and 6 follow
    // with 0.
    modalityDiffs.Insert(131, 9, std::make_shared<CCaptionDiffInfo>(1033));
    modalityDiffs.Insert(132, 9, std::make_shared<CCaptionDiffInfo>(1033));
    modalityDiffs.Insert(132, 5, nullptr);

    CFixAllDlg dialog(groupId);
    dialog.SetQuestionDifferences(questionDiffs);
    dialog.SetModalityDifferences(modalityDiffs);
    dialog.show();
    CXListCtrl& questions = *dialog.GetQuestionList();
    CXListCtrl& responses = *dialog.GetModalityList();
    // Largest count first; parts with the same count in the order they are offered.
    EXPECT_EQ(ListedParts(questions), (std::vector<int>{23, 5, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13,
                                                        14, 15, 17, 18, 22, 24}));
    EXPECT_EQ(ListedParts(responses), (std::vector<int>{9, 5, 3, 6}));
    EXPECT_EQ(questions.GetItemText(0, CFixAllDlg::ColumnPart), QStringLiteral("Short captions"));
    EXPECT_EQ(questions.GetItemText(0, CFixAllDlg::ColumnCount), QStringLiteral("3"));
    // Row 3 holds part 3, the first part with no differences.
    EXPECT_EQ(questions.GetItemText(3, CFixAllDlg::ColumnCount), QStringLiteral("0"));
    EXPECT_EQ(responses.GetItemText(1, CFixAllDlg::ColumnPart), QStringLiteral("Is exclusive"));
    EXPECT_EQ(responses.GetItemText(1, CFixAllDlg::ColumnCount), QStringLiteral("1"));
    // Every row starts ticked, including the rows with a count of 0.
    for (int row = 0; row < questions.GetItemCount(); ++row)
        EXPECT_EQ(questions.GetCheckbox(row, CFixAllDlg::ColumnCheck), 1) << "row " << row;
    // Even so, the selected parts are only the ticked parts whose count is above zero.
    EXPECT_EQ(dialog.GetSelectedQuestionParts(), (std::set<int>{2, 5, 23}));
    EXPECT_EQ(dialog.GetSelectedModalityParts(), (std::set<int>{5, 9}));
    EXPECT_TRUE(dialog.GetUpdateButton()->isEnabled());
}

TEST_F(FixAllDlgTest, UpdateIsEnabledExactlyWhileATickedPartHasDifferences)
{
    // One question difference under part 5 and one response difference under part 9, so each list
    // has exactly one part that can enable Update.
    CRowMultimap questionDiffs;
    questionDiffs.Insert({11, kVolumeId}, 5, nullptr);
    CRowMultimapStr modalityDiffs;
    modalityDiffs.Insert(131, 9, std::make_shared<CCaptionDiffInfo>(1033));
    CFixAllDlg dialog(groupId);
    dialog.SetQuestionDifferences(questionDiffs);
    dialog.SetModalityDifferences(modalityDiffs);
    dialog.show();
    CXListCtrl& questions = *dialog.GetQuestionList();
    CXListCtrl& responses = *dialog.GetModalityList();
    QPushButton& update = *dialog.GetUpdateButton();

    struct SStep
    {
        const char* What;
        std::function<void()> Do;
        bool Enabled;
    };
    // The steps run in order, each on the state the previous one left. With 5 unticked, 9 still
    // enables Update; with 9 off too, nothing ticked has differences. Ticking part 6, which has
    // none, or clicking a non-check header column changes nothing. The response check-box header
    // toggles every row at once.
    const std::vector<SStep> steps = {
        {"question type unticked", [&] { TickPart(questions, 5, false); }, true},
        {"response captions unticked too", [&] { TickPart(responses, 9, false); }, false},
        {"a part without differences ticked", [&] { TickPart(responses, 6, true); }, false},
        {"a click on the count column", [&] { ClickHeader(questions, 2); }, false},
        {"the check-box header of the responses ticks all",
         [&] { ClickHeader(responses, CFixAllDlg::ColumnCheck); }, true},
        {"and a second click unticks all", [&] { ClickHeader(responses, CFixAllDlg::ColumnCheck); },
         false},
        {"question type ticked again", [&] { TickPart(questions, 5, true); }, true},
    };
    for (const SStep& step : steps) {
        step.Do();
        EXPECT_EQ(update.isEnabled(), step.Enabled) << step.What;
    }
    // The second header click also unticked part 6, which had been ticked by hand in step three.
    for (int row = 0; row < responses.GetItemCount(); ++row)
        EXPECT_EQ(responses.GetCheckbox(row, CFixAllDlg::ColumnCheck), 0);

    // Nothing to fix at all: Update is off from the start.
    CFixAllDlg empty(groupId);
    empty.show();
    EXPECT_FALSE(empty.GetUpdateButton()->isEnabled());
}

TEST_F(FixAllDlgTest, AnUpdateFixesTheTickedDifferencesInTheCallersGroupAndOneUndoTakesThemBack)
{
    // Dumped before any change, so the dump after the single Undo can be compared with it.
    const QString before = DumpCampaign(Campaign());
    std::unique_ptr<CFixAllDlg> dialog = OpenDialog();
    const int questionEntries = dialog->GetQuestionDifferences().Size();
    ASSERT_GT(questionEntries, 0);
    // The two response entries are the caption of 131 and the value of 132.
    ASSERT_EQ(dialog->GetModalityDifferences().Size(), 2);

    // A real click on the button, so its connection to the update is exercised rather than
    // OnUpdate being called directly.
    QTest::mouseClick(dialog->GetUpdateButton(), Qt::LeftButton);

    const CQuestion& age = *Campaign().GetQuestionById(11);
    EXPECT_EQ(age.GetQuestionType(), 2);
    EXPECT_EQ(age.GetShortCaption(kLanguage), QStringLiteral("Your age <in years> & more"));
    EXPECT_EQ(age.GetLongCaption(kLanguage), QStringLiteral("Your age <in years> & more"));
    // The date type shows as a flag, but the source's own value is what the command is given.
    EXPECT_EQ(Campaign().GetQuestionById(12)->GetDateType(), 2);
    EXPECT_EQ(Campaign().GetModalityById(131)->GetShortCaption(kLanguage),
              QStringLiteral("Bean There Café"));
    // The value shows as a whole number, and is copied whole.
    EXPECT_EQ(Campaign().GetModalityById(132)->GetValue(), 2.5);

    // Every command carries the group id; nothing is left to fix, and the counts say so.
    const CommandHistory& history = app.GetCommandHistory();
    // Six commands: AGE's type, short caption and long caption, VISIT's date type, 131's caption
    // and 132's value. These are the same six changes the results test lists.
    EXPECT_EQ(dialog->GetCommandsRun(), 6);
    EXPECT_EQ(history.GetUndoCount(), 6);
    EXPECT_EQ(history.GetUndoTopCommand()->GetGroupId(), groupId);
    // The differences are computed anew after the run and come out empty, so no part has a count
    // and Update turns off.
    EXPECT_EQ(dialog->GetQuestionDifferences().Size(), 0);
    EXPECT_EQ(dialog->GetModalityDifferences().Size(), 0);
    EXPECT_FALSE(dialog->GetUpdateButton()->isEnabled());
    CXListCtrl& questions = *dialog->GetQuestionList();
    // The count column is rewritten after the run; part 5's row now reads 0.
    EXPECT_EQ(questions.GetItemText(RowOfPart(questions, 5), CFixAllDlg::ColumnCount), "0");
    EXPECT_TRUE(app.IsModified());

    // One Undo takes the undo count from 6 to 0 because all six commands share the group id. The
    // campaign dump then matches the one taken before.
    ASSERT_TRUE(app.Undo());
    EXPECT_EQ(history.GetUndoCount(), 0);
    EXPECT_TRUE(SameDump(DumpCampaign(Campaign()), before));
}

TEST_F(FixAllDlgTest, TheResultsTellEachPairWithItsChangesEscaped)
{
    std::unique_ptr<CFixAllDlg> dialog = OpenDialog();
    // Part 18 is VISIT's date type. Unticking it leaves VISIT reported but unchanged.
    TickPart(*dialog->GetQuestionList(), 18, false);
    dialog->OnUpdate();
    const QString& report = dialog->GetReport();

    EXPECT_TRUE(report.startsWith(CFixAllDlg::ReportHeader()));
    // Everything after the header belongs to this run.
    const QString run = report.mid(CFixAllDlg::ReportHeader().size());
    // Each pair gets a header line giving its difference count, one line per change made, and a
    // rule. The changed texts are HTML-escaped, so <, > and & appear as entities.
    const QStringList expected = {
        "<p class = \"header\"/>\nThere are 3 differences between the campaign question \"AGE\" "
        "(11) and the source question \"AGE\" (101) it is matched to in volume \"V1\"...\n",
        "<p class = \"indent1 color1\"/>\nCampaign question \"Question type\" value changed from "
        "\"1\" to \"2\"\n",
        "<p class = \"indent1 color1\"/>\nCampaign question \"Short captions for language "
        "'English'.\" value changed from \"Age\" to \"Your age &lt;in years&gt; &amp; more\"\n",
        "<p class = \"indent1 color1\"/>\nCampaign question \"Long captions for language "
        "'English'.\" value changed from \"\" to \"Your age &lt;in years&gt; &amp; more\"\n",
        "<HR />\n",
        // The date type is not ticked: the pair is told, nothing changed.
        "<p class = \"header\"/>\nThere is 1 difference between the campaign question \"VISIT\" "
        "(12) and the source question \"VISIT\" (102) it is matched to in volume \"V1\"...\n",
        "<HR />\n",
        // Only its responses differ: no difference of its own, its responses visited.
        "<p class = \"header\"/>\nThere are 0 differences between the campaign question \"BRAND\" "
        "(13) and the source question \"BRAND\" (103) it is matched to in volume \"V1\"...\n",
        "<p class = \"indent1 color1\"/>\nThere is 1 difference between the campaign response "
        "\"Bean There\" (131) and the source response \"Bean There Café\" (1) it is matched to "
        "in volume \"V1\"...\n",
        "<p class = \"indent2 color2\"/>\nCampaign response \"Short captions for language "
        "'English'.\" value changed from \"Bean There\" to \"Bean There Café\"\n",
        "<p class = \"indent1 color1\"/>\nThere is 1 difference between the campaign response "
        "\"Daily Grind\" (132) and the source response \"Daily Grind\" (2) it is matched to in "
        "volume \"V1\"...\n",
        "<p class = \"indent2 color2\"/>\nCampaign response \"Value\" value changed from \"2\" "
        "to \"2\"\n",
        "<HR />\n",
    };
    EXPECT_EQ(run, expected.join(QString()));
    // The browser shows exactly the text kept as the report.
    EXPECT_EQ(dialog->GetBrowser()->GetWrittenHtml(), report);
    // The unticked date type is still there, computed anew.
    EXPECT_EQ(dialog->GetQuestionDifferences().Size(), 1);
    // The only entry left is VISIT's, and its first part is 18.
    EXPECT_EQ(dialog->GetQuestionDifferences().GetNthRow({12, kVolumeId}, 0), 18);
}

TEST_F(FixAllDlgTest, AValueAnotherVolumeAlreadyGaveIsNeitherChangedAgainNorTold)
{
    // A second volume of the wave whose source says of AGE what the first volume's says, in
    // English and in French; the campaign's French long caption differs from both.
    constexpr int kFrench = 1036;
    Campaign().AddLanguage(MakeLanguage(kFrench, 2, QStringLiteral("French"), "FRA"));
    Campaign().GetQuestionById(11)->SetLongCaption(kFrench, QStringLiteral("Âge"));
    CWave& wave = *Campaign().FindWave(kWaveId);
    CVolume& second = *engine_test::AddVolume(Campaign(), wave, kVolumeId + 1, {1}, {2});
    engine_test::AddSourceQuestion(second, 201, "AGE", "Your age <in years> & more", 2);
    engine_test::MatchQuestion(second, 11, 201);
    // Both volumes' sources get the same French captions, so each volume offers the same French
    // change for AGE.
    for (auto [volume, code] : {std::pair{Campaign().FindVolume(kVolumeId), 101}, {&second, 201}}) {
        qnr::CQuestionnaire& questionnaire = volume->GetQuestionnaire();
        questionnaire.GetQuestion(questionnaire.FindQuestionIndex(code))
            ->SetCaptions(kFrench, QStringLiteral("Votre âge"), QStringLiteral("Votre âge"));
    }
    std::unique_ptr<CFixAllDlg> dialog = OpenDialog();
    // Both volumes start with the same number of AGE entries.
    const int entries = dialog->GetQuestionDifferences().Count({11, kVolumeId});
    ASSERT_EQ(dialog->GetQuestionDifferences().Count({11, kVolumeId + 1}), entries);

    dialog->OnUpdate();
    const QString& report = dialog->GetReport();
    // The question type change is told once. When the second volume comes to AGE, the type is
    // already 2.
    EXPECT_EQ(report.count(QStringLiteral("Campaign question \"Question type\" value changed")), 1)
        << qPrintable(report);
    // No short-caption change line directly follows a line that set the English text, which a
    // repeated English fix would have produced.
    EXPECT_FALSE(report.contains(QStringLiteral("to \"Your age &lt;in years&gt; &amp; more\"\n"
                                                "<p class = \"indent1 color1\"/>\nCampaign "
                                                "question \"Short captions")))
        << qPrintable(report);
    // Each caption language is given once, by whichever volume came to it first; what the
    // second volume's fix gave is no difference left in the first volume either.
    const CQuestion& age = *Campaign().GetQuestionById(11);
    EXPECT_EQ(age.GetLongCaption(kFrench), QStringLiteral("Votre âge"));
    // The differences are computed anew for both volumes after the run, and neither has any AGE
    // entry left.
    EXPECT_EQ(dialog->GetQuestionDifferences().Count({11, kVolumeId}), 0) << qPrintable(report);
    EXPECT_EQ(dialog->GetQuestionDifferences().Count({11, kVolumeId + 1}), 0) << qPrintable(report);

    // A second run finds nothing of AGE to change.
    const int commands = dialog->GetCommandsRun();
    dialog->OnUpdate();
    EXPECT_EQ(dialog->GetCommandsRun(), commands);
}

TEST_F(FixAllDlgTest, TwoRunsWriteTheHeaderOnceAndTheSecondRunAfterTheFirst)
{
    std::unique_ptr<CFixAllDlg> dialog = OpenDialog();
    CXListCtrl& questions = *dialog->GetQuestionList();
    // Part 18 stays unticked for the first run, so the second run has exactly VISIT's date type to
    // fix.
    TickPart(questions, 18, false);
    dialog->OnUpdate();
    const QString first = dialog->GetReport();
    // The lists keep their order after a run.
    const std::vector<int> order = ListedParts(questions);
    TickPart(questions, 18, true);
    dialog->OnUpdate();
    EXPECT_EQ(ListedParts(questions), order);

    const QString& report = dialog->GetReport();
    // The <html> opening appears once even though there were two runs.
    EXPECT_EQ(report.count(QStringLiteral("<html>")), 1);
    ASSERT_TRUE(report.startsWith(first));
    // The second run's text is appended after the first run's and holds only VISIT's date type,
    // told as a flag from False to True.
    EXPECT_EQ(report.mid(first.size()),
              "<p class = \"header\"/>\nThere is 1 difference between the campaign question "
              "\"VISIT\" (12) and the source question \"VISIT\" (102) it is matched to in volume "
              "\"V1\"...\n<p class = \"indent1 color1\"/>\nCampaign question \"Is date type\" "
              "value changed from \"False\" to \"True\"\n<HR />\n");
    EXPECT_EQ(dialog->GetBrowser()->GetWrittenHtml(), report);
    // Six in total: five from the first run and one from the second.
    EXPECT_EQ(dialog->GetCommandsRun(), 6);
}

TEST_F(FixAllDlgTest, AFailedCommandIsToldAsFailedAndNotCounted)
{
    // An application that refuses every command, on the same campaign.
    std::unique_ptr<CFixAllDlg> dialog = OpenDialog();
    // Constructed after the dialog opened, and pointed at the fixture's campaign.
    CDiffsTestWaveApp refusing;
    refusing.Campaign = &Campaign();
    for (const int kind : {3, 5, 6, 9})
        refusing.ModalityDiffs.SetEnabled(kind, true);
    // With parts 23, 24, 18 and 9 unticked, AGE's question type (part 5) is still ticked and is
    // attempted.
    TickPart(*dialog->GetQuestionList(), 23, false);
    TickPart(*dialog->GetQuestionList(), 24, false);
    TickPart(*dialog->GetQuestionList(), 18, false);
    TickPart(*dialog->GetModalityList(), 9, false);
    dialog->OnUpdate();

    // A refused command is not counted.
    EXPECT_EQ(dialog->GetCommandsRun(), 0);
    EXPECT_TRUE(dialog->GetReport().contains(
        "Campaign question \"Question type\" could not be changed from \"1\" to \"2\"\n"));
    EXPECT_FALSE(dialog->GetReport().contains("value changed"));
    EXPECT_EQ(Campaign().GetQuestionById(11)->GetQuestionType(), 1);
    // The part-5 entry of AGE survives the recomputation, so Update stays enabled.
    EXPECT_EQ(dialog->GetQuestionDifferences().CountKeyRow({11, kVolumeId}, 5), 1);
    EXPECT_TRUE(dialog->GetUpdateButton()->isEnabled());
}

TEST_F(FixAllDlgTest, AMissingWaveMakesUpdateANoOp)
{
    std::unique_ptr<CFixAllDlg> dialog = OpenDialog();
    // Wave 99 is not in the campaign, and it is set after the dialog opened with wave 1's
    // differences.
    dialog->SetWaveId(99);
    const int entries = dialog->GetQuestionDifferences().Size();
    dialog->OnUpdate();
    // No header is written either, and the differences are left as they were.
    EXPECT_TRUE(dialog->GetReport().isEmpty());
    EXPECT_EQ(dialog->GetQuestionDifferences().Size(), entries);
    EXPECT_EQ(app.GetCommandHistory().GetUndoCount(), 0);
}

TEST_F(FixAllDlgTest, SaveWritesTheResultsAsUtf8WithTheClosingTags)
{
    // The temporary folder and the file inside it are removed when the test ends.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("update.html"));
    std::unique_ptr<CFixAllDlg> dialog = OpenDialog();
    dialog->OnUpdate();
    // Queued before the click, as the answer the scripted services give to the save-file prompt.
    windows.Choices << path;
    QTest::mouseClick(dialog->GetSaveButton(), Qt::LeftButton);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file holds the report followed by the closing body and html tags, encoded as UTF-8.
    EXPECT_EQ(bytes, (dialog->GetReport() + "</body>\n</html>\n").toUtf8());
    // The café caption is stored as its UTF-8 bytes.
    EXPECT_TRUE(bytes.contains("Bean There Caf\xc3\xa9"));
    // A successful save shows no message.
    EXPECT_TRUE(windows.Prompts.isEmpty());

    // A file that cannot be written is told, not passed over.
    windows.Choices << folder.filePath(QStringLiteral("missing/update.html"));
    // The missing subfolder makes the write fail. OnSave returns false and shows one message
    // naming the path.
    EXPECT_FALSE(dialog->OnSave());
    ASSERT_EQ(windows.Prompts.size(), 1);
    EXPECT_TRUE(windows.Prompts[0].contains(QStringLiteral("missing/update.html")));
}

TEST_F(FixAllDlgTest, TheViewsCallRunsTheDialogAndHandsBackWhatItsRunsLeft)
{
    // The differences are computed as in OpenDialog but handed over through the data struct the
    // views call takes.
    CWaveDiffsEntry* entry =
        FillWaveDifferences(*app.GetDiffsCache(), Campaign(), kWaveId, GetDifferenceSettings(app));
    SFixAllDlgData data;
    data.WaveId = kWaveId;
    data.GroupId = groupId;
    data.QuestionDifferences = entry->GetQuestionDiffs();
    data.ModalityDifferences = entry->GetModalityDiffs();
    bool shown = false;
    // RunFixAllDlg blocks in the modal dialog's event loop. This zero-delay timer fires inside
    // that loop, finds the dialog as the active modal widget, clicks Update and then Close.
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<CFixAllDlg*>(QApplication::activeModalWidget());
        // A failed ASSERT here returns from the lambda only. shown then stays false and the check
        // below fails.
        ASSERT_NE(dialog, nullptr);
        shown = true;
        QTest::mouseClick(dialog->GetUpdateButton(), Qt::LeftButton);
        QTest::mouseClick(dialog->GetCloseButton(), Qt::LeftButton);
    });
    CCampaignViewDialogs dialogs;
    // Closing through the Close button makes the call return IDOK.
    EXPECT_EQ(dialogs.RunFixAllDlg(nullptr, data), IDOK);
    EXPECT_TRUE(shown);
    // The struct gets back the run's command count and the differences the run left, both checked
    // here.
    EXPECT_EQ(data.CommandsRun, 6);
    EXPECT_EQ(data.QuestionDifferences.Size(), 0);
    EXPECT_EQ(data.ModalityDifferences.Size(), 0);
    // The commands ran in the group id passed in through the struct.
    EXPECT_EQ(app.GetCommandHistory().GetUndoTopCommand()->GetGroupId(), groupId);
}
