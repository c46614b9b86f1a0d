/*
 * Drives the property pane like a user, through CPaneUser: typing, picking dates, choosing list
 * entries and opening items backed by dialogs. It then checks the undoable command each edit
 * pushes onto the application's history, the text the pane shows afterwards, and where the
 * keyboard lands after Undo and Redo. Dialog answers come from the fixture's stub objects
 * (choosers, dialogs, windows), and they must be set or queued before the edit that opens the
 * dialog. PropertyEditsTest shows the pane over the shared pane campaign. SourceFileEditsTest
 * rebuilds the campaign with a reconciled wave, so that changing a volume's source file goes
 * through confirmation prompts, file checks and a history barrier. Most tests compare undo counts
 * before and after an edit, so an edit that issues nothing shows up as an unchanged count.
 */
#include "PaneTestSupport.h"

#include "commands/MetaCmd.h"
#include "commands/PropertyCommands.h"
#include "commands/ReconcileCommands.h"
#include "commands/VolumeCommands.h"
#include "commands/WaveCommands.h"
#include "reconcile/DiffsCache.h"
#include "res/SourceFileFilter.h"
#include "views/LeftView.h"
#include "views/RightView.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <variant>

using namespace pelko_wave;
using namespace pane_test;

namespace {

// Folder of the summary tests' data files; Copy reads wave1.zoz and wave2.zoz from here. The macro
// is a string literal joined to "/summary" at compile time.
const QDir kSummaryData(QStringLiteral(PLIM_TEST_DATA_DIR "/summary"));

// Text of the yes/no prompt shown before a volume's question source path changes while earlier
// steps can still be undone. Tests compare windows.Prompts with it character for character, so its
// embedded line breaks and spaces must match what the pane asks.
const QString kSourceConfirmation = QStringLiteral(
    "You have made earlier changes to this campaign. If the volume \nsource path is changed you "
    "will not be able to Undo or Redo \nthese earlier changes (these changes will not be lost and "
    "will \nnot be saved until you save the campaign). \n\nDo you want to change the volume "
    "source path?");

// Builds the second prompt, asked when the chosen file differs from the volume's defining file,
// with the chosen path put in place of %1.
QString NotTheSame(const QString& path)
{
    return QStringLiteral("The file '%1' is not \nexactly the same as the source file originally "
                          "used to define this volume\nand may cause reconciliation errors in the "
                          "DUV.\n\nAre you sure you wish to change the files? ")
        .arg(path);
}

} // namespace

// The pane on the campaign of PaneTestSupport.h, with the campaign tree beside it, shown and
// active so that the grid's editors work as they do for a user.
class PropertyEditsTest : public CViewTest
{
public:
    // Members are built in declaration order, and pane comes before user, so pane already exists
    // when user is constructed with it.
    PropertyEditsTest() : user(pane)
    {
        // The campaign is filled before it is announced as replaced, so the views already see its
        // waves and volumes when they react.
        BuildPaneCampaign(Campaign());
        view_test::AnnounceCampaignReplaced();
        pane.resize(460, 520);
        ShowActive(pane);
    }

    // The application's undo/redo history, which every test reads to count the commands an edit
    // issued.
    CommandHistory& History() { return app.GetCommandHistory(); }
    // Newest undoable command; tests dynamic_cast it to learn its kind, and a failed cast means
    // the command is of another type.
    CCmdVirtual* Top() { return History().GetUndoTopCommand(); }

    // Shows the object of the kind (0 campaign, 1 wave, 2 volume) as the tree does.
    void Show(int kind, int id)
    {
        // For the campaign the id is ignored; any kind other than campaign or wave is shown as a
        // volume.
        if (kind == CBottomView::ShownCampaign)
            left.SelectCampaign(0);
        else if (kind == CBottomView::ShownWave)
            left.SelectWaveItem(id, 0);
        else
            left.SelectVolumeItem(id, 0);
    }
    // Grid item the pane holds for a slot constant; the slots available depend on the kind of
    // object shown, so this is called after Show.
    HITEM Slot(int slot) { return pane.GetSlotItem(slot); }

    // Stub file and text choosers: tests set TextAnswer or FileAnswer before opening an item, and
    // read TextShown and LastFilter afterwards.
    CPaneControlDialogs choosers;
    // Stub for the methods and languages dialogs: results are queued with QueueResults, and each
    // call is recorded in Calls, MethodsGiven, MethodKinds and CalledModal.
    CPaneViewDialogs dialogs;
    // Shared by the three views below, so selecting in the tree changes what the pane shows; it
    // must be declared before them.
    CShownItems shown;
    CRightView right{shown};
    CBottomView pane{shown};
    CLeftView left{shown};
    CPaneUser user;
};

