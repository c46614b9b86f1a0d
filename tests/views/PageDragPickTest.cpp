#include "QuestionPageTestSupport.h"
#include "RefusalTexts.h"

#include "views/recon/ReconInteractionEdits.h"

#include "commands/CommandHistory.h"
#include "model/Campaign.h"
#include "model/Modality.h"
#include "model/Question.h"
#include "model/RecordMakers.h"
#include "model/Volume.h"
#include "res/CommandIds.h"
#include "support/views/GridDrag.h"
#include "views/ReconColours.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/OverviewBar.h"
#include "widgets/Screenshots.h"

#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <functional>

using namespace pelko_wave;
using Page = CRightReconciliationPage;

// Drags, pick modes and confirmations of the reconciliation page, on the page of
// QuestionPageTestSupport.h.
class PageDragPickTest : public CQuestionPageTest
{
protected:
    CWaveGridCtrl& Questions() { return *page.GetQuestionGrid(); }
    CWaveGridCtrl& Responses() { return *page.GetResponseGrid(); }

    // Starts a drag of the grid from the cell: whether the page let it start.
    bool StartDrag(CWaveGridCtrl& grid, int row, int col)
    {
        grid.SetFocusCell(row, col);
        grid.SetSelectedRange(row, col, row, col);
        grid.StartDrag();
        return grid.GetDragSourceCell() == CCellID(row, col);
    }
    // The pointer shown over the grid's viewport after the mouse moved onto the cell.
    Qt::CursorShape HoverShape(CWaveGridCtrl& grid, int row, int col)
    {
        const CPoint point = Centre(grid, row, col);
        QTest::mouseMove(grid.viewport(), QPoint(point.x, point.y));
        return grid.viewport()->cursor().shape();
    }
    // The response rows of REGION: North/North, South/South, West/-, Central/-, -/East,
    // -/Middle.
    void SelectRegion() { SelectRow(Row("REGION", "REGION")); }
    // Starts an interaction of the kind as the user does, REGION's row current: the picks by
    // their commands from the focus cell (then the pointer moved over the grid), the drags from
    // a cell of what they drag.
    void Begin(EInteraction kind)
    {
        const CCellID region(Row("REGION", "REGION"), Page::QColSourceShortcut);
        switch (kind) {
        case EInteraction::QuestionPick:
            page.SelectQuestionRow(region.row, region.col);
            page.OnCommand(ID_QUESTION_REMATCH);
            HoverShape(Questions(), region.row, region.col);
            HoverShape(Questions(), Row("SPARE", "-"), Page::QColShortcut);
            break;
        case EInteraction::ResponsePick:
            page.SelectResponseRow(ResponseRow("-", "East"), Page::RColSourceCaption);
            page.OnCommand(ID_RESPONSE_REMATCH);
            HoverShape(Responses(), ResponseRow("-", "East"), Page::RColSourceCaption);
            HoverShape(Responses(), ResponseRow("West", "-"), Page::RColCaption);
            break;
        case EInteraction::MergePick:
            page.SelectResponseRow(ResponseRow("West", "-"), Page::RColCaption);
            page.OnCommand(ID_RESPONSE_MERGE);
            HoverShape(Responses(), ResponseRow("West", "-"), Page::RColCaption);
            HoverShape(Responses(), ResponseRow("North", "North"), Page::RColCaption);
            break;
        case EInteraction::QuestionDrag:
            EXPECT_TRUE(StartDrag(Questions(), region.row, region.col));
            break;
        case EInteraction::ResponseRematchDrag:
            EXPECT_TRUE(StartDrag(Responses(), ResponseRow("-", "East"), Page::RColSourceCaption));
            break;
        case EInteraction::ResponseMergeDrag:
            EXPECT_TRUE(StartDrag(Responses(), ResponseRow("West", "-"), Page::RColCaption));
            break;
        }
    }
    // The kinds of interactions the page's queries say are under way.
    QStringList UnderWay()
    {
        const std::pair<const char*, bool> queries[] = {
            {"question pick", recon_test::IsQuestionPickOn(page)},
            {"response pick", recon_test::IsResponsePickOn(page)},
            {"merge pick", recon_test::IsMergePickOn(page)},
            {"question drag", recon_test::IsQuestionDragOn(page)},
            {"re-match drag", recon_test::IsRematchDragOn(page)},
            {"duplicate drag", recon_test::IsMergeDragOn(page)}};
        QStringList on;
        for (const auto& [name, isOn] : queries)
            if (isOn)
                on << QLatin1String(name);
        return on;
    }
    static constexpr EInteraction kKinds[] = {
        EInteraction::QuestionPick,        EInteraction::ResponsePick,
        EInteraction::MergePick,           EInteraction::QuestionDrag,
        EInteraction::ResponseRematchDrag, EInteraction::ResponseMergeDrag};
    static const char* Name(EInteraction kind)
    {
        const char* const names[] = {"question pick", "response pick", "merge pick",
                                     "question drag", "re-match drag", "duplicate drag"};
        return names[int(kind)];
    }
};

TEST_F(PageDragPickTest, TheFixtureShowsItsRows)
{
    EXPECT_EQ(Rows(), QStringList({"AGE/AGE/Online", "AGE/AGE/Phone", "REGION/REGION/Online",
                                   "BRAND/BRAND/Online", "SPARE/-/-", "FRESH/FRESH/Online",
                                   "OLD/-/-", "NUM/-/-", "LOOP/LOOP/Phone", "INLOOP/INLOOP/Phone",
                                   "-/EXTRA/Online", "-/NEWQ/Phone"}));
    SelectRegion();
    EXPECT_EQ(ResponseRows(), QStringList({"North/North", "South/South", "West/-", "Central/-",
                                           "-/East", "-/Middle"}));
}

