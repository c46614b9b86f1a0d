// Remove Campaign Question on a loop with many sub-questions, removed with it: the page's
// selection stays on the row acted on (the loop's, without its source now), in view, or comes to
// the nearest row left when the loop's row goes; Undo and Redo find the loop's row again.

#include "ReconPageTestSupport.h"

#include "commands/CommandHistory.h"
#include "model/Campaign.h"
#include "model/ModelIds.h"
#include "model/OptionRecords.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "platform/WindowServices.h"
#include "res/CommandIds.h"
#include "views/WaveGridCtrl.h"

#include <QApplication>

using namespace pelko_wave;
using namespace recon_test;
using Page = CRightReconciliationPage;

namespace {

constexpr int kSubQuestions = 35;
constexpr int kLoopId = 100;

// Wave 1 "Spring" with its volume 1 "First", and wave 2 "Summer", returned, without volumes.
CWave* AddSpringAndSummer(CCampaign& campaign)
{
    CWave* first = view_test::AddWave(campaign, 1, QStringLiteral("Spring"));
    view_test::AddVolume(campaign, *first, 1, QStringLiteral("First"), VOLUME_RECONCILED);
    return view_test::AddWave(campaign, 2, QStringLiteral("Summer"));
}

// A cell's text in a row's description: "-" for "Not matched".
QString Shown(const QString& text)
{
    return text == QStringLiteral("Not matched") ? QStringLiteral("-") : text;
}

// Wave 2 "Summer" of one volume "Online" (wave 1 holds volume 1 "First"): ten questions BEFORE1
// to BEFORE10, the loop LOOP with its 35 sub-questions IN1 to IN35 (one indent deeper), and ten
// questions AFTER1 to AFTER10, each matched in Online to a source question of its shortcut. The
// page shows wave 2 at its usual size, which shows some twenty rows.
class RemoveQuestionSelectionTest : public CReconPageTest
{
protected:
    RemoveQuestionSelectionTest()
    {
        CWave* second = AddSpringAndSummer(Campaign());
        online = view_test::AddVolume(Campaign(), *second, 2, QStringLiteral("Online"),
                                      VOLUME_RECONCILED);
        int order = 0;
        const auto add = [&](int id, const QString& shortcut, int elementType, int indent) {
            ++order;
            CQuestion* question =
                AddQuestion(Campaign(), id, order, shortcut, shortcut, 1, 5, elementType);
            question->SetIndent(indent);
            AddSourceQuestion(*online, order, shortcut, shortcut, 5, elementType, indent);
            MatchQuestion(*online, id, order);
        };
        for (int i = 1; i <= 10; ++i)
            add(i, QStringLiteral("BEFORE%1").arg(i), 1, 1);
        add(kLoopId, QStringLiteral("LOOP"), 2, 1);
        for (int i = 1; i <= kSubQuestions; ++i)
            add(kLoopId + i, QStringLiteral("IN%1").arg(i), 1, 2);
        for (int i = 1; i <= 10; ++i)
            add(200 + i, QStringLiteral("AFTER%1").arg(i), 1, 1);
        EXPECT_TRUE(page.LoadWave(2));
    }

    CWaveGridCtrl& Questions() const { return *page.GetQuestionGrid(); }
    CommandHistory& History() { return app.GetCommandHistory(); }

    // The question row as "campaign shortcut/source shortcut", "-" for "Not matched".
    QString RowText(int row) const
    {
        return Shown(QText(row, Page::QColShortcut)) + u'/' +
               Shown(QText(row, Page::QColSourceShortcut));
    }
    int Row(const QString& text) const
    {
        for (int row = kFirst; row < Questions().GetRowCount(); ++row)
            if (RowText(row) == text)
                return row;
        return -1;
    }
    // The row selected, as the page and its grid show it: the current row, the focus cell's row,
    // selected and in view; "none" when they disagree or it is not shown.
    QString Selected() const
    {
        const int row = page.GetQuestionRows().GetCurrentRow();
        const CCellID focus = Questions().GetFocusCell();
        if (row < kFirst || focus.row != row || !Questions().IsCellSelected(focus))
            return QStringLiteral("none");
        if (!Questions().IsCellVisible(focus.row, focus.col))
            return RowText(row) + QStringLiteral(" (out of view)");
        return RowText(row);
    }
    bool AllRemoved(bool removed) const
    {
        for (int id = kLoopId; id <= kLoopId + kSubQuestions; ++id)
            if (Campaign().GetQuestionById(id)->IsDeleted() != removed)
                return false;
        return true;
    }
    CCampaign& Campaign() const { return *app.GetCampaign(); }

