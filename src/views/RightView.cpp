#include "views/RightView.h"

#include "menus/CommandActions.h"
#include "menus/CommandRegistry.h"
#include "model/Campaign.h"
#include "platform/AppServices.h"
#include "platform/WindowServices.h"
#include "reconcile/ReconciliationReport.h"
#include "res/CommandIds.h"
#include "res/StringIds.h"
#include "views/RightTreePage.h"
#include "views/ViewCommands.h"
#include "views/recon/ReconciliationPage.h"

#include <QStackedWidget>
#include <QVBoxLayout>

using namespace pelko_wave;

class CRightReconciliationPage;

namespace {

// The reconciliation page's commands that the main menu or a toolbar holds, in the order they
// were registered: the view hands them on to the page. The page runs those of its grids' context
// menus itself.
std::vector<const SCommandRegistration*> PageCommandsOfTheMainWindow()
{
    std::vector<const SCommandRegistration*> commands;
    for (const SCommandRegistration& command : CCommandRegistry::Instance().GetRegistrations()) {
        if (command.Owner == CommandOwnerKey<CRightReconciliationPage>() &&
            command.IsInMainWindow())
            commands.push_back(&command);
    }
    return commands;
}

QWidget* EmptyPage()
{
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    page->setBackgroundRole(QPalette::Base);
    return page;
}

} // namespace

CRightView::CRightView(CShownItems& shown, CCommandActions* actions, QWidget* parent)
    : QWidget(parent), m_actions(actions), m_shown(&shown)
{
    setObjectName(QStringLiteral("RightView"));
    m_stack = new QStackedWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    m_pTreePage = new CRightTreePage(shown);
    m_reconPlace = EmptyPage();
    m_stack->addWidget(m_pTreePage);
    m_stack->addWidget(m_reconPlace);
    m_stack->addWidget(EmptyPage());
    StackPage(PageNone);
    CCommandRegistry::Instance().RegisterOnce(&RegisterViewCommands);
    if (actions)
        AttachCommands(*actions);
    connect(&shown, &CShownItems::Changed, this, &CRightView::OnShownChanged);
    OnShownChanged(CShownItems::EChange::Page);
}

CRightView::~CRightView()
{
    if (m_actions)
        m_actions->RemoveHandlers(this);
}

void CRightView::SetReconciliationPage(std::unique_ptr<IReconciliationPage> page)
{
    QWidget* window = page ? page->GetWindow() : nullptr;
    QWidget* place = window ? window : EmptyPage();
    const int index = m_stack->indexOf(m_reconPlace);
    m_stack->insertWidget(index, place);
    m_stack->removeWidget(m_reconPlace);
    // The old place goes unless it is the old page's own window, which goes with the page.
    if (!m_pReconPage || m_pReconPage->GetWindow() != m_reconPlace)
        delete m_reconPlace;
    m_reconPlace = place;
    m_pReconPage = std::move(page);
    if (m_pReconPage)
        m_pReconPage->SetCommandStateListener([this] { RequestCommandUpdate(); });
    const int shown = GetShownPage();
    StackPage(shown >= 0 && shown <= PageNone ? shown : PageNone);
}

// Layout --------------------------------------------------------------------------------------

void CRightView::SaveLayout(const QSize& size)
{
    view_layout::SavePaneSize(QStringLiteral("RightView"), size);
    // The question grid's height the user chose, not the one a small window left it with.
    if (m_pReconPage && m_pReconPage->GetWindow())
        view_layout::WriteValue(QStringLiteral("QuestionsGridHeight"),
                                m_pReconPage->GetQuestionGridHeight());
}

void CRightView::ReadLayout(int& width, int& height)
{
    view_layout::ReadPaneSize(QStringLiteral("RightView"), width, height);
}

void CRightView::ApplyLayout()
{
    // The stack places its pages itself; the shown page stays the shown one.
    if (const int page = GetShownPage(); page >= 0 && page <= PageNone)
        StackPage(page);
    if (m_pReconPage)
        m_pReconPage->SetQuestionGridHeight(
            view_layout::ReadValue(QStringLiteral("QuestionsGridHeight")));
}

// Pages ---------------------------------------------------------------------------------------

void CRightView::StackPage(int page)
{
    // The pane is as small as the page it shows lets it be (the reconciliation page needs room
    // for its columns' headings and entries and a few rows of each grid): the pages it hides ask
    // for no room, so that leaving a page that needed much gives the other panes theirs back.
    for (int index = 0; index < m_stack->count(); ++index) {
        const QSizePolicy::Policy policy =
            index == page ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        m_stack->widget(index)->setSizePolicy(policy, policy);
    }
    // The keyboard in a page that goes goes with it, not to the page that comes in its place:
    // the window gives it where it gives a keyboard whose widget went away (a page that is to
    // have it, the reconciliation page handed a wave, takes it itself).
    QWidget* outgoing = m_stack->currentWidget();
    if (outgoing && outgoing != m_stack->widget(page)) {
        QWidget* focus = window()->focusWidget();
        if (focus && outgoing->isAncestorOf(focus))
            focus->clearFocus();
    }
    m_stack->setCurrentIndex(page);
}

int CRightView::GetShownPage() const
{
    return m_shown ? m_shown->GetPage() : int(PageNone);
}

int CRightView::GetWaveId() const
{
    return m_shown ? m_shown->GetWaveId() : -1;
}

int CRightView::GetVolumeId() const
{
    return m_shown ? m_shown->GetVolumeId() : -1;
}

