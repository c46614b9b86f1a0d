#include "ResponsePageTestSupport.h"

#include "commands/ChangeNotifier.h"
#include "commands/CommandHistory.h"
#include "menus/CommandActions.h"
#include "model/Campaign.h"
#include "model/Modality.h"
#include "model/ModelIds.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "questionnaire/Question.h"
#include "res/CommandIds.h"
#include "support/views/PageShots.h"
#include "views/ReconColours.h"
#include "views/ShownItems.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/OverviewBar.h"

#include <set>

using namespace pelko_wave;
using namespace recon_test;
using Page = CRightReconciliationPage;

// Wave 1 (volume 1 "Online"). Campaign question 10 BRAND with the responses, in order:
//   101 Alpha (entry code "a")   matched to source 1 Alpha
//   102 Beta                     matched to source 2 "Beta!" (a caption difference)
//   103 Gamma                    matched to source 3 Gamma
//   104 Delta (entry code "d")   matched to source 4 Delta
//   105 Spare                    matched to nothing
// and the source response 9 Extra that no campaign response has. The response grid so shows
// 101 to 105, then Extra.
class MoveResponseTest : public CReconPageTest
{
protected:
    MoveResponseTest()
    {
        CWave* wave = view_test::AddWave(Campaign(), 1, QStringLiteral("Spring"));
        CVolume* online =
            view_test::AddVolume(Campaign(), *wave, 1, QStringLiteral("Online"), VOLUME_RECONCILED);
        brand = AddQuestion(Campaign(), 10, 1, "BRAND", "Brand", 1);
        qnr::CQuestion* source = AddSourceQuestion(*online, 1, "BRAND", "Brand");
        MatchQuestion(*online, 10, 1);
        const struct
        {
            int Id;
            const char* Caption;
            const char* EntryCode;
            const char* SourceCaption;
        } responses[] = {{101, "Alpha", "a", "Alpha"},
                         {102, "Beta", "", "Beta!"},
                         {103, "Gamma", "", "Gamma"},
                         {104, "Delta", "d", "Delta"},
                         {105, "Spare", "", nullptr}};
        for (const auto& response : responses) {
            AddResponse(Campaign(), *brand, response.Id, response.Caption, response.EntryCode);
            if (response.SourceCaption) {
                const int code = response.Id - 100;
                AddSourceResponse(*source, code, response.SourceCaption, response.EntryCode);
                MatchResponse(*online, *brand, response.Id, code);
            }
        }
        AddSourceResponse(*source, 9, "Extra");
        EXPECT_TRUE(page.LoadWave(1));
    }

    // Each data row of the response grid as "code|entry code|caption|source code|source
    // caption".
    QStringList Rows() const
    {
        QStringList rows;
        for (int row = kFirst; row < page.GetResponseGrid()->GetRowCount(); ++row)
            rows << RRow(row, {Page::RColCode, Page::RColEntryCode, Page::RColCaption,
                               Page::RColSourceCode, Page::RColSourceCaption});
        return rows;
    }
    std::vector<int> BarStates() const
    {
        std::vector<int> states;
        for (int i = 0; i < page.GetResponseBar()->GetItemCount(); ++i)
            states.push_back(page.GetResponseBar()->GetItemState(i));
        return states;
    }
    bool Enabled(unsigned id)
    {
        CCmdUI ui(id);
        page.OnUpdateCommand(ui);
        return ui.m_enable.value_or(false);
    }
    CCellID Focus() const { return page.GetResponseGrid()->GetFocusCell(); }
    int Undoable() { return app.GetCommandHistory().GetUndoCount(); }

    CQuestion* brand = nullptr;
};

