/*
 * Tests the reconciliation summary of a wave: the counts and details ComputeSummary works out, the
 * HTML that BuildSummaryHtml makes from them, the prompts raised when a source file cannot back
 * the summary, and the tree's command that shows the summary in a report window. The fixture
 * builds each campaign through the application's own commands (new wave, new volume, reconcile),
 * executed through app, so every test starts from a reconciled wave. Golden HTML and source files
 * come from the summary data folder. Sources written during a test go to a temporary folder owned
 * by the fixture.
 */
#include "ViewTestSupport.h"

#include "commands/ReconcileCommands.h"
#include "commands/VolumeCommands.h"
#include "commands/WaveCommands.h"
#include "menus/CommandActions.h"
#include "model/Campaign.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/DiffsOptions.h"
#include "res/CommandIds.h"
#include "views/BottomView.h"
#include "views/CampaignTreeModel.h"
#include "views/LeftView.h"
#include "views/RightView.h"
#include "views/SummaryReport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace pelko_wave;

namespace {

// Folder of the summary test data. NewVolume points each volume at a file here by absolute path,
// and the golden pages are read from here too.
const QDir kData(QStringLiteral(PLIM_TEST_DATA_DIR "/summary"));

// wave2.zoz without TOWN and EXTRA.
const char kAgeAndBrand[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<zoz version="1">
  <languages default="2057"><language id="2057"/></languages>
  <questions>
    <question code="1" shortcut="AGE" type="1" maxresponses="1">
      <caption lang="2057"><short>Age</short><long>How old are you?</long></caption>
      <response code="1" entry="young"><caption lang="2057">Young</caption></response>
      <response code="2" entry="old"><caption lang="2057">Old</caption></response>
    </question>
    <question code="3" shortcut="BRAND" type="1" maxresponses="1">
      <caption lang="2057"><short>Brand</short><long>Which brand?</long></caption>
      <response code="1" entry="bean"><caption lang="2057">Bean There</caption></response>
      <response code="2" entry="cafe"><caption lang="2057">Cafe &amp; Co</caption></response>
    </question>
  </questions>
</zoz>
)";

// Returns the file's whole text as UTF-8.
QString ReadFile(const QString& path)
{
    QFile file(path);
    // A failed open records a failure naming the path but does not stop the test. Reading then
    // gives an empty string, so any comparison against the golden page also fails.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return QString::fromUtf8(file.readAll());
}

} // namespace

// A campaign built from wave1.zoz (AGE, CITY, BRAND, NOTE), whose second wave "Summer" has one
// volume "Online" of wave2.zoz: AGE with its second response captioned "Older & <wiser>", CITY
// renamed TOWN and captioned "Town <b>", BRAND unchanged, NOTE gone and EXTRA new. Responses are
// compared on every kind the options offer.
class SummaryReportTest : public CViewTest
{
protected:
    // Runs before any test body builds or reconciles a wave, so every summary in these tests is
    // computed with all stored response difference kinds turned on.
    SummaryReportTest()
    {
        CModalityDiffsOptions responses;
        for (const int kind : GetStoredModalityDiffKinds())
            responses.SetEnabled(kind, true);
        app.SetModalityDiffsOptions(responses);
    }

