// Opening, after the read: the upgrade of an older file and the check of the campaign against
// its sources, with what each outcome shows.

#include "ShellTestSupport.h"

#include "model/CampaignDump.h"
#include "platform/FormatString.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <QFile>

using namespace pelko_wave;
using namespace shell_test;

namespace {

// Fixture that adds nothing to CShellTest; each test writes a campaign file under the test folder,
// opens it through m_app, then reads what the scripted windows and shell recorded.
class WaveAppOpenCheck : public CShellTest
{
};

TEST_F(WaveAppOpenCheck, ACleanCampaignOpensWithoutReport)
{
    const QString file = Path("coffee.duv");
    WriteReconciledCampaign(file, SampleCode());
    ASSERT_TRUE(m_app.OpenDocumentFile(file));
    // A clean open still runs the check: one cancellable progress dialog whose texts go straight
    // from comparing to completed, with no report built.
    EXPECT_EQ(m_windows.ProgressDialogCaptions, QStringList{LoadString(IDS_CHECKING_VALIDITY)});
    EXPECT_EQ(m_windows.ProgressDialogCancelAllowed, std::vector<bool>{true});
    EXPECT_EQ(m_windows.ProgressDialogTexts,
              (QStringList{LoadString(IDS_COMPARING), LoadString(IDS_CHECKING_COMPLETED)}));
    EXPECT_TRUE(m_windows.Reports.empty());
    // The shell sees open, then the path, then the views, and no validation call, since nothing
    // failed to match.
    EXPECT_EQ(m_shell.Calls, (QStringList{"open " + file, "path " + file, "views"}));
    EXPECT_TRUE(m_windows.Prompts.isEmpty()) << qPrintable(m_windows.Prompts.join('\n'));
}

TEST_F(WaveAppOpenCheck, MissingSourcesAreReportedAndTheCampaignStaysOpen)
{
    const QString file = Path("coffee.duv");
    WriteReconciledCampaign(file, SampleCode());
    const QString source = MakeCampaign()->FindVolume(3)->GetMetaData().SourceString;
    // Removing volume 3's source makes the check find a missing file, and the report's HTML names
    // that volume.
    ASSERT_TRUE(QFile::remove(source));
    ASSERT_TRUE(m_app.OpenDocumentFile(file));
    ASSERT_EQ(m_windows.Reports.size(), 1u);
    EXPECT_EQ(m_windows.Reports[0].Title, LoadString(IDS_SOURCE_FILE_PROBLEMS));
    EXPECT_EQ(m_windows.Reports[0].Kind, REPORT_SOURCE_FILES);
    EXPECT_TRUE(m_windows.Reports[0].Html.contains(QStringLiteral("Volume 3")));
    EXPECT_TRUE(m_windows.ProgressDialogTexts.contains(LoadString(IDS_BUILDING_REPORT)));
    // A missing source is shown as a report rather than through the validation dialog, and the
    // campaign keeps its path.
    EXPECT_FALSE(m_shell.Calls.contains("validation"));
    EXPECT_EQ(m_app.GetCampaignPath(), file);
    EXPECT_TRUE(m_shell.Calls.contains("path " + file));
}

TEST_F(WaveAppOpenCheck, MatchingProblemsGoToTheValidationDialog)
{
    const QString file = Path("coffee.duv");
    // A matching to a source question that no longer exists.
    WriteReconciledCampaign(file, QStringLiteral("987654"));
    ASSERT_TRUE(m_app.OpenDocumentFile(file));
    EXPECT_TRUE(m_windows.Reports.empty());
    // The dialog shows over a window that names the file it checks, and over panes that show
    // the campaign it checks.
    EXPECT_EQ(m_shell.Calls, (QStringList{"open " + file, "path " + file, "views", "validation"}));
    ASSERT_TRUE(m_shell.Calls.contains("validation"));
    // The matching written with this code leaves question 11 listed exactly once among the invalid
    // question matches.
    EXPECT_EQ(m_shell.ValidationLists.InvalidQuestionMatches.count(11), 1u);
    EXPECT_FALSE(m_shell.ValidationReport.isEmpty());
    // Once the validation dialog has been shown, the app is no longer in a modal state.
    EXPECT_FALSE(m_app.IsModalState());
}

TEST_F(WaveAppOpenCheck, ACancelledCheckShowsNothing)
{
    const QString file = Path("coffee.duv");
    WriteReconciledCampaign(file, QStringLiteral("987654"));
    // Cancelling after the first progress text stops the check before any report or validation
    // dialog; the last text says it was cancelled, and the campaign stays open on its file.
    m_windows.CancelProgressAfterTexts = 1;
    ASSERT_TRUE(m_app.OpenDocumentFile(file));
    EXPECT_TRUE(m_windows.Reports.empty());
    EXPECT_FALSE(m_shell.Calls.contains("validation"));
    EXPECT_EQ(m_windows.ProgressDialogTexts.value(m_windows.ProgressDialogTexts.size() - 1),
              LoadString(IDS_CHECKING_CANCELLED));
    EXPECT_EQ(m_app.GetCampaignPath(), file);
}

} // namespace
