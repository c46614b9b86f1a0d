/*
 * Drives the new-volume wizard through its source, inheritance and matching pages with simulated
 * clicks, typing and keys, and checks what each page enables, shows and hands back. CWizard wraps
 * one shown sheet and offers page-level steps. The fixture owns the application, its campaign and
 * the scripted window and view-dialog services, which answer prompts, file choosers and connection
 * dialogs from what a test queued and record what was asked. A test builds its input with Input,
 * on a wave from AddEmptyWave or on the sample campaign from BuildSample. It must queue each
 * answer before the click that opens the chooser or dialog.
 */
#include "dialogs/CampaignViewDialogs.h"
#include "dialogs/DialogControls.h"
#include "dialogs/DialogMnemonicKeys.h"
#include "dialogs/DialogPlacement.h"
#include "dialogs/NewVolumeInheritsFromPage.h"
#include "dialogs/NewVolumeMatchingPage.h"
#include "dialogs/NewVolumeSheet.h"
#include "dialogs/NewVolumeSourcePage.h"

#include "app/WaveApp.h"
#include "commands/WaveCommands.h"
#include "controls/ControlDialogs.h"
#include "controls/XListCtrl.h"
#include "model/Campaign.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "res/SourceFileFilter.h"
#include "res/StringTable.h"
#include "storage/DBAccess.h"
#include "support/ScriptedWindowServices.h"
#include "support/views/SampleCampaign.h"
#include "support/views/ScriptedViewDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <vector>

using namespace pelko_wave;

namespace {

// Joins the name to the samples folder under the directory the macro gives. The two literals are
// joined at compile time, the name at run time; Sample("wave1.zoz") names that folder's wave1.zoz.
QString Sample(const char* name)
{
    return QStringLiteral(PLIM_SOURCE_DIR "/samples/") + QString::fromLatin1(name);
}

// The wizard on a campaign, shown on its first page.
class CWizard
{
public:
    // The input is set before the sheet is shown. Processing the pending events afterwards lets
    // the first page's enabled and checked states settle before a test reads them.
    explicit CWizard(const SNewVolumeWizardInput& input)
    {
        sheet.SetInput(input);
        // A fixed size gives every wizard of these tests the same layout for clicks at computed
        // points.
        sheet.resize(640, 620);
        sheet.show();
        QApplication::processEvents();
    }

    // Finds a control of the sheet by its dialog ID and type; a missing one is reported, with its
    // ID, as a failed expectation.
    template <class T> T& Control(int id)
    {
        T* control = FindControl<T>(sheet, id);
        EXPECT_NE(control, nullptr) << id;
        return *control;
    }
    QAbstractButton& Button(QWizard::WizardButton which) { return *sheet.button(which); }
    // Next and Finish are read from the wizard's own buttons, whose enabling follows whether the
    // current page counts as complete.
    bool NextEnabled() { return Button(QWizard::NextButton).isEnabled(); }
    bool FinishEnabled() { return Button(QWizard::FinishButton).isEnabled(); }
    void Click(int id)
    {
        // Clicks 6 pixels from the control's left edge at half its height, where a check box's or
        // radio's indicator lies, rather than at its centre, which on a control wider than its
        // text may miss the part that toggles it.
        QTest::mouseClick(&Control<QAbstractButton>(id), Qt::LeftButton, {},
                          QPoint(6, Control<QAbstractButton>(id).height() / 2));
    }
    // A click on a greyed Next does nothing, so tests that expect the page to stay check currentId
    // afterwards.
    void Next() { QTest::mouseClick(&Button(QWizard::NextButton), Qt::LeftButton); }

    // The source page filled in: a name and the questionnaire file.
    void FillSource(const QString& path, const QString& name = QStringLiteral("Web"))
    {
        Control<QLineEdit>(CNewVolumeSourcePage::IDC_NAME).setText(name);
        Control<QLineEdit>(CNewVolumeSourcePage::IDC_QUESTION_PATH).setText(path);
    }
    // On to the matching page with the inheritance page's choice made.
    void ToMatching(const QString& path, int ancestorRow = -1)
    {
        // With ancestorRow at -1 the inheritance page is left as it opens; otherwise Inherits is
        // clicked first, as the ancestor list is enabled only once Inherits is chosen.
        FillSource(path);
        Next();
        if (ancestorRow >= 0) {
            Click(CNewVolumeInheritsFromPage::IDC_INHERITS);
            sheet.GetInheritsFromPage()->GetList()->SetCurSel(ancestorRow);
        }
        Next();
        // Reports, without stopping the test, a page that refused to go on, such as Inherits
        // chosen with no row selected.
        EXPECT_EQ(sheet.currentId(), CNewVolumeSheet::PAGE_MATCHING);
    }

    // Owned by the helper, so each wizard closes when its CWizard goes out of scope.
    CNewVolumeSheet sheet;
};

// The texts of a method list's rows, with "[x]" for a ticked one.
QStringList MethodRows(const CXListCtrl& list)
{
    // Column 1 holds the method's name and column 0 its check box, read as 1 when ticked; the
    // default question list gives "Shortcut [x]" for its second row.
    QStringList rows;
    for (int row = 0; row < list.GetItemCount(); ++row)
        rows << list.GetItemText(row, 1) + (list.GetCheckbox(row, 0) == 1 ? " [x]" : "");
    return rows;
}

// The texts of a plain list widget's items, top to bottom.
QStringList ListTexts(const QListWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

// Clicks the check box of a list's row.
void ClickCheck(CXListCtrl& list, int row)
{
    // The indicator's place is asked of the list's own style for column 0's cell in that row, with
    // the check-indicator feature set, so the click lands on it whatever style draws the list.
    const QRect rowRect = list.visualItemRect(list.topLevelItem(row));
    QStyleOptionViewItem option;
    option.initFrom(list.viewport());
    option.rect = QRect(0, rowRect.top(), list.columnWidth(0), rowRect.height());
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QPoint point = list.style()
                             ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list)
                             .center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, point);
}

// Drags row from onto row onto: a press at the first row's centre, a move to the second row's
// centre, a release there.
void DragRow(CXListCtrl& list, int from, int onto)
{
    const QPoint start = list.visualItemRect(list.topLevelItem(from)).center();
    const QPoint end = list.visualItemRect(list.topLevelItem(onto)).center();
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, start);
    // The move is built by hand with the left button in its buttons state, so the list sees the
    // button held while the mouse travels, which starts the drag that the release then drops.
    QMouseEvent move(QEvent::MouseMove, QPointF(end), list.viewport()->mapToGlobal(QPointF(end)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, end);
}

// The wizard's tests on an empty campaign; those on the sample campaign build it first.
class NewVolumeWizardTest : public ::testing::Test
{
protected:
    // Every test starts from a campaign made by the application; those that need earlier waves and
    // volumes call BuildSample on top of it.
    NewVolumeWizardTest() { app.CreateCampaignObjects(nullptr, nullptr); }

    // Writes the sample campaign to a file in the fixture's temporary folder and opens it in app.
    // A failure is reported with the builder's message, and callers stop on the returned flag with
    // ASSERT_TRUE.
    bool BuildSample()
    {
        QString error;
        const bool built =
            sample_campaign::BuildSampleCampaign(app, folder.filePath("sample.duv"), error);
        EXPECT_TRUE(built) << qPrintable(error);
        return built;
    }
    CCampaign& Campaign() { return *app.GetCampaign(); }
    // Runs CCmdNewWave through app.ExecuteCommand and takes the campaign's last wave as the new
    // one; the wave has no volumes yet, which the alignment test uses as a wave's first volume.
    CWave* AddEmptyWave()
    {
        std::unique_ptr<CCmdVirtual> command =
            std::make_unique<CCmdNewWave>(&Campaign(), -1, QStringLiteral("Winter"), QString(),
                                          QDateTime(), QDateTime(), QDateTime());
        EXPECT_TRUE(app.ExecuteCommand(command, nullptr, nullptr, true));
        return Campaign().GetWave(Campaign().GetWaveCount() - 1);
    }
    // Only the campaign and the wave are set; a null wave gives the wizard none, and tests set
    // methods or flags on the returned value before opening the wizard.
    SNewVolumeWizardInput Input(CWave* wave)
    {
        SNewVolumeWizardInput input;
        input.Campaign = &Campaign();
        input.Wave = wave;
        return input;
    }

