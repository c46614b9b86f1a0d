// The reconciliation page's headings, written from its grids' column tables.

#include "views/recon/RightReconciliationPage.h"

#include "grid/DrawTextFormat.h"
#include "model/Campaign.h"
#include "model/Language.h"
#include "platform/AppServices.h"
#include "reconcile/DisplayCaptions.h"
#include "reconcile/LanguageReconciliation.h"
#include "res/StringTable.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/ReconColumns.h"
#include "views/recon/ReconEntryCodes.h"
#include "views/recon/ReconKeyboard.h"

using namespace pelko_wave;
using namespace recon_columns;

namespace {

// A heading cell: the heading font, centred, its text from the string table.
void WriteHeading(CGridCtrl& grid, int row, int col, unsigned textId, const LOGFONT& font)
{
    grid.SetCellFont(row, col, &font);
    grid.SetCellFormat(row, col, grid.GetCellFormat(row, col) | DT_CENTER | DT_VCENTER);
    grid.SetCellText(row, col, LoadString(textId));
}

// Writes the grid's headings from its column table: each side's heading over its columns, each
// column's own below it, and the row-number column's two heading rows merged.
void WriteHeadings(CGridCtrl& grid, EGrid columns, const LOGFONT& font)
{
    for (const ESide side : {ESide::Campaign, ESide::Source}) {
        const int first = FirstColumnOf(columns, side);
        grid.MergeCells(0, first, 0, LastColumnOf(columns, side));
        WriteHeading(grid, 0, first, SideHeadingId(columns, side), font);
    }
    for (int col = 0; col < ColumnCount(columns); ++col)
        if (const unsigned heading = Column(columns, col).HeadingId)
            WriteHeading(grid, 1, col, heading, font);
}

// Empties the grid's heading rows (made when missing) and clears the selection.
void ClearHeadings(CGridCtrl& grid, int fixedRows)
{
    if (grid.GetRowCount() < fixedRows)
        grid.SetRowCount(fixedRows);
    for (int row = 0; row < fixedRows; ++row)
        for (int col = 0; col < grid.GetColumnCount(); ++col)
            grid.SetCellText(row, col, QString());
    grid.SetSelectedRange(-1, -1, -1, -1, false, true);
    grid.SetFrameFocusCell(false);
    grid.SetFixedRowCount(fixedRows);
}

} // namespace

// Headings ------------------------------------------------------------------------------------

void CRightReconciliationPage::BuildQuestionHeadings()
{
    // The data rows are the fill's: it takes them again or cuts them.
    CGridCtrl& grid = *m_gridQuestions;
    ClearHeadings(grid, kFixedRows);
    WriteHeadings(grid, EGrid::Questions, m_fontHeading);
    m_layout->LayoutQuestionColumns(false);
    grid.MergeCells(0, 0, grid.GetFixedRowCount() - 1, grid.GetFixedColumnCount() - 1);
}

void CRightReconciliationPage::BuildResponseHeadings()
{
    CGridCtrl& grid = *m_gridResponses;
    grid.SetRowCount(std::min(grid.GetRowCount(), int(kFixedRows)));
    ClearHeadings(grid, kFixedRows);
    WriteHeadings(grid, EGrid::Responses, m_fontHeading);
    m_layout->LayoutResponseColumns(true);
    grid.MergeCells(0, 0, grid.GetFixedRowCount() - 1, grid.GetFixedColumnCount() - 1);
    m_keyboard->FollowResponseRows();
}
