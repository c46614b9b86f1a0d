#include "controls/PropertyGridMonthCalCtrl.h"

#include "grid/DateTyping.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTableView>

namespace {

// The width of the pop-up's border.
constexpr int kBorder = 1;

// How far the number of a day of another month goes from the text colour towards the background.
constexpr double kOtherMonthText = 0.45;

// How far the shade of the days that cannot be picked goes from the window's shade towards the
// mid shade of the palette.
constexpr double kUnpickableShade = 0.3;

// The colour part of the way from one colour to another.
QColor Blend(const QColor& from, const QColor& to, double part)
{
    const auto mix = [part](int a, int b) { return int(a + (b - a) * part + 0.5); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                  mix(from.blue(), to.blue()));
}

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
    const bool pickable = date >= minimumDate() && date <= maximumDate();
    const bool shownMonth =
        date.month(calendar()) == monthShown() && date.year(calendar()) == yearShown();
    if (pickable && shownMonth) {
        QCalendarWidget::paintCell(painter, rect, date);
        return;
    }
    const QPalette& colours = palette();
    const QColor base = colours.color(QPalette::Base);
    const QColor text = colours.color(QPalette::Text);
    painter->save();
    QFont font = this->font();
    if (pickable) {
        // A day of the month before or after, which can be picked: its number readable, in a
        // colour a little less than halfway from the text to the background, so that it reads
        // as secondary.
        painter->fillRect(rect, base);
        painter->setPen(Blend(text, base, kOtherMonthText));
    } else {
        // A day that cannot be picked: its number in the disabled text colour (a weekend's too),
        // struck through, on a shade darker than the days outside the range have, so that it
        // reads as a day not offered rather than a day of another month.
        painter->fillRect(rect, Blend(colours.color(QPalette::Window), colours.color(QPalette::Mid),
                                      kUnpickableShade));
        painter->setPen(colours.color(QPalette::Disabled, QPalette::Text));
        font.setStrikeOut(true);
    }
    painter->setFont(font);
    painter->drawText(rect, Qt::AlignCenter, locale().toString(date.day(calendar())));
    painter->restore();
}
