#pragma once

#include "model/ChangeScope.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Base of the change records: after each successful Do, Undo or Redo a command makes one record
// that names what changed. The history announces it to every subscriber of the change notifier
// (CChangeNotifier), then hands it to its issuer's callback for that phase. The receiver tells the
// kinds apart with dynamic_cast, ignores the kinds it does not handle, and owns the record (it
// arrives as a std::unique_ptr). Model pointers in a record are valid only during the callback.
//
// A composite's record holds the records of its sub-steps (its parts), each with the callback the
// sub-command was given for that phase; its scope is its own and its parts'.
class CCallBackInfo
{
public:
    using CallBack = std::function<void(std::unique_ptr<CCallBackInfo> record)>;
    struct SPart
    {
        std::unique_ptr<CCallBackInfo> Record;
        CallBack Callback;
        // Whether the sub-command's issuer highlights what this sub-step changed.
        bool Highlight = false;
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

    // The record of a sub-step, in the order the sub-steps ran.
    void AddPart(std::unique_ptr<CCallBackInfo> record, CallBack callBack, bool highlight = false)
    {
        m_parts.push_back({std::move(record), std::move(callBack), highlight});
    }
    // Whether an issuer highlights what a part of the step changed.
    bool HighlightsAPart() const
    {
        for (const SPart& part : m_parts)
            if (part.Highlight || (part.Record && part.Record->HighlightsAPart()))
                return true;
        return false;
    }
    const std::vector<SPart>& GetParts() const { return m_parts; }
    std::vector<SPart> TakeParts() { return std::exchange(m_parts, {}); }

protected:
    // Adds the ids of what the record's own fields name.
    virtual void Describe(CChangeScope& /*scope*/) const {}

private:
    std::vector<SPart> m_parts;
};
