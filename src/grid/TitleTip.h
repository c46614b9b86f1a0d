#pragma once

#include "grid/ColorRef.h"
#include "grid/LogFont.h"
#include "grid/WinGeometry.h"

#include <QFont>
#include <QTextOption>
#include <QWidget>

// The pop-up that shows the whole text of a cell whose text is cut off, laid over the cell while
// the mouse rests on it. The mouse and the keyboard pass through it to the window beneath: it
// never takes the focus and its owner hides it when the mouse leaves the cell, a key is pressed,
// the view scrolls or an edit starts. It goes by itself when the client, or a widget it lies in
// up to its window, is moved, resized or hidden: the cell is no longer under it.
class CTitleTip : public QWidget
{
    Q_OBJECT

public:
    // A tip over the client area (the widget whose coordinates Show takes); no window is shown
    // yet.
    explicit CTitleTip(QWidget* client);

    // Shows the whole text, with a blank on each side, when it is wider than the title rectangle
    // (client coordinates: the room the client draws the text in, so it is drawn cut there). The
    // tip is laid over the hover rectangle (the title rectangle when none is given), its text
    // where the client's starts, and stays while the mouse is over that rectangle; a text wider
    // than the screen shows on as many lines of the screen's width as it needs. No font takes
    // the client's; a colour that is the marker takes the tool-tip colours. The x offset moves
    // the tip to the right.
    void Show(CRect rectTitle, const QString& title, int xOffset = 0,
              const CRect* hoverRect = nullptr, const LOGFONT* logFont = nullptr,
              COLORREF textColour = CLR_DEFAULT, COLORREF backColour = CLR_DEFAULT);
    // The same in the font the client draws the text in, with the tool-tip colours.
    void Show(const CRect& rectTitle, const QString& title, const CRect& hoverRect,
              const QFont& font);
    void Hide();
    // The mouse moved over the client area: the tip goes when it left the hover rectangle.
    void OnMouseMove(CPoint point);

    QString GetTitle() const { return m_strTitle; }
    CRect GetHoverRect() const { return m_rectHover; }
    // Whether the mouse pointer is over the hover rectangle: a window system that counts the
    // pointer as over the tip tells the client that the pointer left it, though it did not.
    bool IsPointerOverHoverRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowText(const CRect& rectTitle, const QString& title, int xOffset, const CRect& anchor,
                  const QFont& font, COLORREF textColour, COLORREF backColour);
    // Follows (or stops following) the geometry of the client and the widgets it lies in.
    void WatchClient(bool watch);
    // How a text wider than the screen is broken into lines, and the height of its lines when
    // each is the width given.
    static QTextOption WrapOption();
    int WrappedHeight(qreal lineWidth) const;
    // Where the lines of a wrapped text are drawn in a tip of the size.
    QRectF WrappedTextRect(int width, int height) const;

    QWidget* m_pClient;
    CRect m_rectHover; // client coordinates
    QString m_strTitle;
    QFont m_Font;
    COLORREF m_crText = CLR_DEFAULT;
    COLORREF m_crBack = CLR_DEFAULT;
    // The text is wider than the screen and shows on several lines.
    bool m_wrapped = false;
};
