#include "ResponsePageTestSupport.h"

#include "app/AppCaptionLibraries.h"
#include "commands/ChangeNotifier.h"
#include "commands/PropertyCommands.h"
#include "model/Campaign.h"
#include "model/CaptionLibrary.h"
#include "model/Modality.h"
#include "model/ModelIds.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/DiffsCache.h"
#include "res/CommandIds.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "support/views/GridDrag.h"
#include "support/views/ManualClock.h"
#include "support/views/PageShots.h"
#include "support/views/ScriptedViewDialogs.h"
#include "views/ReconColours.h"
#include "views/ShownItems.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/OverviewBar.h"

#include <functional>
#include <optional>
#include <vector>

using namespace pelko_wave;
using namespace page_shots;
using namespace recon_test;
using Page = CRightReconciliationPage;

// The reconciliation page's promise: whatever command the page runs, after its Do, its Undo and
// its Redo both grids show what a new page filled for the same wave shows, cell by cell. The
// rows a command updates in place may differ from a fill only where the page means them to
// (a case's exceptions below say where and why).

class PageFillEqualsUpdateTest;

// A command of the page, as the user gives it, and the documented exceptions (EException) that
// its in-place updates show; they hold after its Do, its Undo and its Redo alike. A case lists
// only the exceptions it needs.
struct SPageCommand
{
    const char* Name;
    std::function<void(PageFillEqualsUpdateTest&)> Run;
    unsigned Exceptions = 0;
    // Something the case needs beyond the fixture, made before the page is shown again.
    std::function<void(PageFillEqualsUpdateTest&)> Setup = {};
};

void PrintTo(const SPageCommand& command, std::ostream* out)
{
    *out << command.Name;
}

