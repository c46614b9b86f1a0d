#pragma once

#include "commands/ChangeNotifier.h"

#include <QObject>

#include <optional>

// What the main window shows of the campaign, held in one place: the item the campaign tree
// selects; the page of the right-hand view; the item (the campaign, a wave or a volume) whose
// questions the question tree page lists; the item whose properties the property pane shows; the
// wave last handed to a page and the volume last handed to the question tree page; the wave of
// the reconciliation page. The campaign tree chooses an item for both panes; the right-hand view,
// its pages and the property pane also take requests of their own. The panes are given this
// object when they are made, read what they show here, never keeping a copy, and follow the
// signal. Every request is announced, even one that names what is shown already, since a pane
// asked again shows its item afresh.
//
// It is also the one owner of what a step of the history asks the panes to show. It hears each
// step from the change notifier and hands it on in three turns, so that the order in which the
// panes subscribed never matters: StepRun, for each pane to bring itself up to date with the
// campaign; then the step's snapshot of the panes and its focus, applied here as requests that
// the panes follow (the tree's selection, the page shown); then StepShown, for each pane to
// select within itself what the focus names. After New and Open (the notifier's
// CampaignReplaced) it forgets the campaign's items, and the panes show the campaign now open.
class CShownItems final : public QObject
{
    Q_OBJECT

public:
    // The right-hand view's pages.
    enum EPage
    {
        PageQuestionTree = 0,
        PageReconciliation = 1,
        PageNone = 2
    };
    enum EKind
    {
        Campaign = 0,
        Wave = 1,
        Volume = 2
    };
    struct SItem
    {
        EKind Kind = Campaign;
        // The wave's or volume's id; -1 for the campaign.
        int Id = -1;

        bool operator==(const SItem&) const = default;
    };
    // What a request changed.
    enum class EChange
    {
        // Only the page (any value is kept; only 0 to 2 show a page).
        Page,
        // The item of both panes and of the campaign tree, with the question tree page.
        Chosen,
        // The item the campaign tree selects alone; the panes keep theirs.
        Tree,
        // The question tree page's item, with that page.
        Questions,
        // The property pane's item.
        Properties,
        // The wave of the reconciliation page, with that page.
        Reconciliation,
        // A new campaign: nothing of the old one is shown.
        Forgotten
    };

    explicit CShownItems(QObject* parent = nullptr);

    // The item the campaign tree selects; none when it selects nothing.
    const std::optional<SItem>& GetTreeItem() const { return m_tree; }
    int GetPage() const { return m_page; }
    const SItem& GetQuestionsItem() const { return m_questions; }
    const SItem& GetPropertiesItem() const { return m_properties; }
    // The wave last handed to a page (the question tree or the reconciliation), and the volume
    // last handed to the question tree; -1 until one is.
    int GetWaveId() const { return m_waveId; }
    int GetVolumeId() const { return m_volumeId; }
    // The wave the reconciliation page shows (the last one handed to it); -1 until one is. It
    // stays while the question tree page shows another wave's questions.
    int GetReconciliationWaveId() const { return m_reconciliationWaveId; }

    void ShowPage(int page);
    // The item for the campaign tree and both panes, the question tree page shown. A wave or
    // volume id of 0 or less shows that page and changes nothing else.
    void Choose(EKind kind, int id = -1);
    // The item the campaign tree selects without the panes following it; none for no item.
    void SelectInTree(const std::optional<SItem>& item);
    // The question tree page of the item, with the same rule.
    void ShowQuestions(EKind kind, int id = -1);
    // The item of the property pane alone.
    void ShowProperties(EKind kind, int id = -1);
    void ShowReconciliation(int waveId);
    // Nothing selected in the campaign tree, the campaign in both panes, no wave or volume
    // handed to a page, the question tree page shown.
    void Forget();

    // A step of the history, heard from the change notifier: handed on to the panes in its
    // three turns.
    void OnStepRun(const CHistoryStep& step);

Q_SIGNALS:
    void Changed(CShownItems::EChange change);
    // The first turn of a step: each pane brings itself up to date with the campaign as the step
    // left it; what is shown has not moved yet.
    void StepRun(const CHistoryStep& step);
    // The last turn of a step: the snapshot and the focus are shown; each pane selects within
    // itself what the focus names (a question, a response, the question tree's items).
    void StepShown(const CHistoryStep& step);

private:
    // Takes the item as the question tree page's; false for a wave or volume without an id.
    bool TakeQuestionsItem(EKind kind, int id);
    // The panes as they were when a step's command was issued: the tree's selection as it was,
    // the panes following it, and the reconciliation page of the snapshot's wave.
    void RestoreView(const CViewState& view);
    // What a step's focus names for the tree and the right-hand view.
    void ShowFocus(const CChangeFocus& focus);
    // The tree selects the item of the open campaign as a click on it would, the panes following
    // when the selection moves; a volume is shown afresh even when it stays selected. An item the
    // campaign does not have changes nothing.
    void SelectFollowed(EKind kind, int id);

    std::optional<SItem> m_tree;
    int m_page = PageQuestionTree;
    SItem m_questions;
    SItem m_properties;
    int m_waveId = -1;
    int m_volumeId = -1;
    int m_reconciliationWaveId = -1;
};