    // Declared first, so it is destroyed after app, which holds the sample campaign written into
    // it.
    QTemporaryDir folder;
    // Answers file choosers with the paths queued in Choices and records each prompt's text in
    // Prompts and each chooser's filter in ChooserFilters.
    CScriptedWindowServices windows;
    CWaveApp app;
    // Plays the view dialogs such as the connection dialog: QueueResults gives their button
    // results in order, ConnectionAnswer what an accepted connection dialog returns, and Calls,
    // CalledModal and ConnectionInputs record what was opened and with what.
    CScriptedViewDialogs dialogs;
};

} // namespace

// With no choice made, the page starts on a ZOZ source with relative paths and the interviews read
// with the questions.
TEST_F(NewVolumeWizardTest, TheSourcePageStartsWithZozRelativeAndInterviewsWithTheQuestions)
{
    CWizard w(Input(AddEmptyWave()));
    EXPECT_EQ(w.sheet.currentId(), CNewVolumeSheet::PAGE_SOURCE);
    EXPECT_EQ(w.sheet.windowTitle(), QStringLiteral("New Volume Source"));
    EXPECT_TRUE(w.Control<QRadioButton>(CNewVolumeSourcePage::IDC_SOURCE_ZOZ).isChecked());
    EXPECT_TRUE(w.Control<QRadioButton>(CNewVolumeSourcePage::IDC_PATH_RELATIVE).isChecked());
    EXPECT_TRUE(
        w.Control<QCheckBox>(CNewVolumeSourcePage::IDC_INTERVIEWS_WITH_QUESTIONS).isChecked());
    EXPECT_FALSE(w.Control<QCheckBox>(CNewVolumeSourcePage::IDC_COPY_QUESTION_SOURCE).isChecked());
    // Each control of a separate interview source, file or database, stays greyed while the
    // interviews come with the questions.
    for (int id :
         {CNewVolumeSourcePage::IDC_INTERVIEWS_FROM_FILE,
          CNewVolumeSourcePage::IDC_INTERVIEWS_FROM_DATABASE,
          CNewVolumeSourcePage::IDC_INTERVIEW_PATH, CNewVolumeSourcePage::IDC_INTERVIEW_BROWSE,
          CNewVolumeSourcePage::IDC_COPY_INTERVIEW_SOURCE,
          CNewVolumeSourcePage::IDC_CONNECTION_STRING, CNewVolumeSourcePage::IDC_CONNECT})
        EXPECT_FALSE(w.Control<QWidget>(id).isEnabled()) << id;

    // Next waits for a name and an existing questionnaire file.
    EXPECT_FALSE(w.NextEnabled());
    w.Control<QLineEdit>(CNewVolumeSourcePage::IDC_NAME).setText(QStringLiteral("Web"));
    EXPECT_FALSE(w.NextEnabled());
    // A path to a file that does not exist keeps Next greyed, even with a name.
    w.Control<QLineEdit>(CNewVolumeSourcePage::IDC_QUESTION_PATH).setText(Sample("nowhere.zoz"));
    EXPECT_FALSE(w.NextEnabled());
    // Browse... fills the path from the file chooser, with the filter of the chosen type.
    windows.Choices = {Sample("wave1.zoz")};
    // The chooser returns the queued path, which lands in the field and, with the name already
    // given, enables Next.
    QTest::mouseClick(&w.Control<QAbstractButton>(CNewVolumeSourcePage::IDC_QUESTION_BROWSE),
                      Qt::LeftButton);
    EXPECT_EQ(w.Control<QLineEdit>(CNewVolumeSourcePage::IDC_QUESTION_PATH).text(),
              Sample("wave1.zoz"));
    EXPECT_TRUE(w.NextEnabled());
    // A name of spaces counts as none.
    w.Control<QLineEdit>(CNewVolumeSourcePage::IDC_NAME).setText(QStringLiteral("   "));
    EXPECT_FALSE(w.NextEnabled());
}

TEST_F(NewVolumeWizardTest, InterviewsFromAFileOrADatabaseNeedTheirSource)
{
    CWizard w(Input(AddEmptyWave()));
    w.FillSource(Sample("wave1.zoz"));
    ASSERT_TRUE(w.NextEnabled());
    // Unticking "with the questions" asks for a separate interview source.
    w.Click(CNewVolumeSourcePage::IDC_INTERVIEWS_WITH_QUESTIONS);
    // From a file, by default: the file must exist.
    EXPECT_TRUE(w.Control<QWidget>(CNewVolumeSourcePage::IDC_INTERVIEW_PATH).isEnabled());
    EXPECT_FALSE(w.Control<QWidget>(CNewVolumeSourcePage::IDC_CONNECT).isEnabled());
    EXPECT_FALSE(w.NextEnabled());
    // An existing interview file completes the page again.
    w.Control<QLineEdit>(CNewVolumeSourcePage::IDC_INTERVIEW_PATH).setText(Sample("wave1.sss"));
    EXPECT_TRUE(w.NextEnabled());

    // From a database: Connect... cancelled keeps Next off; a connection turns it on.
    w.Click(CNewVolumeSourcePage::IDC_INTERVIEWS_FROM_DATABASE);
    EXPECT_FALSE(w.Control<QWidget>(CNewVolumeSourcePage::IDC_INTERVIEW_PATH).isEnabled());
    EXPECT_TRUE(w.Control<QWidget>(CNewVolumeSourcePage::IDC_CONNECT).isEnabled());
    EXPECT_FALSE(w.NextEnabled());
    // Two results queued: the first Connect... is cancelled, the second accepted, returning the
    // queued connection string and survey ID 42.
    dialogs.QueueResults({IDCANCEL, IDOK});
    dialogs.ConnectionAnswer = {QStringLiteral("QSQLITE;Database=/data/survey.db"), 42};
    QTest::mouseClick(&w.Control<QAbstractButton>(CNewVolumeSourcePage::IDC_CONNECT),
                      Qt::LeftButton);
    EXPECT_TRUE(w.Control<QLineEdit>(CNewVolumeSourcePage::IDC_CONNECTION_STRING).text().isEmpty());
    EXPECT_FALSE(w.NextEnabled());
    QTest::mouseClick(&w.Control<QAbstractButton>(CNewVolumeSourcePage::IDC_CONNECT),
                      Qt::LeftButton);
    // Both presses opened the connection dialog, and the second one was opened modally.
    EXPECT_EQ(dialogs.Calls, (QStringList{"DBConnectionDlg", "DBConnectionDlg"}));
    EXPECT_TRUE(dialogs.CalledModal[1]);
    EXPECT_EQ(w.Control<QLineEdit>(CNewVolumeSourcePage::IDC_CONNECTION_STRING).text(),
              QStringLiteral("QSQLITE;Database=/data/survey.db"));
    EXPECT_TRUE(w.NextEnabled());

    // A Triple-S source reads its interviews from a file.
    w.Click(CNewVolumeSourcePage::IDC_SOURCE_TRIPLE_S);
    EXPECT_TRUE(
        w.Control<QRadioButton>(CNewVolumeSourcePage::IDC_INTERVIEWS_FROM_FILE).isChecked());
    // With Triple-S the database choice is greyed; going back to ZOZ enables it again.
    EXPECT_FALSE(
        w.Control<QWidget>(CNewVolumeSourcePage::IDC_INTERVIEWS_FROM_DATABASE).isEnabled());
    w.Click(CNewVolumeSourcePage::IDC_SOURCE_ZOZ);
    EXPECT_TRUE(w.Control<QWidget>(CNewVolumeSourcePage::IDC_INTERVIEWS_FROM_DATABASE).isEnabled());

    // Next reads the page: a database source gives the connection and its survey.
    w.Click(CNewVolumeSourcePage::IDC_INTERVIEWS_FROM_DATABASE);
    // These clicks tick the copy of the questionnaire source and switch to absolute paths, both
    // read back below.
    w.Click(CNewVolumeSourcePage::IDC_COPY_QUESTION_SOURCE);
    w.Click(CNewVolumeSourcePage::IDC_PATH_ABSOLUTE);
    w.Next();
    ASSERT_EQ(w.sheet.currentId(), CNewVolumeSheet::PAGE_INHERITANCE);
    // The page's getters give what was read at Next; the interview copy stays false as its box was
    // never ticked.
    const CNewVolumeSourcePage& page = *w.sheet.GetSourcePage();
    EXPECT_EQ(page.GetName(), QStringLiteral("Web"));
    EXPECT_EQ(page.GetSourceType(), SOURCE_ZOZ);
    EXPECT_EQ(page.GetPathFormat(), PATH_ABSOLUTE);
    EXPECT_FALSE(page.GetInterviewsWithQuestions());
    EXPECT_TRUE(page.GetInterviewsFromDatabase());
    EXPECT_EQ(page.GetInterviewSource(), QStringLiteral("QSQLITE;Database=/data/survey.db"));
    EXPECT_EQ(page.GetSurveyId(), 42);
    EXPECT_TRUE(page.GetCopyQuestionSource());
    EXPECT_FALSE(page.GetCopyInterviewSource());
}