// The page of ResponsePageTestSupport.h (wave 2, volumes Online and Phone) with, besides:
//   - South's campaign caption "Southern" (a response difference, REGION's row bold on yellow);
//   - campaign question 19 EXTRA, closed, first appearing in Phone and matched nowhere, which
//     "Create New Campaign Question" on the source question EXTRA of Online takes;
//   - REGION's response 115 Middle first appearing in Phone, which "Create New Campaign
//     Response" on the source response Middle takes;
//   - a caption library whose group calls "Central" what its base caption calls "North";
//   - wave 3 with the one volume 4 "Panel" (AGE matched as in Online, REGION with all three of its
//     responses, BRAND matched to a source question of another caption), for "Validate Matches".
// A case's setup may make Phone inherit Online's matchings (InheritOnlineInPhone), so that a
// matching made or broken in Online changes what Phone's rows show.
class PageFillEqualsUpdateTest : public CResponsePageTest,
                                 public ::testing::WithParamInterface<SPageCommand>
{
public:
    PageFillEqualsUpdateTest()
    {
        Campaign().GetModalityById(112)->SetShortCaption(kLanguage, QStringLiteral("Southern"));
        CQuestion* region = Campaign().GetQuestionById(11);
        AddQuestion(Campaign(), 19, 10, "EXTRA", "Extra", phone->GetVolumeId());
        AddResponse(Campaign(), *region, 115, "Middle")
            ->SetAppearanceVolumeId(phone->GetVolumeId());

        auto* group = new CResponseCaptionGroup(QStringLiteral("Places"));
        auto* library = new CResponseLibrary(QStringLiteral("Answers"));
        for (const char* text : {"North", "Central"}) {
            CResponseCaption* caption =
                group->AddCaption(std::make_unique<CResponseCaption>(QLatin1String(text), group));
            if (group->GetCaptionCount() == 1)
                group->SetBaseLabelId(caption->GetGuid());
            library->SetCaptionState(caption, 1);
        }
        library->AddGroup(group);
        QList<CResponseCaptionGroup*> groups{group};
        QList<CResponseLibrary*> libraries{library};
        SetCaptionLibraries(groups, libraries);

        CWave* autumn = view_test::AddWave(Campaign(), 3, QStringLiteral("Autumn"));
        CVolume* panel = view_test::AddVolume(Campaign(), *autumn, 4, QStringLiteral("Panel"),
                                              VOLUME_RECONCILED);
        panel->SetResponseMatchingMethods({2});
        AddSourceQuestion(*panel, 1, "AGE", "Age", 5);
        MatchQuestion(*panel, 10, 1);
        qnr::CQuestion* sourceRegion = AddSourceQuestion(*panel, 2, "REGION", "Region");
        AddSourceResponse(*sourceRegion, 1, "North", "n");
        AddSourceResponse(*sourceRegion, 2, "Southern", "s");
        MatchQuestion(*panel, 11, 2);
        MatchResponse(*panel, *region, 111, 1);
        MatchResponse(*panel, *region, 112, 2);
        panelVolume = panel;
        panelRegion = sourceRegion;
        AddSourceQuestion(*panel, 3, "BRAND", "Brand name");
        MatchQuestion(*panel, 12, 3);

        if (GetParam().Setup)
            GetParam().Setup(*this);
        Load();
        SelectRegion();
    }

    // The commands of the page that change the campaign, each as the user gives it.
    static std::vector<SPageCommand> Commands();

    // Panel's source question REGION, for the cases that give it more responses.
    CVolume* panelVolume = nullptr;
    qnr::CQuestion* panelRegion = nullptr;

    // Both grids of the page against those of a new page filled for the page's wave, with the
    // question row the page has selected selected there too; the case's exceptions allowed, or
    // the ones given.
    void ExpectSameAsFreshFill(const char* phase, std::optional<unsigned> allowed = std::nullopt)
    {
        const unsigned exceptions = allowed.value_or(GetParam().Exceptions);
        // What the user sees once the rows a command touched have faded to their colours.
        clock.Advance(kHighlightDuration + 500);
        page.OnFadeTimer();
        const SGridShot questions = ShootQuestions(page);
        const SGridShot responses = ShootResponses(page);
        const CCellID focus = page.GetQuestionGrid()->GetFocusCell();
        const bool selected = focus.row >= kFirst && focus.row < int(questions.Cells.size());

        // The fresh fill computes the wave's differences anew; the page's own record of them is
        // put back afterwards, as the page left it.
        CCampaignDiffsCache& cache = *app.GetDiffsCache();
        const int waveId = int(page.GetWaveId());
        CWaveDiffsEntry* entry = cache.GetWaveEntry(waveId, true);
        const CRowMultimap questionDiffs = entry->GetQuestionDiffs();
        const CRowMultimapStr responseDiffs = entry->GetModalityDiffs();
        const std::set<int> stale = entry->GetInvalidQuestions();
        const bool wholeWave = entry->IsWholeWaveInvalid();
        cache.ResetWaveEntry(waveId);

        SGridShot freshQuestions, freshResponses;
        QStringList lines;
        bool compareResponses = true;
        {
            CShownItems freshShown;
            Page fresh(freshShown);
            fresh.resize(page.size());
            fresh.show();
            EXPECT_TRUE(fresh.LoadWave(waveId));
            freshQuestions = ShootQuestions(fresh);
            // The row of the same items as the page's selected row shows the same responses.
            int row = -1;
            const QString identity = selected ? Identity(questions, focus.row) : QString();
            for (int r = kFirst; selected && r < int(freshQuestions.Cells.size()) && row < 0; ++r)
                if (Identity(freshQuestions, r) == identity)
                    row = r;
            if (row >= 0)
                fresh.SelectQuestionRow(row, focus.col);
            else if (selected && KeptRow(questions, focus.row, exceptions))
                // A row the page keeps on purpose: no fill shows its responses.
                compareResponses = false;
            else if (selected)
                lines << QStringLiteral("the selected row %1 (%2) is not in the fresh fill")
                             .arg(focus.row)
                             .arg(identity);
            else
                fresh.FillResponses(-1, -1);
            freshResponses = ShootResponses(fresh);
        }

        entry = cache.ResetWaveEntry(waveId);
        entry->GetQuestionDiffs() = questionDiffs;
        entry->GetModalityDiffs() = responseDiffs;
        for (int questionId : stale)
            entry->InvalidateQuestion(questionId);
        entry->SetWholeWaveInvalid(wholeWave);

        lines << Differences(questions, freshQuestions, exceptions);
        if (compareResponses)
            lines << Differences(responses, freshResponses, exceptions);
        // The bar beside each grid marks the row the grid selects, as a click on it would.
        const auto marked = [&](const COverviewBar& bar, const CWaveGridCtrl& grid,
                                const char* name) {
            const int row = grid.GetFocusCell().row;
            if (row < kFirst || row >= grid.GetRowCount())
                return;
            const int y = bar.GetMarkerY();
            const int markedRow = y < 0 ? -1 : kFirst + bar.RowAtPoint(QPoint(1, y));
            if (markedRow != row)
                lines << QStringLiteral("the %1 bar marks row %2, not the selected row %3")
                             .arg(QLatin1String(name))
                             .arg(markedRow)
                             .arg(row);
        };
        marked(*page.GetQuestionBar(), *page.GetQuestionGrid(), "question");
        marked(*page.GetResponseBar(), *page.GetResponseGrid(), "response");
        EXPECT_TRUE(lines.isEmpty()) << GetParam().Name << ", after " << phase << ":\n  "
                                     << lines.join(QStringLiteral("\n  ")).toStdString();
    }

    // The row of the response merged into the master shows the mark of the merge, whole: its
    // campaign side's image that of a merged response, its caption naming the master, every cell
    // from the state image on light grey with its text in the default colour and the normal
    // weight, and its overview band plain. The rest of the page shows what a fill shows.
    void ExpectMergeMark(const QString& merged, const QString& master, const char* road)
    {
        SCOPED_TRACE(road);
        ExpectSameAsFreshFill(road, MergedResponseGrey);
        const QString caption = QStringLiteral("%1 (merged to \"%2\")").arg(merged, master);
        const CWaveGridCtrl& grid = *page.GetResponseGrid();
        int row = -1;
        for (int r = kFirst; r < grid.GetRowCount() && row < 0; ++r)
            if (grid.GetCellText(r, Page::RColCaption) == caption)
                row = r;
        ASSERT_GE(row, kFirst) << "no row reads " << caption.toStdString();
        EXPECT_EQ(grid.GetCell(row, Page::RColState)->GetImage(), Page::ImageMerged);
        for (int col = Page::RColState; col < grid.GetColumnCount(); ++col) {
            const CGridCellBase& cell = *grid.GetCell(row, col);
            EXPECT_EQ(Colour(cell.GetBackColour()), Colour(recon_colours::LightGrey))
                << "column " << col;
            EXPECT_EQ(Colour(cell.GetTextColour()), Colour(recon_colours::Default))
                << "column " << col;
            EXPECT_TRUE(!cell.GetFont() || cell.GetFont()->lfWeight < 600) << "column " << col;
        }
        EXPECT_EQ(page.GetResponseBar()->GetItemState(row - kFirst), Page::RowMatched);
    }

    // The question's row (by its campaign and source shortcuts, "-" for none) shows the mark of
    // its removal, whole; the rest of the page shows what a fill shows.
    void ExpectRemovalMark(const QString& campaign, const QString& source, const char* road)
    {
        SCOPED_TRACE(road);
        ExpectSameAsFreshFill(road, RemovedQuestionGrey);
        const int row = Row(campaign, source);
        ASSERT_GE(row, kFirst);
        EXPECT_EQ(MarkName(ShownMark(ShootQuestions(page), row)), MarkName(EMark::RemovedQuestion));
    }
    // REGION's campaign responses on the page, once its row (removed or not) is selected: shown
    // as removed responses, each side's image that of a removed item, its texts grey and its band
    // in the bar that of a removed row (plain, not red), or (not removed) as none of them. The
    // rest of the page shows what a fill shows.
    void ExpectRemovedResponses(bool removed, const char* road)
    {
        SCOPED_TRACE(road);
        ExpectSameAsFreshFill(road, removed ? std::optional<unsigned>() : 0u);
        const int region = removed ? Row("REGION", "-") : Row("REGION", "REGION");
        ASSERT_GE(region, kFirst);
        SelectRow(region);
        const CWaveGridCtrl& grid = *page.GetResponseGrid();
        int responses = 0;
        for (int row = kFirst; row < grid.GetRowCount(); ++row) {
            if (page.GetResponseRows().GetId(row) <= 0)
                continue;
            ++responses;
            SCOPED_TRACE(grid.GetCellText(row, Page::RColCaption).toStdString());
            const int campaignImage = grid.GetCell(row, Page::RColState)->GetImage();
            const int sourceImage = grid.GetCell(row, Page::RColSourceState)->GetImage();
            const COLORREF campaignText = grid.GetCell(row, Page::RColCaption)->GetTextColour();
            const COLORREF sourceText = grid.GetCell(row, Page::RColSourceCaption)->GetTextColour();
            const int state = page.GetResponseBar()->GetItemState(row - kFirst);
            if (removed) {
                EXPECT_EQ(campaignImage, Page::ImageDeleted);
                EXPECT_EQ(sourceImage, Page::ImageMissingDeleted);
                EXPECT_EQ(Colour(campaignText), Colour(recon_colours::Grey));
                EXPECT_EQ(Colour(sourceText), Colour(recon_colours::Grey));
                EXPECT_EQ(state, Page::RowUnmatchedDeleted);
            } else {
                EXPECT_NE(campaignImage, Page::ImageDeleted);
                EXPECT_NE(sourceImage, Page::ImageMissingDeleted);
                EXPECT_NE(Colour(sourceText), Colour(recon_colours::Grey));
                EXPECT_NE(state, Page::RowUnmatchedDeleted);
            }
        }
        // North, South, West, Central and Middle.
        EXPECT_EQ(responses, 5);
    }

    // A later step on the campaign question that removes nothing: a note given to it in the
    // property pane.
    void NoteQuestion(int questionId)
    {
        CValue note;
        note.SetText(QStringLiteral("Checked"));
        std::unique_ptr<CCmdVirtual> change = std::make_unique<CCmdChangeQuestion>(
            &Campaign(), Campaign().GetQuestionById(questionId), QUESTION_PROP_USER_DATA, note);
        ASSERT_TRUE(app.ExecuteCommand(change, nullptr, nullptr, true));
    }

    // A later step that concerns no row of the page: a description given to the wave shown in
    // the property pane.
    void DescribeWave()
    {
        CValue description;
        description.SetText(QStringLiteral("Checked"));
        std::unique_ptr<CCmdVirtual> change = std::make_unique<CCmdChangeWave>(
            &Campaign(), Campaign().FindWave(int(page.GetWaveId())), WAVE_PROP_DESCRIPTION,
            description);
        ASSERT_TRUE(app.ExecuteCommand(change, nullptr, nullptr, true));
    }
    // A command of a grid's context menu, on the question row of the shortcuts ("-" for none)
    // at the column, or on the response cell.
    void QuestionCommand(const QString& campaign, const QString& source, unsigned id,
                         int col = Page::QColShortcut)
    {
        SelectRow(Row(campaign, source), col);
        page.OnCommand(id);
    }
    void ResponseCommand(const CCellID& cell, unsigned id)
    {
        Focus(cell);
        page.OnCommand(id);
    }
    // The pick mode of the question grid started on the source row, completed on the target.
    void PickQuestion(const QString& fromCampaign, const QString& fromSource,
                      const QString& toCampaign, const QString& toSource)
    {
        QuestionCommand(fromCampaign, fromSource, ID_QUESTION_REMATCH, Page::QColSourceShortcut);
        const CPoint target =
            Centre(*page.GetQuestionGrid(), Row(toCampaign, toSource), Page::QColShortcut);
        QTest::mouseClick(page.GetQuestionGrid()->viewport(), Qt::LeftButton, {},
                          QPoint(target.x, target.y));
    }
    void DropQuestion(const QString& fromCampaign, const QString& fromSource,
                      const QString& toCampaign, const QString& toSource)
    {
        ASSERT_TRUE(DragQuestion(CCellID(Row(fromCampaign, fromSource), Page::QColSourceShortcut),
                                 CCellID(Row(toCampaign, toSource), Page::QColShortcut)));
    }
    // The same drag driven by the window system's drag events, dropped on the target row's
    // column; the step it made is the re-match, and the source question then shares the row.
    void DropQuestionByEvents(const QString& fromCampaign, const QString& fromSource,
                              const QString& toCampaign, const QString& toSource, int col)
    {
        const SDragAnswer answer =
            DragCellByEvents(*page.GetQuestionGrid(),
                             CCellID(Row(fromCampaign, fromSource), Page::QColSourceShortcut),
                             CCellID(Row(toCampaign, toSource), col));
        ASSERT_TRUE(answer.Accepted);
        EXPECT_EQ(answer.Action, Qt::MoveAction);
        EXPECT_EQ(app.GetCommandHistory().GetUndoStepName(), LoadString(IDS_REMATCH_QUESTION));
        EXPECT_GE(Row(toCampaign, fromSource), kFirst);
    }
    // A fix of the Update dialog: BRAND takes its source's short caption, in the dialog's group.
    void FixBrandCaption(SFixAllDlgData& data)
    {
        CValue caption;
        caption.SetText(QStringLiteral("Brand name"));
        std::unique_ptr<CCmdVirtual> fix = std::make_unique<CCmdChangeQuestionShortCaption>(
            &Campaign(), Campaign().GetQuestionById(12), QUESTION_PROP_SHORT_CAPTION,
            CCaptionValue(caption, kLanguage));
        fix->SetGroupId(data.GroupId);
        ASSERT_TRUE(app.ExecuteCommand(fix, nullptr, nullptr, true));
        data.CommandsRun = 1;
        data.QuestionDifferences.EraseKey({12, online->GetVolumeId()});
    }

    // Phone made to inherit Online's matchings, with source questions of the codes Online
    // matches; Online's REGION and Phone's both have a source response Southern (5) besides
    // North, South, East and Middle. REGION differs in Phone only by its responses' captions
    // (Southern matched to South), and each response has the same source caption in both
    // volumes.
    void InheritOnlineInPhone()
    {
        phone->SetInheritsFromVolumeId(online->GetVolumeId());
        phone->SetParent(online);
        online->AddChildVolume(phone);
        qnr::CQuestionnaire& onlineSource = online->GetQuestionnaire();
        for (int i = 0; i < onlineSource.GetNbreQuestion(); ++i)
            if (onlineSource.GetQuestion(i)->GetCodeQuestion() == 2)
                AddSourceResponse(*onlineSource.GetQuestion(i), 5, "Southern", "r");
        qnr::CQuestion* region = AddSourceQuestion(*phone, 2, "REGION", "Region");
        const char* captions[] = {"North", "South", "East", "Middle", "Southern"};
        for (int code = 1; code <= 5; ++code)
            AddSourceResponse(*region, code, captions[code - 1], "x");
        qnr::CQuestion* brand = AddSourceQuestion(*phone, 3, "BRAND", "Brand");
        AddSourceResponse(*brand, 1, "A");
        AddSourceQuestion(*phone, 5, "FRESH", "Fresh");
    }
    // Panel's source question REGION has a response West, which Panel matches to West.
    void MatchWestInPanel()
    {
        AddSourceResponse(*panelRegion, 3, "West", "w");
        MatchResponse(*panelVolume, *Campaign().GetQuestionById(11), 113, 3);
    }
    // The overview state of REGION's Phone row.
    int PhoneRegionState() const
    {
        const int index = int(Rows().indexOf(QStringLiteral("REGION/REGION/Phone")));
        return index < 0 ? -1 : page.GetQuestionBar()->GetItemState(index);
    }

    CManualClock clock;
    CScriptedViewDialogs dialogs;
};

