// The campaign validation dialog: which button ends it when, the correction run by Validate (its
// commands on the interface thread), the outcome added to the report and the modified mark.

#include "dialogs/ValidateCampaignDlg.h"

#include "ModelFixtures.h"

#include "app/WaveApp.h"
#include "commands/CmdVirtual.h"
#include "controls/SimpleBrowser.h"
#include "dialogs/ProgressDlg.h"
#include "model/Volume.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "storage/DBAccess.h"
#include "support/ScriptedWindowServices.h"
#include "support/TestWaveApp.h"
#include "widgets/Screenshots.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace pelko_wave;
using namespace model_test;

namespace {

// Ends with closing body and html tags on their own lines, the layout that the outcome checks
// later expect after the added paragraph.
const QString kValidationReport =
    QStringLiteral("<html>\n<head><meta charset=\"UTF-8\"></head>\n<body>\n"
                   "<p>Invalid matchings: 1</p>\n</body>\n</html>\n");

// The application of the commands: runs each command it is given, noting whether it ran on the
// interface thread.
class CThreadCheckingApp final : public CTestWaveApp
{
public:
    // Records the calling thread and calls the hook before Do, so every call is counted, even a
    // failing one. A failing Do returns false, leaving MarkedModified unchanged and recording
    // nothing. A succeeding one ORs setModified into MarkedModified and takes the command out of
    // the caller's pointer.
    bool ExecuteCommand(std::unique_ptr<CCmdVirtual>& command, const QObject*,
                        std::unique_ptr<CViewState>, bool setModified) override
    {
        // qApp->thread() is the thread that the application object lives on, that is, the
        // interface thread.
        const bool onInterfaceThread = QThread::currentThread() == qApp->thread();
        EXPECT_TRUE(onInterfaceThread) << "a command ran on a worker thread";
        OnInterfaceThread.push_back(onInterfaceThread);
        if (WhileExecuting)
            WhileExecuting();
        std::unique_ptr<CCallBackInfo> record;
        if (!command->Do(record))
            return false;
        MarkedModified = MarkedModified || setModified;
        // After the move the caller's pointer is empty; the command is kept until the fixture is
        // destroyed.
        Executed.push_back(std::move(command));
        return true;
    }

    // Called before each command runs.
    std::function<void()> WhileExecuting;
    // One entry per call to ExecuteCommand, in the order of the calls.
    std::vector<bool> OnInterfaceThread;
    std::vector<std::unique_ptr<CCmdVirtual>> Executed;
    // Once true, it stays true for the rest of the test.
    bool MarkedModified = false;
};

// What the progress window and the buttons showed while Validate ran: when the correction's step
// was run, and then every few milliseconds.
struct SProgressSeen
{
    QString Caption;
    QStringList Texts;
    // Upper and LastPos stay at -1 if the progress window was never seen.
    int Upper = -1;
    int LastPos = -1;
    // Kept true once any sample saw Close enabled, so even a moment of being enabled is caught;
    // ValidateEnabled holds only the last sample.
    bool CloseEnabled = false;
    bool ValidateEnabled = true;
};

// Samples the progress window and the buttons from inside each command through the hook, and from
// a 2 ms timer, then runs Validate. The timer fires only when events are processed while Validate
// runs.
SProgressSeen ValidateWatching(CValidateCampaignDlg& dialog, CThreadCheckingApp& app,
                               bool& validated)
{
    SProgressSeen seen;
    const auto look = [&] {
        CProgressDlg* progress = dialog.GetProgressWindow();
        // Before the progress window exists, and after it is gone, a sample records nothing.
        if (!progress)
            return;
        seen.Caption = progress->windowTitle();
        // Adds a message only when it differs from the last one kept, so the list runs from the
        // first message shown to the final one.
        if (seen.Texts.isEmpty() || seen.Texts.last() != progress->GetMessageText())
            seen.Texts << progress->GetMessageText();
        seen.Upper = progress->GetRangeUpper();
        seen.LastPos = progress->GetPos();
        seen.CloseEnabled = seen.CloseEnabled || dialog.GetCloseButton()->isEnabled();
        seen.ValidateEnabled = dialog.GetValidateButton()->isEnabled();
    };
    app.WhileExecuting = look;
    QTimer watch;
    watch.setInterval(2);
    QObject::connect(&watch, &QTimer::timeout, look);
    watch.start();
    validated = dialog.Validate();
    // Cleared before returning because the lambda refers to seen and dialog, which must not be
    // used by later commands.
    app.WhileExecuting = {};
    return seen;
}

class ValidateCampaignDlgTest : public ::testing::Test
{
protected:
    // Volume 4 gets a matching to question 99, so the missing question in Findings has a matching
    // to remove.
    ValidateCampaignDlgTest()
    {
        m_campaign = MakeFullCampaign();
        // Volume 4 also matches a campaign question that does not exist.
        AddQuestionMatching(*m_campaign->FindVolume(4), 99, QStringLiteral("99"), 4, OPEN_END_ID);
        // m_campaign is declared before m_app, so the campaign outlives the application that
        // points to it.
        m_app.Campaign = m_campaign.get();
    }