TEST_F(PageDragPickTest, DragsStartOnlyFromSourceCellsAndFreeCampaignResponses)
{
    // Central is merged into South in Online.
    Campaign().AddModalityMerging(MakeModalityMerging(*Campaign().GetModalityById(112),
                                                      *Campaign().GetModalityById(114), *online));
    struct SCase
    {
        bool QuestionGrid;
        QString Campaign;
        QString Source;
        int Col;
        bool Starts;
        const char* Why;
    };
    const SCase cases[] = {
        {true, "AGE", "AGE", Page::QColSourceShortcut, true, "a matched source question"},
        {true, "-", "EXTRA", Page::QColSourceCode, true, "an unmatched source question"},
        {true, "-", "EXTRA", Page::QColSourceLongCaption, true, "its long caption"},
        {true, "AGE", "AGE", Page::QColShortcut, false, "the campaign side"},
        {true, "AGE", "AGE", Page::QColVolume, false, "the volume column"},
        {true, "SPARE", "-", Page::QColSourceShortcut, false, "a row without source question"},
        {false, "North", "North", Page::RColSourceCaption, true, "a matched source response"},
        {false, "-", "East", Page::RColSourceCode, true, "an unmatched source response"},
        {false, "North", "North", Page::RColCaption, true, "a free campaign response"},
        {false, "West", "-", Page::RColCode, true, "a free unmatched campaign response"},
        {false, "South", "South", Page::RColCaption, false, "a merge master"},
        {false, "South", "South", Page::RColSourceEntryCode, true, "the master's source"},
        {false, "Central (merged to \"South\")", "-", Page::RColCaption, false, "a merged child"},
        {false, "West", "-", Page::RColVolume, false, "the volume column"},
        {false, "-", "East", Page::RColCaption, false, "a row without campaign response"},
    };
    for (const SCase& test : cases) {
        CWaveGridCtrl& grid = test.QuestionGrid ? Questions() : Responses();
        // A question drag leaves the question grid's focus row the current one.
        if (!test.QuestionGrid)
            SelectRegion();
        const int row = test.QuestionGrid ? Row(test.Campaign, test.Source)
                                          : ResponseRow(test.Campaign, test.Source);
        ASSERT_GE(row, kFirst) << test.Why;
        EXPECT_EQ(StartDrag(grid, row, test.Col), test.Starts) << test.Why;
        if (test.QuestionGrid) {
            EXPECT_EQ(recon_test::IsQuestionDragOn(page), test.Starts) << test.Why;
            // The drag's source cell is where a drop takes the source question from.
            if (test.Starts) {
                EXPECT_EQ(recon_test::GetQuestionPickCell(page), CCellID(row, test.Col))
                    << test.Why;
            }
            Questions().OnDragLeave();
            EXPECT_FALSE(recon_test::IsQuestionDragOn(page));
        } else {
            const bool source = test.Col >= Page::RColSourceCode;
            EXPECT_EQ(recon_test::IsResponseDragOn(page), test.Starts) << test.Why;
            EXPECT_EQ(recon_test::IsRematchDragOn(page), test.Starts && source) << test.Why;
            EXPECT_EQ(recon_test::IsMergeDragOn(page), test.Starts && !source) << test.Why;
            if (test.Starts) {
                EXPECT_EQ(source ? recon_test::GetResponsePickCell(page)
                                 : recon_test::GetDraggedCampaignResponseCell(page),
                          CCellID(row, test.Col))
                    << test.Why;
            }
        }
    }
}

TEST_F(PageDragPickTest, WhileAQuestionIsDraggedTheCellUnderThePointerShowsWhetherItTakesTheDrop)
{
    page.resize(1000, 600);
    page.show();
    CWaveGridCtrl& grid = Questions();
    // Cells of the grid drawn with the drop highlight.
    const auto highlighted = [&grid] {
        QStringList cells;
        for (int row = 0; row < grid.GetRowCount(); ++row)
            for (int col = 0; col < grid.GetColumnCount(); ++col)
                if (grid.GetCellState(row, col) & GVIS_DROPHILITED)
                    cells << QStringLiteral("%1,%2").arg(row).arg(col);
        return cells.join(u' ');
    };
    // The colour painted beside the cell's text, inside its frame.
    const auto painted = [&grid](const CCellID& cell) {
        CRect rect;
        EXPECT_TRUE(grid.GetCellRect(cell.row, cell.col, rect));
        const QImage image = shots::Grab(*grid.viewport());
        return shots::PixelAt(image, rect.right - 6, (rect.top + rect.bottom) / 2);
    };
    const auto spot = [&](const CCellID& cell) { return Centre(grid, cell.row, cell.col); };

    // EXTRA, a closed source question alone, dragged by its shortcut.
    const CCellID from(Row("-", "EXTRA"), Page::QColSourceShortcut);
    ASSERT_TRUE(StartDrag(grid, from.row, from.col));
    QMimeData data;
    SetDragPayload(grid, data);
    // The grid follows the drag from its entry, over the row it started from, which takes
    // nothing.
    const SDragAnswer entered = SendDragEvent(grid, QEvent::DragEnter, spot(from), data);
    EXPECT_TRUE(entered.Accepted);
    EXPECT_EQ(entered.Action, Qt::IgnoreAction);
    EXPECT_EQ(highlighted(), QString());

    struct SCase
    {
        QString Campaign, Source;
        int Col;
        bool Takes;
        const char* Why;
    };
    const SCase cases[] = {
        {"SPARE", "-", Page::QColShortcut, true, "a closed question's campaign side"},
        {"SPARE", "-", Page::QColSourceShortcut, true, "its empty source side"},
        {"SPARE", "-", Page::QColVolume, true, "its volume"},
        {"REGION", "REGION", Page::QColSourceCode, true, "a matched question's source side"},
        {"AGE", "AGE", Page::QColShortcut, false, "a numeric question"},
        {"OLD", "-", Page::QColSourceShortcut, false, "a question removed in the wave"},
        {"-", "EXTRA", Page::QColShortcut, false, "its own row"},
        {"-", "NEWQ", Page::QColSourceShortcut, false, "a source question alone"},
    };
    for (const SCase& test : cases) {
        const CCellID cell(Row(test.Campaign, test.Source), test.Col);
        ASSERT_GE(cell.row, kFirst) << test.Why;
        const SDragAnswer moved = SendDragEvent(grid, QEvent::DragMove, spot(cell), data);
        // The pointer shows a move where the drop is taken, the "no drop" sign elsewhere.
        EXPECT_EQ(moved.Accepted, test.Takes) << test.Why;
        EXPECT_EQ(moved.Action, test.Takes ? Qt::MoveAction : Qt::IgnoreAction) << test.Why;
        // Only a cell that takes the drop is highlighted, and a drop goes to it alone.
        EXPECT_EQ(highlighted(),
                  test.Takes ? QStringLiteral("%1,%2").arg(cell.row).arg(cell.col) : QString())
            << test.Why;
        EXPECT_EQ(grid.GetLastDragOverCell(), test.Takes ? cell : CCellID()) << test.Why;
        const QColor colour = painted(cell);
        EXPECT_EQ(shots::ColourNear(colour, ReconQColor(recon_colours::DropTarget), 0), test.Takes)
            << test.Why << " " << qPrintable(colour.name());
    }
    // Ctrl changes only the action shown.
    const CCellID spare(Row("SPARE", "-"), Page::QColShortcut);
    EXPECT_EQ(SendDragEvent(grid, QEvent::DragMove, spot(spare), data, Qt::ControlModifier).Action,
              Qt::CopyAction);

    // Leaving the grid takes the highlight away; coming back shows it again.
    SendDragLeave(grid);
    EXPECT_EQ(highlighted(), QString());
    EXPECT_FALSE(recon_test::IsQuestionDragOn(page));
    SendDragEvent(grid, QEvent::DragEnter, spot(spare), data);
    EXPECT_EQ(highlighted(), QStringLiteral("%1,%2").arg(spare.row).arg(spare.col));

    // A drop on a cell that refused it asks nothing, changes nothing and ends the drag.
    const QString before = Dump();
    const CCellID age(Row("AGE", "AGE"), Page::QColShortcut);
    SendDragEvent(grid, QEvent::DragMove, spot(age), data);
    const SDragAnswer dropped = SendDragEvent(grid, QEvent::Drop, spot(age), data);
    EXPECT_FALSE(dropped.Accepted);
    EXPECT_TRUE(windows.Prompts.isEmpty());
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(highlighted(), QString());
    EXPECT_EQ(recon_test::GetQuestionPickCell(page), CCellID());
}

TEST_F(PageDragPickTest, CellsAreNeverEditedInPlace)
{
    for (CWaveGridCtrl* grid : {&Questions(), &Responses()})
        EXPECT_EQ(grid->NotifyParent(kFirst, 4, GVN_BEGINLABELEDIT), -1);
}

