#include "grid/TitleTip.h"

#include "grid/GdiPaint.h"
#include "grid/SysColors.h"
#include "menus/PopupPlacement.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>

CTitleTip::CTitleTip(QWidget* client)
    : QWidget(client, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                          Qt::WindowDoesNotAcceptFocus),
      m_pClient(client)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void CTitleTip::Show(CRect rectTitle, const QString& title, int xOffset, const CRect* hoverRect,
                     const LOGFONT* logFont, COLORREF textColour, COLORREF backColour)
{
    if (rectTitle.IsRectEmpty() || isVisible())
        return;
    ShowText(rectTitle, title, xOffset, hoverRect ? *hoverRect : rectTitle,
             logFont ? LogFontToQFont(*logFont) : m_pClient->font(), textColour, backColour);
}

void CTitleTip::Show(const CRect& rectTitle, const QString& title, const CRect& hoverRect,
                     const QFont& font)
{
    ShowText(rectTitle, title, 0, hoverRect, font, CLR_DEFAULT, CLR_DEFAULT);
}

void CTitleTip::ShowText(const CRect& rectTitle, const QString& title, int xOffset,
                         const CRect& anchor, const QFont& font, COLORREF textColour,
                         COLORREF backColour)
{
    if (rectTitle.IsRectEmpty() || isVisible())
        return;
    m_rectHover = anchor;
    m_rectHover.InflateRect(0, 0, 1, 1);
    // An application without the keyboard focus shows no tips.
    if (!QApplication::focusWidget())
        return;

    m_Font = font;
    const QFontMetrics metrics(m_Font);
    // Only a text wider than the room it is drawn in, so drawn cut, gets a tip. The width with
    // its fractions decides, as it decides where the text is cut.
    if (QFontMetricsF(m_Font).horizontalAdvance(title) <= rectTitle.Width())
        return;
    m_strTitle = QLatin1Char(' ') + title + QLatin1Char(' ');
    // The tip's text starts where the cell's does, behind the tip's border and blank, without
    // reaching left of the hover rectangle; the tip takes the hover rectangle's height.
    const int lead = 1 + metrics.horizontalAdvance(QLatin1Char(' '));
    const int left = std::max(anchor.left, rectTitle.left - lead) + xOffset;
    // The border takes a pixel on each side.
    int width = metrics.horizontalAdvance(m_strTitle) + 2;
    int height = anchor.Height();
    m_crText = textColour;
    m_crBack = backColour;
    const QPoint topLeft = m_pClient->mapToGlobal(QPoint(left, anchor.top));
    // A text wider than the screen is wrapped onto as many lines as the screen's width needs,
    // so that the whole of it still shows.
    const QRect area = AvailableScreenArea(topLeft);
    m_wrapped = !area.isEmpty() && width > area.width();
    if (m_wrapped) {
        width = area.width();
        height = std::max(height, WrappedHeight(WrappedTextRect(width, height).width()) + 2);
    }
    // A long text near the screen's edge moves left so that the whole of it shows.
    setGeometry(FitPopupOnScreen(QRect(topLeft, QSize(width, height))));
    show();
    // The pointer passes through the tip to the cell beneath. On X the window, once shown, took
    // the pointer all the same (the clicks meant for the grid were lost): the flag given to the
    // shown window again makes it pass.
    if (QWindow* window = windowHandle()) {
        window->setFlags(window->flags() & ~Qt::WindowTransparentForInput);
        window->setFlags(window->flags() | Qt::WindowTransparentForInput);
    }
    update();
    WatchClient(true);
}

void CTitleTip::Hide()
{
    WatchClient(false);
    if (isVisible())
        hide();
}

void CTitleTip::WatchClient(bool watch)
{
    for (QWidget* widget = m_pClient; widget; widget = widget->parentWidget()) {
        if (watch)
            widget->installEventFilter(this);
        else
            widget->removeEventFilter(this);
        if (widget->isWindow())
            break;
    }
}

bool CTitleTip::eventFilter(QObject* watched, QEvent* event)
{
    // The cell moved away from under the tip, or went.
    const QEvent::Type type = event->type();
    if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Hide)
        Hide();
    return QWidget::eventFilter(watched, event);
}

bool CTitleTip::IsPointerOverHoverRect() const
{
    return isVisible() && m_rectHover.PtInRect(CPoint(m_pClient->mapFromGlobal(QCursor::pos())));
}

void CTitleTip::OnMouseMove(CPoint point)
{
    if (isVisible() && !m_rectHover.PtInRect(point))
        Hide();
}

void CTitleTip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const CRect client(rect());
    FillRect(painter, client, m_crBack != CLR_DEFAULT ? m_crBack : GetSysColor(COLOR_INFOBK));
    FrameRect(painter, client, GetSysColor(COLOR_WINDOWFRAME));
    const QColor text =
        ColorRefToQColor(m_crText != CLR_DEFAULT ? m_crText : GetSysColor(COLOR_INFOTEXT));
    painter.setPen(text.isValid() ? text : QColor(Qt::black));
    painter.setFont(m_Font);
    if (m_wrapped) {
        // Line under line inside the border, broken between words where it can be.
        painter.drawText(WrappedTextRect(width(), height()), m_strTitle.trimmed(), WrapOption());
        return;
    }
    // The text starts inside the border, centred on the height as the cell centres it.
    painter.drawText(QRect(1, 0, width() - 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     m_strTitle);
}

QTextOption CTitleTip::WrapOption()
{
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

QRectF CTitleTip::WrappedTextRect(int width, int height) const
{
    // Inside the border, a blank from it on either side as the single line has.
    const qreal blank = QFontMetricsF(m_Font).horizontalAdvance(QLatin1Char(' '));
    return QRectF(1 + blank, 1, width - 2 - 2 * blank, height - 2);
}

int CTitleTip::WrappedHeight(qreal lineWidth) const
{
    QTextLayout layout(m_strTitle.trimmed(), m_Font);
    layout.setTextOption(WrapOption());
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        height += line.height();
    }
    layout.endLayout();
    return int(std::ceil(height));
}
