/*
 * Builds the wizard's first page and turns its choices into the volume's sources. Each edit or
 * click ends in UpdateControls or UpdateReasons and in completeChanged, so the wizard asks
 * isComplete again and turns Next on or off. Next runs validatePage, which reads the questionnaire
 * through ReadQuestionnaire, keeps it with the path and type it was read with, and copies the
 * page's choices into the result fields the getters return. m_readProblem is the state these steps
 * share: a failed read sets it and keeps Next off, and only a new path text
 * (OnQuestionPathChanged) or the same file chosen again through Browse (ForgetReadProblem) clears
 * it. The radios show the type the file's content shows, and otherwise the type kept in
 * m_userSourceType.
 */
#include "dialogs/NewVolumeSourcePage.h"

#include "dialogs/DialogControls.h"
#include "model/ConnectionText.h"
#include "model/ModelIds.h"
#include "model/QuestionnaireLoading.h"
#include "platform/AppServices.h"
#include "platform/FormatString.h"
#include "platform/WindowServices.h"
#include "questionnaire/Questionnaire.h"
#include "questionnaire/SourceType.h"
#include "res/SourceFileFilter.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "views/ViewDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The line under a path field that says why the path cannot be used. It wraps within the width
// the page has, rather than widening the wizard.
QLabel* MakeReasonLabel(int id)
{
    auto* label = MakeControl<QLabel>(id);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // With the horizontal size hint ignored, a long reason adds nothing to the width the layout
    // asks for; the label takes the width its grid cell gets and wraps to more lines instead.
    label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
    // Hidden until ShowReason gives it text, so an unused reason line takes no row height in its
    // group.
    label->setVisible(false);
    return label;
}

// Shows the reason, or hides the line when there is none.
void ShowReason(QLabel& label, const QString& reason)
{
    label.setText(reason);
    // The text decides the visibility: an empty reason hides the line, any other shows it.
    label.setVisible(!reason.isEmpty());
}

bool IsReadableFile(const QString& path)
{
    // An empty path is refused before SourcePathProblem is asked; any other path passes only when
    // SourcePathProblem returns no text.
    return !path.isEmpty() && pelko_wave::SourcePathProblem(path).isEmpty();
}

// The reader's reason as the line under the path shows it: the file named by its name alone,
// since its path stands just above.
QString ShortenedReason(const QString& reason, const QString& path)
{
    QString text = reason;
    const auto quoted = [](const QString& name) {
        return QLatin1Char('"') + name + QLatin1Char('"');
    };
    // Only the full path in double quotes is replaced: with the path /data/w1/q.zoz, the reason
    // 'Cannot open "/data/w1/q.zoz"' becomes 'Cannot open "q.zoz"', while a path the reason gives
    // without quotes stays whole.
    text.replace(quoted(path), quoted(QFileInfo(path).fileName()));
    return text;
}

} // namespace

