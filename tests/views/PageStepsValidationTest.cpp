#include "ViewTestSupport.h"

#include "app/WaveApp.h"
#include "commands/CommandHistory.h"
#include "commands/MatchingCommands.h"
#include "commands/MetaCmd.h"
#include "commands/PropertyCommands.h"
#include "commands/QuestionCommands.h"
#include "menus/CommandActions.h"
#include "menus/NewMenu.h"
#include "model/Campaign.h"
#include "model/CampaignDump.h"
#include "model/Matchings.h"
#include "model/Modality.h"
#include "model/Question.h"
#include "model/QuestionKinds.h"
#include "model/QuestionnaireLoading.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "questionnaire/Modalite.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "questionnaire/QuestionnaireTypes.h"
#include "reconcile/SourceComparison.h"
#include "res/CommandIds.h"
#include "res/StringIds.h"
#include "storage/DBAccessDAO.h"
#include "support/SameDump.h"
#include "support/views/GridDrag.h"
#include "support/views/ManualClock.h"
#include "support/views/PageShots.h"
#include "support/views/ScriptedViewDialogs.h"
#include "views/LeftView.h"
#include "views/ShownItems.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/OverviewBar.h"
#include "views/recon/ReconInteractionEdits.h"
#include "views/recon/ReconPageItems.h"
#include "views/recon/RightReconciliationPage.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <random>

using namespace pelko_wave;
using Page = CRightReconciliationPage;

namespace {

// The problems the comparison with the sources lists, one a line, in list order.
QStringList Problems(const SSourceComparisonLists& lists)
{
    QStringList lines;
    for (const auto& [id, text] : lists.MissingQuestions)
        lines << QStringLiteral("missing question %1 (%2)").arg(id).arg(text);
    for (const auto& [key, text] : lists.MissingModalities)
        lines << QStringLiteral("missing response %1/%2 (%3)")
                     .arg(key.first)
                     .arg(key.second)
                     .arg(text);
    for (const auto& [id, volume] : lists.InvalidQuestionMatches)
        lines << QStringLiteral("question %1 matched to a source question gone in volume %2")
                     .arg(id)
                     .arg(volume);
    for (const auto& [key, volume] : lists.InvalidModalityMatches)
        lines << QStringLiteral("response %1/%2 matched to a source response gone in volume %3")
                     .arg(key.first)
                     .arg(key.second)
                     .arg(volume);
    for (const auto& [id, language] : lists.NewLanguages)
        lines << QStringLiteral("new language %1").arg(id);
    for (const auto& [volume, problem] : lists.MissingSourceFiles)
        lines << QStringLiteral("source file of volume %1: %2").arg(volume).arg(problem);
    for (const auto& [id, volume] : lists.DeletedQuestionMatches)
        lines << QStringLiteral("deleted question %1 matched in volume %2").arg(id).arg(volume);
    for (const auto& [key, volume] : lists.DeletedModalityMatches)
        lines << QStringLiteral("deleted response %1/%2 matched in volume %3")
                     .arg(key.first)
                     .arg(key.second)
                     .arg(volume);
    for (const auto& [id, volume] : lists.LoopHierarchyMatches)
        lines
            << QStringLiteral("question %1 of another loop level in volume %2").arg(id).arg(volume);
    return lines;
}

} // namespace

// The sample campaign of three waves with the reconciliation page.
// What the page's steps leave is saved, read back into a campaign of its own and compared with
// the sources, as Campaign Validation does when the file is opened again.
class CSamplePageTest : public CSampleCampaignViewTest
{
protected:
    CSamplePageTest()
    {
        page.resize(1000, 600);
        page.show();
    }

    CommandHistory& History() { return app.GetCommandHistory(); }
    CWaveGridCtrl& Questions() { return *page.GetQuestionGrid(); }
    CWaveGridCtrl& Responses() { return *page.GetResponseGrid(); }
    QString Dump() { return DumpCampaign(Campaign(), DUMP_STORED); }

    // The problems the comparison finds in the campaign saved and read back.
    QStringList ProblemsAfterReopening()
    {
        const QString path = folder.filePath(QStringLiteral("step.duv"));
        QFile::remove(path);
        {
            CDBAccessDAO storage;
            storage.SetFilePath(path);
            if (!storage.CreateDatabase() || !storage.Save(Campaign()))
                return {QStringLiteral("not saved: ") + storage.GetErrorText()};
        }
        CCampaign reopened;
        CDBAccessDAO reader;
        SLoadCampaignRecord record;
        record.Campaign = &reopened;
        record.DBAccess = &reader;
        record.Path = path;
        record.ShowMessages = false;
        if (!LoadCampaign(record))
            return {QStringLiteral("not read back: ") + record.ErrorText};
        SSourceComparisonLists lists;
        CompareSourcesParallel(nullptr, reopened, lists, 1);
        return Problems(lists);
    }

    // The id of the campaign question of the shortcut, and of its response of the caption (in
    // the default language); -1 when none.
    int QuestionId(const QString& shortcut)
    {
        const CQuestion* question = Campaign().FindQuestionByShortcut(shortcut);
        return question ? question->GetQuestionId() : -1;
    }
    int ResponseId(const QString& shortcut, const QString& caption)
    {
        const CQuestion* question = Campaign().FindQuestionByShortcut(shortcut);
        for (const CModality* response :
             question ? question->GetModalities() : std::vector<CModality*>())
            if (response->GetShortCaption(Campaign().GetDefaultLanguageId()) == caption)
                return response->GetModalityId();
        return -1;
    }
    // The volumes, in campaign order, in which a matching of the question (response) holds.
    QList<int> VolumesMatchingQuestion(int questionId)
    {
        QList<int> volumes;
        for (int w = 0; w < Campaign().GetWaveCount(); ++w)
            for (int v = 0; v < Campaign().GetWave(w)->GetVolumeCount(); ++v) {
                const CVolume* volume = Campaign().GetWave(w)->GetVolume(v);
                if (volume->FindQuestionMatchingInherited(questionId, volume->GetVolumeId()))
                    volumes << volume->GetVolumeId();
            }
        return volumes;
    }
    QList<int> VolumesMatchingResponse(int responseId)
    {
        QList<int> volumes;
        for (int w = 0; w < Campaign().GetWaveCount(); ++w)
            for (int v = 0; v < Campaign().GetWave(w)->GetVolumeCount(); ++v) {
                const CVolume* volume = Campaign().GetWave(w)->GetVolume(v);
                if (volume->FindModalityMatchingInherited(responseId, volume->GetVolumeId()))
                    volumes << volume->GetVolumeId();
            }
        return volumes;
    }

    // The row of the question grid whose campaign shortcut, source shortcut and volume read so
    // ("-" for "Not matched"); -1 when none.
    int QuestionRow(const QString& campaign, const QString& source, const QString& volume)
    {
        for (int row = Page::kFixedRows; row < Questions().GetRowCount(); ++row)
            if (Shown(Questions(), row, Page::QColShortcut) == campaign &&
                Shown(Questions(), row, Page::QColSourceShortcut) == source &&
                Shown(Questions(), row, Page::QColVolume) == volume)
                return row;
        return -1;
    }
    // The row of the response grid whose campaign and source captions read so; -1 when none.
    int ResponseRow(const QString& campaign, const QString& source)
    {
        for (int row = Page::kFixedRows; row < Responses().GetRowCount(); ++row)
            if (Shown(Responses(), row, Page::RColCaption) == campaign &&
                Shown(Responses(), row, Page::RColSourceCaption) == source)
                return row;
        return -1;
    }
    static QString Shown(const CWaveGridCtrl& grid, int row, int col)
    {
        const QString text = grid.GetCellText(row, col);
        return text == QStringLiteral("Not matched") ? QStringLiteral("-") : text;
    }

    // The mouse on a cell of a grid, scrolled into view first as the user would.
    static void Click(CWaveGridCtrl& grid, int row, int col,
                      Qt::MouseButton button = Qt::LeftButton)
    {
        grid.EnsureVisible(row, col);
        ASSERT_TRUE(grid.IsCellVisible(row, col)) << row << "," << col;
        const CPoint point = CellCentre(grid, row, col);
        QTest::mouseClick(grid.viewport(), button, {}, QPoint(point.x, point.y));
    }
    // A right click on the cell, and the command chosen in the menu it opens.
    static void Choose(CWaveGridCtrl& grid, int row, int col, unsigned command)
    {
        view_test::CloseNextMenu(command);
        Click(grid, row, col, Qt::RightButton);
    }
    // Moves the grid's keyboard to the row by the arrow keys; whether it got there.
    static bool KeysTo(CWaveGridCtrl& grid, int row)
    {
        grid.setFocus(Qt::OtherFocusReason);
        for (int keys = 0; keys < 60 && grid.GetFocusCell().row != row; ++keys)
            QTest::keyClick(&grid, grid.GetFocusCell().row < row ? Qt::Key_Down : Qt::Key_Up);
        return grid.GetFocusCell().row == row;
    }

    // The step on top of the history, its Undo and its Redo: the campaign after each is exactly
    // the one before the step or after it, and the file of each holds nothing that Campaign
    // Validation reports.
    void ExpectUndoAndRedoExact(const QString& before, const char* step)
    {
        SCOPED_TRACE(step);
        const QString after = Dump();
        EXPECT_EQ(ProblemsAfterReopening(), QStringList());
        ASSERT_TRUE(app.Undo());
        EXPECT_TRUE(SameDump(Dump(), before));
        EXPECT_EQ(ProblemsAfterReopening(), QStringList());
        ASSERT_TRUE(app.Redo());
        EXPECT_TRUE(SameDump(Dump(), after));
        EXPECT_EQ(ProblemsAfterReopening(), QStringList());
    }

    CScriptedViewDialogs dialogs;
    CShownItems shown;
    Page page{shown};
};

// Removing or merging an item as of a wave ends its matchings in that wave and every later one,
// whether or not the wave shown matches it; Undo gives them back, Redo ends them again.
class RemovalAsOfAWaveTest : public CSamplePageTest
{
protected:
    // Wave 3's volume takes a matching of its own of D2's "Prefer not to say", and wave 2 gives
    // up the one it inherits from wave 1, all by the page's steps: on wave 3 the matching is
    // broken and the source response dragged back onto the campaign response; on wave 2 it is
    // broken. The page is left on wave 2 with D2 shown.
    void MatchPreferNotToSayInWave3Only()
    {
        const int d2 = QuestionId(QStringLiteral("D2"));
        ASSERT_TRUE(page.LoadWave(3));
        Click(Questions(), QuestionRow("D2", "D2", "Online"), Page::QColShortcut);
        ASSERT_EQ(page.GetCurrentQuestionId(), d2);
        Choose(Responses(), ResponseRow("Prefer not to say", "Prefer not to say"),
               Page::RColCaption, ID_RESPONSE_BREAK_MATCHING);
        windows.QueueAnswers({IDYES});
        ASSERT_TRUE(DragCell(
            Responses(), CCellID(ResponseRow("-", "Prefer not to say"), Page::RColSourceCaption),
            CCellID(ResponseRow("Prefer not to say", "-"), Page::RColCaption)));
        ASSERT_GE(ResponseRow("Prefer not to say", "Prefer not to say"), Page::kFixedRows);

        ASSERT_TRUE(page.LoadWave(2));
        Click(Questions(), QuestionRow("D2", "D2", "Online"), Page::QColShortcut);
        Choose(Responses(), ResponseRow("Prefer not to say", "Prefer not to say"),
               Page::RColCaption, ID_RESPONSE_BREAK_MATCHING);
        ASSERT_EQ(VolumesMatchingResponse(PreferNotToSay()), QList<int>({1, 4}));
        windows.Prompts.clear();
    }
    int PreferNotToSay() { return ResponseId("D2", "Prefer not to say"); }
};

