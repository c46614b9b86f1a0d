// The reconciliation page's drags and pick modes: the interaction under way, which the grids'
// reports and Esc are routed to, and the drag a cell starts. What an interaction checks, asks
// and does is its own (ReconPicks.h, ReconDrags.h).

#include "views/recon/RightReconciliationPage.h"

#include "model/Campaign.h"
#include "model/CampaignOrder.h"
#include "model/Modality.h"
#include "model/Question.h"
#include "model/QuestionKinds.h"
#include "reconcile/DisplayCaptions.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/OverviewBar.h"
#include "views/recon/ReconColumns.h"
#include "views/recon/ReconDrags.h"
#include "views/recon/ReconKeyboard.h"
#include "views/recon/ReconPicks.h"

#include <QKeyEvent>

#include <algorithm>

using namespace pelko_wave;
using namespace recon_columns;

namespace {

CCellID CellOf(const NMHDR& header)
{
    const auto& report = static_cast<const GRIDNOTIFY&>(header);
    return CCellID(report.iRow, report.iColumn);
}

} // namespace

// The interaction under way -------------------------------------------------------------------

CWaveGridCtrl& CRightReconciliationPage::GridCtrl(EGrid grid) const
{
    return grid == EGrid::Questions ? *m_gridQuestions : *m_gridResponses;
}

void CRightReconciliationPage::BeginInteraction(std::unique_ptr<CPageInteraction> interaction,
                                                const CCellID& cell)
{
    CancelInteraction();
    m_interaction = std::move(interaction);
    m_interaction->Start(cell);
}

std::optional<CPageInteraction::SFollow>
CRightReconciliationPage::RouteToInteraction(EGridReport report, EGrid grid, const CCellID& cell)
{
    if (!m_interaction)
        return std::nullopt;
    switch (ReactionTo(m_interaction->GetKind(), report, grid == m_interaction->GetGrid())) {
    case EReaction::Ignore:
        break;
    case EReaction::Follow:
        return m_interaction->Follow(cell);
    case EReaction::Leave:
        m_interaction->Leave();
        break;
    case EReaction::Restart:
        m_interaction->Start(cell);
        break;
    case EReaction::Finish: {
        // It is over before its command runs: the steps of the history that the command runs
        // find no interaction under way.
        const std::unique_ptr<CPageInteraction> ending = std::move(m_interaction);
        ending->Finish(cell);
        ResetPickCursor();
        break;
    }
    case EReaction::Cancel:
        CancelInteraction();
        break;
    }
    return std::nullopt;
}

void CRightReconciliationPage::CancelInteraction(std::initializer_list<EInteraction> kinds)
{
    if (!m_interaction || (kinds.size() != 0 && std::find(kinds.begin(), kinds.end(),
                                                          m_interaction->GetKind()) == kinds.end()))
        return;
    const bool shown = m_interaction->IsShown();
    m_interaction->Cancel();
    m_interaction.reset();
    if (shown)
        ResetPickCursor();
}

void CRightReconciliationPage::StartQuestionPick()
{
    BeginInteraction(std::make_unique<CQuestionPick>(InteractionContext()),
                     m_gridQuestions->GetFocusCell());
}

void CRightReconciliationPage::StartResponsePick()
{
    BeginInteraction(std::make_unique<CResponsePick>(InteractionContext()),
                     m_gridResponses->GetFocusCell());
}

void CRightReconciliationPage::StartMergePick()
{
    BeginInteraction(std::make_unique<CMergePick>(InteractionContext()),
                     m_gridResponses->GetFocusCell());
}

void CRightReconciliationPage::EndResponsePicks()
{
    // A question pick under way keeps its pointer.
    RouteToInteraction(EGridReport::ResponsesRefilled, EGrid::Responses, CCellID());
}

void CRightReconciliationPage::EndPickModes()
{
    CancelInteraction();
    ResetPickCursor();
}

void CRightReconciliationPage::ResetPickCursor()
{
    for (CWaveGridCtrl* grid : {m_gridQuestions, m_gridResponses})
        grid->SetForcedCursor(std::nullopt);
}