CNewVolumeSourcePage::CNewVolumeSourcePage(QWidget* parent) : QWizardPage(parent)
{
    setProperty("controlId", int(IDD));
    // Every control has a letter of its own for Alt; B and N are the wizard's Back and Next.

    m_nameEdit = MakeControl<QLineEdit>(IDC_NAME);
    auto* nameRow = new QFormLayout;
    nameRow->addRow(tr("&Volume name:"), m_nameEdit);

    // Where the questions come from.
    m_sourceTypes = new QButtonGroup(this);
    QRadioButton* zoz = MakeControl<QRadioButton>(IDC_SOURCE_ZOZ, tr("&ZOZ"));
    QRadioButton* tripleS = MakeControl<QRadioButton>(IDC_SOURCE_TRIPLE_S, tr("&Triple-S"));
    QRadioButton* dimensions = MakeControl<QRadioButton>(IDC_SOURCE_DIMENSIONS, tr("&Dimensions"));
    // The button ids are the source type values, so checkedId() in GetChosenSourceType gives the
    // type with no mapping.
    m_sourceTypes->addButton(zoz, pelko_wave::SOURCE_ZOZ);
    m_sourceTypes->addButton(tripleS, pelko_wave::SOURCE_TRIPLE_S);
    m_sourceTypes->addButton(dimensions, pelko_wave::SOURCE_DIMENSIONS);
    // The first check matches the starting value of m_userSourceType, so an empty path shows the
    // same type as the user's choice.
    zoz->setChecked(true);
    m_questionPath = MakeControl<QLineEdit>(IDC_QUESTION_PATH);
    QPushButton* questionBrowse = MakeControl<QPushButton>(IDC_QUESTION_BROWSE, tr("Brows&e..."));
    m_questionReason = MakeReasonLabel(IDC_QUESTION_PATH_REASON);
    m_copyQuestionBox = MakeControl<QCheckBox>(IDC_COPY_QUESTION_SOURCE,
                                               tr("Create &working copy of the source file"));

    auto* questions = new QGroupBox(tr("Questions"));
    auto* questionsLayout = new QGridLayout(questions);
    auto* types = new QHBoxLayout;
    types->addWidget(zoz);
    types->addWidget(tripleS);
    types->addWidget(dimensions);
    types->addStretch(1);
    questionsLayout->addWidget(new QLabel(tr("Source type:")), 0, 0);
    questionsLayout->addLayout(types, 0, 1, 1, 2);
    auto* questionLabel = new QLabel(tr("&Source file:"));
    questionLabel->setBuddy(m_questionPath);
    questionsLayout->addWidget(questionLabel, 1, 0);
    questionsLayout->addWidget(m_questionPath, 1, 1);
    questionsLayout->addWidget(questionBrowse, 1, 2);
    // The reason line takes row 2, under the path and its Browse button, across both of their
    // columns.
    questionsLayout->addWidget(m_questionReason, 2, 1, 1, 2);
    questionsLayout->addWidget(m_copyQuestionBox, 3, 1, 1, 2);
    questionsLayout->setColumnStretch(1, 1);

    // Where the interviews come from.
    m_withQuestionsBox = MakeControl<QCheckBox>(IDC_INTERVIEWS_WITH_QUESTIONS,
                                                tr("&Interviews are stored with the questions"));
    // Checked at the start, so the UpdateControls call at the end of the constructor turns off
    // every interview control under this box.
    m_withQuestionsBox->setChecked(true);
    auto* interviewSources = new QButtonGroup(this);
    m_fromFileRadio =
        MakeControl<QRadioButton>(IDC_INTERVIEWS_FROM_FILE, tr("Read interviews from &file"));
    m_fromDatabaseRadio = MakeControl<QRadioButton>(IDC_INTERVIEWS_FROM_DATABASE,
                                                    tr("Read interviews fro&m database "));
    interviewSources->addButton(m_fromFileRadio, 0);
    interviewSources->addButton(m_fromDatabaseRadio, 1);
    m_fromFileRadio->setChecked(true);
    m_interviewPath = MakeControl<QLineEdit>(IDC_INTERVIEW_PATH);
    m_interviewBrowse = MakeControl<QPushButton>(IDC_INTERVIEW_BROWSE, tr("Br&owse..."));
    m_interviewReason = MakeReasonLabel(IDC_INTERVIEW_PATH_REASON);
    m_copyInterviewBox = MakeControl<QCheckBox>(IDC_COPY_INTERVIEW_SOURCE,
                                                tr("Create working co&py of the source file"));
    m_connectionEdit = MakeControl<QLineEdit>(IDC_CONNECTION_STRING);
    // The field only shows the connection: OnConnect keeps the real string in m_connectionString
    // and puts a masked copy here, so the text can't be edited by hand.
    m_connectionEdit->setReadOnly(true);
    m_connect = MakeControl<QPushButton>(IDC_CONNECT, tr("&Connect..."));

    auto* interviews = new QGroupBox(tr("Interviews"));
    auto* interviewsLayout = new QGridLayout(interviews);
    interviewsLayout->addWidget(m_withQuestionsBox, 0, 0, 1, 3);
    interviewsLayout->addWidget(m_fromFileRadio, 1, 0, 1, 3);
    interviewsLayout->addWidget(m_interviewPath, 2, 1);
    interviewsLayout->addWidget(m_interviewBrowse, 2, 2);
    interviewsLayout->addWidget(m_interviewReason, 3, 1, 1, 2);
    interviewsLayout->addWidget(m_copyInterviewBox, 4, 1, 1, 2);
    interviewsLayout->addWidget(m_fromDatabaseRadio, 5, 0, 1, 3);
    interviewsLayout->addWidget(m_connectionEdit, 6, 1);
    interviewsLayout->addWidget(m_connect, 6, 2);
    // Column 0 holds nothing under the radios and the check box, and its minimum of three average
    // character widths indents the path and connection fields under their radio.
    interviewsLayout->setColumnMinimumWidth(0, fontMetrics().averageCharWidth() * 3);
    interviewsLayout->setColumnStretch(1, 1);

    // How the volume keeps its paths.
    m_pathFormats = new QButtonGroup(this);
    QRadioButton* relative = MakeControl<QRadioButton>(IDC_PATH_RELATIVE, tr("&Relative"));
    QRadioButton* absolute = MakeControl<QRadioButton>(IDC_PATH_ABSOLUTE, tr("&Absolute"));
    // No network (UNC) form: a path kept as "//server/share/..." is no path that a file can be
    // opened by here, so the volume would lose its source at the next open.
    m_pathFormats->addButton(relative, pelko_wave::PATH_RELATIVE);
    m_pathFormats->addButton(absolute, pelko_wave::PATH_ABSOLUTE);
    relative->setChecked(true);
    auto* formats = new QGroupBox(tr("Path format"));
    auto* formatsLayout = new QHBoxLayout(formats);
    formatsLayout->addWidget(relative);
    formatsLayout->addWidget(absolute);
    formatsLayout->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nameRow);
    layout->addWidget(questions);
    layout->addWidget(interviews);
    layout->addWidget(formats);
    // The stretch keeps the groups at the top when the page is made taller than it needs, as the
    // wizard does when it sizes every page to the tallest.
    layout->addStretch(1);

    // completeChanged makes the wizard call isComplete again, which is how every edit below turns
    // Next on or off.
    const auto changed = [this] { Q_EMIT completeChanged(); };
    connect(m_nameEdit, &QLineEdit::textChanged, this, changed);
    connect(m_questionPath, &QLineEdit::textChanged, this,
            &CNewVolumeSourcePage::OnQuestionPathChanged);
    connect(m_interviewPath, &QLineEdit::textChanged, this, [this] {
        UpdateReasons();
        Q_EMIT completeChanged();
    });
    connect(m_connectionEdit, &QLineEdit::textChanged, this, changed);
    // idClicked comes from the user's clicks and not from setChecked, so only the user's own
    // choice reaches m_userSourceType; a type set by detection through ChooseSourceType leaves it
    // as it was.
    connect(m_sourceTypes, &QButtonGroup::idClicked, this, [this](int type) {
        m_userSourceType = type;
        ChooseSourceType(type);
    });
    connect(m_withQuestionsBox, &QCheckBox::clicked, this, [this] {
        UpdateControls();
        Q_EMIT completeChanged();
    });
    connect(interviewSources, &QButtonGroup::idClicked, this, [this] {
        UpdateControls();
        Q_EMIT completeChanged();
    });
    connect(questionBrowse, &QPushButton::clicked, this, [this] { Browse(m_questionPath); });
    connect(m_interviewBrowse, &QPushButton::clicked, this, [this] { Browse(m_interviewPath); });
    connect(m_connect, &QPushButton::clicked, this, &CNewVolumeSourcePage::OnConnect);
    // Sets the enabled states for the starting checks: with the interviews stored with the
    // questions, both radios, the interview path, its Browse button, its copy box, the connection
    // field and Connect all start disabled.
    UpdateControls();
}

