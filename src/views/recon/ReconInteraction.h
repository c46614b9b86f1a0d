#pragma once

#include "grid/CellID.h"
#include "views/recon/ReconColumns.h"

#include <QtCore/qnamespace.h>

#include <optional>

class CPageEdits;
class CPageItems;

// The interactions of the reconciliation page: the pick modes (a command waits for a click on
// the row its item goes to) and the drags (an item dragged onto another row of its grid). Each
// starts on a cell of one grid, follows the pointer over that grid's cells, and either finishes
// on the click or the drop or is cancelled. An interaction owns its behaviour: it checks where
// its item may go, asks the user before anything changes, builds its command and runs it on the
// page's command road, or tells the user why its item cannot go where it ended. The page holds at
// most one and only routes its grids' reports to it by ReactionTo; an interaction touches no
// widget, so what it decides can be tested without a display.

enum class EInteraction
{
    QuestionPick,        // "Re-match Source Question": a click on the target campaign question
    ResponsePick,        // "Re-match Source Response": a click on the target campaign response
    MergePick,           // "Merge Campaign Response": a click on the response to merge into
    QuestionDrag,        // a source question dragged onto a campaign question
    ResponseRematchDrag, // a source response dragged onto a campaign response
    ResponseMergeDrag    // a free campaign response dragged onto the one it duplicates
};

// The reports the page routes to the interaction under way.
enum class EGridReport
{
    Hover,            // the pointer moved onto a cell, or off every cell
    DragOver,         // a drag is over a cell: may it be dropped there?
    DragLeave,        // a drag left the grid, is over no cell or is being dropped
    DragRefused,      // a drag was refused its start
    DragBegun,        // a drag began from the cell
    Click,            // a click on a cell
    Drop,             // a drop on the last cell the drag was over, or a drag let go where the
                      // drop was refused
    RightClick,       // a right click, before the grid's menu opens
    Enter,            // Enter in the grid, on the row the keyboard is on
    Escape,           // Esc in any of the page's controls
    ResponsesRefilled // the response grid is filled again: its rows will name other responses
};

// What an interaction does on a report.
enum class EReaction
{
    Ignore,
    Follow,  // follows the pointer onto the cell; the page shows the answer
    Leave,   // the pointer is no longer over the interaction's grid
    Restart, // starts again on the cell (a drag from where the grid began it)
    Finish,  // acts on the cell and is over
    Cancel   // is over without acting
};

// The grid an interaction of the kind belongs to.
recon_columns::EGrid GridOf(EInteraction kind);
bool IsPick(EInteraction kind);
// How an interaction of the kind reacts to a report of its own grid or of the other one. A pick
// follows hovers and ends on a click or Enter, Esc or (the re-match picks) a right click on its
// grid or a click on the other; a drag follows drag moves and ends on the drop; a refill of the
// responses cancels whatever started on them.
EReaction ReactionTo(EInteraction kind, EGridReport report, bool ownGrid);
// The pointer a pick shows over a cell: a hand where a click acts, the no-entry sign elsewhere.
Qt::CursorShape PickCursor(bool accepts);

// What an interaction is given: the items of the page's rows, which it reads to check what it may
// do and to name the items it asks about, and the page's edits, whose command road it runs its
// command on.
struct SInteractionContext
{
    const CPageItems& Items;
    const CPageEdits& Edits;
};

// One interaction of the page. The page makes it, starts it on its first cell and, while it is
// the one under way, routes the reports of its grids to it; once it finishes or is cancelled the
// page drops it.
class CPageInteraction
{
public:
    // What the page shows while the pointer is over a cell: whether a click or a drop there acts
    // (a drag's target is highlighted, a drop goes there), and the pointer the grid shows (none:
    // the grid keeps its own).
    struct SFollow
    {
        bool Accepts = false;
        std::optional<Qt::CursorShape> Cursor;
    };

    virtual ~CPageInteraction() = default;
    CPageInteraction(const CPageInteraction&) = delete;
    CPageInteraction& operator=(const CPageInteraction&) = delete;

    EInteraction GetKind() const { return m_kind; }
    recon_columns::EGrid GetGrid() const { return GridOf(m_kind); }
    bool IsPick() const { return ::IsPick(m_kind); }
    // The cell it started on; none before it starts.
    const CCellID& GetStartCell() const { return m_start; }
    // A drag while it is over its grid.
    bool IsOverGrid() const { return m_overGrid; }
    // Whether the page shows it: a pick by its pointer, a drag while it is over its grid.
    bool IsShown() const { return IsPick() || m_overGrid; }
    // The pointer a pick shows over the cell under it; none off its grid, and for a drag.
    std::optional<Qt::CursorShape> GetCursor() const { return m_cursor; }

    // Starts on the cell.
    void Start(const CCellID& cell);
    // The pointer is over the cell of its grid: what the page shows there.
    SFollow Follow(const CCellID& cell);
    // The pointer left its grid.
    void Leave();
    // The click, Enter or the drop on the cell. On the row it started from nothing would
    // change, and nothing happens; where the cell takes the item its command runs once the user
    // confirms; elsewhere the user is told why the item cannot go there. The page drops it before
    // it is called.
    void Finish(const CCellID& cell);
    // Over without acting.
    void Cancel();

protected:
    CPageInteraction(const SInteractionContext& context, EInteraction kind)
        : m_items(context.Items), m_edits(context.Edits), m_kind(kind)
    {
    }
    // Whether a click or a drop on the cell acts.
    virtual bool Accepts(const CCellID& cell) const = 0;
    // Asks the user before its command runs on the cell that takes the item: true for Yes.
    virtual bool Confirm(const CCellID& cell) const = 0;
    // Runs its command on the cell.
    virtual void Act(const CCellID& cell) const = 0;
    // Tells the user why the item cannot go to the cell, when the cell is on a side of a row.
    virtual void ShowRefusal(const CCellID& cell) const = 0;

    const CPageItems& m_items;
    const CPageEdits& m_edits;

private:
    const EInteraction m_kind;
    CCellID m_start;
    bool m_overGrid = false;
    std::optional<Qt::CursorShape> m_cursor;
};