    // Returns whether the command ran; each helper below wraps the result in EXPECT_TRUE, so a
    // failed step is reported but the test goes on.
    bool Run(std::unique_ptr<CCmdVirtual> command)
    {
        return app.ExecuteCommand(command, nullptr, nullptr, true);
    }
    CWave* NewWave(const QString& name)
    {
        EXPECT_TRUE(Run(std::make_unique<CCmdNewWave>(&Campaign(), -1, name, QString(), QDateTime(),
                                                      QDateTime(), QDateTime())));
        // Takes the last wave as the new one, which holds only while the new-wave command appends
        // to the campaign's list.
        return Campaign().GetWave(Campaign().GetWaveCount() - 1);
    }
    // parent is the id of the volume to inherit from, -1 for none. The path is stored absolute, so
    // it does not depend on where the campaign file lies.
    CVolume* NewVolume(CWave& wave, const QString& name, const QString& file, int parent = -1)
    {
        SNewVolumeProperties properties;
        properties.ParentVolumeId = parent;
        properties.QuestionMatchingMethods = {0, 1};
        properties.ResponseMatchingMethods = {0, 1};
        properties.MetaData.SourceFilePathFormat = PATH_ABSOLUTE;
        properties.MetaData.SourceString = kData.filePath(file);
        EXPECT_TRUE(Run(std::make_unique<CCmdNewVolume>(&Campaign(), &wave, name, properties)));
        return wave.GetVolume(wave.GetVolumeCount() - 1);
    }
    void Reconcile(CWave& wave)
    {
        EXPECT_TRUE(
            Run(std::make_unique<CCmdReconcileWave>(&Campaign(), &wave, SReconcileWaveOptions{})));
    }
    // Spring from wave1.zoz, then Summer with one volume per file given, reconciled: "Online",
    // and "Phone" inheriting from it.
    CWave* BuildCampaign(std::initializer_list<const char*> summerFiles)
    {
        CWave* spring = NewWave(QStringLiteral("Spring"));
        NewVolume(*spring, QStringLiteral("Online"), QStringLiteral("wave1.zoz"));
        Reconcile(*spring);
        CWave* summer = NewWave(QStringLiteral("Summer"));
        // Names are chosen by the volume count before each addition, so the first file gives
        // "Online" and the second "Phone". summerFiles may therefore hold at most two files.
        const char* names[] = {"Online", "Phone"};
        int parent = -1;
        // Each new volume's id becomes the parent of the next, so Phone inherits Online's
        // matchings.
        for (const char* file : summerFiles)
            parent = NewVolume(*summer, QString::fromLatin1(names[summer->GetVolumeCount()]),
                               QString::fromLatin1(file), parent)
                         ->GetVolumeId();
        Reconcile(*summer);
        // The sources declare language 2057, so captions in counts and details are read in that
        // language.
        Campaign().SetCurrentLanguageId(2057);
        // Prompts raised while building are dropped, so a test's checks see only prompts from its
        // own steps.
        windows.Prompts.clear();
        return summer;
    }
    // The golden wave: EXTRA's matching taken out again, so that it and its source question
    // stand unmatched.
    CWave* BuildGoldenCampaign()
    {
        CWave* summer = BuildCampaign({"wave2.zoz"});
        const CQuestion* extra = Campaign().FindQuestionByShortcut(QStringLiteral("EXTRA"));
        // The null check comes first and short-circuits, so a missing EXTRA fails the expectation
        // without dereferencing null.
        EXPECT_TRUE(extra && summer->GetVolume(0)->RemoveQuestionMatching(extra->GetQuestionId()));
        return summer;
    }
    // Writes a source file into the test's folder; returns its path.
    QString WriteSource(const char* text)
    {
        // The counter makes each call write a new file (source1.zoz, source2.zoz, ...), so an
        // earlier source is never overwritten while a volume may still point at it.
        const QString path = m_folder.filePath(QStringLiteral("source%1.zoz").arg(++m_sources));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The QFile closes when it goes out of scope at the return, so the text is on disk before
        // the caller reads the path.
        file.write(text);
        return path;
    }
    // Points the volume at another source, to be read afresh.
    static void SwapSource(CVolume& volume, const QString& path)
    {
        volume.GetMetaData().SourceString = path;
        // Dropping the loaded questionnaire makes the next summary read the source at the new
        // path, instead of reusing the old copy.
        volume.ReplaceQuestionnaire(nullptr);
    }

private:
    QTemporaryDir m_folder;
    int m_sources = 0;
};

TEST_F(SummaryReportTest, ThePageOfAWaveEqualsTheGoldenPage)
{
    const CWave* summer = BuildGoldenCampaign();
    // The ids the golden page names.
    EXPECT_EQ(Campaign().FindQuestionByShortcut(QStringLiteral("AGE"))->GetQuestionId(), 2);
    EXPECT_EQ(Campaign().FindQuestionByShortcut(QStringLiteral("CITY"))->GetQuestionId(), 3);

    CSummaryCounts counts;
    QString details;
    // ASSERT, because after a failed summary the counts would not mean anything.
    ASSERT_TRUE(ComputeSummary(summer->GetWaveId(), counts, details));
    CSummaryCounts expected;
    expected.IncludedQuestions = 5; // AGE, CITY, BRAND, NOTE, EXTRA
    expected.SourceQuestions = 4;   // AGE, TOWN, BRAND, EXTRA
    expected.PerfectMatches = 1;    // BRAND
    expected.MultipleMatches = 0;
    expected.MatchesWithDifferences = 2;   // AGE (a response), CITY
    expected.UnmatchedQuestions = 2;       // NOTE, EXTRA
    expected.UnmatchedSourceQuestions = 1; // EXTRA's source question
    EXPECT_EQ(counts, expected);
    // The HTML must equal the golden file character for character. The next test pins the sentence
    // wording separately.
    EXPECT_EQ(BuildSummaryHtml(counts, details), ReadFile(kData.filePath("summary-wave2.html")));
    // A wave whose sources are intact raises no prompt.
    EXPECT_TRUE(windows.Prompts.isEmpty());
}

