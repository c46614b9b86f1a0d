/*
 * Tests the survey database connection dialog and the helpers it relies on to parse connection
 * strings and to take out and put back the password setting. The dialog tests find each widget by
 * its control id, drive it with QTest key and mouse events, and read the results through the
 * dialog's getters. The Test button and modal runs go through CScriptedWindowServices and
 * CCampaignViewDialogs, which record prompts and wait cursors. A temporary SQLite file gives the
 * Test button a real table to count, and every named Qt SQL connection must be gone by the end of
 * that test.
 */
#include "dialogs/DBConnectionDlg.h"
#include "dialogs/CampaignViewDialogs.h"
#include "dialogs/DialogControls.h"
#include "dialogs/SurveyConnection.h"

#include "support/ScriptedWindowServices.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The id must name a QLineEdit of the dialog, because the pointer FindControl returns is
// dereferenced without a check.
QLineEdit& Edit(const CDBConnectionDlg& dialog, int id)
{
    return *FindControl<QLineEdit>(dialog, id);
}

// Shows the dialog active, so that the focus moves as a user moves it.
void ShowActive(QWidget& dialog)
{
    dialog.show();
    // Without an active window, setFocus and focus-out events would not reach the edits, and the
    // tests that move a password on leaving a field would not see it happen.
    QApplication::setActiveWindow(&dialog);
    (void)QTest::qWaitForWindowActive(&dialog);
}

// A survey database with the data structure table of survey 7 (three rows).
QString MakeSurveyDatabase(const QTemporaryDir& folder)
{
    // The file lives inside the temporary folder, so it is deleted together with the folder when
    // the test ends.
    const QString path = folder.filePath(QStringLiteral("survey.db"));
    {
        // A named connection keeps this setup apart from the default connection and lets it be
        // removed by name below.
        QSqlDatabase database =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("make-survey"));
        database.setDatabaseName(path);
        EXPECT_TRUE(database.open());
        QSqlQuery query(database);
        EXPECT_TRUE(query.exec(QStringLiteral("CREATE TABLE PELDataStructure7 (Id INTEGER)")));
        EXPECT_TRUE(
            query.exec(QStringLiteral("INSERT INTO PELDataStructure7 VALUES (1), (2), (3)")));
        // The query is released and the database closed inside the block, so no handle still uses
        // the connection when removeDatabase runs after the block.
        query = QSqlQuery();
        database.close();
    }
    // This removal matters because the Test button test checks that no connection names are left
    // at its end.
    QSqlDatabase::removeDatabase(QStringLiteral("make-survey"));
    return path;
}

} // namespace

TEST(DBConnectionDlgTest, OkWaitsForBothValues)
{
    CDBConnectionDlg dialog;
    dialog.show();
    QApplication::processEvents();
    auto& ok = *FindControl<QPushButton>(dialog, CDBConnectionDlg::IDC_OK);
    QLineEdit& connection = Edit(dialog, CDBConnectionDlg::IDC_CONNECTION_STRING);
    QLineEdit& surveyId = Edit(dialog, CDBConnectionDlg::IDC_SURVEY_ID);
    EXPECT_FALSE(ok.isEnabled());
    // A connection string alone is not enough; OK stays disabled until a survey id is entered too.
    QTest::keyClicks(&connection, QStringLiteral("QSQLITE;Database=/data/survey.db"));
    EXPECT_FALSE(ok.isEnabled());
    // The survey ID takes digits only.
    QTest::keyClicks(&surveyId, QStringLiteral("x-"));
    EXPECT_TRUE(surveyId.text().isEmpty());
    EXPECT_FALSE(ok.isEnabled());
    // The letter is dropped, so the text becomes "42"; with both fields filled, OK becomes
    // enabled.
    QTest::keyClicks(&surveyId, QStringLiteral("4a2"));
    EXPECT_EQ(surveyId.text(), QStringLiteral("42"));
    EXPECT_TRUE(ok.isEnabled());
    EXPECT_EQ(dialog.GetSurveyId(), 42);
    // Clearing either field disables OK again, so the enabling is rechecked on every edit.
    connection.clear();
    EXPECT_FALSE(ok.isEnabled());
    QTest::keyClicks(&connection, QStringLiteral("QSQLITE;Database=/data/survey.db"));
    QTest::mouseClick(&ok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.GetConnectionString(), QStringLiteral("QSQLITE;Database=/data/survey.db"));

    // Ten digits at most, and a number beyond an int is kept at the largest.
    surveyId.setText(QStringLiteral("99999999999"));
    // The eleven nines are cut to ten, and 9999999999 is above 2147483647, so GetSurveyId returns
    // the int maximum instead of wrapping.
    EXPECT_EQ(surveyId.text().size(), 10);
    EXPECT_EQ(dialog.GetSurveyId(), 2147483647);
}

