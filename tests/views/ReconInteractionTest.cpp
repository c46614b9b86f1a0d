#include "views/recon/ReconInteraction.h"
#include "views/recon/ReconDrags.h"
#include "views/recon/ReconPicks.h"

#include "model/Modality.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

// The drags and pick modes of the reconciliation page as objects, on a host that stands for the
// page: which rows take an item, the user's answer to every confirmation, and a log of what was
// asked and run.

namespace {

QString Text(const CCellID& cell)
{
    return QStringLiteral("%1,%2").arg(cell.row).arg(cell.col);
}

class CFakeHost : public IInteractionHost
{
public:
    CFakeHost()
    {
        // Rows 2 to 6 hold the campaign responses 102 to 106; row 7 none.
        for (int row = 2; row <= 6; ++row)
            m_responses[row].SetModalityId(100 + row);
    }

    bool CanRematchQuestion(const CCellID&, const CCellID& target) override
    {
        return QuestionTargets.count(target.row) != 0;
    }
    bool CanDropSourceResponse(const CCellID& cell) const override
    {
        return ResponseTargets.count(cell.row) != 0;
    }
    bool CanDropCampaignResponse(const CCellID&, const CCellID& cell) const override
    {
        return DuplicateTargets.count(cell.row) != 0;
    }
    const pelko_wave::CModality* GetCampaignResponseAtRow(int row) const override
    {
        const auto it = m_responses.find(row);
        return it == m_responses.end() ? nullptr : &it->second;
    }

    void ShowQuestionRematchProblems(const CCellID& source, const CCellID& target) override
    {
        Log("ShowQuestionRematchProblems", source, target);
    }
    bool ConfirmQuestionDrop(const CCellID& dragged, const CCellID& target) override
    {
        return Ask("ConfirmQuestionDrop", dragged, target);
    }
    bool ConfirmSourceResponseDrop(const CCellID& dragged, const CCellID& target) override
    {
        return Ask("ConfirmSourceResponseDrop", dragged, target);
    }
    bool ConfirmCampaignResponseDrop(const CCellID& dragged, const CCellID& target) override
    {
        return Ask("ConfirmCampaignResponseDrop", dragged, target);
    }
    bool ConfirmMerge(const CCellID& merged, const CCellID& master) override
    {
        return Ask("ConfirmMerge", merged, master);
    }
    void RematchAndOffer(const CCellID& pick, const CCellID& target) override
    {
        Log("RematchAndOffer", pick, target);
    }
    void RematchResponseAndOffer(const CCellID& pick, const CCellID& target) override
    {
        Log("RematchResponseAndOffer", pick, target);
    }
    void MergeResponse(const CCellID& merged, const CCellID& master) override
    {
        Log("MergeResponse", merged, master);
    }
    void RemoveDuplicateResponse(const CCellID& dragged, const CCellID& target) override
    {
        Log("RemoveDuplicateResponse", dragged, target);
    }
    void SelectResponseRowOf(int responseId, int col) override
    {
        Calls << QStringLiteral("SelectResponseRowOf %1 %2").arg(responseId).arg(col);
    }

    // The rows whose cells take the item, by the host's own rules.
    std::set<int> QuestionTargets{3, 5};
    std::set<int> ResponseTargets{3, 5};
    std::set<int> DuplicateTargets{5};
    // The answer to every confirmation.
    bool Answer = true;
    QStringList Calls;

private:
    void Log(const char* what, const CCellID& from, const CCellID& to)
    {
        Calls << QStringLiteral("%1 %2 %3").arg(QLatin1String(what), Text(from), Text(to));
    }
    bool Ask(const char* what, const CCellID& from, const CCellID& to)
    {
        Log(what, from, to);
        return Answer;
    }

    std::map<int, pelko_wave::CModality> m_responses;
};

std::unique_ptr<CPageInteraction> Make(EInteraction kind, IInteractionHost& host)
{
    switch (kind) {
    case EInteraction::QuestionPick:
        return std::make_unique<CQuestionPick>(host);
    case EInteraction::ResponsePick:
        return std::make_unique<CResponsePick>(host);
    case EInteraction::MergePick:
        return std::make_unique<CMergePick>(host);
    case EInteraction::QuestionDrag:
        return std::make_unique<CQuestionDrag>(host);
    case EInteraction::ResponseRematchDrag:
        return std::make_unique<CResponseRematchDrag>(host);
    case EInteraction::ResponseMergeDrag:
        return std::make_unique<CResponseMergeDrag>(host);
    }
    return nullptr;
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

// Every interaction starts on row 3.
const CCellID kStart(3, 4);

} // namespace

TEST(ReconInteraction, EachKindBelongsToOneGrid)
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
    CFakeHost host;
    for (const SCase& test : cases) {
        const auto interaction = Make(test.Kind, host);
        EXPECT_EQ(interaction->GetKind(), test.Kind) << Name(test.Kind);
        EXPECT_EQ(interaction->GetGrid(), test.Grid) << Name(test.Kind);
        EXPECT_EQ(interaction->IsPick(), test.Pick) << Name(test.Kind);
        EXPECT_EQ(interaction->GetStartCell(), CCellID()) << Name(test.Kind);
    }
}

