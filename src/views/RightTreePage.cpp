#include "views/RightTreePage.h"

#include "commands/ChangeNotifier.h"
#include "commands/MetaCommands.h"
#include "commands/PropertyCommands.h"
#include "commands/QuestionCommands.h"
#include "controls/AutoRepeatButton.h"
#include "controls/Pictures.h"
#include "menus/DerivedImages.h"
#include "model/Campaign.h"
#include "model/ModelIds.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "platform/AppServices.h"
#include "platform/FormatString.h"
#include "platform/WindowServices.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "views/IssueCommand.h"
#include "views/QuestionTreeCtrl.h"
#include "views/QuestionTreePlan.h"
#include "views/ShownItems.h"

#include <QKeyEvent>

#include <algorithm>
#include <set>

using namespace pelko_wave;

namespace {

constexpr unsigned kButtonPictures[] = {IDB_MOVE_UP, IDB_MOVE_DOWN, IDB_MOVE_LEFT, IDB_MOVE_RIGHT,
                                        IDB_ADD_CHAPTER};
constexpr unsigned kButtonTips[] = {63518, 63519, 63520, 63521, 63522};
// A subtree moved right may reach this depth at most.
constexpr int kMaxDepth = 99;
constexpr int kButtonSize = 24;
constexpr int kButtonStep = 27;
// The space above the first button, and below the last one at the page's least height.
constexpr int kButtonMargin = 3;

// The top of a button in the strip: the add-chapter button stands apart from the four moves.
int ButtonTop(int button)
{
    return kButtonMargin + button * kButtonStep +
           (button == CRightTreePage::ButtonAddChapter ? kButtonStep / 2 : 0);
}

CCampaign* AppCampaign()
{
    IWaveApp* app = GetWaveApp();
    return app ? app->GetCampaign() : nullptr;
}

const QList<QImage>& QuestionImages()
{
    static const QList<QImage> images = [] {
        // White is the strip's mask colour.
        const QImage strip =
            menus::ApplyTransparentColour(LoadPicture(IDB_QUESTION_KINDS), 0x00FFFFFF);
        QList<QImage> split;
        for (int x = 0; x + 16 <= strip.width(); x += 16)
            split << strip.copy(x, 0, 16, 16);
        return split;
    }();
    return images;
}

int QuestionId(const CTreeCtrl& tree, HTREEITEM item)
{
    return int(qint64(tree.GetItemData(item)));
}

} // namespace

CRightTreePage::CRightTreePage(CShownItems& shown, QWidget* parent)
    : QWidget(parent), m_shown(&shown)
{
    connect(&shown, &CShownItems::StepRun, this, &CRightTreePage::OnStepRun);
    connect(&shown, &CShownItems::StepShown, this, &CRightTreePage::OnStepShown);
    m_tree = new CQuestionTreeCtrl(this);
    m_tree->SetDlgCtrlID(kTreeId);
    m_tree->SetDisableDragDrop(true);
    m_tree->SetImageList(QuestionImages());
    m_tree->installEventFilter(this);
    connect(m_tree, &CTreeCtrl::EndLabelEdit, this,
            [this](HTREEITEM item, const QString& text) { OnEndLabelEdit(item, text); });
    connect(m_tree, &CTreeCtrl::Notified, this,
            [this](const NMTREEVIEW& report) { OnTreeNotified(report); });

    void (CRightTreePage::*const actions[])() = {
        &CRightTreePage::MoveUp, &CRightTreePage::MoveDown, &CRightTreePage::MoveLeft,
        &CRightTreePage::MoveRight, &CRightTreePage::AddChapter};
    for (int b = 0; b < ButtonCount; ++b) {
        auto* button = new CAutoRepeatButton(kInitialDelay, kRepeatInterval, this);
        button->setObjectName(QStringLiteral("Button%1").arg(kButtonIds[b]));
        button->SetIcon(int(kButtonPictures[b]), 0);
        button->SetTooltipText(kButtonTips[b]);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, actions[b]);
        m_buttons[b] = button;
    }
    connect(&shown, &CShownItems::Changed, this, [this](CShownItems::EChange change) {
        if (change == CShownItems::EChange::Chosen || change == CShownItems::EChange::Questions ||
            change == CShownItems::EChange::Forgotten) {
            FillShown();
            FinishFill();
        }
    });
    // The page shows what the shown items hold from the start.
    FillShown();
    FinishFill();
}

