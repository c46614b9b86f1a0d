#pragma once

#include "views/recon/RightReconciliationPage.h"

class QEvent;
class QObject;

// Where the keyboard may be on the reconciliation page: a grid of the page that has it has a
// selected cell to go on from, and the response grid without rows never has it. The page asks it
// after every change of the response grid's rows and once every step is shown, and hands it the
// focus events of its grids.
class CPageKeyboard
{
public:
    explicit CPageKeyboard(CRightReconciliationPage& page) : m_page(page) {}

    // The grid of the page that has the keyboard, with rows but no selected focus cell (a step
    // took its row away, or filled it anew), is given one: the row it had, else the row that took
    // the place of the one the step began on (the place's), else the first row in view; in the
    // column the user was in.
    void GiveKeyboardGridACell(const CRightReconciliationPage::SPagePlace& stepPlace);
    // The response grid takes the keyboard only while it has rows: without any (a chapter, an
    // open question, no question selected) F6, Shift+F6 and Tab pass over it, as over a pane out
    // of sight, and the keyboard in it when its rows go comes to the question grid. Done after
    // every change of its rows.
    void FollowResponseRows();
    bool HasResponseRows() const;
    // The keyboard that the response grid without rows is given (a click, the program) goes on
    // to the question grid; true when it did.
    bool PassKeyboardFromEmptyResponses(const QObject* watched, const QEvent* event);
    // The response grid's row of the campaign response (none: of the source response of the
    // key), kNoRow when none.
    int FindResponseRow(long responseId, const recon_plan::SRowKey& key) const;

private:
    CRightReconciliationPage& m_page;
};