CNewVolumeSourcePage::~CNewVolumeSourcePage() = default;

int CNewVolumeSourcePage::GetReasonLinesHeight() const
{
    // Each line is a row of its group's grid: its text and the spacing above it.
    int height = 0;
    for (const QLabel* reason : {m_questionReason, m_interviewReason}) {
        // The reason's parent is its group box; if that box's layout were not a grid, only the two
        // text lines would be counted.
        const auto* grid = qobject_cast<const QGridLayout*>(reason->parentWidget()->layout());
        // Example: a line spacing of 16 and a grid spacing of 6 give 2 * 16 + 6 = 38 for each
        // reason, 76 for the two.
        height += 2 * reason->fontMetrics().lineSpacing() + (grid ? grid->verticalSpacing() : 0);
    }
    return height;
}

int CNewVolumeSourcePage::GetChosenSourceType() const
{
    // An exclusive group with a button checked from the start always gives one of the source type
    // ids here.
    return m_sourceTypes->checkedId();
}

void CNewVolumeSourcePage::ChooseSourceType(int sourceType)
{
    // An id with no button (such as -1) leaves the radios as they are, but the controls are still
    // updated and completeChanged still sent.
    if (QAbstractButton* radio = m_sourceTypes->button(sourceType))
        radio->setChecked(true);
    UpdateControls();
    Q_EMIT completeChanged();
}

