#include "RefusalTexts.h"
#include "ResponsePageTestSupport.h"

#include "model/Campaign.h"
#include "model/RecordMakers.h"
#include "support/SameDump.h"
#include "views/recon/ReconDrags.h"
#include "views/recon/ReconInteraction.h"
#include "views/recon/ReconPicks.h"

#include <memory>

// The drags and pick modes of the reconciliation page as objects, on the page of
// ResponsePageTestSupport.h: which rows take an item by the page's rules, what each asks the
// user and what it runs. Each owns that behaviour: the page only gives it the rows and the
// command road.

namespace {

using Page = CRightReconciliationPage;

QString Text(const CCellID& cell)
{
    return QStringLiteral("%1,%2").arg(cell.row).arg(cell.col);
}

const char* Name(EInteraction kind)
{
    const char* const names[] = {
        "question pick", "response pick",          "merge pick",
        "question drag", "response re-match drag", "response duplicate drag"};
    return names[int(kind)];
}

constexpr EInteraction kKinds[] = {
    EInteraction::QuestionPick, EInteraction::ResponsePick,        EInteraction::MergePick,
    EInteraction::QuestionDrag, EInteraction::ResponseRematchDrag, EInteraction::ResponseMergeDrag};

} // namespace

class ReconInteraction : public CResponsePageTest
{
protected:
    std::unique_ptr<CPageInteraction> Make(EInteraction kind) const
    {
        const SInteractionContext context{page.Items(), page.Edits()};
        switch (kind) {
        case EInteraction::QuestionPick:
            return std::make_unique<CQuestionPick>(context);
        case EInteraction::ResponsePick:
            return std::make_unique<CResponsePick>(context);
        case EInteraction::MergePick:
            return std::make_unique<CMergePick>(context);
        case EInteraction::QuestionDrag:
            return std::make_unique<CQuestionDrag>(context);
        case EInteraction::ResponseRematchDrag:
            return std::make_unique<CResponseRematchDrag>(context);
        case EInteraction::ResponseMergeDrag:
            return std::make_unique<CResponseMergeDrag>(context);
        }
        return nullptr;
    }
    // Where each kind starts: the question kinds on the source question EXTRA, which no campaign
    // question holds; the response re-matches on the source response East alone; the merges on
    // the campaign response West, matched to nothing.
    CCellID StartOf(EInteraction kind) const
    {
        if (GridOf(kind) == recon_columns::EGrid::Questions)
            return CCellID(Row("-", "EXTRA"), Page::QColSourceShortcut);
        if (kind == EInteraction::ResponsePick || kind == EInteraction::ResponseRematchDrag)
            return SourceCell("-", "East");
        return CampaignCell("West", "-");
    }
    // The cells the cases aim at.
    CCellID QuestionCell(const char* campaign, const char* source) const
    {
        return CCellID(Row(campaign, source), Page::QColShortcut);
    }
};

TEST_F(ReconInteraction, EachKindBelongsToOneGrid)
{
    using recon_columns::EGrid;
    struct SCase
    {
        EInteraction Kind;
        EGrid Grid;
        bool Pick;
    };
    const SCase cases[] = {
        {EInteraction::QuestionPick, EGrid::Questions, true},
        {EInteraction::ResponsePick, EGrid::Responses, true},
        {EInteraction::MergePick, EGrid::Responses, true},
        {EInteraction::QuestionDrag, EGrid::Questions, false},
        {EInteraction::ResponseRematchDrag, EGrid::Responses, false},
        {EInteraction::ResponseMergeDrag, EGrid::Responses, false},
    };
    for (const SCase& test : cases) {
        const auto interaction = Make(test.Kind);
        EXPECT_EQ(interaction->GetKind(), test.Kind) << Name(test.Kind);
        EXPECT_EQ(interaction->GetGrid(), test.Grid) << Name(test.Kind);
        EXPECT_EQ(interaction->IsPick(), test.Pick) << Name(test.Kind);
        EXPECT_EQ(interaction->GetStartCell(), CCellID()) << Name(test.Kind);
    }
}