TEST_F(MoveResponseTest, MovingUpSwapsTheTwoRowsInPlaceAndUndoSwapsThemBack)
{
    const QStringList before = Rows();
    EXPECT_EQ(before,
              QStringList({"101|a|Alpha|1|Alpha", "102|[2]|Beta|2|Beta!", "103|[3]|Gamma|3|Gamma",
                           "104|d|Delta|4|Delta", "105|[5]|Spare|Not matched|Not matched",
                           "Not matched|Not matched|Not matched|9|Extra"}));
    EXPECT_EQ(BarStates(), std::vector<int>({0, 1, 0, 0, 2, 2}));
    page.SelectResponseRow(kFirst + 2, Page::RColCaption);
    ASSERT_TRUE(Enabled(ID_RESPONSE_MOVE_UP));

    page.OnCommand(ID_RESPONSE_MOVE_UP);
    EXPECT_EQ(Undoable(), 1);
    EXPECT_EQ(Campaign().GetModalityById(103)->GetModalityOrder(), 2);
    EXPECT_EQ(Campaign().GetModalityById(102)->GetModalityOrder(), 3);
    // Both sides move; the generated entry codes follow the places; the row numbers stay.
    const QStringList moved = Rows();
    EXPECT_EQ(moved.mid(1, 2), QStringList({"103|[2]|Gamma|3|Gamma", "102|[3]|Beta|2|Beta!"}));
    EXPECT_EQ(RText(kFirst + 1, Page::RColNumber), QStringLiteral("2"));
    EXPECT_EQ(RText(kFirst + 2, Page::RColNumber), QStringLiteral("3"));
    // The difference colours, the overview bands, the mappers and the focus with the response.
    const CWaveGridCtrl& grid = *page.GetResponseGrid();
    EXPECT_EQ(grid.GetCellBackColour(kFirst + 2, Page::RColCaption), recon_colours::Yellow);
    EXPECT_EQ(grid.GetCellBackColour(kFirst + 1, Page::RColCaption), recon_colours::Default);
    EXPECT_EQ(BarStates(), std::vector<int>({0, 0, 1, 0, 2, 2}));
    EXPECT_EQ(page.GetResponseRows().GetFirstRow(103), kFirst + 1);
    EXPECT_EQ(page.GetResponseRows().GetFirstRow(102), kFirst + 2);
    EXPECT_EQ(page.GetResponseRows().GetSourceKey(kFirst + 1), QStringLiteral("3"));
    EXPECT_EQ(page.GetResponseRows().GetSourceKey(kFirst + 2), QStringLiteral("2"));
    EXPECT_EQ(Focus(), CCellID(kFirst + 1, Page::RColCaption));
    EXPECT_TRUE(grid.IsCellSelected(kFirst + 1, Page::RColCaption));
    EXPECT_FALSE(grid.IsCellSelected(kFirst + 2, Page::RColCaption));
    EXPECT_EQ(page.GetFocusedResponseId(), 103);

    // The rows in place are the rows a fill makes.
    page.RefreshResponses();
    EXPECT_EQ(Rows(), moved);
    page.SelectResponseRow(kFirst + 1, Page::RColCaption);

    ASSERT_TRUE(app.Undo());
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(BarStates(), std::vector<int>({0, 1, 0, 0, 2, 2}));
    EXPECT_EQ(Focus(), CCellID(kFirst + 2, Page::RColCaption));
    EXPECT_EQ(page.GetFocusedResponseId(), 103);
    EXPECT_EQ(grid.GetCellBackColour(kFirst + 1, Page::RColCaption), recon_colours::Yellow);

    ASSERT_TRUE(app.Redo());
    EXPECT_EQ(Rows(), moved);
    EXPECT_EQ(page.GetFocusedResponseId(), 103);
}

TEST_F(MoveResponseTest, MovingDownPassesAResponseWithoutSourceAndRenumbersBoth)
{
    page.SelectResponseRow(kFirst + 3, Page::RColCode);
    ASSERT_TRUE(Enabled(ID_RESPONSE_MOVE_DOWN));
    page.OnCommand(ID_RESPONSE_MOVE_DOWN);
    EXPECT_EQ(Rows().mid(3, 2),
              QStringList({"105|[4]|Spare|Not matched|Not matched", "104|d|Delta|4|Delta"}));
    EXPECT_EQ(BarStates(), std::vector<int>({0, 1, 0, 2, 0, 2}));
    // The code column is hidden while the entry codes show: the focus is on the entry code.
    EXPECT_EQ(Focus(), CCellID(kFirst + 4, Page::RColEntryCode));
    EXPECT_EQ(page.GetResponseRows().GetSourceKey(kFirst + 3), Page::kNoSourceKey);
    EXPECT_EQ(page.GetResponseRows().GetSourceKey(kFirst + 4), QStringLiteral("4"));
}

