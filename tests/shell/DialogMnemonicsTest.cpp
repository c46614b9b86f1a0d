// The keyboard reaches every control: no two controls that a window shows at once share a
// mnemonic (the "&" letter that Alt takes to the control), and Alt with a letter or a digit that no
// enabled control shows, or Alt+Shift with such a letter, types nothing into an edit field. Every
// window of the program is opened the way the program opens it, through its dialog factories and
// its command registrations, and looked at page by page.

#include "ShellTestSupport.h"

#include "app/EngineSettings.h"
#include "app/WaveApp.h"
#include "controls/TreePropSheet.h"
#include "controls/UPDialog.h"
#include "dialogs/CheckForDuplicatesDlg.h"
#include "dialogs/DialogControls.h"
#include "dialogs/DialogMnemonicKeys.h"
#include "dialogs/NewVolumeSourcePage.h"
#include "dialogs/ProgressDlg.h"
#include "dialogs/ReportDlg.h"
#include "dialogs/ShellDialogs.h"
#include "menus/CommandRegistry.h"
#include "model/Campaign.h"
#include "model/Guid.h"
#include "model/Modality.h"
#include "model/Question.h"
#include "model/QuestionnaireLoading.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "platform/ProgressThreadData.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/Differences.h"
#include "reconcile/SourceComparison.h"
#include "res/CommandIds.h"
#include "shell/MainFrame.h"
#include "shell/ShellApp.h"
#include "shell/WindowProgram.h"
#include "support/views/SampleCampaign.h"
#include "views/ViewDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWizard>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

using namespace pelko_wave;

namespace {

// A control that Alt and a letter reach, as the window shows it.
struct SMnemonic
{
    QKeySequence Key;
    QString Text;
    bool Enabled = true;
};

// The text of a standard button of a button box as the desktops that give such buttons a
// mnemonic write it ("&OK", "&Cancel"); the text as it stands when it has one already.
QString StandardButtonText(const QAbstractButton& button)
{
    const auto* box = qobject_cast<const QDialogButtonBox*>(button.parentWidget());
    const QString text = button.text();
    if (!box ||
        box->standardButton(const_cast<QAbstractButton*>(&button)) == QDialogButtonBox::NoButton ||
        text.isEmpty() || !QKeySequence::mnemonic(text).isEmpty())
        return text;
    return QLatin1Char('&') + text;
}

// The mnemonics of the controls that the window shows now: its visible buttons (push buttons,
// check boxes, radio buttons; a button box's standard buttons with the first letter that some
// desktops underline), labels with a buddy, group boxes and tabs.
std::vector<SMnemonic> ShownMnemonics(const QWidget& window)
{
    std::vector<SMnemonic> shown;
    const QWidget* widget = nullptr;
    const auto add = [&shown, &widget](const QString& text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty())
            shown.push_back({key, text, widget->isEnabled()});
    };
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        widget = child;
        if (widget->window() != &window || !widget->isVisibleTo(&window))
            continue;
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            add(StandardButtonText(*button));
        else if (const auto* label = qobject_cast<const QLabel*>(widget); label && label->buddy())
            add(label->text());
        else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
            add(group->title());
        else if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i));
        }
    }
    return shown;
}

// Every two controls that the window shows now with one mnemonic, named with the window.
QStringList MnemonicClashes(const QWidget& window)
{
    const std::vector<SMnemonic> shown = ShownMnemonics(window);
    QStringList clashes;
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            if (shown[i].Key == shown[j].Key)
                clashes << QStringLiteral("%1 (%2): \"%3\" and \"%4\" share %5")
                               .arg(window.windowTitle(),
                                    QLatin1String(window.metaObject()->className()), shown[i].Text,
                                    shown[j].Text, shown[i].Key.toString(QKeySequence::NativeText));
        }
    }
    return clashes;
}