TEST_F(PageDragPickTest, AQuestionDragIsTakenOnlyByACompatibleCampaignQuestion)
{
    struct SCase
    {
        QString FromCampaign, FromSource;
        QString ToCampaign, ToSource;
        int ToCol;
        int Problems;
        const char* Why;
        // The target is that many rows below the first row of its shortcuts.
        int Below = 0;
    };
    const int loops = recon_edits::RematchLoops, removed = recon_edits::RematchRemoved;
    const int elementType = recon_edits::RematchElementType,
              questionType = recon_edits::RematchQuestionType;
    const SCase cases[] = {
        {"AGE", "AGE", "NUM", "-", Page::QColShortcut, 0, "a numeric question"},
        {"AGE", "AGE", "NUM", "-", Page::QColCode, 0, "its code column"},
        {"AGE", "AGE", "AGE", "AGE", Page::QColLongCaption, 0, "its own question elsewhere", 1},
        {"AGE", "AGE", "SPARE", "-", Page::QColShortcut, questionType, "a closed question"},
        {"-", "EXTRA", "OLD", "-", Page::QColShortcut, removed, "removed in the wave"},
        {"AGE", "AGE", "INLOOP", "INLOOP", Page::QColShortcut, loops, "inside a loop"},
        {"-", "EXTRA", "LOOP", "LOOP", Page::QColShortCaption, loops | elementType, "a loop"},
        {"AGE", "AGE", "NUM", "-", Page::QColSourceShortcut, 0, "its source side"},
        {"AGE", "AGE", "NUM", "-", Page::QColVolume, 0, "its volume"},
        {"AGE", "AGE", "NUM", "-", Page::QColNumber, recon_edits::RematchNotSideColumn,
         "its row number"},
        {"AGE", "AGE", "NUM", "-", Page::QColState, 0, "the state image"},
        {"AGE", "AGE", "-", "NEWQ", Page::QColShortcut, -1, "no campaign question"},
    };
    for (const SCase& test : cases) {
        const int from = Row(test.FromCampaign, test.FromSource);
        const int to = Row(test.ToCampaign, test.ToSource) + test.Below;
        ASSERT_GE(from, kFirst) << test.Why;
        ASSERT_GE(to, kFirst) << test.Why;
        ASSERT_NE(from, to) << test.Why;
        const CCellID source(from, Page::QColSourceShortcut);
        const CCellID target(to, test.ToCol);
        EXPECT_EQ(recon_edits::QuestionRematchProblems(page.Items(), source, target), test.Problems)
            << test.Why;
        // During a drag the grid asks the page about the cell under the pointer.
        ASSERT_TRUE(StartDrag(Questions(), from, Page::QColSourceShortcut)) << test.Why;
        QMimeData data;
        data.setData(Questions().GetDragFormat(), QByteArray(1, '\0'));
        const DROPEFFECT effect =
            Questions().OnDragOver(&data, {}, Centre(Questions(), to, test.ToCol));
        EXPECT_EQ(effect != DROPEFFECT_NONE, test.Problems == 0) << test.Why;
        Questions().OnDragLeave();
    }
    // The dragged question's own row takes nothing, on either side: a drop there would change
    // nothing.
    const int age = Row("AGE", "AGE");
    ASSERT_TRUE(StartDrag(Questions(), age, Page::QColSourceShortcut));
    QMimeData data;
    data.setData(Questions().GetDragFormat(), QByteArray(1, '\0'));
    for (int col : {Page::QColShortcut, Page::QColSourceLongCaption})
        EXPECT_EQ(Questions().OnDragOver(&data, {}, Centre(Questions(), age, col)), DROPEFFECT_NONE)
            << col;
    Questions().OnDragLeave();
}

TEST_F(PageDragPickTest, AResponseDragIsTakenWhereTheResponseCanGo)
{
    // West is removed in wave 2 (still listed); Central in wave 1 is gone from the list.
    Campaign().GetModalityById(113)->SetDeletionWaveId(2);
    SelectRegion();
    ASSERT_EQ(ResponseRows(), QStringList({"North/North", "South/South", "West/-", "Central/-",
                                           "-/East", "-/Middle"}));
    QMimeData data;
    data.setData(Responses().GetDragFormat(), QByteArray(1, '\0'));
    const auto takes = [&](int row, int col) {
        const bool taken =
            Responses().OnDragOver(&data, {}, Centre(Responses(), row, col)) != DROPEFFECT_NONE;
        Responses().OnDragLeave();
        return taken;
    };
    // A source response: onto the campaign side of a response alive after the wave.
    ASSERT_TRUE(StartDrag(Responses(), ResponseRow("-", "East"), Page::RColSourceCaption));
    EXPECT_TRUE(takes(ResponseRow("North", "North"), Page::RColCaption));
    EXPECT_TRUE(takes(ResponseRow("Central", "-"), Page::RColEntryCode));
    EXPECT_FALSE(takes(ResponseRow("West", "-"), Page::RColCaption)) << "removed in the wave";
    EXPECT_FALSE(takes(ResponseRow("Central", "-"), Page::RColSourceCaption)) << "source side";
    EXPECT_FALSE(takes(ResponseRow("-", "Middle"), Page::RColCaption)) << "no campaign response";
    // A matched source response: not onto the row it came from, where a drop changes nothing.
    ASSERT_TRUE(StartDrag(Responses(), ResponseRow("North", "North"), Page::RColSourceCaption));
    EXPECT_FALSE(takes(ResponseRow("North", "North"), Page::RColCaption)) << "its own row";
    EXPECT_TRUE(takes(ResponseRow("South", "South"), Page::RColCaption));

    // A campaign response: onto another one it may be merged with.
    ASSERT_TRUE(StartDrag(Responses(), ResponseRow("Central", "-"), Page::RColCaption));
    EXPECT_TRUE(takes(ResponseRow("West", "-"), Page::RColCaption));
    EXPECT_FALSE(takes(ResponseRow("Central", "-"), Page::RColCaption)) << "its own row";
    EXPECT_FALSE(takes(ResponseRow("North", "North"), Page::RColSourceCode)) << "source side";
    // Two responses both matched in Online cannot be merged there.
    ASSERT_TRUE(StartDrag(Responses(), ResponseRow("North", "North"), Page::RColCaption));
    EXPECT_FALSE(takes(ResponseRow("South", "South"), Page::RColCaption));
    EXPECT_TRUE(takes(ResponseRow("West", "-"), Page::RColCaption));
}

