#pragma once

#include <QObject>

// What the main window shows of the campaign, held in one place: the page of the right-hand
// view; the item (the campaign, a wave or a volume) whose questions the question tree page
// lists; the item whose properties the property pane shows; the wave last handed to a page and
// the volume last handed to the question tree page; the wave of the reconciliation page. The
// campaign tree chooses an item for both panes; the right-hand view, its pages and the property
// pane also take requests of their own. The panes are given this object when they are made,
// read what they show here, never keeping a copy, and follow the signal. Every request is
// announced, even one that names what is shown already, since a pane asked again shows its item
// afresh. After New and Open the object forgets the campaign's items on its own.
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
    };
    // What a request changed.
    enum class EChange
    {
        // Only the page (any value is kept; only 0 to 2 show a page).
        Page,
        // The item of both panes, with the question tree page.
        Chosen,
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
    // The item for both panes, the question tree page shown. A wave or volume id of 0 or less
    // shows that page and changes nothing else.
    void Choose(EKind kind, int id = -1);
    // The question tree page of the item, with the same rule.
    void ShowQuestions(EKind kind, int id = -1);
    // The item of the property pane alone.
    void ShowProperties(EKind kind, int id = -1);
    void ShowReconciliation(int waveId);
    // The campaign in both panes, no wave or volume handed to a page, the question tree page
    // shown.
    void Forget();

Q_SIGNALS:
    void Changed(CShownItems::EChange change);

private:
    // Takes the item as the question tree page's; false for a wave or volume without an id.
    bool TakeQuestionsItem(EKind kind, int id);

    int m_page = PageQuestionTree;
    SItem m_questions;
    SItem m_properties;
    int m_waveId = -1;
    int m_volumeId = -1;
    int m_reconciliationWaveId = -1;
};