// Presses Alt with each letter and digit that no enabled control of the window shows (its control
// greyed or hidden, or none has it), and Alt+Shift with each such letter, in each edit field that
// the window shows and that takes text: what any of them typed, named with the window and the
// field. The field's text is put back.
QStringList AltLettersTyped(QWidget& window)
{
    QList<QKeySequence> taken;
    for (const SMnemonic& shown : ShownMnemonics(window))
        if (shown.Enabled)
            taken << shown.Key;
    struct SPress
    {
        char Key;
        Qt::KeyboardModifiers Modifiers;
    };
    std::vector<SPress> presses;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        // Alt alone gives the small letter; with Shift the capital.
        presses.push_back({char(letter - 'A' + 'a'), Qt::AltModifier});
        presses.push_back({letter, Qt::AltModifier | Qt::ShiftModifier});
    }
    for (char digit = '0'; digit <= '9'; ++digit)
        presses.push_back({digit, Qt::AltModifier});
    QStringList typed;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->window() != &window || !widget->isVisibleTo(&window) || !widget->isEnabled())
            continue;
        auto* line = qobject_cast<QLineEdit*>(widget);
        auto* text = qobject_cast<QTextEdit*>(widget);
        auto* plain = qobject_cast<QPlainTextEdit*>(widget);
        if (line ? line->isReadOnly() : text ? text->isReadOnly() : !plain || plain->isReadOnly())
            continue;
        const auto read = [&] {
            return line ? line->text() : text ? text->toPlainText() : plain->toPlainText();
        };
        const QString before = read();
        for (const SPress& press : presses) {
            const auto key = Qt::Key(QChar(press.Key).toUpper().unicode());
            if (taken.contains(QKeySequence(Qt::ALT | key)))
                continue;
            QTest::keyClick(widget, press.Key, press.Modifiers);
            if (read() == before)
                continue;
            typed << QStringLiteral("%1 (%2): %3 typed into %4 \"%5\"")
                         .arg(window.windowTitle(), QLatin1String(window.metaObject()->className()),
                              QKeySequence(press.Modifiers | key).toString(),
                              QLatin1String(widget->metaObject()->className()), read());
            if (line)
                line->setText(before);
            else if (text)
                text->setPlainText(before);
            else
                plain->setPlainText(before);
        }
    }
    return typed;
}

// What a user gives a wizard's page so that Next takes the wizard on: the new-volume wizard's
// source page needs a name and a questionnaire file.
void FillPage(QWizardPage& page)
{
    if (!qobject_cast<CNewVolumeSourcePage*>(&page))
        return;
    auto* name = FindControl<QLineEdit>(page, CNewVolumeSourcePage::IDC_NAME);
    auto* path = FindControl<QLineEdit>(page, CNewVolumeSourcePage::IDC_QUESTION_PATH);
    ASSERT_TRUE(name && path);
    name->setText(QStringLiteral("Web"));
    path->setText(QStringLiteral(PLIM_SOURCE_DIR "/samples/wave2.sss"));
}

// The clashes of every page of the window: each page of a wizard (filled in and left with Next),
// of a tree property sheet and of a tab widget in turn. `pages` receives each page's name, `typed`
// what Alt with a letter that no enabled control of the page shows typed into its edit fields.
QStringList ClashesOfEveryPage(QWidget& window, QStringList& pages, QStringList& typed)
{
    QStringList clashes;
    const auto look = [&] {
        QApplication::processEvents();
        pages << window.windowTitle();
        clashes << MnemonicClashes(window);
        typed << AltLettersTyped(window);
    };
    if (auto* wizard = qobject_cast<QWizard*>(&window)) {
        for (;;) {
            look();
            if (wizard->nextId() == -1)
                break;
            const int shown = wizard->currentId();
            FillPage(*wizard->currentPage());
            wizard->next();
            if (wizard->currentId() == shown) {
                clashes
                    << QStringLiteral("%1: Next did not leave the page").arg(window.windowTitle());
                break;
            }
        }
    } else if (auto* sheet = qobject_cast<TreePropSheet::CTreePropSheet*>(&window)) {
        for (int i = 0; i < sheet->GetPageCount(); ++i) {
            if (!sheet->SetActivePage(i))
                clashes << QStringLiteral("%1: page %2 cannot be shown")
                               .arg(window.windowTitle())
                               .arg(i);
            look();
        }
    } else {
        look();
    }
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(&window))
            continue;
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            look();
        }
    }
    return clashes;
}

