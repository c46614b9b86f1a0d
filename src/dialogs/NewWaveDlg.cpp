#include "dialogs/NewWaveDlg.h"

#include "dialogs/DialogControls.h"
#include "grid/DateTyping.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QDateEdit* MakePicker(int id)
{
    auto* picker = MakeControl<QDateEdit>(id, QDate::currentDate());
    picker->setCalendarPopup(true);
    // A date typed in is taken (and the others kept in order with it) when its edit is finished,
    // not at each key: the "3" of "31" must not pull the mid-point to the third. It is taken as
    // typed, or refused with the picker marked, its tool tip saying why. Tab goes on to the next
    // field; Left and Right go from part to part of the date.
    picker->setKeyboardTracking(false);
    CDateTyping::Install(picker);
    return picker;
}

} // namespace

CNewWaveDlg::CNewWaveDlg(QWidget* parent) : CNewDialog(IDD, parent)
{
    setWindowTitle(tr("Add a New Wave to the Campaign..."));

    m_nameEdit = MakeControl<QLineEdit>(IDC_NAME);
    m_descriptionEdit = MakeControl<QPlainTextEdit>(IDC_DESCRIPTION);
    m_descriptionEdit->setTabChangesFocus(true);
    m_descriptionEdit->setMinimumHeight(fontMetrics().lineSpacing() * 4);
    m_startPicker = MakePicker(IDC_START);
    m_endPicker = MakePicker(IDC_END);
    m_midPointPicker = MakePicker(IDC_MID_POINT);
    // A date refused for the start or the end names it; while the start (the end) typed is itself
    // refused, the bound is the start (the end) as last taken, which the picker no longer shows.
    const CDateTyping::SBoundText beforeStart{
        tr("Before the start date, %1"), m_startPicker,
        tr("Before the start date as last taken, %1; the start date typed cannot be read"),
        tr("Before the start date as last taken, %1; the start date typed is refused")};
    const CDateTyping::SBoundText afterEnd{
        tr("After the end date, %1"), m_endPicker,
        tr("After the end date as last taken, %1; the end date typed cannot be read"),
        tr("After the end date as last taken, %1; the end date typed is refused")};
    CDateTyping::Of(m_startPicker)->SetBoundTexts({}, afterEnd);
    CDateTyping::Of(m_endPicker)->SetBoundTexts(beforeStart, {});
    CDateTyping::Of(m_midPointPicker)->SetBoundTexts(beforeStart, afterEnd);

    // One column of fields: the dates start where the name and the description do.
    auto* fields = new QFormLayout;
    fields->addRow(tr("&Name:"), m_nameEdit);
    fields->addRow(tr("&Description:"), m_descriptionEdit);
    fields->addRow(tr("&Start date:"), m_startPicker);
    fields->addRow(tr("&End date:"), m_endPicker);
    fields->addRow(tr("&Mid-point:"), m_midPointPicker);

    m_ok = MakeControl<QPushButton>(IDC_OK, tr("OK"));
    m_ok->setDefault(true);
    auto* cancel = MakeControl<QPushButton>(IDC_CANCEL, tr("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addWidget(MakeSeparator(IDC_SEPARATOR));
    layout->addLayout(buttons);
    setMinimumWidth(fontMetrics().averageCharWidth() * 60);

    // As wide as the widest date of their form: the width does not follow the dates.
    for (QDateEdit* picker : {m_startPicker, m_endPicker, m_midPointPicker})
        picker->setFixedWidth(WidestDateWidth(*picker));

    connect(m_nameEdit, &QLineEdit::textChanged, this, &CNewWaveDlg::UpdateOk);
    connect(m_descriptionEdit, &QPlainTextEdit::textChanged, this, &CNewWaveDlg::UpdateOk);
    connect(m_ok, &QPushButton::clicked, this, &CNewWaveDlg::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    UpdateOk();
}

void CNewWaveDlg::showEvent(QShowEvent* event)
{
    if (!m_initialised) {
        m_initialised = true;
        InitDates();
        connect(m_startPicker, &QDateEdit::dateChanged, this, &CNewWaveDlg::OnStartChanged);
        connect(m_endPicker, &QDateEdit::dateChanged, this, &CNewWaveDlg::OnEndChanged);
    }
    CNewDialog::showEvent(event);
}

void CNewWaveDlg::InitDates()
{
    if (m_start.isValid()) {
        m_startPicker->setDate(m_start.date());
        m_midPointPicker->setMinimumDate(m_start.date());
        m_endPicker->setMinimumDate(m_start.date());
        m_endPicker->clearMaximumDate();
    }
    if (m_end.isValid()) {
        m_endPicker->setDate(m_end.date());
        m_midPointPicker->setMaximumDate(m_end.date());
        m_startPicker->setMaximumDate(m_end.date());
        m_startPicker->clearMinimumDate();
    }
    if (m_midPoint.isValid())
        m_midPointPicker->setDate(m_midPoint.date());
}

void CNewWaveDlg::OnStartChanged()
{
    const QDate start = m_startPicker->date();
    m_midPointPicker->setDateRange(start, m_midPointPicker->maximumDate());
    m_endPicker->clearMaximumDate();
    m_endPicker->setMinimumDate(start);
    // A date refused for the start it came before is taken when it now comes after it.
    RecheckDateTyping(m_endPicker);
    RecheckDateTyping(m_midPointPicker);
}

void CNewWaveDlg::OnEndChanged()
{
    const QDate end = m_endPicker->date();
    m_midPointPicker->setDateRange(m_midPointPicker->minimumDate(), end);
    m_startPicker->clearMinimumDate();
    m_startPicker->setMaximumDate(end);
    RecheckDateTyping(m_startPicker);
    RecheckDateTyping(m_midPointPicker);
}

void CNewWaveDlg::UpdateOk()
{
    m_ok->setEnabled(!m_nameEdit->text().isEmpty());
}

void CNewWaveDlg::OnOk()
{
    if (m_nameEdit->text().isEmpty())
        return;
    // A date still being typed is finished first, and the others kept in order with it; one
    // that cannot be taken keeps the dialog open, with the keyboard in its picker.
    for (QDateEdit* picker : {m_startPicker, m_endPicker, m_midPointPicker}) {
        if (!FinishDateTyping(picker)) {
            picker->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    m_name = m_nameEdit->text();
    m_description = m_descriptionEdit->toPlainText();
    const QTime midnight(0, 0);
    m_start = QDateTime(m_startPicker->date(), midnight);
    m_end = QDateTime(m_endPicker->date(), midnight);
    m_midPoint = QDateTime(m_midPointPicker->date(), midnight);
    accept();
}