TEST_F(SummaryReportTest, EachCountTakesItsPluralOrSingularSentence)
{
    // The sentence of each count, plural and singular.
    const struct
    {
        // A pointer to member, so one loop can set and check each count in turn.
        int CSummaryCounts::*Count;
        const char* Plural;
        const char* Singular;
    } lines[] = {
        {&CSummaryCounts::IncludedQuestions,
         "There are <b>%1</b> questions in the campaign that are included in the current wave\n",
         "There is <b>%1</b> question in the campaign that is included in the current wave\n"},
        {&CSummaryCounts::SourceQuestions,
         "There are <b>%1</b> questions in the source volumes of the current wave\n",
         "There is <b>%1</b> question in the source volumes of the current wave\n"},
        {&CSummaryCounts::PerfectMatches,
         "There are <b>%1</b> perfect question matches in the current wave\n",
         "There is <b>%1</b> perfect question match in the current wave\n"},
        {&CSummaryCounts::MultipleMatches,
         "There are <b>%1</b> questions that are matched to more than one source question in the "
         "current wave\n",
         "There is <b>%1</b> question that is matched to more than one source question in the "
         "current wave\n"},
        {&CSummaryCounts::MatchesWithDifferences,
         "There are <b>%1</b> question matches with differences in the current wave\n",
         "There is <b>%1</b> question match with differences in the current wave\n"},
        {&CSummaryCounts::UnmatchedQuestions,
         "There are <b>%1</b> questions in the campaign that are not matched in the current wave\n",
         "There is <b>%1</b> question in the campaign that is not matched in the current wave\n"},
        {&CSummaryCounts::UnmatchedSourceQuestions,
         "There are <b>%1</b> questions in the source volumes of the current wave that are not "
         "matched to a campaign question\n",
         "There is <b>%1</b> question in the source volumes of the current wave that is not "
         "matched to a campaign question\n"},
    };
    // 0 and 2 must take the plural sentence and only 1 the singular. For example, value 1 on
    // PerfectMatches expects "There is <b>1</b> perfect question match".
    for (const int value : {0, 1, 2}) {
        for (int i = 0; i < int(std::size(lines)); ++i) {
            CSummaryCounts counts;
            // Only one count is set per pass; the rest keep their defaults, so the sentence
            // checked belongs to this count alone.
            counts.*lines[i].Count = value;
            const QString html = BuildSummaryHtml(counts, QString());
            // The line's opener alternates, starting with colour 1.
            const QString opener = i % 2 == 0 ? QStringLiteral("<p class = \"font color1\"/>\n")
                                              : QStringLiteral("<p class = \"font color2\"/>\n");
            const QString sentence =
                QString::fromLatin1(value == 1 ? lines[i].Singular : lines[i].Plural).arg(value);
            // The opener must come right before its sentence, which checks the colour given to
            // each line index as well as the wording.
            EXPECT_TRUE(html.contains(opener + sentence)) << i << " " << value;
        }
    }
}