TEST_F(RemovalAsOfAWaveTest, TheSampleCampaignStartsWithoutProblems)
{
    ASSERT_TRUE(built);
    EXPECT_EQ(ProblemsAfterReopening(), QStringList());
}

TEST_F(RemovalAsOfAWaveTest, RemovingAResponseThatOnlyALaterWaveMatchesEndsThatMatching)
{
    ASSERT_TRUE(built);
    ASSERT_NO_FATAL_FAILURE(MatchPreferNotToSayInWave3Only());
    const QString before = Dump();
    Choose(Responses(), ResponseRow("Prefer not to say", "-"), Page::RColCaption,
           ID_RESPONSE_REMOVE);
    ASSERT_EQ(History().GetUndoStepName(), QStringLiteral("remove campaign response"));
    ASSERT_GT(PreferNotToSay(), 0);
    const CModality* removed = Campaign().GetModalityById(PreferNotToSay());
    ASSERT_NE(removed, nullptr);
    EXPECT_TRUE(removed->IsDeleted());
    EXPECT_EQ(removed->GetDeletionWaveId(), 2);
    // Wave 1 keeps its matching; wave 3's own one is gone.
    EXPECT_EQ(VolumesMatchingResponse(PreferNotToSay()), QList<int>({1}));
    ExpectUndoAndRedoExact(before, "remove");
    EXPECT_EQ(VolumesMatchingResponse(PreferNotToSay()), QList<int>({1}));
    ASSERT_TRUE(app.Undo());
    EXPECT_EQ(VolumesMatchingResponse(PreferNotToSay()), QList<int>({1, 4}));
}

TEST_F(RemovalAsOfAWaveTest, MergingAResponseThatOnlyALaterWaveMatchesEndsThatMatching)
{
    ASSERT_TRUE(built);
    ASSERT_NO_FATAL_FAILURE(MatchPreferNotToSayInWave3Only());
    const QString before = Dump();
    // The merge pick started from the menu and ended by the keys on the master's row.
    Choose(Responses(), ResponseRow("Prefer not to say", "-"), Page::RColCaption,
           ID_RESPONSE_MERGE);
    const int master = ResponseRow("50,000 or more", "50,000 or more");
    ASSERT_TRUE(KeysTo(Responses(), master));
    windows.QueueAnswers({IDYES});
    QTest::keyClick(&Responses(), Qt::Key_Return);
    ASSERT_EQ(History().GetUndoStepName(), QStringLiteral("merge responses"));
    ASSERT_GT(PreferNotToSay(), 0);
    const CModality* merged = Campaign().GetModalityById(PreferNotToSay());
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->GetDeletionWaveId(), 2);
    EXPECT_EQ(VolumesMatchingResponse(PreferNotToSay()), QList<int>({1}));
    ExpectUndoAndRedoExact(before, "merge");
}

TEST_F(RemovalAsOfAWaveTest, RemovingAQuestionThatOnlyALaterWaveMatchesEndsThatMatching)
{
    ASSERT_TRUE(built);
    const int q10 = QuestionId(QStringLiteral("Q10"));
    ASSERT_GT(q10, 0);
    // Wave 3's volume matches Q10 by a matching of its own (broken there, then the source
    // question dragged back onto it); wave 2 gives up the one it inherits.
    ASSERT_TRUE(page.LoadWave(3));
    Choose(Questions(), QuestionRow("Q10", "Q10", "Online"), Page::QColShortcut,
           ID_QUESTION_BREAK_MATCHING);
    windows.QueueAnswers({IDYES});
    ASSERT_TRUE(DragCell(Questions(),
                         CCellID(QuestionRow("-", "Q10", "Online"), Page::QColSourceShortcut),
                         CCellID(QuestionRow("Q10", "-", "-"), Page::QColShortcut)));
    ASSERT_GE(QuestionRow("Q10", "Q10", "Online"), Page::kFixedRows);
    ASSERT_TRUE(page.LoadWave(2));
    Choose(Questions(), QuestionRow("Q10", "Q10", "Online"), Page::QColShortcut,
           ID_QUESTION_BREAK_MATCHING);
    ASSERT_EQ(VolumesMatchingQuestion(q10), QList<int>({1, 4}));
    ASSERT_GE(QuestionRow("Q10", "-", "-"), Page::kFixedRows);

    const QString before = Dump();
    windows.Prompts.clear();
    windows.QueueAnswers({IDYES});
    Choose(Questions(), QuestionRow("Q10", "-", "-"), Page::QColShortcut, ID_QUESTION_REMOVE);
    ASSERT_EQ(windows.Prompts.size(), 1);
    ASSERT_EQ(History().GetUndoStepName(), QStringLiteral("remove question"));
    const CQuestion* removed = Campaign().GetQuestionById(q10);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->GetDeletionWaveId(), 2);
    EXPECT_EQ(VolumesMatchingQuestion(q10), QList<int>({1}));
    // Its responses' matchings in wave 3 end with it.
    for (const CModality* response : removed->GetModalities())
        EXPECT_EQ(VolumesMatchingResponse(response->GetModalityId()), QList<int>({1}));
    ExpectUndoAndRedoExact(before, "remove");
}

// A campaign response broken on wave 2 and dropped there on another as its duplicate is removed
// as of wave 2: wave 1 keeps its matching of it and shows it matched, and the file holds nothing
// that Campaign Validation reports.
TEST_F(RemovalAsOfAWaveTest, ADuplicateDroppedOnALaterWaveLeavesTheEarlierWaveMatched)
{
    ASSERT_TRUE(built);
    const int d2 = QuestionId(QStringLiteral("D2"));
    const int kept = ResponseId(QStringLiteral("D2"), QStringLiteral("50,000 or more"));
    ASSERT_GT(PreferNotToSay(), 0);
    ASSERT_GT(kept, 0);
    ASSERT_TRUE(page.LoadWave(2));
    Click(Questions(), QuestionRow("D2", "D2", "Online"), Page::QColShortcut);
    ASSERT_EQ(page.GetCurrentQuestionId(), d2);
    Choose(Responses(), ResponseRow("Prefer not to say", "Prefer not to say"), Page::RColCaption,
           ID_RESPONSE_BREAK_MATCHING);
    ASSERT_EQ(VolumesMatchingResponse(PreferNotToSay()), QList<int>({1}));
    const QList<int> keptBefore = VolumesMatchingResponse(kept);
    const QString before = Dump();
    windows.Prompts.clear();
    windows.QueueAnswers({IDYES, IDNO});
    ASSERT_TRUE(
        DragCell(Responses(), CCellID(ResponseRow("Prefer not to say", "-"), Page::RColCaption),
                 CCellID(ResponseRow("50,000 or more", "50,000 or more"), Page::RColCaption)));
    ASSERT_EQ(History().GetUndoStepName(), QStringLiteral("remove duplicate response"));
    const CModality* removed = Campaign().GetModalityById(PreferNotToSay());
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->GetDeletionWaveId(), 2);
    EXPECT_EQ(VolumesMatchingResponse(PreferNotToSay()), QList<int>({1}));
    EXPECT_EQ(VolumesMatchingResponse(kept), keptBefore);
    ExpectUndoAndRedoExact(before, "drop");
    // Wave 1's page shows the response matched to its source as before.
    ASSERT_TRUE(page.LoadWave(1));
    Click(Questions(), QuestionRow("D2", "D2", "Online"), Page::QColShortcut);
    EXPECT_GE(ResponseRow("Prefer not to say", "Prefer not to say"), Page::kFixedRows);
}

// A campaign response whose matching in the wave names a source answer that the volume's
// questionnaire no longer holds (its source file changed since) is removed all the same, its
// matchings ended from the wave on, and the step leaves nothing that validation did not report
// before it.
TEST_F(RemovalAsOfAWaveTest, RemovingAResponseWhoseSourceAnswerIsGoneEndsItsMatchings)
{
    ASSERT_TRUE(built);
    const int d2 = QuestionId(QStringLiteral("D2"));
    ASSERT_GT(d2, 0);
    ASSERT_GT(PreferNotToSay(), 0);
    ASSERT_EQ(VolumesMatchingResponse(PreferNotToSay()), QList<int>({1, 2, 3, 4}));
    // Wave 2's first volume's questionnaire without the answer its matching names.
    CVolume& online = *Campaign().GetWave(1)->GetVolume(0);
    ASSERT_TRUE(EnsureVolumeQuestionnaire(online));
    const CQuestionMatching* questionMatching =
        online.FindQuestionMatchingInherited(d2, online.GetVolumeId());
    const CModalityMatching* matching =
        online.FindModalityMatchingInherited(PreferNotToSay(), online.GetVolumeId());
    ASSERT_NE(questionMatching, nullptr);
    ASSERT_NE(matching, nullptr);
    qnr::CQuestion* source = online.GetQuestionnaire().GetQuestion(
        online.GetQuestionnaire().FindQuestionIndex(questionMatching->GetSourceId().toInt()));
    ASSERT_NE(source, nullptr);
    const int gone = matching->GetModalitySourceId().toInt();
    std::vector<std::unique_ptr<qnr::CModalite>> answers = source->DonnerModalites();
    source->RemoveAllModalites();
    for (std::unique_ptr<qnr::CModalite>& answer : answers)
        if (answer->GetCode() != gone)
            source->AddModalite(std::move(answer));
    ASSERT_EQ(source->FindModaliteById(gone), nullptr);

    ASSERT_TRUE(page.LoadWave(2));
    Click(Questions(), QuestionRow("D2", "D2", "Online"), Page::QColShortcut);
    ASSERT_EQ(page.GetCurrentQuestionId(), d2);
    const int row = page.Items().ResponseRows().GetFirstRow(PreferNotToSay());
    ASSERT_GE(row, Page::kFixedRows);
    const QStringList problemsBefore = ProblemsAfterReopening();
    const QString before = Dump();
    Choose(Responses(), row, Page::RColCaption, ID_RESPONSE_REMOVE);
    ASSERT_EQ(History().GetUndoStepName(), QStringLiteral("remove campaign response"));
    ASSERT_GT(PreferNotToSay(), 0);
    const CModality* removed = Campaign().GetModalityById(PreferNotToSay());
    ASSERT_NE(removed, nullptr);
    EXPECT_TRUE(removed->IsDeleted());
    EXPECT_EQ(removed->GetDeletionWaveId(), 2);
    EXPECT_EQ(VolumesMatchingResponse(PreferNotToSay()), QList<int>({1}));
    const QString after = Dump();
    ASSERT_TRUE(app.Undo());
    EXPECT_TRUE(SameDump(Dump(), before));
    ASSERT_TRUE(app.Redo());
    EXPECT_TRUE(SameDump(Dump(), after));
    for (const QString& problem : ProblemsAfterReopening())
        EXPECT_TRUE(problemsBefore.contains(problem)) << qPrintable(problem);
}

