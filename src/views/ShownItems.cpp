#include "views/ShownItems.h"

#include "model/Campaign.h"
#include "platform/AppServices.h"

namespace {

const pelko_wave::CCampaign* AppCampaign()
{
    const IWaveApp* app = GetWaveApp();
    return app ? app->GetCampaign() : nullptr;
}

} // namespace

CShownItems::CShownItems(QObject* parent) : QObject(parent)
{
    if (IWaveApp* app = GetWaveApp(); app && app->GetChangeNotifier()) {
        CChangeNotifier* notifier = app->GetChangeNotifier();
        connect(notifier, &CChangeNotifier::StepRun, this, &CShownItems::OnStepRun);
        connect(notifier, &CChangeNotifier::CampaignReplaced, this, &CShownItems::Forget);
    }
}

void CShownItems::ShowPage(int page)
{
    m_page = page;
    Q_EMIT Changed(EChange::Page);
}

bool CShownItems::TakeQuestionsItem(EKind kind, int id)
{
    m_page = PageQuestionTree;
    if (kind == Campaign) {
        m_questions = {};
        return true;
    }
    if (id <= 0)
        return false;
    m_questions = {kind, id};
    (kind == Wave ? m_waveId : m_volumeId) = id;
    return true;
}

void CShownItems::Choose(EKind kind, int id)
{
    if (!TakeQuestionsItem(kind, id)) {
        Q_EMIT Changed(EChange::Page);
        return;
    }
    m_tree = m_questions;
    m_properties = m_questions;
    Q_EMIT Changed(EChange::Chosen);
}

void CShownItems::SelectInTree(const std::optional<SItem>& item)
{
    m_tree = item;
    if (m_tree && m_tree->Kind == Campaign)
        m_tree->Id = -1;
    Q_EMIT Changed(EChange::Tree);
}

void CShownItems::ShowQuestions(EKind kind, int id)
{
    Q_EMIT Changed(TakeQuestionsItem(kind, id) ? EChange::Questions : EChange::Page);
}

void CShownItems::ShowProperties(EKind kind, int id)
{
    m_properties = {kind, kind == Campaign ? -1 : id};
    Q_EMIT Changed(EChange::Properties);
}

void CShownItems::ShowReconciliation(int waveId)
{
    m_page = PageReconciliation;
    m_waveId = waveId;
    m_reconciliationWaveId = waveId;
    Q_EMIT Changed(EChange::Reconciliation);
}

void CShownItems::Forget()
{
    m_tree.reset();
    m_page = PageQuestionTree;
    m_questions = {};
    m_properties = {};
    m_waveId = -1;
    m_volumeId = -1;
    m_reconciliationWaveId = -1;
    Q_EMIT Changed(EChange::Forgotten);
}

// Steps of the history ------------------------------------------------------------------------

void CShownItems::OnStepRun(const CHistoryStep& step)
{
    // Every pane is up to date before anything shown moves, and everything shown has moved
    // before any pane selects within itself what the step names.
    Q_EMIT StepRun(step);
    if (step.View)
        RestoreView(*step.View);
    ShowFocus(step.Focus);
    Q_EMIT StepShown(step);
}

void CShownItems::SelectFollowed(EKind kind, int id)
{
    const pelko_wave::CCampaign* campaign = AppCampaign();
    if (!campaign || (kind == Wave && !campaign->FindWave(id)) ||
        (kind == Volume && !campaign->FindWaveByVolume(id)))
        return;
    const SItem item{kind, kind == Campaign ? -1 : id};
    if (kind != Volume && m_tree == item)
        return;
    Choose(kind, id);
}

void CShownItems::RestoreView(const CViewState& view)
{
    // The response and the property pane's value are not restored; the page selects the
    // snapshot's question itself when it hears the step shown.
    if (view.WaveId == -1) {
        // The snapshot names the campaign also when the tree selected nothing, as after New and
        // Open: panes that show the campaign while the tree selects nothing show it already.
        const bool shown = !m_tree && m_page == PageQuestionTree && m_questions.Kind == Campaign &&
                           m_properties.Kind == Campaign;
        if (!shown)
            SelectFollowed(Campaign, -1);
        return;
    }
    if (view.VolumeId == -1)
        SelectFollowed(Wave, view.WaveId);
    else
        SelectFollowed(Volume, view.VolumeId);
    // The reconciliation page is shown anew only when it shows another wave or another page is
    // shown.
    if (view.Page == CViewState::PageReconciliation &&
        (m_page != PageReconciliation || m_reconciliationWaveId != view.WaveId))
        ShowReconciliation(view.WaveId);
}

void CShownItems::ShowFocus(const CChangeFocus& focus)
{
    // The property pane shows the tree's item: it shows the item of a property step again only
    // for a step of its own, where the user changed it.
    switch (focus.Tree.Kind) {
    case CChangeFocus::SItem::Campaign:
        SelectFollowed(Campaign, -1);
        break;
    case CChangeFocus::SItem::Wave:
        SelectFollowed(Wave, focus.Tree.Id);
        break;
    case CChangeFocus::SItem::Volume:
        SelectFollowed(Volume, focus.Tree.Id);
        break;
    case CChangeFocus::SItem::None:
        break;
    }
    switch (focus.Page) {
    case CChangeFocus::EPage::Questions:
        ShowQuestions(Wave, focus.PageWaveId);
        break;
    case CChangeFocus::EPage::Reconciliation:
        ShowReconciliation(focus.PageWaveId);
        break;
    case CChangeFocus::EPage::Kept:
        break;
    }
}