// Table-driven: one row per editable slot of the campaign, of a wave and of a volume.
TEST_F(PropertyEditsTest, EachEditBecomesTheCommandOfItsPropertyAndUndoShowsTheOldValue)
{
    // The object shown, the edit of the slot, and the command expected: its property and value.
    using Value = std::variant<QString, int, bool, QList<quint32>, ESourcePathFormat>;
    // Expected must hold the same variant alternative as the issued value, because variants
    // holding different alternatives compare unequal; for example the survey rows expect int 8,
    // not the text "8".
    const struct
    {
        int Kind;
        int Id;
        int Slot;
        std::function<void(PropertyEditsTest&)> Edit;
        int Property;
        Value Expected;
    } rows[] = {
        {CBottomView::ShownCampaign, 0, CBottomView::CampaignName,
         [](PropertyEditsTest& t) { t.user.Type(t.Slot(CBottomView::CampaignName), "Coffee"); },
         CAMPAIGN_PROP_NAME, QStringLiteral("Coffee")},
        {CBottomView::ShownCampaign, 0, CBottomView::CampaignDescription,
         [](PropertyEditsTest& t) {
             // Set before Open, because opening the item runs the text dialog, which returns
             // TextAnswer.
             t.choosers.TextAnswer = QStringLiteral("Two\nlines");
             t.user.Open(t.Slot(CBottomView::CampaignDescription));
         },
         // The text dialog ends its lines with CR LF.
         CAMPAIGN_PROP_DESCRIPTION, QStringLiteral("Two\r\nlines")},
        {CBottomView::ShownWave, 1, CBottomView::WaveName,
         [](PropertyEditsTest& t) { t.user.Type(t.Slot(CBottomView::WaveName), "Early"); },
         WAVE_PROP_NAME, QStringLiteral("Early")},
        {CBottomView::ShownWave, 1, CBottomView::WaveDescription,
         [](PropertyEditsTest& t) {
             t.choosers.TextAnswer = QStringLiteral("First & best");
             t.user.Open(t.Slot(CBottomView::WaveDescription));
         },
         WAVE_PROP_DESCRIPTION, QStringLiteral("First & best")},
        {CBottomView::ShownWave, 1, CBottomView::WaveStart,
         [](PropertyEditsTest& t) {
             // Pick takes year, month and day; the command carries the date as ISO text at
             // midnight.
             t.user.Pick(t.Slot(CBottomView::WaveStart), {2024, 2, 20});
         },
         WAVE_PROP_START, QStringLiteral("2024-02-20T00:00:00.000")},
        {CBottomView::ShownWave, 1, CBottomView::WaveMidpoint,
         [](PropertyEditsTest& t) {
             t.user.Pick(t.Slot(CBottomView::WaveMidpoint), {2024, 3, 10});
         },
         WAVE_PROP_MIDPOINT, QStringLiteral("2024-03-10T00:00:00.000")},
        {CBottomView::ShownWave, 1, CBottomView::WaveEnd,
         [](PropertyEditsTest& t) {
             t.user.Pick(t.Slot(CBottomView::WaveEnd), {2024, 4, 5});
         },
         WAVE_PROP_END, QStringLiteral("2024-04-05T00:00:00.000")},
        {CBottomView::ShownVolume, 1, CBottomView::VolumeName,
         [](PropertyEditsTest& t) { t.user.Type(t.Slot(CBottomView::VolumeName), "Web"); },
         VOLUME_PROP_NAME, QStringLiteral("Web")},
        {CBottomView::ShownVolume, 1, CBottomView::VolumePathFormat,
         [](PropertyEditsTest& t) { t.user.Choose(t.Slot(CBottomView::VolumePathFormat), 1); },
         VOLUME_PROP_PATH_FORMAT, PATH_RELATIVE},
        {CBottomView::ShownVolume, 3, CBottomView::VolumeQuestionDb,
         [](PropertyEditsTest& t) { t.user.Type(t.Slot(CBottomView::VolumeQuestionDb), "DSN=x"); },
         VOLUME_PROP_QUESTIONNAIRE_SOURCE, QStringLiteral("DSN=x")},
        {CBottomView::ShownVolume, 3, CBottomView::VolumeQuestionSurvey,
         [](PropertyEditsTest& t) { t.user.Type(t.Slot(CBottomView::VolumeQuestionSurvey), "8"); },
         VOLUME_PROP_QUESTIONNAIRE_SURVEY, 8},
        {CBottomView::ShownVolume, 2, CBottomView::VolumeInterviewDb,
         [](PropertyEditsTest& t) { t.user.Type(t.Slot(CBottomView::VolumeInterviewDb), "DSN=y"); },
         VOLUME_PROP_INTERVIEW_SOURCE, QStringLiteral("DSN=y")},
        {CBottomView::ShownVolume, 2, CBottomView::VolumeInterviewSurvey,
         [](PropertyEditsTest& t) { t.user.Type(t.Slot(CBottomView::VolumeInterviewSurvey), "9"); },
         VOLUME_PROP_INTERVIEW_SURVEY, 9},
        {CBottomView::ShownVolume, 1, CBottomView::VolumeQuestionMethods,
         [](PropertyEditsTest& t) {
             // The list the methods dialog hands back, and an OK result queued so the dialog is
             // accepted when Open runs it.
             t.dialogs.Methods = {1, 3};
             t.dialogs.QueueResults({IDOK});
             t.user.Open(t.Slot(CBottomView::VolumeQuestionMethods));
         },
         VOLUME_PROP_QUESTION_METHODS, QList<quint32>({1, 3})},
        {CBottomView::ShownVolume, 2, CBottomView::VolumeResponseMethods,
         [](PropertyEditsTest& t) {
             t.dialogs.Methods = {3};
             t.dialogs.QueueResults({IDOK});
             t.user.Open(t.Slot(CBottomView::VolumeResponseMethods));
         },
         VOLUME_PROP_RESPONSE_METHODS, QList<quint32>({3})},
        {CBottomView::ShownVolume, 1, CBottomView::VolumeCaseSensitive,
         [](PropertyEditsTest& t) { t.user.Choose(t.Slot(CBottomView::VolumeCaseSensitive), 0); },
         VOLUME_PROP_CASE_SENSITIVE, true},
        {CBottomView::ShownVolume, 2, CBottomView::VolumeParentValues,
         [](PropertyEditsTest& t) { t.user.Choose(t.Slot(CBottomView::VolumeParentValues), 1); },
         VOLUME_PROP_ANCESTOR_VALUES, false},
        {CBottomView::ShownVolume, 1, CBottomView::VolumeStrict,
         [](PropertyEditsTest& t) { t.user.Choose(t.Slot(CBottomView::VolumeStrict), 1); },
         VOLUME_PROP_STRICT, false},
    };
    // Each row ends with Undo, so the next row starts from the campaign as built rather than from
    // the previous row's edit.
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << row.Kind << " slot " << row.Slot);
        Show(row.Kind, row.Id);
        // Kept so the test can check both that the edit changed the shown text and that Undo
        // restored it.
        const QString before = ShownText(pane, row.Slot);
        const int count = History().GetUndoCount();
        row.Edit(*this);
        // ASSERT rather than EXPECT: without a new command, Top() would still be an older command
        // and the checks below would read the wrong one.
        ASSERT_EQ(History().GetUndoCount(), count + 1);
        EXPECT_NE(History().GetUndoTopSnapshot(), nullptr);
        Value issued;
        int property = -1;
        // Campaign and wave commands carry their new value as text; a volume command's value is a
        // variant, copied into issued by std::visit. If no cast matches, property stays -1 and the
        // row fails.
        if (auto* campaign = dynamic_cast<CCmdChangeCampaign*>(Top())) {
            property = campaign->GetProperty();
            issued = campaign->GetNewValue().GetText();
        } else if (auto* wave = dynamic_cast<CCmdChangeWave*>(Top())) {
            property = wave->GetProperty();
            issued = wave->GetNewValue().GetText();
        } else if (auto* volume = dynamic_cast<CCmdChangeVolume*>(Top())) {
            property = volume->GetProperty();
            std::visit([&](const auto& value) { issued = value; }, volume->GetNewValue());
        }
        EXPECT_EQ(property, row.Property);
        EXPECT_EQ(issued, row.Expected);
        EXPECT_NE(ShownText(pane, row.Slot), before);
        // Undo refills the pane with what the campaign holds again. The keyboard, which stays
        // in the pane, is on the row the user edited.
        EXPECT_TRUE(app.Undo());
        EXPECT_EQ(ShownText(pane, row.Slot), before);
        EXPECT_EQ(QApplication::focusWidget(), pane.GetGrid());
        EXPECT_EQ(pane.GetGrid()->GetFocusedItem(), Slot(row.Slot));
        EXPECT_TRUE(app.Redo());
        EXPECT_NE(ShownText(pane, row.Slot), before);
        EXPECT_TRUE(app.Undo());
    }
    // No row may raise a prompt; if any did, the joined prompt texts are printed.
    EXPECT_TRUE(windows.Prompts.isEmpty()) << qPrintable(windows.Prompts.join('|'));
}

