#include "views/recon/ReconPicks.h"

#include "views/recon/ReconInteractionEdits.h"

using namespace recon_edits;

bool CQuestionPick::Accepts(const CCellID& cell) const
{
    return CanRematchQuestion(m_items, GetStartCell(), cell);
}

void CQuestionPick::Finish(const CCellID& cell)
{
    const CCellID pick = GetStartCell();
    if (!Accepts(cell))
        ShowQuestionRematchProblems(m_items, pick, cell);
    // A click on its own row changes nothing.
    else if (cell.row != pick.row && ConfirmQuestionRematch(m_items, pick, cell))
        RematchQuestion(m_items, m_edits, pick, cell);
}

bool CResponsePick::Accepts(const CCellID& cell) const
{
    return CanTakeSourceResponse(m_items, cell);
}

void CResponsePick::Finish(const CCellID& cell)
{
    const CCellID pick = GetStartCell();
    if (Accepts(cell) && cell.row != pick.row && ConfirmResponseRematch(m_items, pick, cell))
        RematchResponse(m_items, m_edits, pick, cell);
}

bool CMergePick::Accepts(const CCellID& cell) const
{
    return CanTakeSourceResponse(m_items, cell);
}

void CMergePick::Finish(const CCellID& cell)
{
    // The merge's step shows the response the other was merged into selected.
    const CCellID merged = GetStartCell();
    if (Accepts(cell) && cell.row != merged.row && ConfirmMerge(m_items, merged, cell))
        MergeResponse(m_items, m_edits, merged, cell);
}