TEST_F(ReconInteraction, FollowingThePointerShowsWhereAClickOrADropActs)
{
    struct SCase
    {
        EInteraction Kind;
        CCellID Cell;
        bool Accepts;
        const char* Why;
    };
    const CCellID off(-1, -1);
    const SCase cases[] = {
        {EInteraction::QuestionPick, QuestionCell("SPARE", "-"), true, "a closed question"},
        {EInteraction::QuestionPick, QuestionCell("NUM", "-"), false, "a numeric question"},
        {EInteraction::QuestionPick, QuestionCell("OLD", "-"), false, "removed in the wave"},
        {EInteraction::QuestionPick, off, false, "off every cell"},
        {EInteraction::ResponsePick, CampaignCell("West", "-"), true, "a campaign response"},
        {EInteraction::ResponsePick, CampaignCell("-", "Middle"), false, "no campaign response"},
        {EInteraction::MergePick, CampaignCell("North", "North"), true, "a campaign response"},
        {EInteraction::MergePick, CampaignCell("-", "East"), false, "no campaign response"},
        {EInteraction::QuestionDrag, QuestionCell("SPARE", "-"), true, "a closed question"},
        {EInteraction::QuestionDrag, QuestionCell("-", "EXTRA"), false,
         "its own row: a drop there changes nothing"},
        {EInteraction::QuestionDrag, QuestionCell("NUM", "-"), false, "a numeric question"},
        {EInteraction::ResponseRematchDrag, CampaignCell("West", "-"), true, "a campaign response"},
        {EInteraction::ResponseRematchDrag, SourceCell("-", "East"), false, "its own row"},
        {EInteraction::ResponseRematchDrag, CampaignCell("-", "Middle"), false,
         "no campaign response"},
        {EInteraction::ResponseMergeDrag, CampaignCell("North", "North"), true,
         "a response it may be a duplicate of"},
        {EInteraction::ResponseMergeDrag, CampaignCell("West", "-"), false, "its own row"},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(testing::Message() << Name(test.Kind) << ", " << test.Why);
        const auto interaction = Make(test.Kind);
        const CCellID start = StartOf(test.Kind);
        interaction->Start(start);
        EXPECT_EQ(interaction->GetStartCell(), start);
        // A drag starts over its grid; a pick shows its pointer once it follows it.
        EXPECT_EQ(interaction->IsOverGrid(), !interaction->IsPick());
        EXPECT_TRUE(interaction->IsShown());
        EXPECT_EQ(interaction->GetCursor(), std::nullopt);
        const CPageInteraction::SFollow shown = interaction->Follow(test.Cell);
        EXPECT_EQ(shown.Accepts, test.Accepts);
        // A pick shows a hand where a click acts and the no-entry sign elsewhere; a drag leaves
        // the pointer to the drag.
        const std::optional<Qt::CursorShape> cursor =
            interaction->IsPick() ? std::optional(PickCursor(test.Accepts)) : std::nullopt;
        EXPECT_EQ(shown.Cursor, cursor);
        EXPECT_EQ(interaction->GetCursor(), cursor);
        // Off its grid a pick forgets its pointer and a drag is no longer shown; following a
        // cell again shows them again.
        interaction->Leave();
        EXPECT_EQ(interaction->GetCursor(), std::nullopt);
        EXPECT_FALSE(interaction->IsOverGrid());
        EXPECT_EQ(interaction->IsShown(), interaction->IsPick());
        interaction->Follow(test.Cell);
        EXPECT_EQ(interaction->GetCursor(), cursor);
        EXPECT_TRUE(interaction->IsShown());
        // Following asks nothing and runs nothing.
        EXPECT_TRUE(windows.Prompts.isEmpty()) << qPrintable(windows.Prompts.join(u'\n'));
        EXPECT_EQ(History().GetUndoCount(), 0);
    }
    EXPECT_EQ(PickCursor(true), Qt::PointingHandCursor);
    EXPECT_EQ(PickCursor(false), Qt::ForbiddenCursor);
}