TEST(ReconInteraction, FollowingThePointerShowsWhereAClickOrADropActs)
{
    struct SCase
    {
        EInteraction Kind;
        CCellID Cell;
        bool Accepts;
        const char* Why;
    };
    const SCase cases[] = {
        {EInteraction::QuestionPick, {5, 2}, true, "a row the host takes"},
        {EInteraction::QuestionPick, {3, 2}, true, "its own row: a click there only ends it"},
        {EInteraction::QuestionPick, {6, 2}, false, "a row the host refuses"},
        {EInteraction::QuestionPick, {-1, -1}, false, "off every cell"},
        {EInteraction::ResponsePick, {5, 2}, true, "a row the host takes"},
        {EInteraction::ResponsePick, {3, 2}, true, "its own row"},
        {EInteraction::ResponsePick, {6, 2}, false, "a row the host refuses"},
        {EInteraction::MergePick, {5, 2}, true, "a row the host takes"},
        {EInteraction::MergePick, {6, 2}, false, "a row the host refuses"},
        {EInteraction::QuestionDrag, {5, 2}, true, "a row the host takes"},
        {EInteraction::QuestionDrag, {3, 2}, false, "its own row: a drop there changes nothing"},
        {EInteraction::QuestionDrag, {6, 2}, false, "a row the host refuses"},
        {EInteraction::ResponseRematchDrag, {5, 2}, true, "a row the host takes"},
        {EInteraction::ResponseRematchDrag, {3, 2}, false, "its own row"},
        {EInteraction::ResponseRematchDrag, {6, 2}, false, "a row the host refuses"},
        {EInteraction::ResponseMergeDrag, {5, 2}, true, "a duplicate the host takes"},
        {EInteraction::ResponseMergeDrag, {3, 2}, false, "a row the host refuses"},
    };
    CFakeHost host;
    for (const SCase& test : cases) {
        SCOPED_TRACE(testing::Message() << Name(test.Kind) << ", " << test.Why);
        const auto interaction = Make(test.Kind, host);
        interaction->Start(kStart);
        EXPECT_EQ(interaction->GetStartCell(), kStart);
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
        // Following asks the host and runs nothing.
        EXPECT_TRUE(host.Calls.isEmpty()) << qPrintable(host.Calls.join(u'\n'));
    }
    EXPECT_EQ(PickCursor(true), Qt::PointingHandCursor);
    EXPECT_EQ(PickCursor(false), Qt::ForbiddenCursor);
}

TEST(ReconInteraction, FinishingRunsItsCommandOnlyWhereTheCellTakesItAndTheUserSaysYes)
{
    struct SCase
    {
        EInteraction Kind;
        CCellID Cell;
        bool Answer;
        QString Calls; // what was asked and run, one per line
    };
    const QString to = QStringLiteral(" 3,4 5,2");
    const SCase cases[] = {
        {EInteraction::QuestionPick,
         {5, 2},
         true,
         "ConfirmQuestionDrop" + to + "\nRematchAndOffer" + to},
        {EInteraction::QuestionPick, {5, 2}, false, "ConfirmQuestionDrop" + to},
        {EInteraction::QuestionPick, {3, 2}, true, ""},
        {EInteraction::QuestionPick, {6, 2}, true, "ShowQuestionRematchProblems 3,4 6,2"},
        {EInteraction::ResponsePick,
         {5, 2},
         true,
         "ConfirmSourceResponseDrop" + to + "\nRematchResponseAndOffer" + to},
        {EInteraction::ResponsePick, {5, 2}, false, "ConfirmSourceResponseDrop" + to},
        {EInteraction::ResponsePick, {3, 2}, true, ""},
        {EInteraction::ResponsePick, {6, 2}, true, ""},
        // The selection goes with the master's response, whatever came of the click.
        {EInteraction::MergePick,
         {5, 2},
         true,
         "ConfirmMerge" + to + "\nMergeResponse" + to + "\nSelectResponseRowOf 105 2"},
        {EInteraction::MergePick,
         {5, 2},
         false,
         "ConfirmMerge" + to + "\nSelectResponseRowOf 105 2"},
        {EInteraction::MergePick, {3, 2}, true, "SelectResponseRowOf 103 2"},
        {EInteraction::MergePick, {7, 1}, true, "SelectResponseRowOf -1 1"},
        {EInteraction::QuestionDrag,
         {5, 2},
         true,
         "ConfirmQuestionDrop" + to + "\nRematchAndOffer" + to},
        {EInteraction::QuestionDrag, {5, 2}, false, "ConfirmQuestionDrop" + to},
        {EInteraction::QuestionDrag, {3, 2}, true, ""},
        {EInteraction::QuestionDrag, {6, 2}, true, ""},
        {EInteraction::QuestionDrag, {-1, -1}, true, ""},
        {EInteraction::ResponseRematchDrag,
         {5, 2},
         true,
         "ConfirmSourceResponseDrop" + to + "\nRematchResponseAndOffer" + to},
        {EInteraction::ResponseRematchDrag, {5, 2}, false, "ConfirmSourceResponseDrop" + to},
        {EInteraction::ResponseRematchDrag, {3, 2}, true, ""},
        {EInteraction::ResponseRematchDrag, {-1, -1}, true, ""},
        {EInteraction::ResponseMergeDrag,
         {5, 2},
         true,
         "ConfirmCampaignResponseDrop" + to + "\nRemoveDuplicateResponse" + to},
        {EInteraction::ResponseMergeDrag, {5, 2}, false, "ConfirmCampaignResponseDrop" + to},
        {EInteraction::ResponseMergeDrag, {6, 2}, true, ""},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(testing::Message() << Name(test.Kind) << " on " << qPrintable(Text(test.Cell))
                                        << (test.Answer ? ", Yes" : ", No"));
        CFakeHost host;
        host.Answer = test.Answer;
        const auto interaction = Make(test.Kind, host);
        interaction->Start(kStart);
        interaction->Finish(test.Cell);
        EXPECT_EQ(host.Calls.join(u'\n'), test.Calls);
    }
}

