/*
 * Implements the confirm, act and refusal steps shared by the pick and drag re-matches, each
 * forwarding to recon_edits with the page's items and the start and target cells.
 */
#include "views/recon/ReconRematches.h"

#include "res/StringIds.h"
#include "views/recon/ReconInteractionEdits.h"

using namespace recon_edits;

bool CQuestionRematch::Confirm(const CCellID& cell) const
{
    return ConfirmQuestionRematch(m_items, GetStartCell(), cell);
}

void CQuestionRematch::Act(const CCellID& cell) const
{
    RematchQuestion(m_items, m_edits, GetStartCell(), cell);
}

void CQuestionRematch::ShowRefusal(const CCellID& cell) const
{
    // The question refusal needs both cells, since the reasons compare the two questions.
    ShowQuestionRematchProblems(m_items, GetStartCell(), cell);
}

bool CResponseRematch::Confirm(const CCellID& cell) const
{
    return ConfirmResponseRematch(m_items, GetStartCell(), cell);
}

void CResponseRematch::Act(const CCellID& cell) const
{
    RematchResponse(m_items, m_edits, GetStartCell(), cell);
}

void CResponseRematch::ShowRefusal(const CCellID& cell) const
{
    // Only the target cell's problems are listed here; the merge pick shows the same list under
    // its own title.
    ShowResponseProblems(IDS_RESPONSE_REMATCH_REASONS, ResponseTargetProblems(m_items, cell));
}