CRightTreePage::~CRightTreePage() = default;

int CRightTreePage::GetMode() const
{
    return m_shown ? int(m_shown->GetQuestionsItem().Kind) : int(ModeCampaign);
}

// Fills ---------------------------------------------------------------------------------------

void CRightTreePage::BeginFill()
{
    m_bFilling = true;
    m_tree->setUpdatesEnabled(false);
    m_tree->SetCaretSilently(nullptr);
    m_tree->DeleteAllItems();
}

void CRightTreePage::EndFill()
{
    m_tree->setUpdatesEnabled(true);
    m_tree->FocusItem(m_tree->GetRootItem());
    m_tree->viewport()->update();
    LayoutPage();
}

void CRightTreePage::InsertQuestions(const std::vector<const CQuestion*>& questions)
{
    const CCampaign* campaign = AppCampaign();
    if (!campaign)
        return;
    const std::vector<SQuestionTreeEntry> plan = PlanQuestionTree(*campaign, questions);
    std::vector<HTREEITEM> items;
    items.reserve(plan.size());
    QList<QTreeWidgetItem*> roots;
    for (const SQuestionTreeEntry& entry : plan) {
        const CQuestion* question = campaign->GetQuestionById(entry.QuestionId);
        // The image comes from the question whenever the item is drawn.
        HTREEITEM item = m_tree->CreateItem(question->GetShortcut(), -1, -1);
        m_tree->SetItemData(item, quintptr(entry.QuestionId));
        if (entry.Parent >= 0)
            items[size_t(entry.Parent)]->addChild(item);
        else
            roots << item;
        items.push_back(item);
    }
    m_tree->addTopLevelItems(roots);
}

void CRightTreePage::FillCampaign()
{
    CWaitCursor wait;
    BeginFill();
    if (const CCampaign* campaign = AppCampaign())
        InsertQuestions(GetCampaignTreeQuestions(*campaign));
    EndFill();
}

void CRightTreePage::ShowCampaign()
{
    if (m_shown)
        m_shown->ShowQuestions(CShownItems::Campaign);
}

void CRightTreePage::FinishFill()
{
    m_bFilling = false;
    UpdateButtons();
}

void CRightTreePage::FillMatched(const std::vector<const CVolume*>& volumes)
{
    const CCampaign* campaign = AppCampaign();
    if (!campaign || volumes.empty())
        return;
    QList<int> missing;
    const std::vector<const CQuestion*> questions =
        GetMatchedTreeQuestions(*campaign, volumes, missing);
    for (int id : missing)
        GetWindowServices().MessageBox(FormatString(LoadString(IDS_MISSING_MATCHED_QUESTION), {id}),
                                       MB_OK | MB_ICONWARNING);
    InsertQuestions(questions);
}

void CRightTreePage::ShowWave(int waveId)
{
    if (m_shown)
        m_shown->ShowQuestions(CShownItems::Wave, waveId);
}

void CRightTreePage::FillWave(int waveId)
{
    CWaitCursor wait;
    BeginFill();
    std::vector<const CVolume*> volumes;
    const CCampaign* campaign = AppCampaign();
    if (const CWave* wave = campaign ? campaign->FindWave(waveId) : nullptr) {
        for (int v = 0; v < wave->GetVolumeCount(); ++v)
            if (wave->GetVolume(v)->GetStatus() == VOLUME_RECONCILED)
                volumes.push_back(wave->GetVolume(v));
    }
    FillMatched(volumes);
    EndFill();
}

void CRightTreePage::ShowVolume(int volumeId)
{
    if (m_shown)
        m_shown->ShowQuestions(CShownItems::Volume, volumeId);
}

