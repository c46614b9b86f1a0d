// The response differences dialog: its rows, the editor each kind of difference gets, the
// rotation list, the choices it hands back, Update All and New Response, and its call among the
// views' dialogs.

#include "dialogs/ModalityDiffsDlg.h"

#include "DiffsDlgTestSupport.h"
#include "ModelFixtures.h"
#include "dialogs/CampaignViewDialogs.h"
#include "dialogs/DialogControls.h"
#include "model/Captions.h"
#include "model/Modality.h"
#include "questionnaire/Modalite.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <iterator>
#include <utility>
#include <vector>

using namespace diffs_test;
using namespace pelko_wave;

namespace {

class ModalityDiffsDlgTest : public CDiffsDlgTest
{
protected:
    ModalityDiffsDlgTest()
    {
        modality = model_test::MakeModality(100, 11, 1, QStringLiteral("1"));
        modality->SetValue(1);
        modality->SetUserData(QStringLiteral("campaign data"));
        modality->AddCaption(MakeModalityCaption(11, 100, kFrench, QStringLiteral("Oui campagne")));
        source.SetCode(4);
        source.SetValue(5);
        source.SetExclusive(true);
        source.SetRotationBehaviour(2);
        source.SetUserData(QStringLiteral("source data"));
        source.SetShortCaption(kEnglish, QStringLiteral("Yes"));
        source.SetShortCaption(kFrench, QStringLiteral("Oui"));
        source.SetShortCaption(kGerman, QStringLiteral("Ja"));

        for (const int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8})
            differences.emplace(kind, CDiffInfoPtr());
        differences.emplace(9, Caption(kFrench));
        differences.emplace(9, Caption(kGerman));
    }

    std::unique_ptr<CModalityDiffsDlg> Open() { return Open(differences); }
    std::unique_ptr<CModalityDiffsDlg> Open(const CDiffList& list)
    {
        auto dialog = std::make_unique<CModalityDiffsDlg>();
        dialog->SetDifferences(list);
        dialog->SetModalities(modality.get(), &source);
        dialog->show();
        return dialog;
    }

    int Row(int kind, int languageId = -1) const
    {
        return RowOf(PositionOf(differences, kind, languageId));
    }

    std::unique_ptr<CModality> modality;
    qnr::CModalite source;
    CDiffList differences;
};

} // namespace

TEST_F(ModalityDiffsDlgTest, ShowsOneRowPerDifferenceWithCaptionKindsTitledWithTheirLanguage)
{
    auto dialog = Open();
    CWaveGridCtrl& grid = *dialog->GetGrid();
    ASSERT_EQ(grid.GetRowCount(), int(differences.size()) + 1);
    EXPECT_EQ(grid.GetCellText(Row(6), 0), "Rotation behaviour");
    EXPECT_EQ(grid.GetCellText(Row(9, kFrench), 0),
              "Short captions for language 'French (France)'.");
    EXPECT_EQ(grid.GetCellText(Row(9, kGerman), 0), "Short captions");
    EXPECT_EQ(grid.GetCellText(Row(9, kGerman), 1), "Unchanged");
    // The first difference is selected and shown at once.
    EXPECT_TRUE(grid.IsCellSelected(1, 0) && grid.IsCellSelected(1, 1));
    EXPECT_EQ(dialog->GetDetails()->toPlainText(),
              "The campaign and source responses have different question IDs.");
    EXPECT_EQ(dialog->windowTitle(), "Response Differences");
}

TEST_F(ModalityDiffsDlgTest, EveryTextOfTheGridIsShownWhole)
{
    // A language whose name makes its caption row longer than the difference column's share.
    constexpr int kSerbian = 7194;
    app.GetCampaign()->AddLanguage(
        MakeLanguage(kSerbian, 0, QStringLiteral("Serbian (Cyrillic, Bosnia and Herzegovina)"),
                     QStringLiteral("SRN")));
    {
        auto dialog = Open();
        ExpectColumnsFitTheirTexts(*dialog);
    }
    differences.emplace(9, Caption(kSerbian));
    auto dialog = Open();
    ExpectColumnsFitTheirTexts(*dialog);
}

TEST_F(ModalityDiffsDlgTest, EachKindGetsItsEditorAndTexts)
{
    using E = EDiffEditor;
    const SRowCase cases[] = {
        {6, -1, E::Rotation, "The responses do not have the same rotation behaviour.",
         "Always follow previous", "Authorised", true},
        // Without values of their own, whatever the row before showed.
        {1, -1, E::None, "", "", "", false},
        {5, -1, E::TrueFalse,
         "The responses do not have the same value for the property \"Is Exclusive\".", "True",
         "False", true},
        {2, -1, E::None, "", "", "", false},
        {4, -1, E::None, "", "", "", false},
        {7, -1, E::None, "", "", "", false},
        {3, -1, E::Text, "The values of the responses are not the same.", "5", "1", true},
        {8, -1, E::Text, "The user data of the responses are not the same.", "source data",
         "campaign data", true},
        {9, kFrench, E::Caption,
         "The short captions of the responses are not the same for the language 'French "
         "(France)'.",
         "Oui", "Oui campagne", true},
        {9, kGerman, E::Caption, "The short captions of the responses are not the same.", "Ja", "",
         true},
        // The application's second set: shown, not editable.
        {0, -1, E::Number, "The campaign and source responses have different question IDs.", "",
         "11", false},
    };
    auto dialog = Open();
    for (const SRowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.Kind);
        ExpectRowShown(*dialog, differences, c);
        if (c.Editor == E::Rotation)
            EXPECT_EQ(ListItems(*dialog),
                      QStringList({"Authorised", "Fixed", "Always follow previous"}));
        else if (c.Editor == E::TrueFalse)
            EXPECT_EQ(ListItems(*dialog), QStringList({"True", "False"}));
        else
            EXPECT_EQ(dialog->GetEditor()->GetComboBox(), nullptr);
    }
}