bool CRightReconciliationPage::eventFilter(QObject* watched, QEvent* event)
{
    if (m_keyboard->PassKeyboardFromEmptyResponses(watched, event))
        return true;
    if (event->type() != QEvent::KeyPress || !m_interaction)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const EGrid grid = m_interaction->GetGrid();
    if (key == Qt::Key_Escape) {
        // The control still gets the key; a pick ends whichever control has it.
        RouteToInteraction(EGridReport::Escape, grid, CCellID());
    } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_interaction->IsPick() &&
               watched == &GridCtrl(grid)) {
        // A pick ends on the row the keyboard is on, as a click on the row's campaign item does;
        // the grid does not get the key.
        const int row = GridCtrl(grid).GetFocusCell().row;
        RouteToInteraction(
            EGridReport::Enter, grid,
            CCellID(row, grid == EGrid::Questions ? int(QColShortcut) : int(RColCaption)));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Drags ---------------------------------------------------------------------------------------

LRESULT CRightReconciliationPage::OnDragQuery(EGrid grid, const CCellID& cell)
{
    // A source item is re-matched by its drag; a free campaign response is removed as a
    // duplicate of the response it is dropped on.
    std::unique_ptr<CPageInteraction> drag;
    if (grid == EGrid::Questions) {
        if (m_items.IsSourceQuestionCell(cell))
            drag = std::make_unique<CQuestionDrag>(InteractionContext());
    } else if (m_items.IsSourceResponseCell(cell)) {
        drag = std::make_unique<CResponseRematchDrag>(InteractionContext());
    } else if (m_items.IsFreeCampaignResponseCell(cell)) {
        drag = std::make_unique<CResponseMergeDrag>(InteractionContext());
    }
    if (!drag) {
        RouteToInteraction(EGridReport::DragRefused, grid, cell);
        return -1;
    }
    BeginInteraction(std::move(drag), cell);
    return 0;
}

void CRightReconciliationPage::RegisterDragPickHandlers()
{
    // Every report of a grid goes to the interaction under way, which decides what it does.
    const std::pair<int, EGrid> grids[] = {{kQuestionGridId, EGrid::Questions},
                                           {kResponseGridId, EGrid::Responses}};
    for (const auto& [id, grid] : grids) {
        const auto route = [this, grid](EGridReport report) {
            return [this, grid, report](NMHDR& header) -> LRESULT {
                RouteToInteraction(report, grid, CellOf(header));
                return 0;
            };
        };
        AddNotifyHandler(id, WGN_BEGINDRAGQUERY,
                         [this, grid](NMHDR& header) { return OnDragQuery(grid, CellOf(header)); });
        AddNotifyHandler(id, GVN_BEGINDRAG, route(EGridReport::DragBegun));
        AddNotifyHandler(id, WGN_DRAGOVERQUERY, [this, grid](NMHDR& header) -> LRESULT {
            const auto shown = RouteToInteraction(EGridReport::DragOver, grid, CellOf(header));
            return shown && shown->Accepts ? 0 : -1;
        });
        AddNotifyHandler(id, WGN_DRAGLEAVE, route(EGridReport::DragLeave));
        AddNotifyHandler(id, GVN_HOVER, [this, grid](NMHDR& header) -> LRESULT {
            const auto shown = RouteToInteraction(EGridReport::Hover, grid, CellOf(header));
            if (shown && shown->Cursor)
                GridCtrl(grid).SetForcedCursor(shown->Cursor);
            return 0;
        });
        AddNotifyHandler(id, NM_CLICK, route(EGridReport::Click));
        // The drop goes to the cell the drag was last over, where the grid showed it taken.
        AddNotifyHandler(id, WGN_DROPPED, [this, grid](NMHDR&) -> LRESULT {
            RouteToInteraction(EGridReport::Drop, grid, GridCtrl(grid).GetLastDragOverCell());
            return 0;
        });
        // Let go where the drop was refused, the drag ends there as a drop would, and says why.
        AddNotifyHandler(id, WGN_DROPREFUSED, route(EGridReport::Drop));
    }

    // Esc reaches whichever of the page's controls has the keyboard, Enter the grids; the
    // keyboard given to the response grid without rows goes on to the question grid.
    installEventFilter(this);
    QWidget* const controls[] = {m_gridQuestions, m_gridResponses, m_overviewQuestions,
                                 m_overviewResponses};
    for (QWidget* control : controls)
        control->installEventFilter(this);
}