TEST(DBConnectionDlgTest, TestCountsTheSurveyTableAndSaysHowItWent)
{
    QTemporaryDir folder;
    const QString database = MakeSurveyDatabase(folder);
    const QString missing = folder.filePath(QStringLiteral("missing.db"));
    struct SCase
    {
        QString Connection;
        QString SurveyId;
        unsigned Icon;
        QStringList Shown; // what the message says, in parts
    };
    const QString failed = QStringLiteral(
        "An error occurred attempting to connect to the database using the specified connection "
        "string. Further error information: \n\tSource: QSQLITE\n\tDescription: ");
    // Each case gives a connection string, a survey id, the expected message box icon and parts of
    // the expected text. The second case shows that the driver and keys are read regardless of
    // case and spacing. The last case has no driver part, so it fails as an unknown error before
    // any driver is tried.
    const SCase cases[] = {
        {QStringLiteral("QSQLITE;Database=") + database,
         QStringLiteral("7"),
         MB_ICONINFORMATION,
         {QStringLiteral("The test connection to the survey database was successful.")}},
        // No table for survey 8: the driver's description is shown.
        {QStringLiteral("qsqlite; database = ") + database,
         QStringLiteral("8"),
         MB_ICONWARNING,
         {failed, QStringLiteral("no such table: PELDataStructure8")}},
        // A database that is not there is not made by the test.
        {QStringLiteral("QSQLITE;Database=") + missing,
         QStringLiteral("7"),
         MB_ICONWARNING,
         {failed}},
        {QStringLiteral("QNOSUCHDRIVER;Database=") + database,
         QStringLiteral("7"),
         MB_ICONWARNING,
         {QStringLiteral("An unknown error occurred attempting to connect to the database using "
                         "the specified connection string.")}},
        {QStringLiteral("Database=") + database,
         QStringLiteral("7"),
         MB_ICONWARNING,
         {QStringLiteral("An unknown error occurred")}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Connection.toStdString());
        // A fresh recorder for each case, so Prompts and the wait cursor counters hold only this
        // click's results.
        CScriptedWindowServices windows;
        CDBConnectionDlg dialog;
        dialog.show();
        Edit(dialog, CDBConnectionDlg::IDC_CONNECTION_STRING).setText(c.Connection);
        Edit(dialog, CDBConnectionDlg::IDC_SURVEY_ID).setText(c.SurveyId);
        QTest::mouseClick(FindControl<QPushButton>(dialog, CDBConnectionDlg::IDC_TEST),
                          Qt::LeftButton);
        // One click must give exactly one message, whether the connection works or not.
        ASSERT_EQ(windows.Prompts.size(), 1);
        for (const QString& part : c.Shown)
            EXPECT_TRUE(windows.Prompts[0].contains(part)) << windows.Prompts[0].toStdString();
        EXPECT_EQ(windows.PromptTypes[0], c.Icon);
        // The wait cursor was shown at least once, and each show was undone by the time the
        // message appeared.
        EXPECT_EQ(windows.WaitCursorDepth, 0);
        EXPECT_GT(windows.WaitCursorCount, 0);
        // The dialog stays open with its values.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.GetConnectionString(), c.Connection);
    }
    // Opening a missing SQLite file would normally create it, so this shows the Test button never
    // made missing.db.
    EXPECT_FALSE(QFileInfo::exists(missing));
    // The Test button removes its own connection after each try, and the helper removed its own,
    // so no name remains.
    EXPECT_TRUE(QSqlDatabase::connectionNames().isEmpty());
}