TEST_F(SummaryReportTest, AQuestionMatchedInTwoVolumesCountsOnceAsMultipleAndPerVolumeOtherwise)
{
    // Phone inherits Online's matchings, except CITY's, whose shortcut drifted: Phone ends it
    // and matches a new question TOWN instead; AGE's changed response gets a new response there.
    const CWave* summer = BuildCampaign({"wave2.zoz", "wave2.zoz"});
    // Phone is the second volume, inheriting from Online.
    ASSERT_EQ(summer->GetVolumeCount(), 2);
    const CQuestion* town = Campaign().FindQuestionByShortcut(QStringLiteral("TOWN"));
    ASSERT_NE(town, nullptr);
    // TOWN was created while Phone was reconciled, so it appears first in Phone.
    EXPECT_EQ(town->GetAppearanceVolumeId(), summer->GetVolume(1)->GetVolumeId());

    CSummaryCounts counts;
    QString details;
    ASSERT_TRUE(ComputeSummary(summer->GetWaveId(), counts, details));
    CSummaryCounts expected;
    expected.IncludedQuestions = 6; // AGE, CITY, BRAND, NOTE, EXTRA, TOWN
    // Each volume reads wave2.zoz, with four questions each, giving eight.
    expected.SourceQuestions = 8;
    // AGE, BRAND and EXTRA are matched in both volumes, once each here.
    expected.MultipleMatches = 3;
    // ... and each match counts: BRAND and EXTRA twice, AGE (Phone) and TOWN once.
    expected.PerfectMatches = 6;
    expected.MatchesWithDifferences = 2; // AGE and CITY in Online
    expected.UnmatchedQuestions = 1;     // NOTE
    expected.UnmatchedSourceQuestions = 0;
    EXPECT_EQ(counts, expected);
    // The differences listed are only Online's, so each of AGE and CITY is named once in the
    // details.
    EXPECT_EQ(details.count(QStringLiteral("campaign question \"AGE\"")), 1);
    EXPECT_EQ(details.count(QStringLiteral("campaign question \"CITY\"")), 1);
}

TEST_F(SummaryReportTest, AWaveThatMatchesExactlyHasOnlyPerfectMatchesAndNoDetails)
{
    // Spring built alone from wave1.zoz, the same file its questions came from, so every question
    // matches itself.
    CWave* spring = NewWave(QStringLiteral("Spring"));
    NewVolume(*spring, QStringLiteral("Online"), QStringLiteral("wave1.zoz"));
    Reconcile(*spring);
    CSummaryCounts counts;
    QString details;
    ASSERT_TRUE(ComputeSummary(spring->GetWaveId(), counts, details));
    EXPECT_EQ(counts.IncludedQuestions, 4);
    EXPECT_EQ(counts.PerfectMatches, counts.IncludedQuestions);
    // Every count other than perfect matches must be zero.
    EXPECT_EQ(counts.MatchesWithDifferences + counts.UnmatchedQuestions +
                  counts.UnmatchedSourceQuestions + counts.MultipleMatches,
              0);
    // With no differences there is nothing to detail.
    EXPECT_TRUE(details.isEmpty());
}

TEST_F(SummaryReportTest, AnUnreadableSourceOrAMissingQuestionStopsTheSummary)
{
    CWave* summer = BuildGoldenCampaign();
    CVolume& volume = *summer->GetVolume(0);
    const QString missing = kData.filePath(QStringLiteral("gone.zoz"));
    // A path in the data folder that the test expects not to exist.
    SwapSource(volume, missing);
    CSummaryCounts counts;
    QString details;
    // A source that cannot be read stops the summary with false.
    EXPECT_FALSE(ComputeSummary(summer->GetWaveId(), counts, details));
    // Exactly one prompt, so the failure is reported once and not once per question.
    ASSERT_EQ(windows.Prompts.size(), 1);
    EXPECT_EQ(windows.Prompts[0],
              QStringLiteral("The ZOZ file \"%1\" for the volume \"Online\" could not be found "
                             "or is not a valid ZOZ file\n\nThe source file \"%1\" does not exist.")
                  .arg(missing));

    // A source without TOWN's code 2, which CITY is matched to.
    windows.Prompts.clear();
    // A valid file whose questions no longer include the one a matching names.
    SwapSource(volume, WriteSource(kAgeAndBrand));
    EXPECT_FALSE(ComputeSummary(summer->GetWaveId(), counts, details));
    ASSERT_EQ(windows.Prompts.size(), 1);
    // The question is named by its code in the source file, 2, not by a campaign id.
    EXPECT_EQ(windows.Prompts[0],
              QStringLiteral("The source file for the volume 'Online' does \nnot contain the "
                             "question '2' which existed when the volume was \nfirst reconciled. "
                             "The file may have been changed since the reconciliation."));
}

