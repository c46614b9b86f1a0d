#pragma once

#include "grid/CellID.h"
#include "grid/WinGeometry.h"

#include <QEvent>
#include <Qt>

class CGridCtrl;
class CWaveGridCtrl;
class QMimeData;

// Drags in the campaign grids as the window system's drag loop would drive them, through the
// grid's entry points or the drag events the window system sends (the loop itself does not run
// offscreen).

// The middle of a cell in the grid's viewport.
CPoint CellCentre(const CGridCtrl& grid, int row, int col);

// Selects the cell, starts a drag from it, moves it over the target cell and drops it there.
// Whether the grid took the target cell while the drag was over it.
bool DragCell(CWaveGridCtrl& grid, const CCellID& from, const CCellID& to);

// What the grid answered to a drag event: whether it took the event, and the action it chose
// (which the window system shows as the pointer: a move, a copy, or the "no drop" sign).
struct SDragAnswer
{
    bool Accepted = false;
    Qt::DropAction Action = Qt::IgnoreAction;
};

// Sends the grid's viewport a drag event of the type (DragEnter, DragMove, Drop) at the point,
// with the data, as the window system does during a drag; the grid's answer.
SDragAnswer SendDragEvent(CGridCtrl& grid, QEvent::Type type, CPoint point, const QMimeData& data,
                          Qt::KeyboardModifiers keys = {});
// Sends the viewport the event that the drag left it.
void SendDragLeave(CGridCtrl& grid);

// The grid's own payload, as its drags carry it.
void SetDragPayload(const CWaveGridCtrl& grid, QMimeData& data);

// Selects the cell, starts a drag from it, and drives it with the window system's events: it
// enters over the cell it started from, moves to the target cell and is dropped there. The
// answer to the last move.
SDragAnswer DragCellByEvents(CWaveGridCtrl& grid, const CCellID& from, const CCellID& to);