TEST(DBConnectionDlgTest, ConnectionStringsNameTheDriverAndItsSettings)
{
    SSurveyConnectionString parsed;
    // Keys match in any case, the space after the first ";" is trimmed, the empty parts from ";;"
    // are skipped, and the unknown connect_timeout setting ends up in ConnectOptions.
    ASSERT_TRUE(ParseSurveyConnectionString(
        QStringLiteral("QPSQL; Host=db.example.org;PORT=5432;Database=surveys;UID=plim;"
                       "Pwd=secret;connect_timeout=5;;"),
        parsed));
    EXPECT_EQ(parsed.Driver, QStringLiteral("QPSQL"));
    EXPECT_EQ(parsed.HostName, QStringLiteral("db.example.org"));
    EXPECT_EQ(parsed.Port, 5432);
    EXPECT_EQ(parsed.DatabaseName, QStringLiteral("surveys"));
    EXPECT_EQ(parsed.UserName, QStringLiteral("plim"));
    EXPECT_EQ(parsed.Password, QStringLiteral("secret"));
    EXPECT_EQ(parsed.ConnectOptions, QStringLiteral("connect_timeout=5"));

    ASSERT_TRUE(
        ParseSurveyConnectionString(QStringLiteral("QSQLITE;Data Source=/data/a=b.db"), parsed));
    EXPECT_EQ(parsed.DatabaseName, QStringLiteral("/data/a=b.db"));
    // With no port setting, Port stays -1, which leaves the driver's default port.
    EXPECT_EQ(parsed.Port, -1);

    // An empty string, a blank driver part and a string that starts with a setting all fail to
    // parse.
    for (const char* bad : {"", " ;Database=x", "Database=/data/survey.db"})
        EXPECT_FALSE(ParseSurveyConnectionString(QString::fromLatin1(bad), parsed)) << bad;
}

TEST(DBConnectionDlgTest, APortSettingWithoutAPortNumberSetsNoPort)
{
    struct Case
    {
        const char* setting;
        int port; // -1: the driver's own
    };
    // Empty, missing, non-numeric, negative and out-of-range (70000) values all leave -1, while
    // valid numbers are kept even with spaces around the key.
    const Case cases[] = {
        {"Port=", -1},   {"Port= ", -1},     {"Port", -1},        {"Port=db", -1},
        {"Port=-5", -1}, {"Port=70000", -1}, {"Port=5432", 5432}, {"port = 6543 ", 6543},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        SSurveyConnectionString parsed;
        ASSERT_TRUE(ParseSurveyConnectionString(
            QStringLiteral("QPSQL;Host=db;%1;Database=surveys").arg(QLatin1String(c.setting)),
            parsed));
        EXPECT_EQ(parsed.Port, c.port);
        // A bad port setting must not affect the settings around it.
        EXPECT_EQ(parsed.HostName, QStringLiteral("db"));
        EXPECT_EQ(parsed.DatabaseName, QStringLiteral("surveys"));
    }
}