TEST_F(MoveResponseTest, TheEndsAndRowsWithoutCampaignResponseMoveNothing)
{
    const struct
    {
        int Row;
        unsigned Command;
    } cases[] = {
        {kFirst, ID_RESPONSE_MOVE_UP},       // the first response
        {kFirst + 4, ID_RESPONSE_MOVE_DOWN}, // the last response: below it a source row
        {kFirst + 5, ID_RESPONSE_MOVE_UP},   // a source response without campaign response
        {kFirst + 5, ID_RESPONSE_MOVE_DOWN},
    };
    const QStringList before = Rows();
    for (const auto& test : cases) {
        page.SelectResponseRow(test.Row, Page::RColCaption);
        EXPECT_FALSE(Enabled(test.Command)) << test.Row;
        page.OnCommand(test.Command);
        EXPECT_EQ(Undoable(), 0) << test.Row;
        EXPECT_EQ(Rows(), before);
    }
}

TEST_F(MoveResponseTest, TheMovesNeedEveryResponseFilterOn)
{
    using Setter = void (CViewSettings::*)(int);
    const struct
    {
        Setter Off;
        bool Enabled;
    } cases[] = {{&CViewSettings::SetShowImperfectResponseMatches, false},
                 {&CViewSettings::SetShowPerfectResponseMatches, false},
                 {&CViewSettings::SetShowUnmatchedCampaignResponses, false},
                 {&CViewSettings::SetShowUnmatchedSourceResponses, false},
                 // The responses new in the wave are shown whatever the others say.
                 {&CViewSettings::SetShowNewCampaignResponses, true}};
    const CViewSettings all = app.GetViewSettings();
    for (const auto& test : cases) {
        CViewSettings view = all;
        (view.*test.Off)(0);
        app.SetViewSettings(view);
        page.SelectResponseRow(kFirst + 2, Page::RColCaption);
        EXPECT_EQ(Enabled(ID_RESPONSE_MOVE_UP), test.Enabled);
        EXPECT_EQ(Enabled(ID_RESPONSE_MOVE_DOWN), test.Enabled);
    }
    app.SetViewSettings(all);
    // Without a focus cell in the response grid neither is enabled.
    page.GetResponseGrid()->SetFocusCell(-1, -1);
    EXPECT_FALSE(Enabled(ID_RESPONSE_MOVE_UP));
}

TEST_F(MoveResponseTest, UndoAfterThePageWentChangesOnlyTheCampaign)
{
    CShownItems otherShown;
    auto other = std::make_unique<CRightReconciliationPage>(otherShown);
    other->resize(800, 500);
    ASSERT_TRUE(other->LoadWave(1));
    other->SelectResponseRow(kFirst + 1, Page::RColCaption);
    other->OnCommand(ID_RESPONSE_MOVE_DOWN);
    EXPECT_EQ(Campaign().GetModalityById(102)->GetModalityOrder(), 3);
    other.reset();
    ASSERT_TRUE(app.Undo());
    EXPECT_EQ(Campaign().GetModalityById(102)->GetModalityOrder(), 2);
    ASSERT_TRUE(app.Redo());
    EXPECT_EQ(Campaign().GetModalityById(102)->GetModalityOrder(), 3);
}