void CRightTreePage::FillVolume(int volumeId)
{
    CWaitCursor wait;
    BeginFill();
    const CCampaign* campaign = AppCampaign();
    const CVolume* volume = campaign ? campaign->FindVolume(volumeId) : nullptr;
    if (volume && volume->GetStatus() != VOLUME_UNRECONCILED)
        FillMatched({volume});
    EndFill();
}

void CRightTreePage::FillShown()
{
    const CShownItems::SItem item = m_shown ? m_shown->GetQuestionsItem() : CShownItems::SItem();
    switch (item.Kind) {
    case CShownItems::Wave:
        FillWave(item.Id);
        break;
    case CShownItems::Volume:
        FillVolume(item.Id);
        break;
    default:
        FillCampaign();
        break;
    }
}

bool CRightTreePage::ShowsWhatChanged(const CChangeScope& scope) const
{
    // A page behind another is filled anew when it is shown again.
    return isVisible() &&
           (scope.Everything || scope.Order || scope.Campaign || scope.AllWaves ||
            !scope.MatchedWaves.empty() || !scope.Questions.empty() || !scope.Volumes.empty());
}

void CRightTreePage::OnStepRun(const CHistoryStep& step)
{
    if (!ShowsWhatChanged(step.Scope))
        return;
    // The tree as the campaign now holds it, each question expanded and selected as it was.
    const std::map<int, int> states = GetItemStates();
    HTREEITEM caret = m_tree->GetSelectedItem();
    const int caretId = caret ? QuestionId(*m_tree, caret) : -1;
    FillShown();
    m_tree->setUpdatesEnabled(false);
    RestoreItemStates(states);
    // The keys go on acting on the question they acted on.
    if (HTREEITEM item = caretId >= 0 ? m_tree->FindItemByData(quintptr(caretId)) : nullptr)
        m_tree->SetCaretSilently(item);
    m_tree->setUpdatesEnabled(true);
    FinishFill();
}

void CRightTreePage::OnStepShown(const CHistoryStep& step)
{
    // Then as the step's focus asks, in the tree the page shows once the step is shown.
    if (ShowsWhatChanged(step.Scope))
        ShowFocus(step.Focus);
}

// Layout and buttons --------------------------------------------------------------------------

void CRightTreePage::LayoutPage()
{
    m_tree->setGeometry(kButtonStripWidth, 0, std::max(width() - kButtonStripWidth, 0), height());
    const int left = (kButtonStripWidth - kButtonSize) / 2;
    for (int b = 0; b < ButtonCount; ++b)
        m_buttons[b]->setGeometry(left, ButtonTop(b), kButtonSize, kButtonSize);
    update();
}

QSize CRightTreePage::minimumSizeHint() const
{
    // The page keeps its buttons whole and the tree beside them as high, so that a small window
    // squeezes the questions to a few rows rather than taking the page away.
    return {kButtonStripWidth, ButtonTop(ButtonAddChapter) + kButtonSize + kButtonMargin};
}

void CRightTreePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutPage();
}

void CRightTreePage::UpdateButtons()
{
    bool enable[ButtonCount] = {};
    if (GetMode() == ModeCampaign) {
        // Up while the first selected item is not the campaign's first question, down while the
        // last selected item is not the last one shown; and each move only when it takes one of
        // the items to move somewhere, so that a click on a button that is enabled always moves
        // something.
        const CCampaign* campaign = AppCampaign();
        HTREEITEM first = m_tree->GetFirstSelectedItem();
        const CQuestion* question =
            first && campaign ? campaign->GetQuestionById(QuestionId(*m_tree, first)) : nullptr;
        HTREEITEM last = m_tree->GetLastSelectedItem();
        HTREEITEM lastVisible = m_tree->GetRootItem();
        for (HTREEITEM walk = lastVisible; walk; walk = m_tree->GetNextVisibleItem(walk))
            lastVisible = walk;
        const std::vector<HTREEITEM> moving = ItemsToMove();
        const auto anyMoves = [&](EMove move) {
            return std::any_of(moving.begin(), moving.end(),
                               [&](HTREEITEM item) { return CanMoveItem(item, move); });
        };
        enable[ButtonUp] = question && question->GetOrder() > 1 && anyMoves(EMove::Up);
        enable[ButtonDown] = last && last != lastVisible && anyMoves(EMove::Down);
        enable[ButtonLeft] = anyMoves(EMove::Left);
        enable[ButtonRight] = anyMoves(EMove::Right);
        enable[ButtonAddChapter] = true;
    }
    for (int b = 0; b < ButtonCount; ++b)
        m_buttons[b]->setEnabled(enable[b]);
}