TEST_F(ModalityDiffsDlgTest, ARotationChoiceIsHandedBackAsItsNumber)
{
    auto dialog = Open();
    ClickRow(*dialog, Row(6));
    ChooseInEditor(*dialog, QStringLiteral("Fixed"));
    EXPECT_EQ(dialog->GetGrid()->GetCellText(Row(6), 1), "Changed");
    ClickRow(*dialog, Row(9, kFrench));
    TypeInEditor(*dialog, QStringLiteral("Oui !"));
    // Back on the rotation row, the choice is shown by its name.
    ClickRow(*dialog, Row(6));
    EXPECT_EQ(dialog->GetEditor()->GetText(), "Fixed");

    CDiffsDlgResults results;
    ASSERT_TRUE(dialog->GetResults(results));
    ASSERT_EQ(results.size(), differences.size());
    EXPECT_EQ(results[size_t(PositionOf(differences, 6))], QStringLiteral("1"));
    EXPECT_EQ(results[size_t(PositionOf(differences, 9, kFrench))], QStringLiteral("Oui !"));
    EXPECT_EQ(std::count(results.begin(), results.end(), std::nullopt), long(results.size() - 2));
}

TEST_F(ModalityDiffsDlgTest, AResponseValueIsARealNumber)
{
    auto dialog = Open();
    ClickRow(*dialog, Row(3));
    TypeInEditor(*dialog, QStringLiteral("-1.5"));
    EXPECT_EQ(dialog->GetEditor()->GetText(), QStringLiteral("-1.5"));
    EXPECT_EQ(dialog->GetGrid()->GetCellText(Row(3), 1), "Changed");

    CDiffsDlgResults results;
    ASSERT_TRUE(dialog->GetResults(results));
    EXPECT_EQ(results[size_t(PositionOf(differences, 3))], QStringLiteral("-1.5"));
}

TEST_F(ModalityDiffsDlgTest, UpdateAllTakesTheSourceValuesExceptBothSets)
{
    auto dialog = Open();
    windows.QueueAnswers({IDNO, IDYES});
    QPushButton* updateAll = FindControl<QPushButton>(*dialog, CDiffsDlg::IDC_UPDATE_ALL);
    updateAll->click();
    EXPECT_TRUE(dialog->isVisible());
    CDiffsDlgResults results;
    EXPECT_FALSE(dialog->GetResults(results));

    updateAll->click();
    EXPECT_EQ(dialog->result(), ID_DIFFS_UPDATE_ALL);
    ASSERT_EQ(windows.Prompts.size(), 2);
    EXPECT_EQ(windows.Prompts[1], "Are you sure you want to update the campaign response to be "
                                  "exactly the same as the matched source response?");
    ASSERT_TRUE(dialog->GetResults(results));
    ExpectResults(results, differences,
                  {
                      {0, -1, std::nullopt}, // both sets: kept
                      {1, -1, std::nullopt},
                      {2, -1, std::nullopt},
                      {3, -1, "5"},
                      {4, -1, std::nullopt},
                      {5, -1, "True"},
                      {6, -1, "2"},
                      {7, -1, std::nullopt},
                      {8, -1, "source data"},
                      {9, kFrench, "Oui"},
                      {9, kGerman, std::nullopt}, // a language the campaign does not have
                  });
}

TEST_F(ModalityDiffsDlgTest, NewResponseEndsWith258OnceConfirmed)
{
    auto dialog = Open();
    QPushButton* button = FindControl<QPushButton>(*dialog, CModalityDiffsDlg::IDC_NEW_RESPONSE);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "New Response");
    EXPECT_EQ(FindControl<QPushButton>(*dialog, 1131), nullptr);
    windows.QueueAnswers({IDNO, IDYES});
    button->click();
    EXPECT_TRUE(dialog->isVisible());
    button->click();
    EXPECT_EQ(dialog->result(), ID_DIFFS_NEW_ITEM);
    ASSERT_EQ(windows.Prompts.size(), 2);
    EXPECT_TRUE(windows.Prompts[0].startsWith("This will break the response matching"));
}

