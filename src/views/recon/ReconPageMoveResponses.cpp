// The reconciliation page's response moves: "Move the response up" and "Move the response down"
// swap the focused campaign response with its neighbour by an undoable command, and the page then
// exchanges the two rows in place instead of filling the response grid again.

#include "views/recon/RightReconciliationPage.h"

#include "commands/OrderCommands.h"
#include "menus/CommandActions.h"
#include "model/Campaign.h"
#include "model/OptionRecords.h"
#include "model/Wave.h"
#include "platform/AppServices.h"
#include "reconcile/DiffsCache.h"
#include "res/CommandIds.h"
#include "views/IssueCommand.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/OverviewBar.h"

using namespace pelko_wave;

std::optional<CRightReconciliationPage::SResponseMove>
CRightReconciliationPage::FindResponseMove(bool up) const
{
    const IWaveApp* app = GetWaveApp();
    if (!app || !HasQuestionFocusCell() || !HasResponseFocusCell())
        return std::nullopt;
    // With a filter off the rows are not the question's responses in order, so a row's
    // neighbour need not be the response next to it.
    const CViewSettings& view = app->GetViewSettings();
    if (!view.GetShowImperfectResponseMatches() || !view.GetShowPerfectResponseMatches() ||
        !view.GetShowUnmatchedCampaignResponses() || !view.GetShowUnmatchedSourceResponses())
        return std::nullopt;
    CCampaign* campaign = AppCampaign();
    const CQuestion* question = GetCurrentQuestion();
    if (!campaign || !question)
        return std::nullopt;
    // Only a response of the question the grid shows moves among its responses.
    const auto ofQuestion = [&](int at) -> CModality* {
        const long id = m_responseRows.GetId(at);
        CModality* response = id > 0 ? campaign->GetModalityById(int(id)) : nullptr;
        return response && response->GetQuestionId() == question->GetQuestionId() ? response
                                                                                  : nullptr;
    };
    const int row = m_gridResponses->GetFocusCell().row;
    CModality* moved = ofQuestion(row);
    if (!moved)
        return std::nullopt;
    // The neighbour is the campaign response the user sees next in the question's order: the
    // nearest row that holds one, past the rows of source responses alone between them.
    const int step = up ? -1 : 1;
    for (int at = row + step;
         at >= m_gridResponses->GetFixedRowCount() && at < m_gridResponses->GetRowCount();
         at += step) {
        if (m_responseRows.GetId(at) <= 0)
            continue;
        if (CModality* neighbour = ofQuestion(at))
            return SResponseMove{moved, neighbour};
        return std::nullopt;
    }
    return std::nullopt;
}

bool CRightReconciliationPage::CanMoveResponse(bool up) const
{
    return FindResponseMove(up).has_value();
}

void CRightReconciliationPage::MoveResponse(bool up)
{
    const std::optional<SResponseMove> move = FindResponseMove(up);
    if (!move)
        return;
    IssuePageCommand(
        std::make_unique<CCmdSwapResponseOrder>(AppCampaign(), move->Moved, move->Neighbour), true);
}
