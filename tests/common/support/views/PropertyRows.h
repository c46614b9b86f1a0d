#pragma once

#include "controls/PropertyGrid.h"

#include <set>

// The items of the grid's section that show whole inside the grid at some place of its scroll
// bar, moved a row a step from the top to the end of its range (where it is left).
std::set<HITEM> ItemsShownWhole(CPropertyGrid& grid, HSECTION section);