void CNewVolumeSourcePage::UpdateControls()
{
    const bool withQuestions = m_withQuestionsBox->isChecked();
    // Only a ZOZ volume reads its interviews from a database.
    const bool databaseAllowed = GetChosenSourceType() == pelko_wave::SOURCE_ZOZ;
    // Example: a ZOZ volume reading from a database, switched to Triple-S, falls back to the file
    // radio. While the interviews are stored with the questions, the database radio keeps its
    // check, unused; unticking that box runs this again and makes the change then.
    if (!withQuestions && !databaseAllowed && m_fromDatabaseRadio->isChecked())
        m_fromFileRadio->setChecked(true);
    const bool fromFile = m_fromFileRadio->isChecked();
    m_fromFileRadio->setEnabled(!withQuestions);
    m_fromDatabaseRadio->setEnabled(!withQuestions && databaseAllowed);
    m_interviewPath->setEnabled(!withQuestions && fromFile);
    m_interviewBrowse->setEnabled(!withQuestions && fromFile);
    m_copyInterviewBox->setEnabled(!withQuestions && fromFile);
    m_connectionEdit->setEnabled(!withQuestions && !fromFile);
    m_connect->setEnabled(!withQuestions && !fromFile);
    UpdateReasons();
}

void CNewVolumeSourcePage::UpdateReasons()
{
    // A problem with the path itself comes before a read problem, since a read problem belongs to
    // a path that could be opened.
    const QString pathProblem = pelko_wave::SourcePathProblem(m_questionPath->text());
    ShowReason(*m_questionReason, pathProblem.isEmpty() ? m_readProblem : pathProblem);
    // The interview file's line only while the interviews come from that file.
    ShowReason(*m_interviewReason, m_interviewPath->isEnabled()
                                       ? pelko_wave::SourcePathProblem(m_interviewPath->text())
                                       : QString());
}

void CNewVolumeSourcePage::OnQuestionPathChanged()
{
    // A read problem belongs to the old text, so any change to the path clears it and lets Next
    // try again.
    m_readProblem.clear();
    UpdateReasons();
    // A file that shows its format sets the source type; any other path (none, a file that is
    // not there, one that is no questionnaire) shows the user's own choice again, never the type
    // of a file named before.
    const QString path = m_questionPath->text();
    // A path that fails IsReadableFile gets -1 without DetectSourceType being asked, so the user's
    // choice shows again.
    const int detected = IsReadableFile(path) ? qnr::DetectSourceType(path) : -1;
    const int shown = detected >= 0 ? detected : m_userSourceType;
    // Example: the user picks Triple-S, then types the path of a ZOZ file: the radios move to ZOZ;
    // when the path is erased, they go back to Triple-S. ChooseSourceType sends completeChanged
    // itself, so this branch returns before the signal is sent a second time.
    if (shown != GetChosenSourceType()) {
        ChooseSourceType(shown);
        return;
    }
    Q_EMIT completeChanged();
}