TEST_F(PropertyEditsTest, EditsThatChangeNothingIssueNothing)
{
    // The wave's own name, "(not set)" in any case, an edit left with Escape, the same flag, the
    // same date and the same methods.
    Show(CBottomView::ShownWave, 1);
    // Spring is already wave 1's name, so retyping it issues nothing.
    user.Type(Slot(CBottomView::WaveName), QStringLiteral("Spring"));
    // The placeholder is recognised in any letter case and is not taken as a new name.
    user.Type(Slot(CBottomView::WaveName), QStringLiteral("(NOT set)"));
    // The pane shows the campaign's name again, not the text typed.
    EXPECT_EQ(ShownText(pane, CBottomView::WaveName), QStringLiteral("Spring"));
    user.Open(Slot(CBottomView::WaveName));
    // Escape abandons the in-place editor without committing its text.
    QTest::keyClick(pane.GetGrid()->GetEditor(), Qt::Key_Escape);
    // 1 March 2024 is the wave's start already, so picking it issues nothing.
    ASSERT_NO_FATAL_FAILURE(user.Pick(Slot(CBottomView::WaveStart), {2024, 3, 1}));

    Show(CBottomView::ShownVolume, 1);
    // Position 0 is the volume's current strict value; the table's row shows that position 1
    // issues false.
    user.Choose(Slot(CBottomView::VolumeStrict), 0);
    user.Choose(Slot(CBottomView::VolumePathFormat), 0);
    // The same methods in the same order as volume 1 already holds, so the accepted dialog changes
    // nothing.
    dialogs.Methods = {2, 0};
    dialogs.QueueResults({IDOK});
    user.Open(Slot(CBottomView::VolumeQuestionMethods));
    // A cancelled dialog does not even reach the pane.
    dialogs.Methods = {5};
    dialogs.QueueResults({IDCANCEL});
    user.Open(Slot(CBottomView::VolumeQuestionMethods));
    EXPECT_EQ(pane.GetQuestionMethodsItem().GetMatchingMethods(), QList<quint32>({2, 0}));

    // A read-only item, or an unknown volume's, makes nothing either.
    pane.OnPropertyItemChanged(Slot(CBottomView::VolumeId));
    pane.OnPropertyItemChanged(CPropertyGrid::NO_ITEM);

    EXPECT_EQ(History().GetUndoCount(), 0);
    // Both methods dialogs ran, the accepted one and the cancelled one.
    EXPECT_EQ(dialogs.Calls, QStringList({"methods", "methods"}));
    // The dialog had the volume's list and ran inside the modal state.
    EXPECT_EQ(dialogs.MethodsGiven.front(), QList<quint32>({2, 0}));
    EXPECT_EQ(dialogs.MethodKinds.front(), CMatchingMethodsItem::QuestionMethods);
    EXPECT_TRUE(dialogs.CalledModal.front());
    // The modal state set while the dialog ran is left again afterwards.
    EXPECT_FALSE(app.IsModalState());
}

