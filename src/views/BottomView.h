#pragma once

#include "controls/PropertyGrid.h"
#include "views/LanguagesItem.h"
#include "views/MatchingMethodsItem.h"
#include "views/ShownItems.h"
#include "views/ViewLayout.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class CCmdVirtual;
struct CChangeScope;
struct CHistoryStep;

// The lower right pane of the main window: the properties of the item chosen in the campaign
// tree (the campaign, a wave or a volume) in a property grid. Facts such as ids and
// counts are read-only; every other value is edited in place, and each edit the user confirms
// becomes one undoable command. The pane shows its object again after every step of the history
// that touched it, whoever made the step, and after a save that moved the shown volume's sources.
// The pane keeps the handle of the item shown for each property in one slot table per kind of
// object, and its size in the profile.
class CBottomView : public QWidget, public CViewLayout
{
    Q_OBJECT

public:
    enum EShownKind
    {
        ShownCampaign = 0,
        ShownWave = 1,
        ShownVolume = 2,
        ShownNothing = 3
    };

    // The slots of the campaign's, a wave's and a volume's items; a slot holds NO_ITEM while its
    // property is not shown.
    enum ECampaignSlot
    {
        CampaignName = 0,
        CampaignDescription = 1,
        CampaignWaveCount = 2,
        CampaignLastDateText = 3, // "Last wave date" while no wave has a start date
        CampaignLastDate = 4,
        CampaignLanguage = 5,
        CampaignFirstDate = 6, // either form
        CampaignSlotCount = 7
    };
    enum EWaveSlot
    {
        WaveName = 0,
        WaveDescription = 1,
        WaveId = 2,
        WaveOrder = 3,
        WaveVolumeCount = 4,
        WaveStart = 5,
        WaveMidpoint = 6,
        WaveEnd = 7,
        WaveSlotCount = 8
    };
    enum EVolumeSlot
    {
        VolumeName = 0,
        VolumeId = 1,
        VolumeStatus = 2,
        VolumeInheritsFrom = 3,
        VolumeType = 4,
        VolumePathFormat = 5,
        VolumeQuestionFile = 6,
        VolumeQuestionDb = 7,
        VolumeQuestionSurvey = 8,
        VolumeInterviewFile = 9,
        VolumeInterviewDb = 10,
        VolumeInterviewSurvey = 11,
        VolumeQuestionMethods = 12,
        VolumeResponseMethods = 13,
        VolumeStrict = 14,
        VolumeCaseSensitive = 15,
        VolumeParentValues = 16,
        VolumeSlotCount = 17
    };

    // The pane shows the property item of the shown items (not owned; they outlive the pane).
    explicit CBottomView(CShownItems& shown, QWidget* parent = nullptr);
    ~CBottomView() override;

    // CViewLayout: "BottomViewWidth" and "BottomViewHeight"; nothing to apply.
    void SaveLayout(const QSize& size) override;
    void ReadLayout(int& width, int& height) override;
    void ApplyLayout() override {}

    CShownItems* GetShownItems() const { return m_shown; }

    // Requests to the shown items, which the pane then follows. Each fill replaces the whole
    // grid with the item's section. An id the campaign does not know leaves the grid empty.
    void ShowCampaignProperties();
    void ShowWaveProperties(int waveId);
    void ShowVolumeProperties(int volumeId);
    // Empties the grid, with the row that had its focus, and the slot tables.
    void ClearProperties();
    // Shows the item shown again as the campaign now holds it. Every fill empties the grid with
    // its focused row; the keyboard in the grid then comes back to the row it was on when the
    // grid shows it again (else to the first row in view), at once, or, within a step of the
    // history, once the step is shown.
    void Refill();

    // What the pane shows: 0 campaign, 1 wave, 2 volume, 3 nothing.
    int GetShownKind() const;
    // The wave or volume shown; -1 when none.
    int GetShownWaveId() const;
    int GetShownVolumeId() const;