TEST_F(MoveResponseTest, OnlyAResponseOfTheCurrentQuestionMoves)
{
    page.SelectResponseRow(kFirst + 2, Page::RColCaption);
    ASSERT_TRUE(Enabled(ID_RESPONSE_MOVE_UP));
    // Another campaign in the application that the page was not told of: the focused row's
    // response 103 is now one of OTHER, the row above it shows 102 of BRAND.
    app.DestroyCampaignObjects();
    app.CreateCampaignObjects(nullptr, nullptr);
    CWave* wave = view_test::AddWave(Campaign(), 1, QStringLiteral("Spring"));
    view_test::AddVolume(Campaign(), *wave, 1, QStringLiteral("Online"), VOLUME_RECONCILED);
    CQuestion* newBrand = AddQuestion(Campaign(), 10, 1, "BRAND", "Brand", 1);
    CQuestion* other = AddQuestion(Campaign(), 11, 2, "OTHER", "Other", 1);
    AddResponse(Campaign(), *newBrand, 101, "One");
    AddResponse(Campaign(), *newBrand, 102, "Two");
    AddResponse(Campaign(), *other, 106, "Six");
    AddResponse(Campaign(), *other, 103, "Three");
    EXPECT_FALSE(Enabled(ID_RESPONSE_MOVE_UP));
    EXPECT_FALSE(Enabled(ID_RESPONSE_MOVE_DOWN));
    page.Edits().MoveResponse(true);
    EXPECT_EQ(Undoable(), 0);
    EXPECT_EQ(Campaign().GetModalityById(102)->GetModalityOrder(), 2);
    EXPECT_EQ(Campaign().GetModalityById(103)->GetModalityOrder(), 2);
}

// The moves on REGION's responses in layouts the user's own steps make, where a row of a source
// response alone or a merged response stands between two campaign responses. The command is
// enabled exactly when it swaps the focused response with the campaign response the user sees
// next to it, and one Undo puts the order back.
class MoveResponseLayoutTest : public CResponsePageTest
{
protected:
    bool Enabled(unsigned id)
    {
        CCmdUI ui(id);
        page.OnUpdateCommand(ui);
        return ui.m_enable.value_or(false);
    }
    // The campaign responses of the response grid, top to bottom, by caption.
    QStringList CampaignOrder() const
    {
        QStringList captions;
        for (int row = kFirst; row < page.GetResponseGrid()->GetRowCount(); ++row)
            if (const CModality* response = page.Items().GetCampaignResponseAtRow(row))
                captions << Caption(response);
        return captions;
    }
    QList<int> Orders()
    {
        QList<int> orders;
        for (const int id : {111, 112, 113, 114})
            orders << Campaign().GetModalityById(id)->GetModalityOrder();
        return orders;
    }
    void Merge(const CCellID& merged, const CCellID& master)
    {
        windows.QueueAnswers({IDYES});
        Focus(merged);
        page.OnCommand(ID_RESPONSE_MERGE);
        Click(master);
    }
    // The response grid against that of a new page filled for the wave on REGION's row, cell by
    // cell: the rows paired by their items, those of the responses the steps since the layout
    // moved (moved) anywhere, every other campaign response's row in the fill's order. A row
    // keeps the mark of a merge only when the last step merged its response (mergedNow).
    QStringList FillDifferences(const std::set<int>& moved, bool mergedNow) const
    {
        using namespace page_shots;
        CShownItems freshShown;
        CRightReconciliationPage fresh(freshShown);
        fresh.resize(page.size());
        fresh.show();
        if (!fresh.LoadWave(2))
            return {QStringLiteral("no fill")};
        fresh.SelectQuestionRow(Row("REGION", "REGION"), Page::QColShortcut);
        return Differences(ShootResponses(page), ShootResponses(fresh),
                           mergedNow ? unsigned(MergedResponseGrey) : 0u, &moved);
    }
};