// Giving a source item to a campaign item, in a wave earlier than the item's removal or on the
// item's row of another volume, leaves a matching only where the item may be matched, with one
// source.
class MatchingByHandTest : public CSamplePageTest
{
};

TEST_F(MatchingByHandTest, AQuestionRemovedInWave2AndMatchedAgainInWave1IsMatchedInWave1Only)
{
    ASSERT_TRUE(built);
    const int q10 = QuestionId(QStringLiteral("Q10"));
    ASSERT_GT(q10, 0);
    ASSERT_TRUE(page.LoadWave(2));
    windows.QueueAnswers({IDYES});
    Choose(Questions(), QuestionRow("Q10", "Q10", "Online"), Page::QColShortcut,
           ID_QUESTION_REMOVE);
    const CQuestion* removed = Campaign().GetQuestionById(q10);
    ASSERT_NE(removed, nullptr);
    ASSERT_EQ(removed->GetDeletionWaveId(), 2);
    ASSERT_EQ(VolumesMatchingQuestion(q10), QList<int>({1}));

    // On wave 1 the matching is broken, then the source question dragged back onto it.
    ASSERT_TRUE(page.LoadWave(1));
    Choose(Questions(), QuestionRow("Q10", "Q10", "Online"), Page::QColShortcut,
           ID_QUESTION_BREAK_MATCHING);
    ASSERT_EQ(VolumesMatchingQuestion(q10), QList<int>());
    const QString before = Dump();
    windows.QueueAnswers({IDYES});
    ASSERT_TRUE(DragCell(Questions(),
                         CCellID(QuestionRow("-", "Q10", "Online"), Page::QColSourceShortcut),
                         CCellID(QuestionRow("Q10", "-", "-"), Page::QColShortcut)));
    ASSERT_EQ(History().GetUndoStepName(), QStringLiteral("rematch question"));
    EXPECT_EQ(VolumesMatchingQuestion(q10), QList<int>({1}));
    const CQuestion* rematched = Campaign().GetQuestionById(q10);
    ASSERT_NE(rematched, nullptr);
    for (const CModality* response : rematched->GetModalities())
        EXPECT_EQ(VolumesMatchingResponse(response->GetModalityId()), QList<int>({1}));
    ExpectUndoAndRedoExact(before, "re-match");
}

TEST_F(MatchingByHandTest, ASourceQuestionDroppedOnTheRowOfAnotherVolumeIsTheQuestionsOneSource)
{
    ASSERT_TRUE(built);
    // Online's S3 dropped on Q2's Phone row: Q2 gives up Q2 in Phone, and in Online the
    // matching it inherits from wave 1, so that Online matches it to S3 alone.
    const int q2 = QuestionId(QStringLiteral("Q2"));
    ASSERT_TRUE(page.LoadWave(2));
    const QString before = Dump();
    windows.QueueAnswers({IDYES});
    ASSERT_TRUE(DragCell(Questions(),
                         CCellID(QuestionRow("S3", "S3", "Online"), Page::QColSourceShortcut),
                         CCellID(QuestionRow("Q2", "Q2", "Phone"), Page::QColShortcut)));
    ASSERT_EQ(History().GetUndoStepName(), QStringLiteral("rematch question"));
    const CVolume& online = *Campaign().FindVolume(2);
    QList<CQuestionMatching*> valid;
    online.CollectValidQuestionMatchings(online.GetVolumeId(), valid);
    QStringList sources;
    for (const CQuestionMatching* matching : std::as_const(valid))
        if (matching->GetQuestionId() == q2)
            sources << matching->GetSourceId();
    EXPECT_EQ(sources, QStringList({QStringLiteral("3")}));
    ExpectUndoAndRedoExact(before, "re-match");
}

// A campaign question made of a source question inside a loop goes among the loop's questions,
// so that both lie inside a loop: by "Create New Campaign Question" after Online's Q8 left its
// campaign question, where the reconciliation puts a new question of it, right after BRANDLOOP
// before the old Q8; and by the question differences' "New Question" for Online's Q8, which
// differs from its campaign question, right after the old Q8. Either is indented as the old one.
class NewQuestionInALoopTest : public CSamplePageTest
{
};

TEST_F(NewQuestionInALoopTest, TheNewQuestionGoesAmongItsLoopsQuestionsOnEveryRoad)
{
    ASSERT_TRUE(built);
    const int q8 = QuestionId(QStringLiteral("Q8"));
    const int loop = QuestionId(QStringLiteral("BRANDLOOP"));
    ASSERT_GT(q8, 0);
    ASSERT_GT(loop, 0);
    ASSERT_EQ(Campaign().GetQuestionIndexById(q8), Campaign().GetQuestionIndexById(loop) + 1);
    for (const bool fromDifferences : {false, true}) {
        SCOPED_TRACE(fromDifferences ? "the differences' New Question"
                                     : "Create New Campaign Question");
        ASSERT_TRUE(page.LoadWave(2));
        if (fromDifferences) {
            CValue caption;
            caption.SetText(QStringLiteral("Brand rating"));
            std::unique_ptr<CCmdVirtual> change = std::make_unique<CCmdChangeQuestionShortCaption>(
                &Campaign(), Campaign().GetQuestionById(q8), QUESTION_PROP_SHORT_CAPTION,
                CCaptionValue(caption, Campaign().GetDefaultLanguageId()));
            ASSERT_TRUE(app.ExecuteCommand(change, nullptr, nullptr, true));
            ASSERT_TRUE(page.LoadWave(2));
        } else {
            Choose(Questions(), QuestionRow("Q8", "Q8", "Online"), Page::QColShortcut,
                   ID_QUESTION_BREAK_MATCHING);
        }
        const QString before = Dump();
        const int count = Campaign().GetQuestionCount();
        if (fromDifferences) {
            dialogs.QueueResults({ID_DIFFS_NEW_ITEM});
            Choose(Questions(), QuestionRow("Q8", "Q8", "Online"), Page::QColShortcut,
                   ID_QUESTION_VIEW_DIFFERENCES);
        } else {
            Choose(Questions(), QuestionRow("-", "Q8", "Online"), Page::QColSourceShortcut,
                   ID_QUESTION_CREATE);
        }
        ASSERT_EQ(History().GetUndoStepName(), QStringLiteral("create new question"));
        ASSERT_EQ(Campaign().GetQuestionCount(), count + 1);
        EXPECT_EQ(ProblemsAfterReopening(), QStringList());
        const CQuestion* made = Campaign().GetQuestionById(Campaign().GetMaxQuestionId());
        ASSERT_TRUE(made);
        EXPECT_EQ(made->GetShortcut(), QStringLiteral("Q8"));
        EXPECT_EQ(VolumesMatchingQuestion(made->GetQuestionId()).value(0), 2);
        const int at = Campaign().GetQuestionIndexById(loop) + 1;
        EXPECT_EQ(Campaign().GetQuestionIndexById(made->GetQuestionId()),
                  fromDifferences ? at + 1 : at);
        EXPECT_EQ(Campaign().GetQuestionIndexById(q8), fromDifferences ? at : at + 1);
        EXPECT_EQ(made->GetIndent(), Campaign().GetQuestionById(q8)->GetIndent());
        EXPECT_NE(ReduceLoopMask(GetQuestionLoopMask(Campaign(), *made)), 0u);
        ExpectUndoAndRedoExact(before, "new question");
        while (History().CanUndo())
            ASSERT_TRUE(app.Undo());
    }
}

// The question differences' "New Question" on a loop's row (the campaign loop renamed, so that
// it differs from its source) puts the new campaign loop right after the old one and its
// questions, where it takes none of them out of the old loop; not after the campaign question of
// the source question before the loop (Q6), where the reconciliation would put a new loop. The
// loop takes the questions inside it that the volume matches along: Online's Q8 and Q9 leave the
// old loop's Q8 and Q9 there and after, as the loop leaves the old loop, and get new campaign
// questions inside the new loop, so that no question stays matched inside a loop its volume
// matches nowhere. By the mouse and by the keys; the page shows what a fill shows, and the file
// holds nothing Campaign Validation reports, after the step, its Undo and its Redo.
class NewQuestionOfALoopTest : public NewQuestionInALoopTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(built);
        loop = QuestionId(QStringLiteral("BRANDLOOP"));
        q8 = QuestionId(QStringLiteral("Q8"));
        q9 = QuestionId(QStringLiteral("Q9"));
        ASSERT_GT(loop, 0);
        ASSERT_GT(q8, 0);
        ASSERT_GT(q9, 0);
        CValue shortcut;
        shortcut.SetText(QStringLiteral("BRANDS"));
        std::unique_ptr<CCmdVirtual> rename = std::make_unique<CCmdChangeQuestion>(
            &Campaign(), Campaign().GetQuestionById(loop), QUESTION_PROP_SHORTCUT, shortcut);
        ASSERT_TRUE(app.ExecuteCommand(rename, nullptr, nullptr, true));
        ASSERT_TRUE(page.LoadWave(2));
        for (const int id : {q8, q9})
            ASSERT_EQ(Campaign().GetParentQuestion(Campaign().GetQuestionById(id)),
                      Campaign().GetQuestionById(loop));
        ASSERT_EQ(VolumesMatchingQuestion(q8), QList<int>({1, 2, 3, 4}));
    }

    // The page against a new page filled for the wave, once the rows the step touched faded,
    // but for the exceptions the page means.
    void ExpectAsFilled(const char* phase, unsigned exceptions = page_shots::QuestionRowOrder |
                                                                 page_shots::KeptQuestionRow)
    {
        SCOPED_TRACE(phase);
        clock.Advance(60000);
        page.OnFadeTimer();
        CShownItems freshShown;
        Page fresh(freshShown);
        fresh.resize(page.size());
        fresh.show();
        ASSERT_TRUE(fresh.LoadWave(2));
        const page_shots::SGridShot shown = page_shots::ShootQuestions(page);
        const page_shots::SGridShot filled = page_shots::ShootQuestions(fresh);
        EXPECT_EQ(page_shots::Differences(shown, filled, exceptions), QStringList());
        // The bar beside the grid marks the row selected.
        const COverviewBar& bar = *page.GetQuestionBar();
        const CWaveGridCtrl& grid = *page.GetQuestionGrid();
        ASSERT_NE(bar.GetMarkerY(), -1);
        EXPECT_EQ(grid.GetFixedRowCount() + bar.RowAtPoint(QPoint(1, bar.GetMarkerY())),
                  grid.GetFocusCell().row);
    }

    // The selected question row as "campaign shortcut/volume" ("-" for "Not matched").
    QString SelectedRow()
    {
        const int row = page.GetQuestionRows().GetCurrentRow();
        return row >= Page::kFixedRows ? Shown(Questions(), row, Page::QColShortcut) + u'/' +
                                             Shown(Questions(), row, Page::QColVolume)
                                       : QString();
    }

    // New Question's own steps alone, by command: the source question leaves the campaign
    // question from the volume on, gets a new one right after it and is matched to it there,
    // leaving whatever lies inside them as it is. The new question's id, or -1.
    int NewQuestionAlone(CVolume& volume, const qnr::CQuestion& source, int oldId)
    {
        auto first = std::make_unique<CMetaCmd>(IDS_CREATE_NEW_QUESTION);
        first->AddCmd(std::make_unique<CCmdDeepBreakQuesMatching>(
            &Campaign(), Campaign().GetQuestionById(oldId), &source, volume.GetVolumeId()));
        auto make = std::make_unique<CCmdNewQuestion>(&Campaign(), &volume, &source, -1, oldId);
        const CCmdNewQuestion& making = *make;
        first->AddCmd(std::move(make));
        std::unique_ptr<CCmdVirtual> step = std::move(first);
        if (!app.ExecuteCommand(step, nullptr, nullptr, true) || !making.GetQuestion())
            return -1;
        CQuestion* made = making.GetQuestion();
        std::unique_ptr<CCmdVirtual> match = std::make_unique<CCmdCreateQuesMatching>(
            &Campaign(), &volume, made, &source, SMatchingSettings());
        return app.ExecuteCommand(match, nullptr, nullptr, true) ? made->GetQuestionId() : -1;
    }

    CManualClock clock;
    int loop = -1;
    int q8 = -1;
    int q9 = -1;
};