TEST(DBConnectionDlgTest, ThePasswordIsMaskedWhileTypedAndShownOnlyOnAsk)
{
    CDBConnectionDlg dialog;
    ShowActive(dialog);
    QLineEdit& connection = Edit(dialog, CDBConnectionDlg::IDC_CONNECTION_STRING);
    QLineEdit& password = Edit(dialog, CDBConnectionDlg::IDC_PASSWORD);
    auto& show = *FindControl<QCheckBox>(dialog, CDBConnectionDlg::IDC_SHOW_PASSWORD);
    QTest::keyClicks(&connection, QStringLiteral("QPSQL;Host=db.example.org;Database=surveys"));
    password.setFocus();
    // A ";" would end the setting: the field does not take it.
    QTest::keyClicks(&password, QStringLiteral("s3c;ret"));
    EXPECT_EQ(password.text(), QStringLiteral("s3cret"));
    EXPECT_EQ(password.echoMode(), QLineEdit::Password);
    EXPECT_FALSE(password.displayText().contains(QStringLiteral("s3cret")));
    EXPECT_FALSE(show.isChecked());

    // Show, ticked and unticked again.
    QTest::mouseClick(&show, Qt::LeftButton, {}, QPoint(4, show.height() / 2));
    EXPECT_TRUE(show.isChecked());
    EXPECT_EQ(password.displayText(), QStringLiteral("s3cret"));
    QTest::mouseClick(&show, Qt::LeftButton, {}, QPoint(4, show.height() / 2));
    EXPECT_FALSE(password.displayText().contains(QStringLiteral("s3cret")));

    // The password from its own field is added to the end of the returned string as "Password=".
    EXPECT_EQ(dialog.GetConnectionString(),
              QStringLiteral("QPSQL;Host=db.example.org;Database=surveys;Password=s3cret"));
}

TEST(DBConnectionDlgTest, APasswordTypedIntoTheConnectionStringMovesToItsFieldOnceLeft)
{
    CDBConnectionDlg dialog;
    ShowActive(dialog);
    QLineEdit& connection = Edit(dialog, CDBConnectionDlg::IDC_CONNECTION_STRING);
    QLineEdit& password = Edit(dialog, CDBConnectionDlg::IDC_PASSWORD);
    connection.setFocus();
    // The lower-case "pwd" key with spaces around "=" is still recognised as the password setting.
    QTest::keyClicks(&connection,
                     QStringLiteral("QPSQL;Host=db.example.org;pwd = s3cret;Database=surveys"));
    // Until the edit is left, the string holds it, and it counts.
    EXPECT_EQ(dialog.GetConnectionString(),
              QStringLiteral("QPSQL;Host=db.example.org;Database=surveys;Password=s3cret"));
    // Moving the focus fires the connection edit's focus-out, which moves the password into its
    // own masked field.
    Edit(dialog, CDBConnectionDlg::IDC_SURVEY_ID).setFocus();
    EXPECT_EQ(connection.text(), QStringLiteral("QPSQL;Host=db.example.org;Database=surveys"));
    EXPECT_EQ(password.text(), QStringLiteral("s3cret"));
    EXPECT_EQ(password.echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.GetConnectionString(),
              QStringLiteral("QPSQL;Host=db.example.org;Database=surveys;Password=s3cret"));
}

