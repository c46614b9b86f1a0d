#include "views/ShownItems.h"

#include "commands/ChangeNotifier.h"
#include "platform/AppServices.h"

CShownItems::CShownItems(QObject* parent) : QObject(parent)
{
    if (IWaveApp* app = GetWaveApp(); app && app->GetChangeNotifier())
        connect(app->GetChangeNotifier(), &CChangeNotifier::CampaignReplaced, this,
                &CShownItems::Forget);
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
    m_properties = m_questions;
    Q_EMIT Changed(EChange::Chosen);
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
    m_page = PageQuestionTree;
    m_questions = {};
    m_properties = {};
    m_waveId = -1;
    m_volumeId = -1;
    m_reconciliationWaveId = -1;
    Q_EMIT Changed(EChange::Forgotten);
}