    // The comparison's findings: question 99 is missing, and the source question that question
    // 11 is matched to in volume 1 is gone.
    static SSourceComparisonLists Findings()
    {
        SSourceComparisonLists lists;
        lists.MissingQuestions[99] = QStringLiteral("Q99");
        // Question 11 in volume 1.
        lists.InvalidQuestionMatches.insert({11, 1});
        return lists;
    }

    // Counts inherited matchings too; the volume must exist, because FindVolume's result is
    // dereferenced.
    bool IsMatched(int volumeId, int questionId) const
    {
        const CVolume& volume = *m_campaign->FindVolume(volumeId);
        return volume.FindQuestionMatchingInherited(questionId, volumeId) != nullptr;
    }

    CScriptedWindowServices m_windows;
    std::unique_ptr<CCampaign> m_campaign;
    CThreadCheckingApp m_app;
};

} // namespace

// With only loop-hierarchy problems, Validate is disabled and its call returns false without
// running a command or changing the HTML. Escape ends the dialog as accepted.
TEST_F(ValidateCampaignDlgTest, WithoutIssuesOnlyCloseIsThere)
{
    CValidateCampaignDlg dialog;
    // Loop-hierarchy problems cannot be corrected here: they leave nothing to validate.
    SSourceComparisonLists lists;
    lists.LoopHierarchyMatches.insert({11, 1});
    dialog.SetHtml(kValidationReport);
    dialog.SetIssueLists(lists);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Campaign Validation"));
    EXPECT_TRUE(dialog.GetCloseButton()->isEnabled());
    EXPECT_FALSE(dialog.GetValidateButton()->isEnabled());
    EXPECT_TRUE(dialog.GetSaveButton()->isEnabled());
    EXPECT_FALSE(dialog.Validate());
    EXPECT_TRUE(m_app.Executed.empty());
    EXPECT_EQ(dialog.GetHtml(), kValidationReport);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    // Escape gives Accepted here, not the Rejected that a plain QDialog gives.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ValidateCampaignDlgTest, CloseWaitsForValidateWhichCorrectsOnTheInterfaceThread)
{
    CValidateCampaignDlg dialog;
    // The final pause is cut to 60 ms; the final message is still expected among the samples,
    // which the timer can take only while Validate runs.
    dialog.SetFinalPause(std::chrono::milliseconds(60));
    dialog.SetHtml(kValidationReport);
    dialog.SetIssueLists(Findings());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_FALSE(dialog.GetCloseButton()->isEnabled());
    EXPECT_TRUE(dialog.GetValidateButton()->isEnabled());
    // Validate is the default button, so Enter starts it.
    EXPECT_TRUE(dialog.GetValidateButton()->isDefault());
    EXPECT_TRUE(
        dialog.GetBrowser()->GetWrittenHtml().contains(QStringLiteral("Invalid matchings")));

    // Escape, the close box and Close itself cannot end it yet.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());

    // Both matchings exist before the correction, so their removal below shows it took effect.
    ASSERT_TRUE(IsMatched(4, 99));
    ASSERT_TRUE(IsMatched(1, 11));
    bool validated = false;
    const SProgressSeen seen = ValidateWatching(dialog, m_app, validated);
    EXPECT_TRUE(validated);
    // The correction is one step, run on the interface thread, that marks the campaign modified.
    ASSERT_EQ(m_app.OnInterfaceThread.size(), 1u);
    EXPECT_TRUE(m_app.OnInterfaceThread[0]);
    EXPECT_TRUE(m_app.MarkedModified);
    EXPECT_FALSE(IsMatched(4, 99));
    EXPECT_FALSE(IsMatched(1, 11));

    EXPECT_EQ(seen.Caption, LoadString(IDS_VALIDATING));
    EXPECT_EQ(seen.Texts.value(0), LoadString(IDS_CORRECTING));
    EXPECT_EQ(seen.Texts.value(seen.Texts.size() - 1), LoadString(IDS_VALIDATION_SUCCEEDED));
    // The range's upper bound is 2, and the position ends at 1, one less than that bound.
    EXPECT_EQ(seen.Upper, 2);
    EXPECT_EQ(seen.LastPos, 1); // the last step: the upper bound less one
    EXPECT_FALSE(seen.CloseEnabled);
    EXPECT_FALSE(seen.ValidateEnabled);
    // The progress window is gone once Validate returns.
    EXPECT_EQ(dialog.GetProgressWindow(), nullptr);

    EXPECT_TRUE(dialog.GetCloseButton()->isEnabled());
    // After success, Close becomes the default button and Validate stays disabled.
    EXPECT_TRUE(dialog.GetCloseButton()->isDefault());
    EXPECT_FALSE(dialog.GetValidateButton()->isEnabled());
    EXPECT_TRUE(dialog.GetSaveButton()->isEnabled());
    // The outcome is an empty paragraph tag, a line break and the outcome text, placed just before
    // the closing body tag.
    const QString paragraph =
        QStringLiteral("<p class = \"font color0 bgcolor0\"/>\n") + LoadString(IDS_CAMPAIGN_VALID);
    EXPECT_TRUE(dialog.GetHtml().endsWith(paragraph + QStringLiteral("</body>\n</html>\n")))
        << qPrintable(dialog.GetHtml());
    // The browser shows the same HTML that GetHtml returns, outcome included.
    EXPECT_EQ(dialog.GetBrowser()->GetWrittenHtml(), dialog.GetHtml());

    // Once only.
    EXPECT_FALSE(dialog.Validate());
    EXPECT_EQ(m_app.Executed.size(), 1u);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ValidateCampaignDlgTest, AFailedCorrectionIsReportedAndChangesNothing)
{
    CValidateCampaignDlg dialog;
    dialog.SetFinalPause(std::chrono::milliseconds(40));
    dialog.SetHtml(kValidationReport);
    SSourceComparisonLists lists = Findings();
    // A question the campaign does not have: the correction cannot be built.
    lists.InvalidQuestionMatches.insert({12345, 1});
    dialog.SetIssueLists(lists);
    bool validated = true;
    const SProgressSeen seen = ValidateWatching(dialog, m_app, validated);
    EXPECT_FALSE(validated);
    EXPECT_TRUE(m_app.Executed.empty());
    EXPECT_FALSE(m_app.MarkedModified);
    EXPECT_TRUE(IsMatched(4, 99));
    EXPECT_TRUE(IsMatched(1, 11));
    // The last message seen is the failure message, and the report ends with the not-validated
    // text.
    EXPECT_EQ(seen.Texts.value(seen.Texts.size() - 1), LoadString(IDS_VALIDATION_FAILED));
    EXPECT_TRUE(dialog.GetHtml().contains(LoadString(IDS_CAMPAIGN_NOT_VALIDATED) +
                                          QStringLiteral("</body>")));
    // The dialog can then only be closed.
    EXPECT_TRUE(dialog.GetCloseButton()->isEnabled());
    EXPECT_FALSE(dialog.GetValidateButton()->isEnabled());
}

// A validated campaign with loop problems left gets its own text. An unvalidated one gets the same
// text whether or not loop problems exist.
TEST(ValidateCampaignDlg, TheOutcomeParagraph)
{
    struct SCase
    {
        bool Validated;
        bool LoopProblems;
        unsigned Text;
    };
    const SCase cases[] = {
        {true, false, IDS_CAMPAIGN_VALID},
        {true, true, IDS_LOOP_HIERARCHIES_LEFT},
        {false, false, IDS_CAMPAIGN_NOT_VALIDATED},
        {false, true, IDS_CAMPAIGN_NOT_VALIDATED},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(CValidateCampaignDlg::ResultParagraph(test.Validated, test.LoopProblems),
                  QStringLiteral("<p class = \"font color0 bgcolor0\"/>\n") + LoadString(test.Text))
            << test.Validated << test.LoopProblems;
}

// The paragraph goes before the last closing body tag, whatever follows it.
TEST(ValidateCampaignDlg, TheParagraphGoesBeforeTheBodysEnd)
{
    struct SCase
    {
        const char* Html;
        const char* Expected;
    };
    // The tag is found without regard to case. An escaped tag inside text is not a match, and with
    // two bodies the paragraph goes before the last one. Without a tag, or with empty input, the
    // paragraph is appended.
    const SCase cases[] = {
        {"<body>\n<p>a</p>\n</body>\n</html>\n", "<body>\n<p>a</p>\nP</body>\n</html>\n"},
        {"<body><p>a</p></body></html>", "<body><p>a</p>P</body></html>"},
        {"<body>a</BODY>\r\n</HTML>\r\n", "<body>aP</BODY>\r\n</HTML>\r\n"},
        {"<p>a</p>", "<p>a</p>P"},
        {"", "P"},
        {"<p>&lt;/body&gt; in a text</p></body>", "<p>&lt;/body&gt; in a text</p>P</body>"},
        {"<body>a</body><body>b</body>", "<body>a</body><body>bP</body>"},
    };
    for (const SCase& test : cases)
        EXPECT_EQ(CValidateCampaignDlg::WithParagraph(QString::fromLatin1(test.Html),
                                                      QStringLiteral("P")),
                  QString::fromLatin1(test.Expected))
            << test.Html;
}

// With the program's own application: a correction marks the campaign modified; a failed one
// leaves the mark as it was.
TEST(ValidateCampaignDlg, TheModifiedMarkFollowsTheCorrection)
{
    struct SCase
    {
        bool ModifiedBefore;
        bool Resolvable;
        bool ModifiedAfter;
    };
    const SCase cases[] = {
        {false, true, true},
        {false, false, false},
        {true, false, true},
    };
    for (const SCase& test : cases) {
        CScriptedWindowServices windows;
        // Uses the real application, so the modified flag, undo and notifications go through its
        // own command path.
        CWaveApp app;
        auto campaign = MakeFullCampaign();
        app.CreateCampaignObjects(nullptr, std::move(campaign));
        std::vector<bool> notifiedOnInterfaceThread;
        // Records the thread of each modification notice.
        app.SetDocumentModifiedNotifier([&](bool) {
            notifiedOnInterfaceThread.push_back(QThread::currentThread() == qApp->thread());
        });
        app.SetModifiedFlag(test.ModifiedBefore, false);

        CValidateCampaignDlg dialog;
        dialog.SetFinalPause(std::chrono::milliseconds(0));
        dialog.SetHtml(kValidationReport);
        SSourceComparisonLists lists;
        // Question 11 in volume 1 can be corrected; 12345 cannot.
        lists.InvalidQuestionMatches.insert({test.Resolvable ? 11 : 12345, 1});
        dialog.SetIssueLists(lists);
        EXPECT_EQ(dialog.Validate(), test.Resolvable);
        EXPECT_EQ(app.IsModified(), test.ModifiedAfter) << test.ModifiedBefore << test.Resolvable;
        // Undo is available only when a correction ran through the application's commands.
        EXPECT_EQ(app.IsUndoEnabled(), test.Resolvable);
        for (const bool onInterfaceThread : notifiedOnInterfaceThread)
            EXPECT_TRUE(onInterfaceThread);
        // A notice comes only after a correction; a failed one sends none, even when the campaign
        // was already marked modified.
        EXPECT_EQ(notifiedOnInterfaceThread.empty(), !test.Resolvable);
    }
}

TEST_F(ValidateCampaignDlgTest, SavesTheReportWithItsOutcome)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("validation.html"));
    CValidateCampaignDlg dialog;
    dialog.SetFinalPause(std::chrono::milliseconds(0));
    // The appended comment with an accented letter follows the closing html tag, so the save must
    // keep UTF-8 and the outcome must still go before the body's end.
    dialog.SetHtml(kValidationReport + QStringLiteral("<!-- café -->"));
    dialog.SetIssueLists(Findings());
    ASSERT_TRUE(dialog.Validate());
    m_windows.Choices = {path};
    // The click opens the scripted chooser, which answers with path.
    QTest::mouseClick(dialog.GetSaveButton(), Qt::LeftButton);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file holds the current HTML, outcome paragraph included.
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), dialog.GetHtml());
    EXPECT_TRUE(dialog.GetHtml().contains(LoadString(IDS_CAMPAIGN_VALID)));

    // A file that cannot be written is said so.
    m_windows.Choices = {folder.filePath(QStringLiteral("missing/validation.html"))};
    QTest::mouseClick(dialog.GetSaveButton(), Qt::LeftButton);
    ASSERT_EQ(m_windows.Prompts.size(), 1);
    EXPECT_TRUE(m_windows.Prompts[0].contains(QStringLiteral("missing/validation.html")));
}

