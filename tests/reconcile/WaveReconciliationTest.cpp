/*
 * Tests ReconcileWave on a small campaign. Wave 1 has one reconciled volume that holds campaign
 * questions A, B and D; wave 2 has volumes 2 and 3, whose source questionnaires partly overlap
 * those questions. Each test adjusts the fixture, runs the reconciliation through Reconcile or a
 * direct ReconcileWave call, and then checks several things: the per-volume results map, volume
 * statuses and matchings, the report's paragraphs, and what the windows member recorded (progress
 * captions, messages, positions and prompts). Reconcile takes the report flag from the app's view
 * settings and the switches from the app's command-line info, so tests change those before calling
 * it.
 */
#include "EngineFixtures.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedWindowServices.h"
#include "support/TestWaveApp.h"

#include "model/OptionRecords.h"
#include "reconcile/DisplayCaptions.h"
#include "reconcile/ReconciliationReport.h"
#include "reconcile/WaveReconciliation.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <new>

using namespace pelko_wave;
using namespace engine_test;

namespace {

// Window services that also keep every position the progress bar takes, and whose message pump
// can fail as a bad allocation would.
class CProgressRecordingServices : public CScriptedWindowServices
{
public:
    // When FailPumping is set, the call throws before the base pump runs, so the run fails with a
    // real exception at its first pump instead of ending in a planned stop.
    void PumpMessages() override
    {
        if (FailPumping)
            throw std::bad_alloc();
        CScriptedWindowServices::PumpMessages();
    }

    // Wraps the scripted progress window: every call still reaches the inner window, and each
    // resulting position is also appended to Positions.
    std::unique_ptr<IProgressWindow> CreateProgressDlg(const QString& caption, const QString& text,
                                                       int range) override
    {
        class CProgress final : public IProgressWindow
        {
        public:
            CProgress(std::unique_ptr<IProgressWindow> inner, QList<int>& positions)
                : m_inner(std::move(inner)), m_positions(positions)
            {
            }
            void SetPos(int position) override
            {
                // The inner window is updated first; the value pushed is the one asked for, not
                // one read back.
                m_inner->SetPos(position);
                m_positions << position;
            }
            int GetPos() const override { return m_inner->GetPos(); }
            // Offsets go through SetPos, so they are recorded as absolute positions, e.g. 750
            // offset by 750 records 1500.
            void OffsetPos(int steps) override { SetPos(GetPos() + steps); }
            void SetPosToLast() override
            {
                m_inner->SetPosToLast();
                // The position is read back from the inner window, since SetPosToLast gives no
                // number itself; the progress test sees 9999 here.
                m_positions << m_inner->GetPos();
            }
            void SetMessageText(const QString& text) override { m_inner->SetMessageText(text); }

        private:
            std::unique_ptr<IProgressWindow> m_inner;
            // A reference into the owning services' Positions, so the wrapper must not outlive the
            // services object.
            QList<int>& m_positions;
        };
        return std::make_unique<CProgress>(
            CScriptedWindowServices::CreateProgressDlg(caption, text, range), Positions);
    }

    // Accumulates over every run within one test and is never cleared here.
    QList<int> Positions;
    bool FailPumping = false;
};

// Campaign questions A, B and D (each with two responses) appeared in volume 1 of wave 1;
// wave 2 holds volumes 2 and 3, both roots.
class WaveReconciliationTest : public ::testing::Test
{
protected:
    // Volume 1 of wave 1 is set reconciled so that only wave 2's volumes are candidates for
    // reconciling.
    WaveReconciliationTest()
    {
        auto language = std::make_unique<CLanguage>(kLanguage);
        language->SetIsDefault(1);
        campaign.AddLanguage(std::move(language));
        AddVolume(campaign, *AddWave(campaign, 1), 1, {1}, {2})->SetStatus(VOLUME_RECONCILED);
        wave = AddWave(campaign, 2);
        second = AddVolume(campaign, *wave, 2, {1, 2}, {2});
        third = AddVolume(campaign, *wave, 3, {1, 2}, {2});
        // AddResponses gets id * 10, that is 100, 110 and 120 for the three questions.
        for (const auto& [id, shortcut] : {std::pair{10, "A"}, {11, "B"}, {12, "D"}})
            AddResponses(campaign, *AddQuestion(campaign, id, shortcut, shortcut, 1), id * 10,
                         {"Yes", "No"});
        // Codes come from the questionnaire's question count at the moment, so A takes 100 and B
        // takes 101; later tests rely on these codes, as in 11>101.
        for (const char* shortcut : {"A", "B"})
            AddSourceResponses(
                *AddSourceQuestion(*second, 100 + second->GetQuestionnaire().GetNbreQuestion(),
                                   shortcut, shortcut),
                1, {"Yes", "No"});
        // C has no counterpart among the campaign questions, and it has no responses.
        AddSourceQuestion(*third, 200, "C", "C");
        AddSourceResponses(*AddSourceQuestion(*third, 201, "D", "D"), 1, {"Yes", "No"});
    }

