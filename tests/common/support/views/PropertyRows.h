#pragma once

#include "controls/PropertyGrid.h"

#include <QDate>
#include <QString>
#include <set>

// The items of the grid's section that show whole inside the grid at some place of its scroll
// bar, moved a row a step from the top to the end of its range (where it is left).
std::set<HITEM> ItemsShownWhole(CPropertyGrid& grid, HSECTION section);

// The tests' own ruler of a row's texts: a text shows whole when its width, with its fractions,
// in the font the grid draws it in fits the room the row gives it in its cell: a name from past
// the row's indent (18 pixels into the name cell) to the pixel before the gutter, a value from
// 4 pixels into the value cell to the cell's right end (left of the focused row's button).
bool NameShownWhole(const CPropertyGrid& grid, const CPropertyGrid::CItem& item);
bool ValueShownWhole(const CPropertyGrid& grid, const CPropertyGrid::CItem& item,
                     const QString& text);

// Drags the line between names and values as a user does: the left button pressed on the line
// in the first row, moved in steps to x and released there.
void DragGutter(CPropertyGrid& grid, int x);

// A date as the pane writes it in full ("%A, %d %B %Y") in the user's language.
QString LongDate(QDate date);