TEST_F(PageDragPickTest, TheQuestionConfirmationNamesEachMatchingChanged)
{
    // The captions reach the box as typed.
    Campaign().GetQuestionById(16)->SetShortcut(QStringLiteral("N%s<b>"));
    Load();
    struct SCase
    {
        QString FromCampaign, FromSource, ToCampaign, ToSource;
        QString Text;
    };
    const QString close = QStringLiteral("\nAre you sure you want to continue?");
    const auto breaks = [](const QString& campaign, const QString& source) {
        return QStringLiteral("• Break question matching between campaign question \"%1\" and "
                              "source question \"%2\"\n")
            .arg(campaign, source);
    };
    const auto adds = [](const QString& campaign, const QString& source) {
        return QStringLiteral("• Add question matching between campaign question \"%1\" and "
                              "source question \"%2\"\n")
            .arg(campaign, source);
    };
    const SCase cases[] = {
        {"AGE", "AGE", "AGE", "AGE",
         breaks("AGE", "AGE") + breaks("AGE", "AGE") + adds("AGE", "AGE")},
        {"-", "EXTRA", "REGION", "REGION", breaks("REGION", "REGION") + adds("REGION", "EXTRA")},
        {"AGE", "AGE", "N%s<b>", "-", breaks("AGE", "AGE") + adds("N%s<b>", "AGE")},
        {"-", "EXTRA", "SPARE", "-", adds("SPARE", "EXTRA")},
    };
    for (const SCase& test : cases) {
        windows.Prompts.clear();
        windows.QueueAnswers({IDNO});
        const CCellID dragged(Row(test.FromCampaign, test.FromSource), Page::QColSourceShortcut);
        const CCellID target(Row(test.ToCampaign, test.ToSource), Page::QColShortcut);
        EXPECT_FALSE(recon_edits::ConfirmQuestionRematch(page.Items(), dragged, target));
        ASSERT_EQ(windows.Prompts.size(), 1);
        EXPECT_EQ(windows.Prompts[0], test.Text + close);
        EXPECT_EQ(windows.PromptTypes.back(), unsigned(MB_YESNO | MB_ICONQUESTION));
    }
    windows.QueueAnswers({IDYES});
    EXPECT_TRUE(recon_edits::ConfirmQuestionRematch(
        page.Items(), CCellID(Row("-", "EXTRA"), Page::QColSourceCode),
        CCellID(Row("SPARE", "-"), Page::QColShortcut)));
}

TEST_F(PageDragPickTest, TheResponseConfirmationsNameEachMatchingChanged)
{
    SelectRegion();
    const QString close = QStringLiteral("\nAre you sure you want to continue?");
    const auto breaks = [](const QString& campaign, const QString& source) {
        return QStringLiteral("• Break response matching between campaign response \"%1\" and "
                              "source response \"%2\"\n")
            .arg(campaign, source);
    };
    const auto adds = [](const QString& campaign, const QString& source) {
        return QStringLiteral("• Add response matching between campaign response \"%1\" and "
                              "source response \"%2\"\n")
            .arg(campaign, source);
    };
    // The response a duplicate drop removes with the one it duplicates, and the one that takes
    // its source response, with their entry codes.
    const auto removes = [](const QString& campaign, const QString& kept) {
        return QStringLiteral("• Remove the campaign response '%1' (entry code %2) as a "
                              "duplicate of the campaign response '%3' (entry code %4).\n")
            .arg(campaign, campaign.left(1).toLower(), kept, kept.left(1).toLower());
    };
    const auto takes = [](const QString& campaign, const QString& source) {
        return QStringLiteral("• Add response matching between campaign response \"%1\" (entry "
                              "code %2) and source response \"%3\"\n")
            .arg(campaign, campaign.left(1).toLower(), source);
    };
    // Each response with its entry code.
    const auto merges = [](const QString& merged, const QString& master) {
        return QStringLiteral("• Merge campaign response \"%1\" (entry code %2) into campaign "
                              "response \"%3\" (entry code %4)\n")
            .arg(merged, merged.left(1).toLower(), master, master.left(1).toLower());
    };
    const auto cell = [this](const QString& campaign, const QString& source) {
        return CCellID(ResponseRow(campaign, source), Page::RColCaption);
    };
    const CCellID north = cell("North", "North"), south = cell("South", "South");
    const CCellID west = cell("West", "-"), central = cell("Central", "-");
    const CCellID east = cell("-", "East");
    enum EKind
    {
        SourceDrop,
        CampaignDrop,
        Merge
    };
    struct SCase
    {
        EKind Kind;
        CCellID Dragged, Target;
        QString Text; // empty: nothing is asked
    };
    const SCase cases[] = {
        {SourceDrop, north, south,
         breaks("South", "South") + breaks("North", "North") + adds("South", "North") + close},
        {SourceDrop, east, south, breaks("South", "South") + adds("South", "East") + close},
        {SourceDrop, north, west, breaks("North", "North") + adds("West", "North") + close},
        {SourceDrop, east, west, adds("West", "East") + close},
        {CampaignDrop, north, south, breaks("North", "North") + removes("North", "South") + close},
        {CampaignDrop, west, south, removes("West", "South") + close},
        {CampaignDrop, north, west,
         breaks("North", "North") + takes("West", "North") + removes("North", "West") + close},
        {CampaignDrop, west, central, removes("West", "Central") + close},
        {CampaignDrop, west, east, QString()},
        {Merge, west, north, merges("West", "North") + close},
        {Merge, south, north, breaks("South", "South") + merges("South", "North") + close},
    };
    for (const SCase& test : cases) {
        windows.Prompts.clear();
        windows.QueueAnswers({IDYES});
        bool answer = false;
        if (test.Kind == SourceDrop)
            answer = recon_edits::ConfirmResponseRematch(page.Items(), test.Dragged, test.Target);
        else if (test.Kind == CampaignDrop)
            answer = recon_edits::ConfirmDuplicateRemoval(page.Items(), test.Dragged, test.Target);
        else
            answer = recon_edits::ConfirmMerge(page.Items(), test.Dragged, test.Target);
        EXPECT_EQ(answer, !test.Text.isEmpty()) << qPrintable(test.Text);
        EXPECT_EQ(windows.Prompts.join(QString()), test.Text);
    }
}

TEST_F(PageDragPickTest, AMergeConfirmationTellsResponsesOfOneCaptionApartByTheirEntryCodes)
{
    SelectRegion();
    const CCellID west(ResponseRow("West", "-"), Page::RColCaption);
    const CCellID north(ResponseRow("North", "North"), Page::RColCaption);
    // West is captioned "North" as well and has no entry code: the page shows its place.
    CModality* renamed = Campaign().GetModalityById(113);
    renamed->SetShortCaption(recon_test::kLanguage, QStringLiteral("North"));
    renamed->SetEntryCode(QString());
    windows.QueueAnswers({IDYES});
    EXPECT_TRUE(recon_edits::ConfirmMerge(page.Items(), west, north));
    ASSERT_EQ(windows.Prompts.size(), 1);
    EXPECT_EQ(windows.Prompts[0],
              QStringLiteral("• Merge campaign response \"North\" (entry code [3]) into campaign "
                             "response \"North\" (entry code n)\n\nAre you sure you want to "
                             "continue?"));
}

