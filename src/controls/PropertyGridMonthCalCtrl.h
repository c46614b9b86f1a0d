#pragma once

#include <QCalendarWidget>

// The property grid's drop-down month calendar: a bordered pop-up that reports when the user
// picks a day (a click, or Enter); Escape and a click outside close it without a report. The days
// outside its range, which cannot be picked, are drawn disabled (greyed and struck through, on a
// shade); the days of the months before and after that can be picked are drawn in a secondary but
// readable colour. A date typed in it is read whole in the given form (the locale's short date
// when empty), and picks that day when it reads. The grid reads the chosen day with selectedDate.
class CPropertyGridMonthCalCtrl : public QCalendarWidget
{
    Q_OBJECT

public:
    explicit CPropertyGridMonthCalCtrl(QWidget* owner, const QString& typedFormat = QString());

Q_SIGNALS:
    void DateDone();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;
};
