/*
 * Builds the three campaign views around one shared CShownItems and forwards the shell's pane
 * interface to them. The constructor makes the tree, the right-hand host and the property pane,
 * gives the host its reconciliation page, and sends the tree's context-menu commands to the
 * command actions. Each query or request checks its QPointer first, because the frame's splitters
 * own the placed views and the pointer turns null once a view is deleted. A gone view gives -1,
 * PageNone or ShownNothing.
 */
#include "shell/CampaignPanes.h"

#include "menus/CommandActions.h"
#include "views/BottomView.h"
#include "views/LeftView.h"
#include "views/RightView.h"
#include "views/recon/RightReconciliationPage.h"

namespace {

// The campaign tree's selection operations run in mode 0: the right-hand host and the property
// pane follow the restored selection.
constexpr int kFollowSelection = 0;

// Maps a pane to its view's layout. A pane value outside the three gives null, so ReadLayout,
// SaveLayout and ApplyLayout then do nothing.
CViewLayout* Layout(const CCampaignPanes& panes, IShellPanes::EPane pane)
{
    switch (pane) {
    case IShellPanes::LeftPane:
        return panes.GetLeftView();
    case IShellPanes::RightPane:
        return panes.GetRightView();
    case IShellPanes::BottomPane:
        return panes.GetBottomView();
    }
    return nullptr;
}

} // namespace

// m_shown is declared before the views and has its own initializer, so it already exists when
// *m_shown is passed to each view here.
CCampaignPanes::CCampaignPanes(CCommandActions& actions)
    : m_left(new CLeftView(*m_shown, &actions)), m_right(new CRightView(*m_shown, &actions)),
      m_bottom(new CBottomView(*m_shown))
{
    m_right->SetReconciliationPage(std::make_unique<CRightReconciliationPage>(*m_shown));
    // A command chosen in the tree's context menu runs as the same command of the menu bar.
    QObject::connect(m_left, &CLeftView::ContextCommand, &actions,
                     [&actions](unsigned id) { actions.Execute(id); });
}

// The body runs before the members are destroyed, so views never placed are deleted while the
// m_shown they watch still exists.
CCampaignPanes::~CCampaignPanes()
{
    // The frame's splitters own the views; those never placed go here.
    for (QWidget* pane : {static_cast<QWidget*>(m_left), static_cast<QWidget*>(m_right),
                          static_cast<QWidget*>(m_bottom)})
        if (pane && !pane->parent())
            delete pane;
}

std::unique_ptr<IShellPanes> CCampaignPanes::Make(CCommandActions& actions)
{
    return std::make_unique<CCampaignPanes>(actions);
}

QWidget* CCampaignPanes::GetPaneWidget(EPane pane) const
{
    switch (pane) {
    case LeftPane:
        return m_left;
    case RightPane:
        return m_right;
    case BottomPane:
        return m_bottom;
    }
    return nullptr;
}

void CCampaignPanes::ReadLayout(EPane pane, int& width, int& height) const
{
    // -1 means no stored size, and it is what a pane without a layout reports. The frame counts
    // -1, and any size of 0 or less, as none.
    width = height = -1;
    if (CViewLayout* layout = Layout(*this, pane))
        layout->ReadLayout(width, height);
}

void CCampaignPanes::SaveLayout(EPane pane, const QSize& size)
{
    if (CViewLayout* layout = Layout(*this, pane))
        layout->SaveLayout(size);
}

void CCampaignPanes::ApplyLayout(EPane pane)
{
    if (CViewLayout* layout = Layout(*this, pane))
        layout->ApplyLayout();
}

int CCampaignPanes::GetSelectedWaveId() const
{
    return m_left ? m_left->GetSelectedWaveId() : -1;
}

int CCampaignPanes::GetSelectedVolumeId() const
{
    return m_left ? m_left->GetSelectedVolumeId() : -1;
}

void CCampaignPanes::SelectWave(int waveId)
{
    if (m_left)
        m_left->SelectWaveItem(waveId, kFollowSelection);
}

void CCampaignPanes::SelectVolume(int volumeId)
{
    if (m_left)
        m_left->SelectVolumeItem(volumeId, kFollowSelection);
}

void CCampaignPanes::SelectCampaign()
{
    if (m_left)
        m_left->SelectCampaign(kFollowSelection);
}

void CCampaignPanes::FocusCampaignTree()
{
    if (m_left)
        m_left->TakeKeyboard();
}

int CCampaignPanes::GetShownPage() const
{
    return m_right ? m_right->GetShownPage() : PageNone;
}

int CCampaignPanes::GetReconciliationWaveId() const
{
    // A wave id is reported only while the reconciliation page is the page shown. With any other
    // page, or no host, the result is -1.
    return m_right && m_right->GetShownPage() == PageReconciliation ? m_right->GetWaveId() : -1;
}

int CCampaignPanes::GetCurrentQuestionId() const
{
    return m_right ? m_right->GetCurrentQuestionId() : -1;
}

int CCampaignPanes::GetFocusedModalityId() const
{
    return m_right ? m_right->GetFocusedModalityId() : -1;
}

void CCampaignPanes::ShowReconciliation(int waveId)
{
    if (m_right)
        m_right->ShowReconciliation(waveId);
}

void CCampaignPanes::SelectReconQuestion(int questionId)
{
    if (m_right)
        m_right->SelectReconQuestion(questionId);
}

bool CCampaignPanes::IsReconciliationPageWindow() const
{
    return m_right && m_right->IsReconciliationPageWindow();
}

int CCampaignPanes::GetBottomValue() const
{
    // With the property pane gone, this reports ShownNothing, the same value as a pane that shows
    // nothing.
    return m_bottom ? m_bottom->GetShownKind() : CBottomView::ShownNothing;
}
