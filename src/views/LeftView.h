#pragma once

#include "views/ShownItems.h"
#include "views/ViewLayout.h"

#include <QModelIndex>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace pelko_wave {
class CCampaign;
class CVolume;
class CWave;
} // namespace pelko_wave

struct CHistoryStep;
class CCampaignTreeModel;
class CCmdVirtual;
class CMetaCmd;
class CCommandActions;
class CCommandRegistry;
struct CTreeItemRecord;
class CNewMenu;
class QTreeView;
struct GUID;
struct SNewVolumeProperties;
struct SNewVolumeWizardResult;
struct SNewWaveDlgValues;

// Whether the campaign tree's context menu shows the command of its pop-up (0 campaign, 1 wave,
// 2 volume) greyed for the item of that kind and id. The campaign path is the campaign file's
// path (empty when never saved).
bool IsCampaignTreeCommandGreyed(const pelko_wave::CCampaign& campaign, const QString& campaignPath,
                                 int kind, int id, unsigned command);

// The dates the new wave dialog proposes from the wave the new one is placed against (null:
// none): after it for a new last wave, before it for a wave added above it. Each span keeps the
// reference's length; a date whose reference dates are not all set is left null.
SNewWaveDlgValues ProposeNewWaveDates(const pelko_wave::CWave* reference, bool above);

// The new volume's properties from what the new-volume wizard gave back.
SNewVolumeProperties MakeNewVolumeProperties(const SNewVolumeWizardResult& wizard);

// The left pane of the main window: the open campaign with its waves and, under each wave, its
// volumes. Selecting an item tells the right-hand host and the property pane what to show; a
// right click opens the context menu of the item under the cursor, the menu key that of the
// selected item; the menu's commands go to the ContextCommand signal. The selection operations
// serve the snapshot of the panes kept with every history entry, and the refill follows New and
// Open.
class CLeftView : public QWidget, public CViewLayout
{
    Q_OBJECT

public:
    // The tree writes what the window shows in the shown items (not owned; they outlive the
    // view); the view registers its command handlers with the actions when given.
    explicit CLeftView(CShownItems& shown, CCommandActions* actions = nullptr,
                       QWidget* parent = nullptr);
    ~CLeftView() override;

    // Registers the commands of the context menu (CCommandRegistry).
    static void RegisterCommands(CCommandRegistry& registry);

    // What the window shows: the tree writes the item its selection chooses and the
    // reconciliation it asks for; the panes that follow it read it there.
    CShownItems* GetShownItems() const { return m_shown; }

    // CViewLayout: "LeftViewWidth" and "LeftViewHeight"; nothing to apply.
    void SaveLayout(const QSize& size) override;
    void ReadLayout(int& width, int& height) override;
    void ApplyLayout() override {}

    // The selected volume; -1 when the selection is not a volume.
    int GetSelectedVolumeId() const;
    // The selected wave, or the wave of the selected volume; -1 for the campaign or none.
    int GetSelectedWaveId() const;

    // Selection operations: with mode 0 the panes follow the new selection, with any other
    // mode the selection moves silently.
    void SelectWaveItem(int waveId, int mode);
    // Selecting the volume already selected refreshes the panes all the same (mode 0).
    void SelectVolumeItem(int volumeId, int mode);
    void SelectCampaign(int mode);

    // Rebuilds the tree from the campaign; the waves that were expanded stay expanded. The
    // selection goes, or with keepSelection the item selected stays selected (silently) while
    // the campaign has it.
    void RefreshTree(bool keepSelection = false);
    void RedrawTree();
    // After New and Open (the notifier's CampaignReplaced): the tree of the campaign now open,
    // with nothing selected and only the campaign expanded.
    void ResetAfterLoad();
    // Gives the tree the keyboard with its current item selected: the campaign when no item is
    // current, which the panes then follow as they follow a click on it.
    void TakeKeyboard();

    // The context menu of the item: menu 182 loaded into `menu`, the item's pop-up greyed by
    // the campaign's state. Returns that pop-up; null, showing nothing, for no item.
    CNewMenu* LoadContextMenu(CNewMenu& menu, const QModelIndex& item) const;
    // The item the last context-menu request hit (invalid when it hit none).
    QModelIndex GetContextItem() const;

