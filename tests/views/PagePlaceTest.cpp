// The user's place on the reconciliation page through a step that fills the page's wave again
// (a change of the campaign's languages, a batch of fixes shown anew, other view options): the
// question row selected stays selected, in the column it was in, the response focused stays
// focused, neither grid scrolls and the keyboard stays where it was; a step that names a question
// selects that one instead.

#include "ViewTestSupport.h"

#include "commands/ChangeNotifier.h"
#include "model/Campaign.h"
#include "model/Wave.h"
#include "support/views/SampleCampaign.h"
#include "views/ShownItems.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/RightReconciliationPage.h"

#include <QApplication>
#include <QTemporaryDir>

#include <functional>

using namespace pelko_wave;
using Page = CRightReconciliationPage;

namespace {

// Where the user is: what the selected question row shows, its column and place on the
// screen, the response focused and its place, the widget that has the keyboard.
struct SPlace
{
    QString Row;
    int Column = -1;
    int RowTop = -1;
    long Response = -1;
    int ResponseTop = -1;
    QWidget* Keyboard = nullptr;

    bool operator==(const SPlace&) const = default;
};

std::string Text(const SPlace& place)
{
    return QStringLiteral("row %1 in column %2 at %3, response %4 at %5, keyboard in %6")
        .arg(place.Row)
        .arg(place.Column)
        .arg(place.RowTop)
        .arg(place.Response)
        .arg(place.ResponseTop)
        .arg(place.Keyboard ? place.Keyboard->objectName() : QStringLiteral("nothing"))
        .toStdString();
}

void PrintTo(const SPlace& place, std::ostream* out)
{
    *out << Text(place);
}

class PagePlaceTest : public CViewTest
{
protected:
    PagePlaceTest()
    {
        QString error;
        built = sample_campaign::BuildSampleCampaign(app, folder.filePath("sample.duv"), error);
        EXPECT_TRUE(built) << qPrintable(error);
        // Low enough that the rows of wave 2 scroll.
        page.resize(1000, 420);
        page.show();
    }

    SPlace Place() const
    {
        const auto top = [](const CWaveGridCtrl& grid, int row) {
            CRect rect;
            return grid.GetCellRect(row, grid.GetFocusCell().col, rect) ? rect.top : -1;
        };
        const CWaveGridCtrl& questions = *page.GetQuestionGrid();
        const CWaveGridCtrl& responses = *page.GetResponseGrid();
        const CCellID focus = questions.GetFocusCell();
        SPlace place;
        if (focus.row >= questions.GetFixedRowCount() && questions.IsCellSelected(focus)) {
            place.Row = questions.GetCellText(focus.row, Page::QColShortcut) + u'/' +
                        questions.GetCellText(focus.row, Page::QColVolume);
            place.Column = focus.col;
            place.RowTop = top(questions, focus.row);
        }
        place.Response = page.GetFocusedModalityId();
        if (const CCellID cell = responses.GetFocusCell(); cell.row >= 0)
            place.ResponseTop = top(responses, cell.row);
        place.Keyboard = QApplication::focusWidget();
        return place;
    }
    QTemporaryDir folder;
    bool built = false;
    CShownItems shown;
    Page page{shown};
};

} // namespace

TEST_F(PagePlaceTest, AStepThatFillsTheWaveAgainKeepsTheUsersPlace)
{
    ASSERT_TRUE(built);
    ASSERT_GE(Campaign().GetWaveCount(), 2);
    const int summer = Campaign().GetWave(1)->GetWaveId();
    CChangeNotifier& notifier = *app.GetChangeNotifier();

    struct SCase
    {
        const char* Name;
        std::function<void()> Run;
    };
    const auto step = [&notifier](auto change) {
        return [&notifier, change] {
            CHistoryStep step;
            change(step);
            notifier.AnnounceStep(step);
        };
    };
    const SCase cases[] = {
        {"a step that changed everything (the campaign's current language)",
         step([](CHistoryStep& s) { s.Scope.Everything = true; })},
        {"a batch of steps shown anew (the fixes of Update all campaign questions)",
         step([](CHistoryStep& s) { s.Scope.ShowAnew = true; })},
        {"a step of every wave's matchings",
         step([](CHistoryStep& s) { s.Scope.AllWaves = true; })},
        {"other view options", [&notifier] { notifier.AnnounceOptionsChanged({.Wave = true}); }},
    };
    for (const bool inResponses : {false, true}) {
        for (const SCase& test : cases) {
            SCOPED_TRACE(test.Name);
            SCOPED_TRACE(inResponses ? "keyboard in the responses" : "keyboard in the questions");
            shown.ShowReconciliation(summer);
            CWaveGridCtrl& questions = *page.GetQuestionGrid();
            CWaveGridCtrl& responses = *page.GetResponseGrid();
            // A row that has responses, far enough down that the grid scrolls to show it, in
            // the source caption's column; its third response focused.
            int row = -1;
            for (int r = questions.GetRowCount() - 1; r >= questions.GetFixedRowCount() && row < 0;
                 --r) {
                page.SelectQuestionRow(r, Page::QColSourceShortcut);
                if (responses.GetRowCount() >= responses.GetFixedRowCount() + 3)
                    row = r;
            }
            ASSERT_GE(row, questions.GetFixedRowCount() + 20) << "no row far enough down";
            page.SelectQuestionRow(row, Page::QColSourceShortcut);
            ASSERT_GT(questions.GetScrollPos32(SB_VERT), 0);
            page.SelectResponseRow(responses.GetFixedRowCount() + 2, Page::RColCaption);
            (inResponses ? static_cast<QWidget&>(responses) : questions).setFocus();
            QApplication::processEvents();
            const SPlace before = Place();
            ASSERT_FALSE(before.Row.isEmpty());
            ASSERT_GT(before.Response, 0);
            ASSERT_TRUE(before.Keyboard == &questions || before.Keyboard == &responses);

            test.Run();
            QApplication::processEvents();
            const SPlace after = Place();
            EXPECT_EQ(after, before);
        }
    }

    // A step that names a question selects it instead.
    const int first = page.GetQuestionRows().GetId(page.GetQuestionGrid()->GetFixedRowCount());
    ASSERT_GT(first, 0);
    CHistoryStep named;
    named.Scope.Everything = true;
    named.Focus.QuestionId = first;
    notifier.AnnounceStep(named);
    EXPECT_EQ(page.GetCurrentQuestionId(), first);
}