TEST_F(MoveResponseLayoutTest, EnabledExactlyWhenTheMoveSwapsWithTheNeighbourShown)
{
    struct SCase
    {
        const char* Name;
        std::function<void()> Layout;
        // The focused row's campaign and source captions, the command, and the response it
        // changes places with ("" when it must not be enabled).
        const char* Campaign;
        const char* Source;
        unsigned Command;
        const char* Neighbour;
    };
    const auto mergeSouth = [this] {
        // South gives up its source response, which then stands alone below South's row.
        Merge(CampaignCell("South", "South"), CampaignCell("Central", "-"));
    };
    const auto mergeWest = [this] {
        Merge(CampaignCell("West", "-"), CampaignCell("North", "North"));
    };
    const auto breakSouth = [this] {
        Focus(CampaignCell("South", "South"));
        page.OnCommand(ID_RESPONSE_BREAK_MATCHING);
    };
    // West merged into North stands between South, whose source response stands alone below
    // it, and Central.
    const auto mergeWestBreakSouth = [=] {
        mergeWest();
        breakSouth();
    };
    const auto filterOff = [this] {
        CViewSettings view = app.GetViewSettings();
        view.SetShowUnmatchedSourceResponses(0);
        app.SetViewSettings(view);
        // The page shows the rows the filter leaves, as after the options sheet.
        Load();
        SelectRegion();
    };
    const SCase cases[] = {
        {"a source row alone between, moving up", mergeSouth, "West", "-", ID_RESPONSE_MOVE_UP,
         "South"},
        {"a source row alone between, moving down", breakSouth, "South", "-", ID_RESPONSE_MOVE_DOWN,
         "West"},
        {"a merged row the neighbour", mergeWest, "Central", "-", ID_RESPONSE_MOVE_UP, "West"},
        {"a merged row between, past a source row alone", mergeWestBreakSouth, "South", "-",
         ID_RESPONSE_MOVE_DOWN, "West"},
        {"the first response up", {}, "North", "North", ID_RESPONSE_MOVE_UP, ""},
        {"the last response down, source rows below it",
         {},
         "Central",
         "-",
         ID_RESPONSE_MOVE_DOWN,
         ""},
        {"a source response alone", {}, "-", "East", ID_RESPONSE_MOVE_UP, ""},
        {"a response filter off", filterOff, "West", "-", ID_RESPONSE_MOVE_UP, ""},
    };
    const CViewSettings all = app.GetViewSettings();
    // The responses the steps touched since the page was last filled.
    std::set<int> touched;
    QObject listener;
    QObject::connect(app.GetChangeNotifier(), &CChangeNotifier::StepRun, &listener,
                     [&touched](const CHistoryStep& step) {
                         touched.insert(step.Scope.Responses.begin(), step.Scope.Responses.end());
                     });
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.Name);
        touched.clear();
        if (test.Layout)
            test.Layout();
        const int steps = History().GetUndoCount();
        const QStringList before = CampaignOrder();
        const QList<int> orders = Orders();
        // The responses the layout's steps touched may stand elsewhere than in a fill.
        const std::set<int> laidOut = touched;
        const int moved = ResponseRow(test.Campaign, test.Source);
        ASSERT_GE(moved, kFirst);
        Focus(CCellID(moved, Page::RColCaption));
        const bool enabled = Enabled(test.Command);
        EXPECT_EQ(enabled, *test.Neighbour != '\0');

        page.OnCommand(test.Command);
        EXPECT_EQ(History().GetUndoCount(), steps + (enabled ? 1 : 0));
        if (enabled) {
            // The two responses changed places, in the campaign and on the page, whose rows show
            // what a fill shows.
            QStringList swapped = before;
            swapped.swapItemsAt(swapped.indexOf(test.Campaign), swapped.indexOf(test.Neighbour));
            EXPECT_EQ(CampaignOrder(), swapped);
            EXPECT_NE(Orders(), orders);
            EXPECT_EQ(FillDifferences(touched, false), QStringList()) << "after the move";
            ASSERT_TRUE(app.Undo());
            EXPECT_EQ(FillDifferences(touched, false), QStringList()) << "after its Undo";
        }
        EXPECT_EQ(CampaignOrder(), before);
        EXPECT_EQ(Orders(), orders);
        EXPECT_EQ(FillDifferences(laidOut, false), QStringList()) << "as laid out";

        while (History().CanUndo())
            ASSERT_TRUE(app.Undo());
        app.SetViewSettings(all);
        Load();
        SelectRegion();
    }
}