    // The commands of the context menu (LeftViewCommands.cpp). Each acts on the selected item
    // and does nothing for an item of another kind.
    // Add New Wave: after the campaign's last wave, or above the selected wave.
    void OnAddWave();
    // Add New Volume: the wizard, then the volume added at the end of the selected wave as one
    // undoable step.
    void OnAddVolume();
    // Reconcile Questions, Reconcile Unmatched Questions Only and Redo Reconciliation of the
    // selected wave.
    void OnReconcileQuestions();
    void OnReconcileUnmatched();
    void OnReReconcile();
    // Show Reconciliation Summary: the selected wave's summary in a report window.
    void OnShowSummary();
    // Remove Wave, Remove Volume and Unreconcile Volume, each after the user confirmed it.
    void OnRemoveWave();
    void OnRemoveVolume();
    void OnUnreconcileVolume();
    // Show Reconciliation: the wave's reconciliation page on the right.
    void OnShowReconciliation();
    // Apply Wave Question Order: the campaign's questions and responses take the wave's order.
    void OnOrderCampaign();
    // Open Containing Folder: the campaign file's folder in the desktop's file manager.
    void OnOpenFolder();
    // Open Volume in Pelko Quill: the volume's questionnaire source in PelkoQuill.
    void OnOpenVolume();

    QTreeView* GetTree() const { return m_tree; }
    CCampaignTreeModel* GetModel() const { return m_pItems; }

Q_SIGNALS:
    // A command chosen in the context menu, for the item of GetContextItem.
    void ContextCommand(unsigned id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The step of Add New Volume that gives the new volume its place in the analysis question
    // (tests replace it).
    virtual std::unique_ptr<CCmdVirtual> MakeAnalyseMatchingCmd(pelko_wave::CCampaign* campaign,
                                                                pelko_wave::CVolume* volume);

private:
    // The selected item when it is of the kind; null otherwise.
    const CTreeItemRecord* SelectedRecord(int kind) const;
    // The selected wave when the campaign has it; null otherwise.
    pelko_wave::CWave* SelectedWave() const;
    void Reconcile(bool unmatchedOnly);
    // Runs a reconcile or re-reconcile composite, then shows its reports; a failure is shown
    // unless the reconciliation has already said why it stopped.
    bool IssueReconciliation(std::unique_ptr<CMetaCmd> composite, bool withSnapshot);
    // The reconciliation report of the wave, when the run wrote one, and the report of its open
    // and numeric question pairs, when it has any.
    void ShowReconciliationReports(int waveId, const QString& report);
    // Takes back the commands of the group on top of the history, newest first, and drops them
    // from it; what the user did before stays.
    void TakeBackGroup(const GUID& groupId);
    // Runs a removing or unreconciling command with the right-hand host's drawing held back.
    bool IssueWithRightViewFrozen(std::unique_ptr<CCmdVirtual> command, bool withSnapshot);

    // A step of the history: the tree shows the waves and volumes as the campaign now holds
    // them; what it selects after the step the shown items say.
    void OnStepRun(const CHistoryStep& step);
    // The tree follows the shown items: it selects their tree item (silently), and after New
    // and Open shows the campaign now open.
    void OnShownChanged(CShownItems::EChange change);
    // Whether the selected item's pop-up holds the command and the context menu leaves it
    // enabled for the item.
    bool IsCommandEnabled(unsigned command) const;
    void OnSelectionChanged(const QModelIndex& current);
    // Opens the menu of the item at the viewport point, at the global point.
    void ShowContextMenu(const QPoint& viewportPoint, const QPoint& globalPoint);
    // The menu asked for from the keyboard (the Menu key, Shift+F10): the selected item's, at it.
    void ShowKeyboardContextMenu();
    void Select(const QModelIndex& index);

    QPointer<CCommandActions> m_actions;
    QTreeView* m_tree = nullptr;
    CCampaignTreeModel* m_pItems = nullptr;
    QPointer<CShownItems> m_shown;
    QPersistentModelIndex m_hContextItem;
    int m_nSelectMode = 0;
    // While the tree moves to what the shown items hold, its selection tells them nothing.
    bool m_following = false;
};