// Two responses of one caption: the duplicate's confirmation names the one removed and the one it
// duplicates, which stays (and takes its source response), and tells them apart by their entry
// codes.
TEST_F(PageDragPickTest, ADuplicateConfirmationTellsResponsesOfOneCaptionApartByTheirEntryCodes)
{
    SelectRegion();
    const CCellID west(ResponseRow("West", "-"), Page::RColCaption);
    const CCellID north(ResponseRow("North", "North"), Page::RColCaption);
    const CCellID south(ResponseRow("South", "South"), Page::RColCaption);
    // West is captioned "North" as well and has no entry code: the page shows its place.
    CModality* renamed = Campaign().GetModalityById(113);
    renamed->SetShortCaption(recon_test::kLanguage, QStringLiteral("North"));
    renamed->SetEntryCode(QString());
    const QString close = QStringLiteral("\nAre you sure you want to continue?");
    const struct
    {
        CCellID Dragged, Target;
        QString Text;
    } cases[] = {
        {west, north,
         QStringLiteral("• Remove the campaign response 'North' (entry code [3]) as a duplicate "
                        "of the campaign response 'North' (entry code n).\n")},
        {north, west,
         QStringLiteral("• Break response matching between campaign response \"North\" and "
                        "source response \"North\"\n"
                        "• Add response matching between campaign response \"North\" (entry code "
                        "[3]) and source response \"North\"\n"
                        "• Remove the campaign response 'North' (entry code n) as a duplicate of "
                        "the campaign response 'North' (entry code [3]).\n")},
        {north, south,
         QStringLiteral("• Break response matching between campaign response \"North\" and "
                        "source response \"North\"\n"
                        "• Remove the campaign response 'North' (entry code n) as a duplicate of "
                        "the campaign response 'South' (entry code s).\n")},
    };
    for (const auto& c : cases) {
        windows.Prompts.clear();
        windows.QueueAnswers({IDNO});
        EXPECT_FALSE(recon_edits::ConfirmDuplicateRemoval(page.Items(), c.Dragged, c.Target));
        ASSERT_EQ(windows.Prompts.size(), 1);
        EXPECT_EQ(windows.Prompts[0], c.Text + close);
    }
}

