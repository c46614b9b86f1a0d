#pragma once

#include "model/ChangeScope.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

// The phases of a step of the history.
enum class EStepPhase
{
    Done,
    Undone,
    Redone
};

// What the user should see after a step, and whether the views highlight what it changed. A
// view takes what it shows of the focus and leaves the rest alone; what the focus leaves unset
// stays as it is. Every kind of change record names its focus after each phase, or says that the
// selection stays (SelectionStays): a step of a kind that forgot would leave each pane to guess.
struct CChangeFocus
{
    // An item of the campaign tree, which the property pane also shows.
    struct SItem
    {
        enum EKind
        {
            None = -1,
            Campaign = 0,
            Wave = 1,
            Volume = 2
        };
        EKind Kind = None;
        // The wave's or volume's id; -1 for the campaign.
        int Id = -1;

        bool IsSet() const { return Kind != None; }
        bool operator==(const SItem&) const = default;
    };
    // The pages of the right-hand view a step may show.
    enum class EPage
    {
        Kept,
        // The question tree page of the wave in PageWaveId.
        Questions,
        // The reconciliation page of the wave in PageWaveId.
        Reconciliation
    };

    // The item the campaign tree selects; the panes that follow its selection show it.
    SItem Tree;
    // The item whose property the step changed: the property pane shows it again after a step
    // it issued itself, where the user changed it; after any other step it shows the tree's.
    SItem Properties;
    // The page the right-hand view shows, and its wave.
    EPage Page = EPage::Kept;
    int PageWaveId = -1;
    // The campaign question to select, on its row in the volume (-1: its first row); -1 for none.
    int QuestionId = -1;
    int VolumeId = -1;
    // The campaign response to select among its question's responses; -1 for none.
    int ResponseId = -1;
    // The question tree page's items as the step leaves them: each question's selected and
    // expanded state bits, by id (an id not listed: neither). Empty: the page keeps its own.
    std::map<int, int> QuestionStates;
    // The question tree page starts editing the name of the question in QuestionStates that is
    // selected.
    bool EditName = false;
    // The views highlight the rows the step changed.
    bool Highlight = false;
    // The step names nothing to focus: every view keeps what it selects (a composite's parts
    // may still name something).
    bool SelectionStays = false;

    bool HasItem() const
    {
        return Tree.IsSet() || Properties.IsSet() || Page != EPage::Kept || QuestionId >= 0 ||
               ResponseId >= 0 || !QuestionStates.empty();
    }
    // Whether the focus says anything: an item, or that the selection stays.
    bool IsNamed() const { return HasItem() || SelectionStays; }
    bool operator==(const CChangeFocus&) const = default;

    // The ways a record names its focus.
    static CChangeFocus Stays()
    {
        CChangeFocus focus;
        focus.SelectionStays = true;
        return focus;
    }
    static CChangeFocus TreeItem(SItem::EKind kind, int id = -1)
    {
        CChangeFocus focus;
        focus.Tree = {kind, id};
        return focus;
    }
    static CChangeFocus PropertiesOf(SItem::EKind kind, int id = -1)
    {
        CChangeFocus focus;
        focus.Properties = {kind, id};
        return focus;
    }
    static CChangeFocus PageOf(EPage page, int waveId)
    {
        CChangeFocus focus;
        focus.Page = page;
        focus.PageWaveId = waveId;
        return focus;
    }
};

// Base of the change records: after each successful Do, Undo or Redo a command makes one record
// that names what changed. The history announces the step to every subscriber of the change
// notifier (CChangeNotifier) with what the record declares, as values: its scope (what it
// touched, by ids) and its focus (what the user should see after each phase). Views read those,
// never the kinds of records; both are pure virtual, so a kind that forgets one does not compile.
// The history owns the record while it announces the step and deletes it after. Model pointers
// in a record are valid only while the step is announced.
//
// A composite's record holds the records of its sub-steps (its parts); its scope is its own and
// its parts', its focus its own or else the last part's that names an item, and it is
// highlighted when it or a part is, unless its kind speaks for its parts.
//
// Each kind of record is declared after the command that makes it, in the command's header, and
// its Describe and DescribeFocus follow the command's CreateCallBackInfo in the command's source;
// the steps they share are in ChangeRecordHelpers.h. The records of the commands that change a
// property are one template on the command (CCallBackInfoPropertyChange, PropertyCommands.h),
// whose scope and focus each command states beside how it applies the value.
class CCallBackInfo
{
public:
    CCallBackInfo() = default;
    virtual ~CCallBackInfo() = default;

    CCallBackInfo(const CCallBackInfo&) = delete;
    CCallBackInfo& operator=(const CCallBackInfo&) = delete;

    // What the step changed, by ids: the record's own and its parts'.
    CChangeScope GetScope() const
    {
        CChangeScope scope;
        Describe(scope);
        for (const std::unique_ptr<CCallBackInfo>& part : m_parts)
            if (part)
                scope.Merge(part->GetScope());
        return scope;
    }

    // What the record's own fields ask the user to see after the phase, its parts left aside.
    CChangeFocus GetOwnFocus(EStepPhase phase) const
    {
        CChangeFocus focus;
        DescribeFocus(focus, phase);
        return focus;
    }

    // What the user should see after the step ran in the phase.
    CChangeFocus GetFocus(EStepPhase phase) const
    {
        CChangeFocus focus = GetOwnFocus(phase);
        if (SpeaksForItsParts())
            return focus;
        bool highlight = focus.Highlight;
        CChangeFocus fromParts;
        for (const std::unique_ptr<CCallBackInfo>& part : m_parts) {
            if (!part)
                continue;
            const CChangeFocus partFocus = part->GetFocus(phase);
            highlight = highlight || partFocus.Highlight;
            if (partFocus.HasItem())
                fromParts = partFocus;
        }
        if (!focus.HasItem() && fromParts.HasItem())
            focus = fromParts;
        focus.Highlight = highlight;
        return focus;
    }

    // The record of a sub-step, in the order the sub-steps ran.
    void AddPart(std::unique_ptr<CCallBackInfo> record) { m_parts.push_back(std::move(record)); }
    const std::vector<std::unique_ptr<CCallBackInfo>>& GetParts() const { return m_parts; }

protected:
    // Adds the ids of what the record's own fields name.
    virtual void Describe(CChangeScope& scope) const = 0;
    // Sets what the record's own fields ask the user to see after the phase: an item, or that
    // the selection stays.
    virtual void DescribeFocus(CChangeFocus& focus, EStepPhase phase) const = 0;
    // Whether the record's own focus is the whole step's, its parts' left aside: a composite of a
    // kind of its own says what its step shows, a plain one gathers what its parts ask.
    virtual bool SpeaksForItsParts() const { return false; }

private:
    std::vector<std::unique_ptr<CCallBackInfo>> m_parts;
};