TEST_F(NewVolumeWizardTest, TheConnectionIsShownWithItsPasswordMaskedAndTakenWhole)
{
    CWizard w(Input(AddEmptyWave()));
    w.FillSource(Sample("wave1.zoz"));
    w.Click(CNewVolumeSourcePage::IDC_INTERVIEWS_WITH_QUESTIONS);
    w.Click(CNewVolumeSourcePage::IDC_INTERVIEWS_FROM_DATABASE);
    const QString connection =
        QStringLiteral("QPSQL;Host=db.example.org;User=plim;Password=s3cret;Database=surveys");
    dialogs.QueueResults({IDOK});
    dialogs.ConnectionAnswer = {connection, 42};
    QTest::mouseClick(&w.Control<QAbstractButton>(CNewVolumeSourcePage::IDC_CONNECT),
                      Qt::LeftButton);
    // The password's six characters show as eight bullets, so the mask's length is not the
    // password's, while every other part of the string shows as given.
    EXPECT_EQ(w.Control<QLineEdit>(CNewVolumeSourcePage::IDC_CONNECTION_STRING).text(),
              QStringLiteral("QPSQL;Host=db.example.org;User=plim;Password=") +
                  QString(8, QChar(0x2022)) + QStringLiteral(";Database=surveys"));
    ASSERT_TRUE(w.NextEnabled());

    // Connect... again: the dialog is handed the connection entered, password and survey ID
    // included; cancelled, it changes nothing.
    dialogs.QueueResults({IDCANCEL});
    QTest::mouseClick(&w.Control<QAbstractButton>(CNewVolumeSourcePage::IDC_CONNECT),
                      Qt::LeftButton);
    // The first Connect... started with an empty string; the second was handed the whole unmasked
    // string and survey ID 42 held by the page.
    ASSERT_EQ(dialogs.ConnectionInputs.size(), 2u);
    EXPECT_TRUE(dialogs.ConnectionInputs[0].ConnectionString.isEmpty());
    EXPECT_EQ(dialogs.ConnectionInputs[1].ConnectionString, connection);
    EXPECT_EQ(dialogs.ConnectionInputs[1].SurveyId, 42);

    // The source taken at Next is the whole string, not the masked text the field shows.
    w.Next();
    ASSERT_EQ(w.sheet.currentId(), CNewVolumeSheet::PAGE_INHERITANCE);
    EXPECT_EQ(w.sheet.GetSourcePage()->GetInterviewSource(), connection);
}

TEST_F(NewVolumeWizardTest, SourcesAreReadAsWhatTheirContentShows)
{
    // A folder of its own for the two made-up files, removed when the test ends.
    QTemporaryDir files;
    // A Triple-S file named like a ZOZ file, and a text that is no questionnaire.
    const QString disguised = files.filePath(QStringLiteral("survey.zoz"));
    ASSERT_TRUE(QFile::copy(Sample("wave2.sss"), disguised));
    const QString notes = files.filePath(QStringLiteral("notes.zoz"));
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("these are notes, not a questionnaire");
    file.close();

    struct SCase
    {
        QString Path;
        int Type;
        int Radio;
    };
    // Each case clicks Dimensions before filling the path, so any other radio comes from the
    // file's content; the disguised file, named .zoz, must still give Triple-S.
    for (const SCase& c :
         {SCase{Sample("wave2.sss"), SOURCE_TRIPLE_S, CNewVolumeSourcePage::IDC_SOURCE_TRIPLE_S},
          SCase{Sample("wave2.mdd"), SOURCE_DIMENSIONS,
                CNewVolumeSourcePage::IDC_SOURCE_DIMENSIONS},
          SCase{disguised, SOURCE_TRIPLE_S, CNewVolumeSourcePage::IDC_SOURCE_TRIPLE_S},
          SCase{Sample("wave2.zoz"), SOURCE_ZOZ, CNewVolumeSourcePage::IDC_SOURCE_ZOZ}}) {
        SCOPED_TRACE(c.Path.toStdString());
        // No wave: the inheritance page only has "not inheriting" to offer, so Next goes straight
        // on.
        CWizard w(Input(nullptr));
        // The radios follow the file's content.
        w.Click(CNewVolumeSourcePage::IDC_SOURCE_DIMENSIONS);
        w.FillSource(c.Path);
        EXPECT_TRUE(w.Control<QRadioButton>(c.Radio).isChecked());
        w.Next();
        ASSERT_EQ(w.sheet.currentId(), CNewVolumeSheet::PAGE_INHERITANCE);
        EXPECT_EQ(w.sheet.GetSourcePage()->GetSourceType(), c.Type);
        // The new source is read in its format: its questions reach the matching page.
        const qnr::CQuestionnaire* source = w.sheet.GetNewSource();
        ASSERT_NE(source, nullptr);
        w.Next();
        EXPECT_GT(w.Control<QListWidget>(CNewVolumeMatchingPage::IDC_THIS_QUESTIONS).count(), 0);
    }

    // A file that shows no questionnaire format is refused at Next, saying so under its path.
    CWizard w(Input(nullptr));
    // The notes exist as an ordinary file and pass the page's own checks, so Next is enabled; only
    // reading them at Next finds no questionnaire format.
    w.FillSource(notes);
    ASSERT_TRUE(w.NextEnabled());
    w.Next();
    EXPECT_EQ(w.sheet.currentId(), CNewVolumeSheet::PAGE_SOURCE);
    EXPECT_EQ(w.Control<QLabel>(CNewVolumeSourcePage::IDC_QUESTION_PATH_REASON).text(),
              QStringLiteral("It is neither a ZOZ, a Triple-S nor a Dimensions questionnaire."));
    EXPECT_FALSE(w.NextEnabled());
    // The refusal is told on the page itself, with no prompt.
    EXPECT_TRUE(windows.Prompts.isEmpty());
}

