#pragma once

#include "views/ShownItems.h"
#include "views/ViewLayout.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace pelko_wave {
class CWave;
} // namespace pelko_wave

class CCommandActions;
class CCommandRegistry;
class CRightTreePage;
class IReconciliationPage;
class QStackedWidget;

// The upper right pane of the main window: it shows one of its pages, the campaign question
// tree (page 0), the reconciliation page of a wave (page 1) or nothing (page 2), answers the
// queries the application shell and the campaign tree make about them, and runs the commands
// of the main menu and toolbars that the reconciliation page registered, by handing them to the
// page, and one of its own.
class CRightView : public QWidget, public CViewLayout
{
    Q_OBJECT

public:
    enum EPage
    {
        PageQuestionTree = 0,
        PageReconciliation = 1,
        PageNone = 2
    };
    // Every command the view handles: the reconciliation page's commands that the main menu or
    // a toolbar holds, in the order they were registered, then the view's own. Each of the page's
    // is enabled only while the page is the page shown, as the page's update says when its
    // registration has one, else whenever the page's window exists.
    static std::vector<unsigned> HandledCommands();
    // Registers the view's own command, Find Open Numeric Equivalents (CCommandRegistry).
    static void RegisterCommands(CCommandRegistry& registry);

    // The view and its pages show what the shown items hold (not owned; they outlive the view);
    // the view registers its command handlers with the actions when given.
    explicit CRightView(CShownItems& shown, CCommandActions* actions = nullptr,
                        QWidget* parent = nullptr);
    ~CRightView() override;

    // The reconciliation page (owned from now on); its window becomes page 1.
    void SetReconciliationPage(std::unique_ptr<IReconciliationPage> page);
    IReconciliationPage* GetReconciliationPage() const { return m_pReconPage.get(); }
    CRightTreePage* GetTreePage() const { return m_pTreePage; }

    // CViewLayout: "RightViewWidth", "RightViewHeight" and the reconciliation page's
    // "QuestionsGridHeight".
    void SaveLayout(const QSize& size) override;
    void ReadLayout(int& width, int& height) override;
    void ApplyLayout() override;

    // Shows the page (0, 1 or 2); other values are stored and show nothing new.
    void ShowPage(int page);
    // After New and Open: the campaign's questions, no wave or volume, and a reconciliation
    // page that has forgotten its wave.
    void ResetAfterLoad();
    int GetShownPage() const;
    // The wave last handed to a page, and the volume last handed to the question tree; -1
    // until one is.
    int GetWaveId() const;
    int GetVolumeId() const;

    CShownItems* GetShownItems() const { return m_shown; }

    // Requests to the shown items, which the view then follows.
    void ShowCampaignQuestions();
    // The question tree of the wave or volume; an id of 0 or less shows the page unchanged.
    void ShowWaveQuestions(int waveId);
    void ShowVolumeQuestions(int volumeId);
    void ShowReconciliation(int waveId);

    // Queries and requests of the reconciliation page (-1 and nothing while it is not shown).
    int GetCurrentQuestionId() const;
    int GetFocusedModalityId() const;
    void SelectReconQuestion(int questionId);
    // Whether the reconciliation page exists and has its window.
    bool IsReconciliationPageWindow() const;

    // "Find Open Numeric Equivalents": the open questions of the wave that may be numeric ones
    // read as text, in a report window, or a message that there are none. Enabled while the
    // reconciliation page's window exists and the campaign has the wave.
    void OnFindOpenNumericEquivalents();
    // The campaign's wave last handed to a page; null when none.
    const pelko_wave::CWave* FindLoadedWave() const;

private:
    // Shows the page the shown items hold now.
    void OnShownChanged(CShownItems::EChange change);
    // Makes the page (0, 1 or 2) the stack's current one and the only one whose least size
    // counts.
    void StackPage(int page);
    // Joins the view's own command, and the page's commands it hands on, to the actions.
    void AttachCommands(CCommandActions& actions);
    void UpdateForwardedCommands();
    // Asks the actions for an update pass: what the commands act on has changed.
    void RequestCommandUpdate();

    QPointer<CCommandActions> m_actions;
    QStackedWidget* m_stack = nullptr;
    CRightTreePage* m_pTreePage = nullptr;
    QWidget* m_reconPlace = nullptr;
    std::unique_ptr<IReconciliationPage> m_pReconPage;
    QPointer<CShownItems> m_shown;
};
