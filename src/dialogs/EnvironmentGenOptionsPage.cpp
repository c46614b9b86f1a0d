/*
 * Builds the Environment::General options page: language choices, the recent list's two numbers
 * with Clear List, the captions library path with Browse, and the options source with Export. The
 * number edits and the library path write to CEnvironmentSettings as they change, while the
 * language choices are written only when the page is left. OnInitDialog loads every control from
 * the two settings objects, and OnKillActive stores the language choices and shows the numbers
 * again as the settings now hold them. Clear List and Export call the optional actions passed in
 * and are disabled when those are not set.
 */
#include "dialogs/EnvironmentGenOptionsPage.h"

#include "dialogs/DialogControls.h"
#include "platform/WindowServices.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The numbers the environment settings take (CEnvironmentSettings).
constexpr int kMaxRecentFiles = 16;
constexpr int kMaxPathLength = 260;

// The edit's leading digits as a number; 0 when it has none.
int LeadingNumber(const QString& text)
{
    // Counts the run of digits at the start and converts only that run. For example, "12" gives
    // 12, while "" or "x3" gives 0. An edit emptied while the user deletes its text therefore
    // stores 0.
    qsizetype digits = 0;
    while (digits < text.size() && text[digits].isDigit())
        ++digits;
    return digits == 0 ? 0 : text.left(digits).toInt();
}

} // namespace

CEnvironmentGenOptionsPage::CEnvironmentGenOptionsPage(CLanguageSettings& language,
                                                       CEnvironmentSettings& environment,
                                                       SEnvironmentPageActions actions,
                                                       QWidget* parent)
    : COptionsPage(tr("Environment::General"), parent), m_language(language),
      m_environment(environment), m_actions(std::move(actions))
{
    setProperty("controlId", int(IDD));

    auto* languages = new QGroupBox(tr("Languages"), this);
    m_currentLanguage = MakeControl<QRadioButton>(
        IDC_SOURCE_CURRENT_LANGUAGE,
        tr("Show source items in the current language of the campaign"), languages);
    m_volumeLanguage = MakeControl<QRadioButton>(
        IDC_SOURCE_VOLUME_LANGUAGE,
        tr("Show source items in the default language specified for each volume"), languages);
    auto* sourceItems = new QButtonGroup(this);
    sourceItems->addButton(m_currentLanguage, 0);
    sourceItems->addButton(m_volumeLanguage, 1);
    m_compareDefaultOnly = MakeControl<QCheckBox>(
        IDC_COMPARE_DEFAULT_ONLY, tr("Compare captions for the campaign default language, only"),
        languages);
    auto* languagesLayout = new QVBoxLayout(languages);
    languagesLayout->addWidget(m_currentLanguage);
    languagesLayout->addWidget(m_volumeLanguage);
    languagesLayout->addWidget(m_compareDefaultOnly);

    auto* recent = new QGroupBox(tr("Recently used list"), this);
    const auto makeNumberEdit = [recent](int id, int top) {
        auto* edit = MakeControl<QLineEdit>(id, recent);
        // Digits only, and no more than the setting can take.
        edit->setValidator(new QIntValidator(0, top, edit));
        edit->setAlignment(Qt::AlignRight);
        // The edit is wide enough for five digits plus a small margin, whatever the font.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
        return edit;
    };
    m_recentFiles = makeNumberEdit(IDC_RECENT_FILES, kMaxRecentFiles);
    m_pathLength = makeNumberEdit(IDC_PATH_LENGTH, kMaxPathLength);
    m_clearList = MakeControl<QPushButton>(IDC_CLEAR_LIST, tr("C&lear List"), recent);
    auto* recentLayout = new QGridLayout(recent);
    recentLayout->addWidget(m_recentFiles, 0, 0);
    recentLayout->addWidget(new QLabel(tr("items shown in the recently used list"), recent), 0, 1);
    recentLayout->addWidget(m_pathLength, 1, 0);
    recentLayout->addWidget(new QLabel(tr("filepath length in the recently used list"), recent), 1,
                            1);
    // Clear List sits beside the first row, in a third column. Column 1 stretches so the labels
    // take any spare width.
    recentLayout->addWidget(m_clearList, 0, 2, Qt::AlignRight);
    recentLayout->setColumnStretch(1, 1);

    auto* library = new QGroupBox(tr("Captions library"), this);
    m_captionLibrary = MakeControl<QLineEdit>(IDC_CAPTION_LIBRARY, library);
    auto* browse = MakeControl<QPushButton>(IDC_BROWSE, tr("&Browse..."), library);
    auto* libraryLayout = new QHBoxLayout(library);
    libraryLayout->addWidget(m_captionLibrary, 1);
    libraryLayout->addWidget(browse);

    auto* source = new QGroupBox(tr("Options source"), this);
    m_optionsSource = MakeControl<QLabel>(IDC_OPTIONS_SOURCE, QString(), source);
    m_export = MakeControl<QPushButton>(IDC_EXPORT, tr("&Export..."), source);
    m_export->setToolTip(LoadString(IDS_EXPORT_OPTIONS_TIP));
    auto* sourceLayout = new QHBoxLayout(source);
    sourceLayout->addWidget(m_optionsSource, 1);
    sourceLayout->addWidget(m_export);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(languages);
    layout->addWidget(recent);
    layout->addWidget(library);
    layout->addWidget(source);
    layout->addStretch(1);

    // A button is usable only when its action was given. The handlers check the action again
    // before calling it.
    m_clearList->setEnabled(bool(m_actions.ClearRecentFiles));
    m_export->setEnabled(bool(m_actions.ExportOptions));
    // textEdited reports only the user's typing, not setText, so reloading the numbers in
    // OnInitDialog or OnKillActive does not write them back. The library path uses textChanged
    // instead, so OnBrowse's setText and the initial load also reach the setting.
    connect(m_recentFiles, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_environment.SetMRUSize(LeadingNumber(text)); });
    connect(m_pathLength, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_environment.SetMRUFileNameLength(LeadingNumber(text));
    });
    connect(m_captionLibrary, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_environment.SetCaptionsLibraryPath(text); });
    connect(browse, &QPushButton::clicked, this, &CEnvironmentGenOptionsPage::OnBrowse);
    connect(m_clearList, &QPushButton::clicked, this, &CEnvironmentGenOptionsPage::OnClearList);
    connect(m_export, &QPushButton::clicked, this, &CEnvironmentGenOptionsPage::OnExport);
}

