#include "ResponsePageTestSupport.h"

#include "commands/ChangeNotifier.h"
#include "model/Campaign.h"
#include "model/Modality.h"
#include "model/Question.h"
#include "views/ShownItems.h"

// Other options in force reach the reconciliation page through the change notifier, which the
// page hears itself: the wave's rows are filled again for what changes them, the responses alone
// for what changes only those, and nothing is filled while another page is the one shown.
namespace {

class PageOptionsTest : public CResponsePageTest
{
protected:
    // Whether a cell of the grid's column shows the text.
    static bool Shows(const CWaveGridCtrl& grid, int col, const QString& text)
    {
        for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row)
            if (grid.GetCellText(row, col) == text)
                return true;
        return false;
    }
};

TEST_F(PageOptionsTest, OtherOptionsFillAgainWhatTheyChangeWhileThePageIsShown)
{
    enum class EAgain
    {
        Nothing,
        Responses,
        Wave
    };
    struct SCase
    {
        const char* What;
        COptionsChange Change;
        bool PageShown;
        EAgain Again;
    };
    const SCase cases[] = {
        {"nothing", {}, true, EAgain::Nothing},
        {"the differences alone", {true, false, false, false}, true, EAgain::Nothing},
        {"question view flags", {false, true, true, false}, true, EAgain::Wave},
        {"response view flags", {false, true, false, true}, true, EAgain::Responses},
        {"languages", {true, false, true, false}, true, EAgain::Wave},
        {"question view flags, another page shown",
         {false, true, true, false},
         false,
         EAgain::Nothing},
        {"response view flags, another page shown",
         {false, true, false, true},
         false,
         EAgain::Nothing},
    };
    pelko_wave::CQuestion* region = Campaign().GetQuestionById(11);
    pelko_wave::CModality* north = Campaign().GetModalityById(111);
    ASSERT_TRUE(region && north);
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.What);
        page.ReloadWave();
        SelectRegion();
        shown.ShowPage(test.PageShown ? CShownItems::PageReconciliation
                                      : CShownItems::PageQuestionTree);
        // The campaign changed behind the page's back: only a fill shows the new texts.
        region->SetShortcut(QStringLiteral("AREA"));
        north->SetShortCaption(recon_test::kLanguage, QStringLiteral("Norte"));
        app.AnnounceOptionsChanged(test.Change);
        const bool questionsAgain =
            Shows(*page.GetQuestionGrid(), CRightReconciliationPage::QColShortcut, "AREA");
        const bool responsesAgain =
            Shows(Responses(), CRightReconciliationPage::RColCaption, "Norte");
        EXPECT_EQ(questionsAgain, test.Again == EAgain::Wave);
        if (test.Again != EAgain::Wave) {
            EXPECT_EQ(responsesAgain, test.Again == EAgain::Responses);
        }
        region->SetShortcut(QStringLiteral("REGION"));
        north->SetShortCaption(recon_test::kLanguage, QStringLiteral("North"));
        shown.ShowPage(CShownItems::PageReconciliation);
    }
}

} // namespace
