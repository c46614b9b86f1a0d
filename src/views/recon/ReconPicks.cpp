/*
 * Supplies the three pick modes' per-cell checks and actions, each passing the page's items to a
 * recon_edits function, mostly with the cell the interaction started on. Accepts picks the cells
 * where a click acts, and the merge pick adds a confirmation, the merge and its refusal box.
 */
#include "views/recon/ReconPicks.h"

#include "res/StringIds.h"
#include "views/recon/ReconInteractionEdits.h"

using namespace recon_edits;

bool CQuestionPick::Accepts(const CCellID& cell) const
{
    return CanRematchQuestion(m_items, GetStartCell(), cell);
}

bool CResponsePick::Accepts(const CCellID& cell) const
{
    // Only the clicked row is tested; the started row does not affect which cells accept.
    return CanTakeSourceResponse(m_items, cell);
}

bool CMergePick::Accepts(const CCellID& cell) const
{
    return CanTakeSourceResponse(m_items, cell);
}

bool CMergePick::Confirm(const CCellID& cell) const
{
    return ConfirmMerge(m_items, GetStartCell(), cell);
}

void CMergePick::Act(const CCellID& cell) const
{
    // The merge's step shows the response the other was merged into selected.
    MergeResponse(m_items, m_edits, GetStartCell(), cell);
}

void CMergePick::ShowRefusal(const CCellID& cell) const
{
    ShowResponseProblems(IDS_RESPONSE_MERGE_REASONS, ResponseTargetProblems(m_items, cell));
}