void CRightTreePage::OnTreeNotified(const NMTREEVIEW& report)
{
    // The buttons follow the selection, so that they never offer a move the selection cannot
    // make. A click that adds an item to the selection moves the caret first, which reports the
    // old caret's item unselected until the click gives it back its selection: the click's own
    // report comes once the selection is whole.
    const bool selection =
        report.code == TVN_SELCHANGED || report.code == NM_CLICK || report.code == NM_RCLICK;
    if (selection && !m_bFilling)
        UpdateButtons();
}

// Item states ---------------------------------------------------------------------------------

std::map<int, int> CRightTreePage::GetItemStates() const
{
    std::map<int, int> states;
    for (HTREEITEM walk = m_tree->GetRootItem(); walk; walk = m_tree->GetNextTreeItem(walk))
        states[QuestionId(*m_tree, walk)] =
            int(m_tree->GetNativeState(walk, TVIS_EXPANDED | TVIS_SELECTED));
    return states;
}

void CRightTreePage::RestoreItemStates(const std::map<int, int>& states, bool exactly)
{
    for (HTREEITEM walk = m_tree->GetRootItem(); walk; walk = m_tree->GetNextTreeItem(walk)) {
        const auto found = states.find(QuestionId(*m_tree, walk));
        const int state = found == states.end() ? 0 : found->second;
        if (found == states.end() && !exactly)
            continue;
        if (state & TVIS_SELECTED)
            m_tree->SetNativeState(walk, TVIS_SELECTED, TVIS_SELECTED);
        else if (exactly)
            m_tree->SetNativeState(walk, 0, TVIS_SELECTED);
        if (state & TVIS_EXPANDED)
            walk->setExpanded(true);
        else if (exactly)
            walk->setExpanded(false);
    }
}

// Moves ---------------------------------------------------------------------------------------

void CRightTreePage::MoveUp()
{
    Move(EMove::Up);
}

void CRightTreePage::MoveDown()
{
    Move(EMove::Down);
}

void CRightTreePage::MoveLeft()
{
    Move(EMove::Left);
}

void CRightTreePage::MoveRight()
{
    Move(EMove::Right);
}

bool CRightTreePage::CanMoveItem(HTREEITEM item, EMove move) const
{
    HTREEITEM parent = item->parent();
    switch (move) {
    case EMove::Up:
        return m_tree->GetPrevSiblingItem(item) || parent;
    case EMove::Down:
        for (HTREEITEM walk = item; walk; walk = walk->parent())
            if (m_tree->GetNextSiblingItem(walk))
                return true;
        return false;
    case EMove::Left:
        return parent != nullptr;
    case EMove::Right:
        // Nothing goes below the deepest level the tree keeps.
        return m_tree->GetPrevSiblingItem(item) &&
               CQuestionTreeCtrl::GetDepth(item) + 1 + CQuestionTreeCtrl::GetSubtreeHeight(item) <=
                   kMaxDepth;
    }
    return false;
}

