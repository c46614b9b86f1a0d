#include "GridTestSupport.h"

#include "grid/CellTextNeeds.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

// A column's text needs, measured the quick way, are what measuring every cell whole gives:
// whatever order the texts come in, whatever their fonts, margins and characters.
TEST(CellTextNeedsTest, TheQuickMeasureOfAColumnIsTheWholeMeasureOfItsCells)
{
    struct SText
    {
        const char* Text;
        bool Bold = false;
        int Margin = -1; // -1: the default cell's
    };
    struct SCase
    {
        std::vector<SText> Texts;
        const char* Why;
    };
    const SCase cases[] = {
        {{{"iiiiiiiiii"}, {"WWWW"}}, "a short wide text after a long narrow one"},
        {{{"1"}, {"22"}, {"333"}, {"Not matched", true}, {"4444"}}, "codes and a bold placeholder"},
        {{{"Not matched", true}, {"Not matched"}}, "the same text in two fonts"},
        {{{"AVAVAVAV"}, {"WAWAWAW"}}, "pairs that kern"},
        {{{"1000"}, {"€€€"}, {"ñandú"}}, "characters beyond Latin-1"},
        {{{""}, {"x", false, 12}, {"xxxx"}}, "an empty text and a wide margin"},
        {{}, "no rows"},
    };
    for (const SCase& c : cases) {
        const int rows = int(c.Texts.size()) + 1;
        SShownGrid shown(rows, 2, 1, 0);
        CGridCtrl& grid = shown.grid;
        // A heading wider than every text, which the data rows' measure leaves out.
        grid.SetCellText(0, 1, QStringLiteral("A heading much wider than any text of the rows"));
        LOGFONT bold = QFontToLogFont(grid.font());
        bold.lfWeight = FW_BOLD;
        int whole = 0;
        for (int i = 0; i < int(c.Texts.size()); ++i) {
            const SText& text = c.Texts[size_t(i)];
            const int row = i + 1;
            grid.SetCellText(row, 1, QString::fromUtf8(text.Text));
            if (text.Bold)
                grid.SetCellFont(row, 1, &bold);
            if (text.Margin >= 0)
                grid.GetCell(row, 1)->SetMargin(unsigned(text.Margin));
            const CGridCellBase& cell = *grid.GetCell(row, 1);
            if (!cell.GetText().isEmpty())
                whole = std::max(whole,
                                 CGridCtrl::ColumnWidthForText(cell.GetFontObject(), cell.GetText(),
                                                               int(cell.GetMargin())));
        }
        CCellTextNeeds needs;
        EXPECT_EQ(needs.WidestOfColumn(grid, 1), whole) << c.Why;
        // A width given as the least is kept where the texts need less.
        EXPECT_EQ(needs.WidestOfColumn(grid, 1, whole + 5), whole + 5) << c.Why;
        if (whole > 0) {
            EXPECT_EQ(needs.WidestOfColumn(grid, 1, whole - 1), whole) << c.Why;
        }
    }
}