TEST_F(PageDragPickTest, PickModesShowWhereTheyMayEndAndEscEndsThem)
{
    // Re-match Source Question... from the focus cell.
    page.SelectQuestionRow(Row("AGE", "AGE"), Page::QColSourceShortcut);
    page.OnCommand(ID_QUESTION_REMATCH);
    ASSERT_TRUE(recon_test::IsQuestionPickOn(page));
    EXPECT_EQ(recon_test::GetQuestionPickCell(page),
              CCellID(Row("AGE", "AGE"), Page::QColSourceShortcut));
    EXPECT_EQ(HoverShape(Questions(), Row("NUM", "-"), Page::QColShortcut), Qt::PointingHandCursor);
    EXPECT_EQ(recon_test::GetPickCursor(page), Qt::PointingHandCursor);
    EXPECT_EQ(HoverShape(Questions(), Row("SPARE", "-"), Page::QColShortcut), Qt::ForbiddenCursor);
    QTest::keyClick(&Questions(), Qt::Key_Escape);
    EXPECT_FALSE(recon_test::IsQuestionPickOn(page));
    EXPECT_EQ(recon_test::GetQuestionPickCell(page), CCellID());
    EXPECT_EQ(recon_test::GetPickCursor(page), std::nullopt);
    EXPECT_EQ(Questions().viewport()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(HoverShape(Questions(), Row("NUM", "-"), Page::QColShortcut), Qt::ArrowCursor);

    // The response pick and merge modes, and a duplicate-merge drag that Esc leaves alone.
    SelectRegion();
    page.SelectResponseRow(ResponseRow("-", "East"), Page::RColSourceCaption);
    page.StartResponsePick();
    EXPECT_EQ(HoverShape(Responses(), ResponseRow("West", "-"), Page::RColCaption),
              Qt::PointingHandCursor);
    EXPECT_EQ(HoverShape(Responses(), ResponseRow("-", "Middle"), Page::RColCaption),
              Qt::ForbiddenCursor);
    page.StartMergePick();
    EXPECT_EQ(recon_test::GetMergePickCell(page),
              CCellID(ResponseRow("-", "East"), Page::RColSourceCaption));
    ASSERT_TRUE(StartDrag(Responses(), ResponseRow("West", "-"), Page::RColCaption));
    ASSERT_TRUE(recon_test::IsMergeDragOn(page));
    QTest::keyClick(&Responses(), Qt::Key_Escape);
    EXPECT_FALSE(recon_test::IsResponsePickOn(page));
    EXPECT_FALSE(recon_test::IsMergePickOn(page));
    EXPECT_TRUE(recon_test::IsMergeDragOn(page));
    EXPECT_EQ(Responses().viewport()->cursor().shape(), Qt::ArrowCursor);
    // The duplicate-merge drag ends with the pick modes.
    page.EndPickModes();
    EXPECT_FALSE(recon_test::IsMergeDragOn(page));
    EXPECT_EQ(recon_test::GetResponsePickCell(page), CCellID());

    // Without a mode the pointer is the grid's own.
    EXPECT_EQ(HoverShape(Responses(), ResponseRow("West", "-"), Page::RColCaption),
              Qt::ArrowCursor);
    EXPECT_EQ(recon_test::GetPickCursor(page), std::nullopt);
}

TEST_F(PageDragPickTest, AClickWhereThePickedQuestionCannotGoListsTheReasons)
{
    const QString head =
        QStringLiteral("The campaign and source questions could not be rematched for the following "
                       "reason(s):\t\n");
    const QString loops = QStringLiteral("  • The questions have different loop hierarchies\n");
    const QString removed = QStringLiteral("  • The campaign question has been removed\n");
    const QString elements =
        QStringLiteral("  • The variables are of different and incompatible types\n");
    const QString types =
        QStringLiteral("  • The questions are of different and incompatible types\n");
    struct SCase
    {
        QString Campaign, Source;
        int Col;
        QString Text; // empty: no box
    };
    const SCase cases[] = {
        {"OLD", "-", Page::QColShortcut, head + removed + types},
        {"LOOP", "LOOP", Page::QColLongCaption, head + loops + elements + types},
        {"INLOOP", "INLOOP", Page::QColCode, head + loops},
        // The row's source side counts as the row, and its number as no side.
        {"SPARE", "-", Page::QColSourceShortcut, head + types},
        {"SPARE", "-", Page::QColNumber, QString()},
        {"-", "EXTRA", Page::QColShortcut, QString()},
    };
    for (const SCase& test : cases) {
        page.SelectQuestionRow(Row("AGE", "AGE"), Page::QColSourceShortcut);
        page.OnCommand(ID_QUESTION_REMATCH);
        windows.Prompts.clear();
        windows.PromptTypes.clear();
        const int row = Row(test.Campaign, test.Source);
        ASSERT_GE(row, kFirst) << qPrintable(test.Campaign);
        const CPoint point = Centre(Questions(), row, test.Col);
        QTest::mouseClick(Questions().viewport(), Qt::LeftButton, {}, QPoint(point.x, point.y));
        EXPECT_EQ(windows.Prompts.join(QString()), test.Text) << qPrintable(test.Campaign);
        // One box, for information, where the click lists reasons.
        EXPECT_EQ(windows.PromptTypes, test.Text.isEmpty()
                                           ? std::vector<unsigned>()
                                           : std::vector<unsigned>{MB_OK | MB_ICONINFORMATION})
            << qPrintable(test.Campaign);
        // The click ends the mode whatever came of it.
        EXPECT_FALSE(recon_test::IsQuestionPickOn(page));
    }
    EXPECT_EQ(Rows().size(), 12);
}

// Up or Down, then Enter, ends a pick mode on the row the keyboard is on as a click on the row's
// campaign item does: where the item cannot go the same reasons, where it can the same
// confirmation and the same command, on its own row nothing. Enter elsewhere leaves the mode
// under way, and Esc ends it asking nothing.
TEST_F(PageDragPickTest, EnterPicksTheRowTheKeyboardIsOnAsAClickThereDoes)
{
    struct SCase
    {
        EInteraction Kind;
        // The question or response row it starts on, and the row picked.
        QString FromCampaign, FromSource, ToCampaign, ToSource;
        bool Acts;
    };
    const SCase cases[] = {
        {EInteraction::QuestionPick, "-", "NEWQ", "NUM", "-", true},
        {EInteraction::QuestionPick, "AGE", "AGE", "OLD", "-", false},
        {EInteraction::QuestionPick, "LOOP", "LOOP", "REGION", "REGION", false},
        {EInteraction::QuestionPick, "-", "EXTRA", "-", "EXTRA", false},
        {EInteraction::ResponsePick, "-", "East", "Central", "-", true},
        {EInteraction::ResponsePick, "-", "East", "-", "Middle", false},
        {EInteraction::MergePick, "West", "-", "North", "North", true},
        {EInteraction::MergePick, "West", "-", "-", "East", false},
    };
    // Starts the mode as its command does, on the row's cell of what it moves, and gives the
    // grid of the mode.
    const auto start = [this](const SCase& test) -> CWaveGridCtrl& {
        Load();
        if (test.Kind == EInteraction::QuestionPick) {
            page.SelectQuestionRow(Row(test.FromCampaign, test.FromSource),
                                   Page::QColSourceShortcut);
            page.OnCommand(ID_QUESTION_REMATCH);
            return Questions();
        }
        SelectRegion();
        const bool merge = test.Kind == EInteraction::MergePick;
        page.SelectResponseRow(ResponseRow(test.FromCampaign, test.FromSource),
                               merge ? Page::RColCaption : Page::RColSourceCaption);
        page.OnCommand(merge ? ID_RESPONSE_MERGE : ID_RESPONSE_REMATCH);
        return Responses();
    };
    const auto target = [this](const SCase& test) {
        return test.Kind == EInteraction::QuestionPick
                   ? Row(test.ToCampaign, test.ToSource)
                   : ResponseRow(test.ToCampaign, test.ToSource);
    };
    // What came of the pick: what was asked or told, the steps run, the campaign, and what is
    // still under way.
    struct SOutcome
    {
        QStringList Prompts;
        std::vector<unsigned> Types;
        int Steps = 0;
        QString Campaign;
        QStringList UnderWay;
    };
    const auto expectSame = [](const SOutcome& outcome, const SOutcome& expected) {
        EXPECT_EQ(outcome.Prompts, expected.Prompts);
        EXPECT_EQ(outcome.Types, expected.Types);
        EXPECT_EQ(outcome.Steps, expected.Steps);
        EXPECT_EQ(outcome.Campaign, expected.Campaign);
        EXPECT_EQ(outcome.UnderWay, expected.UnderWay);
    };
    const auto outcome = [this] {
        SOutcome outcome{windows.Prompts, windows.PromptTypes,
                         app.GetCommandHistory().GetUndoCount(), Dump(), UnderWay()};
        windows.Prompts.clear();
        windows.PromptTypes.clear();
        while (app.GetCommandHistory().CanUndo())
            EXPECT_TRUE(app.Undo());
        return outcome;
    };
    // Moves the grid's keyboard to the row by the arrow keys.
    const auto moveTo = [](CWaveGridCtrl& grid, int row) {
        for (int keys = 0; keys < 20 && grid.GetFocusCell().row != row; ++keys)
            QTest::keyClick(&grid, grid.GetFocusCell().row < row ? Qt::Key_Down : Qt::Key_Up);
        return grid.GetFocusCell().row == row;
    };
    const QString campaign = Dump();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const SCase& test = cases[i];
        SCOPED_TRACE(QStringLiteral("%1 from %2/%3 to %4/%5")
                         .arg(QLatin1String(Name(test.Kind)), test.FromCampaign, test.FromSource,
                              test.ToCampaign, test.ToSource)
                         .toStdString());
        windows.QueueAnswers({IDYES, IDYES});
        CWaveGridCtrl& clicked = start(test);
        ASSERT_TRUE(IsPick(test.Kind) && UnderWay().size() == 1);
        const int row = target(test);
        ASSERT_GE(row, kFirst);
        const CPoint point = Centre(clicked, row,
                                    test.Kind == EInteraction::QuestionPick ? Page::QColShortcut
                                                                            : Page::RColCaption);
        QTest::mouseClick(clicked.viewport(), Qt::LeftButton, {}, QPoint(point.x, point.y));
        const SOutcome byClick = outcome();
        ASSERT_EQ(Dump(), campaign);
        EXPECT_EQ(byClick.Steps > 0, test.Acts);
        EXPECT_TRUE(byClick.UnderWay.isEmpty());

        windows.QueueAnswers({IDYES, IDYES});
        CWaveGridCtrl& keyed = start(test);
        ASSERT_TRUE(moveTo(keyed, target(test)));
        // The pick is still under way while the keyboard moves, and Enter of either key ends it.
        EXPECT_EQ(UnderWay().size(), 1);
        QTest::keyClick(&keyed, i % 2 ? Qt::Key_Enter : Qt::Key_Return,
                        i % 2 ? Qt::KeypadModifier : Qt::NoModifier);
        expectSame(outcome(), byClick);
        ASSERT_EQ(Dump(), campaign);
    }

    // Enter in the other grid, or sent to an overview bar, leaves the mode under way; Esc after
    // the keys ends it without a word.
    for (const SCase& test : {cases[0], cases[4], cases[6]}) {
        SCOPED_TRACE(Name(test.Kind));
        CWaveGridCtrl& grid = start(test);
        ASSERT_TRUE(moveTo(grid, target(test)));
        CWaveGridCtrl& other = &grid == &Questions() ? Responses() : Questions();
        const std::initializer_list<QWidget*> controls = {&other, page.GetQuestionBar(),
                                                          page.GetResponseBar()};
        for (QWidget* control : controls) {
            if (control == &other)
                other.setFocus(Qt::OtherFocusReason);
            QTest::keyClick(control, Qt::Key_Return);
            EXPECT_EQ(UnderWay().size(), 1) << control->metaObject()->className();
        }
        grid.setFocus(Qt::OtherFocusReason);
        QTest::keyClick(&grid, Qt::Key_Escape);
        expectSame(outcome(), SOutcome{{}, {}, 0, campaign, {}});
    }

    // The Enter that ends a pick goes no further into the grid, whose own Enter would bring the
    // row the keyboard is on back into view to edit it: a grid scrolled away from that row stays
    // where the user scrolled it.
    page.resize(1000, 240);
    for (const SCase& test : {cases[1], cases[5], cases[7]}) {
        SCOPED_TRACE(Name(test.Kind));
        CWaveGridCtrl& grid = start(test);
        const int row = target(test);
        ASSERT_TRUE(moveTo(grid, row));
        QScrollBar& scroll = *grid.verticalScrollBar();
        scroll.setValue(scroll.maximum());
        if (grid.IsCellVisible(row, grid.GetFocusCell().col))
            scroll.setValue(0);
        ASSERT_FALSE(grid.IsCellVisible(row, grid.GetFocusCell().col));
        const int scrolled = scroll.value();
        QTest::keyClick(&grid, Qt::Key_Return);
        EXPECT_EQ(scroll.value(), scrolled);
        EXPECT_EQ(grid.GetFocusCell().row, row);
        const SOutcome refused = outcome();
        EXPECT_EQ(refused.Prompts.size(), 1);
        EXPECT_EQ(refused.Steps, 0);
        EXPECT_TRUE(refused.UnderWay.isEmpty());
    }
    page.resize(1000, 600);
}