// The source-type radios show the type of the questionnaire file the path names; for any other
// path (none, a missing file, a file that is no questionnaire) they show the type the user chose,
// ZOZ until the user picks another, and never the type of a file named before.
TEST_F(NewVolumeWizardTest, TheSourceTypeShownIsTheFilesOrElseTheUsersChoice)
{
    // A text file, a missing Triple-S path, an empty path and the temporary folder itself are the
    // paths that show no questionnaire type.
    QTemporaryDir files;
    const QString notes = files.filePath(QStringLiteral("notes.txt"));
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("these are notes, not a questionnaire\n");
    file.close();
    const QString missing = files.filePath(QStringLiteral("gone.sss"));

    constexpr int zoz = CNewVolumeSourcePage::IDC_SOURCE_ZOZ;
    constexpr int tripleS = CNewVolumeSourcePage::IDC_SOURCE_TRIPLE_S;
    constexpr int dimensions = CNewVolumeSourcePage::IDC_SOURCE_DIMENSIONS;
    struct SStep
    {
        QString Path;
        int Radio; // the radio checked once the path is given
    };
    struct SCase
    {
        const char* What;
        int Clicked; // the radio the user clicked first; 0 for none
        std::vector<SStep> Steps;
    };
    // Traced for Dimensions chosen: wave2.sss shows Triple-S, the notes then show Dimensions again
    // rather than the Triple-S of the file named before, and wave2.zoz shows ZOZ.
    const SCase cases[] = {
        {"no choice made", 0, {{Sample("wave2.sss"), tripleS}, {notes, zoz}}},
        {"Dimensions chosen",
         dimensions,
         {{Sample("wave2.sss"), tripleS}, {notes, dimensions}, {Sample("wave2.zoz"), zoz}}},
        {"Triple-S chosen",
         tripleS,
         {{Sample("wave2.mdd"), dimensions},
          {QString(), tripleS},
          {Sample("wave2.zoz"), zoz},
          {missing, tripleS},
          {Sample("wave2.mdd"), dimensions},
          {files.path(), tripleS}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.What);
        CWizard w(Input(nullptr));
        if (c.Clicked)
            w.Click(c.Clicked);
        for (const SStep& step : c.Steps) {
            SCOPED_TRACE(step.Path.toStdString());
            w.FillSource(step.Path);
            EXPECT_TRUE(w.Control<QRadioButton>(step.Radio).isChecked());
            // The three radios act as one group: exactly one is checked after each path.
            int checked = 0;
            for (const int radio : {zoz, tripleS, dimensions})
                checked += w.Control<QRadioButton>(radio).isChecked();
            EXPECT_EQ(checked, 1);
        }
    }

    // Next refuses the file that is no questionnaire and leaves the user's choice shown.
    CWizard w(Input(nullptr));
    // Dimensions is picked, a Triple-S file shows Triple-S, then the notes bring Dimensions back
    // before Next refuses them.
    w.Click(dimensions);
    w.FillSource(Sample("wave2.sss"));
    w.FillSource(notes);
    ASSERT_TRUE(w.NextEnabled());
    w.Next();
    EXPECT_EQ(w.sheet.currentId(), CNewVolumeSheet::PAGE_SOURCE);
    EXPECT_TRUE(w.Control<QRadioButton>(dimensions).isChecked());
}

TEST_F(NewVolumeWizardTest, WhatTheReaderLeftOutIsToldOnceAndTheSourceIsTaken)
{
    // The document's questions use a shared category list it does not define.
    const QString path =
        QStringLiteral(PLIM_SOURCE_DIR "/tests/app/data/shared-list-tracker/wave2.mdd");
    CWizard w(Input(nullptr));
    w.FillSource(path);
    w.Next();
    ASSERT_EQ(w.sheet.currentId(), CNewVolumeSheet::PAGE_INHERITANCE);
    // Next takes the document and tells, in one prompt starting "Warning: ", what the reader left
    // out, naming the list it lacks.
    ASSERT_EQ(windows.Prompts.size(), 1);
    EXPECT_TRUE(windows.Prompts[0].startsWith(QStringLiteral("Warning: ")))
        << qPrintable(windows.Prompts[0]);
    EXPECT_TRUE(windows.Prompts[0].contains(QStringLiteral("_LST_SHOPS")))
        << qPrintable(windows.Prompts[0]);

    // Back and Next again take the source as it was read: nothing is told twice.
    QTest::mouseClick(&w.Button(QWizard::BackButton), Qt::LeftButton);
    ASSERT_EQ(w.sheet.currentId(), CNewVolumeSheet::PAGE_SOURCE);
    w.Next();
    EXPECT_EQ(w.sheet.currentId(), CNewVolumeSheet::PAGE_INHERITANCE);
    EXPECT_EQ(windows.Prompts.size(), 1);

    // A source the reader takes whole says nothing.
    CWizard clean(Input(nullptr));
    clean.FillSource(Sample("wave2.mdd"));
    clean.Next();
    EXPECT_EQ(clean.sheet.currentId(), CNewVolumeSheet::PAGE_INHERITANCE);
    EXPECT_EQ(windows.Prompts.size(), 1);
}

TEST_F(NewVolumeWizardTest, ASourceThatCannotBeReadIsRefusedOnItsPageWithTheReadersReason)
{
    QTemporaryDir files;
    // Writes bytes to a file of the test's folder and returns its path; Truncate lets the same
    // name be written again from scratch, as damaged.sss is mended below.
    const auto write = [&files](const char* name, const QByteArray& bytes) {
        const QString path = files.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    };
    QFile sample(Sample("wave2.sss"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray whole = sample.readAll();
    // Cut off in the middle of its variables, as a copy that stopped short leaves it.
    const QString damaged = write("damaged.sss", whole.left(whole.size() / 2));

    struct SCase
    {
        QString Path;
        QString Reason; // a pattern
    };
    // Reasons are regular expressions: the line and column of a read error depend on the file, so
    // they are matched as digits, and the Dimensions parser's own message as any text.
    const SCase cases[] = {
        {damaged,
         QStringLiteral(R"(This Triple-S file cannot be read: "damaged\.sss", line \d+, )"
                        R"(column \d+: the document ends too early \(truncated file\?\))")},
        {write("empty.sss", "<?xml version=\"1.0\"?>\n<sss version=\"2.0\"><survey><name>E</name>"
                            "<record ident=\"A\"></record></survey></sss>\n"),
         QStringLiteral(R"(The Triple-S file 'empty\.sss' holds no questions: a volume needs at )"
                        R"(least one question\.)")},
        {write("empty.zoz", "<?xml version=\"1.0\"?>\n<zoz version=\"1\"><questions/></zoz>\n"),
         QStringLiteral(R"(The ZOZ file 'empty\.zoz' holds no questions: a volume needs at least )"
                        R"(one question\.)")},
        {write("empty.mdd", "<?xml version=\"1.0\"?>\n<xml><mdm:metadata xmlns:mdm=\"urn:x\">"
                            "<definition/><design><fields/></design></mdm:metadata></xml>\n"),
         QStringLiteral(R"(The Dimensions document 'empty\.mdd' holds no questions: a volume )"
                        R"(needs at least one question\.)")},
        {write("bad.mdd", "<?xml version=\"1.0\"?>\n<xml><metadata><definition><variable "),
         QStringLiteral(R"(This Dimensions document cannot be read: "bad\.mdd", line \d+, column )"
                        R"(\d+: .+)")},
    };
    // One wizard serves every case, so each case starts from the state the previous refusal left,
    // and the refusal must clear once another path is given.
    CWizard w(Input(AddEmptyWave()));
    QLabel& reason = w.Control<QLabel>(CNewVolumeSourcePage::IDC_QUESTION_PATH_REASON);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        w.FillSource(c.Path);
        // The file exists: Next reads it, and stays on the page saying why it cannot be used.
        ASSERT_TRUE(w.NextEnabled());
        // Before Next nothing has been read, so no reason shows.
        EXPECT_FALSE(reason.isVisible());
        w.Next();
        EXPECT_EQ(w.sheet.currentId(), CNewVolumeSheet::PAGE_SOURCE);
        EXPECT_TRUE(reason.isVisible());
        // Anchored at both ends, the pattern must match the label's whole text.
        EXPECT_TRUE(QRegularExpression(QLatin1Char('^') + c.Reason + QLatin1Char('$'))
                        .match(reason.text())
                        .hasMatch())
            << reason.text().toStdString();
        EXPECT_FALSE(w.NextEnabled());
        // A refused source leaves the sheet with no new questionnaire.
        EXPECT_EQ(w.sheet.GetNewSource(), nullptr);
    }
    EXPECT_TRUE(windows.Prompts.isEmpty());

    // Another path drops the reason; the damaged file given again is refused again.
    w.FillSource(Sample("wave2.sss"));
    EXPECT_FALSE(reason.isVisible());
    EXPECT_TRUE(w.NextEnabled());
    w.FillSource(damaged);
    // The damaged path is read again at Next and refused again, not passed because another file
    // was given in between.
    w.Next();
    EXPECT_FALSE(w.NextEnabled());
    // Mended and chosen again with Browse...: Next reads it anew and goes on, keeping what it
    // read for the later pages.
    write("damaged.sss", whole);
    // Browse... sets the path the field already holds; the reason still goes and Next reads the
    // mended file anew.
    windows.Choices = {damaged};
    QTest::mouseClick(&w.Control<QAbstractButton>(CNewVolumeSourcePage::IDC_QUESTION_BROWSE),
                      Qt::LeftButton);
    EXPECT_FALSE(reason.isVisible());
    ASSERT_TRUE(w.NextEnabled());
    w.Next();
    EXPECT_EQ(w.sheet.currentId(), CNewVolumeSheet::PAGE_INHERITANCE);
    const qnr::CQuestionnaire* source = w.sheet.GetNewSource();
    ASSERT_NE(source, nullptr);
    // Going on to the matching page keeps the same questionnaire object rather than reading the
    // file again.
    EXPECT_GT(source->GetNbreQuestion(), 0);
    w.Next();
    EXPECT_EQ(w.sheet.GetNewSource(), source);
}

namespace {

// Every control the page shows lies inside it, and every button's text has the room it asks for.
void ExpectPageWhole(const QWizard& sheet, const QWizardPage& page)
{
    // The page's rectangle in the sheet's coordinates, to check the page is no wider or taller
    // than the wizard holds.
    const QRect pageRect(page.mapTo(&sheet, QPoint(0, 0)), page.size());
    EXPECT_TRUE(sheet.rect().contains(pageRect))
        << "the page runs off the wizard: " << pageRect.width() << " wide in " << sheet.width();
    for (const QWidget* control : page.findChildren<QWidget*>()) {
        // Controls hidden on this page, such as a reason label with nothing to say, are not
        // checked.
        if (!control->isVisibleTo(&page))
            continue;
        const QRect rect(control->mapTo(&page, QPoint(0, 0)), control->size());
        const QString name = QString::fromLatin1(control->metaObject()->className()) +
                             QLatin1Char(' ') + control->objectName();
        EXPECT_TRUE(page.rect().contains(rect)) << name.toStdString() << " runs off its page";
        // A button narrower than its size hint cuts its text.
        if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
            EXPECT_GE(button->width(), button->sizeHint().width())
                << button->text().toStdString() << " is cut";
        }
    }
    // The wizard's own buttons are checked too, only those shown, as Finish stays hidden on the
    // earlier pages.
    for (QWizard::WizardButton which :
         {QWizard::BackButton, QWizard::NextButton, QWizard::FinishButton, QWizard::CancelButton}) {
        const QAbstractButton* button = sheet.button(which);
        if (button->isVisibleTo(&sheet)) {
            EXPECT_GE(button->width(), button->sizeHint().width())
                << button->text().toStdString() << " is cut";
        }
    }
}

} // namespace

TEST_F(NewVolumeWizardTest, TheWizardOpensAtTheSizeItsLargestPageNeedsAndKeepsIt)
{
    ASSERT_TRUE(BuildSample());
    // As in the window program, which keeps every dialog as wide as its title.
    CDialogTitleFit titleFit;
    qApp->installEventFilter(&titleFit);
    CNewVolumeSheet sheet;
    sheet.SetInput(Input(Campaign().GetWave(1)));
    sheet.show();
    QApplication::processEvents();
    const QSize opening = sheet.size();
    // The sheet opens at its minimum size, the size its largest page needs; each later check
    // compares against it.
    EXPECT_EQ(opening, sheet.minimumSize());

    // The source page, also with both paths saying why they cannot be used.
    {
        SCOPED_TRACE("source page");
        ExpectPageWhole(sheet, *sheet.GetSourcePage());
        // Both path fields name missing files so that both reason labels show while the size is
        // checked.
        FindControl<QLineEdit>(sheet, CNewVolumeSourcePage::IDC_NAME)->setText("Web");
        FindControl<QLineEdit>(sheet, CNewVolumeSourcePage::IDC_QUESTION_PATH)
            ->setText(Sample("nowhere.sss"));
        FindControl<QCheckBox>(sheet, CNewVolumeSourcePage::IDC_INTERVIEWS_WITH_QUESTIONS)->click();
        FindControl<QLineEdit>(sheet, CNewVolumeSourcePage::IDC_INTERVIEW_PATH)
            ->setText(Sample("nowhere.dat"));
        QApplication::processEvents();
        ASSERT_TRUE(FindControl<QLabel>(sheet, CNewVolumeSourcePage::IDC_QUESTION_PATH_REASON)
                        ->isVisible());
        ASSERT_TRUE(FindControl<QLabel>(sheet, CNewVolumeSourcePage::IDC_INTERVIEW_PATH_REASON)
                        ->isVisible());
        // Showing the reasons must not grow the wizard.
        EXPECT_EQ(sheet.size(), opening);
        ExpectPageWhole(sheet, *sheet.GetSourcePage());
        // The box is ticked back and a readable Triple-S file given, so that next() can reach the
        // later pages.
        FindControl<QCheckBox>(sheet, CNewVolumeSourcePage::IDC_INTERVIEWS_WITH_QUESTIONS)->click();
        FindControl<QLineEdit>(sheet, CNewVolumeSourcePage::IDC_QUESTION_PATH)
            ->setText(Sample("wave2.sss"));
    }
    // Each later page is reached with next() and must fit at the opening size.
    for (const int id : {CNewVolumeSheet::PAGE_INHERITANCE, CNewVolumeSheet::PAGE_MATCHING}) {
        SCOPED_TRACE(id);
        sheet.next();
        QApplication::processEvents();
        ASSERT_EQ(sheet.currentId(), id);
        EXPECT_EQ(sheet.size(), opening);
        ExpectPageWhole(sheet, *sheet.currentPage());
    }
    // Two steps back to the source page still leave the size unchanged.
    sheet.back();
    sheet.back();
    QApplication::processEvents();
    EXPECT_EQ(sheet.size(), opening);
    // The filter is installed on the whole application, so it is taken off before the test ends.
    qApp->removeEventFilter(&titleFit);
}

TEST_F(NewVolumeWizardTest, BothBrowseButtonsListEveryQuestionnaireFirstWhateverTheType)
{
    // The chooser's lists, in order: every format the program reads, each alone, all files.
    const QStringList expected = {"All questionnaires (*.zoz *.sss *.xml *.mdd)",
                                  "ZOZ files (*.zoz)", "Triple-S files (*.sss *.xml)",
                                  "Dimensions files (*.mdd)", "All files (*)"};
    // The filter given to every chooser, split into its named lists, starts with all questionnaire
    // types together, so a file of any type shows first whatever radio is chosen.
    EXPECT_EQ(FileFilterToNameFilters(SourceFileFilter()), expected);

    CWizard w(Input(AddEmptyWave()));
    // Unticking the box enables the interview Browse... so both buttons can be pressed.
    w.Click(CNewVolumeSourcePage::IDC_INTERVIEWS_WITH_QUESTIONS);
    for (int radio :
         {CNewVolumeSourcePage::IDC_SOURCE_ZOZ, CNewVolumeSourcePage::IDC_SOURCE_TRIPLE_S,
          CNewVolumeSourcePage::IDC_SOURCE_DIMENSIONS}) {
        w.Click(radio);
        for (int browse : {CNewVolumeSourcePage::IDC_QUESTION_BROWSE,
                           CNewVolumeSourcePage::IDC_INTERVIEW_BROWSE})
            QTest::mouseClick(&w.Control<QAbstractButton>(browse), Qt::LeftButton);
    }
    // Three types times two Browse... buttons make six chooser calls, each with the same filter.
    ASSERT_EQ(windows.ChooserFilters.size(), 6);
    for (const QString& filter : windows.ChooserFilters)
        EXPECT_EQ(filter, SourceFileFilter());
}

TEST_F(NewVolumeWizardTest, APathThatCannotBeUsedSaysWhyUnderItsField)
{
    QTemporaryDir files;
    CWizard w(Input(AddEmptyWave()));
    QLabel& questionReason = w.Control<QLabel>(CNewVolumeSourcePage::IDC_QUESTION_PATH_REASON);
    QLabel& interviewReason = w.Control<QLabel>(CNewVolumeSourcePage::IDC_INTERVIEW_PATH_REASON);
    QLineEdit& questionPath = w.Control<QLineEdit>(CNewVolumeSourcePage::IDC_QUESTION_PATH);
    w.Control<QLineEdit>(CNewVolumeSourcePage::IDC_NAME).setText(QStringLiteral("Web"));

    // Nothing typed yet: no reason.
    EXPECT_FALSE(questionReason.isVisible());
    const QString pipe = files.filePath(QStringLiteral("pipe.sss"));
    // A named pipe, owner read and write only, is a path that exists but is no ordinary file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct SCase
    {
        const char* Name;
        QString Path;
        QString Reason;
    };
    const SCase cases[] = {
        {"missing", files.filePath(QStringLiteral("nowhere.sss")),
         QStringLiteral("No file of this name exists.")},
        {"a folder", files.path(), QStringLiteral("This is a folder: choose a file in it.")},
        {"a pipe", pipe,
         QStringLiteral(
             "This is not an ordinary file (a device or a pipe): choose a questionnaire file.")},
        {"a readable file", Sample("wave1.zoz"), QString()},
    };
    // Each reason shows under the field only when it is not empty, and Next is enabled exactly
    // when there is none; the readable sample clears it.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        questionPath.setText(c.Path);
        EXPECT_EQ(questionReason.text(), c.Reason);
        EXPECT_EQ(questionReason.isVisible(), !c.Reason.isEmpty());
        EXPECT_EQ(w.NextEnabled(), c.Reason.isEmpty());
    }

    // A file its user may not read (the test cannot make one when it runs with every right).
    const QString locked = files.filePath(QStringLiteral("locked.zoz"));
    ASSERT_TRUE(QFile::copy(Sample("wave1.zoz"), locked));
    // Leaves only the owner's write right; a process with every right still reads the file, so the
    // check below runs only where reading really fails.
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    if (!QFileInfo(locked).isReadable()) {
        questionPath.setText(locked);
        EXPECT_EQ(questionReason.text(),
                  QStringLiteral("The file cannot be read: you have no permission to read it."));
        EXPECT_FALSE(w.NextEnabled());
        questionPath.setText(Sample("wave1.zoz"));
    }

    // The interview file's line shows only while the interviews come from that file.
    QLineEdit& interviewPath = w.Control<QLineEdit>(CNewVolumeSourcePage::IDC_INTERVIEW_PATH);
    // The interview path names a missing file while the interviews still come with the questions,
    // so no reason shows for it yet.
    interviewPath.setText(files.filePath(QStringLiteral("gone.dat")));
    EXPECT_FALSE(interviewReason.isVisible());
    // Unticking the box makes the interview file count: its reason appears and Next greys.
    w.Click(CNewVolumeSourcePage::IDC_INTERVIEWS_WITH_QUESTIONS);
    EXPECT_TRUE(interviewReason.isVisible());
    EXPECT_EQ(interviewReason.text(), QStringLiteral("No file of this name exists."));
    EXPECT_FALSE(w.NextEnabled());
    interviewPath.setText(Sample("wave1.sss"));
    EXPECT_FALSE(interviewReason.isVisible());
    EXPECT_TRUE(w.NextEnabled());
}