TEST_F(ValidateCampaignDlgTest, TheReportGrowsWithTheWindowAndTheButtonsKeepTheirCorners)
{
    CValidateCampaignDlg dialog;
    dialog.SetHtml(kValidationReport);
    dialog.SetIssueLists(Findings());
    dialog.show();
    // A size below the minimum is clamped to kMinimumTrackSize.
    dialog.resize(100, 100);
    EXPECT_EQ(dialog.size(), CValidateCampaignDlg::kMinimumTrackSize);
    dialog.resize(900, 600);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QApplication::processEvents();
    const QRect browser = dialog.GetBrowser()->geometry();
    const QRect save = dialog.GetSaveButton()->geometry();
    const QRect validate = dialog.GetValidateButton()->geometry();
    const QRect close = dialog.GetCloseButton()->geometry();
    // The browser spans from Save's left edge to Close's right edge, and the three buttons share
    // one row below it.
    EXPECT_EQ(browser.left(), save.left());
    EXPECT_EQ(browser.right(), close.right());
    EXPECT_LT(browser.bottom(), close.top());
    EXPECT_EQ(save.top(), close.top());
    EXPECT_EQ(validate.top(), close.top());
    EXPECT_LT(validate.right(), close.left());
    // Close is as far from the bottom edge as from the right edge.
    EXPECT_EQ(dialog.height() - 1 - close.bottom(), dialog.width() - 1 - close.right());
    EXPECT_GT(browser.height(), 400);

    // The text above the report is whole and the report starts below it; the disabled Close
    // shows greyed beside the Validate button.
    const QImage image =
        shots::GrabAndSave(dialog, QStringLiteral("shots"), QStringLiteral("dialogs-validation"));
    const QColor background = dialog.palette().color(QPalette::Window);
    // A point 10 pixels above the browser's bottom must be near white, and one 3 pixels above its
    // top must be near the window colour, within a tolerance of 12.
    const QColor report = shots::PixelAt(image, browser.center().x(), browser.bottom() - 10);
    EXPECT_TRUE(shots::ColourNear(report, Qt::white, 12)) << qPrintable(report.name());
    EXPECT_TRUE(shots::ColourNear(shots::PixelAt(image, browser.left() + 2, browser.top() - 3),
                                  background, 12));
    // Close stays disabled because Validate has not run yet.
    EXPECT_FALSE(dialog.GetCloseButton()->isEnabled());
}
