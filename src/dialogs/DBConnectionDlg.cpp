/*
 * Edits a database connection string, its password and a numeric survey ID, keeping the password
 * out of the string while it is edited. SetConnection splits a stored string with
 * WithoutSurveyPassword. Leaving the string's edit moves a password setting typed there into the
 * password field. GetConnectionString joins the two again with WithSurveyPassword. OK is enabled
 * only while both the string and the survey ID are non-empty, and OnTest tests the same pair that
 * the caller would receive.
 */
#include "dialogs/DBConnectionDlg.h"

#include "dialogs/DialogControls.h"
#include "dialogs/SurveyConnection.h"
#include "platform/FormatString.h"
#include "platform/WindowServices.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <limits>

namespace {

// Ten digits can exceed the int range (9999999999 > 2147483647), so GetSurveyId clamps the value.
constexpr int kSurveyIdDigits = 10;

} // namespace

CDBConnectionDlg::CDBConnectionDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Connect to Database..."));
    setProperty("controlId", int(IDD));

    m_connection = MakeControl<QLineEdit>(IDC_CONNECTION_STRING);
    // The edit is at least as wide as 60 'x' characters in the dialog's font.
    m_connection->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 60);
    m_connection->setPlaceholderText(QStringLiteral("QSQLITE;Database=/data/survey.db"));
    m_password = MakeControl<QLineEdit>(IDC_PASSWORD);
    m_password->setEchoMode(QLineEdit::Password);
    // The settings of a connection string are parted by ";": a password cannot hold one.
    m_password->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^;]*")), m_password));
    m_showPassword = MakeControl<QCheckBox>(IDC_SHOW_PASSWORD, tr("&Show"));
    m_surveyId = MakeControl<QLineEdit>(IDC_SURVEY_ID);
    // Only digits can be typed, and setMaxLength limits them to kSurveyIdDigits.
    m_surveyId->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_surveyId));
    m_surveyId->setMaxLength(kSurveyIdDigits);
    // The ID field is capped at the width of 16 zeros.
    m_surveyId->setMaximumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 16);

    auto* fields = new QFormLayout;
    auto* password = new QHBoxLayout;
    password->addWidget(m_password, 1);
    password->addWidget(m_showPassword);
    fields->addRow(tr("Connection string:"), m_connection);
    fields->addRow(tr("Password:"), password);
    fields->addRow(tr("Survey ID:"), m_surveyId);

    auto* test = MakeControl<QPushButton>(IDC_TEST, tr("&Test..."));
    m_ok = MakeControl<QPushButton>(IDC_OK, tr("OK"));
    m_ok->setDefault(true);
    auto* cancel = MakeControl<QPushButton>(IDC_CANCEL, tr("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(test);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(MakeSeparator(IDC_SEPARATOR));
    layout->addLayout(buttons);
    // This keeps the dialog from being resized below its layout's minimum size.
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    connect(m_connection, &QLineEdit::textChanged, this, &CDBConnectionDlg::UpdateOk);
    connect(m_connection, &QLineEdit::editingFinished, this,
            &CDBConnectionDlg::TakePasswordFromConnection);
    connect(m_showPassword, &QCheckBox::toggled, this, [this](bool shown) {
        m_password->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
    connect(m_surveyId, &QLineEdit::textChanged, this, &CDBConnectionDlg::UpdateOk);
    connect(test, &QPushButton::clicked, this, &CDBConnectionDlg::OnTest);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Both fields start empty, so this first call disables OK.
    UpdateOk();
}

CDBConnectionDlg::~CDBConnectionDlg()
{
    // The dialog's base hides it on its way out, and the edit that loses the focus then reports
    // its editing finished: by that time this part of the dialog is gone.
    m_connection->disconnect(this);
}

void CDBConnectionDlg::SetConnection(const QString& connectionString, int surveyId)
{
    QString password;
    // The edit shows the string with its password setting removed, and that password goes to its
    // own field.
    m_connection->setText(WithoutSurveyPassword(connectionString, password));
    m_password->setText(password);
    m_surveyId->setText(QString::number(surveyId));
}

QString CDBConnectionDlg::GetConnectionString() const
{
    QString typed;
    const QString connection = WithoutSurveyPassword(m_connection->text(), typed);
    // When neither the field nor the edit carries a password, the edit's text is returned
    // unchanged. Otherwise the field's password wins over one left in the edit.
    if (m_password->text().isEmpty() && typed.isEmpty())
        return m_connection->text();
    return WithSurveyPassword(connection,
                              m_password->text().isEmpty() ? typed : m_password->text());
}

void CDBConnectionDlg::TakePasswordFromConnection()
{
    QString typed;
    const QString connection = WithoutSurveyPassword(m_connection->text(), typed);
    // An unchanged string means there was no password setting, and returning avoids setText, which
    // would fire textChanged and reset the cursor.
    if (connection == m_connection->text())
        return;
    m_connection->setText(connection);
    // An empty password setting is dropped from the string but leaves the field as it was.
    if (!typed.isEmpty())
        m_password->setText(typed);
}

int CDBConnectionDlg::GetSurveyId() const
{
    qint64 value = 0;
    // Only the leading digits count; the first non-digit ends the number, and no digits give 0.
    for (const QChar c : m_surveyId->text()) {
        if (!c.isDigit())
            break;
        // The value is clamped at each step, so it never exceeds int max. Because value is at most
        // 2147483647 before multiplying, value * 10 + 9 still fits in qint64. "99999999999" gives
        // 2147483647.
        value = std::min<qint64>(value * 10 + c.digitValue(), std::numeric_limits<int>::max());
    }
    return int(value);
}

void CDBConnectionDlg::UpdateOk()
{
    m_ok->setEnabled(!m_connection->text().isEmpty() && !m_surveyId->text().isEmpty());
}

void CDBConnectionDlg::OnTest()
{
    SSurveyConnectionTest test;
    {
        // The wait cursor is scoped to the test alone and is gone before any message box appears.
        const CWaitCursor wait;
        // The test uses exactly the string and ID that OK would hand to the caller.
        test = TestSurveyConnection(GetConnectionString(), GetSurveyId());
    }
    IWindowServices& windows = GetWindowServices();
    // A connection error fills the message with the failure's source and description; the other
    // two outcomes use fixed texts.
    switch (test.Result) {
    case SSurveyConnectionTest::Success:
        windows.MessageBoxId(IDS_CONNECTION_SUCCEEDED, MB_ICONINFORMATION);
        break;
    case SSurveyConnectionTest::ConnectionError:
        windows.MessageBox(
            FormatString(LoadString(IDS_CONNECTION_ERROR), {test.Source, test.Description}),
            MB_ICONWARNING);
        break;
    case SSurveyConnectionTest::UnknownError:
        windows.MessageBoxId(IDS_CONNECTION_UNKNOWN_ERROR, MB_ICONWARNING);
        break;
    }
}
