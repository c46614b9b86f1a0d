#pragma once

#include <QSize>

#include <functional>
#include <memory>

class CCommandActions;
class QWidget;

// The three panes of the main window, as the frame and the application's commands use them:
// the campaign tree on the left (CLeftView), the right-hand host above (CRightView, showing the
// campaign question tree or a wave's reconciliation page) and the property pane below
// (CBottomView).
//
// This is the seam between the window program and the campaign views. The frame asks a pane
// maker (SetPaneMaker) for one object of this interface, places its three widgets in its
// splitters, and from then on reaches the panes only through it: their sizes (the layout
// interface each pane implements), the snapshot of the panes kept with a history entry
// (CWaveApp::CaptureViewState; the steps of its Undo and Redo carry it back to the panes), and
// the refreshes after
// option changes; the panes bring themselves up to date after every step of the history and
// after New and Open from the application's change notifier. Until the campaign views exist the
// maker makes placeholder panes (CPlaceholderPanes) that show nothing of the campaign and answer
// "none". The views put themselves in by installing a maker that makes CLeftView, CRightView and
// CBottomView and answers each operation below from them.
//
// Ownership: the frame owns this object; the three widgets belong to the frame's splitters once
// placed, and are deleted with the frame after this object, which must not touch them in its
// destructor.
class IShellPanes
{
public:
    enum EPane
    {
        LeftPane = 0,
        RightPane = 1,
        BottomPane = 2
    };
    // The right-hand host's pages.
    enum EPage
    {
        PageQuestionTree = 0,
        PageReconciliation = 1,
        PageNone = 2
    };

    virtual ~IShellPanes() = default;

    // The pane's window, made with this object.
    virtual QWidget* GetPaneWidget(EPane pane) const = 0;

    // The pane's layout in the profile section "Layout": the size it stored (-1 each when
    // none), saving a size the frame gives (before it is destroyed: the pane's size at the
    // user's split, which is its own where the window has the room for that split), and
    // applying the stored sizes to the pane's own children (after the frame's first show).
    virtual void ReadLayout(EPane pane, int& width, int& height) const = 0;
    virtual void SaveLayout(EPane pane, const QSize& size) = 0;
    virtual void ApplyLayout(EPane pane) = 0;

    // The campaign tree.
    // The selected wave (or the wave of the selected volume); -1 when none.
    virtual int GetSelectedWaveId() const = 0;
    // The selected volume; -1 when the selection is not a volume.
    virtual int GetSelectedVolumeId() const = 0;
    virtual void SelectWave(int waveId) = 0;
    virtual void SelectVolume(int volumeId) = 0;
    // Selects the root item, the campaign.
    virtual void SelectCampaign() = 0;
    // Gives the keyboard to the campaign tree with its current item selected: the campaign when
    // no item is current, which the other panes then follow.
    virtual void FocusCampaignTree() = 0;

    // The right-hand host.
    virtual int GetShownPage() const = 0; // EPage
    // The wave the reconciliation page shows; -1 when none.
    virtual int GetReconciliationWaveId() const = 0;
    // The campaign question the reconciliation page shows; -1 when that page is not shown.
    virtual int GetCurrentQuestionId() const = 0;
    // The campaign response at the focused row of the page's response grid; -1 when none.
    virtual int GetFocusedModalityId() const = 0;
    virtual void ShowReconciliation(int waveId) = 0;
    // Selects the question's row when the reconciliation page is shown.
    virtual void SelectReconQuestion(int questionId) = 0;
    // Whether the reconciliation page's window exists: Find Question, Apply Caption Libraries
    // and Find Open Numeric Equivalents are enabled only then.
    virtual bool IsReconciliationPageWindow() const = 0;

    // The property pane: the value recorded in the snapshot (what it shows).
    virtual int GetBottomValue() const = 0;
};

// Makes the panes of a new main window. The commands of the shared registry are there for the
// panes' own command and update handlers.
using PaneMaker = std::function<std::unique_ptr<IShellPanes>(CCommandActions& actions)>;
