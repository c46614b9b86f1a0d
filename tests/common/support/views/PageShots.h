#pragma once

#include "grid/LogFont.h"
#include "menus/ColorRef.h"

#include <QString>
#include <QStringList>
#include <set>
#include <vector>

class CRightReconciliationPage;
class CWaveGridCtrl;
class COverviewBar;

// The reconciliation page's grids as the user sees them, cell by cell, and the differences
// between a page that brought its rows up to date in place and a new page filled for the same
// wave: the page's promise that whatever step it took, it shows what a fill shows, but for the
// marks of an edit it means to show.
namespace page_shots {

using menus::CLR_DEFAULT;
using menus::COLORREF;

// How one cell of a grid looks.
struct SCellLook
{
    QString Text;
    int Image = -1;
    COLORREF TextColour = CLR_DEFAULT;
    COLORREF BackColour = CLR_DEFAULT;
    QString Font;
    unsigned Format = 0;
};

// A grid as the user sees it: every cell of every row, headings included, and the state of each
// data row's band on the overview bar beside it.
struct SGridShot
{
    QString Name;
    int FixedRows = 0;
    std::vector<std::vector<SCellLook>> Cells;
    std::vector<int> States;
    // The columns whose texts name a row's items: the campaign item's code, the source item's
    // code and the volume. No two rows of a fill share them.
    std::vector<int> IdentityColumns;
};

// Both grids of the page.
SGridShot ShootQuestions(const CRightReconciliationPage& page);
SGridShot ShootResponses(const CRightReconciliationPage& page);

// The row's identity texts, "Not matched" written "-".
QString Identity(const SGridShot& shot, int row);
// A colour as a difference names it: "default" or its hex value.
QString Colour(COLORREF colour);

// Where a grid the page updated in place may differ from a fill, because the page means it to:
// the rows a command touched show what it did until the wave is filled again.
enum EException : unsigned
{
    // The rows are paired by their items, not by their places: a source item whose matching was
    // broken takes a row right below the one it left, and a source item matched again joins its
    // campaign item's row or keeps its own, where a fill lists the source items alone last.
    QuestionRowOrder = 1u << 0,
    ResponseRowOrder = 1u << 1,
    // The row a source question leaves keeps its campaign question, without a source side, even
    // where another volume of the wave matches the question (a fill then shows only that row).
    KeptQuestionRow = 1u << 2,
    // The source question's own row after the break shows the image of a source item alone (3),
    // where a fill shows it as any source question (1).
    BrokenSourceImage = 1u << 3,
    // The rows of a campaign question the step removed turn light grey, in the default text
    // colour, and take overview state 0.
    RemovedQuestionGrey = 1u << 4,
    // The source side of a campaign response the step removed turns light grey, and its row
    // takes overview state 0.
    RemovedResponseGrey = 1u << 5,
    // The row of a response the step merged turns light grey, in the default text colour, and
    // takes overview state 0.
    MergedResponseGrey = 1u << 6,
};

// The mark of an edit that a page row shows whole (the look the exceptions above allow): that
// of a removed question, of a removed response or of a merged response; None for any other
// look. A fill shows none.
enum class EMark
{
    None,
    RemovedQuestion,
    RemovedResponse,
    MergedResponse,
};
EMark ShownMark(const SGridShot& page, int row);
QString MarkName(EMark mark);

// Whether the page row, which the fill does not have, is a row the page keeps on purpose: a
// campaign question without source side that another row of the page shows matched.
bool KeptRow(const SGridShot& page, int row, unsigned exceptions);

// Every difference between the page's grid and the fresh fill's that no exception allows, one
// readable line each (grid, row, the row's items, column, what differs); empty when the grids
// look the same. With the campaign items that steps moved, the rows are paired by their items
// and every other campaign item's row must stand in the fill's order.
QStringList Differences(const SGridShot& page, const SGridShot& fresh, unsigned exceptions,
                        const std::set<int>* moved = nullptr);

} // namespace page_shots
