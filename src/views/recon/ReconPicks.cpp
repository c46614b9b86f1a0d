#include "views/recon/ReconPicks.h"

#include "model/Modality.h"

bool CQuestionPick::Accepts(const CCellID& cell) const
{
    return m_host.CanRematchQuestion(GetStartCell(), cell);
}

void CQuestionPick::Finish(const CCellID& cell)
{
    const CCellID pick = GetStartCell();
    if (!Accepts(cell))
        m_host.ShowQuestionRematchProblems(pick, cell);
    // A click on its own row changes nothing.
    else if (cell.row != pick.row && m_host.ConfirmQuestionDrop(pick, cell))
        m_host.RematchAndOffer(pick, cell);
}

bool CResponsePick::Accepts(const CCellID& cell) const
{
    return m_host.CanDropSourceResponse(cell);
}

void CResponsePick::Finish(const CCellID& cell)
{
    const CCellID pick = GetStartCell();
    if (Accepts(cell) && cell.row != pick.row && m_host.ConfirmSourceResponseDrop(pick, cell))
        m_host.RematchResponseAndOffer(pick, cell);
}

bool CMergePick::Accepts(const CCellID& cell) const
{
    return m_host.CanDropSourceResponse(cell);
}

void CMergePick::Finish(const CCellID& cell)
{
    const CCellID merged = GetStartCell();
    const pelko_wave::CModality* master = m_host.GetCampaignResponseAtRow(cell.row);
    const int masterId = master ? master->GetModalityId() : -1;
    if (Accepts(cell) && cell.row != merged.row && m_host.ConfirmMerge(merged, cell))
        m_host.MergeResponse(merged, cell);
    // The merge may have moved the master's row: the selection goes with the response.
    m_host.SelectResponseRowOf(masterId, cell.col);
}