    CVolume* online = nullptr;
};

} // namespace

TEST_F(RemoveQuestionSelectionTest, TheSelectionStaysOnTheLoopsRow)
{
    const int loop = Row(QStringLiteral("LOOP/LOOP"));
    ASSERT_GE(loop, kFirst);
    page.SelectQuestionRow(loop, Page::QColShortcut);
    ASSERT_EQ(Selected(), QStringLiteral("LOOP/LOOP"));
    const int top = Questions().GetTopLeftNonFixedCell().row;

    windows.QueueAnswers({IDYES});
    page.OnCommand(ID_QUESTION_REMOVE);
    QApplication::processEvents();
    ASSERT_EQ(windows.Prompts.size(), 1);
    ASSERT_TRUE(windows.Prompts[0].startsWith(QStringLiteral("This question has 35 sub-questions")))
        << windows.Prompts[0].toStdString();
    ASSERT_TRUE(AllRemoved(true));
    EXPECT_EQ(Selected(), QStringLiteral("LOOP/-"));
    EXPECT_EQ(page.GetCurrentQuestionId(), kLoopId);
    EXPECT_EQ(Questions().GetTopLeftNonFixedCell().row, top);

    ASSERT_TRUE(app.Undo());
    QApplication::processEvents();
    ASSERT_TRUE(AllRemoved(false));
    EXPECT_EQ(Selected(), QStringLiteral("LOOP/LOOP"));

    ASSERT_TRUE(app.Redo());
    QApplication::processEvents();
    ASSERT_TRUE(AllRemoved(true));
    EXPECT_EQ(Selected(), QStringLiteral("LOOP/-"));
}

// With the campaign questions matched nowhere hidden, the loop's row goes with the loop and its
// sub-questions' rows: the selection comes to the row that took its place, in view.
TEST_F(RemoveQuestionSelectionTest, TheSelectionComesToTheNearestRowLeftWhenTheLoopsRowGoes)
{
    CViewSettings view = app.GetViewSettings();
    view.SetShowUnmatchedCampaignQuestions(false);
    app.SetViewSettings(view);
    ASSERT_TRUE(page.LoadWave(2));
    const int loop = Row(QStringLiteral("LOOP/LOOP"));
    ASSERT_GE(loop, kFirst);
    page.SelectQuestionRow(loop, Page::QColShortcut);
    ASSERT_EQ(Selected(), QStringLiteral("LOOP/LOOP"));

    windows.QueueAnswers({IDYES});
    page.OnCommand(ID_QUESTION_REMOVE);
    QApplication::processEvents();
    ASSERT_TRUE(AllRemoved(true));
    ASSERT_EQ(Row(QStringLiteral("LOOP/-")), -1);
    EXPECT_EQ(Selected(), RowText(loop));
    EXPECT_EQ(page.GetQuestionRows().GetCurrentRow(), loop);

    ASSERT_TRUE(app.Undo());
    QApplication::processEvents();
    EXPECT_EQ(Selected(), QStringLiteral("LOOP/LOOP"));

    ASSERT_TRUE(app.Redo());
    QApplication::processEvents();
    EXPECT_EQ(Selected(), RowText(loop));
    EXPECT_EQ(page.GetQuestionRows().GetCurrentRow(), loop);
}

namespace {

// Wave 2 "Summer" of two volumes, "Online" and "Phone" (wave 1 holds volume 1 "First"), each
// matching the campaign questions A, B and C to source questions of their shortcuts: every
// question has a row in each volume.
class RemoveQuestionOfTwoVolumesTest : public CReconPageTest
{
protected:
    RemoveQuestionOfTwoVolumesTest()
    {
        CWave* second = AddSpringAndSummer(Campaign());
        CVolume* online = view_test::AddVolume(Campaign(), *second, 2, QStringLiteral("Online"),
                                               VOLUME_RECONCILED);
        CVolume* phone = view_test::AddVolume(Campaign(), *second, 3, QStringLiteral("Phone"),
                                              VOLUME_RECONCILED);
        const QStringList shortcuts = {QStringLiteral("A"), QStringLiteral("B"),
                                       QStringLiteral("C")};
        for (int i = 0; i < shortcuts.size(); ++i) {
            const int id = 11 + i;
            AddQuestion(Campaign(), id, id, shortcuts[i], shortcuts[i], 2);
            for (CVolume* volume : {online, phone}) {
                AddSourceQuestion(*volume, id, shortcuts[i], shortcuts[i]);
                MatchQuestion(*volume, id, id);
            }
        }
        EXPECT_TRUE(page.LoadWave(2));
    }