TEST_F(NewQuestionOfALoopTest, TheNewLoopGoesPastTheOldLoopsQuestionsAndTakesItsOwnAlong)
{
    const int after = Campaign().GetQuestionIndexById(q9) + 1;
    const CQuestion* next = Campaign().GetQuestion(after);
    const QString before = Dump();
    const int count = Campaign().GetQuestionCount();
    const int row = QuestionRow("BRANDS", "BRANDLOOP", "Online");
    ASSERT_GE(row, Page::kFixedRows);

    for (const bool byKeys : {false, true}) {
        SCOPED_TRACE(byKeys ? "by the keys" : "by the mouse");
        dialogs.QueueResults({ID_DIFFS_NEW_ITEM});
        if (byKeys) {
            ASSERT_TRUE(KeysTo(Questions(), row));
            view_test::CloseNextMenu(ID_QUESTION_VIEW_DIFFERENCES);
            QTest::keyClick(&Questions(), Qt::Key_F10, Qt::ShiftModifier);
        } else {
            Choose(Questions(), row, Page::QColShortcut, ID_QUESTION_VIEW_DIFFERENCES);
        }
        ASSERT_EQ(History().GetUndoStepName(), QStringLiteral("create new question"));
        ASSERT_EQ(Campaign().GetQuestionCount(), count + 3);
        // The new loop, then its new Q8 and Q9 one indent deeper, then what followed Q9.
        const CQuestion* made = Campaign().GetQuestion(after);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->GetShortcut(), QStringLiteral("BRANDLOOP"));
        EXPECT_EQ(made->GetIndent(), Campaign().GetQuestionById(loop)->GetIndent());
        EXPECT_EQ(Campaign().GetQuestion(after + 3), next);
        EXPECT_EQ(VolumesMatchingQuestion(made->GetQuestionId()).value(0), 2);
        for (int i = 1; i <= 2; ++i) {
            const CQuestion* inner = Campaign().GetQuestion(after + i);
            ASSERT_TRUE(inner);
            EXPECT_EQ(inner->GetShortcut(), i == 1 ? QStringLiteral("Q8") : QStringLiteral("Q9"));
            EXPECT_EQ(inner->GetIndent(), made->GetIndent() + 1);
            EXPECT_EQ(Campaign().GetParentQuestion(inner), made);
            EXPECT_EQ(VolumesMatchingQuestion(inner->GetQuestionId()).value(0), 2);
        }
        // The new Q8's responses are matched from Online on as it is.
        const CQuestion* newQ8 = Campaign().GetQuestion(after + 1);
        ASSERT_FALSE(newQ8->GetModalities().empty());
        for (const CModality* response : newQ8->GetModalities())
            EXPECT_EQ(VolumesMatchingResponse(response->GetModalityId()).value(0), 2);
        // The old loop and its questions stay where they were, matched, with their responses,
        // up to Spring's volume.
        for (const int id : {q8, q9}) {
            EXPECT_EQ(Campaign().GetParentQuestion(Campaign().GetQuestionById(id)),
                      Campaign().GetQuestionById(loop));
            EXPECT_EQ(VolumesMatchingQuestion(id), QList<int>({1}));
        }
        for (const CModality* response : Campaign().GetQuestionById(q8)->GetModalities())
            EXPECT_EQ(VolumesMatchingResponse(response->GetModalityId()), QList<int>({1}));
        EXPECT_EQ(VolumesMatchingQuestion(loop), QList<int>({1}));
        EXPECT_EQ(ProblemsAfterReopening(), QStringList());

        // The step shows the new loop's row, its Undo the old loop's.
        EXPECT_EQ(SelectedRow(), QStringLiteral("BRANDLOOP/Online"));
        ExpectAsFilled("the step");
        const QString made_ = Dump();
        ASSERT_TRUE(app.Undo());
        EXPECT_TRUE(SameDump(Dump(), before));
        EXPECT_EQ(SelectedRow(), QStringLiteral("BRANDS/Online"));
        EXPECT_EQ(ProblemsAfterReopening(), QStringList());
        ExpectAsFilled("its Undo");
        ASSERT_TRUE(app.Redo());
        EXPECT_TRUE(SameDump(Dump(), made_));
        EXPECT_EQ(SelectedRow(), QStringLiteral("BRANDLOOP/Online"));
        EXPECT_EQ(ProblemsAfterReopening(), QStringList());
        ExpectAsFilled("its Redo");
        ASSERT_TRUE(app.Undo());
        ASSERT_TRUE(SameDump(Dump(), before));
    }
}

// Every question inside the old loop leaves its matchings from the row's volume on, as the loop
// does, also one that the volume does not match but a later volume does (Autumn's own matching of
// Q9, which Online gave up): the old loop, matched nowhere from that volume on, would enclose it
// there. Online's Q9, matched to nothing, has no matching to move and gets no new question.
TEST_F(NewQuestionOfALoopTest, AQuestionOfTheOldLoopMatchedOnlyLaterLeavesToo)
{
    CVolume* online = Campaign().FindVolume(2);
    CVolume* autumn = Campaign().FindVolume(4);
    ASSERT_TRUE(online && autumn && EnsureVolumeQuestionnaire(*autumn));
    CQuestion* oldQ9 = Campaign().GetQuestionById(q9);
    const qnr::CQuestion* autumnQ9 = autumn->GetQuestionnaire().FindQuestionById(32);
    ASSERT_TRUE(autumnQ9);
    std::unique_ptr<CCmdVirtual> giveUp =
        std::make_unique<CCmdBreakQuesMatching>(&Campaign(), online, oldQ9, QStringLiteral("32"));
    ASSERT_TRUE(app.ExecuteCommand(giveUp, nullptr, nullptr, true));
    std::unique_ptr<CCmdVirtual> own = std::make_unique<CCmdCreateQuesMatching>(
        &Campaign(), autumn, oldQ9, autumnQ9, SMatchingSettings());
    ASSERT_TRUE(app.ExecuteCommand(own, nullptr, nullptr, true));
    ASSERT_EQ(VolumesMatchingQuestion(q9), QList<int>({1, 4}));
    ASSERT_TRUE(page.LoadWave(2));
    const QString before = Dump();
    const int count = Campaign().GetQuestionCount();

    dialogs.QueueResults({ID_DIFFS_NEW_ITEM});
    Choose(Questions(), QuestionRow("BRANDS", "BRANDLOOP", "Online"), Page::QColShortcut,
           ID_QUESTION_VIEW_DIFFERENCES);
    ASSERT_EQ(History().GetUndoStepName(), QStringLiteral("create new question"));
    // The new loop and the new Q8 only.
    ASSERT_EQ(Campaign().GetQuestionCount(), count + 2);
    for (const int id : {loop, q8, q9})
        EXPECT_EQ(VolumesMatchingQuestion(id), QList<int>({1})) << id;
    EXPECT_EQ(ProblemsAfterReopening(), QStringList());
    ExpectAsFilled("the step");
    ExpectUndoAndRedoExact(before, "new question");
}

// "Break This Matching" on a loop's row breaks, in the row's volume, the matchings of the
// questions inside the loop with the loop's: left, they would be matched there inside a loop the
// volume matches nowhere. One step, which shows the loop's row done, undone and redone, as a
// break of the loop alone does.
TEST_F(NewQuestionOfALoopTest, BreakingALoopsMatchingBreaksThoseOfTheQuestionsInsideIt)
{
    const unsigned broken =
        page_shots::QuestionRowOrder | page_shots::KeptQuestionRow | page_shots::BrokenSourceImage;
    const QString before = Dump();
    Choose(Questions(), QuestionRow("BRANDS", "BRANDLOOP", "Online"), Page::QColShortcut,
           ID_QUESTION_BREAK_MATCHING);
    ASSERT_EQ(History().GetUndoStepName(), QStringLiteral("break question matching"));
    for (const int id : {loop, q8, q9})
        EXPECT_EQ(VolumesMatchingQuestion(id), QList<int>({1})) << id;
    EXPECT_EQ(SelectedRow(), QStringLiteral("BRANDS/-"));
    ExpectAsFilled("the step", broken);
    const QString after = Dump();
    EXPECT_EQ(ProblemsAfterReopening(), QStringList());
    ASSERT_TRUE(app.Undo());
    EXPECT_TRUE(SameDump(Dump(), before));
    EXPECT_EQ(SelectedRow(), QStringLiteral("BRANDS/Online"));
    ExpectAsFilled("its Undo");
    ASSERT_TRUE(app.Redo());
    EXPECT_TRUE(SameDump(Dump(), after));
    EXPECT_EQ(SelectedRow(), QStringLiteral("BRANDS/-"));
    ExpectAsFilled("its Redo", broken);
    EXPECT_EQ(ProblemsAfterReopening(), QStringList());
}