// Looks at every modal window that comes up, page by page, as soon as it may be closed, and
// closes it: a dialog that works when it opens (the duplicate search) once its work is done.
class CModalWindowWatcher
{
public:
    CModalWindowWatcher()
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { LookAtTheModalWindow(); });
        m_poll.start();
    }

    // The windows looked at (their class names) and the pages seen, since the last call.
    QStringList TakeWindows() { return std::exchange(m_windows, {}); }
    QStringList TakePages() { return std::exchange(m_pages, {}); }
    QStringList Clashes;
    QStringList Typed;

private:
    void LookAtTheModalWindow()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || m_handled.contains(dialog))
            return;
        if (const auto* duplicates = qobject_cast<CCheckForDuplicatesDlg*>(dialog);
            duplicates && duplicates->IsSearching())
            return;
        m_handled.insert(dialog);
        m_windows << QLatin1String(dialog->metaObject()->className());
        Clashes << ClashesOfEveryPage(*dialog, m_pages, Typed);
        // A progress dialog ends when its procedure, asked to stop, has stopped.
        if (qobject_cast<CUPDialog*>(dialog))
            dialog->reject();
        else
            dialog->done(QDialog::Rejected);
        m_handled.remove(dialog);
    }

    QTimer m_poll;
    QSet<QDialog*> m_handled;
    QStringList m_windows;
    QStringList m_pages;
};

// The top-level window of the class on screen, the last one made.
template <class Window> Window* ShownWindow()
{
    Window* found = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible())
            found = window;
    }
    return found;
}

// A campaign question matched in the volume with its source question, and a response of it with
// its source response, each with their differences.
void FindMatchedPair(CWaveApp& app, CVolume& volume, SQuestionDiffsDlgRequest& question,
                     SModalityDiffsDlgRequest& response)
{
    ASSERT_TRUE(EnsureVolumeQuestionnaire(volume));
    const qnr::CQuestionnaire& questionnaire = volume.GetQuestionnaire();
    const CCampaign& campaign = *app.GetCampaign();
    const SDifferenceSettings settings = GetDifferenceSettings(app);
    for (int i = 0; i < campaign.GetQuestionCount() && !response.CampaignModality; ++i) {
        const CQuestion& campaignQuestion = *campaign.GetQuestion(i);
        QString sourceId;
        if (!volume.GetQuestionSourceId(volume.GetVolumeId(), campaignQuestion.GetQuestionId(),
                                        sourceId))
            continue;
        const qnr::CQuestion* source = questionnaire.FindQuestionById(sourceId.toInt());
        if (!source)
            continue;
        if (!question.CampaignQuestion) {
            question.CampaignQuestion = &campaignQuestion;
            question.SourceQuestion = source;
            question.WaveId = volume.GetWave()->GetWaveId();
            question.VolumeId = volume.GetVolumeId();
            GetQuestionDifferences(settings, campaignQuestion, *source, question.Differences);
        }
        QMap<int, QString> responses;
        volume.CollectModalitySourceIds(volume.GetVolumeId(), campaignQuestion.GetQuestionId(),
                                        responses, true);
        for (auto it = responses.cbegin(); it != responses.cend(); ++it) {
            const CModality* modality = campaign.GetModalityById(it.key());
            const qnr::CModalite* sourceModality = source->FindModaliteById(it.value().toInt());
            if (modality && sourceModality) {
                response.CampaignModality = modality;
                response.SourceModality = sourceModality;
                GetModalityDifferences(settings, *modality, *sourceModality, response.Differences);
                break;
            }
        }
    }
    ASSERT_NE(question.CampaignQuestion, nullptr);
    ASSERT_NE(response.CampaignModality, nullptr);
}

// The window program on the sample campaign.
class DialogMnemonics : public shell_test::CShellTest
{
protected:
    DialogMnemonics()
    {
        m_app.SetStartupPause(std::chrono::milliseconds(0));
        m_app.SetWindowProgram([this](CWaveApp& app) { return m_program.Start(app); });
    }
    ~DialogMnemonics() override { m_program.End(); }