bool CRightTreePage::MoveItem(HTREEITEM item, EMove move)
{
    if (!CanMoveItem(item, move))
        return false;
    HTREEITEM parent = item->parent();
    switch (move) {
    case EMove::Up:
        if (HTREEITEM previous = m_tree->GetPrevSiblingItem(item)) {
            HTREEITEM before = m_tree->GetPrevSiblingItem(previous);
            m_tree->MoveSubtree(item, parent, before ? before : TVI_FIRST);
        } else if (HTREEITEM uncle = m_tree->GetPrevSiblingItem(parent)) {
            m_tree->MoveSubtree(item, uncle, TVI_LAST);
        } else {
            // The first child of a first item leaves for the level above, just before its parent.
            m_tree->MoveSubtree(item, parent->parent(), TVI_FIRST);
        }
        return true;
    case EMove::Down:
        for (HTREEITEM walk = item; walk; walk = walk->parent()) {
            if (HTREEITEM next = m_tree->GetNextSiblingItem(walk)) {
                m_tree->MoveSubtree(item, next->parent(), next);
                return true;
            }
        }
        return false;
    case EMove::Left:
        m_tree->MoveSubtree(item, parent->parent(), parent);
        return true;
    case EMove::Right:
        m_tree->MoveSubtree(item, m_tree->GetPrevSiblingItem(item), TVI_LAST);
        return true;
    }
    return false;
}

void CRightTreePage::Move(EMove move)
{
    if (GetMode() != ModeCampaign)
        return;
    m_itemStates = GetItemStates();
    std::vector<HTREEITEM> moving = ItemsToMove();
    if (move == EMove::Down)
        std::reverse(moving.begin(), moving.end());
    m_tree->setUpdatesEnabled(false);
    for (HTREEITEM item : moving)
        MoveItem(item, move);
    m_tree->setUpdatesEnabled(true);
    CommitMove();
    UpdateButtons();
}

std::vector<HTREEITEM> CRightTreePage::ItemsToMove() const
{
    std::vector<HTREEITEM> moving;
    for (HTREEITEM walk = m_tree->GetFirstSelectedItem(); walk;
         walk = m_tree->GetNextSelectedItem(walk)) {
        bool ancestorSelected = false;
        for (HTREEITEM parent = walk->parent(); parent && !ancestorSelected;
             parent = parent->parent())
            ancestorSelected = m_tree->GetNativeState(parent, TVIS_SELECTED) != 0;
        if (!ancestorSelected)
            moving.push_back(walk);
    }
    return moving;
}

void CRightTreePage::CommitMove()
{
    CCampaign* campaign = AppCampaign();
    if (!campaign)
        return;
    const std::map<int, int> after = GetItemStates();
    std::set<int> ids;
    for (const auto& entry : after)
        ids.insert(entry.first);
    auto meta = std::make_unique<CMetaMoveQuestionsCmd>(IDS_REORDER_TREE_QUESTIONS, ids,
                                                        m_itemStates, after);

    // The questions the tree does not show (deleted ones) keep their places after the shown
    // question they follow, so that the whole campaign is numbered in this one step and Undo
    // gives back every order it changed.
    std::map<int, std::vector<CQuestion*>> hiddenAfter; // by the id of the shown question before
    std::vector<CQuestion*> hiddenFirst;
    {
        std::set<int> shown;
        for (HTREEITEM walk = m_tree->GetRootItem(); walk; walk = m_tree->GetNextTreeItem(walk))
            shown.insert(QuestionId(*m_tree, walk));
        int lastShown = -1;
        for (int i = 0; i < campaign->GetQuestionCount(); ++i) {
            CQuestion* question = campaign->GetQuestion(i);
            if (campaign->IsReservedQuestion(question))
                continue;
            if (!shown.contains(question->GetQuestionId()))
                (lastShown < 0 ? hiddenFirst : hiddenAfter[lastShown]).push_back(question);
            else
                lastShown = question->GetQuestionId();
        }
    }
    int counter = 0;
    auto number = [&](CQuestion* question) {
        ++counter;
        if (question->GetOrder() != counter)
            meta->AddCmd(std::make_unique<CCmdChangeQuestion>(
                campaign, question, QUESTION_PROP_ORDER, CValue(counter)));
    };
    for (CQuestion* question : hiddenFirst)
        number(question);
    for (HTREEITEM walk = m_tree->GetRootItem(); walk; walk = m_tree->GetNextTreeItem(walk)) {
        CQuestion* question = campaign->GetQuestionById(QuestionId(*m_tree, walk));
        if (!question)
            continue;
        number(question);
        const int depth = CQuestionTreeCtrl::GetDepth(walk);
        if (question->GetIndent() != depth)
            meta->AddCmd(std::make_unique<CCmdChangeQuestion>(campaign, question,
                                                              QUESTION_PROP_INDENT, CValue(depth)));
        const auto hidden = hiddenAfter.find(question->GetQuestionId());
        if (hidden != hiddenAfter.end())
            for (CQuestion* follower : hidden->second)
                number(follower);
    }
    if (meta->GetCmdCount() == 0)
        return;

    if (!IssueCommand(std::move(meta), this, true)) {
        // The campaign is as it was: so is the tree.
        const std::map<int, int> before = m_itemStates;
        FillCampaign();
        RestoreItemStates(before);
        FinishFill();
    }
}

