#pragma once

#include <functional>

class CCmdUI;
class QWidget;

// What the right-hand host asks of the reconciliation page that it shows as its page 1: its
// current question and focused response, selecting a question, the height of its question grid,
// and the commands of the main menu and toolbar that the host hands on to it. The page follows
// the shown items (its wave) and the options itself.
class IReconciliationPage
{
public:
    virtual ~IReconciliationPage() = default;

    // The page's window; null while it has none (the forwarded commands are then disabled).
    virtual QWidget* GetWindow() = 0;

    // The campaign question shown; -1 when none.
    virtual int GetCurrentQuestionId() const = 0;
    // The campaign response at the focused row of the response grid; -1 when none.
    virtual int GetFocusedModalityId() const = 0;
    // Selects the question's row.
    virtual void SelectQuestion(int questionId) = 0;
    // The question grid's height the user last chose, which the host stores: a size the window
    // forces on the page does not change it (-1: none); the stored height to apply (-1: none).
    virtual int GetQuestionGridHeight() const = 0;
    virtual void SetQuestionGridHeight(int height) = 0;

    // A forwarded command of the main menu or toolbar, and its update.
    virtual void OnCommand(unsigned id) = 0;
    virtual void OnUpdateCommand(CCmdUI& ui) = 0;
    // Who is told each time what the page's commands act on may have changed (a grid's
    // selection or focus cell, the rows); empty for nobody.
    virtual void SetCommandStateListener(std::function<void()> listener) = 0;
};