void CNewVolumeSourcePage::Browse(QLineEdit* edit)
{
    // Every chooser lists every questionnaire the program reads first; the chosen type gives
    // the default extension only.
    QString extension = LoadString(IDS_ZOZ_EXTENSION);
    // ZOZ's extension stands for ZOZ and for any id the switch doesn't name.
    switch (GetChosenSourceType()) {
    case pelko_wave::SOURCE_TRIPLE_S:
        extension = LoadString(IDS_TRIPLE_S_EXTENSION);
        break;
    case pelko_wave::SOURCE_DIMENSIONS:
        extension = LoadString(IDS_DIMENSIONS_EXTENSION);
        break;
    default:
        break;
    }
    const QString path = GetWindowServices().ChooseFileToOpen(SourceFileFilter(), extension);
    // An empty path from the chooser leaves the field and its reason as they were.
    if (path.isEmpty())
        return;
    // The same questionnaire file chosen again is read again by Next: it may have been mended.
    if (edit == m_questionPath && path == edit->text())
        ForgetReadProblem();
    edit->setText(path);
}

void CNewVolumeSourcePage::ForgetReadProblem()
{
    // Nothing to clear: no reason to update and no signal.
    if (m_readProblem.isEmpty())
        return;
    m_readProblem.clear();
    UpdateReasons();
    Q_EMIT completeChanged();
}

void CNewVolumeSourcePage::OnConnect()
{
    IViewDialogs* dialogs = GetViewDialogs();
    // With no dialogs service, Connect does nothing and the connection stays as it was.
    if (!dialogs)
        return;
    // The dialog shows what was entered before, password included.
    SDBConnection connection{m_connectionString, m_connectionSurveyId};
    const CModalDialogScope modal;
    // A refused dialog keeps the connection that was there before.
    if (dialogs->RunDBConnectionDlg(this, connection) != IDOK)
        return;
    m_connectionSurveyId = connection.SurveyId;
    m_connectionString = connection.ConnectionString;
    // The field's textChanged sends completeChanged, which is how isComplete learns of the new
    // m_connectionString.
    m_connectionEdit->setText(pelko_wave::MaskConnectionPasswords(m_connectionString));
}

bool CNewVolumeSourcePage::isComplete() const
{
    // A name of spaces counts as empty; the question path must pass IsReadableFile; a read problem
    // keeps Next off until it is cleared.
    if (m_nameEdit->text().trimmed().isEmpty() || !IsReadableFile(m_questionPath->text()) ||
        !m_readProblem.isEmpty())
        return false;
    if (m_withQuestionsBox->isChecked())
        return true;
    // Reached only when the interviews are in their own file or in a database, so the check that
    // applies is the one for the radio picked.
    if (m_fromFileRadio->isChecked())
        return IsReadableFile(m_interviewPath->text());
    return !m_connectionString.isEmpty();
}

