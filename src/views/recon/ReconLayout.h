#pragma once

#include "grid/LogFont.h"
#include "views/recon/ReconColumnLayout.h"

#include <QFont>
#include <QSize>

#include <optional>

class COverviewBar;
class CSplitterBar;
class CWaveGridCtrl;
class QWidget;

// The layout of the reconciliation page: the places of its bars, grids and splitter, the question
// grid's height the user chose, kept through resizes, the column widths that follow the page's
// width and what the headings and entries need, the bars' band heights, the grids' view modes,
// and the page's least size. It moves and sizes the page's controls and holds no rows.
class CPageLayout
{
public:
    // The page's controls, which the page owns, and its heading font.
    struct SControls
    {
        QWidget& Page;
        CWaveGridCtrl& Questions;
        CWaveGridCtrl& Responses;
        COverviewBar& QuestionBar;
        COverviewBar& ResponseBar;
        CSplitterBar& Splitter;
        const LOGFONT& HeadingFont;
    };
    // The overview bars' width, beside their grids.
    static constexpr int kBarWidth = 20;
    // Two heading rows in both grids.
    static constexpr int kFixedRows = 2;
    // The data rows each grid shows at the page's least size.
    static constexpr int kLeastRows = 3;
    // The most an entry of a code, entry-code or volume column counts for in the columns' widths
    // and the page's least width, in both grids alike: a longer one is drawn cut and shows whole
    // in its cell's tip.
    static constexpr int kLeastEntryWidth = 280;

    explicit CPageLayout(const SControls& controls) : m_c(controls) {}

    // Placing the controls --------------------------------------------------------------------

    // Places the bars, the grids and the splitter with the question grid at the height the user
    // chose (-1: none, two thirds of the page), as far as the page has room for it beside the
    // response grid's least height. Before the page is first placed it keeps the height for then.
    void ApplyLayout(int splitPosition);
    // The question grid's height the user last chose: where the splitter was last dragged to, or
    // else the height the layout was applied with (-1: none, the default split). A size the
    // window forces on the page does not change it, nor does a drag that moved nothing.
    int GetQuestionGridHeight() const { return m_chosenSplit; }
    // The page took a new size: the question grid takes the height the user chose again, as far
    // as the page has the room for it.
    void Resized();
    // The splitter bar was let go: where it moved to is the user's split from now on.
    void SplitterMoved();
    // The least size at which every column shows its headings whole, the code, entry-code and
    // volume columns of both grids their entries too, and each grid its headings and kLeastRows
    // whole rows.
    QSize MinimumSize() const;

    // Columns ---------------------------------------------------------------------------------

    void LayoutQuestionColumns(bool force);
    void LayoutResponseColumns(bool force);
    // Measures what the code and volume entries of both grids need and lays the columns out
    // again: the question grid's when its needs changed, the response grid's always. Done when
    // the page is emptied and once after rows changed in place (ScheduleColumnFit), so that the
    // columns fit the rows a fill shows; a fill measures its rows as it writes them.
    void FitColumnsToRows();
    void ScheduleColumnFit();
    void CancelColumnFit() { m_columnFitPending = false; }
    // What the question grid's code and volume columns need for their headings alone, and
    // setting what they need for their entries too (the columns laid out again on a change).
    recon_columns::QuestionWidths QuestionEntryHeadingNeeds() const;
    void SetQuestionEntryNeeds(const recon_columns::QuestionWidths& needs);

    // The bars ------------------------------------------------------------------------------

    // The bars' band heights from their grids.
    void UpdateOverviewHeights();
    // After rows changed in place: the columns fitted again, the bars' band heights, and the bars
    // and grids repainted.
    void RepaintRows();
    // The height of a bar's band area beside the grid: down to where its rows end, or the grid's
    // whole height when the rows fill it.
    static int GetOverviewBandHeight(const CWaveGridCtrl& grid);

    // View modes ------------------------------------------------------------------------------

    // The question grid's text (0 shortcuts, 1 short captions, 2 long captions) and the response
    // grid's codes (0 response codes, 1 entry codes), kept in the view options; the selected cell
    // moves to the column that shows its text now, on the same row.
    void SetQuestionGridViewText(int mode);
    void SetViewEntryCodes(int mode);
    // The column of the grid where the view mode shows the cell of the column (ShownColumn of
    // ReconColumns.h): every row the page selects is selected where the user sees it.
    static int ShownColumn(recon_columns::EGrid grid, int col);

private:
    void PlaceControls(int split);
    // The question grid's height at the page's present height: the split the user chose, or two
    // thirds of the page, within what leaves each grid its least height; a page too low for both
    // shares its height between them in proportion to their least heights.
    int SplitForHeight() const;
    // The height the two grids share: the page's without the splitter bar.
    int GetGridsHeight() const;
    // The height a grid needs for its headings and kLeastRows whole rows above its horizontal
    // scroll bar; neither grid is placed lower while the page has the room for both, and the
    // splitter stops where the other grid would go lower.
    static int LeastGridHeight(const CWaveGridCtrl& grid);
    void KeepSelectionShown(CWaveGridCtrl& grid, recon_columns::EGrid columns);

    // What the columns need to show their headings whole, with the heading font (as the
    // application's font resolves it) and the cells' margin it was measured in.
    struct SMeasuredNeeds
    {
        QFont Heading;
        int Margin = 0;
        recon_columns::QuestionWidths Questions{};
        recon_columns::ResponseWidths Responses{};
        bool SameFonts(const SMeasuredNeeds& other) const
        {
            return Heading == other.Heading && Margin == other.Margin;
        }
    };
    // The headings' needs in the page's fonts, measured again when a font changed.
    const SMeasuredNeeds& HeadingNeeds() const;

    SControls m_c;
    // The page size the controls were last placed for (invalid before the first placing).
    QSize m_layoutSize;
    // The question grid's height the user chose (GetQuestionGridHeight), which every placing
    // takes as far as the page has the room.
    int m_chosenSplit = -1;
    // The question grid's height at the last placing: a drag that leaves it so moved nothing.
    int m_placedSplit = -1;
    // The width each grid's columns were last fitted to.
    int m_questionColumnsWidth = -1;
    int m_responseColumnsWidth = -1;
    mutable std::optional<SMeasuredNeeds> m_columnNeeds;
    // What the code, entry-code and volume columns of each grid need for their headings and the
    // entries of the rows shown (0: not measured yet).
    recon_columns::QuestionWidths m_questionEntryNeeds{};
    recon_columns::ResponseWidths m_responseEntryNeeds{};
    bool m_columnFitPending = false;
};