TEST(DBConnectionDlgTest, AConnectionEnteredBeforeComesBackWithItsPasswordMasked)
{
    CScriptedWindowServices windows;
    CCampaignViewDialogs dialogs;
    SDBConnection connection{
        QStringLiteral("QPSQL;Host=db.example.org;PWD=s3cret;Database=surveys"), 7};
    bool shown = false;
    // RunDBConnectionDlg blocks in the dialog's modal loop, so a zero-delay timer runs inside that
    // loop to inspect and close the dialog. An ASSERT failure here only leaves the lambda, and
    // shown then stays false.
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<CDBConnectionDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = true;
        EXPECT_EQ(Edit(*dialog, CDBConnectionDlg::IDC_CONNECTION_STRING).text(),
                  QStringLiteral("QPSQL;Host=db.example.org;Database=surveys"));
        const QLineEdit& password = Edit(*dialog, CDBConnectionDlg::IDC_PASSWORD);
        EXPECT_EQ(password.text(), QStringLiteral("s3cret"));
        EXPECT_EQ(password.echoMode(), QLineEdit::Password);
        EXPECT_FALSE(
            FindControl<QCheckBox>(*dialog, CDBConnectionDlg::IDC_SHOW_PASSWORD)->isChecked());
        EXPECT_EQ(Edit(*dialog, CDBConnectionDlg::IDC_SURVEY_ID).text(), QStringLiteral("7"));
        QTest::mouseClick(FindControl<QPushButton>(*dialog, CDBConnectionDlg::IDC_OK),
                          Qt::LeftButton);
    });
    // The stored string comes back normalised, with the password moved to the end.
    ASSERT_EQ(dialogs.RunDBConnectionDlg(nullptr, connection), IDOK);
    EXPECT_TRUE(shown);
    EXPECT_EQ(connection.ConnectionString,
              QStringLiteral("QPSQL;Host=db.example.org;Database=surveys;Password=s3cret"));
    EXPECT_EQ(connection.SurveyId, 7);

    // Nothing entered before: the dialog opens empty, and Cancel hands nothing back.
    SDBConnection none;
    shown = false;
    QTimer::singleShot(0, [&shown] {
        auto* dialog = qobject_cast<CDBConnectionDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = true;
        for (const int id : {CDBConnectionDlg::IDC_CONNECTION_STRING,
                             CDBConnectionDlg::IDC_PASSWORD, CDBConnectionDlg::IDC_SURVEY_ID})
            EXPECT_TRUE(Edit(*dialog, id).text().isEmpty()) << id;
        // Text typed before Cancel must not reach the caller's connection.
        Edit(*dialog, CDBConnectionDlg::IDC_CONNECTION_STRING).setText(QStringLiteral("QSQLITE"));
        dialog->reject();
    });
    EXPECT_EQ(dialogs.RunDBConnectionDlg(nullptr, none), IDCANCEL);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(none.ConnectionString.isEmpty());
}

TEST(DBConnectionDlgTest, ThePasswordSettingIsTakenOutAndPutBack)
{
    // Each case gives the input, the string left after removing the password setting, and the
    // password that was removed.
    const struct
    {
        const char* Text;
        const char* Without;
        const char* Password;
    } cases[] = {
        {"QPSQL;Host=db;Password=s3cret;Database=x", "QPSQL;Host=db;Database=x", "s3cret"},
        {"QPSQL;Host=db;PWD= a=b ", "QPSQL;Host=db", "a=b"},
        // The last of several counts; an empty one goes too.
        {"QPSQL;password=one;Password=two;Database=x", "QPSQL;Database=x", "two"},
        {"QPSQL;Password=;Database=x", "QPSQL;Database=x", ""},
        // A key that only ends in "Password" is the driver's own option.
        {"QODBC;Jet OLEDB:Database Password=x", "QODBC;Jet OLEDB:Database Password=x", ""},
        // The first part is the driver, whatever it holds.
        {"Password=x;Database=y", "Password=x;Database=y", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // Starting from "old" shows that the output is overwritten even when no password is found,
        // as in the cases that expect "".
        QString password = QStringLiteral("old");
        EXPECT_EQ(WithoutSurveyPassword(QString::fromLatin1(c.Text), password),
                  QString::fromLatin1(c.Without));
        EXPECT_EQ(password, QString::fromLatin1(c.Password));
    }

    // The trailing ";" is reused rather than doubled when the setting is appended.
    EXPECT_EQ(WithSurveyPassword(QStringLiteral("QPSQL;Host=db;"), QStringLiteral("s3cret")),
              QStringLiteral("QPSQL;Host=db;Password=s3cret"));
    // An empty password leaves the string exactly as it was, including its trailing space.
    EXPECT_EQ(WithSurveyPassword(QStringLiteral("QPSQL;Host=db; "), QString()),
              QStringLiteral("QPSQL;Host=db; "));
    // What is put back parses to the same connection.
    SSurveyConnectionString parsed;
    // A password containing "=" survives being written and parsed again, because parsing splits
    // only at the first "=".
    ASSERT_TRUE(ParseSurveyConnectionString(
        WithSurveyPassword(QStringLiteral("QPSQL;Host=db;Database=x"), QStringLiteral("a=b")),
        parsed));
    EXPECT_EQ(parsed.Password, QStringLiteral("a=b"));
    EXPECT_EQ(parsed.DatabaseName, QStringLiteral("x"));
}
