#pragma once

#include "views/recon/ReconColumns.h"

#include <array>

// The column widths of the reconciliation page's grids for a client width, from the grids' column
// tables: the row number has a fixed width, each image column an image's, the code and rest
// columns what their texts need, and the text columns share what those leave; the response
// grid's columns line up under the question grid's.
namespace recon_columns {

// The row-number column.
inline constexpr int kNumberWidth = 80;

using QuestionWidths = std::array<int, kQuestionColumns>;
using ResponseWidths = std::array<int, kResponseColumns>;

// What the columns need to show their texts whole, measured in the page's fonts; 0 where
// nothing is measured.
struct SColumnNeeds
{
    // Each question column's headings, the least it is given while another column lacks room. A
    // code column also counts the heading of the response column under it, less the widths of
    // the other question columns that one lies under; a text column the caption heading under
    // it.
    QuestionWidths Least{};
    // Each code column's and the rest column's headings and entries: what the column takes, and
    // no more, so that the text columns have the room the others do not need. Without it the
    // column takes its share.
    QuestionWidths Whole{};
};

// The question grid's widths for the client width, the default cell's margin and the text mode
// (0 shortcuts, 1 short captions, 2 long captions: the text columns the mode does not show get
// no width). Shares of what the image and number columns leave: kCodeShare % for the code
// columns, kTextShare % for the shown text columns and kRestShare % for the rest column. The
// code and rest columns take what their texts need (their shares while unmeasured), however
// far from their shares; the shown text columns share what is left, the rest column taking
// what the rounding leaves. Text columns with less than their headings need take it
// back from the code and rest columns, each giving in proportion to what it has above its own
// least width. False, and the widths untouched, when the width leaves no room for a column.
bool QuestionColumnWidths(int clientWidth, int margin, int textMode, QuestionWidths& widths,
                          const SColumnNeeds& needs = {});

// The least client width of the question grid at which every column has its least width, in
// whichever text mode: the number and image columns, each code and rest column at its least and
// one text column a side at the greatest least of the text columns.
int LeastQuestionClientWidth(int margin, const QuestionWidths& least);

// What the response grid's columns need for their texts, measured in the page's fonts; 0 where
// nothing is measured.
struct SResponseNeeds
{
    // Each caption column's headings: the least it keeps when a column beside it needs more.
    ResponseWidths Least{};
    // Each code, entry-code and volume column's headings and entries.
    ResponseWidths Whole{};
};

// The response grid's widths from the question grid's: each shown column takes the widths of
// the question columns it lies under; the codes mode (entryCodes 0 response codes, 1 entry
// codes) chooses the code columns shown. A code, entry-code or volume column whose texts need
// more takes it from the caption column of its side, which keeps what its headings need, so
// that each side keeps its width under the question grid's.
ResponseWidths ResponseColumnWidths(const QuestionWidths& question, int entryCodes,
                                    const SResponseNeeds& needs = {});

// Whether, at the question grid's client width, both grids in the modes give every shown column
// its least width (its headings) and every code, entry-code and volume column the whole width
// of its entries.
bool FitsWhole(int clientWidth, int margin, int textMode, int entryCodes,
               const SColumnNeeds& questions, const SResponseNeeds& responses);

// The least client width of the question grid at which both grids fit whole (FitsWhole) in
// every text mode and codes mode, so that the width does not change with the modes.
int LeastWholeClientWidth(int margin, const SColumnNeeds& questions,
                          const SResponseNeeds& responses);

// The width of an image column for the default cell's margin.
int ImageColumnWidth(int margin);

} // namespace recon_columns