// Alt with the letter of a greyed or hidden control (Next and Back greyed, the interview controls
// greyed, Finish hidden) or of no control reaches nothing: the source file's field keeps its text.
// The letter of a control that is enabled still takes the keyboard to it.
TEST_F(NewVolumeWizardTest, AltWithTheLetterOfAGreyedControlTypesNothing)
{
    // As in the window program, which keeps Alt for the dialogs' mnemonics.
    CDialogMnemonicKeys mnemonicKeys;
    qApp->installEventFilter(&mnemonicKeys);
    // The guard takes the filter off the application however the test ends, since an ASSERT
    // returns early.
    const auto removeFilter = qScopeGuard([&] { qApp->removeEventFilter(&mnemonicKeys); });
    CWizard w(Input(AddEmptyWave()));
    w.sheet.activateWindow();
    // Waits until the sheet is the active window before any key is sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w.sheet; }));
    QLineEdit& path = w.Control<QLineEdit>(CNewVolumeSourcePage::IDC_QUESTION_PATH);
    path.setFocus();
    const QString typed = QStringLiteral("folder.sss");
    QTest::keyClicks(&path, typed);
    // The typed name has a Triple-S extension but names no file, so Next stays greyed.
    ASSERT_EQ(path.text(), typed);
    ASSERT_FALSE(w.NextEnabled());

    // The wizard's buttons and the page's controls by the letter that Alt takes to them.
    const auto holders = [&w](QChar letter) {
        QList<QAbstractButton*> found;
        for (QAbstractButton* button : w.sheet.findChildren<QAbstractButton*>())
            if (QKeySequence::mnemonic(button->text()) ==
                QKeySequence(Qt::ALT | Qt::Key(letter.toUpper().unicode())))
                found << button;
        return found;
    };
    // N: Next, B: Back; F: the interviews from a file (and Finish, hidden); M: from a database;
    // O: their Browse...; P: their working copy; C: Connect...; Q: no control.
    for (const QChar letter : QStringLiteral("NBFMOPCQ")) {
        SCOPED_TRACE(QString(letter).toStdString());
        const QList<QAbstractButton*> controls = holders(letter);
        // Only Q is held by no control; every other letter's controls must be greyed or hidden, so
        // each key tests a letter that reaches nothing.
        ASSERT_EQ(controls.isEmpty(), letter == QLatin1Char('Q'));
        for (const QAbstractButton* control : controls)
            ASSERT_FALSE(control->isEnabled() && control->isVisible())
                << control->text().toStdString();
        // Alt with the letter is sent to the path field; the text, the keyboard and the page must
        // stay as they were.
        QTest::keyClick(&path, Qt::Key(letter.unicode()), Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_EQ(path.text(), typed) << path.text().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), &path);
        EXPECT_EQ(w.sheet.currentId(), CNewVolumeSheet::PAGE_SOURCE);
    }
    // Without Alt the letter types.
    QTest::keyClick(&path, Qt::Key_N);
    // The plain letter reaches the field, showing it still takes typing.
    EXPECT_EQ(path.text(), typed + QLatin1Char('n'));

    // An enabled control's letter: Alt+V takes the keyboard to the volume's name, Alt+N, once
    // Next is enabled, goes on to the next page.
    QTest::keyClick(&path, Qt::Key_V, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), &w.Control<QLineEdit>(CNewVolumeSourcePage::IDC_NAME));
    w.FillSource(Sample("wave1.zoz"));
    ASSERT_TRUE(w.NextEnabled());
    // Alt+N is sent to whatever has the keyboard, here the name field; the page change is waited
    // for for up to two seconds.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return w.sheet.currentId() == CNewVolumeSheet::PAGE_INHERITANCE; }, 2000));
    // FillSource set the name to "Web", and the N of Alt+N was not typed into it.
    EXPECT_EQ(w.Control<QLineEdit>(CNewVolumeSourcePage::IDC_NAME).text(), QStringLiteral("Web"));
}

