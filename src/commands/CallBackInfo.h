#pragma once

#include "model/ChangeScope.h"

#include <functional>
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

// What the user should see focused after a step, in the views that show it, and whether those
// views highlight what the step changed. A view selects what it shows of the focus and leaves
// the rest alone.
struct CChangeFocus
{
    // The campaign question to select, on its row in the volume (-1: its first row); -1 for none.
    int QuestionId = -1;
    int VolumeId = -1;
    // The campaign response to select among its question's responses; -1 for none.
    int ResponseId = -1;
    // The views highlight the rows the step changed.
    bool Highlight = false;

    bool HasItem() const { return QuestionId >= 0 || ResponseId >= 0; }
    bool operator==(const CChangeFocus&) const = default;
};

// Base of the change records: after each successful Do, Undo or Redo a command makes one record
// that names what changed. The history announces the step to every subscriber of the change
// notifier (CChangeNotifier) with what the record declares, then hands the record to its issuer's
// callback for that phase. Every kind declares two things, which views read instead of telling
// kinds apart: its scope (what it touched, by ids) and its focus (what the user should see
// focused after each phase). Both are pure virtual, so a kind that forgets one does not compile.
// The receiver owns the record (it arrives as a std::unique_ptr). Model pointers in a record are
// valid only during the callback.
//
// A composite's record holds the records of its sub-steps (its parts), each with the callback the
// sub-command was given for that phase; its scope is its own and its parts', its focus its own or
// else the last part's that has one, and it is highlighted when it or a part is, unless its kind
// speaks for its parts.
class CCallBackInfo
{
public:
    using CallBack = std::function<void(std::unique_ptr<CCallBackInfo> record)>;
    struct SPart
    {
        std::unique_ptr<CCallBackInfo> Record;
        CallBack Callback;
    };

    CCallBackInfo() = default;
    virtual ~CCallBackInfo() = default;

    CCallBackInfo(const CCallBackInfo&) = delete;
    CCallBackInfo& operator=(const CCallBackInfo&) = delete;

    // What the step changed, by ids: the record's own and its parts'.
    CChangeScope GetScope() const
    {
        CChangeScope scope;
        Describe(scope);
        for (const SPart& part : m_parts)
            if (part.Record)
                scope.Merge(part.Record->GetScope());
        return scope;
    }

    // What the user should see focused after the step ran in the phase.
    CChangeFocus GetFocus(EStepPhase phase) const
    {
        CChangeFocus focus;
        DescribeFocus(focus, phase);
        if (SpeaksForItsParts())
            return focus;
        bool highlight = focus.Highlight;
        CChangeFocus fromParts;
        for (const SPart& part : m_parts) {
            if (!part.Record)
                continue;
            const CChangeFocus partFocus = part.Record->GetFocus(phase);
            highlight = highlight || partFocus.Highlight;
            if (partFocus.HasItem())
                fromParts = partFocus;
        }
        if (!focus.HasItem())
            focus = fromParts;
        focus.Highlight = highlight;
        return focus;
    }

    // The record of a sub-step, in the order the sub-steps ran.
    void AddPart(std::unique_ptr<CCallBackInfo> record, CallBack callBack)
    {
        m_parts.push_back({std::move(record), std::move(callBack)});
    }
    const std::vector<SPart>& GetParts() const { return m_parts; }
    std::vector<SPart> TakeParts() { return std::exchange(m_parts, {}); }

protected:
    // Adds the ids of what the record's own fields name.
    virtual void Describe(CChangeScope& scope) const = 0;
    // Sets what the record's own fields ask to be focused after the phase.
    virtual void DescribeFocus(CChangeFocus& focus, EStepPhase phase) const = 0;
    // Whether the record's own focus is the whole step's, its parts' left aside: a composite of a
    // kind of its own says what its step shows, a plain one gathers what its parts ask.
    virtual bool SpeaksForItsParts() const { return false; }

private:
    std::vector<SPart> m_parts;
};