    CWindowProgram m_program;
};

// A procedure that works until it is asked to stop.
bool WorkUntilCancelled(CUPDialogUserProcData& data)
{
    while (!data.IsCancelled())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return false;
}

} // namespace

// The check itself: which controls count, on a small window of each kind of control.
TEST(MnemonicClashes, TheControlsShownWithOneLetterClash)
{
    struct SCase
    {
        const char* What;
        std::function<void(QWidget&)> Build; // adds controls beside a "&Next >" button
        int Clashes;
    };
    const SCase cases[] = {
        {"a label with a buddy",
         [](QWidget& window) {
             auto* label = new QLabel(QStringLiteral("Volume &name:"), &window);
             label->setBuddy(new QLineEdit(&window));
         },
         1},
        {"a label without a buddy",
         [](QWidget& window) { new QLabel(QStringLiteral("Volume &name:"), &window); }, 0},
        {"another case of the letter",
         [](QWidget& window) { new QCheckBox(QStringLiteral("&new"), &window); }, 1},
        {"a group box", [](QWidget& window) { new QGroupBox(QStringLiteral("&Notes"), &window); },
         1},
        {"an ampersand written as it is",
         [](QWidget& window) { new QCheckBox(QStringLiteral("&&Not a mnemonic"), &window); }, 0},
        {"another letter", [](QWidget& window) { new QCheckBox(QStringLiteral("Co&py"), &window); },
         0},
        {"a hidden control",
         [](QWidget& window) { (new QPushButton(QStringLiteral("&None"), &window))->hide(); }, 0},
        {"a control of another window",
         [](QWidget& window) {
             auto* other = new QWidget(&window, Qt::Window);
             new QPushButton(QStringLiteral("&None"), other);
             other->show();
         },
         0},
        {"a standard button without a mnemonic of its own",
         [](QWidget& window) {
             (new QDialogButtonBox(QDialogButtonBox::Cancel, &window))
                 ->button(QDialogButtonBox::Cancel)
                 ->setText(QStringLiteral("No"));
         },
         1},
        {"two more of the letter",
         [](QWidget& window) {
             new QCheckBox(QStringLiteral("&Not using inheritance"), &window);
             new QPushButton(QStringLiteral("Co&nnect..."), &window);
         },
         3},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.What);
        QWidget window;
        window.setWindowTitle(QStringLiteral("Window"));
        new QPushButton(QStringLiteral("&Next >"), &window);
        c.Build(window);
        window.show();
        const QStringList clashes = MnemonicClashes(window);
        EXPECT_EQ(clashes.size(), c.Clashes) << qPrintable(clashes.join('\n'));
        if (c.Clashes == 1) {
            EXPECT_TRUE(clashes[0].startsWith(QStringLiteral("Window (QWidget): \"")) &&
                        clashes[0].contains(QStringLiteral("\"&Next >\"")))
                << qPrintable(clashes[0]);
        }
    }
}

namespace {

// A dialog of buttons given by each test above three kinds of edit field, with the application's
// filter of Alt keys installed for as long as the test runs.
class DialogMnemonicKeys : public ::testing::Test
{
protected:
    struct SField
    {
        const char* What;
        QWidget* Widget;
        std::function<QString()> Text;
    };

    DialogMnemonicKeys() { qApp->installEventFilter(&m_keys); }
    ~DialogMnemonicKeys() override { qApp->removeEventFilter(&m_keys); }

    QPushButton* AddButton(const QString& text)
    {
        auto* button = new QPushButton(text);
        m_layout->addWidget(button);
        return button;
    }

    // Adds the fields below the buttons and shows the dialog active; false when it does not
    // become the active window.
    bool Show()
    {
        for (QWidget* widget : std::initializer_list<QWidget*>{m_line, m_plain, m_combo})
            m_layout->addWidget(widget);
        m_combo->setEditable(true);
        m_combo->setEditText(QStringLiteral("DSN=panel"));
        m_dialog.show();
        m_dialog.activateWindow();
        return QTest::qWaitFor([this] { return QApplication::activeWindow() == &m_dialog; });
    }