TEST_F(ModalityDiffsDlgTest, TheViewsCallRunsTheDialogAndReadsTheChoicesBack)
{
    CCampaignViewDialogs dialogs;
    SModalityDiffsDlgRequest request;
    request.Differences = differences;
    CDiffsDlgResults results;
    EXPECT_EQ(dialogs.RunModalityDiffsDlg(nullptr, request, results), IDCANCEL);
    request.CampaignModality = modality.get();
    request.SourceModality = &source;

    windows.QueueAnswers({IDYES});
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            FindControl<QPushButton>(*dialog, CDiffsDlg::IDC_UPDATE_ALL)->click();
    });
    ASSERT_EQ(dialogs.RunModalityDiffsDlg(nullptr, request, results), ID_DIFFS_UPDATE_ALL);
    ASSERT_EQ(results.size(), differences.size());
    EXPECT_EQ(results[size_t(PositionOf(differences, 8))], QStringLiteral("source data"));

    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            FindControl<QPushButton>(*dialog, CDiffsDlg::IDC_CANCEL)->click();
    });
    EXPECT_EQ(dialogs.RunModalityDiffsDlg(nullptr, request, results), IDCANCEL);
}

// The keyboard as in the question differences dialog: it starts in the first difference's value
// when that is an edit the user may change, else in the list; Tab goes round the list, the value
// when the user may change it, and the buttons, in the order the dialog reads, never to the
// read-only details and source value.
TEST_F(ModalityDiffsDlgTest, TheKeyboardStartsWhereTypingGoesAndGoesRoundInReadingOrder)
{
    struct SStart
    {
        const char* Name;
        std::vector<std::pair<int, int>> Kinds; // kind, language (-1 for none)
        bool InValue;
    };
    const SStart starts[] = {
        {"the value, an edit", {{3, -1}, {8, -1}}, true},
        {"a caption, a multi-line edit", {{9, kGerman}}, true},
        {"a kind without a value", {{1, -1}, {8, -1}}, false},
        {"the rotation, a drop list", {{6, -1}, {8, -1}}, false},
        {"true or false, a drop list", {{5, -1}}, false},
        {"the question ID, not changed here", {{0, -1}, {8, -1}}, false},
    };
    for (const SStart& c : starts) {
        SCOPED_TRACE(c.Name);
        CDiffList list;
        for (const auto& [kind, language] : c.Kinds)
            list.emplace(kind, language < 0 ? CDiffInfoPtr() : Caption(language));
        auto dialog = Open(list);
        ExpectTheKeyboardStartsWhereTypingGoes(*dialog, c.InValue);
    }

    auto dialog = Open();
    ASSERT_NO_FATAL_FAILURE(Activate(*dialog));
    struct SRound
    {
        int Kind;
        int Language;
        bool ValueTakesIt;
    };
    // The user data and a caption, edits; the rotation, a drop list; the question ID and the
    // code, which cannot be changed here.
    const SRound rounds[] = {
        {8, -1, true}, {9, kFrench, true}, {6, -1, true}, {0, -1, false}, {2, -1, false}};
    for (const SRound& c : rounds) {
        SCOPED_TRACE(testing::Message() << "kind " << c.Kind);
        ExpectTheKeyboardNeverGoesToAReadOnlyText(*dialog, Row(c.Kind, c.Language), c.ValueTakesIt);
        const STabRound round = TabRound(*dialog, Row(c.Kind, c.Language));
        EXPECT_EQ(round.Forward, c.ValueTakesIt
                                     ? "value, Update All, New Response, OK, Cancel, list"
                                     : "Update All, New Response, OK, Cancel, list, Update All");
        EXPECT_EQ(round.Back, c.ValueTakesIt ? "Cancel, OK, New Response, Update All, value, list"
                                             : "list, Cancel, OK, New Response, Update All, list");
    }
}

// The question ID, shown for reading only: the texts chosen in the details and the value show as a
// selection without the keyboard.
TEST_F(ModalityDiffsDlgTest, AChoiceInAReadOnlyTextShowsWithoutTheKeyboard)
{
    auto dialog = Open();
    ExpectReadOnlyTextsShowTheirChoiceWithoutTheKeyboard(
        *dialog, Row(0), QStringLiteral("dialogs-response-diffs-read-only"));
    // Nor does the French caption's value once the keyboard left it.
    ExpectACaptionValueLeftShowsItsChoiceWithoutTheKeyboard(*dialog, Row(9, kFrench));
}

// Tab walks the list's cells and goes on from its last one, as Shift+Tab goes back from its first:
// the last difference, a caption, is changed in the value, where Tab goes on to.
TEST_F(ModalityDiffsDlgTest, TabGoesOnFromTheListsLastCell)
{
    auto dialog = Open();
    ASSERT_EQ(std::prev(differences.end())->first, 9);
    ExpectTabWalksTheCellsAndGoesOnAtTheEnds(*dialog, true);
}

// The button that has the keyboard is the one that looks as if Enter pressed it, and is the one
// Enter presses; OK only while the keyboard is in the list or the value.
TEST_F(ModalityDiffsDlgTest, TheButtonWithTheKeyboardIsTheOneEnterPresses)
{
    auto dialog = Open();
    ExpectTheButtonWithTheKeyboardIsTheDefault(*dialog, CModalityDiffsDlg::IDC_NEW_RESPONSE);
}
