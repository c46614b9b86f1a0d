// The report windows of the window program and the campaign they report on: another campaign,
// opened or new, takes the open one's report windows with it.

#include "ShellWindowTestSupport.h"

#include "app/WaveApp.h"
#include "dialogs/ReportDlg.h"
#include "model/Campaign.h"
#include "model/Wave.h"
#include "res/CommandIds.h"
#include "shell/CampaignPanes.h"
#include "shell/ShellApp.h"
#include "shell/WindowProgram.h"
#include "views/LeftView.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The window program started on the application object of the roads' fixture.
class CampaignReportWindows : public shell_test::CShellTest
{
protected:
    CampaignReportWindows()
    {
        m_app.SetStartupPause(std::chrono::milliseconds(0));
        m_app.SetWindowProgram([this](CWaveApp& app) { return m_program.Start(app); });
    }
    ~CampaignReportWindows() override
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<CReportDlg*>(window))
                window->close();
        }
        m_program.End();
    }

    // The titles of the report windows on screen, sorted.
    static QStringList ShownReports()
    {
        QStringList titles;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<CReportDlg*>(window) && window->isVisible())
                titles << window->windowTitle();
        }
        titles.sort();
        return titles;
    }

    // "Show Reconciliation Summary" of the campaign's last wave, from the campaign tree.
    void ShowLastWavesSummary()
    {
        auto* panes = dynamic_cast<CCampaignPanes*>(m_program.GetShell()->GetPanes());
        ASSERT_NE(panes, nullptr);
        const pelko_wave::CCampaign& campaign = *m_app.GetCampaign();
        ASSERT_GT(campaign.GetWaveCount(), 0);
        CLeftView& tree = *panes->GetLeftView();
        tree.SelectWaveItem(campaign.GetWave(campaign.GetWaveCount() - 1)->GetWaveId(), 0);
        Q_EMIT tree.ContextCommand(ID_WAVE_SHOW_SUMMARY);
        QApplication::processEvents();
    }

    CWindowProgram m_program;
};

// Answers the next message box with its default button, and says what it read.
class CNextMessageBox
{
public:
    CNextMessageBox()
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                m_poll.stop();
                Text = box->text();
                box->done(QMessageBox::Ok);
            }
        });
        m_poll.start();
    }

    QString Text;

private:
    QTimer m_poll;
};

} // namespace

// A report window belongs to the campaign it reports on: the summary of one campaign's wave is
// closed when another campaign is opened or made, so that it cannot be read as the new one's.
// The user guide, which reports on no campaign, stays; an open that fails changes nothing.
TEST_F(CampaignReportWindows, AnotherCampaignClosesTheReportWindowsOfTheOpenOne)
{
    const QString first = Path(QStringLiteral("first.duv"));
    WriteReconciledCampaign(first, SampleCode());
    const QString second = Path(QStringLiteral("second.duv"));
    WriteReconciledCampaign(second, SampleCode());
    const QString broken = Path(QStringLiteral("broken.duv"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a campaign");
    }
    ASSERT_TRUE(m_app.InitInstance({first}));
    CShellApp& shell = *m_program.GetShell();
    // No browser: the guide shows in a report window.
    shell.SetProgramFolder(QStringLiteral(PLIM_PROGRAM_DIR));
    shell.SetUrlOpener([](const QUrl&, auto&) { return false; });
    shell.OpenUserGuide();
    const QString guide = QStringLiteral("Plim User Guide");
    const QString summary = QStringLiteral("Reconciliation Summary for Wave \"Autumn\"");
    ShowLastWavesSummary();
    ASSERT_EQ(ShownReports(), (QStringList{guide, summary}));

    // Each step with the summary of the open campaign's last wave shown first, or not.
    const QString problems = QStringLiteral("Source File Problems");
    struct SStep
    {
        const char* What;
        bool SummaryFirst;
        std::function<void()> Act;
        QString Path; // the campaign open afterwards; empty for a new one
        QStringList Shown;
    };
    const SStep steps[] = {
        {"a file that is no campaign",
         true,
         [&] {
             CNextMessageBox box;
             EXPECT_FALSE(m_app.OpenDocumentFile(broken));
             EXPECT_FALSE(box.Text.isEmpty());
         },
         first,
         {guide, summary}},
        {"another campaign",
         true,
         [&] { EXPECT_TRUE(m_app.OpenDocumentFile(second)); },
         second,
         {guide}},
        {"the same campaign again",
         true,
         [&] { EXPECT_TRUE(m_app.OpenDocumentFile(second)); },
         second,
         {guide}},
        // The campaign opened says what its check found, in a report window of its own.
        {"a campaign whose source is missing",
         true,
         [&] {
             ASSERT_TRUE(QFile::remove(Path(QStringLiteral("sources/w2v1.zoz"))));
             EXPECT_TRUE(m_app.OpenDocumentFile(first));
         },
         first,
         {guide, problems}},
        {"a new campaign", false, [&] { m_app.OnFileNew(); }, QString(), {guide}},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.What);
        if (step.SummaryFirst && !ShownReports().contains(summary))
            ShowLastWavesSummary();
        ASSERT_TRUE(ShownReports().contains(guide));
        ASSERT_EQ(ShownReports().contains(summary), step.SummaryFirst);
        step.Act();
        QApplication::processEvents();
        EXPECT_EQ(m_app.GetCampaignPath(), step.Path);
        EXPECT_EQ(ShownReports(), step.Shown);
    }
    m_program.End();
    EXPECT_EQ(m_app.ExitInstance(), 0);
}