std::vector<SPageCommand> PageFillEqualsUpdateTest::Commands()
{
    using T = PageFillEqualsUpdateTest;
    // The answers to the questions the command asks, in order.
    const auto answer = [](T& t, std::initializer_list<int> answers) {
        t.windows.QueueAnswers(answers);
    };
    return {
        // The question grid ---------------------------------------------------------------------
        // AGE stays matched in Phone: its Online row is kept without source side.
        {"BreakQuestionMatching",
         [](T& t) { t.QuestionCommand("AGE", "AGE", ID_QUESTION_BREAK_MATCHING); },
         QuestionRowOrder | KeptQuestionRow | BrokenSourceImage},
        {"BreakQuestionMatchingOfADifferenceRow",
         [](T& t) { t.QuestionCommand("BRAND", "BRAND", ID_QUESTION_BREAK_MATCHING); },
         QuestionRowOrder | BrokenSourceImage},
        {"RematchSourceQuestionByPick",
         [answer](T& t) {
             answer(t, {IDYES});
             t.PickQuestion("-", "NEWQ", "NUM", "-");
         },
         QuestionRowOrder | BrokenSourceImage},
        {"DropSourceQuestionOnUnmatchedQuestion",
         [answer](T& t) {
             answer(t, {IDYES});
             t.DropQuestion("-", "EXTRA", "SPARE", "-");
         },
         QuestionRowOrder | BrokenSourceImage},
        {"DropSourceQuestionOnMatchedQuestion",
         [answer](T& t) {
             answer(t, {IDYES});
             t.DropQuestion("-", "EXTRA", "REGION", "REGION");
         },
         QuestionRowOrder | BrokenSourceImage},
        // The drop lands anywhere on the target row: its source side too.
        {"DropSourceQuestionOnTheSourceSideOfAMatchedQuestion",
         [answer](T& t) {
             answer(t, {IDYES});
             t.DropQuestionByEvents("-", "EXTRA", "REGION", "REGION", Page::QColSourceShortcut);
         },
         QuestionRowOrder | BrokenSourceImage},
        {"DropSourceQuestionOnTheSourceSideOfAnUnmatchedQuestion",
         [answer](T& t) {
             answer(t, {IDYES});
             t.DropQuestionByEvents("-", "EXTRA", "SPARE", "-", Page::QColVolume);
         },
         QuestionRowOrder | BrokenSourceImage},
        // AGE's Online source question goes to NUM; AGE's row stays as above.
        {"DropMatchedSourceQuestionOnUnmatchedQuestion",
         [answer](T& t) {
             answer(t, {IDYES});
             t.DropQuestion("AGE", "AGE", "NUM", "-");
         },
         QuestionRowOrder | KeptQuestionRow},
        {"DropThenRemoveTheQuestionLeft",
         [answer](T& t) {
             // Yes to the drop, Yes to removing FRESH (it first appeared in this wave).
             answer(t, {IDYES, IDYES});
             t.DropQuestion("FRESH", "FRESH", "BRAND", "BRAND");
         },
         QuestionRowOrder | BrokenSourceImage | RemovedQuestionGrey},
        {"CreateNewCampaignQuestion",
         [](T& t) { t.QuestionCommand("-", "NEWQ", ID_QUESTION_CREATE, Page::QColSourceShortcut); },
         QuestionRowOrder | BrokenSourceImage},
        // A source question of Online inside a loop LOOP, which Online matches to the campaign's
        // LOOP: its campaign question goes after the campaign's LOOP, before INLOOP, and not
        // last, after AFTER.
        {"CreateNewCampaignQuestionInsideALoop",
         [](T& t) {
             t.QuestionCommand("-", "INNER", ID_QUESTION_CREATE, Page::QColSourceShortcut);
             ASSERT_EQ(t.Campaign().GetQuestion(t.Campaign().GetQuestionIndexById(17) + 1),
                       t.Campaign().GetQuestionById(NewestQuestionId(t.Campaign())));
         },
         QuestionRowOrder | BrokenSourceImage,
         [](T& t) {
             AddQuestion(t.Campaign(), 20, 10, "AFTER", "After", 1);
             AddSourceQuestion(*t.online, 6, "LOOP", "Loop", 1, 2);
             AddSourceQuestion(*t.online, 7, "INNER", "Inner", 5, 1, 2);
             MatchQuestion(*t.online, 17, 6);
         }},
        {"CreateCampaignQuestionReusingALaterOne",
         [](T& t) {
             t.QuestionCommand("-", "EXTRA", ID_QUESTION_CREATE, Page::QColSourceShortcut);
         }},
        {"RemoveUnmatchedCampaignQuestion",
         [answer](T& t) {
             answer(t, {IDYES});
             t.QuestionCommand("SPARE", "-", ID_QUESTION_REMOVE);
         },
         RemovedQuestionGrey},
        {"RemoveMatchedCampaignQuestion",
         [answer](T& t) {
             answer(t, {IDYES});
             t.QuestionCommand("BRAND", "BRAND", ID_QUESTION_REMOVE);
         },
         QuestionRowOrder | BrokenSourceImage | RemovedQuestionGrey},
        // Wave 3's Panel matches SPARE, which no volume of wave 2 does.
        {"RemoveCampaignQuestionMatchedOnlyInALaterWave",
         [answer](T& t) {
             answer(t, {IDYES});
             t.QuestionCommand("SPARE", "-", ID_QUESTION_REMOVE);
         },
         RemovedQuestionGrey,
         [](T& t) {
             AddSourceQuestion(*t.panelVolume, 8, "SPARE", "Spare");
             MatchQuestion(*t.panelVolume, 13, 8);
         }},
        {"RemoveCampaignQuestionWithItsSubQuestions",
         [answer](T& t) {
             answer(t, {IDYES});
             t.QuestionCommand("LOOP", "LOOP", ID_QUESTION_REMOVE);
         },
         QuestionRowOrder | BrokenSourceImage | RemovedQuestionGrey},
        // A later step of the removed question writes its row again; as that step removed
        // nothing, the row shows what a fill shows.
        {"RemoveQuestionThenNoteIt",
         [answer](T& t) {
             answer(t, {IDYES});
             t.QuestionCommand("SPARE", "-", ID_QUESTION_REMOVE);
             ASSERT_EQ(t.History().GetUndoCount(), 1);
             t.NoteQuestion(13);
             ASSERT_EQ(t.History().GetUndoCount(), 2);
         }},
        // The removed row's one look on every road: the mark of the removal when it is made and
        // when it is redone, a fill's look when it is undone, and when a later step of the
        // question that removed nothing writes the row again.
        {"RemoveQuestionThenUndoThenRedo",
         [answer](T& t) {
             answer(t, {IDYES});
             t.QuestionCommand("SPARE", "-", ID_QUESTION_REMOVE);
             ASSERT_EQ(t.History().GetUndoCount(), 1);
             t.ExpectRemovalMark("SPARE", "-", "after the removal");
             ASSERT_TRUE(t.app.Undo());
             t.ExpectSameAsFreshFill("after the removal's Undo", 0);
             ASSERT_TRUE(t.app.Redo());
             t.ExpectRemovalMark("SPARE", "-", "after the removal's Redo");
             t.NoteQuestion(13);
             ASSERT_EQ(t.History().GetUndoCount(), 2);
             t.ExpectSameAsFreshFill("after a later step of the question", 0);
             ASSERT_TRUE(t.app.Undo());
             t.ExpectSameAsFreshFill("after the later step's Undo", 0);
             ASSERT_TRUE(t.app.Undo());
             t.ExpectSameAsFreshFill("after the removal's second Undo", 0);
             ASSERT_TRUE(t.app.Redo());
             t.ExpectRemovalMark("SPARE", "-", "after the removal's second Redo");
         },
         RemovedQuestionGrey},
        // REGION's responses go with it, matched in Online or not: each row shows a removed
        // response (its images, grey texts, a plain band), after the removal and its Redo, and
        // what it showed before after the Undo.
        {"RemoveCampaignQuestionWithItsResponses",
         [answer](T& t) {
             answer(t, {IDYES});
             t.QuestionCommand("REGION", "REGION", ID_QUESTION_REMOVE);
             ASSERT_EQ(t.History().GetUndoCount(), 1);
             t.ExpectRemovedResponses(true, "after the removal");
             ASSERT_TRUE(t.app.Undo());
             t.ExpectRemovedResponses(false, "after the removal's Undo");
             ASSERT_TRUE(t.app.Redo());
             t.ExpectRemovedResponses(true, "after the removal's Redo");
         },
         QuestionRowOrder | BrokenSourceImage | RemovedQuestionGrey},
        {"ReorderCampaignResponses",
         [](T& t) { t.QuestionCommand("REGION", "REGION", ID_QUESTION_REORDER_RESPONSES); }, 0,
         [](T& t) {
             // South before North, the reverse of the source's order.
             t.Campaign().GetModalityById(111)->SetModalityOrder(2);
             t.Campaign().GetModalityById(112)->SetModalityOrder(1);
         }},
        {"AcceptQuestionDifference",
         [](T& t) {
             t.dialogs.QueueResults({IDOK});
             t.dialogs.DiffsAnswer = {QStringLiteral("Brand name")};
             t.QuestionCommand("BRAND", "BRAND", ID_QUESTION_VIEW_DIFFERENCES);
         }},
        {"NewCampaignQuestionFromTheDifferences",
         [](T& t) {
             t.dialogs.QueueResults({ID_DIFFS_NEW_ITEM});
             t.QuestionCommand("BRAND", "BRAND", ID_QUESTION_VIEW_DIFFERENCES);
         }},
        {"UpdateAllCampaignQuestions",
         [](T& t) {
             t.dialogs.QueueResults({IDOK});
             t.dialogs.FixAllEdit = [&t](SFixAllDlgData& data) { t.FixBrandCaption(data); };
             t.page.OnCommand(ID_UPDATE_ALL_QUESTIONS);
         }},

        // The response grid (REGION's responses) ----------------------------------------------
        {"BreakResponseMatching",
         [](T& t) {
             t.ResponseCommand(t.CampaignCell("North", "North"), ID_RESPONSE_BREAK_MATCHING);
         },
         ResponseRowOrder},
        {"BreakResponseMatchingOfADifferenceRow",
         [](T& t) {
             t.ResponseCommand(t.CampaignCell("Southern", "South"), ID_RESPONSE_BREAK_MATCHING);
         },
         ResponseRowOrder},
        {"RematchSourceResponseByPick",
         [answer](T& t) {
             answer(t, {IDYES});
             t.ResponseCommand(t.SourceCell("-", "East"), ID_RESPONSE_REMATCH);
             t.Click(t.CampaignCell("West", "-"));
         },
         ResponseRowOrder},
        {"DropSourceResponseOnMatchedResponse",
         [answer](T& t) {
             answer(t, {IDYES});
             ASSERT_TRUE(
                 t.Drag(t.SourceCell("North", "North"), t.CampaignCell("Southern", "South")));
         },
         ResponseRowOrder},
        // Phone inherits Online's matchings (the case's setup). Online's source response
        // Southern given to Southern, in place of South, reaches Phone too: REGION's Phone row
        // loses the colours of the difference, and takes them again on Undo.
        {"DropSourceResponseOnAResponseThatAVolumeBelowInherits",
         [answer](T& t) {
             answer(t, {IDYES});
             ASSERT_EQ(t.PhoneRegionState(), Page::RowDiffers);
             ASSERT_TRUE(
                 t.Drag(t.SourceCell("-", "Southern"), t.CampaignCell("Southern", "South")));
             EXPECT_EQ(t.PhoneRegionState(), Page::RowMatched);
         },
         ResponseRowOrder, [](T& t) { t.InheritOnlineInPhone(); }},
        // The same with the wave shown again before the Undo: the Undo shows Southern/South
        // matched again, and REGION's Phone row, which the fill showed plain, differing again.
        {"DropSourceResponseOnAResponseThatAVolumeBelowInheritsThenShowTheWaveAgain",
         [answer](T& t) {
             answer(t, {IDYES});
             ASSERT_TRUE(
                 t.Drag(t.SourceCell("-", "Southern"), t.CampaignCell("Southern", "South")));
             t.Load();
             t.SelectRegion();
             EXPECT_EQ(t.PhoneRegionState(), Page::RowMatched);
         },
         ResponseRowOrder, [](T& t) { t.InheritOnlineInPhone(); }},
        {"CreateNewCampaignResponse",
         [](T& t) { t.ResponseCommand(t.SourceCell("-", "East"), ID_RESPONSE_CREATE); }},
        {"CreateCampaignResponseReusingALaterOne",
         [](T& t) { t.ResponseCommand(t.SourceCell("-", "Middle"), ID_RESPONSE_CREATE); },
         ResponseRowOrder},
        {"RemoveMatchedCampaignResponse",
         [](T& t) { t.ResponseCommand(t.CampaignCell("North", "North"), ID_RESPONSE_REMOVE); },
         ResponseRowOrder | RemovedResponseGrey},
        {"RemoveUnmatchedCampaignResponse",
         [](T& t) { t.ResponseCommand(t.CampaignCell("West", "-"), ID_RESPONSE_REMOVE); },
         RemovedResponseGrey},
        // Wave 3's Panel matches West, which no volume of wave 2 does: the removal ends that
        // matching too.
        {"RemoveCampaignResponseMatchedOnlyInALaterWave",
         [](T& t) { t.ResponseCommand(t.CampaignCell("West", "-"), ID_RESPONSE_REMOVE); },
         RemovedResponseGrey, [](T& t) { t.MatchWestInPanel(); }},
        {"MergeCampaignResponseMatchedOnlyInALaterWave",
         [answer](T& t) {
             answer(t, {IDYES});
             t.ResponseCommand(t.CampaignCell("West", "-"), ID_RESPONSE_MERGE);
             t.Click(t.CampaignCell("North", "North"));
         },
         MergedResponseGrey, [](T& t) { t.MatchWestInPanel(); }},
        {"MergeCampaignResponseByPick",
         [answer](T& t) {
             answer(t, {IDYES});
             t.ResponseCommand(t.CampaignCell("West", "-"), ID_RESPONSE_MERGE);
             t.Click(t.CampaignCell("North", "North"));
         },
         MergedResponseGrey},
        {"MergeMatchedCampaignResponseByPick",
         [answer](T& t) {
             answer(t, {IDYES});
             t.ResponseCommand(t.CampaignCell("North", "North"), ID_RESPONSE_MERGE);
             t.Click(t.CampaignCell("Central", "-"));
         },
         ResponseRowOrder | MergedResponseGrey},
        // A later step of the question writes the merged row again; as that step merged
        // nothing, the row shows what a fill shows.
        {"MergeThenMoveAnotherResponse",
         [answer](T& t) {
             answer(t, {IDYES});
             t.ResponseCommand(t.CampaignCell("West", "-"), ID_RESPONSE_MERGE);
             t.Click(t.CampaignCell("North", "North"));
             ASSERT_EQ(t.History().GetUndoCount(), 1);
             t.ResponseCommand(t.CampaignCell("Southern", "South"), ID_RESPONSE_MOVE_UP);
             ASSERT_EQ(t.History().GetUndoCount(), 2);
         }},
        // The merged row's one look on every road: the mark of the merge when the merge is made
        // (highlighted) and when it is redone (not highlighted), a fill's look when it is undone,
        // and when a later step of the question that merged nothing writes the row again.
        {"MergeThenUndoThenRedo",
         [answer](T& t) {
             answer(t, {IDYES});
             t.ResponseCommand(t.CampaignCell("West", "-"), ID_RESPONSE_MERGE);
             t.Click(t.CampaignCell("North", "North"));
             ASSERT_EQ(t.History().GetUndoCount(), 1);
             t.ExpectMergeMark("West", "North", "after the merge");
             ASSERT_TRUE(t.app.Undo());
             t.ExpectSameAsFreshFill("after the merge's Undo", 0);
             ASSERT_TRUE(t.app.Redo());
             t.ExpectMergeMark("West", "North", "after the merge's Redo");
             t.ResponseCommand(t.CampaignCell("Southern", "South"), ID_RESPONSE_MOVE_UP);
             ASSERT_EQ(t.History().GetUndoCount(), 2);
             t.ExpectSameAsFreshFill("after a later step of the question", 0);
             ASSERT_TRUE(t.app.Undo());
             t.ExpectSameAsFreshFill("after the later step's Undo", 0);
             ASSERT_TRUE(t.app.Undo());
             t.ExpectSameAsFreshFill("after the merge's second Undo", 0);
             ASSERT_TRUE(t.app.Redo());
             t.ExpectMergeMark("West", "North", "after the merge's second Redo");
         },
         MergedResponseGrey},
        {"DropCampaignResponseAsDuplicate",
         [answer](T& t) {
             // Yes to the removal, No to the caption library.
             answer(t, {IDYES, IDNO});
             ASSERT_TRUE(t.Drag(t.CampaignCell("West", "-"), t.CampaignCell("North", "North")));
         },
         RemovedResponseGrey},
        {"DropMatchedCampaignResponseAsDuplicate",
         [answer](T& t) {
             answer(t, {IDYES, IDNO});
             ASSERT_TRUE(
                 t.Drag(t.CampaignCell("Southern", "South"), t.CampaignCell("Central", "-")));
         },
         RemovedResponseGrey},
        {"MoveResponseUp",
         [](T& t) { t.ResponseCommand(t.CampaignCell("Southern", "South"), ID_RESPONSE_MOVE_UP); }},
        {"MoveResponseDown",
         [](T& t) {
             t.ResponseCommand(t.CampaignCell("Southern", "South"), ID_RESPONSE_MOVE_DOWN);
         }},
        {"AcceptResponseDifference",
         [](T& t) {
             t.dialogs.QueueResults({IDOK});
             t.dialogs.DiffsAnswer = {QStringLiteral("South")};
             t.ResponseCommand(t.CampaignCell("Southern", "South"), ID_RESPONSE_VIEW_DIFFERENCES);
         }},
        {"NewCampaignResponseFromTheDifferences",
         [](T& t) {
             t.dialogs.QueueResults({ID_DIFFS_NEW_ITEM});
             t.ResponseCommand(t.CampaignCell("Southern", "South"), ID_RESPONSE_VIEW_DIFFERENCES);
         }},

        // A later step ------------------------------------------------------------------------
        // What a step did stands where it did it only until the next step, which shows every
        // row where a fill puts it: a source item split off stands with the others, a source
        // question left alone shows as any other, a row kept or marked by the edit shows plain.
        // Each case's last step, its Undo and its Redo show exactly what a fill shows.
        {"RematchSourceResponseThenReorderTheResponses",
         [answer](T& t) {
             answer(t, {IDYES});
             // North gives up its source response to take East, and North's old source response
             // shows right below it.
             ASSERT_TRUE(t.Drag(t.SourceCell("-", "East"), t.CampaignCell("North", "North")));
             ASSERT_EQ(t.History().GetUndoCount(), 1);
             ASSERT_EQ(t.ResponseRows().indexOf(QStringLiteral("-/North")),
                       t.ResponseRows().indexOf(QStringLiteral("North/East")) + 1);
             t.ExpectSameAsFreshFill("the re-match", ResponseRowOrder);
             t.QuestionCommand("REGION", "REGION", ID_QUESTION_REORDER_RESPONSES);
             ASSERT_EQ(t.History().GetUndoCount(), 2);
         },
         0,
         [](T& t) {
             t.Campaign().GetModalityById(111)->SetModalityOrder(2);
             t.Campaign().GetModalityById(112)->SetModalityOrder(1);
         }},
        // A step that concerns no row of the page shows the rows of the responses shown as a
        // fill does too.
        {"RematchSourceResponseThenDescribeTheWave",
         [answer](T& t) {
             answer(t, {IDYES});
             ASSERT_TRUE(t.Drag(t.SourceCell("-", "East"), t.CampaignCell("North", "North")));
             ASSERT_EQ(t.History().GetUndoCount(), 1);
             t.DescribeWave();
             ASSERT_EQ(t.History().GetUndoCount(), 2);
         }},
        {"BreakQuestionMatchingThenNoteTheQuestion",
         [](T& t) {
             t.QuestionCommand("AGE", "AGE", ID_QUESTION_BREAK_MATCHING);
             ASSERT_EQ(t.History().GetUndoCount(), 1);
             t.ExpectSameAsFreshFill("the break",
                                     QuestionRowOrder | KeptQuestionRow | BrokenSourceImage);
             t.NoteQuestion(10);
             ASSERT_EQ(t.History().GetUndoCount(), 2);
         }},
        {"BreakQuestionMatchingThenNoteAnotherQuestion",
         [](T& t) {
             t.QuestionCommand("BRAND", "BRAND", ID_QUESTION_BREAK_MATCHING);
             ASSERT_EQ(t.History().GetUndoCount(), 1);
             t.NoteQuestion(13);
             ASSERT_EQ(t.History().GetUndoCount(), 2);
         }},
        {"CreateNewCampaignQuestionThenNoteIt",
         [](T& t) {
             t.QuestionCommand("-", "NEWQ", ID_QUESTION_CREATE, Page::QColSourceShortcut);
             const int steps = t.History().GetUndoCount();
             ASSERT_GT(steps, 0);
             t.NoteQuestion(recon_test::NewestQuestionId(t.Campaign()));
             ASSERT_EQ(t.History().GetUndoCount(), steps + 1);
         }},
        {"RemoveQuestionThenNoteAnother",
         [answer](T& t) {
             answer(t, {IDYES});
             t.QuestionCommand("SPARE", "-", ID_QUESTION_REMOVE);
             ASSERT_EQ(t.History().GetUndoCount(), 1);
             t.NoteQuestion(12);
             ASSERT_EQ(t.History().GetUndoCount(), 2);
         }},
        {"MergeThenDescribeTheWave",
         [answer](T& t) {
             answer(t, {IDYES});
             t.ResponseCommand(t.CampaignCell("West", "-"), ID_RESPONSE_MERGE);
             t.Click(t.CampaignCell("North", "North"));
             ASSERT_EQ(t.History().GetUndoCount(), 1);
             t.DescribeWave();
             ASSERT_EQ(t.History().GetUndoCount(), 2);
         }},
        {"BreakQuestionMatchingThenDescribeTheWave",
         [](T& t) {
             t.QuestionCommand("BRAND", "BRAND", ID_QUESTION_BREAK_MATCHING);
             ASSERT_EQ(t.History().GetUndoCount(), 1);
             t.DescribeWave();
             ASSERT_EQ(t.History().GetUndoCount(), 2);
         }},

        // The page's commands of the main menu ------------------------------------------------
        {"ApplyCaptionLibraries",
         [](T& t) {
             t.dialogs.QueueResults({IDOK});
             t.page.OnCommand(ID_APPLY_CAPTION_LIBRARIES);
         }},
        {"ValidateMatches",
         [](T& t) {
             ASSERT_TRUE(t.page.LoadWave(3));
             t.page.OnCommand(ID_VALIDATE_MATCHES);
         },
         0,
         // Every other response of REGION in Panel too, so that REGION has no differences there
         // and Validate Matches makes its matchings again (it leaves questions without
         // responses, such as AGE, alone).
         [](T& t) {
             CQuestion& region = *t.Campaign().GetQuestionById(11);
             const std::pair<int, const char*> more[] = {
                 {113, "West"}, {114, "Central"}, {115, "Middle"}};
             int code = 3;
             for (const auto& [responseId, caption] : more) {
                 AddSourceResponse(*t.panelRegion, code, caption, "x");
                 MatchResponse(*t.panelVolume, region, responseId, code);
                 ++code;
             }
         }},
    };
}

