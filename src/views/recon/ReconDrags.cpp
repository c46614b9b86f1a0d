#include "views/recon/ReconDrags.h"

#include "views/recon/ReconInteractionEdits.h"

namespace {

bool IsSet(const CCellID& cell)
{
    return cell.row != -1 && cell.col != -1;
}

} // namespace

bool CQuestionDrag::Accepts(const CCellID& cell) const
{
    // The dragged question's own row is no target: a drop there changes nothing.
    const CCellID& from = GetStartCell();
    return IsSet(from) && cell.row != from.row &&
           recon_edits::CanRematchQuestion(m_items, from, cell);
}

void CQuestionDrag::Finish(const CCellID& cell)
{
    const CCellID from = GetStartCell();
    if (Accepts(cell) && recon_edits::ConfirmQuestionRematch(m_items, from, cell))
        recon_edits::RematchQuestion(m_items, m_edits, from, cell);
}

bool CResponseRematchDrag::Accepts(const CCellID& cell) const
{
    const CCellID& from = GetStartCell();
    return IsSet(from) && cell.row != from.row && recon_edits::CanTakeSourceResponse(m_items, cell);
}

void CResponseRematchDrag::Finish(const CCellID& cell)
{
    const CCellID from = GetStartCell();
    if (Accepts(cell) && recon_edits::ConfirmResponseRematch(m_items, from, cell))
        recon_edits::RematchResponse(m_items, m_edits, from, cell);
}

bool CResponseMergeDrag::Accepts(const CCellID& cell) const
{
    const CCellID& from = GetStartCell();
    return IsSet(from) && recon_edits::CanRemoveAsDuplicate(m_items, from, cell);
}

void CResponseMergeDrag::Finish(const CCellID& cell)
{
    const CCellID from = GetStartCell();
    if (Accepts(cell) && recon_edits::ConfirmDuplicateRemoval(m_items, from, cell))
        recon_edits::RemoveDuplicateResponse(m_items, m_edits, from, cell);
}