// Renaming and chapters ---------------------------------------------------------------------

bool CRightTreePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2 && !m_tree->IsEditingLabel()) {
        m_tree->EditLabel(m_tree->GetSelectedItem());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CRightTreePage::OnEndLabelEdit(HTREEITEM item, const QString& text)
{
    CCampaign* campaign = AppCampaign();
    CQuestion* question = campaign ? campaign->GetQuestionById(QuestionId(*m_tree, item)) : nullptr;
    if (!question || text == question->GetShortcut())
        return;
    // A question is known by its name: a blank one is refused, and the old name stays.
    if (text.trimmed().isEmpty()) {
        GetWindowServices().MessageBox(
            FormatString(LoadString(IDS_BLANK_QUESTION_NAME), {question->GetShortcut()}),
            MB_OK | MB_ICONWARNING);
        return;
    }
    CValue value;
    value.SetText(text);
    IssueCommand(
        std::make_unique<CCmdChangeQuestion>(campaign, question, QUESTION_PROP_SHORTCUT, value),
        this, true);
}

void CRightTreePage::AddChapter()
{
    CCampaign* campaign = AppCampaign();
    if (GetMode() != ModeCampaign || !campaign)
        return;
    m_itemStates = GetItemStates();
    IssueCommand(
        std::make_unique<CCmdCreateChapter>(campaign, nullptr, QStringLiteral("new chapter"), -1),
        this, true);
}

// The focus of the steps --------------------------------------------------------------------

void CRightTreePage::ShowFocus(const CChangeFocus& focus)
{
    // The questions moved are selected, and the chapters expanded, as the step leaves them.
    if (!focus.QuestionStates.empty()) {
        m_bFilling = true;
        m_tree->setUpdatesEnabled(false);
        RestoreItemStates(focus.QuestionStates, true);
        // The keys act on the selection: the current item is one of the items selected, the
        // first unless it is one already.
        HTREEITEM caret = m_tree->GetSelectedItem();
        if (!caret || !m_tree->GetNativeState(caret, TVIS_SELECTED)) {
            caret = m_tree->GetFirstSelectedItem();
            if (caret)
                m_tree->SetCaretSilently(caret);
        }
        m_tree->setUpdatesEnabled(true);
        if (caret)
            m_tree->scrollToItem(caret);
        FinishFill();
    }
    // A question made here is selected alone, its name ready to be typed when asked for.
    HTREEITEM item =
        focus.QuestionId >= 0 ? m_tree->FindItemByData(quintptr(focus.QuestionId)) : nullptr;
    if (!item)
        return;
    m_tree->SelectAll(false);
    m_tree->SetItemState(item, TVIS_SELECTED | TVIS_FOCUSED, TVIS_SELECTED | TVIS_FOCUSED);
    m_tree->scrollToItem(item);
    UpdateButtons();
    if (focus.EditName)
        m_tree->EditLabel(item);
}