bool CNewVolumeSourcePage::validatePage()
{
    // Next checks the page again before it reads anything.
    if (!isComplete())
        return false;
    const QString questionPath = m_questionPath->text();
    const int detected = qnr::DetectSourceType(questionPath);
    // The radios follow the file's format before the read, so the type shown is the type read
    // with; a path that shows no format leaves detected at -1, which ReadQuestionnaire refuses.
    if (detected >= 0 && detected != GetChosenSourceType())
        ChooseSourceType(detected);
    if (!ReadQuestionnaire(questionPath, detected)) {
        // The reason is shown, and completeChanged turns Next off now that m_readProblem holds
        // text.
        UpdateReasons();
        Q_EMIT completeChanged();
        m_questionPath->setFocus();
        return false;
    }

    m_name = m_nameEdit->text().trimmed();
    m_sourceType = detected;
    m_pathFormat = m_pathFormats->checkedId();
    m_questionSource = questionPath;
    m_withQuestions = m_withQuestionsBox->isChecked();
    // The database radio counts only when the interviews are not stored with the questions, since
    // a disabled radio may still be checked.
    m_fromDatabase = !m_withQuestions && m_fromDatabaseRadio->isChecked();
    if (m_withQuestions)
        m_interviewSource = questionPath;
    else if (m_fromDatabase)
        m_interviewSource = m_connectionString;
    else
        m_interviewSource = m_interviewPath->text();
    // The survey id is kept only for a database source; otherwise it is 0.
    m_surveyId = m_fromDatabase ? m_connectionSurveyId : 0;
    m_copyQuestionSource = m_copyQuestionBox->isChecked();
    // The copy box counts only for interviews in a file of their own; otherwise it is false
    // whatever its check.
    m_copyInterviewSource = !m_withQuestions && !m_fromDatabase && m_copyInterviewBox->isChecked();
    return true;
}

bool CNewVolumeSourcePage::ReadQuestionnaire(const QString& path, int sourceType)
{
    // A negative type means no questionnaire format was found, so no read is tried.
    if (sourceType < 0) {
        m_readProblem = LoadString(IDS_NOT_A_QUESTIONNAIRE);
        return false;
    }
    // A questionnaire already read from the same path with the same type is kept: no read is done
    // and no warnings are shown again.
    if (m_questionnaire && path == m_readPath && sourceType == m_readType)
        return true;
    // Dropped before the read, so after a failed read GetQuestionnaire returns null and the check
    // above no longer finds a match.
    m_questionnaire.reset();
    const QString kind = pelko_wave::GetSourceKindName(sourceType);
    auto questionnaire = std::make_unique<qnr::CQuestionnaire>();
    QString reason;
    const IWaveApp* app = GetWaveApp();
    const pelko_wave::SQuestionnaireLanguages languages =
        pelko_wave::GetQuestionnaireLanguages(app ? app->GetCampaign() : nullptr);
    if (!pelko_wave::LoadQuestionnaireFromSource(*questionnaire, path, sourceType, languages, 0,
                                                 &reason)) {
        // The reader's reason is shortened to the file's name, as the line stands just under the
        // full path.
        m_readProblem = FormatString(LoadString(IDS_SOURCE_CANNOT_BE_READ),
                                     {kind, ShortenedReason(reason, path)});
        return false;
    }
    // A file read without error but holding no question is refused like a failed read.
    if (questionnaire->GetNbreQuestion() == 0) {
        m_readProblem = FormatString(LoadString(IDS_SOURCE_WITHOUT_QUESTIONS),
                                     {kind, QFileInfo(path).fileName()});
        return false;
    }
    // Kept only once every check has passed, together with the path and type the check above
    // compares.
    m_questionnaire = std::move(questionnaire);
    m_readPath = path;
    m_readType = sourceType;
    // Warnings show only after a real read, never when the kept questionnaire is used again.
    ShowReadWarnings(m_questionnaire->GetWarnings());
    return true;
}

void CNewVolumeSourcePage::ShowReadWarnings(const QStringList& warnings)
{
    // The source is usable, but the reader left something out (a shared list the document
    // lacks, say): the user learns it here, once for this read, before building on it.
    if (warnings.isEmpty())
        return;
    QStringList lines;
    for (const QString& warning : warnings)
        lines << FormatString(LoadString(IDS_SOURCE_WARNING), {warning});
    // One warning line per entry, joined with line breaks, so the user gets a single message box
    // however many warnings there are.
    GetWindowServices().MessageBox(lines.join(QLatin1Char('\n')), MB_OK | MB_ICONWARNING);
}