void CEnvironmentGenOptionsPage::OnInitDialog()
{
    // Source items 0 and 1 pick the two buttons. Any other value leaves both unchecked, and
    // OnKillActive then writes no value for them.
    m_currentLanguage->setChecked(m_language.GetSourceItems() == 0);
    m_volumeLanguage->setChecked(m_language.GetSourceItems() == 1);
    m_compareDefaultOnly->setChecked(m_language.GetCompareCaptionsInDefaultLangOnly() != 0);
    m_recentFiles->setText(QString::number(m_environment.GetMRUSize()));
    m_pathLength->setText(QString::number(m_environment.GetMRUFileNameLength()));
    m_captionLibrary->setText(m_environment.GetCaptionsLibraryPath());
    m_optionsSource->setText(
        LoadString(m_actions.GlobalOptionsInUse ? IDS_GLOBAL_OPTIONS : IDS_LOCAL_OPTIONS));
}

bool CEnvironmentGenOptionsPage::OnKillActive()
{
    // Before OnInitDialog has filled the controls, they hold no loaded values, so nothing is
    // written from them.
    if (!IsInitialised())
        return true;
    if (m_currentLanguage->isChecked())
        m_language.SetSourceItems(0);
    else if (m_volumeLanguage->isChecked())
        m_language.SetSourceItems(1);
    m_language.SetCompareCaptionsInDefaultLangOnly(m_compareDefaultOnly->isChecked() ? 1 : 0);
    // Shows the numbers as the settings hold them after the setters ran. For example, an emptied
    // edit that stored 0 now shows "0" instead of staying blank.
    m_recentFiles->setText(QString::number(m_environment.GetMRUSize()));
    m_pathLength->setText(QString::number(m_environment.GetMRUFileNameLength()));
    return true;
}

void CEnvironmentGenOptionsPage::OnBrowse()
{
    // An empty path means no file was chosen, so the library path stays as it was.
    const QString path = GetWindowServices().ChooseFileToOpen(QString(), QString());
    if (!path.isEmpty())
        m_captionLibrary->setText(path);
}

void CEnvironmentGenOptionsPage::OnClearList()
{
    if (!m_actions.ClearRecentFiles)
        return;
    m_actions.ClearRecentFiles();
    // The list is cleared through the action and not through the settings, and the button stays
    // off for the rest of the page's life.
    m_clearList->setEnabled(false);
}

void CEnvironmentGenOptionsPage::OnExport()
{
    if (!m_actions.ExportOptions)
        return;
    IWindowServices& windows = GetWindowServices();
    const QString path = windows.ChooseFileToSave(LoadString(IDS_LOCAL_OPTIONS_FILE),
                                                  LoadString(IDS_OPTIONS_FILE_FILTER),
                                                  LoadString(IDS_OPTIONS_FILE_EXTENSION));
    // An empty path means the save dialog was cancelled, so nothing is exported and no warning is
    // shown.
    if (path.isEmpty())
        return;
    // The action reports failure by returning false, and the user is then warned.
    if (!m_actions.ExportOptions(path))
        windows.MessageBox(tr("Unable to export the options."), MB_OK | MB_ICONWARNING);
}
