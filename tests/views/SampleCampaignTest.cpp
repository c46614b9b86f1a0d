/*
 * The fixture builds the sample campaign into a temporary folder and shows the right view on it.
 * The left and right views share one CShownItems, and selecting a wave or volume on the left
 * switches the right page's mode. The tests find tree items by their shown text and edit through
 * real mouse clicks and keys, so each edit passes through the command history. The second test
 * takes a campaign dump after each edit and checks that Undo and Redo bring back each dump in
 * turn.
 */
#include "ViewTestSupport.h"

#include "commands/CommandHistory.h"
#include "controls/AutoRepeatButton.h"
#include "model/Campaign.h"
#include "model/CampaignDump.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "support/SameDump.h"
#include "support/views/SampleCampaign.h"
#include "views/CampaignTreeModel.h"
#include "views/LeftView.h"
#include "views/QuestionTreeCtrl.h"
#include "views/RightTreePage.h"
#include "views/RightView.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace pelko_wave;

// The campaign views on the sample campaign: the three sample waves reconciled through the
// application's commands, saved and opened again.
class SampleCampaignTest : public ::testing::Test
{
protected:
    SampleCampaignTest()
    {
        // A failed build only sets built to false, so each test asserts built first instead of the
        // fixture stopping.
        app.CreateCampaignObjects(nullptr, nullptr);
        QString error;
        built = sample_campaign::BuildSampleCampaign(app, folder.filePath("sample.duv"), error);
        EXPECT_TRUE(built) << qPrintable(error);
        right.resize(420, 520);
        view_test::AnnounceCampaignReplaced();
        right.show();
    }

    CCampaign& Campaign() { return *app.GetCampaign(); }
    CRightTreePage& Page() { return *right.GetTreePage(); }
    CQuestionTreeCtrl& Tree() { return *Page().GetTree(); }
    // Walks every item in tree order and compares its text exactly. It returns the first match, or
    // nullptr, which the tests use to check that a question is absent in a mode.
    HTREEITEM Item(const QString& shortcut)
    {
        for (HTREEITEM walk = Tree().GetRootItem(); walk; walk = Tree().GetNextTreeItem(walk))
            if (Tree().GetItemText(walk) == shortcut)
                return walk;
        return nullptr;
    }
    // Scrolls first, because the centre of an item's rect outside the viewport would not hit the
    // item.
    void Click(HTREEITEM item)
    {
        Tree().scrollToItem(item);
        QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {},
                          Tree().GetItemRect(item, true).center());
    }

    // Members are built in declaration order. The folder exists before the build uses its path,
    // and shown exists before both views take it by reference.
    QTemporaryDir folder;
    CScriptedWindowServices windows;
    CWaveApp app;
    bool built = false;
    CShownItems shown;
    CRightView right{shown};
    CLeftView left{shown};
};

TEST_F(SampleCampaignTest, TheTreeShowsTheWavesAndTheirVolumes)
{
    ASSERT_TRUE(built);
    ASSERT_EQ(Campaign().GetWaveCount(), 3);
    EXPECT_EQ(Campaign().GetWave(1)->GetVolumeCount(), 2);
    for (int w = 0; w < Campaign().GetWaveCount(); ++w)
        for (int v = 0; v < Campaign().GetWave(w)->GetVolumeCount(); ++v)
            EXPECT_EQ(Campaign().GetWave(w)->GetVolume(v)->GetStatus(), VOLUME_RECONCILED);
    // One campaign record, three waves and four volumes: wave 2 has two volumes, so the other
    // waves have one each.
    EXPECT_EQ(left.GetModel()->GetRecordCount(), 1 + 3 + 4);

    // The campaign page nests the chapters' questions under them.
    EXPECT_EQ(Page().GetMode(), CRightTreePage::ModeCampaign);
    HTREEITEM screening = Item(QStringLiteral("SCREENING"));
    ASSERT_NE(screening, nullptr);
    EXPECT_EQ(CQuestionTreeCtrl::GetDepth(screening), 1);
    EXPECT_EQ(CQuestionTreeCtrl::GetDepth(Item(QStringLiteral("S1"))), 2);
    // Q7 was dropped in wave 2, yet stays a campaign question; Q11 came with wave 2.
    EXPECT_NE(Item(QStringLiteral("Q7")), nullptr);
    EXPECT_NE(Item(QStringLiteral("Q11")), nullptr);

    // Wave 1 did not have Q11; the volume of wave 3 matched Q12, the first two waves did not.
    left.SelectWaveItem(Campaign().GetWave(0)->GetWaveId(), 0);
    EXPECT_EQ(Page().GetMode(), CRightTreePage::ModeWave);
    EXPECT_EQ(Item(QStringLiteral("Q11")), nullptr);
    EXPECT_NE(Item(QStringLiteral("Q7")), nullptr);
    left.SelectVolumeItem(Campaign().GetWave(2)->GetVolume(0)->GetVolumeId(), 0);
    EXPECT_EQ(Page().GetMode(), CRightTreePage::ModeVolume);
    EXPECT_NE(Item(QStringLiteral("Q12")), nullptr);
    EXPECT_EQ(Item(QStringLiteral("Q7")), nullptr);
    EXPECT_TRUE(windows.Prompts.isEmpty()) << qPrintable(windows.Prompts.join('\n'));
}

