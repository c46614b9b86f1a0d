/*
 * Decides where each drag of the page may drop. Every drag first needs a start cell, then passes
 * the start and drop cells to the shared edit helpers over the page's items. The merge drag also
 * supplies its own confirmation, action and refusal message; the two rematch drags take those from
 * their rematch bases.
 */
#include "views/recon/ReconDrags.h"

#include "res/StringIds.h"
#include "views/recon/ReconInteractionEdits.h"

using namespace recon_edits;

namespace {

bool IsSet(const CCellID& cell)
{
    // A cell counts as set only when both row and column differ from -1.
    return cell.row != -1 && cell.col != -1;
}

} // namespace

bool CQuestionDrag::Accepts(const CCellID& cell) const
{
    // The dragged question's own row is no target: a drop there changes nothing.
    const CCellID& from = GetStartCell();
    return IsSet(from) && cell.row != from.row && CanRematchQuestion(m_items, from, cell);
}

bool CResponseRematchDrag::Accepts(const CCellID& cell) const
{
    const CCellID& from = GetStartCell();
    // Only the drop cell is checked against the items here, not the pair of cells as the question
    // drag does.
    return IsSet(from) && cell.row != from.row && CanTakeSourceResponse(m_items, cell);
}

bool CResponseMergeDrag::Accepts(const CCellID& cell) const
{
    const CCellID& from = GetStartCell();
    // There is no same-row test: whether the drop may go is left entirely to CanRemoveAsDuplicate.
    return IsSet(from) && CanRemoveAsDuplicate(m_items, from, cell);
}

bool CResponseMergeDrag::Confirm(const CCellID& cell) const
{
    return ConfirmDuplicateRemoval(m_items, GetStartCell(), cell);
}

void CResponseMergeDrag::Act(const CCellID& cell) const
{
    RemoveDuplicateResponse(m_items, m_edits, GetStartCell(), cell);
}

void CResponseMergeDrag::ShowRefusal(const CCellID& cell) const
{
    ShowResponseProblems(IDS_RESPONSE_DUPLICATE_REASONS,
                         DuplicateProblems(m_items, GetStartCell(), cell));
}
