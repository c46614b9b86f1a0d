// The focus of the steps the reconciliation page hears of: after every step it selects what the
// step's change record asks to be focused (a campaign question on its row in a volume, a
// campaign response), once its rows are up to date and the step is shown.

#include "views/recon/RightReconciliationPage.h"

#include "commands/ChangeNotifier.h"
#include "views/WaveGridCtrl.h"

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

void CRightReconciliationPage::OnStepShown(const CHistoryStep& step)
{
    // The page shown, with rows, once the step brought them up to date and the page shows the
    // wave the step asks for.
    if (isVisible() && m_items.Wave() &&
        m_gridQuestions->GetRowCount() > m_gridQuestions->GetFixedRowCount())
        ApplyFocus(step);
}

void CRightReconciliationPage::ApplyFocus(const CHistoryStep& step)
{
    // The question the page showed when the step's command was issued, as its Undo and Redo
    // find it again; then what the step names.
    if (const std::optional<CViewState>& view = step.View;
        view && view->Page == CViewState::PageReconciliation && view->QuestionId != -1 &&
        view->WaveId == int(m_items.GetWaveId()))
        SelectCampaignQuestion(view->QuestionId);
    const CChangeFocus& focus = step.Focus;
    if (focus.QuestionId >= 0)
        SelectQuestionOf(focus.QuestionId, focus.VolumeId);
    if (focus.ResponseId >= 0)
        SelectResponseOf(focus.ResponseId);
}
