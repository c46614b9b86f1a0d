// A tracker of two Dimensions waves whose brand question and brand loop take their categories
// from a shared list, reconciled through the application's commands: the brand that the second
// wave adds to the list is a new response row of the wave's reconciliation page, and the list
// that the second wave lacks is told in the report of the window's reconciliation.

#include "ReconPageTestSupport.h"

#include "commands/ReconcileCommands.h"
#include "commands/VolumeCommands.h"
#include "commands/WaveCommands.h"
#include "model/Campaign.h"
#include "model/ModelIds.h"
#include "model/Question.h"
#include "model/Wave.h"

using namespace pelko_wave;
using Page = CRightReconciliationPage;

namespace {

constexpr int kEnglishUk = 2057;

class SharedListTrackerPageTest : public CReconPageTest
{
protected:
    // Adds a wave of one volume reading the tracker's wave file and reconciles it; the
    // reconciliation's report is kept.
    bool AddWave(const char* file)
    {
        return AddDimensionsWave(
            QStringLiteral(PLIM_SOURCE_DIR "/tests/app/data/shared-list-tracker"), file, &reports);
    }

    // The response rows of a campaign question on the page: caption, source code and source
    // caption.
    QStringList ResponseRows(const char* shortcut)
    {
        const CQuestion* question = Campaign().FindQuestionByShortcut(QLatin1String(shortcut));
        EXPECT_NE(question, nullptr) << shortcut;
        if (!question)
            return {};
        page.SelectCampaignQuestion(question->GetQuestionId());
        QStringList rows;
        for (int row = kFirst; row < kFirst + RDataRows(); ++row)
            rows << RRow(row, {Page::RColCaption, Page::RColSourceCode, Page::RColSourceCaption});
        return rows;
    }

    QStringList reports;
};

} // namespace

TEST_F(SharedListTrackerPageTest, ABrandAddedToASharedListIsANewResponseRowOfTheWave)
{
    ASSERT_TRUE(AddWave("wave1.mdd"));
    ASSERT_TRUE(AddWave("wave2.mdd"));
    Campaign().SetCurrentLanguageId(kEnglishUk);
    ASSERT_TRUE(page.LoadWave(Campaign().GetWave(1)->GetWaveId()));

    EXPECT_EQ(ResponseRows("Aware"),
              (QStringList{"Brand A|1|Brand A", "Brand B|2|Brand B", "Brand C|3|Brand C",
                           "None of these|98|None of these", "Brand D|4|Brand D"}));
    EXPECT_EQ(ResponseRows("BrandLoop"), (QStringList{"Brand A|1|Brand A", "Brand B|2|Brand B",
                                                      "Brand C|3|Brand C", "Brand D|4|Brand D"}));

    // The first wave's report tells nothing; the second's names the missing list.
    ASSERT_EQ(reports.size(), 2);
    EXPECT_FALSE(reports[0].contains(QStringLiteral("Warning:")));
    EXPECT_TRUE(reports[1].contains(QStringLiteral("Warning: ")) &&
                reports[1].contains(QStringLiteral("&quot;_LST_SHOPS&quot;")))
        << qPrintable(reports[1]);
}