// A campaign file in which a volume matches questions inside a campaign loop that it matches
// nowhere, as New Question on a loop left them when it did not take them along: Campaign
// Validation names each of them, in that volume and in those that inherit its matchings.
TEST_F(NewQuestionOfALoopTest, AFileThatMatchesQuestionsInsideALoopMatchedNowhereIsReported)
{
    CVolume* online = Campaign().FindVolume(2);
    ASSERT_TRUE(online);
    const qnr::CQuestion* source =
        online->GetQuestionnaire().FindQuestionById(30); // the source BRANDLOOP
    ASSERT_TRUE(source);
    ASSERT_GT(NewQuestionAlone(*online, *source, loop), 0);
    ASSERT_EQ(VolumesMatchingQuestion(loop), QList<int>({1}));

    QStringList expected;
    for (const int id : {q8, q9})
        for (const int volume : {2, 3, 4})
            expected << QStringLiteral("question %1 of another loop level in volume %2")
                            .arg(id)
                            .arg(volume);
    EXPECT_EQ(ProblemsAfterReopening(), expected);
}

// The other roads that end or move a loop's matching, on the campaign of NewQuestionOfALoopTest:
// the questions inside the loop go with it wherever it leaves them in another loop than their
// source questions, in the volume of the step and in the later volumes the step reaches; where
// the user keeps them inside a loop removed as of the wave, Campaign Validation finds nothing.
class LoopMatchingRoadsTest : public NewQuestionOfALoopTest
{
protected:
    // The campaign tree is told of the campaign as a campaign opened.
    LoopMatchingRoadsTest() { view_test::AnnounceCampaignReplaced(); }

    // Autumn (wave 3) matches each question by a matching of its own where it inherited one:
    // broken there and made again to the same source question.
    void GiveAutumnMatchingsOfItsOwn(std::initializer_list<int> ids)
    {
        CVolume* autumn = Campaign().FindVolume(4);
        ASSERT_TRUE(autumn && EnsureVolumeQuestionnaire(*autumn));
        for (const int id : ids) {
            CQuestion* question = Campaign().GetQuestionById(id);
            const CQuestionMatching* held = autumn->FindQuestionMatchingInherited(id, 4);
            ASSERT_TRUE(question && held) << id;
            const qnr::CQuestion* source =
                autumn->GetQuestionnaire().FindQuestionById(held->GetSourceId().toInt());
            ASSERT_TRUE(source) << id;
            auto composite = std::make_unique<CMetaCmd>(IDS_REMATCH_QUESTION);
            composite->AddCmd(
                std::make_unique<CCmdBreakQuesMatching>(&Campaign(), autumn, question, source));
            composite->AddCmd(std::make_unique<CCmdCreateQuesMatching>(
                &Campaign(), autumn, question, source, SMatchingSettings()));
            std::unique_ptr<CCmdVirtual> step = std::move(composite);
            ASSERT_TRUE(app.ExecuteCommand(step, nullptr, nullptr, true));
            ASSERT_NE(autumn->FindQuestionMatching(id), nullptr) << id;
        }
    }
    // The campaign question the volume matches to the source question of the code; -1 for none.
    int MatchedTo(int volumeId, int sourceCode)
    {
        int id = -1;
        const CVolume* volume = Campaign().FindVolume(volumeId);
        if (!volume ||
            !volume->FindQuestionIdBySource(volumeId, QString::number(sourceCode), id, true))
            return -1;
        return id;
    }
    // The page's row of the campaign question that shows no source question; -1 when none.
    int UnmatchedRowOf(int questionId)
    {
        for (int row = Page::kFixedRows; row < Questions().GetRowCount(); ++row) {
            const CQuestion* question = page.Items().GetCampaignQuestionAtRow(row);
            if (question && question->GetQuestionId() == questionId &&
                !page.Items().QuestionRows().HasSource(row))
                return row;
        }
        return -1;
    }

    // The source codes of the loop and its questions in the sample's sources.
    static constexpr int kSourceLoop = 30;
    static constexpr int kSourceQ8 = 31;
    static constexpr int kSourceQ9 = 32;

    CCommandActions actions;
    CLeftView left{shown, &actions};
};

// Break This Matching on the loop's Phone row cuts the matching Phone inherits from wave 1 before
// Phone: Autumn, which inherits through Online, loses it too. The matchings of Q8 and Q9 go with
// the loop's in every volume it leaves, Autumn's own ones too, which would otherwise be matched
// there inside a loop Autumn matches nowhere.
TEST_F(LoopMatchingRoadsTest, BreakingALoopEndsTheQuestionsInsideItInTheLaterVolumesItLeaves)
{
    ASSERT_NO_FATAL_FAILURE(GiveAutumnMatchingsOfItsOwn({q8, q9}));
    ASSERT_TRUE(page.LoadWave(2));
    ASSERT_EQ(ProblemsAfterReopening(), QStringList());
    const QString before = Dump();
    const int row = QuestionRow("BRANDS", "BRANDLOOP", "Phone");
    ASSERT_GE(row, Page::kFixedRows);
    Choose(Questions(), row, Page::QColShortcut, ID_QUESTION_BREAK_MATCHING);
    ASSERT_EQ(History().GetUndoStepName(), QStringLiteral("break question matching"));
    for (const int id : {loop, q8, q9})
        EXPECT_EQ(VolumesMatchingQuestion(id), QList<int>({1, 2})) << id;
    // Online still matches the loop: its row stays selected.
    EXPECT_EQ(SelectedRow(), QStringLiteral("BRANDS/Online"));
    ExpectAsFilled("the step", page_shots::QuestionRowOrder | page_shots::KeptQuestionRow |
                                   page_shots::BrokenSourceImage);
    ExpectUndoAndRedoExact(before, "break");
}

// Online's source loop, which New Question gave a campaign loop of its own, dropped back on the
// old loop: the new loop leaves it, and the questions inside the new loop leave Online's Q8 and
// Q9 with it, from Online on (Phone and Autumn inherit them). A source question inside the loop
// then goes only to a campaign question of the loop its volume matches to the source loop.
TEST_F(LoopMatchingRoadsTest, RematchingASourceLoopOntoAnotherLoopTakesItFromTheQuestionsInside)
{
    dialogs.QueueResults({ID_DIFFS_NEW_ITEM});
    Choose(Questions(), QuestionRow("BRANDS", "BRANDLOOP", "Online"), Page::QColShortcut,
           ID_QUESTION_VIEW_DIFFERENCES);
    ASSERT_EQ(History().GetUndoStepName(), QStringLiteral("create new question"));
    const int newLoop = MatchedTo(2, kSourceLoop);
    const int newQ8 = MatchedTo(2, kSourceQ8);
    const int newQ9 = MatchedTo(2, kSourceQ9);
    ASSERT_TRUE(newLoop > loop && newQ8 > loop && newQ9 > loop);
    for (const int id : {newLoop, newQ8, newQ9})
        ASSERT_EQ(VolumesMatchingQuestion(id), QList<int>({2, 3, 4})) << id;
    const QString before = Dump();

    // Yes to the re-match, No to the removal of the new loop it leaves.
    windows.QueueAnswers({IDYES, IDNO});
    ASSERT_TRUE(
        DragCell(Questions(),
                 CCellID(QuestionRow("BRANDLOOP", "BRANDLOOP", "Online"), Page::QColSourceShortcut),
                 CCellID(UnmatchedRowOf(loop), Page::QColShortcut)));
    ASSERT_EQ(History().GetUndoStepName(), QStringLiteral("rematch question"));
    EXPECT_EQ(VolumesMatchingQuestion(loop), QList<int>({1, 2, 3, 4}));
    for (const int id : {newLoop, newQ8, newQ9})
        EXPECT_EQ(VolumesMatchingQuestion(id), QList<int>()) << id;
    for (const int id : {q8, q9})
        EXPECT_EQ(VolumesMatchingQuestion(id), QList<int>({1})) << id;
    ExpectUndoAndRedoExact(before, "re-match");

    // Online's Q8, now matched to nothing, goes to the old loop's Q8, not to the new loop's.
    const int from = QuestionRow("-", "Q8", "Online");
    ASSERT_GE(from, Page::kFixedRows);
    const CCellID source(from, Page::QColSourceShortcut);
    EXPECT_EQ(recon_edits::QuestionRematchProblems(
                  page.Items(), source, CCellID(UnmatchedRowOf(newQ8), Page::QColShortcut)),
              recon_edits::RematchLoops);
    EXPECT_EQ(recon_edits::QuestionRematchProblems(page.Items(), source,
                                                   CCellID(UnmatchedRowOf(q8), Page::QColShortcut)),
              0);
}

// Remove Campaign Question on the loop's row: answered No, the loop alone is removed as of wave
// 2 and Q8 and Q9 keep their matchings; answered Yes, they are removed with it, but not a Q8
// inside the loop that only Autumn matches (the wave shows no row of it). Either way the file
// holds nothing Campaign Validation reports: a loop removed as of a wave is matched nowhere
// there, and what is kept inside it lies inside a loop as its source does.
TEST_F(LoopMatchingRoadsTest, TheQuestionsKeptInsideARemovedLoopAreNoFault)
{
    // Autumn's Q8 leaves the loop's Q8 for a campaign question of its own, right after it,
    // inside the loop, as the differences' New Question makes one.
    CVolume* autumn = Campaign().FindVolume(4);
    ASSERT_TRUE(autumn && EnsureVolumeQuestionnaire(*autumn));
    const qnr::CQuestion* sourceQ8 = autumn->GetQuestionnaire().FindQuestionById(kSourceQ8);
    ASSERT_TRUE(sourceQ8);
    const int autumnQ8 = NewQuestionAlone(*autumn, *sourceQ8, q8);
    ASSERT_EQ(autumnQ8, MatchedTo(4, kSourceQ8));
    ASSERT_GT(autumnQ8, q9);
    ASSERT_EQ(Campaign().GetParentQuestion(Campaign().GetQuestionById(autumnQ8)),
              Campaign().GetQuestionById(loop));
    ASSERT_EQ(ProblemsAfterReopening(), QStringList());
    ASSERT_TRUE(page.LoadWave(2));
    const QString before = Dump();

    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        windows.QueueAnswers({answer});
        Choose(Questions(), QuestionRow("BRANDS", "BRANDLOOP", "Online"), Page::QColShortcut,
               ID_QUESTION_REMOVE);
        ASSERT_EQ(History().GetUndoStepName(), QStringLiteral("remove question"));
        EXPECT_EQ(Campaign().GetQuestionById(loop)->GetDeletionWaveId(), 2);
        EXPECT_EQ(VolumesMatchingQuestion(loop), QList<int>({1}));
        // Autumn matches its own Q8 in place of the loop's.
        for (const int id : {q8, q9}) {
            EXPECT_EQ(Campaign().GetQuestionById(id)->IsDeleted() != 0, answer == IDYES) << id;
            const QList<int> kept = id == q8 ? QList<int>({1, 2, 3}) : QList<int>({1, 2, 3, 4});
            EXPECT_EQ(VolumesMatchingQuestion(id), answer == IDYES ? QList<int>({1}) : kept) << id;
        }
        EXPECT_FALSE(Campaign().GetQuestionById(autumnQ8)->IsDeleted());
        EXPECT_EQ(VolumesMatchingQuestion(autumnQ8), QList<int>({4}));
        ExpectUndoAndRedoExact(before, "remove");
        ASSERT_TRUE(app.Undo());
        ASSERT_TRUE(SameDump(Dump(), before));
    }
}