TEST_F(PropertyEditsTest, AnUnsetTextShowsNotSetAndItsEditorOpensEmpty)
{
    CWave& winter = *Campaign().FindWave(3);
    // Set directly on the wave, not through a command, so the history stays empty.
    winter.SetName(QString());
    Show(CBottomView::ShownWave, 3);
    ASSERT_EQ(ShownText(pane, CBottomView::WaveName), QStringLiteral("(Not set)"));
    ASSERT_EQ(ShownText(pane, CBottomView::WaveDescription), QStringLiteral("(Not set)"));

    // The name's editor opens empty; left without a text, it changes nothing.
    user.Open(Slot(CBottomView::WaveName));
    // qobject_cast yields null when the editor is not an in-place line edit, and the ASSERT then
    // stops the test.
    auto* edit = qobject_cast<CPropertyGridInPlaceEdit*>(pane.GetGrid()->GetEditor());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QString());
    // Committing empty text to an unset name is no change, so the placeholder stays and nothing is
    // issued.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(ShownText(pane, CBottomView::WaveName), QStringLiteral("(Not set)"));
    EXPECT_EQ(History().GetUndoCount(), 0);

    // What is typed is the whole name, with nothing of "(Not set)" before it.
    user.Open(Slot(CBottomView::WaveName));
    edit = qobject_cast<CPropertyGridInPlaceEdit*>(pane.GetGrid()->GetEditor());
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("Winter"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(winter.GetName(), QStringLiteral("Winter"));
    EXPECT_EQ(ShownText(pane, CBottomView::WaveName), QStringLiteral("Winter"));

    // The description's dialog opens empty too.
    choosers.TextAnswer = QStringLiteral("Cold months");
    user.Open(Slot(CBottomView::WaveDescription));
    // TextShown records the text the dialog opened with, which must be empty rather than the
    // placeholder.
    EXPECT_EQ(choosers.TextShown, QString());
    EXPECT_EQ(winter.GetDescription(), QStringLiteral("Cold months"));
    // Two commands: the name typed above and this description.
    EXPECT_EQ(History().GetUndoCount(), 2);

    // Undone, both show "(Not set)" again, as a fresh fill shows them.
    ASSERT_TRUE(app.Undo());
    ASSERT_TRUE(app.Undo());
    EXPECT_EQ(ShownText(pane, CBottomView::WaveName), QStringLiteral("(Not set)"));
    EXPECT_EQ(ShownText(pane, CBottomView::WaveDescription), QStringLiteral("(Not set)"));
}

TEST_F(PropertyEditsTest, AConnectionsPasswordIsShownMaskedAndKeptUntilRetyped)
{
    // A connection string whose Password field the pane must never display.
    const QString secret =
        QStringLiteral("QPSQL;Host=db.example.org;User=ann;Password=s3cret;Database=phone");
    CVolume& phone = *Campaign().FindVolume(2);
    // Sets the volume's case data so that its source string is this connection string; the
    // interview database slot shows it.
    phone.SetCaseData({1, PATH_UNKNOWN, secret, 7});
    Show(CBottomView::ShownVolume, 2);
    // The password is shown as eight bullets although it has six characters, so the mask does not
    // reveal the password's length.
    const QString masked = QStringLiteral(
        "QPSQL;Host=db.example.org;User=ann;Password=\u2022\u2022\u2022\u2022\u2022\u2022\u2022"
        "\u2022;Database=phone");
    EXPECT_EQ(ShownText(pane, CBottomView::VolumeInterviewDb), masked);

    // Ends an edit of the item with the text as the editor holds it.
    const auto edit = [this](const QString& text) {
        user.Open(Slot(CBottomView::VolumeInterviewDb));
        auto* editor = qobject_cast<CPropertyGridInPlaceEdit*>(pane.GetGrid()->GetEditor());
        ASSERT_NE(editor, nullptr);
        EXPECT_FALSE(editor->text().contains(QStringLiteral("s3cret")));
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
    };
    // Left as shown: nothing changes.
    edit(masked);
    EXPECT_EQ(History().GetUndoCount(), 0);
    EXPECT_EQ(phone.GetCaseData().SourceString, secret);

    // Another database, the password left masked: the volume keeps its password.
    QString other = masked;
    other.replace(QStringLiteral("Database=phone"), QStringLiteral("Database=mobile"));
    edit(other);
    ASSERT_EQ(History().GetUndoCount(), 1);
    EXPECT_EQ(phone.GetCaseData().SourceString,
              QStringLiteral("QPSQL;Host=db.example.org;User=ann;Password=s3cret;Database=mobile"));
    EXPECT_EQ(ShownText(pane, CBottomView::VolumeInterviewDb), other);

    // A password typed anew is taken, and shown masked.
    edit(QStringLiteral("QPSQL;Host=db.example.org;User=ann;Password=n3w;Database=mobile"));
    ASSERT_EQ(History().GetUndoCount(), 2);
    EXPECT_EQ(phone.GetCaseData().SourceString,
              QStringLiteral("QPSQL;Host=db.example.org;User=ann;Password=n3w;Database=mobile"));
    EXPECT_EQ(ShownText(pane, CBottomView::VolumeInterviewDb), other);
    // Two Undos return the stored string to the original password and the pane to the original
    // mask.
    EXPECT_TRUE(app.Undo());
    EXPECT_TRUE(app.Undo());
    EXPECT_EQ(phone.GetCaseData().SourceString, secret);
    EXPECT_EQ(ShownText(pane, CBottomView::VolumeInterviewDb), masked);
}