    CWaveGridCtrl& Questions() const { return *page.GetQuestionGrid(); }
    // The question row as "campaign shortcut/source shortcut/volume", "-" for "Not matched".
    QString RowText(int row) const
    {
        return Shown(QText(row, Page::QColShortcut)) + u'/' +
               Shown(QText(row, Page::QColSourceShortcut)) + u'/' +
               Shown(QText(row, Page::QColVolume));
    }
    int Row(const QString& text) const
    {
        for (int row = kFirst; row < Questions().GetRowCount(); ++row)
            if (RowText(row) == text)
                return row;
        return -1;
    }
    // Every row's text, sorted (a step leaves the rows it touched where the user saw them), as
    // the page shows them and as a new page filled for the wave shows them.
    QStringList Rows(const Page& shown) const
    {
        QStringList rows;
        for (int row = kFirst; row < shown.GetQuestionGrid()->GetRowCount(); ++row)
            rows << shown.GetQuestionGrid()->GetCellText(row, Page::QColShortcut) + u'/' +
                        shown.GetQuestionGrid()->GetCellText(row, Page::QColSourceShortcut) + u'/' +
                        shown.GetQuestionGrid()->GetCellText(row, Page::QColVolume);
        rows.sort();
        return rows;
    }
    QStringList FreshRows() const
    {
        CShownItems freshShown;
        Page fresh(freshShown);
        fresh.LoadWave(2);
        return Rows(fresh);
    }
    // The row the page and its grid select, "none" when they disagree.
    QString Selected() const
    {
        const int row = page.GetQuestionRows().GetCurrentRow();
        const CCellID focus = Questions().GetFocusCell();
        if (row < kFirst || focus.row != row || !Questions().IsCellSelected(focus))
            return QStringLiteral("none");
        return RowText(row);
    }
    CCampaign& Campaign() const { return *app.GetCampaign(); }
};

} // namespace

// B removed from its row in Phone, the wave's second volume: its Undo selects B on Phone's row
// again, not on Online's, B's first row; the step and its Redo select the one row B keeps. The
// rows are those a fresh fill of the wave shows after each.
TEST_F(RemoveQuestionOfTwoVolumesTest, UndoSelectsTheRowOfTheVolumeItWasRemovedFrom)
{
    const int phoneRow = Row(QStringLiteral("B/B/Phone"));
    ASSERT_GE(phoneRow, kFirst);
    ASSERT_GE(Row(QStringLiteral("B/B/Online")), kFirst);
    ASSERT_LT(Row(QStringLiteral("B/B/Online")), phoneRow);
    page.SelectQuestionRow(phoneRow, Page::QColShortcut);
    ASSERT_EQ(Selected(), QStringLiteral("B/B/Phone"));

    windows.QueueAnswers({IDYES});
    page.OnCommand(ID_QUESTION_REMOVE);
    QApplication::processEvents();
    ASSERT_EQ(app.GetCommandHistory().GetUndoStepName(), QStringLiteral("remove question"));
    ASSERT_TRUE(Campaign().GetQuestionById(12)->IsDeleted());
    EXPECT_EQ(page.GetCurrentQuestionId(), 12);
    EXPECT_EQ(Selected(), QStringLiteral("B/-/-"));
    EXPECT_EQ(Rows(page), FreshRows());

    ASSERT_TRUE(app.Undo());
    QApplication::processEvents();
    ASSERT_FALSE(Campaign().GetQuestionById(12)->IsDeleted());
    EXPECT_EQ(Selected(), QStringLiteral("B/B/Phone"));
    EXPECT_EQ(Rows(page), FreshRows());

    ASSERT_TRUE(app.Redo());
    QApplication::processEvents();
    ASSERT_TRUE(Campaign().GetQuestionById(12)->IsDeleted());
    EXPECT_EQ(page.GetCurrentQuestionId(), 12);
    EXPECT_EQ(Selected(), QStringLiteral("B/-/-"));
    EXPECT_EQ(Rows(page), FreshRows());
    ASSERT_TRUE(app.Undo());
    QApplication::processEvents();
    EXPECT_EQ(Selected(), QStringLiteral("B/B/Phone"));
    EXPECT_EQ(Rows(page), FreshRows());
}
