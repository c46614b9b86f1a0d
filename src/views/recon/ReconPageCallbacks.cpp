// The reconciliation page's own steps and their focus: the page issues its commands with itself
// named as their issuer, and after every step it selects what the step's change record asks to
// be focused (a campaign question on its row in a volume, a campaign response), once its rows
// are up to date.

#include "views/recon/RightReconciliationPage.h"

#include "commands/CmdVirtual.h"
#include "views/IssueCommand.h"
#include "views/WaveGridCtrl.h"

bool CRightReconciliationPage::IssuePageCommand(std::unique_ptr<CCmdVirtual> command,
                                                bool withSnapshot)
{
    CCmdCallBacks callBacks;
    callBacks.Issuer = this;
    return IssueCommand(std::move(command), callBacks, nullptr, withSnapshot);
}

void CRightReconciliationPage::SelectQuestionOf(int questionId, int volumeId)
{
    const int row = volumeId == -1 ? m_questionRows.GetFirstRow(questionId)
                                   : FindQuestionRowToSelect(questionId, volumeId);
    if (row != kNoRow)
        ReselectQuestionRow(row);
}

void CRightReconciliationPage::SelectResponseOf(int responseId)
{
    const int row = m_responseRows.GetFirstRow(responseId);
    if (row == kNoRow)
        return;
    // The focus keeps the column the user was in, or comes to the row's code.
    const int col = m_gridResponses->GetFocusCell().col;
    SelectResponseRow(row, std::max(col, int(RColCode)));
}

void CRightReconciliationPage::ApplyFocus(const CChangeFocus& focus)
{
    if (focus.QuestionId >= 0)
        SelectQuestionOf(focus.QuestionId, focus.VolumeId);
    if (focus.ResponseId >= 0)
        SelectResponseOf(focus.ResponseId);
}