// Redo Reconciliation of wave 1 after wave 2 gave Phone a loop of its own: Phone's Q8 moved
// into it, Online gave up Q9, and Autumn holds its own matchings of the old loop and its
// questions. Both campaign loops are named as the source loop; whichever one the run matches it
// to, wave 1's Q8 and Q9 go only to campaign questions inside that loop (the old loop's, lying in
// another, are left), and a matching the run makes holds in a later volume only where that volume
// matches the loop to the same source loop (one taking over Autumn's own matching would reach
// Phone, which matches the source loop to its own loop).
TEST_F(LoopMatchingRoadsTest, ReconcilingAnEarlierWaveAgainKeepsEachQuestionInItsLoop)
{
    // The loop named as its source again, so that wave 1 matches it again.
    CValue shortcut;
    shortcut.SetText(QStringLiteral("BRANDLOOP"));
    std::unique_ptr<CCmdVirtual> rename = std::make_unique<CCmdChangeQuestion>(
        &Campaign(), Campaign().GetQuestionById(loop), QUESTION_PROP_SHORTCUT, shortcut);
    ASSERT_TRUE(app.ExecuteCommand(rename, nullptr, nullptr, true));
    ASSERT_NO_FATAL_FAILURE(GiveAutumnMatchingsOfItsOwn({loop, q8, q9}));
    CVolume* online = Campaign().FindVolume(2);
    ASSERT_TRUE(online && EnsureVolumeQuestionnaire(*online));
    std::unique_ptr<CCmdVirtual> giveUp = std::make_unique<CCmdBreakQuesMatching>(
        &Campaign(), online, Campaign().GetQuestionById(q9), QString::number(kSourceQ9));
    ASSERT_TRUE(app.ExecuteCommand(giveUp, nullptr, nullptr, true));
    ASSERT_TRUE(page.LoadWave(2));
    Choose(Questions(), QuestionRow("BRANDLOOP", "BRANDLOOP", "Phone"), Page::QColShortcut,
           ID_QUESTION_BREAK_MATCHING);
    Choose(Questions(), QuestionRow("-", "BRANDLOOP", "Phone"), Page::QColSourceShortcut,
           ID_QUESTION_CREATE);
    Choose(Questions(), QuestionRow("-", "Q8", "Phone"), Page::QColSourceShortcut,
           ID_QUESTION_CREATE);
    const int phoneLoop = MatchedTo(3, kSourceLoop);
    const int phoneQ8 = MatchedTo(3, kSourceQ8);
    ASSERT_TRUE(phoneLoop > q9 && phoneQ8 > phoneLoop);
    ASSERT_EQ(VolumesMatchingQuestion(q9), QList<int>({1, 4}));
    ASSERT_EQ(ProblemsAfterReopening(), QStringList());
    const QString before = Dump();

    left.SelectWaveItem(1, 0);
    dialogs.QueueResults({IDOK});
    dialogs.ReReconciliationAnswer = {false, false};
    actions.Execute(ID_WAVE_REDO_RECONCILIATION);
    ASSERT_EQ(History().GetUndoStepName(), QStringLiteral("re-reconcile wave"));
    ExpectUndoAndRedoExact(before, "redo reconciliation");
}

// Random sequences of the page's own steps on the three waves: showing a wave, breaking and
// re-matching question and response matchings, making campaign questions and responses,
// removing them, merging responses, dropping a response on another as its duplicate, Undo and
// Redo; and, from the campaign tree, removing a wave or a volume and redoing a wave's
// reconciliation. Every step is checked where it lands: the campaign's file holds nothing that
// Campaign Validation reports, a new step's Undo and Redo give back exactly the campaign before
// and after it, and a step on a wave (its page's or the tree's) leaves the matchings that hold in
// every volume of the earlier waves as they were, after its Undo and Redo too.
class PageStepsPropertyTest : public CSamplePageTest
{
protected:
    // The campaign tree is told of the campaign as a campaign opened.
    PageStepsPropertyTest() { view_test::AnnounceCampaignReplaced(); }

    // What the steps did, by kind: the steps that changed the campaign.
    using Counts = QMap<QString, int>;

    void Run(unsigned seed, int steps, Counts& done)
    {
        SCOPED_TRACE(QStringLiteral("seed %1").arg(seed).toStdString());
        m_random.seed(seed);
        ASSERT_NO_FATAL_FAILURE(GiveTheLastWaveMatchingsOfItsOwn());
        ASSERT_NO_FATAL_FAILURE(GiveTheLoopACaptionOfItsOwn());
        ASSERT_TRUE(page.LoadWave(2));
        ASSERT_EQ(ProblemsAfterReopening(), QStringList());
        for (int step = 0; step < steps; ++step) {
            const QString before = Dump();
            const QMap<int, QStringList> matchedBefore = MatchedByWave();
            const int undoable = History().GetUndoCount();
            const int redoable = History().GetRedoCount();
            windows.ClearAnswers();
            dialogs.ClearResults();
            m_stepWave = -1;
            m_rowActedOn.clear();
            m_stepWaveOrder.clear();
            for (int w = 0; w < Campaign().GetWaveCount(); ++w)
                m_stepWaveOrder << Campaign().GetWave(w)->GetWaveId();
            const QString kind = Step();
            SCOPED_TRACE(QStringLiteral("step %1: %2 on wave %3")
                             .arg(step)
                             .arg(kind)
                             .arg(m_stepWave)
                             .toStdString());
            // A pick that found nowhere to end is ended, as the user does with Esc.
            page.EndPickModes();
            // A page whose wave is gone shows another, as the right-hand view does.
            if (!Campaign().FindWave(page.GetWaveId()) && Campaign().GetWaveCount() > 0)
                page.LoadWave(Campaign().GetWave(0)->GetWaveId());
            const QString after = Dump();
            if (after == before && History().GetUndoCount() == undoable &&
                History().GetRedoCount() == redoable)
                continue;
            ++done[kind];
            ASSERT_EQ(ProblemsAfterReopening(), QStringList());
            ASSERT_TRUE(EarlierWavesKept(matchedBefore));
            // New steps (a road may take more than one): their Undo and their Redo give back
            // the campaign before and after them.
            if (History().GetRedoCount() == 0 && History().GetUndoCount() > undoable) {
                while (History().GetUndoCount() > undoable)
                    ASSERT_TRUE(app.Undo());
                ASSERT_TRUE(SameDump(Dump(), before)) << "their Undo";
                ASSERT_TRUE(EarlierWavesKept(matchedBefore)) << "their Undo";
                // A question removed from its row is shown on that row again, in whichever
                // volume of the wave the row was.
                if (!m_rowActedOn.isEmpty() && page.GetWaveId() == m_stepWave) {
                    ASSERT_EQ(SelectedRow(), m_rowActedOn) << "their Undo";
                }
                while (History().CanRedo())
                    ASSERT_TRUE(app.Redo());
                ASSERT_TRUE(SameDump(Dump(), after)) << "their Redo";
                ASSERT_TRUE(EarlierWavesKept(matchedBefore)) << "their Redo";
            }
        }
    }

