/*
 * Decides what the reconciliation page's interactions do with grid reports, and holds the state
 * shared by each pick and drag. ReactionTo maps a kind, report and grid to a reaction. The page
 * then calls Start, Follow, Leave, Finish or Cancel on the interaction. Those calls keep the start
 * cell, whether a drag is over its grid, and the cursor a pick shows. Finish defers to the
 * subclass's Accepts, Confirm, Act and ShowRefusal.
 */
#include "views/recon/ReconInteraction.h"

using recon_columns::EGrid;

EGrid GridOf(EInteraction kind)
{
    return kind == EInteraction::QuestionPick || kind == EInteraction::QuestionDrag
               ? EGrid::Questions
               : EGrid::Responses;
}

bool IsPick(EInteraction kind)
{
    return kind == EInteraction::QuestionPick || kind == EInteraction::ResponsePick ||
           kind == EInteraction::MergePick;
}

EReaction ReactionTo(EInteraction kind, EGridReport report, bool ownGrid)
{
    using enum EGridReport;
    // This is checked before ownGrid: a refill cancels any response-grid interaction, even if the
    // report comes from the other grid.
    if (report == ResponsesRefilled)
        return GridOf(kind) == EGrid::Responses ? EReaction::Cancel : EReaction::Ignore;
    // The merge pick stays through a click on the question grid and a right click on its own
    // (whose menu greys the picks while it is under way).
    const bool rematchPick = kind != EInteraction::MergePick;
    if (IsPick(kind)) {
        switch (report) {
        case Hover:
            // A hover on the other grid takes the pick off its own grid, which clears its cursor.
            return ownGrid ? EReaction::Follow : EReaction::Leave;
        case Enter:
            return ownGrid ? EReaction::Finish : EReaction::Ignore;
        case Click:
            // If the pick is on its own grid, a click finishes it. On the other grid, a re-match
            // pick is cancelled and the merge pick is ignored.
            return ownGrid       ? EReaction::Finish
                   : rematchPick ? EReaction::Cancel
                                 : EReaction::Ignore;
        case RightClick:
            return ownGrid && rematchPick ? EReaction::Cancel : EReaction::Ignore;
        case Escape:
            return EReaction::Cancel;
        default:
            return EReaction::Ignore;
        }
    }
    // Drags react to nothing from the other grid.
    if (!ownGrid)
        return EReaction::Ignore;
    switch (report) {
    case DragOver:
        return EReaction::Follow;
    case DragLeave:
        return EReaction::Leave;
    case DragBegun:
        return EReaction::Restart;
    case Drop:
        return EReaction::Finish;
    case DragRefused:
        // A response drag refused its start is over; a question drag is left as it was.
        return kind == EInteraction::QuestionDrag ? EReaction::Ignore : EReaction::Cancel;
    default:
        return EReaction::Ignore;
    }
}

Qt::CursorShape PickCursor(bool accepts)
{
    return accepts ? Qt::PointingHandCursor : Qt::ForbiddenCursor;
}

void CPageInteraction::Start(const CCellID& cell)
{
    m_start = cell;
    // A drag starts over its grid.
    m_overGrid = !IsPick();
}

CPageInteraction::SFollow CPageInteraction::Follow(const CCellID& cell)
{
    const bool accepts = Accepts(cell);
    // A drag shows acceptance by highlighting, so it returns no cursor and keeps none.
    if (!IsPick()) {
        m_overGrid = true;
        return {accepts, std::nullopt};
    }
    m_cursor = PickCursor(accepts);
    return {accepts, m_cursor};
}

void CPageInteraction::Leave()
{
    m_overGrid = false;
    m_cursor.reset();
}

void CPageInteraction::Finish(const CCellID& cell)
{
    const CCellID start = m_start;
    // If the interaction has no start cell, or the cell is on its starting row, nothing happens
    // and no hooks are called.
    if (start.row == -1 || start.col == -1 || cell.row == start.row)
        return;
    if (!Accepts(cell))
        ShowRefusal(cell);
    else if (Confirm(cell))
        Act(cell);
}

void CPageInteraction::Cancel()
{
    // Leave clears the cursor and the over-grid flag. Resetting the start afterwards makes any
    // later Finish return early.
    Leave();
    m_start = CCellID();
}