TEST_F(PageDragPickTest, AStepOfTheHistoryEndsEveryPickSoTheClickAfterItChangesNothing)
{
    // Each pick starts on a row below a row that the step's Undo takes away: the pick's row
    // number then names the item below the one picked.
    struct SCase
    {
        const char* Name;
        std::function<void()> Start;
        std::function<bool()> IsOn;
        std::function<void()> Click;
    };
    const auto click = [](CWaveGridCtrl& grid, int row, int col) {
        const CPoint point = Centre(grid, row, col);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(point.x, point.y));
    };
    const auto breakRow = [this](bool questionGrid, int row) {
        if (questionGrid) {
            page.SelectQuestionRow(row, Page::QColSourceShortcut);
            page.OnCommand(ID_QUESTION_BREAK_MATCHING);
        } else {
            page.SelectResponseRow(row, Page::RColSourceCaption);
            page.OnCommand(ID_RESPONSE_BREAK_MATCHING);
        }
    };
    const SCase cases[] = {
        {"question pick",
         [&] {
             breakRow(true, Row("BRAND", "BRAND"));
             ASSERT_GE(Row("-", "BRAND"), kFirst);
             page.SelectQuestionRow(Row("INLOOP", "INLOOP"), Page::QColSourceShortcut);
             page.OnCommand(ID_QUESTION_REMATCH);
         },
         [&] { return recon_test::IsQuestionPickOn(page); },
         [&] { click(Questions(), Row("SPARE", "-"), Page::QColShortcut); }},
        {"response pick",
         [&] {
             SelectRegion();
             breakRow(false, ResponseRow("North", "North"));
             ASSERT_GE(ResponseRow("-", "North"), kFirst);
             page.SelectResponseRow(ResponseRow("-", "East"), Page::RColSourceCaption);
             page.OnCommand(ID_RESPONSE_REMATCH);
         },
         [&] { return recon_test::IsResponsePickOn(page); },
         [&] { click(Responses(), ResponseRow("West", "-"), Page::RColCaption); }},
        {"merge pick",
         [&] {
             SelectRegion();
             breakRow(false, ResponseRow("North", "North"));
             page.SelectResponseRow(ResponseRow("West", "-"), Page::RColCaption);
             page.OnCommand(ID_RESPONSE_MERGE);
         },
         [&] { return recon_test::IsMergePickOn(page); },
         [&] { click(Responses(), ResponseRow("South", "South"), Page::RColCaption); }},
        {"merge drag",
         [&] {
             SelectRegion();
             breakRow(false, ResponseRow("North", "North"));
             ASSERT_TRUE(StartDrag(Responses(), ResponseRow("West", "-"), Page::RColCaption));
         },
         [&] { return recon_test::IsMergeDragOn(page); },
         [&] {
             // The drag goes on over South and is dropped there.
             QMimeData data;
             data.setData(Responses().GetDragFormat(), QByteArray(1, '\0'));
             const CPoint point =
                 Centre(Responses(), ResponseRow("South", "South"), Page::RColCaption);
             Responses().OnDragOver(&data, {}, point);
             Responses().OnDrop(&data, DROPEFFECT_MOVE, point);
         }},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.Name);
        Load();
        test.Start();
        ASSERT_TRUE(test.IsOn());
        const QString before = Dump();
        ASSERT_TRUE(app.Undo());
        EXPECT_FALSE(test.IsOn());
        EXPECT_EQ(recon_test::GetPickCursor(page), std::nullopt);
        const QString undone = Dump();
        EXPECT_NE(undone, before);
        windows.Prompts.clear();
        windows.QueueAnswers({IDYES, IDYES, IDYES});
        test.Click();
        EXPECT_TRUE(windows.Prompts.isEmpty()) << qPrintable(windows.Prompts.join(u'\n'));
        EXPECT_EQ(Dump(), undone);
    }
}

TEST_F(PageDragPickTest, ShowingAnotherWaveEndsThePickStartedOnThisOne)
{
    // Wave 1's volume matches AGE too: its first row has a source question like wave 2's.
    CVolume* first = Campaign().FindVolume(1);
    recon_test::AddSourceQuestion(*first, 1, "AGE", "Age", 5);
    recon_test::MatchQuestion(*first, 10, 1);
    page.SelectQuestionRow(Row("AGE", "AGE"), Page::QColSourceShortcut);
    page.OnCommand(ID_QUESTION_REMATCH);
    ASSERT_TRUE(recon_test::IsQuestionPickOn(page));
    const QString before = Dump();
    ASSERT_TRUE(page.LoadWave(1));
    EXPECT_FALSE(recon_test::IsQuestionPickOn(page));
    EXPECT_EQ(recon_test::GetQuestionPickCell(page), CCellID());
    // A click on a question that wave 2's pick could go to changes nothing in wave 1.
    ASSERT_EQ(Row("AGE", "AGE"), kFirst);
    windows.QueueAnswers({IDYES, IDYES});
    const CPoint point = Centre(Questions(), Row("NUM", "-"), Page::QColShortcut);
    QTest::mouseClick(Questions().viewport(), Qt::LeftButton, {}, QPoint(point.x, point.y));
    EXPECT_TRUE(windows.Prompts.isEmpty()) << qPrintable(windows.Prompts.join(u'\n'));
    EXPECT_EQ(Dump(), before);
}

TEST_F(PageDragPickTest, OneInteractionIsUnderWayAtATimeAndEachStartCancelsTheOneBefore)
{
    SelectRegion();
    // Each kind after each other: the one before is cancelled, its pick pointer with it.
    for (const EInteraction before : kKinds) {
        for (const EInteraction after : kKinds) {
            SCOPED_TRACE(testing::Message() << Name(before) << ", then " << Name(after));
            Begin(before);
            ASSERT_NE(page.GetInteraction(), nullptr);
            ASSERT_EQ(page.GetInteraction()->GetKind(), before);
            ASSERT_EQ(UnderWay(), QStringList(QLatin1String(Name(before))));
            Begin(after);
            ASSERT_NE(page.GetInteraction(), nullptr);
            EXPECT_EQ(page.GetInteraction()->GetKind(), after);
            EXPECT_EQ(UnderWay(), QStringList(QLatin1String(Name(after))));
            // Only a pick under way shows a pointer, on its own grid.
            const bool pick = IsPick(after);
            const bool questions = GridOf(after) == recon_columns::EGrid::Questions;
            EXPECT_EQ(Questions().GetForcedCursor().has_value(), pick && questions);
            EXPECT_EQ(Responses().GetForcedCursor().has_value(), pick && !questions);
            page.EndPickModes();
            ASSERT_EQ(page.GetInteraction(), nullptr);
        }
    }
}