    // Results are cleared before every run; the report string is passed as it stands.
    bool Reconcile(bool interactive, bool unmatchedOnly = false)
    {
        results.clear();
        return ReconcileWave(*app.Campaign, 2, results, report,
                             {.Interactive = interactive,
                              .ReconcileUnmatchedOnly = unmatchedOnly,
                              .CreateReport = app.ViewSettings.GetCreateReconciliationReport() != 0,
                              .Switches = &app.CmdLineInfo});
    }

    // The report's paragraphs without the head, "classes|text" each.
    QStringList Lines() const { return ReportLines(report); }

    CTestWaveApp app;
    CProgressRecordingServices windows;
    // Bound from app, which is declared earlier and so is constructed first; moving app below this
    // line would bind to an unconstructed object.
    CCampaign& campaign = *app.Campaign;
    CWave* wave = nullptr;
    CVolume* second = nullptr;
    CVolume* third = nullptr;
    ReconcileResultsMap results;
    QString report;
};

TEST_F(WaveReconciliationTest, QuestionOrdersAreKeptByIdAndARepeatedIdKeepsItsLastQuestions)
{
    // Campaign order: 10, 11, 12, then 5 and a second 11 (a file may repeat an id).
    AddQuestion(campaign, 5, "E", "E", 1);
    AddQuestion(campaign, 11, "F", "F", 1);
    ASSERT_TRUE(Reconcile(true));
    // Campaign orders are 10→0, 11→1, 12→2, 5→3 and the second 11→4; the map keeps one entry per
    // id, and 11 takes 4 from the later question.
    EXPECT_EQ(results.at(2)->QuestionOrders, (QMap<int, int>{{5, 3}, {10, 0}, {11, 4}, {12, 2}}));
}

TEST_F(WaveReconciliationTest, InteractiveRunSharesTheProgressAmongVolumesAndQuestions)
{
    ASSERT_TRUE(Reconcile(true));
    EXPECT_EQ(windows.ProgressCaptions, QStringList{"Reconciliation Progress..."});
    EXPECT_EQ(windows.ProgressMessages, QStringList{"Matching questions and responses"});
    // Per volume: loading 1500 / 2, questions 1500 / 2, then 7000 / 2 shared by the questions
    // whose responses are matched (two in volume 2, one in volume 3); last the end of the bar.
    EXPECT_EQ(windows.Positions, (QList<int>{750, 1500, 3250, 5000, 5750, 6500, 10000, 9999}));
    // The progress window is closed when the run ends, and messages were pumped during an
    // interactive run.
    EXPECT_EQ(windows.OpenProgressWindows, 0);
    EXPECT_GT(windows.PumpCount, 0);
}

TEST_F(WaveReconciliationTest, ProcessedVolumesAreReconciledAndTheirResultsRecorded)
{
    ASSERT_TRUE(Reconcile(true));
    EXPECT_EQ(second->GetStatus(), VOLUME_RECONCILED);
    EXPECT_EQ(third->GetStatus(), VOLUME_RECONCILED);
    ASSERT_EQ(results.size(), 2u);
    const SReconcileResults& first = *results.at(2);
    EXPECT_EQ(first.VolumeId, 2);
    EXPECT_EQ(first.PreviousStatus, VOLUME_UNRECONCILED);
    EXPECT_EQ(first.QuestionOrders, (QMap<int, int>{{10, 0}, {11, 1}, {12, 2}}));
    // Two question matchings (A, B) and four response matchings, two responses each.
    EXPECT_EQ(first.QuestionMatchingsMade.size(), 2);
    EXPECT_EQ(first.ModalityMatchingsMade.size(), 4);
    // Volume 2 created no question, so the count stays at the three campaign questions; volume 3's
    // C raises it to 4.
    EXPECT_EQ(first.QuestionCount, 3);
    // D (12) has no source question in volume 2, so it stays listed as unmatched there.
    EXPECT_EQ(second->GetQuestionIndex().UnmatchedQuestions, QList<int>{12});
    // Volume 3 matched D; A and B, matched in volume 2, were no candidates. C became a new
    // question at the end, no source question coming before it.
    EXPECT_TRUE(third->GetQuestionIndex().UnmatchedQuestions.isEmpty());
    const SReconcileResults& last = *results.at(3);
    ASSERT_EQ(last.CreatedQuestions.size(), 1);
    EXPECT_EQ(last.CreatedQuestions[0]->GetShortcut(), "C");
    // Order 3 places C after the existing orders 0 to 2.
    EXPECT_EQ(last.CreatedQuestions[0]->GetOrder(), 3);
    EXPECT_EQ(last.QuestionCount, 4);
}

TEST_F(WaveReconciliationTest, ReportHasTheHeadTheRunLinesAndEachVolumeHeader)
{
    // Strict and case-sensitive matching are turned on so that volume 2's option block shows those
    // two lines instead of their defaults.
    second->SetIsMatchingStrict(1);
    second->SetCaseSensitiveMatching(1);
    ASSERT_TRUE(Reconcile(true));
    EXPECT_TRUE(report.startsWith(GetReconciliationReportHead()));
    EXPECT_TRUE(report.endsWith("</body>\n</html>\n"));
    const QStringList lines = Lines();
    // Only the prefix of the run line is checked.
    EXPECT_TRUE(lines[0].startsWith("indent0 fontBold color0|Reconciliation run "));
    EXPECT_EQ(lines.mid(1, 8),
              (QStringList{
                  "indent1 font color1|Not using caption libraries",
                  "indent0 fontBold color0|Reconciling volume 1 of 2, \"V2\"",
                  "indent1 font color0|Volume matching options: ",
                  "indent2 font color1|Matching strictly",
                  "indent2 font color1|Case sensitive",
                  "indent2 font color1|Not matching using parent volume source values",
                  "indent2 font color1|Matching questions using methods: shortcut, short caption",
                  "indent2 font color1|Matching responses using methods: short caption",
              }));
}

// What a source's reader could not take whole is told under the volume's header, before its
// matching, in the window's run as in the batch run; the text shows as the reader wrote it
// (escaped for the HTML of the report).
TEST_F(WaveReconciliationTest, TheSourcesWarningsAreReportedUnderItsVolume)
{
    second->GetQuestionnaire().AddWarning(
        QStringLiteral("\"w2.mdd\": the shared category list \"<BRANDS>\" is missing"));
    for (const bool interactive : {true, false}) {
        SCOPED_TRACE(interactive);
        // The first pass reconciles both volumes; resetting them keeps the second pass from
        // skipping them.
        second->SetStatus(VOLUME_UNRECONCILED);
        third->SetStatus(VOLUME_UNRECONCILED);
        Reconcile(interactive);
        const QStringList lines = Lines();
        const qsizetype header = lines.indexOf(
            QStringLiteral("indent0 fontBold color0|Reconciling volume 1 of 2, \"V2\""));
        ASSERT_GE(header, 0) << qPrintable(lines.join(u'\n'));
        // The header is followed by the options line and five option lines, so the warning is
        // expected at header + 7, right after the option block.
        ASSERT_GT(lines.size(), header + 7);
        EXPECT_EQ(lines[header + 7],
                  QStringLiteral("indent1 font color_red_grey|Warning: &quot;w2.mdd&quot;: the "
                                 "shared category list &quot;&lt;BRANDS&gt;&quot; is missing"));
        // The warning must appear once, not again under another volume or in the run lines.
        EXPECT_EQ(lines.filter(QStringLiteral("Warning:")).size(), 1);
    }
}

TEST_F(WaveReconciliationTest, WithoutTheReportOptionTheReportStaysEmpty)
{
    CViewSettings view;
    view.SetCreateReconciliationReport(0);
    app.ViewSettings = view;
    ASSERT_TRUE(Reconcile(true));
    EXPECT_TRUE(report.isEmpty());
    // Turning off the report does not stop the reconciliation itself.
    EXPECT_EQ(third->GetStatus(), VOLUME_RECONCILED);
}

TEST_F(WaveReconciliationTest, VolumesNotToBeProcessedAreSkippedWithALine)
{
    second->SetStatus(VOLUME_RECONCILED);
    third->SetStatus(VOLUME_RECONCILED);
    ASSERT_TRUE(Reconcile(true));
    EXPECT_TRUE(results.empty());
    // mid(2) skips the run line and the caption-library line.
    EXPECT_EQ(Lines().mid(2),
              (QStringList{"indent0 fontBold color0|Skipping reconciliation of volume 1 of 2, "
                           "\"V2\" as it is not unreconciled",
                           "indent0 fontBold color0|Skipping reconciliation of volume 2 of 2, "
                           "\"V3\" as it is not unreconciled"}));
    // Even with nothing processed, the bar is still driven to its end.
    EXPECT_TRUE(windows.Positions.endsWith(9999));
}

TEST_F(WaveReconciliationTest, ReReconciliationMatchesOnlyWhatIsStillUnmatched)
{
    second->SetStatus(VOLUME_RECONCILED);
    // The second argument is volume 2's source code 100, i.e. A; the unmatchedOnly run then pairs
    // only B with 101.
    MatchQuestion(*second, 10, 100); // A is matched; B and its source are not
    ASSERT_TRUE(Reconcile(true, true));
    EXPECT_EQ(NewQuestionPairs(*second), QStringList{"11>101"});
    EXPECT_EQ(second->GetStatus(), VOLUME_RECONCILED);
    // Volume 3 was never reconciled, so it is skipped in this mode with a line and gets no result
    // record.
    EXPECT_EQ(results.count(3), 0u);
    EXPECT_TRUE(Lines().contains(
        "indent0 fontBold color0|Skipping reconciliation unmatched campaign questions in volume 2 "
        "of 2, \"V3\" as it has not yet been reconciled"));
}

TEST_F(WaveReconciliationTest, CommandLineRunStopsWithTheReasonAtTheHeadOfTheReport)
{
    // Volume 2 leaves D unmatched; volume 3 needs a new question.
    ASSERT_TRUE(app.CmdLineInfo.ParseCommandLine({"-source:x.zoz"}));
    // The -source switch makes this a non-interactive run; no progress window is opened, as the
    // empty caption list shows.
    EXPECT_FALSE(Reconcile(false));
    EXPECT_EQ(windows.ProgressCaptions, QStringList{});
    QStringList lines = Lines();
    ASSERT_GE(lines.size(), 4);
    // The stop reason is placed at index 2, ahead of the command-line line at index 3.
    EXPECT_EQ(lines[2], "indent0 fontBold color_red_lgrey|Due to unmatched campaign questions the "
                        "reconciliation for the new wave has failed. No changes to the DUV have "
                        "been saved.");
    EXPECT_TRUE(lines[3].startsWith("indent0 fontBold color0|Command line: \""));
    // Volume 2's status is put back to unreconciled when the run fails, as the "no changes saved"
    // text says.
    EXPECT_EQ(second->GetStatus(), VOLUME_UNRECONCILED);
    EXPECT_EQ(results.size(), 1u); // the record of the volume that failed

    // With -I:Q alone, the run stops and names new questions as the reason; adding -A:Q lets it
    // finish without a red stop line.
    const struct
    {
        QStringList Switches;
        bool Result;
        const char* Stop;
    } cases[] = {
        {{"-I:Q"}, false, "Due to a number of new questions"},
        {{"-I:Q", "-A:Q"}, true, nullptr},
    };
    for (const auto& c : cases) {
        second->SetStatus(VOLUME_UNRECONCILED);
        third->SetStatus(VOLUME_UNRECONCILED);
        // Matchings left by the previous pass are removed, so each case starts with no matched
        // questions.
        for (CVolume* volume : {second, third})
            while (volume->GetQuestionMatchingCount() > 0)
                volume->RemoveQuestionMatching(volume->GetQuestionMatching(0));
        // Reset before parsing, so switches from the earlier case do not carry over.
        app.CmdLineInfo = CWaveCmdLineInfo();
        ASSERT_TRUE(app.CmdLineInfo.ParseCommandLine(QStringList{"-source:x.zoz"} + c.Switches));
        EXPECT_EQ(Reconcile(false), c.Result);
        lines = Lines();
        if (c.Stop)
            EXPECT_TRUE(lines.value(2).startsWith(
                QStringLiteral("indent0 fontBold color_red_lgrey|") + c.Stop));
        else
            EXPECT_FALSE(report.contains("color_red_lgrey|"));
    }
}

TEST_F(WaveReconciliationTest, AnUnreadableSourceEndsTheRun)
{
    // Volume 4 gets an empty questionnaire and a source path that does not exist, so its reader
    // must fail; the other volumes are set reconciled so that only it is processed.
    CVolume* broken = AddVolume(campaign, *wave, 4, {1}, {2});
    broken->GetQuestionnaire().Clear();
    broken->GetMetaData().SourceString = QStringLiteral("/nowhere/missing.zoz");
    second->SetStatus(VOLUME_RECONCILED);
    third->SetStatus(VOLUME_RECONCILED);

    EXPECT_FALSE(Reconcile(true));
    ASSERT_EQ(windows.Prompts.size(), 1);
    // The source is called by its format, and the reader says why it cannot be read.
    EXPECT_EQ(windows.Prompts[0], "The ZOZ file \"/nowhere/missing.zoz\" for the volume \"V4\" "
                                  "could not be found or is not a valid ZOZ file\n\n"
                                  "The source file \"/nowhere/missing.zoz\" does not exist.");
    EXPECT_TRUE(report.endsWith("</body>\n</html>\n"));
    EXPECT_EQ(windows.OpenProgressWindows, 0);

    broken->SetName(QStringLiteral("<V4>"));
    EXPECT_FALSE(Reconcile(false));
    // The batch run adds no prompt; the reason goes into the report instead.
    EXPECT_EQ(windows.Prompts.size(), 1);
    // In the report, the blank line becomes <br>, the volume name is escaped, and the reader's
    // quotes become &quot;, while the message's own quotes stay literal.
    EXPECT_EQ(Lines().value(2), "indent0 fontBold color_red_lgrey|The ZOZ file "
                                "\"/nowhere/missing.zoz\" for the volume \"&lt;V4&gt;\" could not "
                                "be found or is not a valid ZOZ file<br>The source file "
                                "&quot;/nowhere/missing.zoz&quot; does not exist.");

    // A Triple-S file cut short: the reader's reason, with its line and column.
    QTemporaryDir folder;
    const QString damaged = folder.filePath(QStringLiteral("damaged.sss"));
    QFile sample(QStringLiteral(PLIM_SOURCE_DIR "/samples/wave2.sss"));
    QFile file(damaged);
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly) && file.open(QIODevice::WriteOnly));
    // The first 3000 bytes of a sample file give a Triple-S document that ends in the middle.
    file.write(sample.readAll().left(3000));
    file.close();
    broken->SetName(QStringLiteral("V4"));
    broken->SetSourceType(SOURCE_TRIPLE_S);
    broken->GetMetaData().SourceString = damaged;
    EXPECT_FALSE(Reconcile(true));
    ASSERT_EQ(windows.Prompts.size(), 2);
    const QString prefix =
        QStringLiteral("The Triple-S file \"%1\" for the volume \"V4\" could not "
                       "be found or is not a valid Triple-S file\n\n\"%1\", line ")
            .arg(damaged);
    EXPECT_TRUE(windows.Prompts[1].startsWith(prefix)) << windows.Prompts[1].toStdString();
    EXPECT_TRUE(windows.Prompts[1].contains(QStringLiteral(", column ")));
    EXPECT_TRUE(windows.Prompts[1].endsWith(
        QStringLiteral(": the document ends too early (truncated file?)")));
}

