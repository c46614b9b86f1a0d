#include "controls/PropertyGridMonthCalCtrl.h"

#include "grid/DateTyping.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTableView>

namespace {

// The width of the pop-up's border.
constexpr int kBorder = 1;

} // namespace

CPropertyGridMonthCalCtrl::CPropertyGridMonthCalCtrl(QWidget* owner, const QString& typedFormat)
    : QCalendarWidget(owner)
{
    setWindowFlags(Qt::Popup);
    setGridVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The border is drawn around what the calendar shows (its size hints count these margins).
    setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    connect(this, &QCalendarWidget::clicked, this, &CPropertyGridMonthCalCtrl::DateDone);
    // Enter in the day table picks the day shown as current.
    if (auto* days = findChild<QTableView*>())
        days->installEventFilter(this);
    // A day typed and read is picked as a click picks it.
    connect(CCalendarTyping::Install(this, typedFormat), &CCalendarTyping::DateTyped, this,
            &CPropertyGridMonthCalCtrl::DateDone);
}

void CPropertyGridMonthCalCtrl::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Execute:
        Q_EMIT DateDone();
        return;
    default:
        QCalendarWidget::keyPressEvent(event);
    }
}

bool CPropertyGridMonthCalCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Execute ||
            key == Qt::Key_Escape) {
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
    }
    return QCalendarWidget::eventFilter(watched, event);
}

void CPropertyGridMonthCalCtrl::paintEvent(QPaintEvent* event)
{
    QCalendarWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Shadow), kBorder));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(
        QRectF(rect()).adjusted(kBorder / 2.0, kBorder / 2.0, -kBorder / 2.0, -kBorder / 2.0));
}

void CPropertyGridMonthCalCtrl::paintCell(QPainter* painter, const QRect& rect, QDate date) const
{
    if (date >= minimumDate() && date <= maximumDate()) {
        QCalendarWidget::paintCell(painter, rect, date);
        return;
    }
    // A day that cannot be picked: its number in the disabled text colour (a weekend's too), on
    // the shade of the days outside the range, so that it reads as a day not offered rather than
    // a day of another month, which can be picked.
    painter->save();
    painter->fillRect(rect, palette().brush(QPalette::Window));
    painter->setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter->setFont(font());
    painter->drawText(rect, Qt::AlignCenter, locale().toString(date.day(calendar())));
    painter->restore();
}