TEST_F(ReconInteraction, FinishingRunsItsCommandOnlyWhereTheCellTakesItAndTheUserSaysYes)
{
    // The cell a case aims at, by the captions of its row: a step and its Undo may lay the rows
    // out anew, so each case finds its cell when it runs.
    enum class EAim
    {
        Question,
        Campaign,
        Source,
        Off
    };
    struct SCase
    {
        EInteraction Kind;
        EAim Aim;
        const char* Campaign;
        const char* Source;
        bool Answer;
        // The boxes shown: none, the confirmation, or the reasons the item cannot go there; and
        // whether a step ran.
        int Prompts;
        bool Ran;
        const char* Why;
    };
    const SCase cases[] = {
        {EInteraction::QuestionPick, EAim::Question, "SPARE", "-", true, 1, true, "Yes"},
        {EInteraction::QuestionPick, EAim::Question, "SPARE", "-", false, 1, false, "No"},
        // A click on its own row holds no campaign question: nothing to say.
        {EInteraction::QuestionPick, EAim::Question, "-", "EXTRA", true, 0, false, "its own row"},
        {EInteraction::QuestionPick, EAim::Question, "NUM", "-", true, 1, false,
         "the reasons it cannot go there"},
        {EInteraction::ResponsePick, EAim::Campaign, "West", "-", true, 1, true, "Yes"},
        {EInteraction::ResponsePick, EAim::Campaign, "West", "-", false, 1, false, "No"},
        {EInteraction::ResponsePick, EAim::Source, "-", "East", true, 0, false, "its own row"},
        {EInteraction::ResponsePick, EAim::Campaign, "-", "Middle", true, 1, false,
         "the reasons it cannot go there: no campaign response"},
        {EInteraction::MergePick, EAim::Campaign, "North", "North", true, 1, true, "Yes"},
        {EInteraction::MergePick, EAim::Campaign, "North", "North", false, 1, false, "No"},
        {EInteraction::MergePick, EAim::Campaign, "West", "-", true, 0, false, "its own row"},
        {EInteraction::MergePick, EAim::Campaign, "-", "East", true, 1, false,
         "the reasons it cannot go there: no campaign response"},
        {EInteraction::QuestionDrag, EAim::Question, "SPARE", "-", true, 1, true, "Yes"},
        {EInteraction::QuestionDrag, EAim::Question, "SPARE", "-", false, 1, false, "No"},
        {EInteraction::QuestionDrag, EAim::Question, "-", "EXTRA", true, 0, false, "its own row"},
        {EInteraction::QuestionDrag, EAim::Question, "NUM", "-", true, 1, false,
         "the reasons it cannot go there"},
        {EInteraction::QuestionDrag, EAim::Off, "", "", true, 0, false, "off every cell"},
        {EInteraction::ResponseRematchDrag, EAim::Campaign, "West", "-", true, 1, true, "Yes"},
        {EInteraction::ResponseRematchDrag, EAim::Campaign, "West", "-", false, 1, false, "No"},
        {EInteraction::ResponseRematchDrag, EAim::Source, "-", "East", true, 0, false,
         "its own row"},
        {EInteraction::ResponseRematchDrag, EAim::Off, "", "", true, 0, false, "off every cell"},
        // Yes to the removal, then the offer of a caption library (answered No).
        {EInteraction::ResponseMergeDrag, EAim::Campaign, "North", "North", true, 2, true, "Yes"},
        {EInteraction::ResponseMergeDrag, EAim::Campaign, "North", "North", false, 1, false, "No"},
        {EInteraction::ResponseMergeDrag, EAim::Campaign, "West", "-", true, 0, false,
         "its own row"},
    };
    const auto cellOf = [this](const SCase& test) {
        switch (test.Aim) {
        case EAim::Question:
            return QuestionCell(test.Campaign, test.Source);
        case EAim::Campaign:
            return CampaignCell(test.Campaign, test.Source);
        case EAim::Source:
            return SourceCell(test.Campaign, test.Source);
        case EAim::Off:
            break;
        }
        return CCellID(-1, -1);
    };
    const QString before = Dump();
    for (const SCase& test : cases) {
        // The response cases work on REGION's responses, whatever an undone step selected.
        SelectRegion();
        const CCellID cell = cellOf(test);
        SCOPED_TRACE(testing::Message()
                     << Name(test.Kind) << " on " << qPrintable(Text(cell)) << ", " << test.Why);
        windows.Prompts.clear();
        windows.QueueAnswers({test.Answer ? IDYES : IDNO, IDNO});
        const auto interaction = Make(test.Kind);
        interaction->Start(StartOf(test.Kind));
        interaction->Finish(cell);
        EXPECT_EQ(windows.Prompts.size(), test.Prompts) << qPrintable(windows.Prompts.join(u'\n'));
        EXPECT_EQ(History().GetUndoCount(), test.Ran ? 1 : 0);
        // A step that ran changed the campaign; one that did not left it as it was.
        EXPECT_EQ(bool(SameDump(Dump(), before)), !test.Ran);
        while (History().CanUndo())
            ASSERT_TRUE(app.Undo());
        EXPECT_TRUE(SameDump(Dump(), before));
        windows.ClearAnswers();
    }
}