TEST_F(WaveReconciliationTest, ARealFaultIsNoPlannedStopAndGoesThroughToTheCaller)
{
    windows.FailPumping = true;
    // The bad_alloc from the pump passes through to the caller, and the progress window is still
    // closed.
    EXPECT_THROW(Reconcile(true), std::bad_alloc);
    EXPECT_EQ(windows.OpenProgressWindows, 0);
}

TEST_F(WaveReconciliationTest, TheFirstVolumeOfTheFirstWaveGivesTheDefaultLanguage)
{
    // A separate app, so that the fixture's two-wave campaign is not involved.
    CTestWaveApp fresh; // a campaign of one wave
    CCampaign& only = *fresh.Campaign;
    CVolume* volume = AddVolume(only, *AddWave(only, 1), 1, {1}, {2});
    volume->GetQuestionnaire().AddLanguage(qnr::CLanguage(1036));
    volume->GetQuestionnaire().SetDefaultLanguageId(1036);
    AddSourceQuestion(*volume, 1, "Q1", "Question");
    auto english = std::make_unique<CLanguage>(1033);
    english->SetIsDefault(1);
    only.AddLanguage(std::move(english));

    ReconcileResultsMap made;
    QString text;
    // The run reconciles wave 1 itself, with default options.
    ASSERT_TRUE(ReconcileWave(only, 1, made, text, {}));
    EXPECT_EQ(only.GetDefaultLanguageId(), 1036);
    // After the run, only language 1036 is flagged default, and English is no longer.
    for (int i = 0; i < only.GetLanguageCount(); ++i)
        EXPECT_EQ(only.GetLanguage(i)->IsDefault() != 0,
                  only.GetLanguage(i)->GetLanguageId() == 1036);
    EXPECT_TRUE(made.at(1)->DefaultLanguageChanged);
    // The old default, 1033, is recorded so that the change can be undone.
    EXPECT_EQ(made.at(1)->PreviousDefaultLanguages, std::set<int>{1033});
}

