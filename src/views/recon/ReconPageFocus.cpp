// The focus of the steps the reconciliation page hears of: after every step it selects what the
// step's change record asks to be focused (a campaign question on its row in a volume, a
// campaign response), once its rows are up to date and the step is shown, and the keyboard goes
// back where the user had it, on a selected cell (ReconKeyboard.h).

#include "views/recon/RightReconciliationPage.h"

#include "commands/ChangeNotifier.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/ReconKeyboard.h"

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
    SelectResponseRow(row, col >= RColState ? col : int(RColCode));
}

bool CRightReconciliationPage::AsksForPage(const CHistoryStep& step) const
{
    const int waveId = int(m_items.GetWaveId());
    const std::optional<CViewState>& view = step.View;
    return (view && view->Page == CViewState::PageReconciliation && view->WaveId == waveId) ||
           (step.Focus.Page == CChangeFocus::EPage::Reconciliation &&
            step.Focus.PageWaveId == waveId);
}

void CRightReconciliationPage::OnStepShown(const CHistoryStep& step)
{
    if (!isVisible() || !m_items.Wave())
        return;
    // A page left without rows by a fill that failed (or by a wave without volumes) is filled
    // again once a step is shown, unless the step filled it already: quietly, so that it shows
    // the wave as soon as a step leaves it showable, or telling why not when the step asks for
    // the page, as choosing the page does.
    if (!m_waveFilled && !m_filledInStep)
        FillShownWave(AsksForPage(step) ? EFillReport::Tell : EFillReport::Quiet);
    // The page shown, with rows, once the step brought them up to date and the page shows the
    // wave the step asks for.
    if (m_gridQuestions->GetRowCount() > m_gridQuestions->GetFixedRowCount())
        ApplyFocus(step);
    // Selecting rows gave their grid the keyboard: it goes back where the user had it.
    QWidget* keyboard = m_stepPlace.Focus;
    QWidget* now = window()->focusWidget();
    if (keyboard && keyboard != now && keyboard->isVisible() && keyboard->isEnabled() &&
        keyboard->window() == window() && (!now || isAncestorOf(now)))
        keyboard->setFocus(Qt::OtherFocusReason);
    m_keyboard->GiveKeyboardGridACell(m_stepPlace);
    m_stepPlace = {};
}

void CRightReconciliationPage::ApplyFocus(const CHistoryStep& step)
{
    // A batch of many edits over the wave (the Update dialog's fixes, the caption libraries'
    // merges, done, undone or redone as one) concerns no one row: the user stays where they are.
    if (step.Scope.ShowAnew)
        return;
    // A question that the current row shows already (the row the question is selected on in the
    // volume, when one is named) stays selected there, with the user's column, response and
    // keyboard.
    const auto shownNow = [this](int questionId, int volumeId) {
        const int row = m_questionRows.GetCurrentRow();
        return row >= m_gridQuestions->GetFixedRowCount() && GetCurrentQuestionId() == questionId &&
               (volumeId == -1 || FindQuestionRowToSelect(questionId, volumeId) == row);
    };
    // The question the page showed when the step's command was issued, as its Undo and Redo
    // find it again; then what the step names.
    if (const std::optional<CViewState>& view = step.View;
        view && view->Page == CViewState::PageReconciliation && view->QuestionId != -1 &&
        view->WaveId == int(m_items.GetWaveId()) && !shownNow(view->QuestionId, -1))
        SelectCampaignQuestion(view->QuestionId);
    const CChangeFocus& focus = step.Focus;
    if (focus.QuestionId >= 0 && !shownNow(focus.QuestionId, focus.VolumeId))
        SelectQuestionOf(focus.QuestionId, focus.VolumeId);
    if (focus.ResponseId >= 0)
        SelectResponseOf(focus.ResponseId);
}