TEST_F(ReconInteraction, AClickOrADropWhereTheItemCannotGoListsTheReasons)
{
    // South is removed in this wave and Central merged into North, so that each reason shows.
    Campaign().GetModalityById(112)->SetDeletionWaveId(2);
    Campaign().AddModalityMerging(pelko_wave::MakeModalityMerging(
        *Campaign().GetModalityById(111), *Campaign().GetModalityById(114), *online));
    Load();
    SelectRegion();
    ASSERT_EQ(ResponseRows(),
              QStringList({"North/North", "South/South", "West/-",
                           "Central (merged to \"North\")/-", "-/East", "-/Middle"}));
    using namespace refusal_texts;
    const CCellID north = CampaignCell("North", "North"), south = CampaignCell("South", "South");
    const CCellID middle = CampaignCell("-", "Middle"), east = CampaignCell("-", "East");
    const CCellID westSource = SourceCell("West", "-");
    struct SCase
    {
        EInteraction Kind;
        CCellID Cell;
        QString Text; // empty: nothing is shown
        const char* Why;
        CCellID Start = CCellID(); // none: where the kind starts by default
    };
    const SCase cases[] = {
        {EInteraction::QuestionPick, QuestionCell("NUM", "-"), kQuestionHead + kQuestionTypes,
         "another type"},
        {EInteraction::QuestionDrag, QuestionCell("OLD", "-"), kQuestionHead + kQuestionRemoved,
         "removed in the wave"},
        {EInteraction::QuestionDrag, CCellID(Row("NUM", "-"), Page::QColNumber), QString(),
         "the row number"},
        {EInteraction::ResponsePick, middle, kResponseHead + kNoResponse, "no campaign response"},
        {EInteraction::ResponsePick, south, kResponseHead + kResponseRemoved,
         "removed in the wave"},
        {EInteraction::ResponsePick, westSource, kResponseHead + kNotResponseCell,
         "the source side"},
        {EInteraction::ResponsePick, SourceCell("-", "Middle"),
         kResponseHead + kNoResponse + kNotResponseCell,
         "the source side of a row without campaign response"},
        {EInteraction::ResponsePick, CCellID(westSource.row, Page::RColNumber), QString(),
         "the row number"},
        {EInteraction::ResponsePick, CCellID(1, Page::RColCaption), QString(), "a heading"},
        {EInteraction::ResponseRematchDrag, south, kResponseHead + kResponseRemoved,
         "removed in the wave"},
        {EInteraction::ResponseRematchDrag, SourceCell("-", "East"), QString(), "its own row"},
        {EInteraction::MergePick, east, kMergeHead + kNoResponse, "no campaign response"},
        {EInteraction::MergePick, south, kMergeHead + kResponseRemoved, "removed in the wave"},
        {EInteraction::ResponseMergeDrag, north, kDuplicateHead + kMerged, "a merge master"},
        {EInteraction::ResponseMergeDrag, SourceCell("-", "East"),
         kDuplicateHead + kNoResponse + kNotResponseCell, "a source response alone"},
        {EInteraction::ResponseMergeDrag, north, kDuplicateHead + kMerged + kBothMatched,
         "matched both in Online, onto a merge master", south},
        {EInteraction::ResponseMergeDrag, CampaignCell("West", "-"), QString(), "its own row"},
    };
    const QString before = Dump();
    for (const SCase& test : cases) {
        SCOPED_TRACE(testing::Message() << Name(test.Kind) << " on " << qPrintable(Text(test.Cell))
                                        << ", " << test.Why);
        windows.Prompts.clear();
        windows.PromptTypes.clear();
        const auto interaction = Make(test.Kind);
        interaction->Start(test.Start.row == -1 ? StartOf(test.Kind) : test.Start);
        // What a click or a drop acts on is what the pointer shows it may act on.
        EXPECT_FALSE(interaction->Follow(test.Cell).Accepts);
        interaction->Finish(test.Cell);
        EXPECT_EQ(windows.Prompts.join(QString()), test.Text);
        if (!test.Text.isEmpty()) {
            ASSERT_EQ(windows.PromptTypes.size(), 1u);
            EXPECT_EQ(windows.PromptTypes[0], unsigned(MB_OK | MB_ICONINFORMATION));
        }
        EXPECT_EQ(History().GetUndoCount(), 0);
        EXPECT_TRUE(SameDump(Dump(), before));
    }
}

// The responses of a question removed as of the wave went with it: none takes a source response,
// a merged response or a duplicate, and each refusal says that the response is removed.
TEST_F(ReconInteraction, AResponseOfARemovedQuestionTakesNothing)
{
    Campaign().GetQuestionById(11)->SetDeletionWaveId(2);
    Load();
    SelectRegion();
    using namespace refusal_texts;
    const CCellID north = CampaignCell("North", "North");
    ASSERT_GE(north.row, kFirst);
    const QString before = Dump();
    const std::pair<EInteraction, QString> cases[] = {
        {EInteraction::ResponsePick, kResponseHead + kResponseRemoved},
        {EInteraction::ResponseRematchDrag, kResponseHead + kResponseRemoved},
        {EInteraction::MergePick, kMergeHead + kResponseRemoved},
    };
    for (const auto& [kind, text] : cases) {
        SCOPED_TRACE(Name(kind));
        windows.Prompts.clear();
        const auto interaction = Make(kind);
        interaction->Start(StartOf(kind));
        EXPECT_FALSE(interaction->Follow(north).Accepts);
        interaction->Finish(north);
        EXPECT_EQ(windows.Prompts.join(QString()), text);
        EXPECT_EQ(History().GetUndoCount(), 0);
        EXPECT_TRUE(SameDump(Dump(), before));
    }
}

