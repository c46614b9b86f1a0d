#pragma once

#include <QWizardPage>

#include <memory>

namespace qnr {
class CQuestionnaire;
}

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The new-volume wizard's first page: the volume's name, its questionnaire file, where its
// interviews are (with the questions, a file of their own or a database) and the form in which
// the volume keeps its paths (relative to the campaign file or absolute). The source type follows
// what the questionnaire file's content shows; while the path names no questionnaire file, the
// radios show the type the user chose, which gives Browse... its default extension. A path that
// cannot be used is said why under its field. Next reads the questionnaire file, which the later
// pages use, and the page's results.
class CNewVolumeSourcePage : public QWizardPage
{
    Q_OBJECT

public:
    enum : int
    {
        IDD = 127,
        IDC_SOURCE_ZOZ = 1053,
        IDC_SOURCE_TRIPLE_S = 1054,
        IDC_SOURCE_DIMENSIONS = 1055,
        IDC_QUESTION_BROWSE = 1072,
        IDC_NAME = 1073,
        IDC_INTERVIEW_BROWSE = 1077,
        IDC_CONNECT = 1079,
        IDC_INTERVIEW_PATH = 1039,
        IDC_CONNECTION_STRING = 1043,
        IDC_COPY_QUESTION_SOURCE = 1091,
        IDC_INTERVIEWS_FROM_FILE = 1096,
        IDC_INTERVIEWS_FROM_DATABASE = 1098,
        IDC_COPY_INTERVIEW_SOURCE = 1103,
        IDC_INTERVIEWS_WITH_QUESTIONS = 1108,
        IDC_QUESTION_PATH = 1112,
        IDC_PATH_RELATIVE = 1135,
        IDC_PATH_ABSOLUTE = 1136,
        // The lines under the path fields that say why a path cannot be used.
        IDC_QUESTION_PATH_REASON = 1180,
        IDC_INTERVIEW_PATH_REASON = 1181
    };

    explicit CNewVolumeSourcePage(QWidget* parent = nullptr);
    ~CNewVolumeSourcePage() override;

    // Valid: a name, a questionnaire file that exists and can be read, and interviews with the
    // questions, in such a file or in a database given by a connection string.
    bool isComplete() const override;
    // Next reads the questionnaire file in the format its content shows. A file that shows no
    // questionnaire format, cannot be read or holds no question is refused: the reason shows
    // under the path, and Next stays off until the path is given again. Otherwise the page's
    // results are read.
    bool validatePage() override;

    // The results read by Next.
    const QString& GetName() const { return m_name; }
    // 0 ZOZ, 1 Dimensions, 2 Triple-S.
    int GetSourceType() const { return m_sourceType; }
    // 0 absolute, 1 relative.
    int GetPathFormat() const { return m_pathFormat; }
    const QString& GetQuestionSource() const { return m_questionSource; }
    // The question source, the interview file or the connection string.
    const QString& GetInterviewSource() const { return m_interviewSource; }
    bool GetInterviewsWithQuestions() const { return m_withQuestions; }
    bool GetInterviewsFromDatabase() const { return m_fromDatabase; }
    // 0 until a database connection is chosen.
    int GetSurveyId() const { return m_surveyId; }
    bool GetCopyQuestionSource() const { return m_copyQuestionSource; }
    // Set only for interviews in a file of their own.
    bool GetCopyInterviewSource() const { return m_copyInterviewSource; }

    // The source type the radios show: 0 ZOZ, 1 Dimensions, 2 Triple-S.
    int GetChosenSourceType() const;

    // The height the lines under the two paths take when both show a reason of two lines.
    int GetReasonLinesHeight() const;

    // The questionnaire of the question source, as Next read it; null before.
    const qnr::CQuestionnaire* GetQuestionnaire() const { return m_questionnaire.get(); }

private:
    void ChooseSourceType(int sourceType);
    // The interview controls enabled by the choices made; a Triple-S or Dimensions source reads
    // its interviews from a file.
    void UpdateControls();
    // The reasons under the path fields, for the paths they hold.
    void UpdateReasons();
    void OnQuestionPathChanged();
    // Reads the questionnaire file unless it was read already with that type; false with the
    // reason under the path when it cannot be used.
    bool ReadQuestionnaire(const QString& path, int sourceType);
    // Tells the user, in one message, what the reader left out of the source it read.
    void ShowReadWarnings(const QStringList& warnings);
    // Drops the reason why the questionnaire file could not be used, so that Next tries again.
    void ForgetReadProblem();
    void Browse(QLineEdit* edit);
    void OnConnect();

    QLineEdit* m_nameEdit = nullptr;
    QButtonGroup* m_sourceTypes = nullptr;
    QLineEdit* m_questionPath = nullptr;
    QLabel* m_questionReason = nullptr;
    QCheckBox* m_copyQuestionBox = nullptr;
    QCheckBox* m_withQuestionsBox = nullptr;
    QRadioButton* m_fromFileRadio = nullptr;
    QRadioButton* m_fromDatabaseRadio = nullptr;
    QLineEdit* m_interviewPath = nullptr;
    QPushButton* m_interviewBrowse = nullptr;
    QLabel* m_interviewReason = nullptr;
    QCheckBox* m_copyInterviewBox = nullptr;
    QLineEdit* m_connectionEdit = nullptr;
    QPushButton* m_connect = nullptr;
    QButtonGroup* m_pathFormats = nullptr;

    // Why Next could not use the questionnaire file the path names; empty when it could or has
    // not tried.
    QString m_readProblem;
    // The questionnaire file as Next read it, with the path and type it was read with.
    std::unique_ptr<qnr::CQuestionnaire> m_questionnaire;
    QString m_readPath;
    int m_readType = -1;

    // The connection chosen; its field shows it with the passwords masked.
    QString m_connectionString;
    int m_connectionSurveyId = 0;

    // The source type the user chose with the radios: ZOZ, the page's first choice, until the
    // user picks another. The radios show it while the path names no questionnaire file.
    int m_userSourceType = 0;

    QString m_name;
    int m_sourceType = 0;
    int m_pathFormat = 1;
    QString m_questionSource;
    QString m_interviewSource;
    bool m_withQuestions = true;
    bool m_fromDatabase = false;
    int m_surveyId = 0;
    bool m_copyQuestionSource = false;
    bool m_copyInterviewSource = false;
};