    std::vector<SField> Fields() const
    {
        return {{"a line", m_line, [line = m_line] { return line->text(); }},
                {"a text", m_plain, [plain = m_plain] { return plain->toPlainText(); }},
                {"an editable list", m_combo, [combo = m_combo] { return combo->currentText(); }}};
    }

private:
    CDialogMnemonicKeys m_keys;
    QDialog m_dialog;
    QVBoxLayout* m_layout = new QVBoxLayout(&m_dialog);
    QLineEdit* m_line = new QLineEdit(QStringLiteral("folder.sss"), &m_dialog);
    QPlainTextEdit* m_plain = new QPlainTextEdit(QStringLiteral("notes"), &m_dialog);
    QComboBox* m_combo = new QComboBox(&m_dialog);
};

} // namespace

// In a dialog, Alt with a letter that no enabled, shown control holds reaches no control and types
// nothing into the edit field that has the focus, whatever kind of field; the letter of an enabled
// control still reaches it, and the letter without Alt types.
TEST_F(DialogMnemonicKeys, AltWithALetterThatNoEnabledControlHoldsTypesNothing)
{
    AddButton(QStringLiteral("&Next >"))->setEnabled(false);
    QPushButton* back = AddButton(QStringLiteral("< &Back"));
    QPushButton* open = AddButton(QStringLiteral("&Open"));
    int opened = 0;
    QObject::connect(open, &QPushButton::clicked, [&opened] { ++opened; });
    ASSERT_TRUE(Show());
    back->hide();

    for (const SField& field : Fields()) {
        SCOPED_TRACE(field.What);
        field.Widget->setFocus();
        const QString before = field.Text();
        // N: greyed; B: hidden; X: no control.
        for (const Qt::Key key : {Qt::Key_N, Qt::Key_B, Qt::Key_X}) {
            QTest::keyClick(field.Widget, key, Qt::AltModifier);
            EXPECT_EQ(field.Text(), before) << QKeySequence(key).toString().toStdString();
        }
        const int openedBefore = opened;
        QTest::keyClick(field.Widget, Qt::Key_O, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return opened == openedBefore + 1; }, 2000));
        EXPECT_EQ(field.Text(), before);
        // Without Alt the letter is typed, where the field's cursor stands, and so it is with Ctrl
        // and Alt, which is how some keyboards give AltGr.
        field.Widget->setFocus();
        QTest::keyClick(field.Widget, Qt::Key_N);
        EXPECT_EQ(field.Text().size(), before.size() + 1);
        EXPECT_EQ(field.Text().count(QLatin1Char('n')), before.count(QLatin1Char('n')) + 1);
        QTest::keyClick(field.Widget, Qt::Key_N, Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(field.Text().size(), before.size() + 2);
    }
}

// Alt+Shift with a letter and Alt with a digit, or with both, that no enabled control of a dialog
// holds type nothing into its edit field, whatever kind of field; the digit of an enabled control
// still reaches it.
TEST_F(DialogMnemonicKeys, AltShiftWithALetterAndAltWithADigitThatNoControlHoldsTypeNothing)
{
    AddButton(QStringLiteral("&Next >"))->setEnabled(false);
    QPushButton* wave = AddButton(QStringLiteral("Wave &2"));
    int waves = 0;
    QObject::connect(wave, &QPushButton::clicked, [&waves] { ++waves; });
    ASSERT_TRUE(Show());

    struct SPress
    {
        char Key;
        Qt::KeyboardModifiers Modifiers;
    };
    const Qt::KeyboardModifiers altShift = Qt::AltModifier | Qt::ShiftModifier;
    // X, 5 and 0: no control; N: greyed; " and !: Shift with 2 and 1, as a keyboard gives them.
    const SPress presses[] = {{'X', altShift},        {'N', altShift}, {'5', Qt::AltModifier},
                              {'0', Qt::AltModifier}, {'"', altShift}, {'!', altShift}};
    for (const SField& field : Fields()) {
        SCOPED_TRACE(field.What);
        field.Widget->setFocus();
        const QString before = field.Text();
        for (const SPress& press : presses) {
            QTest::keyClick(field.Widget, press.Key, press.Modifiers);
            EXPECT_EQ(field.Text(), before) << press.Key;
        }
        const int wavesBefore = waves;
        QTest::keyClick(field.Widget, '2', Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return waves == wavesBefore + 1; }, 2000));
        EXPECT_EQ(field.Text(), before);
        // Without Alt the digit and the capital are typed.
        field.Widget->setFocus();
        QTest::keyClick(field.Widget, '5');
        QTest::keyClick(field.Widget, 'X', Qt::ShiftModifier);
        EXPECT_EQ(field.Text().size(), before.size() + 2);
        EXPECT_TRUE(field.Text().contains(QStringLiteral("5X"))) << qPrintable(field.Text());
    }
}