TEST_F(SummaryReportTest, AMissingSourceResponseEndsOnlyItsQuestionsResponseList)
{
    CWave* summer = BuildGoldenCampaign();
    CVolume& volume = *summer->GetVolume(0);
    // AGE keeps only its first response; TOWN is back.
    QString source = QString::fromLatin1(kAgeAndBrand);
    // Replacing AGE's second response with a closing tag and a new TOWN question ends AGE after
    // its first response. AGE's own closing tag then closes TOWN. The result is a source in which
    // CITY's match exists again but AGE's second response is gone.
    source.replace(QStringLiteral("<response code=\"2\" entry=\"old\"><caption "
                                  "lang=\"2057\">Old</caption></response>"),
                   QStringLiteral("</question><question code=\"2\" shortcut=\"TOWN\" type=\"4\">"));
    SwapSource(volume, WriteSource(source.toLatin1().constData()));
    CSummaryCounts counts;
    QString details;
    // Unlike a missing question, a missing response still lets the summary finish and return true,
    // with a single prompt.
    ASSERT_TRUE(ComputeSummary(summer->GetWaveId(), counts, details));
    ASSERT_EQ(windows.Prompts.size(), 1);
    EXPECT_EQ(windows.Prompts[0],
              QStringLiteral("The source file for the volume 'Online' does \nnot contain the "
                             "response '2' which existed when the volume was \nfirst reconciled. "
                             "The file may have been changed since the reconciliation."));
    // The summary went on with the other questions.
    EXPECT_TRUE(details.contains(QStringLiteral("campaign question \"CITY\" (3)")));
}

TEST_F(SummaryReportTest, TheTreeShowsTheSummaryOfTheSelectedWaveInAReportWindow)
{
    CWave* summer = BuildGoldenCampaign();
    CCommandActions actions;
    CShownItems shown;
    CRightView right(shown);
    CBottomView bottom(shown);
    CLeftView left(shown, &actions);
    // The panes learn of the campaign only through this announcement, so the tree is filled before
    // anything is selected.
    view_test::AnnounceCampaignReplaced();

    // Only for a wave whose volumes are all reconciled.
    left.SelectCampaign(0);
    // With the campaign selected the command does not run.
    EXPECT_FALSE(actions.Execute(ID_WAVE_SHOW_SUMMARY));
    left.SelectVolumeItem(summer->GetVolume(0)->GetVolumeId(), 0);
    // With a volume selected it does not run either, even though the volume is reconciled.
    EXPECT_FALSE(actions.Execute(ID_WAVE_SHOW_SUMMARY));
    EXPECT_TRUE(windows.Reports.empty());

    left.SelectWaveItem(summer->GetWaveId(), 0);
    // Counters are reset so the checks below measure only this run of the command.
    windows.PumpCount = 0;
    windows.WaitCursorCount = 0;
    EXPECT_TRUE(actions.Execute(ID_WAVE_SHOW_SUMMARY));
    ASSERT_EQ(windows.Reports.size(), 1u);
    EXPECT_EQ(windows.Reports[0].Title,
              QStringLiteral("Reconciliation Summary for Wave \"Summer\""));
    EXPECT_EQ(windows.Reports[0].Kind, REPORT_SUMMARY);
    EXPECT_EQ(windows.Reports[0].Html, ReadFile(kData.filePath("summary-wave2.html")));
    // Events were pumped and a wait cursor was shown while the summary was computed. A depth back
    // to 0 means every wait cursor taken was released.
    EXPECT_GT(windows.PumpCount, 0);
    EXPECT_GT(windows.WaitCursorCount, 0);
    EXPECT_EQ(windows.WaitCursorDepth, 0);

    // A source that cannot be read: its message and no window.
    SwapSource(*summer->GetVolume(0), kData.filePath(QStringLiteral("gone.zoz")));
    // Called directly, without the action's own checks, so the failing read itself is what is
    // tested: no new report, one prompt.
    left.OnShowSummary();
    EXPECT_EQ(windows.Reports.size(), 1u);
    EXPECT_EQ(windows.Prompts.size(), 1);

    // A wave with a volume still unreconciled offers no summary.
    CWave* autumn = NewWave(QStringLiteral("Autumn"));
    NewVolume(*autumn, QStringLiteral("Online"), QStringLiteral("wave2.zoz"));
    // The tree is refreshed so that it lists the new wave before the wave is selected.
    left.RefreshTree();
    left.SelectWaveItem(autumn->GetWaveId(), 0);
    // Autumn's volume was never reconciled, so the command does not run for it.
    EXPECT_FALSE(actions.Execute(ID_WAVE_SHOW_SUMMARY));
}