TEST_F(NewVolumeWizardTest, CompatibilityRatingsChangeAboveTheirBounds)
{
    // Each rating's bound belongs to the rating below: 90.01 is excellent and 90 good, 70.01 good
    // and 70 fair, 30.01 fair and 30 poor.
    const std::pair<double, const char*> cases[] = {
        {100, "excellent"}, {90.01, "excellent"}, {90, "good"}, {70.01, "good"},
        {70, "fair"},       {30.01, "fair"},      {30, "poor"}, {0, "poor"},
    };
    // Each percent goes through InheritanceRatingId to a string ID and through LoadString to its
    // text.
    for (const auto& [percent, rating] : cases)
        EXPECT_EQ(LoadString(InheritanceRatingId(percent)), QString::fromLatin1(rating)) << percent;
}

TEST_F(NewVolumeWizardTest, WithoutAWaveThereIsNoInheritance)
{
    CWizard w(Input(nullptr));
    w.FillSource(Sample("wave1.zoz"));
    w.Next();
    ASSERT_EQ(w.sheet.currentId(), CNewVolumeSheet::PAGE_INHERITANCE);
    EXPECT_EQ(w.sheet.windowTitle(), QStringLiteral("New Volume Inheritance"));
    // With no wave the page forces "not inheriting" and greys the other choice and the ancestor
    // list.
    EXPECT_TRUE(
        w.Control<QRadioButton>(CNewVolumeInheritsFromPage::IDC_NOT_INHERITING).isChecked());
    EXPECT_FALSE(w.Control<QWidget>(CNewVolumeInheritsFromPage::IDC_INHERITS).isEnabled());
    EXPECT_FALSE(w.Control<QWidget>(CNewVolumeInheritsFromPage::IDC_ANCESTORS).isEnabled());
    EXPECT_TRUE(w.NextEnabled());
    w.Next();
    // -1 is the ancestor ID when none is chosen.
    EXPECT_EQ(w.sheet.GetInheritsFromPage()->GetAncestorVolumeId(), -1);
    // No ancestor: matching against the parent's values is off.
    EXPECT_FALSE(w.Control<QWidget>(CNewVolumeMatchingPage::IDC_PARENT_VALUES).isEnabled());
}