// Every dialog of the program: those its commands' registrations open, those of the application's
// dialog factory and of the views' dialog calls, the About box, the report and progress windows.
// No two controls of a page share a mnemonic, and Alt with a letter that no enabled control of the
// page shows types nothing into its edit fields.
TEST_F(DialogMnemonics, NoTwoControlsOfAWindowShareAMnemonicAndNoOtherAltLetterTypes)
{
    const QString file = Path(QStringLiteral("sample.duv"));
    m_app.CreateCampaignObjects(nullptr, nullptr);
    QString error;
    ASSERT_TRUE(sample_campaign::BuildSampleCampaign(m_app, file, error)) << qPrintable(error);
    ASSERT_TRUE(m_app.InitInstance({file}));
    CShellApp& shell = *m_program.GetShell();
    QWidget* frame = shell.GetMainFrame();
    CCampaign& campaign = *m_app.GetCampaign();
    ASSERT_EQ(campaign.GetWaveCount(), 3);
    CWave& summer = *campaign.GetWave(1);
    IViewDialogs* views = GetViewDialogs();
    ASSERT_NE(views, nullptr);
    IShellDialogs& dialogs = shell.GetDialogs();

    CModalWindowWatcher watcher;
    QStringList pages;
    // Opens one window with the call and looks at it: it must show.
    const auto open = [&](const QString& what, const std::function<void()>& call) {
        SCOPED_TRACE(what.toStdString());
        call();
        QApplication::processEvents();
        const QStringList windows = watcher.TakeWindows();
        EXPECT_FALSE(windows.isEmpty()) << "no window came up";
        pages << watcher.TakePages();
    };

    // The dialogs the commands' registrations open.
    for (const SCommandRegistration& command : CCommandRegistry::Instance().GetRegistrations()) {
        if (command.OpenDialog)
            open(QStringLiteral("command %1").arg(command.Id),
                 [&] { dialogs.RunCommandDialog(command.Id, frame); });
    }
    // The application's dialog factory.
    open(QStringLiteral("options"), [&] {
        SOptionsSheetRecords records;
        records.Language = m_app.GetLanguageSettings();
        records.Environment = m_app.GetEnvironmentSettings();
        dialogs.RunOptionsSheet(frame, records);
    });
    open(QStringLiteral("languages"), [&] {
        int defaultIndex = 0;
        int currentIndex = 0;
        dialogs.RunLanguagesDialog(frame, defaultIndex, currentIndex);
    });
    open(QStringLiteral("validation"), [&] {
        dialogs.RunValidationDialog(frame, SSourceComparisonLists(),
                                    QStringLiteral("<html><body><p>Report</p></body></html>"));
    });
    open(QStringLiteral("about"), [&] { shell.GetActions().Execute(ID_APP_ABOUT); });

    // The views' dialog calls.
    open(QStringLiteral("new wave"), [&] {
        SNewWaveDlgValues values;
        views->RunNewWaveDlg(frame, values);
    });
    open(QStringLiteral("new volume"), [&] {
        SNewVolumeWizardInput input;
        input.Campaign = &campaign;
        input.Wave = &summer;
        SNewVolumeWizardResult result;
        views->RunNewVolumeWizard(frame, input, result);
    });
    open(QStringLiteral("database connection"), [&] {
        SDBConnection connection;
        views->RunDBConnectionDlg(frame, connection);
    });
    open(QStringLiteral("re-reconciliation"), [&] {
        SReReconciliationOptions options;
        views->RunReReconciliationOptionsDlg(frame, options);
    });
    for (const int mode :
         {CAPTION_LIBRARY_EDIT, CAPTION_LIBRARY_APPLY, CAPTION_LIBRARY_RECONCILE}) {
        for (const bool propose : {false, true}) {
            open(QStringLiteral("caption libraries %1%2").arg(mode).arg(propose ? " proposed" : ""),
                 [&] {
                     SCaptionLibraryDlgRequest request;
                     request.Mode = mode;
                     request.ProposeCaptions = propose;
                     request.FirstCaption = QStringLiteral("Yes");
                     request.SecondCaption = QStringLiteral("Yes, sure");
                     views->RunCaptionLibraryDlg(frame, request);
                 });
        }
    }
    open(QStringLiteral("languages of the property pane"), [&] {
        int defaultPosition = 0;
        int currentPosition = 0;
        views->RunLanguagesDialog(frame, defaultPosition, currentPosition);
    });
    for (const int kind : {0, 1}) {
        open(QStringLiteral("matching methods %1").arg(kind), [&] {
            QList<quint32> methods{1, 2};
            views->RunMatchingMethodDialog(frame, kind, methods);
        });
    }
    SQuestionDiffsDlgRequest question;
    SModalityDiffsDlgRequest response;
    FindMatchedPair(m_app, *summer.GetVolume(0), question, response);
    open(QStringLiteral("question differences"), [&] {
        CDiffsDlgResults results;
        views->RunQuestionDiffsDlg(frame, question, results);
    });
    open(QStringLiteral("response differences"), [&] {
        CDiffsDlgResults results;
        views->RunModalityDiffsDlg(frame, response, results);
    });
    open(QStringLiteral("update"), [&] {
        SFixAllDlgData data;
        data.WaveId = summer.GetWaveId();
        ASSERT_TRUE(CreateGuid(data.GroupId));
        views->RunFixAllDlg(frame, data);
    });
    open(QStringLiteral("find question"), [&] {
        SFindQuestionRequest request;
        request.WaveId = summer.GetWaveId();
        SFindQuestionChoice choice;
        views->RunFindQuestionDlg(frame, request, choice);
    });

    // The windows of the window services: a report, a progress window and a progress dialog.
    IWindowServices& windows = GetWindowServices();
    windows.ShowReport(QStringLiteral("Report"), REPORT_SUMMARY,
                       QStringLiteral("<html><body><p>Report</p></body></html>"));
    CReportDlg* report = ShownWindow<CReportDlg>();
    ASSERT_NE(report, nullptr);
    QStringList typed;
    QStringList clashes = ClashesOfEveryPage(*report, pages, typed);
    report->close();
    {
        std::unique_ptr<IProgressWindow> progress =
            windows.CreateProgressDlg(QStringLiteral("Progress"), QStringLiteral("Working"), 10);
        CProgressDlg* shown = ShownWindow<CProgressDlg>();
        ASSERT_NE(shown, nullptr);
        clashes << ClashesOfEveryPage(*shown, pages, typed);
    }
    open(QStringLiteral("progress dialog"), [&] {
        CUPDialogUserProcData data;
        data.Proc = &WorkUntilCancelled;
        windows.RunProgressDialog(QStringLiteral("Working"), true, 10, data);
    });

    clashes << watcher.Clashes;
    EXPECT_TRUE(clashes.isEmpty()) << qPrintable(clashes.join('\n'));
    typed << watcher.Typed;
    EXPECT_TRUE(typed.isEmpty()) << qPrintable(typed.join('\n'));
    // Each of the wizard's pages and of the options' pages was seen.
    for (const QString& page :
         {QStringLiteral("New Volume Source"), QStringLiteral("New Volume Inheritance"),
          QStringLiteral("New Volume Matching"), QStringLiteral("Options")})
        EXPECT_TRUE(pages.contains(page)) << qPrintable(page);
    EXPECT_GE(pages.count(QStringLiteral("Options")), 6);
    m_program.End();
    EXPECT_EQ(m_app.ExitInstance(), 0);
}