TEST_F(PageDragPickTest, ARefillOfTheResponsesCancelsOnlyWhatStartedOnThem)
{
    SelectRegion();
    for (const EInteraction kind : kKinds) {
        SCOPED_TRACE(Name(kind));
        Begin(kind);
        const bool questions = GridOf(kind) == recon_columns::EGrid::Questions;
        const std::optional<Qt::CursorShape> pointer = Questions().GetForcedCursor();
        page.RefreshResponses();
        // The responses' rows may name other responses now; the question grid's rows are as
        // they were, and a question pick keeps its pointer.
        EXPECT_EQ(page.GetInteraction() != nullptr, questions);
        EXPECT_EQ(UnderWay().size(), questions ? 1 : 0);
        EXPECT_EQ(Questions().GetForcedCursor(), pointer);
        EXPECT_EQ(Responses().GetForcedCursor(), std::nullopt);
        page.EndPickModes();
    }
}

TEST_F(PageDragPickTest, AStepOfTheHistoryOrAWaveShownCancelsWhateverIsUnderWay)
{
    struct SCase
    {
        const char* Name;
        std::function<void()> Before, Run, After;
    };
    const auto none = [] {};
    const auto undo = [this] { ASSERT_TRUE(app.Undo()); };
    const auto redo = [this] { ASSERT_TRUE(app.Redo()); };
    const SCase cases[] = {
        {"Undo", none, undo, redo},
        {"Redo", undo, redo, none},
        {"the wave shown again", none, [this] { ASSERT_TRUE(page.LoadWave(2)); }, none},
        {"the page cleared", none, [this] { shown.Forget(); }, none},
    };
    // A step to take back and do again, on a question that the interactions leave alone.
    page.SelectQuestionRow(Row("BRAND", "BRAND"), Page::QColSourceShortcut);
    page.OnCommand(ID_QUESTION_BREAK_MATCHING);
    ASSERT_EQ(app.GetCommandHistory().GetUndoCount(), 1);
    for (const SCase& test : cases) {
        for (const EInteraction kind : kKinds) {
            SCOPED_TRACE(testing::Message() << Name(kind) << ", " << test.Name);
            test.Before();
            Load();
            SelectRegion();
            Begin(kind);
            ASSERT_NE(page.GetInteraction(), nullptr);
            test.Run();
            EXPECT_EQ(page.GetInteraction(), nullptr);
            EXPECT_TRUE(UnderWay().isEmpty()) << qPrintable(UnderWay().join(u','));
            EXPECT_EQ(recon_test::GetPickCursor(page), std::nullopt);
            EXPECT_EQ(Questions().GetForcedCursor(), std::nullopt);
            EXPECT_EQ(Responses().GetForcedCursor(), std::nullopt);
            test.After();
        }
    }
}

TEST_F(PageDragPickTest, ADragLetGoWhereItsDropWasRefusedListsTheReasonsAndChangesNothing)
{
    page.resize(1000, 600);
    page.show();
    SelectRegion();
    using namespace refusal_texts;
    const CCellID extra(Row("-", "EXTRA"), Page::QColSourceShortcut);
    const CCellID age(Row("AGE", "AGE"), Page::QColShortcut);
    const CCellID spare(Row("SPARE", "-"), Page::QColShortcut);
    const CCellID east(ResponseRow("-", "East"), Page::RColSourceCaption);
    const CCellID north(ResponseRow("North", "North"), Page::RColCaption);
    const CCellID west(ResponseRow("West", "-"), Page::RColCaption);
    const CCellID off(-1, -1);
    struct SCase
    {
        bool QuestionGrid;
        CCellID From, Over;
        // Where the button is let go: over the cell the drag was last over, or outside the grid.
        CCellID LetGo;
        QString Text; // empty: nothing is shown
        bool Ends;    // the drag is over
        const char* Why;
    };
    const SCase cases[] = {
        {true, extra, age, age, kQuestionHead + kQuestionTypes, true, "a question of another type"},
        {true, extra, CCellID(Row("OLD", "-"), Page::QColShortcut),
         CCellID(Row("OLD", "-"), Page::QColShortcut), kQuestionHead + kQuestionRemoved, true,
         "a question removed in the wave"},
        {true, extra, CCellID(extra.row, Page::QColShortcut),
         CCellID(extra.row, Page::QColShortcut), QString(), true, "its own row: nothing was asked"},
        {true, extra, age, off, QString(), false, "let go outside the grid"},
        // Let go where the drop was taken, the drag loop dropped nothing: the user pressed Esc.
        {true, extra, spare, spare, QString(), false, "over a cell that takes it"},
        {false, east, CCellID(ResponseRow("-", "Middle"), Page::RColCaption),
         CCellID(ResponseRow("-", "Middle"), Page::RColCaption), kResponseHead + kNoResponse, true,
         "a source response onto a row without campaign response"},
        {false, east, CCellID(west.row, Page::RColSourceCaption),
         CCellID(west.row, Page::RColSourceCaption), kResponseHead + kNotResponseCell, true,
         "the source side"},
        {false, north, CCellID(ResponseRow("South", "South"), Page::RColCaption),
         CCellID(ResponseRow("South", "South"), Page::RColCaption), kDuplicateHead + kBothMatched,
         true, "two responses matched in Online"},
        {false, west, CCellID(east.row, Page::RColCaption), CCellID(east.row, Page::RColCaption),
         kDuplicateHead + kNoResponse, true, "a campaign response onto a source response alone"},
    };
    const QString before = Dump();
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.Why);
        CWaveGridCtrl& grid = test.QuestionGrid ? Questions() : Responses();
        // A question drag leaves the question grid's focus row the current one.
        if (!test.QuestionGrid)
            SelectRegion();
        ASSERT_TRUE(StartDrag(grid, test.From.row, test.From.col));
        QMimeData data;
        SetDragPayload(grid, data);
        SendDragEvent(grid, QEvent::DragEnter, Centre(grid, test.From.row, test.From.col), data);
        const SDragAnswer moved =
            SendDragEvent(grid, QEvent::DragMove, Centre(grid, test.Over.row, test.Over.col), data);
        ASSERT_EQ(moved.Accepted, test.QuestionGrid && test.Over == spare);
        // The window system drops nothing where the last move was refused: the drag leaves the
        // grid, and the loop ends with the button let go.
        windows.Prompts.clear();
        windows.PromptTypes.clear();
        windows.QueueAnswers({IDYES, IDYES});
        SendDragLeave(grid);
        grid.OnDragEndedWithoutDrop(
            test.LetGo == off ? CPoint(-10, -10) : Centre(grid, test.LetGo.row, test.LetGo.col));
        EXPECT_EQ(windows.Prompts.join(QString()), test.Text);
        if (!test.Text.isEmpty()) {
            ASSERT_EQ(windows.PromptTypes.size(), 1u);
            EXPECT_EQ(windows.PromptTypes[0], unsigned(MB_OK | MB_ICONINFORMATION));
        }
        EXPECT_EQ(page.GetInteraction() == nullptr, test.Ends);
        EXPECT_EQ(app.GetCommandHistory().GetUndoCount(), 0);
        EXPECT_EQ(Dump(), before);
        page.EndPickModes();
        windows.ClearAnswers();
    }
}