TEST_P(PageFillEqualsUpdateTest, BothGridsShowWhatAFreshFillShowsAfterDoUndoAndRedo)
{
    CommandHistory& history = app.GetCommandHistory();
    GetParam().Run(*this);
    // The command ran: the case would test nothing otherwise.
    ASSERT_GT(history.GetUndoCount(), 0) << windows.Prompts.join(u'\n').toStdString();
    ExpectSameAsFreshFill("Do");
    ASSERT_TRUE(app.Undo());
    ExpectSameAsFreshFill("Undo");
    ASSERT_TRUE(app.Redo());
    ExpectSameAsFreshFill("Redo");
}

INSTANTIATE_TEST_SUITE_P(PageCommands, PageFillEqualsUpdateTest,
                         ::testing::ValuesIn(PageFillEqualsUpdateTest::Commands()),
                         [](const ::testing::TestParamInfo<SPageCommand>& info) {
                             return std::string(info.param.Name);
                         });

// The page's actions that run many commands for one action of the user: the views hear of the
// action, of its Undo and of its Redo once each, and show what a fresh fill shows.
class PageActionHeardOnceTest : public PageFillEqualsUpdateTest
{
public:
    static std::vector<SPageCommand> Actions()
    {
        std::vector<SPageCommand> actions;
        for (const SPageCommand& command : Commands())
            for (const char* name :
                 {"ValidateMatches", "UpdateAllCampaignQuestions", "ApplyCaptionLibraries"})
                if (std::string(command.Name) == name)
                    actions.push_back(command);
        return actions;
    }
};

TEST_P(PageActionHeardOnceTest, TheViewsHearOfTheActionItsUndoAndItsRedoOnce)
{
    int heard = 0;
    QObject subscriber;
    QObject::connect(app.GetChangeNotifier(), &CChangeNotifier::StepRun, &subscriber,
                     [&heard](const CHistoryStep&) { ++heard; });
    GetParam().Run(*this);
    ASSERT_GT(app.GetCommandHistory().GetUndoCount(), 0);
    EXPECT_EQ(heard, 1);
    ExpectSameAsFreshFill("Do");
    for (const bool undo : {true, false}) {
        heard = 0;
        ASSERT_TRUE(undo ? app.Undo() : app.Redo());
        EXPECT_EQ(heard, 1) << (undo ? "Undo" : "Redo");
        ExpectSameAsFreshFill(undo ? "Undo" : "Redo");
    }
}

INSTANTIATE_TEST_SUITE_P(PageActions, PageActionHeardOnceTest,
                         ::testing::ValuesIn(PageActionHeardOnceTest::Actions()),
                         [](const ::testing::TestParamInfo<SPageCommand>& info) {
                             return std::string(info.param.Name);
                         });