    // What each wave's volumes match, by wave: the source of every campaign question and
    // response that a matching holds for in each volume (the nearest one, as the page shows; a
    // response's only under a matching of its question there, as the page shows it).
    QMap<int, QStringList> MatchedByWave()
    {
        QMap<int, QStringList> matched;
        for (int w = 0; w < Campaign().GetWaveCount(); ++w) {
            const CWave& wave = *Campaign().GetWave(w);
            QStringList& lines = matched[wave.GetWaveId()];
            for (int v = 0; v < wave.GetVolumeCount(); ++v) {
                const CVolume& volume = *wave.GetVolume(v);
                const int id = volume.GetVolumeId();
                QMap<int, QString> questions;
                volume.CollectQuestionSources(id, questions);
                for (auto it = questions.cbegin(); it != questions.cend(); ++it)
                    lines << QStringLiteral("volume %1 question %2=%3")
                                 .arg(id)
                                 .arg(it.key())
                                 .arg(it.value());
                QList<CModalityMatching*> responses;
                volume.CollectValidModalityMatchings(id, responses);
                QSet<int> seen;
                for (const CModalityMatching* matching : std::as_const(responses))
                    if (!seen.contains(matching->GetModalityId()) &&
                        questions.contains(matching->GetQuestionId())) {
                        seen.insert(matching->GetModalityId());
                        lines << QStringLiteral("volume %1 response %2=%3")
                                     .arg(id)
                                     .arg(matching->GetModalityId())
                                     .arg(matching->GetModalitySourceId());
                    }
            }
            lines.sort();
        }
        return matched;
    }
    // Whether every wave before the one the step acted on matches what it matched before.
    ::testing::AssertionResult EarlierWavesKept(const QMap<int, QStringList>& before)
    {
        if (m_stepWave < 0)
            return ::testing::AssertionSuccess();
        const QMap<int, QStringList> now = MatchedByWave();
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const int waveId = it.key();
            if (waveId == m_stepWave || !IsEarlierWave(waveId, before.keys()))
                continue;
            const QStringList& was = it.value();
            const QStringList is = now.value(waveId);
            if (was == is)
                continue;
            QStringList lost;
            QStringList gained;
            for (const QString& line : was)
                if (!is.contains(line))
                    lost << line;
            for (const QString& line : is)
                if (!was.contains(line))
                    gained << line;
            return ::testing::AssertionFailure()
                   << "wave " << waveId << ", before wave " << m_stepWave << ", lost ["
                   << lost.join(QStringLiteral(", ")).toStdString() << "] and gained ["
                   << gained.join(QStringLiteral(", ")).toStdString() << "]";
        }
        return ::testing::AssertionSuccess();
    }
    // Whether the wave came before the step's wave in the order the waves had before the step
    // (the step's wave may be gone since).
    bool IsEarlierWave(int waveId, const QList<int>& waveIdsBefore) const
    {
        return m_stepWaveOrder.contains(waveId) &&
               m_stepWaveOrder.indexOf(waveId) < m_stepWaveOrder.indexOf(m_stepWave) &&
               waveIdsBefore.contains(waveId);
    }

    // Gives the last wave's volume matchings of its own where it inherited them: for a few
    // questions and responses, their matching there is broken and made again to the same source
    // item; for some of them, wave 2 then gives up the one it inherits. So the page's removals
    // and merges on wave 2 meet items that a later wave matches by its own matching.
    void GiveTheLastWaveMatchingsOfItsOwn()
    {
        CCampaign& campaign = Campaign();
        const CWave& last = *campaign.GetWave(campaign.GetWaveCount() - 1);
        CVolume& volume = *last.GetVolume(0);
        CVolume& earlier = *campaign.GetWave(1)->GetVolume(0);
        ASSERT_TRUE(EnsureVolumeQuestionnaire(volume));
        ASSERT_TRUE(EnsureVolumeQuestionnaire(earlier));
        const int id = volume.GetVolumeId();
        std::vector<CQuestion*> questions;
        for (int i = 0; i < campaign.GetQuestionCount(); ++i) {
            CQuestion* question = campaign.GetQuestion(i);
            if (!campaign.IsReservedQuestion(question) && question->GetElementType() != 0 &&
                volume.FindQuestionMatchingInherited(question->GetQuestionId(), id) &&
                !volume.FindQuestionMatching(question->GetQuestionId()))
                questions.push_back(question);
        }
        std::shuffle(questions.begin(), questions.end(), m_random);

        for (size_t q = 0; q < questions.size(); ++q) {
            CQuestion* question = questions[q];
            // A question inside a loop that wave 2 gave up, before it, no longer inherits one.
            const CQuestionMatching* held =
                volume.FindQuestionMatchingInherited(question->GetQuestionId(), id);
            const qnr::CQuestion* source =
                held ? volume.GetQuestionnaire().FindQuestionById(held->GetSourceId().toInt())
                     : nullptr;
            if (!source)
                continue;
            const bool waveTwoGivesUp = q % 4 < 2;
            const CQuestionMatching* inWaveTwo = earlier.FindQuestionMatchingInherited(
                question->GetQuestionId(), earlier.GetVolumeId());
            if (q % 2 == 0) {
                // The question itself, matched again in the last wave.
                auto composite = std::make_unique<CMetaCmd>(IDS_REMATCH_QUESTION);
                composite->AddCmd(
                    std::make_unique<CCmdBreakQuesMatching>(&campaign, &volume, question, source));
                composite->AddCmd(std::make_unique<CCmdCreateQuesMatching>(
                    &campaign, &volume, question, source, SMatchingSettings()));
                ASSERT_TRUE(Execute(std::move(composite)));
                if (waveTwoGivesUp && inWaveTwo) {
                    ASSERT_TRUE(Execute(std::make_unique<CCmdBreakQuesMatching>(
                        &campaign, &earlier, question, inWaveTwo->GetSourceId())));
                    // A loop given up goes with the questions inside it, which would stay
                    // matched there inside a loop wave 2 matches nowhere.
                    ASSERT_NO_FATAL_FAILURE(GiveUpTheQuestionsInside(*question, earlier));
                }
                continue;
            }
            // One of its responses, matched again in the last wave.
            for (CModality* response : question->GetModalities()) {
                const CModalityMatching* matching =
                    volume.FindModalityMatchingInherited(response->GetModalityId(), id);
                const qnr::CModalite* answer =
                    matching ? source->FindModaliteById(matching->GetModalitySourceId().toInt())
                             : nullptr;
                if (!answer || volume.FindModalityMatching(response->GetModalityId()))
                    continue;
                auto composite = std::make_unique<CMetaCmd>(IDS_REMATCH_RESPONSE);
                composite->AddCmd(
                    std::make_unique<CCmdBreakModMatching>(&campaign, &volume, response, answer));
                composite->AddCmd(std::make_unique<CCmdCreateModMatching>(
                    &campaign, &volume, response, answer, CNGramSettings()));
                ASSERT_TRUE(Execute(std::move(composite)));
                if (const CModalityMatching* inherited = earlier.FindModalityMatchingInherited(
                        response->GetModalityId(), earlier.GetVolumeId());
                    waveTwoGivesUp && inherited) {
                    ASSERT_TRUE(Execute(std::make_unique<CCmdBreakModMatching>(
                        &campaign, &earlier, response, inherited->GetModalitySourceId())));
                }
                break;
            }
        }
    }
    // Breaks in the volume the matchings of the campaign questions inside the question (those
    // after it indented deeper) that hold there.
    void GiveUpTheQuestionsInside(const CQuestion& question, CVolume& volume)
    {
        CCampaign& campaign = Campaign();
        for (int i = campaign.GetQuestionIndexById(question.GetQuestionId()) + 1;
             i < campaign.GetQuestionCount() &&
             campaign.GetQuestion(i)->GetIndent() > question.GetIndent();
             ++i) {
            CQuestion* inside = campaign.GetQuestion(i);
            if (const CQuestionMatching* held = volume.FindQuestionMatchingInherited(
                    inside->GetQuestionId(), volume.GetVolumeId())) {
                ASSERT_TRUE(Execute(std::make_unique<CCmdBreakQuesMatching>(
                    &campaign, &volume, inside, held->GetSourceId())));
            }
        }
    }
    // Gives the campaign loop a short caption its sources do not have, so that the question
    // differences open on its rows, and their New Question makes a new loop.
    void GiveTheLoopACaptionOfItsOwn()
    {
        CQuestion* loop = Campaign().FindQuestionByShortcut(QStringLiteral("BRANDLOOP"));
        ASSERT_NE(loop, nullptr);
        CValue caption;
        caption.SetText(QStringLiteral("Coffee shops"));
        ASSERT_TRUE(Execute(std::make_unique<CCmdChangeQuestionShortCaption>(
            &Campaign(), loop, QUESTION_PROP_SHORT_CAPTION,
            CCaptionValue(caption, Campaign().GetDefaultLanguageId()))));
    }
    bool Execute(std::unique_ptr<CCmdVirtual> command)
    {
        std::unique_ptr<CCmdVirtual> held = std::move(command);
        return app.ExecuteCommand(held, nullptr, nullptr, true);
    }