TEST_F(NewVolumeWizardTest, AncestorsAreTheEarlierVolumesRatedByTheNewSource)
{
    ASSERT_TRUE(BuildSample());
    // Wave index 1 is the sample's second wave; its earlier volumes are rated against wave2.zoz.
    CWizard w(Input(Campaign().GetWave(1)));
    w.FillSource(Sample("wave2.zoz"));
    w.Next();
    CXListCtrl& list = *w.sheet.GetInheritsFromPage()->GetList();
    ASSERT_EQ(list.GetItemCount(), 3);
    const QStringList names = {"Spring - Online", "Summer - Online", "Summer - Phone"};
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(list.GetItemText(row, 0), names[row]);
        // Each row's data is its volume ID, 1, 2 and 3 in turn, so choosing row 2 below gives
        // ancestor 3.
        EXPECT_EQ(int(list.GetItemData(row)), row + 1);
    }
    // The volumes the new source was reconciled from fit it whole.
    EXPECT_EQ(list.GetItemText(2, 1), QStringLiteral("100.00%"));
    EXPECT_EQ(list.GetItemText(2, 2), QStringLiteral("100.00% (excellent)"));
    EXPECT_TRUE(list.GetItemText(0, 2).endsWith(QLatin1Char(')')));
    // Volumes that already have an heir cannot be chosen.
    EXPECT_FALSE(list.GetEnabled(0));
    EXPECT_FALSE(list.GetEnabled(1));
    EXPECT_TRUE(list.GetEnabled(2));

    // "Not using inheritance" is valid; inheriting needs a row.
    EXPECT_TRUE(w.NextEnabled());
    EXPECT_FALSE(list.isEnabled());
    w.Click(CNewVolumeInheritsFromPage::IDC_INHERITS);
    EXPECT_TRUE(list.isEnabled());
    EXPECT_FALSE(w.NextEnabled());
    // SetCurSel refuses a greyed row and returns false, leaving Next greyed.
    EXPECT_FALSE(list.SetCurSel(1));
    list.SetCurSel(2);
    EXPECT_TRUE(w.NextEnabled());
    w.Next();
    EXPECT_EQ(w.sheet.GetInheritsFromPage()->GetAncestorVolumeId(), 3);
    EXPECT_TRUE(w.Control<QWidget>(CNewVolumeMatchingPage::IDC_PARENT_VALUES).isEnabled());

    // Back with the same file keeps the list and the choice; another file rates anew.
    w.sheet.back();
    EXPECT_EQ(list.GetCurSel(), 2);
    w.sheet.back();
    w.Control<QLineEdit>(CNewVolumeSourcePage::IDC_QUESTION_PATH).setText(Sample("wave3.zoz"));
    w.Next();
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetCurSel(), -1);
    EXPECT_NE(list.GetItemText(2, 2), QStringLiteral("100.00% (excellent)"));

    // A later wave lists the volumes of every wave before it.
    CWizard later(Input(Campaign().GetWave(2)));
    later.FillSource(Sample("wave3.zoz"));
    later.Next();
    // A later wave's list holds four volumes from the waves before it.
    EXPECT_EQ(later.sheet.GetInheritsFromPage()->GetList()->GetItemCount(), 4);
}

TEST_F(NewVolumeWizardTest, MethodListsStartFromTheGivenOrderAndRowsMoveWithTheirTicks)
{
    // No methods given: shortcut for questions and short caption for responses.
    {
        CWizard w(Input(AddEmptyWave()));
        w.ToMatching(Sample("wave1.zoz"));
        // On the last page the Finish button reads "Done".
        EXPECT_EQ(w.Button(QWizard::FinishButton).text(), QStringLiteral("Done"));
        EXPECT_EQ(MethodRows(*w.sheet.GetMatchingPage()->GetQuestionMethodList()),
                  (QStringList{"Internal code", "Shortcut [x]", "Short caption", "Long caption",
                               "Manual", "User data"}));
        EXPECT_EQ(MethodRows(*w.sheet.GetMatchingPage()->GetResponseMethodList()),
                  (QStringList{"Internal code", "Entry code", "Short caption [x]", "Order",
                               "Manual", "User data"}));
        EXPECT_EQ(w.sheet.GetMatchingPage()->GetQuestionMethodList()->GetItemToolTipText(1, 1),
                  QStringLiteral("Match questions by question shortcuts"));
        // Every method shows without scrolling, at the wizard's own size.
        w.sheet.resize(w.sheet.sizeHint());
        QApplication::processEvents();
        for (CXListCtrl* list : {w.sheet.GetMatchingPage()->GetQuestionMethodList(),
                                 w.sheet.GetMatchingPage()->GetResponseMethodList()}) {
            const QRect lastRow =
                list->visualItemRect(list->topLevelItem(list->GetItemCount() - 1));
            EXPECT_LE(lastRow.bottom(), list->viewport()->height()) << "a method row scrolled away";
        }
    }

    SNewVolumeWizardInput input = Input(AddEmptyWave());
    // 3 and 1 come first and ticked, in that order; 9 names no row and the second 3 repeats one,
    // so neither adds a row, and the other methods follow unticked in their default order.
    input.QuestionMethods = {3, 1, 9, 3};
    // 5 is the sixth response method in the default order, User data, which moves first and
    // ticked.
    input.ResponseMethods = {5};
    input.CaseSensitive = true;
    CWizard w(input);
    w.ToMatching(Sample("wave1.zoz"));
    CXListCtrl& questions = *w.sheet.GetMatchingPage()->GetQuestionMethodList();
    CXListCtrl& responses = *w.sheet.GetMatchingPage()->GetResponseMethodList();
    EXPECT_EQ(MethodRows(questions),
              (QStringList{"Long caption [x]", "Shortcut [x]", "Internal code", "Short caption",
                           "Manual", "User data"}));
    EXPECT_EQ(MethodRows(responses), (QStringList{"User data [x]", "Internal code", "Entry code",
                                                  "Short caption", "Order", "Manual"}));
    EXPECT_TRUE(w.Control<QCheckBox>(CNewVolumeMatchingPage::IDC_CASE_SENSITIVE).isChecked());

    // "Shortcut" dragged onto "Manual": it goes before it, ticked, and is selected.
    DragRow(questions, 1, 4);
    EXPECT_EQ(MethodRows(questions),
              (QStringList{"Long caption [x]", "Internal code", "Short caption", "Shortcut [x]",
                           "Manual", "User data"}));
    EXPECT_EQ(questions.GetCurSel(), 3);
    // "Internal code" dragged up onto the first row.
    DragRow(questions, 1, 0);
    ClickCheck(questions, 0);
    EXPECT_EQ(MethodRows(questions),
              (QStringList{"Internal code [x]", "Long caption [x]", "Short caption", "Shortcut [x]",
                           "Manual", "User data"}));

    // Without a response method there is no Finish.
    EXPECT_TRUE(w.FinishEnabled());
    // Unticking User data leaves no response method; ticking row 3, Short caption, brings Finish
    // back.
    ClickCheck(responses, 0);
    EXPECT_FALSE(w.FinishEnabled());
    ClickCheck(responses, 3);
    EXPECT_TRUE(w.FinishEnabled());
    w.Click(CNewVolumeMatchingPage::IDC_STRICT);
    QTest::mouseClick(&w.Button(QWizard::FinishButton), Qt::LeftButton);
    EXPECT_EQ(w.sheet.result(), int(ID_WIZFINISH));
    SNewVolumeWizardResult result;
    w.sheet.GetResult(result);
    // The ticked methods come back in list order, each by its place in the default order: Internal
    // code 0, Long caption 3, Shortcut 1, and for responses Short caption 2.
    EXPECT_EQ(result.QuestionMethods, (QList<quint32>{0, 3, 1}));
    EXPECT_EQ(result.ResponseMethods, (QList<quint32>{2}));
    EXPECT_TRUE(result.Strict);
    EXPECT_TRUE(result.CaseSensitive);
    EXPECT_FALSE(result.MatchUsingParentValues);
}

