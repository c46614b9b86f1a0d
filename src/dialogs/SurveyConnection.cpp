/*
 * Reads connection strings of the form "Driver;key=value;..." and opens a test connection through
 * Qt SQL. ParseSurveyConnectionString takes the first part as the driver and sorts the other
 * settings into database, host, port, user and password. Any other setting is passed on as a
 * connect option. WithoutSurveyPassword and WithSurveyPassword take a password setting out of a
 * string and put one back at its end. TestSurveyConnection parses the string, matches the driver,
 * opens a uniquely named connection, counts the rows of the survey's PELDataStructure table and
 * then removes the connection.
 */
#include "dialogs/SurveyConnection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <atomic>

namespace {

// Qt's SQLite driver name; only for it is a read-only open option added.
const QString kSqlite = QStringLiteral("QSQLITE");

// The port a "Port=" setting gives; -1 (the driver's own) for an empty value or one that is no
// port number.
int PortOf(const QString& value)
{
    bool ok = false;
    const int port = value.toInt(&ok);
    // For example "5432" gives 5432, while "70000", "-2", "abc" or "" give -1.
    return ok && port >= 0 && port <= 65535 ? port : -1;
}

// Whether the key of a setting (trimmed, lower case) names the password.
bool IsPasswordKey(const QString& key)
{
    // Callers pass the key trimmed and lower-cased, so "PWD" and " Password " both match.
    return key == QLatin1String("password") || key == QLatin1String("pwd");
}

} // namespace

bool ParseSurveyConnectionString(const QString& text, SSurveyConnectionString& parsed)
{
    // Reset first, so a failed parse leaves no values from an earlier one.
    parsed = {};
    const QStringList parts = text.split(QLatin1Char(';'));
    parsed.Driver = parts.value(0).trimmed();
    // The first part must be a bare driver name: empty text, or text starting "Database=x", fails.
    if (parsed.Driver.isEmpty() || parsed.Driver.contains(QLatin1Char('=')))
        return false;
    QStringList options;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString part = parts[i].trimmed();
        if (part.isEmpty())
            continue;
        // A part with no '=' has index -1, and left(-1) returns the whole part. So "Database"
        // alone sets an empty database name, and an unknown bare word is kept as an option.
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        const QString key = part.left(equals).trimmed().toLower();
        const QString value = equals < 0 ? QString() : part.mid(equals + 1).trimmed();
        if (key == QLatin1String("database") || key == QLatin1String("data source"))
            parsed.DatabaseName = value;
        else if (key == QLatin1String("host") || key == QLatin1String("server"))
            parsed.HostName = value;
        else if (key == QLatin1String("port"))
            parsed.Port = PortOf(value);
        else if (key == QLatin1String("user") || key == QLatin1String("uid"))
            parsed.UserName = value;
        else if (IsPasswordKey(key))
            parsed.Password = value;
        else
            options << part;
    }
    // Unknown settings are joined back with ';', each trimmed but otherwise as written, for
    // example "QSQLITE_BUSY_TIMEOUT=5".
    parsed.ConnectOptions = options.join(QLatin1Char(';'));
    return true;
}

QString WithoutSurveyPassword(const QString& text, QString& password)
{
    password.clear();
    QStringList kept;
    const QStringList parts = text.split(QLatin1Char(';'));
    // Every other part is kept exactly as written, spacing included. If several password parts
    // appear, the last one's value is returned; for example "ODBC;Pwd=x;Uid=u" gives "ODBC;Uid=u"
    // and "x".
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        // The first part names the driver, never a setting.
        if (i > 0 && equals >= 0 && IsPasswordKey(part.left(equals).trimmed().toLower())) {
            password = part.mid(equals + 1).trimmed();
            continue;
        }
        kept << part;
    }
    return kept.join(QLatin1Char(';'));
}

QString WithSurveyPassword(const QString& text, const QString& password)
{
    // An empty password leaves the text unchanged rather than adding an empty setting.
    if (password.isEmpty())
        return text;
    QString joined = text;
    // Trailing ';' and spaces are cut so that no empty part comes before the password:
    // "QPSQL;Host=h; " with "p" gives "QPSQL;Host=h;Password=p".
    while (!joined.isEmpty() && (joined.back() == QLatin1Char(';') || joined.back().isSpace()))
        joined.chop(1);
    return joined + QStringLiteral(";Password=") + password;
}

SSurveyConnectionTest TestSurveyConnection(const QString& connectionString, int surveyId)
{
    // Unparsable text and an unknown driver both return this default-constructed result.
    SSurveyConnectionTest test;
    SSurveyConnectionString parsed;
    if (!ParseSurveyConnectionString(connectionString, parsed))
        return test;
    // Driver names are taken whatever their case.
    const QStringList drivers = QSqlDatabase::drivers();
    const auto driver =
        std::find_if(drivers.begin(), drivers.end(), [&parsed](const QString& name) {
            return name.compare(parsed.Driver, Qt::CaseInsensitive) == 0;
        });
    if (driver == drivers.end())
        return test;
    // The registered spelling of the driver is used from here on.
    parsed.Driver = *driver;

    // The atomic counter gives every test its own connection name, so tests running at the same
    // time do not replace each other's connection.
    static std::atomic<int> s_connections{0};
    const QString name = QStringLiteral("plim-survey-test-%1").arg(++s_connections);
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(parsed.Driver, name);
        if (!database.isValid()) {
            // The invalid handle is dropped before removal for the same reason.
            database = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            return test;
        }
        database.setDatabaseName(parsed.DatabaseName);
        if (!parsed.HostName.isEmpty())
            database.setHostName(parsed.HostName);
        if (parsed.Port >= 0)
            database.setPort(parsed.Port);
        if (!parsed.UserName.isEmpty())
            database.setUserName(parsed.UserName);
        if (!parsed.Password.isEmpty())
            database.setPassword(parsed.Password);
        QString options = parsed.ConnectOptions;
        // SQLite is opened read-only, so a test neither writes to the file nor creates a missing
        // one.
        if (parsed.Driver == kSqlite)
            options = options.isEmpty() ? QStringLiteral("QSQLITE_OPEN_READONLY")
                                        : options + QStringLiteral(";QSQLITE_OPEN_READONLY");
        database.setConnectOptions(options);

        test.Source = parsed.Driver;
        if (!database.open()) {
            test.Result = SSurveyConnectionTest::ConnectionError;
            test.Description = database.lastError().text();
        } else {
            QSqlQuery query(database);
            // The survey id completes the table name, for example 12 gives PELDataStructure12.
            // Only whether the query runs matters; the count itself is not read.
            if (!query.exec(
                    QStringLiteral("SELECT COUNT(*) FROM PELDataStructure%1").arg(surveyId))) {
                test.Result = SSurveyConnectionTest::ConnectionError;
                test.Description = query.lastError().text();
            } else {
                test.Result = SSurveyConnectionTest::Success;
            }
            // The query is finished and released, and the database closed, before the handle
            // leaves the scope.
            query.finish();
            query = QSqlQuery();
            database.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return test;
}