TEST_F(SampleCampaignTest, MovesRenamesUndoAndRedoGiveTheSameCampaigns)
{
    ASSERT_TRUE(built);
    // Taken after the build, so only the four edits below are counted.
    const int historyBefore = app.GetCommandHistory().GetUndoCount();
    // dumps[0] is the built campaign; dumps[k] is the campaign after the k-th edit.
    std::vector<QString> dumps{DumpCampaign(Campaign())};

    // The profile chapter goes up twice, a question leaves its chapter, another is renamed.
    HTREEITEM profile = Item(QStringLiteral("PROFILE"));
    ASSERT_NE(profile, nullptr);
    Click(profile);
    QTest::mouseClick(Page().GetButton(CRightTreePage::ButtonUp), Qt::LeftButton);
    dumps.push_back(DumpCampaign(Campaign()));
    QTest::mouseClick(Page().GetButton(CRightTreePage::ButtonUp), Qt::LeftButton);
    dumps.push_back(DumpCampaign(Campaign()));
    // SCREENING is expanded so that S2, nested under it, has a rect to click.
    Tree().Expand(Item(QStringLiteral("SCREENING")), TVE_EXPAND);
    Click(Item(QStringLiteral("S2")));
    QTest::mouseClick(Page().GetButton(CRightTreePage::ButtonLeft), Qt::LeftButton);
    dumps.push_back(DumpCampaign(Campaign()));
    EXPECT_EQ(CQuestionTreeCtrl::GetDepth(Item(QStringLiteral("S2"))), 1);
    Click(Item(QStringLiteral("Q1")));
    // F2 opens the in-place editor. The typed text replaces the selection, Return commits it, and
    // processEvents lets the commit reach the campaign before the dump.
    QTest::keyClick(&Tree(), Qt::Key_F2);
    auto* editor = Tree().findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("AWARE_SPONT"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    dumps.push_back(DumpCampaign(Campaign()));
    ASSERT_EQ(app.GetCommandHistory().GetUndoCount(), historyBefore + 4);
    EXPECT_EQ(Campaign().FindQuestionByShortcut(QStringLiteral("AWARE_SPONT")) != nullptr, true);

    // Each step's campaign comes back going down the history and up again.
    for (int step = 4; step > 0; --step) {
        // Undoing edit k must give dumps[k-1]; for example, the first Undo, of the rename, gives
        // dumps[3].
        ASSERT_TRUE(app.Undo());
        EXPECT_TRUE(SameDump(DumpCampaign(Campaign()), dumps[size_t(step - 1)])) << step;
    }
    EXPECT_NE(Item(QStringLiteral("Q1")), nullptr);
    // Redoing edit k must give dumps[k], ending at the renamed campaign in dumps[4].
    for (int step = 1; step <= 4; ++step) {
        ASSERT_TRUE(app.Redo());
        EXPECT_TRUE(SameDump(DumpCampaign(Campaign()), dumps[size_t(step)])) << step;
    }
    EXPECT_NE(Item(QStringLiteral("AWARE_SPONT")), nullptr);
}