TEST(ReconInteraction, ADragStartsAgainWhereTheGridBeganIt)
{
    CFakeHost host;
    CQuestionDrag drag(host);
    drag.Start(kStart);
    drag.Leave();
    // The grid drags from its selection: the drag takes the source question from there.
    drag.Start(CCellID(6, 4));
    EXPECT_EQ(drag.GetStartCell(), CCellID(6, 4));
    EXPECT_TRUE(drag.IsOverGrid());
    drag.Finish(CCellID(3, 2));
    EXPECT_EQ(host.Calls.join(u'\n'),
              QStringLiteral("ConfirmQuestionDrop 6,4 3,2\nRematchAndOffer 6,4 3,2"));
}

TEST(ReconInteraction, ACancelledInteractionRunsNothingAndShowsNothing)
{
    for (const EInteraction kind : kKinds) {
        SCOPED_TRACE(Name(kind));
        CFakeHost host;
        const auto interaction = Make(kind, host);
        interaction->Start(kStart);
        interaction->Follow(CCellID(5, 2));
        interaction->Cancel();
        EXPECT_TRUE(host.Calls.isEmpty()) << qPrintable(host.Calls.join(u'\n'));
        EXPECT_EQ(interaction->GetCursor(), std::nullopt);
        EXPECT_FALSE(interaction->IsOverGrid());
        EXPECT_EQ(interaction->GetStartCell(), CCellID());
    }
}

// What each kind does with each report of its own grid and of the other: one letter each, own
// grid first. I ignores, F follows, L leaves, R starts again, E finishes (ends acting), C cancels.
TEST(ReconInteraction, EachKindReactsToTheGridsReportsByItsOwnRules)
{
    const EGridReport reports[] = {EGridReport::Hover,     EGridReport::DragOver,
                                   EGridReport::DragLeave, EGridReport::DragRefused,
                                   EGridReport::DragBegun, EGridReport::Click,
                                   EGridReport::Drop,      EGridReport::RightClick,
                                   EGridReport::Escape,    EGridReport::ResponsesRefilled};
    struct SCase
    {
        EInteraction Kind;
        // Hover DragOver DragLeave DragRefused DragBegun Click Drop RightClick Escape Refilled
        const char* Reactions;
    };
    const SCase cases[] = {
        // A re-match pick ends on a click anywhere and on a right click on its grid (the menu
        // opens on the clicked row); only the response grid's refill touches the response pick.
        {EInteraction::QuestionPick, "FL II II II II EC II CI CC II"},
        {EInteraction::ResponsePick, "FL II II II II EC II CI CC CC"},
        // The merge pick stays through a click on the question grid and its grid's menu.
        {EInteraction::MergePick, "FL II II II II EI II II CC CC"},
        // A drag follows drag moves and ends on the drop; Esc belongs to the drag itself.
        {EInteraction::QuestionDrag, "II FI LI II RI II EI II II II"},
        // A response drag is over when a response drag is refused, and with a refill.
        {EInteraction::ResponseRematchDrag, "II FI LI CI RI II EI II II CC"},
        {EInteraction::ResponseMergeDrag, "II FI LI CI RI II EI II II CC"},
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
