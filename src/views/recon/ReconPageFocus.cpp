// The focus of the steps the reconciliation page hears of: after every step it selects what the
// step's change record asks to be focused (a campaign question on its row in a volume, a
// campaign response), once its rows are up to date and the step is shown. And where the keyboard
// may be: a grid that has it has a selected cell, and a response grid without rows never has it.

#include "views/recon/RightReconciliationPage.h"

#include "commands/ChangeNotifier.h"
#include "views/WaveGridCtrl.h"

#include <QFocusEvent>

#include <algorithm>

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
    GiveKeyboardGridACell();
    m_stepPlace = {};
}

void CRightReconciliationPage::GiveKeyboardGridACell()
{
    QWidget* keyboard = window()->focusWidget();
    const bool questions = keyboard == m_gridQuestions || keyboard == m_gridQuestions->viewport();
    const bool responses = keyboard == m_gridResponses || keyboard == m_gridResponses->viewport();
    if (!questions && !responses)
        return;
    CWaveGridCtrl& grid = questions ? *m_gridQuestions : *m_gridResponses;
    const int fixed = grid.GetFixedRowCount();
    const int count = grid.GetRowCount();
    const CCellID focus = grid.GetFocusCell();
    const bool focusInRows = focus.row >= fixed && focus.row < count &&
                             focus.col >= grid.GetFixedColumnCount() &&
                             focus.col < grid.GetColumnCount();
    if (count <= fixed || (focusInRows && grid.IsCellSelected(focus)))
        return;
    const int placeRow = questions ? m_stepPlace.Row : m_stepPlace.ResponseRow;
    const int placeColumn = questions ? m_stepPlace.Column : m_stepPlace.ResponseColumn;
    CCellID cell = grid.GetFirstCellInView();
    if (focusInRows)
        cell = focus;
    else if (placeRow >= fixed)
        cell = CCellID(std::min(placeRow, count - 1),
                       placeColumn >= grid.GetFixedColumnCount() ? placeColumn : cell.col);
    if (cell.row < fixed)
        return;
    if (questions)
        SelectQuestionRow(cell.row, cell.col >= QColState ? cell.col : int(QColShortcut));
    else
        SelectResponseRow(cell.row, cell.col >= RColState ? cell.col : int(RColCode));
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

bool CRightReconciliationPage::HasResponseRows() const
{
    return m_gridResponses->GetRowCount() > m_gridResponses->GetFixedRowCount();
}

void CRightReconciliationPage::FollowResponseRows()
{
    const bool rows = HasResponseRows();
    m_gridResponses->setFocusPolicy(rows ? Qt::StrongFocus : Qt::NoFocus);
    // The window's own keyboard: a dialog that ran a step gives it back there.
    const QWidget* keyboard = window()->focusWidget();
    if (!rows && keyboard &&
        (keyboard == m_gridResponses || m_gridResponses->isAncestorOf(keyboard)))
        m_gridQuestions->setFocus(Qt::OtherFocusReason);
}

bool CRightReconciliationPage::PassKeyboardFromEmptyResponses(const QObject* watched,
                                                              const QEvent* event)
{
    if (event->type() != QEvent::FocusIn || watched != m_gridResponses || HasResponseRows())
        return false;
    m_gridQuestions->setFocus(Qt::OtherFocusReason);
    return true;
}
