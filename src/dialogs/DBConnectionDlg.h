#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

// Asks where a volume's interviews are when a database holds them: a connection string (a Qt
// Sql driver and its settings, see SurveyConnection.h) and the numeric ID of the survey in that
// database. The password of the connection has a field of its own, masked unless "Show" is
// ticked; a password setting typed into the connection string moves there once the string's
// edit is left. Test... tries the pair on a connection of its own and says how it went; OK takes
// the pair whatever the test said.
class CDBConnectionDlg : public QDialog
{
    Q_OBJECT

public:
    enum : int
    {
        IDD = 122,
        IDC_CONNECTION_STRING = 1031,
        IDC_PASSWORD = 1032,
        IDC_SHOW_PASSWORD = 1033,
        IDC_SURVEY_ID = 1035,
        IDC_TEST = 1084,
        IDC_SEPARATOR = 1111,
        IDC_OK = 1,
        IDC_CANCEL = 2
    };

    explicit CDBConnectionDlg(QWidget* parent = nullptr);
    ~CDBConnectionDlg() override;

    // Shows a connection entered before: its password in the password field, the rest in the
    // connection string's edit, and the survey ID.
    void SetConnection(const QString& connectionString, int surveyId);
    // The connection string's edit with the password field's password as its "Password"
    // setting (a password left in the edit counts while the field is empty).
    QString GetConnectionString() const;
    // The survey ID text as a decimal number: its leading digits (0 when there are none), kept
    // within the range of an int.
    int GetSurveyId() const;

    // Test...: counts the survey's data structure rows on the connection and shows the outcome.
    void OnTest();

private:
    void UpdateOk();
    // Moves a password setting of the connection string's edit into the password field.
    void TakePasswordFromConnection();

    QLineEdit* m_connection = nullptr;
    QLineEdit* m_password = nullptr;
    QCheckBox* m_showPassword = nullptr;
    QLineEdit* m_surveyId = nullptr;
    QPushButton* m_ok = nullptr;
};