TEST_F(WaveReconciliationTest, TheCurrentLanguageFollowsTheDefaultOneUnlessAnotherWasChosen)
{
    const struct
    {
        int CurrentBefore, CurrentAfter;
        const char* Shown; // the campaign question's caption as the page shows it
        const char* Why;
    } cases[] = {
        // Left at none, the captions would show in French, the first language by id that holds
        // them, where the file read back shows them in English.
        {0, 2057, "Gender", "no current language yet"},
        {1033, 2057, "Gender", "the old default"},
        {3084, 3084, "Sexe", "another language chosen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        CTestWaveApp fresh;
        CCampaign& only = *fresh.Campaign;
        CVolume* volume = AddVolume(only, *AddWave(only, 1), 1, {1}, {2});
        qnr::CQuestionnaire& source = volume->GetQuestionnaire();
        source.AddLanguage(qnr::CLanguage(2057));
        source.AddLanguage(qnr::CLanguage(1036));
        source.SetDefaultLanguageId(2057);
        // Captions in the source's two languages only.
        auto gender = std::make_unique<qnr::CQuestion>();
        gender->SetCodeQuestion(1);
        gender->SetShortcut(QStringLiteral("S1"));
        gender->SetTypeQuestion(1);
        gender->SetCaptions(2057, QStringLiteral("Are you...?"), QStringLiteral("Gender"));
        gender->SetCaptions(1036, QStringLiteral("Vous êtes...?"), QStringLiteral("Sexe"));
        source.AddQuestion(std::move(gender));
        source.PreparerSaisie();
        auto english = std::make_unique<CLanguage>(1033);
        english->SetIsDefault(1);
        only.AddLanguage(std::move(english));
        only.SetDefaultLanguageId(1033);
        // Zero stands for no current language, as in the first case.
        only.SetCurrentLanguageId(c.CurrentBefore);

        ReconcileResultsMap made;
        QString text;
        ASSERT_TRUE(ReconcileWave(only, 1, made, text, {}));
        EXPECT_EQ(only.GetDefaultLanguageId(), 2057);
        EXPECT_EQ(only.GetCurrentLanguageId(), c.CurrentAfter);
        // The current language before the run is recorded in every case, changed or not.
        EXPECT_EQ(made.at(1)->PreviousCurrentLanguageId, c.CurrentBefore);
        const CQuestion* made1 = only.FindQuestionByShortcut(QStringLiteral("S1"));
        ASSERT_NE(made1, nullptr);
        EXPECT_EQ(GetQuestionDisplayShortCaption(&only, *made1), QString::fromUtf8(c.Shown));
    }
}

TEST_F(WaveReconciliationTest, ALaterVolumeTakesItsLinkQuestionFromTheFirstVolume)
{
    MatchQuestion(*second, 11, 101);
    second->SetStatus(VOLUME_RECONCILED);
    // The negative id names a source code rather than a campaign question; after the run it
    // becomes campaign id 11.
    third->SetMainVolumeLinkQuestionId(-101); // source code 101 of volume 2
    AddSourceQuestion(*third, 101, "B", "B");
    ASSERT_TRUE(Reconcile(true));
    EXPECT_EQ(third->GetMainVolumeLinkQuestionId(), 11);
    EXPECT_EQ(results.at(3)->PreviousMainVolumeLinkQuestionId, -101);
    // The link question stays a candidate although volume 2 matched it.
    EXPECT_TRUE(NewQuestionPairs(*third).contains("11>101"));
}

TEST_F(WaveReconciliationTest, AnUnknownWaveIsRefused)
{
    // The unknown wave is refused before any report text is written.
    EXPECT_FALSE(ReconcileWave(*app.Campaign, 99, results, report, {}));
    EXPECT_TRUE(report.isEmpty());
}

} // namespace