    CPropertyGrid* GetGrid() const { return m_grid; }
    // The item handle of a slot of the kind shown (ECampaignSlot, EWaveSlot or EVolumeSlot);
    // NO_ITEM when the property is not shown.
    HITEM GetSlotItem(int slot) const;

    CLanguagesItem& GetLanguagesItem() { return m_languagesItem; }
    CMatchingMethodsItem& GetQuestionMethodsItem() { return m_questionMethodsItem; }
    CMatchingMethodsItem& GetResponseMethodsItem() { return m_responseMethodsItem; }

    // The grid's report that the user changed an item: turns the edit into a command.
    void OnPropertyItemChanged(HITEM item);
    // Applies the languages dialog's choice (positions in the campaign's language list).
    void BuildLanguageChangeCommand(int defaultPosition, int currentPosition);

private:
    enum EEditTarget
    {
        EditCampaign = 0,
        EditWave = 1,
        EditVolume = 2,
        EditNothing = 3
    };

    // Fills the grid with the shown items' property item.
    void FillShownItem();
    void FillCampaignProperties();
    void FillWaveProperties(int waveId);
    void FillVolumeProperties(int volumeId);
    void BeginFill(int kind, int slotCount);
    std::vector<HITEM>& SlotTable();
    const std::vector<HITEM>& SlotTable() const;

    void OnCampaignItemChanged(int slot);
    void OnWaveItemChanged(int slot);
    void OnVolumeItemChanged(int slot);
    // A text item (IT_STRING or IT_TEXT); an empty text is undefined, shown as "(Not set)".
    HITEM AddTextItem(HSECTION section, int type, const QString& name, const QString& text,
                      bool editable = true);
    // Whether a typed text changes the property: not when it is the current value or the
    // "(Not set)" text.
    bool IsTextChange(const QString& text, const QString& current) const;
    // The question source (question) or interview source file: confirmation, existence and
    // likeness to the reconciled source; false when the change is refused.
    bool CheckSourceFile(const QString& path, bool question);

    // Runs an edit of the pane, with a snapshot of the panes for its Undo and Redo; false when
    // it failed.
    bool Issue(std::unique_ptr<CCmdVirtual> command);

    // A step of the history: the item shown, when the step touched it, is shown again as the
    // campaign now holds it (an edit made here just done is in the grid already); once the step
    // is shown, the item of a property step of the pane's own is shown again.
    void OnStepRun(const CHistoryStep& step);
    void OnStepShown(const CHistoryStep& step);
    // Whether the keyboard is in the grid (or in its editor), or comes back to it with the
    // window: a dialog or a menu that has it for a while gives it back there.
    bool HasKeyboard() const;
    // Gives the keyboard in a grid that lost its focused row a row to act on: the row of those
    // names when the grid shows it, else the first row in view. Done after a refill and after a
    // step; the fill of an object chosen outside a step (a click in the campaign tree, New, Open,
    // which take the keyboard elsewhere) focuses no row.
    void GiveKeyboardARow(const std::optional<CPropertyGrid::SRowNames>& row);
    bool ShowsWhatChanged(const CChangeScope& scope) const;
    void RepaintGrid();

    CPropertyGrid* m_grid = nullptr;
    std::vector<HITEM> m_campaignItems;
    std::vector<HITEM> m_waveItems;
    std::vector<HITEM> m_volumeItems;
    CLanguagesItem m_languagesItem;
    CMatchingMethodsItem m_questionMethodsItem;
    CMatchingMethodsItem m_responseMethodsItem;
    int m_nEditKind = EditNothing;
    // Between the two turns of a step of the history: the row the grid had focused when the
    // step began, which the keyboard comes back to once the step is shown.
    bool m_inStep = false;
    std::optional<CPropertyGrid::SRowNames> m_stepRow;
    // Which item is shown; the item itself is looked up in the campaign at each edit.
    QPointer<CShownItems> m_shown;
    QString m_notSet;
};