TEST_F(ReconInteraction, ADragStartsAgainWhereTheGridBeganIt)
{
    CQuestionDrag drag(SInteractionContext{page.Items(), page.Edits()});
    drag.Start(CCellID(Row("AGE", "AGE"), Page::QColSourceShortcut));
    drag.Leave();
    // The grid drags from its selection: the drag takes the source question from there.
    const CCellID extra(Row("-", "EXTRA"), Page::QColSourceShortcut);
    drag.Start(extra);
    EXPECT_EQ(drag.GetStartCell(), extra);
    EXPECT_TRUE(drag.IsOverGrid());
    windows.QueueAnswers({IDYES});
    drag.Finish(QuestionCell("SPARE", "-"));
    EXPECT_EQ(windows.Prompts.size(), 1);
    EXPECT_GE(Row("SPARE", "EXTRA"), kFirst);
}

TEST_F(ReconInteraction, ACancelledInteractionRunsNothingAndShowsNothing)
{
    for (const EInteraction kind : kKinds) {
        SCOPED_TRACE(Name(kind));
        const auto interaction = Make(kind);
        interaction->Start(StartOf(kind));
        interaction->Follow(CampaignCell("North", "North"));
        interaction->Cancel();
        EXPECT_TRUE(windows.Prompts.isEmpty()) << qPrintable(windows.Prompts.join(u'\n'));
        EXPECT_EQ(History().GetUndoCount(), 0);
        EXPECT_EQ(interaction->GetCursor(), std::nullopt);
        EXPECT_FALSE(interaction->IsOverGrid());
        EXPECT_EQ(interaction->GetStartCell(), CCellID());
    }
}

// What each kind does with each report of its own grid and of the other: one letter each, own
// grid first. I ignores, F follows, L leaves, R starts again, E finishes (ends acting), C cancels.
TEST(ReconInteractionRules, EachKindReactsToTheGridsReportsByItsOwnRules)
{
    const EGridReport reports[] = {
        EGridReport::Hover,       EGridReport::DragOver,         EGridReport::DragLeave,
        EGridReport::DragRefused, EGridReport::DragBegun,        EGridReport::Click,
        EGridReport::Drop,        EGridReport::RightClick,       EGridReport::Enter,
        EGridReport::Escape,      EGridReport::ResponsesRefilled};
    struct SCase
    {
        EInteraction Kind;
        // Hover DragOver DragLeave DragRefused DragBegun Click Drop RightClick Enter Escape
        // Refilled
        const char* Reactions;
    };
    const SCase cases[] = {
        // A re-match pick ends on a click anywhere and on a right click on its grid (the menu
        // opens on the clicked row); only the response grid's refill touches the response pick.
        // Every pick ends on Enter in its grid.
        {EInteraction::QuestionPick, "FL II II II II EC II CI EI CC II"},
        {EInteraction::ResponsePick, "FL II II II II EC II CI EI CC CC"},
        // The merge pick stays through a click on the question grid and its grid's menu.
        {EInteraction::MergePick, "FL II II II II EI II II EI CC CC"},
        // A drag follows drag moves and ends on the drop; Esc and Enter belong to the drag
        // itself.
        {EInteraction::QuestionDrag, "II FI LI II RI II EI II II II II"},
        // A response drag is over when a response drag is refused, and with a refill.
        {EInteraction::ResponseRematchDrag, "II FI LI CI RI II EI II II II CC"},
        {EInteraction::ResponseMergeDrag, "II FI LI CI RI II EI II II II CC"},
    };
    const auto letter = [](EReaction reaction) { return QStringLiteral("IFLREC")[int(reaction)]; };
    for (const SCase& test : cases) {
        QStringList shown;
        for (const EGridReport report : reports)
            shown << QString(letter(ReactionTo(test.Kind, report, true))) +
                         letter(ReactionTo(test.Kind, report, false));
        EXPECT_EQ(shown.join(u' '), QLatin1String(test.Reactions)) << Name(test.Kind);
    }
}