TEST_F(PropertyEditsTest, MovingAWaveBoundaryMovesTheMidpointsAllowedRangeAtOnce)
{
    Show(CBottomView::ShownWave, 1);
    // The start moves to 5 March, so the midpoint's allowed range becomes 5 to 31 March, with the
    // end unchanged.
    ASSERT_NO_FATAL_FAILURE(user.Pick(Slot(CBottomView::WaveStart), {2024, 3, 5}));
    QDateTime minimum;
    QDateTime maximum;
    ASSERT_TRUE(pane.GetGrid()->GetDateRange(Slot(CBottomView::WaveMidpoint), minimum, maximum));
    EXPECT_EQ(minimum.date(), QDate(2024, 3, 5));
    EXPECT_EQ(maximum.date(), QDate(2024, 3, 31));
    // Moving the end to 25 March lowers the range's upper bound at once, while the midpoint of the
    // 15th stays inside it.
    ASSERT_NO_FATAL_FAILURE(user.Pick(Slot(CBottomView::WaveEnd), {2024, 3, 25}));
    ASSERT_TRUE(pane.GetGrid()->GetDateRange(Slot(CBottomView::WaveMidpoint), minimum, maximum));
    EXPECT_EQ(minimum.date(), QDate(2024, 3, 5));
    EXPECT_EQ(maximum.date(), QDate(2024, 3, 25));
    EXPECT_EQ(Campaign().FindWave(1)->GetWaveEnd().date(), QDate(2024, 3, 25));
}

