/*
 * Drives a drag in a grid in one of two ways: DragCell calls the grid's drag-over and drop entry
 * points directly, while DragCellByEvents sends Qt drag events to its viewport. Both first focus
 * and select the source cell and start the drag, then attach the grid's own payload format and aim
 * at the centre of the target cell.
 */
#include "support/views/GridDrag.h"

#include "views/WaveGridCtrl.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

// The integer midpoint of the cell's rectangle: a cell from left 10 to right 21 gives x 15,
// because the division truncates.
CPoint CellCentre(const CGridCtrl& grid, int row, int col)
{
    CRect rect;
    grid.GetCellRect(row, col, rect);
    return CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

namespace {

void StartDragFrom(CWaveGridCtrl& grid, const CCellID& from)
{
    // Focus and a one-cell selection are set before StartDrag, so the drag begins from exactly
    // this cell.
    grid.SetFocusCell(from.row, from.col);
    grid.SetSelectedRange(from.row, from.col, from.row, from.col);
    grid.StartDrag();
}

} // namespace

bool DragCell(CWaveGridCtrl& grid, const CCellID& from, const CCellID& to)
{
    StartDragFrom(grid, from);
    QMimeData data;
    SetDragPayload(grid, data);
    const CPoint point = CellCentre(grid, to.row, to.col);
    // The result comes from the drag-over answer alone; the drop is still sent with a move effect
    // when the grid answered none.
    const bool taken = grid.OnDragOver(&data, {}, point) != DROPEFFECT_NONE;
    grid.OnDrop(&data, DROPEFFECT_MOVE, point);
    return taken;
}

SDragAnswer SendDragEvent(CGridCtrl& grid, QEvent::Type type, CPoint point, const QMimeData& data,
                          Qt::KeyboardModifiers keys)
{
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    const QPointF at(point.x, point.y);
    SDragAnswer answer;
    const auto send = [&](QDropEvent& event) {
        // The window system's events start ignored; the receiver accepts what it takes.
        event.ignore();
        QApplication::sendEvent(grid.viewport(), &event);
        answer = {event.isAccepted(), event.dropAction()};
    };
    // Any type other than DragEnter and DragMove is sent as a QDropEvent; each event offers copy
    // and move with the left button.
    switch (type) {
    case QEvent::DragEnter: {
        QDragEnterEvent event(at.toPoint(), actions, &data, Qt::LeftButton, keys);
        send(event);
        break;
    }
    case QEvent::DragMove: {
        QDragMoveEvent event(at.toPoint(), actions, &data, Qt::LeftButton, keys);
        send(event);
        break;
    }
    default: {
        QDropEvent event(at, actions, &data, Qt::LeftButton, keys);
        send(event);
        break;
    }
    }
    return answer;
}

void SendDragLeave(CGridCtrl& grid)
{
    QDragLeaveEvent event;
    QApplication::sendEvent(grid.viewport(), &event);
}

void SetDragPayload(const CWaveGridCtrl& grid, QMimeData& data)
{
    // Only the format comes from the grid; the body is a single zero byte.
    data.setData(grid.GetDragFormat(), QByteArray(1, '\0'));
}

SDragAnswer DragCellByEvents(CWaveGridCtrl& grid, const CCellID& from, const CCellID& to)
{
    StartDragFrom(grid, from);
    QMimeData data;
    SetDragPayload(grid, data);
    // The answers to the enter and to the drop are discarded; only the move's answer is returned.
    SendDragEvent(grid, QEvent::DragEnter, CellCentre(grid, from.row, from.col), data);
    const CPoint point = CellCentre(grid, to.row, to.col);
    const SDragAnswer answer = SendDragEvent(grid, QEvent::DragMove, point, data);
    SendDragEvent(grid, QEvent::Drop, point, data);
    return answer;
}