private:
    int Between(int low, int high)
    {
        return std::uniform_int_distribution<int>(low, high)(m_random);
    }
    bool Chance(double p) { return std::bernoulli_distribution(p)(m_random); }
    // One of the grid's data rows; -1 when it has none.
    int AnyRow(const CWaveGridCtrl& grid)
    {
        return grid.GetRowCount() > Page::kFixedRows
                   ? Between(Page::kFixedRows, grid.GetRowCount() - 1)
                   : -1;
    }
    // The user's answers to what the step asks: Yes to go on, then Yes or No to what it offers.
    void Answers() { windows.QueueAnswers({IDYES, Chance(0.5) ? IDYES : IDNO, IDNO}); }
    // Whether the context menu of the grid's cell offers the command enabled.
    bool MenuOffers(bool questions, const CCellID& cell, unsigned command)
    {
        CNewMenu menu;
        const CNewMenu* popup =
            questions ? page.LoadQuestionMenu(menu, cell) : page.LoadResponseMenu(menu, cell);
        if (!popup)
            return false;
        for (const QAction* action : popup->GetMenu()->actions())
            if (CCommandActions::CommandId(action) == command)
                return action->isEnabled();
        return false;
    }
    // A cell at the column of a question row (a few rows are tried) whose menu offers the
    // command; an invalid cell when none does.
    CCellID QuestionCellFor(int col, unsigned command)
    {
        // Half the time a new question is made of a source question inside a loop, or by the
        // differences of a loop, and a question removed that the wave does not match but a
        // later wave does: a wave has few.
        const auto rare = [&](int row) {
            if (command == ID_QUESTION_CREATE) {
                const qnr::CQuestion* source = page.Items().GetSourceQuestionAtRow(row);
                return source && ReduceLoopMask(GetSourceLoopMask(*source)) != 0;
            }
            if (command == ID_QUESTION_VIEW_DIFFERENCES) {
                const qnr::CQuestion* source = page.Items().GetSourceQuestionAtRow(row);
                return source && source->GetTypeElement() == qnr::ElementLoop;
            }
            const CQuestion* question = page.Items().GetCampaignQuestionAtRow(row);
            return command == ID_QUESTION_REMOVE && question &&
                   MatchedOnlyLater([&](const CVolume& volume) {
                       return volume.FindQuestionMatchingInherited(question->GetQuestionId(),
                                                                   volume.GetVolumeId());
                   });
        };
        if (Chance(0.5))
            if (const CCellID cell = RareCell(Questions(), true, col, command, rare); cell.row >= 0)
                return cell;
        for (int tries = 0; tries < 30; ++tries) {
            const CCellID cell(AnyRow(Questions()), col);
            if (cell.row < 0)
                break;
            if (MenuOffers(true, cell, command))
                return cell;
        }
        return CCellID();
    }
    // A cell at the column of a row of the grid that passes the test and whose menu offers the
    // command; an invalid cell when none does.
    CCellID RareCell(CWaveGridCtrl& grid, bool questions, int col, unsigned command,
                     const std::function<bool(int row)>& test)
    {
        std::vector<int> rows;
        for (int row = Page::kFixedRows; row < grid.GetRowCount(); ++row)
            if (test(row) && MenuOffers(questions, CCellID(row, col), command))
                rows.push_back(row);
        return rows.empty() ? CCellID()
                            : CCellID(rows[size_t(Between(0, int(rows.size()) - 1))], col);
    }
    // Whether no volume of the page's wave finds a matching of an item, but one of a later wave
    // does.
    bool MatchedOnlyLater(const std::function<bool(const CVolume&)>& finds)
    {
        bool later = false;
        for (int w = 0; w < Campaign().GetWaveCount(); ++w) {
            const CWave& wave = *Campaign().GetWave(w);
            const bool shown = wave.GetWaveId() == page.GetWaveId();
            if (!shown && !Campaign().IsWaveBefore(page.GetWaveId(), wave.GetWaveId()))
                continue;
            for (int v = 0; v < wave.GetVolumeCount(); ++v) {
                if (!finds(*wave.GetVolume(v)))
                    continue;
                if (shown)
                    return false;
                later = true;
            }
        }
        return later;
    }
    // A question row clicked that shows responses, and a cell at the column of a response row
    // (a few rows are tried) whose menu offers the command; an invalid cell when none does.
    CCellID ResponseCellFor(int col, unsigned command)
    {
        // Half the time a response that the wave does not match but a later wave does is
        // removed or merged.
        const bool rare =
            (command == ID_RESPONSE_REMOVE || command == ID_RESPONSE_MERGE) && Chance(0.5);
        const auto matchedOnlyLater = [&](int row) {
            const CModality* response = page.Items().GetCampaignResponseAtRow(row);
            return response && MatchedOnlyLater([&](const CVolume& volume) {
                       return volume.FindModalityMatchingInherited(response->GetModalityId(),
                                                                   volume.GetVolumeId());
                   });
        };
        for (int tries = 0; tries < 30; ++tries) {
            const int row = AnyRow(Questions());
            if (row < 0)
                break;
            Click(Questions(), row, Page::QColShortcut);
            if (rare)
                if (const CCellID cell =
                        RareCell(Responses(), false, col, command, matchedOnlyLater);
                    cell.row >= 0)
                    return cell;
            const CCellID cell(AnyRow(Responses()), col);
            if (cell.row >= 0 && MenuOffers(false, cell, command))
                return cell;
        }
        return CCellID();
    }

    // The row a pick started on the row ends on: mostly one whose campaign item is of the kind
    // of the row's source item (the kinds the grid shows), so that the pick may take.
    int PickTarget(bool questions, int from)
    {
        CWaveGridCtrl& grid = questions ? Questions() : Responses();
        if (!questions || Chance(0.2))
            return AnyRow(grid);
        const QString kind = grid.GetCellText(from, Page::QColSourceKind);
        std::vector<int> rows;
        for (int row = Page::kFixedRows; row < grid.GetRowCount(); ++row)
            if (row != from && grid.GetCellText(row, Page::QColKind) == kind &&
                Shown(grid, row, Page::QColShortcut) != QStringLiteral("-"))
                rows.push_back(row);
        return rows.empty() ? AnyRow(grid) : rows[size_t(Between(0, int(rows.size()) - 1))];
    }

    struct SStep
    {
        const char* Kind;
        bool Questions; // a step of the question grid, else of the response grid
        int Col;        // the column of the row it starts on
        unsigned Command;
        // The pick mode the command starts, ended by a click on another row of the grid.
        bool Pick = false;
    };

    // Draws a step and takes it as the user does; its kind.
    QString Step()
    {
        static const SStep steps[] = {
            {"break a question", true, Page::QColShortcut, ID_QUESTION_BREAK_MATCHING},
            {"new question", true, Page::QColSourceShortcut, ID_QUESTION_CREATE},
            {"new question of the differences", true, Page::QColShortcut,
             ID_QUESTION_VIEW_DIFFERENCES},
            {"remove a question", true, Page::QColShortcut, ID_QUESTION_REMOVE},
            {"re-match a question", true, Page::QColSourceShortcut, ID_QUESTION_REMATCH, true},
            {"break a response", false, Page::RColCaption, ID_RESPONSE_BREAK_MATCHING},
            {"new response", false, Page::RColSourceCaption, ID_RESPONSE_CREATE},
            {"remove a response", false, Page::RColCaption, ID_RESPONSE_REMOVE},
            {"re-match a response", false, Page::RColSourceCaption, ID_RESPONSE_REMATCH, true},
            {"merge a response", false, Page::RColCaption, ID_RESPONSE_MERGE, true},
        };
        const int drawn = Between(0, int(std::size(steps)) + 5);
        if (drawn < int(std::size(steps))) {
            const SStep& step = steps[drawn];
            m_stepWave = page.GetWaveId();
            CWaveGridCtrl& grid = step.Questions ? Questions() : Responses();
            const CCellID cell = step.Questions ? QuestionCellFor(step.Col, step.Command)
                                                : ResponseCellFor(step.Col, step.Command);
            if (cell.row < 0)
                return QString::fromLatin1(step.Kind);
            // A new question of a source question inside a loop is a kind of its own.
            QString kind = QString::fromLatin1(step.Kind);
            const qnr::CQuestion* source = step.Command == ID_QUESTION_CREATE
                                               ? page.Items().GetSourceQuestionAtRow(cell.row)
                                               : nullptr;
            if (source && ReduceLoopMask(GetSourceLoopMask(*source)) != 0)
                kind += QStringLiteral(" in a loop");
            // New Question of the differences of a loop's row is a kind of its own too.
            if (step.Command == ID_QUESTION_VIEW_DIFFERENCES) {
                const qnr::CQuestion* differing = page.Items().GetSourceQuestionAtRow(cell.row);
                if (differing && differing->GetTypeElement() == qnr::ElementLoop)
                    kind += QStringLiteral(" of a loop");
                dialogs.QueueResults({ID_DIFFS_NEW_ITEM});
            }
            if (step.Command == ID_QUESTION_REMOVE)
                m_rowActedOn = RowText(cell.row);
            Answers();
            Choose(grid, cell.row, cell.col, step.Command);
            if (step.Pick)
                if (const int target = PickTarget(step.Questions, cell.row); target >= 0)
                    Click(grid, target,
                          step.Questions ? int(Page::QColShortcut) : int(Page::RColCaption));
            return kind;
        }
        switch (drawn - int(std::size(steps))) {
        case 0:
            if (const CWave* wave = AnyWave(true))
                page.LoadWave(wave->GetWaveId());
            return QStringLiteral("show a wave");
        case 1:
            m_stepWave = page.GetWaveId();
            // A campaign response dragged onto another is removed as its duplicate; No to the
            // caption library. The rows that may be dragged are those that may be merged: a
            // campaign response not removed as of the wave.
            if (const CCellID cell = ResponseCellFor(Page::RColCaption, ID_RESPONSE_MERGE);
                cell.row >= 0) {
                windows.QueueAnswers({IDYES, IDNO});
                DragCell(Responses(), cell, CCellID(AnyRow(Responses()), Page::RColCaption));
            }
            return QStringLiteral("drop a duplicate");
        case 2:
        case 3:
            if (History().CanUndo())
                app.Undo();
            return QStringLiteral("undo");
        case 5:
            return TreeStep();
        default:
            if (History().CanRedo())
                app.Redo();
            return QStringLiteral("redo");
        }
    }

    // A step of the campaign tree, on a wave the tree shows.
    QString TreeStep()
    {
        switch (Between(0, 2)) {
        case 0:
            // Remove Wave on a wave of the campaign tree, Yes to the question.
            if (const CWave* wave = AnyWave()) {
                m_stepWave = wave->GetWaveId();
                left.SelectWaveItem(m_stepWave, 0);
                windows.QueueAnswers({IDYES});
                actions.Execute(ID_WAVE_REMOVE);
            }
            return QStringLiteral("remove a wave");
        case 1:
            // Remove Volume on a wave's last volume (the one the tree lets go), Yes.
            if (const CWave* wave = AnyWave(true)) {
                m_stepWave = wave->GetWaveId();
                left.SelectVolumeItem(wave->GetVolume(wave->GetVolumeCount() - 1)->GetVolumeId(),
                                      0);
                windows.QueueAnswers({IDYES});
                actions.Execute(ID_VOLUME_REMOVE);
            }
            return QStringLiteral("remove a volume");
        default:
            // Redo Reconciliation on a wave, chapters kept or not, without a caption library.
            if (const CWave* wave = AnyWave(true)) {
                m_stepWave = wave->GetWaveId();
                left.SelectWaveItem(m_stepWave, 0);
                dialogs.QueueResults({IDOK});
                dialogs.ReReconciliationAnswer = {Chance(0.5), false};
                actions.Execute(ID_WAVE_REDO_RECONCILIATION);
            }
            return QStringLiteral("redo a reconciliation");
        }
    }

    // One of the campaign's waves (with volumes: one that has some); null when it has none.
    const CWave* AnyWave(bool withVolumes = false)
    {
        std::vector<const CWave*> waves;
        for (int w = 0; w < Campaign().GetWaveCount(); ++w)
            if (!withVolumes || Campaign().GetWave(w)->GetVolumeCount() > 0)
                waves.push_back(Campaign().GetWave(w));
        return waves.empty() ? nullptr : waves[size_t(Between(0, int(waves.size()) - 1))];
    }

    // A question row as "campaign shortcut/source shortcut/volume", "-" for "Not matched", and
    // the row the page selects so (empty when none is).
    QString RowText(int row)
    {
        return Shown(Questions(), row, Page::QColShortcut) + u'/' +
               Shown(Questions(), row, Page::QColSourceShortcut) + u'/' +
               Shown(Questions(), row, Page::QColVolume);
    }
    QString SelectedRow()
    {
        const int row = page.GetQuestionRows().GetCurrentRow();
        return row >= Page::kFixedRows && row < Questions().GetRowCount() ? RowText(row)
                                                                          : QString();
    }

    std::mt19937 m_random;
    // The wave the step acted on (-1: none, as for Undo), and the waves' ids in order before it.
    int m_stepWave = -1;
    QList<int> m_stepWaveOrder;
    // The row a question was removed from by the step, as RowText reads it; empty for others.
    QString m_rowActedOn;
    CCommandActions actions;
    CLeftView left{shown, &actions};
};

TEST_F(PageStepsPropertyTest, NoStepLeavesWhatCampaignValidationReports)
{
    ASSERT_TRUE(built);
    Counts done;
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        Run(seed, 40, done);
        if (HasFatalFailure())
            return;
        while (History().CanUndo())
            ASSERT_TRUE(app.Undo());
    }
    // The draws reached the steps that end matchings, a new question inside a loop, and a new
    // loop by the differences.
    for (const char* kind :
         {"remove a question", "remove a response", "merge a response", "new question in a loop",
          "new question of the differences of a loop", "drop a duplicate", "remove a wave",
          "remove a volume", "redo a reconciliation"})
        EXPECT_TRUE(done.contains(QLatin1String(kind))) << kind;
}

// The long run: PLIM_PAGE_STEPS=<steps> takes that many steps for each seed of
// PLIM_PAGE_SEEDS ("N" for the seeds 1 to N, "FIRST-LAST" for a range; 1 to 10 when not set).
TEST_F(PageStepsPropertyTest, LongRunsBehindAnEnvironmentVariable)
{
    const int steps = qEnvironmentVariableIntValue("PLIM_PAGE_STEPS");
    if (steps <= 0)
        GTEST_SKIP() << "set PLIM_PAGE_STEPS to the number of steps per seed";
    ASSERT_TRUE(built);
    const QStringList range = qEnvironmentVariable("PLIM_PAGE_SEEDS", QStringLiteral("10"))
                                  .split(u'-', Qt::SkipEmptyParts);
    const unsigned first = range.size() == 2 ? range[0].toUInt() : 1;
    const unsigned last = range.isEmpty() ? 0 : range.back().toUInt();
    ASSERT_TRUE(range.size() <= 2 && first >= 1 && first <= last)
        << "PLIM_PAGE_SEEDS: a count, or FIRST-LAST";
    Counts done;
    for (unsigned seed = first; seed <= last; ++seed) {
        Run(seed, steps, done);
        if (HasFatalFailure())
            return;
        while (History().CanUndo())
            ASSERT_TRUE(app.Undo());
    }
    for (auto it = done.cbegin(); it != done.cend(); ++it)
        printf("%-24s %d\n", qPrintable(it.key()), it.value());
}