void CRightView::ShowPage(int page)
{
    if (m_shown)
        m_shown->ShowPage(page);
}

void CRightView::ResetAfterLoad()
{
    if (m_shown)
        m_shown->Forget();
}

void CRightView::ShowCampaignQuestions()
{
    if (m_shown)
        m_shown->ShowQuestions(CShownItems::Campaign);
}

void CRightView::ShowWaveQuestions(int waveId)
{
    if (m_shown)
        m_shown->ShowQuestions(CShownItems::Wave, waveId);
}

void CRightView::ShowVolumeQuestions(int volumeId)
{
    if (m_shown)
        m_shown->ShowQuestions(CShownItems::Volume, volumeId);
}

void CRightView::ShowReconciliation(int waveId)
{
    if (m_shown)
        m_shown->ShowReconciliation(waveId);
}

void CRightView::OnShownChanged(CShownItems::EChange change)
{
    // The pages follow the shown items themselves; the view shows the page and hands the
    // reconciliation page the keyboard when it is handed a wave.
    const int page = GetShownPage();
    if (page >= 0 && page <= PageNone)
        StackPage(page);
    RequestCommandUpdate();
    if (change == CShownItems::EChange::Reconciliation) {
        if (QWidget* window = m_pReconPage ? m_pReconPage->GetWindow() : nullptr)
            window->setFocus();
        UpdateForwardedCommands();
    }
}

// Queries and refreshes -----------------------------------------------------------------------

int CRightView::GetCurrentQuestionId() const
{
    return GetShownPage() == PageReconciliation && m_pReconPage
               ? m_pReconPage->GetCurrentQuestionId()
               : -1;
}

int CRightView::GetFocusedModalityId() const
{
    return GetShownPage() == PageReconciliation && m_pReconPage
               ? m_pReconPage->GetFocusedModalityId()
               : -1;
}

void CRightView::SelectReconQuestion(int questionId)
{
    if (GetShownPage() == PageReconciliation && m_pReconPage)
        m_pReconPage->SelectQuestion(questionId);
}

bool CRightView::IsReconciliationPageWindow() const
{
    return m_pReconPage && m_pReconPage->GetWindow();
}

// Commands ------------------------------------------------------------------------------------

void CRightView::RegisterCommands(CCommandRegistry& registry)
{
    registry.Add<CRightView>(ID_FIND_OPEN_NUMERIC)
        .Text(u"Find Open Numeric Equivalents")
        .Prompt(u"List the open questions that have numeric equivalents in this wave")
        .Tip(u"Find Open Numeric Equivalents")
        .In(EPlace::ToolsCampaign, 50)
        .Runs(&CRightView::OnFindOpenNumericEquivalents)
        // It reports on the wave last handed to a page, and has nothing to do without one.
        .EnabledIf([](const CRightView& view) {
            return view.IsReconciliationPageWindow() && view.FindLoadedWave() != nullptr;
        });
}

std::vector<unsigned> CRightView::HandledCommands()
{
    std::vector<unsigned> ids;
    for (const SCommandRegistration* command : PageCommandsOfTheMainWindow())
        ids.push_back(command->Id);
    for (const SCommandRegistration& command : CCommandRegistry::Instance().GetRegistrations()) {
        if (command.Owner == CommandOwnerKey<CRightView>())
            ids.push_back(command.Id);
    }
    return ids;
}

void CRightView::AttachCommands(CCommandActions& actions)
{
    ::AttachCommands(actions, *this, CCommandActions::View);
    for (const SCommandRegistration* command : PageCommandsOfTheMainWindow()) {
        const unsigned id = command->Id;
        const bool pageEnabled = bool(command->Update);
        CCommandActions::CommandHandler onCommand = [this, id] {
            if (m_pReconPage)
                m_pReconPage->OnCommand(id);
        };
        // The page's commands act on its rows, which only the page shown has for sure.
        CCommandActions::UpdateHandler onUpdate = [this, pageEnabled](CCmdUI& ui) {
            if (!IsReconciliationPageWindow() || GetShownPage() != PageReconciliation)
                ui.Enable(false);
            else if (pageEnabled)
                m_pReconPage->OnUpdateCommand(ui);
            else
                ui.Enable(true);
        };
        actions.AddHandler(id, CCommandActions::View, this, std::move(onCommand),
                           std::move(onUpdate));
    }
}

void CRightView::UpdateForwardedCommands()
{
    if (!m_actions)
        return;
    for (unsigned id : HandledCommands())
        m_actions->Update(id);
}

void CRightView::RequestCommandUpdate()
{
    if (m_actions)
        m_actions->RequestUpdate();
}

const CWave* CRightView::FindLoadedWave() const
{
    const IWaveApp* app = GetWaveApp();
    const CCampaign* campaign = app ? app->GetCampaign() : nullptr;
    return campaign ? campaign->FindWave(GetWaveId()) : nullptr;
}

void CRightView::OnFindOpenNumericEquivalents()
{
    const CWave* wave = FindLoadedWave();
    if (!wave)
        return;
    const CCampaign* campaign = GetWaveApp()->GetCampaign();
    QList<SOpenNumericPair> pairs;
    FindOpenNumericEquivalents(*campaign, *wave, pairs);
    if (pairs.isEmpty())
        GetWindowServices().MessageBoxId(IDS_NO_OPEN_NUMERIC, MB_OK | MB_ICONINFORMATION);
    else
        ShowOpenNumericPairsReport(*campaign, *wave, pairs);
}