TEST_F(PropertyEditsTest, AWaveDateTypedInItsCalendarIsTheDateTaken)
{
    // Spring runs from 1 to 31 March 2024, its mid-point on the 15th.
    Show(CBottomView::ShownWave, 1);
    const CWave& spring = *Campaign().FindWave(1);
    ASSERT_NO_FATAL_FAILURE(
        user.TypeDate(Slot(CBottomView::WaveStart), QStringLiteral("5 Mar 2024")));
    ASSERT_EQ(History().GetUndoCount(), 1);
    EXPECT_EQ(spring.GetWaveStart().date(), QDate(2024, 3, 5));
    // A taken date is shown as weekday, two-digit day, month name and year.
    EXPECT_EQ(ShownText(pane, CBottomView::WaveStart), QStringLiteral("Tuesday, 05 March 2024"));
    ASSERT_NO_FATAL_FAILURE(
        user.TypeDate(Slot(CBottomView::WaveEnd), QStringLiteral("26 April 2024")));
    ASSERT_EQ(History().GetUndoCount(), 2);
    EXPECT_EQ(spring.GetWaveEnd().date(), QDate(2024, 4, 26));

    // A day the month lacks, a month name the pane does not show, a start after the mid-point:
    // refused in the calendar, which stays open, and nothing is issued.
    for (const char* keys : {"31 Feb 2024", "5 Mrz 2024", "16 Mar 2024"}) {
        SCOPED_TRACE(keys);
        ASSERT_NO_FATAL_FAILURE(
            user.TypeDate(Slot(CBottomView::WaveStart), QString::fromUtf8(keys)));
        // A refused date leaves the calendar as the grid's editor.
        EXPECT_NE(qobject_cast<CPropertyGridMonthCalCtrl*>(pane.GetGrid()->GetEditor()), nullptr);
        EXPECT_EQ(History().GetUndoCount(), 2);
        EXPECT_EQ(spring.GetWaveStart().date(), QDate(2024, 3, 5));
        // Escape closes the line, then the calendar.
        for (int i = 0; i < 2; ++i) {
            ASSERT_NE(QApplication::focusWidget(), nullptr) << i;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        EXPECT_EQ(History().GetUndoCount(), 2);
        // Destroys the closed editors scheduled for deletion before the next pass opens the
        // calendar again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PropertyEditsTest, AFailedCommandShowsItsErrorAndTheCampaignsValue)
{
    Show(CBottomView::ShownVolume, 1);
    // No method has id 9: the command refuses the list.
    dialogs.Methods = {9};
    dialogs.QueueResults({IDOK});
    user.Open(Slot(CBottomView::VolumeQuestionMethods));
    EXPECT_EQ(History().GetUndoCount(), 0);
    // The one prompt is the command's error, and the pane shows the volume's own methods list {2,
    // 0} again.
    EXPECT_EQ(windows.Prompts.size(), 1);
    EXPECT_EQ(ShownText(pane, CBottomView::VolumeQuestionMethods),
              QStringLiteral("Short caption; Internal code"));
    EXPECT_EQ(pane.GetQuestionMethodsItem().GetMatchingMethods(), QList<quint32>({2, 0}));
}

// The pane fills again after an edit it refuses and after Undo and Redo; the keyboard, which
// stays in it, stays on the row it was on, also when that is not the row edited.
TEST_F(PropertyEditsTest, TheKeyboardStaysOnItsRowWhenThePaneFillsAgain)
{
    // The focus checks below compare against this grid.
    CPropertyGrid& grid = *pane.GetGrid();
    // No method has id 9: the command refuses the list and the pane shows the volume again.
    Show(CBottomView::ShownVolume, 1);
    dialogs.Methods = {9};
    dialogs.QueueResults({IDOK});
    // The refusal makes the pane fill again, and focus must stay on the row that was edited.
    user.Open(Slot(CBottomView::VolumeQuestionMethods));
    ASSERT_EQ(History().GetUndoCount(), 0);
    EXPECT_EQ(QApplication::focusWidget(), &grid);
    EXPECT_EQ(grid.GetFocusedItem(), Slot(CBottomView::VolumeQuestionMethods));

    Show(CBottomView::ShownWave, 1);
    ASSERT_NO_FATAL_FAILURE(user.Pick(Slot(CBottomView::WaveEnd), {2024, 4, 5}));
    ASSERT_EQ(History().GetUndoCount(), 1);
    EXPECT_EQ(QApplication::focusWidget(), &grid);
    EXPECT_EQ(grid.GetFocusedItem(), Slot(CBottomView::WaveEnd));
    // The midpoint row lies above the end row, so Up moves focus away from the edited row before
    // Undo and Redo.
    QTest::keyClick(&grid, Qt::Key_Up);
    ASSERT_EQ(grid.GetFocusedItem(), Slot(CBottomView::WaveMidpoint));
    // Undo and then Redo of the end date: each refills the pane, yet focus stays on the midpoint
    // row.
    for (const bool undo : {true, false}) {
        SCOPED_TRACE(undo ? "Undo" : "Redo");
        ASSERT_TRUE(undo ? app.Undo() : app.Redo());
        // The end shows April only while the edit is applied, that is after Redo.
        EXPECT_EQ(ShownText(pane, CBottomView::WaveEnd).contains(QStringLiteral("April")), !undo);
        EXPECT_EQ(QApplication::focusWidget(), &grid);
        EXPECT_EQ(grid.GetFocusedItem(), Slot(CBottomView::WaveMidpoint));
    }
}

TEST_F(PropertyEditsTest, UndoingASurveyChangeRefillsThePaneAndEmptiesTheDifferenceCache)
{
    Show(CBottomView::ShownVolume, 3);
    // The cache entry of wave 1; it is marked valid so that a change to it can be seen.
    CWaveDiffsEntry* entry = app.GetDiffsCache()->GetWaveEntry(1, true);
    entry->SetWholeWaveInvalid(false);
    // Changing the question survey marks the whole wave invalid in the cache.
    user.Type(Slot(CBottomView::VolumeQuestionSurvey), QStringLiteral("12"));
    EXPECT_EQ(Campaign().FindVolume(3)->GetMetaData().SurveyID, 12);
    EXPECT_TRUE(entry->IsWholeWaveInvalid());

    entry->SetWholeWaveInvalid(false);
    // Shows the campaign before Undo, so the check below proves Undo brings the changed volume
    // back into the pane.
    left.SelectCampaign(0);
    ASSERT_TRUE(app.Undo());
    EXPECT_TRUE(entry->IsWholeWaveInvalid());
    EXPECT_EQ(pane.GetShownKind(), CBottomView::ShownVolume);
    // 3 is volume 3's question survey before the edit.
    EXPECT_EQ(ShownText(pane, CBottomView::VolumeQuestionSurvey), QStringLiteral("3"));

    // The interview survey leaves the cache alone.
    entry->SetWholeWaveInvalid(false);
    Show(CBottomView::ShownVolume, 2);
    // Changing the interview survey leaves the entry valid.
    user.Type(Slot(CBottomView::VolumeInterviewSurvey), QStringLiteral("8"));
    EXPECT_FALSE(entry->IsWholeWaveInvalid());
}

// Languages ------------------------------------------------------------------------------------

TEST_F(PropertyEditsTest, ChoosingAnotherDefaultLanguageRunsOneCompositeStep)
{
    Show(CBottomView::ShownCampaign, 0);
    dialogs.DefaultPosition = 1; // French
    dialogs.CurrentPosition = 2; // German
    dialogs.QueueResults({IDOK});
    user.Open(Slot(CBottomView::CampaignLanguage));
    ASSERT_EQ(History().GetUndoCount(), 1);
    // Both language changes are a single composite command, so a single Undo takes back all of its
    // steps.
    const auto* meta = dynamic_cast<CMetaCmd*>(Top());
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->GetName(), QStringLiteral("change language"));
    // English loses the flag, French takes it, the campaign's default follows, the default
    // language's captions are prepared, and the current language changes.
    ASSERT_EQ(meta->GetCmdCount(), 5);
    // The two ids now differ: the default and the current language were set separately.
    EXPECT_EQ(Campaign().GetDefaultLanguageId(), 1036);
    EXPECT_EQ(Campaign().GetCurrentLanguageId(), 1031);
    EXPECT_FALSE(Campaign().FindLanguage(2057)->IsDefault());
    EXPECT_TRUE(Campaign().FindLanguage(1036)->IsDefault());
    EXPECT_EQ(ShownText(pane, CBottomView::CampaignLanguage),
              QStringLiteral("French (France) [default]; German (Germany) [current]; English "
                             "(United Kingdom)"));

    // One Undo reverses all five steps, restoring the previous default and current language.
    ASSERT_TRUE(app.Undo());
    EXPECT_EQ(Campaign().GetDefaultLanguageId(), 2057);
    EXPECT_EQ(Campaign().GetCurrentLanguageId(), 2057);
    EXPECT_TRUE(Campaign().FindLanguage(2057)->IsDefault());
    EXPECT_FALSE(Campaign().FindLanguage(1036)->IsDefault());
}

TEST_F(PropertyEditsTest, OnlyTheCurrentLanguageOrNothingChanges)
{
    Show(CBottomView::ShownCampaign, 0);
    // The same default and current: nothing; a position past the list: nothing.
    for (const auto& [defaultPosition, currentPosition] :
         std::vector<std::pair<int, int>>{{0, 0}, {-1, 1}, {0, 3}}) {
        dialogs.DefaultPosition = defaultPosition;
        dialogs.CurrentPosition = currentPosition;
        dialogs.QueueResults({IDOK});
        user.Open(Slot(CBottomView::CampaignLanguage));
    }
    EXPECT_EQ(History().GetUndoCount(), 0);

    // Only another current language: one campaign command.
    dialogs.DefaultPosition = 0;
    dialogs.CurrentPosition = 2;
    dialogs.QueueResults({IDOK});
    user.Open(Slot(CBottomView::CampaignLanguage));
    ASSERT_EQ(History().GetUndoCount(), 1);
    const auto* command = dynamic_cast<CCmdChangeCampaign*>(Top());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetProperty(), CAMPAIGN_PROP_CURRENT_LANGUAGE);
    // The command carries the language's id as text.
    EXPECT_EQ(command->GetNewValue().GetText(), QStringLiteral("1031"));

    // Cancel keeps the item's positions.
    dialogs.DefaultPosition = 2;
    dialogs.QueueResults({IDCANCEL});
    user.Open(Slot(CBottomView::CampaignLanguage));
    // Started at -5 so that a GetSelection that wrote nothing would fail the checks.
    int defaultPosition = -5;
    int currentPosition = -5;
    pane.GetLanguagesItem().GetSelection(defaultPosition, currentPosition);
    EXPECT_EQ(defaultPosition, 0);
    EXPECT_EQ(currentPosition, 2);
    EXPECT_EQ(History().GetUndoCount(), 1);
}

// Source files ---------------------------------------------------------------------------------

// A campaign reconciled from the summary tests' wave1.zoz; its volume 1 "Online" is shown.
class SourceFileEditsTest : public PropertyEditsTest
{
protected:
    // Rebuilds the campaign through commands: a wave, a volume "Online" with absolute paths to a
    // copy of wave1.zoz, and a reconcile of the wave. This leaves undoable steps on the history,
    // which the barrier tests rely on.
    SourceFileEditsTest()
    {
        app.CreateCampaignObjects(nullptr, nullptr);
        std::unique_ptr<CCmdVirtual> wave =
            std::make_unique<CCmdNewWave>(&Campaign(), -1, QStringLiteral("Spring"), QString(),
                                          QDateTime(), QDateTime(), QDateTime());
        EXPECT_TRUE(app.ExecuteCommand(wave, nullptr, nullptr, true));
        SNewVolumeProperties properties;
        properties.QuestionMatchingMethods = {0, 1};
        properties.ResponseMatchingMethods = {0, 1};
        properties.MetaData.SourceFilePathFormat = PATH_ABSOLUTE;
        properties.MetaData.SourceString = Copy(QStringLiteral("wave1.zoz"));
        // The interview source is the same copy as the question source.
        properties.CaseData = properties.MetaData;
        std::unique_ptr<CCmdVirtual> volume = std::make_unique<CCmdNewVolume>(
            &Campaign(), Campaign().GetWave(0), QStringLiteral("Online"), properties);
        EXPECT_TRUE(app.ExecuteCommand(volume, nullptr, nullptr, true));
        std::unique_ptr<CCmdVirtual> reconcile = std::make_unique<CCmdReconcileWave>(
            &Campaign(), Campaign().GetWave(0), SReconcileWaveOptions{});
        EXPECT_TRUE(app.ExecuteCommand(reconcile, nullptr, nullptr, true));
        // The question source path after reconcile, which the tests expect to find again after a
        // refused or undone change.
        original = Campaign().GetWave(0)->GetVolume(0)->GetMetaData().SourceString;
        // Prompts raised during setup are cleared, so the tests see only their own.
        windows.Prompts.clear();
        view_test::AnnounceCampaignReplaced();
        left.SelectVolumeItem(Campaign().GetWave(0)->GetVolume(0)->GetVolumeId(), 0);
    }

    // A copy of a file of the summary tests in the test's folder.
    QString Copy(const QString& name)
    {
        // The counter prefix keeps every copy distinct: setup makes 1-wave1.zoz, the next call
        // 2-wave1.zoz. The members are initialised before the constructor body runs, so setup can
        // call this.
        const QString path = folder.filePath(QStringLiteral("%1-%2").arg(++copies).arg(name));
        // EXPECT, not ASSERT: the path is returned even when the copy fails.
        EXPECT_TRUE(QFile::copy(kSummaryData.filePath(name), path));
        return path;
    }
    // Chooses the file in the question (or interview) source file item.
    void ChooseSource(const QString& path, bool question = true)
    {
        // An empty answer acts as a cancelled chooser, as the first source test relies on.
        choosers.FileAnswer = path;
        user.Open(
            Slot(question ? CBottomView::VolumeQuestionFile : CBottomView::VolumeInterviewFile));
    }
    // The first volume of the first wave, "Online", built in the constructor.
    const CVolume& Volume() { return *Campaign().GetWave(0)->GetVolume(0); }

    // A temporary folder that holds the copies and goes away with the fixture.
    QTemporaryDir folder;
    int copies = 0;
    QString original;
};

TEST_F(SourceFileEditsTest, TheChoosersListEveryQuestionnaireTheProgramReadsFirst)
{
    // A ZOZ volume's question and interview files, chosen again (and cancelled): the chooser
    // gets the one list of the program's source formats, not the ZOZ list alone.
    for (bool question : {true, false}) {
        // Cleared first so that a filter left over from an earlier call cannot pass the check.
        choosers.LastFilter.clear();
        ChooseSource(QString(), question);
        EXPECT_EQ(choosers.LastFilter, SourceFileFilter()) << question;
    }
    EXPECT_TRUE(windows.Prompts.isEmpty());
    EXPECT_EQ(Volume().GetMetaData().SourceString, original);
}

TEST_F(SourceFileEditsTest, TheSameQuestionsAskOnlyTheConfirmationAndEndTheUndoableSteps)
{
    const int before = History().GetUndoCount();
    ASSERT_GT(before, 0);
    const QString same = Copy(QStringLiteral("wave1.zoz"));
    // An identical copy raises only the confirmation, and the change is made.
    ChooseSource(same);
    EXPECT_EQ(windows.Prompts, QStringList({kSourceConfirmation}));
    EXPECT_EQ(windows.PromptTypes.front(), unsigned(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(Volume().GetMetaData().SourceString, same);
    ASSERT_EQ(History().GetUndoCount(), before + 1);
    // The change is a history barrier: the steps made before it can no longer be undone.
    EXPECT_TRUE(Top()->IsHistoryBarrier());
    // The change itself can be taken back, the steps before it no longer.
    EXPECT_TRUE(app.Undo());
    EXPECT_EQ(Volume().GetMetaData().SourceString, original);
    // After the change is undone, nothing before the barrier is left to undo.
    EXPECT_FALSE(History().CanUndo());
    EXPECT_FALSE(app.IsUndoEnabled());
}

TEST_F(SourceFileEditsTest, ACampaignWithoutUnsavedChangesIsNotWarnedOfThem)
{
    // Saved: there are no unsaved changes for the warning to speak of.
    app.MarkSaved();
    ASSERT_FALSE(app.IsModified());
    const int before = History().GetUndoCount();
    const QString same = Copy(QStringLiteral("wave1.zoz"));
    ChooseSource(same);
    EXPECT_TRUE(windows.Prompts.isEmpty()) << qPrintable(windows.Prompts.join(u'|'));
    EXPECT_EQ(Volume().GetMetaData().SourceString, same);
    ASSERT_EQ(History().GetUndoCount(), before + 1);
    // The steps before the change still end there.
    EXPECT_TRUE(Top()->IsHistoryBarrier());

    // Modified again by that change: the next one warns.
    ASSERT_TRUE(app.IsModified());
    ChooseSource(Copy(QStringLiteral("wave1.zoz")));
    EXPECT_EQ(windows.Prompts, QStringList({kSourceConfirmation}));
}

TEST_F(SourceFileEditsTest, ADifferentFileAsksTwiceAndNoKeepsTheOldPath)
{
    const QString other = Copy(QStringLiteral("wave2.zoz"));
    // No to the confirmation, then No to the second question, then Yes to both.
    windows.QueueAnswers({IDNO});
    ChooseSource(other);
    EXPECT_EQ(windows.Prompts, QStringList({kSourceConfirmation}));
    EXPECT_EQ(ShownText(pane, CBottomView::VolumeQuestionFile), original);

    windows.Prompts.clear();
    // Yes to the confirmation, then No to the second question about the differing file: the old
    // path stays.
    windows.QueueAnswers({IDYES, IDNO});
    ChooseSource(other);
    EXPECT_EQ(windows.Prompts, QStringList({kSourceConfirmation, NotTheSame(other)}));
    EXPECT_EQ(ShownText(pane, CBottomView::VolumeQuestionFile), original);
    EXPECT_EQ(Volume().GetMetaData().SourceString, original);

    windows.Prompts.clear();
    // Yes to both prompts: the differing file is taken as one new command.
    windows.QueueAnswers({IDYES, IDYES});
    const int before = History().GetUndoCount();
    ChooseSource(other);
    EXPECT_EQ(windows.Prompts.size(), 2);
    EXPECT_EQ(Volume().GetMetaData().SourceString, other);
    EXPECT_EQ(History().GetUndoCount(), before + 1);
}

TEST_F(SourceFileEditsTest, AMissingOrUnreadableFileIsRefusedAfterTheConfirmation)
{
    // The path exists only in name; the confirmation comes first, then the file is refused.
    const QString missing = folder.filePath(QStringLiteral("missing.zoz"));
    ChooseSource(missing);
    EXPECT_EQ(windows.Prompts,
              QStringList({kSourceConfirmation,
                           QStringLiteral("The file '%1' does not exist.").arg(missing)}));
    EXPECT_EQ(ShownText(pane, CBottomView::VolumeQuestionFile), original);

    windows.Prompts.clear();
    // A file holding text that no questionnaire format accepts.
    const QString garbage = folder.filePath(QStringLiteral("garbage.zoz"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a questionnaire");
    file.close();
    ChooseSource(garbage);
    EXPECT_EQ(
        windows.Prompts,
        QStringList({kSourceConfirmation,
                     QStringLiteral("The file '%1' is not in a supported format.").arg(garbage)}));
    EXPECT_EQ(Volume().GetMetaData().SourceString, original);
    // A refused file makes no barrier, so the earlier steps can still be undone.
    EXPECT_EQ(History().CanUndo(), true);
}

TEST_F(SourceFileEditsTest, InterviewSourcesChangeWithoutTheConfirmationOrTheBarrier)
{
    // A reconciled volume's interview file is still compared with its matchings.
    const QString same = Copy(QStringLiteral("wave1.zoz"));
    // An interview file raises no confirmation and sets no barrier.
    ChooseSource(same, false);
    EXPECT_TRUE(windows.Prompts.isEmpty());
    EXPECT_EQ(Volume().GetCaseData().SourceString, same);
    EXPECT_FALSE(Top()->IsHistoryBarrier());
    EXPECT_TRUE(app.Undo());
    // Undoing the interview change leaves the earlier steps undoable.
    EXPECT_TRUE(History().CanUndo());

    // An unreconciled volume takes any existing file at once.
    std::unique_ptr<CCmdVirtual> volume = std::make_unique<CCmdNewVolume>(
        &Campaign(), Campaign().GetWave(0), QStringLiteral("Late"), SNewVolumeProperties{});
    ASSERT_TRUE(app.ExecuteCommand(volume, nullptr, nullptr, true));
    // Refreshed so the tree holds the new volume before it is selected.
    left.RefreshTree();
    left.SelectVolumeItem(Campaign().GetWave(0)->GetVolume(1)->GetVolumeId(), 0);
    const QString any = Copy(QStringLiteral("wave2.zoz"));
    // An unreconciled volume takes a different file with no prompt at all.
    ChooseSource(any, false);
    EXPECT_TRUE(windows.Prompts.isEmpty());
    EXPECT_EQ(Campaign().GetWave(0)->GetVolume(1)->GetCaseData().SourceString, any);
}
