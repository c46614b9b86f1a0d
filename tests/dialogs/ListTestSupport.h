#pragma once

#include "controls/XListCtrl.h"

// The user ticks or unticks the box of the list's row.
inline void Tick(CXListCtrl& list, int row, bool ticked)
{
    list.topLevelItem(row)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}
