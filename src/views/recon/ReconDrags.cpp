#include "views/recon/ReconDrags.h"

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
    return IsSet(from) && cell.row != from.row && m_host.CanRematchQuestion(from, cell);
}

void CQuestionDrag::Finish(const CCellID& cell)
{
    const CCellID from = GetStartCell();
    if (Accepts(cell) && m_host.ConfirmQuestionDrop(from, cell))
        m_host.RematchAndOffer(from, cell);
}

bool CResponseRematchDrag::Accepts(const CCellID& cell) const
{
    const CCellID& from = GetStartCell();
    return IsSet(from) && cell.row != from.row && m_host.CanDropSourceResponse(cell);
}

void CResponseRematchDrag::Finish(const CCellID& cell)
{
    const CCellID from = GetStartCell();
    if (Accepts(cell) && m_host.ConfirmSourceResponseDrop(from, cell))
        m_host.RematchResponseAndOffer(from, cell);
}

bool CResponseMergeDrag::Accepts(const CCellID& cell) const
{
    const CCellID& from = GetStartCell();
    return IsSet(from) && m_host.CanDropCampaignResponse(from, cell);
}

void CResponseMergeDrag::Finish(const CCellID& cell)
{
    const CCellID from = GetStartCell();
    if (Accepts(cell) && m_host.ConfirmCampaignResponseDrop(from, cell))
        m_host.RemoveDuplicateResponse(from, cell);
}
