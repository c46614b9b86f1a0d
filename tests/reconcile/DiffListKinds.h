#pragma once

#include "reconcile/DiffInfo.h"

#include <vector>

// The kinds of a difference list's entries, in its order.
inline std::vector<int> Kinds(const CDiffList& diffs)
{
    std::vector<int> kinds;
    for (const auto& [kind, detail] : diffs)
        kinds.push_back(kind);
    return kinds;
}