TEST_F(NewVolumeWizardTest, TheMatchingPageShowsEveryTextWholeAtTheWizardsSmallestSize)
{
    // As in the window program, which keeps every dialog as wide as its title.
    CDialogTitleFit titleFit;
    qApp->installEventFilter(&titleFit);
    CWizard w(Input(AddEmptyWave()));
    w.ToMatching(Sample("wave1.zoz"));
    qApp->removeEventFilter(&titleFit);
    w.sheet.resize(1, 1); // the window system keeps it at its minimum size
    QApplication::processEvents();
    CNewVolumeMatchingPage& page = *w.sheet.GetMatchingPage();
    // Every visible button with text, check boxes and radios included, must get at least its size
    // hint at the smallest size.
    for (QAbstractButton* button : page.findChildren<QAbstractButton*>()) {
        if (button->isVisibleTo(&page) && !button->text().isEmpty()) {
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        }
    }
    // Column 0 must be at least as wide as its heading needs.
    for (CXListCtrl* list : {page.GetQuestionMethodList(), page.GetResponseMethodList()})
        EXPECT_GE(list->columnWidth(0), list->header()->sectionSizeHint(0))
            << "the \"Enable\" heading is cut";
}

TEST_F(NewVolumeWizardTest, AlignmentNeedsAMainVolumeAndACommonQuestionInBoth)
{
    ASSERT_TRUE(BuildSample());
    // The first volume of a wave: nothing to line up with.
    {
        CWizard w(Input(AddEmptyWave()));
        w.ToMatching(Sample("wave3.zoz"));
        // A new wave's first volume has no main volume, so alignment is greyed and Finish needs no
        // common question.
        EXPECT_FALSE(w.Control<QGroupBox>(CNewVolumeMatchingPage::IDC_ALIGNMENT).isEnabled());
        EXPECT_TRUE(w.FinishEnabled());
    }

    // A second volume of wave 2, whose main volume is "Summer - Online".
    CWizard w(Input(Campaign().GetWave(1)));
    // Inherits from row 2, the volume with ID 3, on the way to the matching page.
    w.ToMatching(Sample("wave2.sss"), 2);
    EXPECT_EQ(w.sheet.windowTitle(), QStringLiteral("New Volume Matching"));
    EXPECT_TRUE(w.Control<QGroupBox>(CNewVolumeMatchingPage::IDC_ALIGNMENT).isEnabled());
    // Aligning by order is the default and needs no question, so the main volume's list is greyed
    // and Finish is enabled.
    EXPECT_TRUE(w.Control<QRadioButton>(CNewVolumeMatchingPage::IDC_ALIGN_BY_ORDER).isChecked());
    auto& mainList = w.Control<QListWidget>(CNewVolumeMatchingPage::IDC_MAIN_QUESTIONS);
    auto& thisList = w.Control<QListWidget>(CNewVolumeMatchingPage::IDC_THIS_QUESTIONS);
    EXPECT_FALSE(mainList.isEnabled());
    EXPECT_EQ(ListTexts(mainList), (QStringList{"S2", "Q1", "Q3_OTH", "Q6", "D1", "D4"}));
    EXPECT_TRUE(ListTexts(thisList).contains(QStringLiteral("Q6")));
    EXPECT_TRUE(w.FinishEnabled());

    // Aligning by a question needs one chosen in each list: Finish stays greyed with only the main
    // volume's Q6, at row 3, and comes on with this volume's Q6.
    w.Click(CNewVolumeMatchingPage::IDC_ALIGN_BY_QUESTION);
    EXPECT_TRUE(mainList.isEnabled());
    EXPECT_FALSE(w.FinishEnabled());
    mainList.setCurrentRow(3);
    EXPECT_FALSE(w.FinishEnabled());
    thisList.setCurrentRow(ListTexts(thisList).indexOf(QStringLiteral("Q6")));
    EXPECT_TRUE(w.FinishEnabled());
    w.Click(CNewVolumeMatchingPage::IDC_PARENT_VALUES);
    QTest::mouseClick(&w.Button(QWizard::FinishButton), Qt::LeftButton);
    ASSERT_EQ(w.sheet.result(), int(ID_WIZFINISH));

    SNewVolumeWizardResult result;
    w.sheet.GetResult(result);
    EXPECT_EQ(result.Name, QStringLiteral("Web"));
    EXPECT_EQ(result.SourceType, SOURCE_TRIPLE_S);
    EXPECT_EQ(result.PathFormat, PATH_RELATIVE);
    // With the interviews read with the questions, the interview source is the questionnaire file
    // itself.
    EXPECT_EQ(result.QuestionSource, Sample("wave2.sss"));
    EXPECT_TRUE(result.InterviewsWithQuestions);
    EXPECT_EQ(result.InterviewSource, Sample("wave2.sss"));
    EXPECT_EQ(result.AncestorVolumeId, 3);
    EXPECT_TRUE(result.MatchUsingParentValues);
    // AlignmentKind 1 comes from aligning by a question.
    EXPECT_EQ(result.AlignmentKind, 1);
    // The main volume's Q6 is the campaign question it was matched to.
    const CQuestion* q6 = Campaign().GetQuestionById(result.MainVolumeQuestion);
    ASSERT_NE(q6, nullptr);
    EXPECT_EQ(q6->GetShortcut(), QStringLiteral("Q6"));
    const qnr::CQuestionnaire* source = w.sheet.GetNewSource();
    ASSERT_NE(source, nullptr);
    bool found = false;
    // The common question comes back as the source question's code in text; the loop finds the
    // source question with that code and checks it is Q6.
    for (int i = 0; i < source->GetNbreQuestion(); ++i)
        if (QString::number(source->GetQuestion(i)->GetCodeQuestion()) == result.CommonQuestionCode)
            found = source->GetQuestion(i)->GetShortcut() == QStringLiteral("Q6");
    EXPECT_TRUE(found) << result.CommonQuestionCode.toStdString();
}

TEST_F(NewVolumeWizardTest, TheDialogsCallHandsTheResultBackOnlyOnFinish)
{
    CWave* wave = AddEmptyWave();
    CCampaignViewDialogs campaignDialogs;
    SNewVolumeWizardResult result;
    result.Name = QStringLiteral("untouched");
    // Runs once the modal loop has started: Escape cancels the sheet, and the result must keep the
    // name set before the call.
    QTimer::singleShot(0, [] {
        if (QWidget* sheet = QApplication::activeModalWidget())
            QTest::keyClick(sheet, Qt::Key_Escape);
    });
    EXPECT_EQ(campaignDialogs.RunNewVolumeWizard(nullptr, Input(wave), result), IDCANCEL);
    EXPECT_EQ(result.Name, QStringLiteral("untouched"));

    // This time a name and a Dimensions file are given, two next() calls pass the source and
    // inheritance pages with nothing chosen, and Finish is clicked on the matching page.
    QTimer::singleShot(0, [] {
        auto* sheet = qobject_cast<CNewVolumeSheet*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        FindControl<QLineEdit>(*sheet, CNewVolumeSourcePage::IDC_NAME)->setText("Phone");
        FindControl<QLineEdit>(*sheet, CNewVolumeSourcePage::IDC_QUESTION_PATH)
            ->setText(Sample("wave1.mdd"));
        sheet->next();
        sheet->next();
        sheet->button(QWizard::FinishButton)->click();
    });
    ASSERT_EQ(campaignDialogs.RunNewVolumeWizard(nullptr, Input(wave), result), ID_WIZFINISH);
    EXPECT_EQ(result.Name, QStringLiteral("Phone"));
    EXPECT_EQ(result.SourceType, SOURCE_DIMENSIONS);
    EXPECT_EQ(result.AncestorVolumeId, -1);
    // The defaults come back: Shortcut alone for questions and Short caption alone for responses,
    // by their places 1 and 2 in the default orders.
    EXPECT_EQ(result.QuestionMethods, QList<quint32>{1});
    EXPECT_EQ(result.ResponseMethods, QList<quint32>{2});
    EXPECT_EQ(result.AlignmentKind, 0);
}
