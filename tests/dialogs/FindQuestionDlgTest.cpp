// The find question dialog: which entries a text finds and in which order, which campaign
// questions it offers for a wave, what the user's picks choose, and when the search is kept in
// the application for the next opening.

#include "dialogs/FindQuestionDlg.h"

#include "EngineFixtures.h"

#include "app/WaveApp.h"
#include "controls/XListCtrl.h"
#include "dialogs/CampaignViewDialogs.h"
#include "dialogs/FindQuestionIndex.h"
#include "menus/KeyboardSelection.h"
#include "model/Campaign.h"
#include "model/OptionRecords.h"
#include "model/Question.h"
#include "model/RecordMakers.h"
#include "model/Volume.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "storage/DBAccess.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedWindowServices.h"
#include "widgets/Screenshots.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <random>

using namespace pelko_wave;
using engine_test::kLanguage;

namespace {

// The texts the index lists for the search text, in the order listed.
QStringList Found(const CFindQuestionIndex& index, const QString& text)
{
    QStringList texts;
    for (const int position : index.Find(text))
        texts << index.GetEntry(position).Text;
    return texts;
}

// The rule as it reads, testing every entry: the shorter of the two, over its length, equals the
// other's beginning ignoring case; entries in text order, equal texts in the order added.
QStringList FoundByEveryEntry(const std::vector<QString>& entries, const QString& text)
{
    std::vector<std::pair<QString, int>> matches;
    for (int i = 0; i < int(entries.size()); ++i) {
        const QString& entry = entries[size_t(i)];
        const qsizetype n = std::min(entry.size(), text.size());
        if (entry.left(n).compare(text.left(n), Qt::CaseInsensitive) == 0)
            matches.emplace_back(entry, i);
    }
    std::sort(matches.begin(), matches.end());
    QStringList texts;
    for (const auto& match : matches)
        texts << match.first;
    return texts;
}

QStringList ColumnTexts(const CXListCtrl& list, int column = 0)
{
    QStringList texts;
    for (int row = 0; row < list.GetItemCount(); ++row)
        texts << list.GetItemText(row, column);
    return texts;
}

void DoubleClickRow(CXListCtrl& list, int row)
{
    const QRect rect = list.visualItemRect(list.topLevelItem(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

TEST(FindQuestionIndexTest, ATextFindsTheEntriesItBeginsAndThoseThatBeginIt)
{
    const std::vector<QString> entries = {"Age",   "AGE2", "Ag", "A", "agenda",
                                          "Brand", "Ab",   "ag", "",  "Agx"};
    CFindQuestionIndex index;
    for (int i = 0; i < int(entries.size()); ++i)
        index.Add(entries[size_t(i)], i);

    struct SCase
    {
        const char* Text;
        QStringList Listed;
    };
    const std::vector<SCase> cases = {
        // Everything, in text order (capitals first).
        {"", {"", "A", "AGE2", "Ab", "Ag", "Age", "Agx", "Brand", "ag", "agenda"}},
        {"a", {"", "A", "AGE2", "Ab", "Ag", "Age", "Agx", "ag", "agenda"}},
        // Four letters: the two-letter entries and "Age" begin it; "Agx" differs at the third.
        {"agex", {"", "A", "Ag", "Age", "ag"}},
        {"AGE", {"", "A", "AGE2", "Ag", "Age", "ag", "agenda"}},
        {"b", {"", "Brand"}},
        {"zz", {""}},
    };
    for (const SCase& test : cases) {
        EXPECT_EQ(Found(index, test.Text), test.Listed) << test.Text;
        EXPECT_EQ(Found(index, test.Text), FoundByEveryEntry(entries, test.Text)) << test.Text;
    }
}

TEST(FindQuestionIndexTest, FindsWhatTestingEveryEntryFinds)
{
    // Short texts of a few letters in both cases, so that many begin one another.
    std::mt19937 random(7);
    const QString letters = QStringLiteral("aAbBcÉé ");
    std::vector<QString> entries;
    CFindQuestionIndex index;
    for (int i = 0; i < 400; ++i) {
        QString text;
        for (int length = int(random() % 5); length > 0; --length)
            text += letters[int(random() % letters.size())];
        entries.push_back(text);
        index.Add(text, i);
    }
    const QStringList searches = {"", "a", "Ab", "abc", "ÉA", "b b", "cccc", "aAbB"};
    for (const QString& search : searches) {
        EXPECT_EQ(Found(index, search), FoundByEveryEntry(entries, search)) << search.toStdString();
    }
    // Entries of one text come in the order they were added.
    CFindQuestionIndex same;
    for (int value = 0; value < 3; ++value)
        same.Add(QStringLiteral("Q1"), value);
    const std::vector<int> positions = same.Find(QStringLiteral("q"));
    ASSERT_EQ(positions.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(same.GetEntry(positions[size_t(i)]).Value, i);
}

// The entry a text goes to: the one equal to it, else the first that begins with it, else the
// longest that begins it; the lists stay what the matching rule lists.
TEST(FindQuestionIndexTest, ATextGoesToTheEntryItNames)
{
    const std::vector<QString> entries = {
        "S115", "S115._scale", "S115._scale2", "S20", "S200", "S200.S200_Inner",
        "q1",   "Q1",          "Q10",          ""};
    CFindQuestionIndex index;
    for (int i = 0; i < int(entries.size()); ++i)
        index.Add(entries[size_t(i)], i);

    struct SCase
    {
        const char* Text;
        const char* Entry; // null: none
        int Distance;
    };
    const SCase cases[] = {
        // Equal: the entry as typed, else the first equal ignoring case.
        {"S115._scale", "S115._scale", 0},
        {"s115._SCALE", "S115._scale", 0},
        {"q1", "q1", 0},
        {"Q1", "Q1", 0},
        {"s20", "S20", 0},
        // The first that begins with the text.
        {"S115._", "S115._scale", 1},
        {"s2", "S20", 1},
        // The longest that begins the text (the empty entry never).
        {"S200.S200_Inner._", "S200.S200_Inner", 3},
        {"S115._scale_x", "S115._scale", 3},
        {"S2001", "S200", 2},
        {"zz", nullptr, 0},
        {"", nullptr, 0},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.Text);
        const CFindQuestionIndex::SBest best = index.FindBest(test.Text);
        if (!test.Entry) {
            EXPECT_EQ(best.Position, -1);
            continue;
        }
        ASSERT_GE(best.Position, 0);
        EXPECT_EQ(index.GetEntry(best.Position).Text, QString::fromUtf8(test.Entry));
        EXPECT_EQ(best.Distance, test.Distance);
        // Among those listed.
        const std::vector<int> listed = index.Find(test.Text);
        EXPECT_NE(std::find(listed.begin(), listed.end(), best.Position), listed.end());
    }
}

namespace {

// Three waves; the dialog is opened for wave 2 (volumes 2 and 3, the second inheriting):
//   AWARE (11) and BRAND (12) are in every wave; OLD (13) was deleted in wave 1; NEW (14)
//   appears only in wave 3; GONE (15) is deleted in wave 3, so still in wave 2; HIDDEN (16) is
//   not shown by the page.
// The page's source rows: volume 2's Q1 "Aware" and Q2 "Brand", volume 3's Q1 "Aware" again.
class FindQuestionDlgTest : public ::testing::Test
{
protected:
    FindQuestionDlgTest()
    {
        app.CreateCampaignObjects(nullptr, nullptr);
        SetCurrentLanguageId(kLanguage);
        SetCurrentQuestionnaireLanguage(kLanguage);
        CCampaign& campaign = *app.GetCampaign();
        campaign.AddLanguage(MakeLanguage(kLanguage, 1, QStringLiteral("English"), "ENU"));
        campaign.SetDefaultLanguageId(kLanguage);
        campaign.SetCurrentLanguageId(kLanguage);
        CWave& wave1 = *engine_test::AddWave(campaign, 1);
        CWave& wave2 = *engine_test::AddWave(campaign, 2);
        CWave& wave3 = *engine_test::AddWave(campaign, 3);
        engine_test::AddVolume(campaign, wave1, 1, {1}, {2});
        volume2 = engine_test::AddVolume(campaign, wave2, 2, {1}, {2});
        volume3 = engine_test::AddVolume(campaign, wave2, 3, {1}, {2}, 2);
        engine_test::AddVolume(campaign, wave3, 4, {1}, {2});
        volume2->SetName(QStringLiteral("Online"));
        volume3->SetName(QStringLiteral("Phone"));

        const auto add = [&](int id, const char* shortcut, const char* caption, int appearance) {
            CQuestion* question =
                engine_test::AddQuestion(campaign, id, shortcut, caption, appearance);
            question->SetLongCaption(kLanguage, QStringLiteral("Long %1").arg(caption));
            return question;
        };
        add(11, "AWARE", "Awareness", 1);
        add(12, "BRAND", "Brand used", 1);
        add(13, "OLD", "Old question", 1)->SetDeletionWaveId(1);
        add(14, "NEW", "New question", 4);
        add(15, "GONE", "Gone later", 1)->SetDeletionWaveId(3);
        add(16, "HIDDEN", "Hidden", 1);

        sources.push_back(engine_test::AddSourceQuestion(*volume2, 1, "Q1", "Aware"));
        sources.push_back(engine_test::AddSourceQuestion(*volume2, 2, "Q2", "Brand"));
        sources.push_back(engine_test::AddSourceQuestion(*volume3, 1, "Q1", "Aware"));
    }

    // The dialog as the page opens it for wave 2, shown.
    std::unique_ptr<CFindQuestionDlg> Open()
    {
        auto dialog = std::make_unique<CFindQuestionDlg>();
        dialog->SetWaveId(2);
        dialog->SetCampaignQuestionIds({11, 12, 13, 14, 15});
        dialog->AddSourceQuestion(2, QStringLiteral("1"), *sources[0]);
        dialog->AddSourceQuestion(2, QStringLiteral("2"), *sources[1]);
        dialog->AddSourceQuestion(3, QStringLiteral("1"), *sources[2]);
        dialog->show();
        return dialog;
    }

    CScriptedWindowServices windows;
    CWaveApp app;
    CVolume* volume2 = nullptr;
    CVolume* volume3 = nullptr;
    std::vector<qnr::CQuestion*> sources;
};

} // namespace

TEST_F(FindQuestionDlgTest, OffersTheShownQuestionsOfTheWaveAndTheSourceRowsWithTheirVolumes)
{
    std::unique_ptr<CFindQuestionDlg> dialog = Open();
    // Deleted before the wave, appearing after it, or not shown by the page: never listed.
    EXPECT_EQ(ColumnTexts(*dialog->GetCampaignList()), (QStringList{"AWARE", "BRAND", "GONE"}));
    EXPECT_EQ(ColumnTexts(*dialog->GetSourceList()), (QStringList{"Q1", "Q1", "Q2"}));
    EXPECT_EQ(ColumnTexts(*dialog->GetSourceList(), 1), (QStringList{"Online", "Phone", "Online"}));
    EXPECT_EQ(dialog->GetCampaignList()->GetItemToolTipText(0, 0), QStringLiteral("AWARE"));
    EXPECT_FALSE(dialog->GetGoToButton()->isEnabled());

    struct SCase
    {
        int Location;
        const char* Text;
        QStringList Campaign;
        QStringList Source;
    };
    const std::vector<SCase> cases = {
        {CFindQuestionDlg::LocationShortcut, "b", {"BRAND"}, {}},
        {CFindQuestionDlg::LocationShortcut, "q1x", {}, {"Q1", "Q1"}},
        {CFindQuestionDlg::LocationShortCaption, "aw", {"Awareness"}, {"Aware", "Aware"}},
        // "Aware" begins the text: it is listed; "Awareness" does not begin with it.
        {CFindQuestionDlg::LocationShortCaption, "awarex", {}, {"Aware", "Aware"}},
        {CFindQuestionDlg::LocationLongCaption, "long b", {"Long Brand used"}, {}},
    };
    for (const SCase& test : cases) {
        dialog->GetLocationButton(test.Location)->click();
        dialog->GetEdit()->setText(test.Text);
        EXPECT_EQ(ColumnTexts(*dialog->GetCampaignList()), test.Campaign) << test.Text;
        EXPECT_EQ(ColumnTexts(*dialog->GetSourceList()), test.Source) << test.Text;
    }
}

TEST_F(FindQuestionDlgTest, TheLastPickDecidesWhatGoToChooses)
{
    std::unique_ptr<CFindQuestionDlg> dialog = Open();
    CXListCtrl& campaign = *dialog->GetCampaignList();
    CXListCtrl& source = *dialog->GetSourceList();

    // A source question after a campaign question.
    campaign.SetCurSel(1);
    EXPECT_TRUE(dialog->IsCampaignQuestionChosen());
    EXPECT_EQ(dialog->GetCampaignQuestionId(), 12);
    EXPECT_TRUE(dialog->GetGoToButton()->isEnabled());
    source.SetCurSel(1);
    EXPECT_FALSE(dialog->IsCampaignQuestionChosen());
    EXPECT_EQ(dialog->GetSourceId(), QStringLiteral("1"));
    EXPECT_EQ(dialog->GetVolumeId(), 3);
    // And the reverse.
    campaign.SetCurSel(0);
    EXPECT_TRUE(dialog->IsCampaignQuestionChosen());
    EXPECT_EQ(dialog->GetCampaignQuestionId(), 11);

    // A list that loses its selection forgets its own choice.
    campaign.SetCurSel(-1);
    EXPECT_EQ(dialog->GetCampaignQuestionId(), -1);
    EXPECT_FALSE(dialog->GetGoToButton()->isEnabled());
    source.SetCurSel(2);
    EXPECT_TRUE(dialog->GetGoToButton()->isEnabled());
    source.SetCurSel(-1);
    EXPECT_EQ(dialog->GetVolumeId(), -1);
    EXPECT_TRUE(dialog->GetSourceId().isEmpty());
    EXPECT_FALSE(dialog->GetGoToButton()->isEnabled());

    // Enter without a choice does not end the dialog; Go To with one does.
    QTest::keyClick(dialog->GetEdit(), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    source.SetCurSel(2);
    QTest::mouseClick(dialog->GetGoToButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_FALSE(dialog->IsCampaignQuestionChosen());
    EXPECT_EQ(dialog->GetSourceId(), QStringLiteral("2"));
    EXPECT_EQ(dialog->GetVolumeId(), 2);
}

TEST_F(FindQuestionDlgTest, StartsWithTheLastSearchAndKeepsTheNewOneExceptOnASourceDoubleClick)
{
    app.GetFindRecord() = {CFindQuestionDlg::LocationShortCaption, QStringLiteral("BR")};
    std::unique_ptr<CFindQuestionDlg> dialog = Open();
    EXPECT_TRUE(dialog->GetLocationButton(CFindQuestionDlg::LocationShortCaption)->isChecked());
    EXPECT_EQ(dialog->GetEdit()->text(), QStringLiteral("BR"));
    EXPECT_EQ(ColumnTexts(*dialog->GetCampaignList()), QStringList{"Brand used"});
    EXPECT_EQ(ColumnTexts(*dialog->GetSourceList()), QStringList{"Brand"});

    // A double click on a source row chooses it and leaves the stored search alone.
    dialog->GetEdit()->setText(QStringLiteral("Aw"));
    DoubleClickRow(*dialog->GetSourceList(), 1);
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_FALSE(dialog->IsCampaignQuestionChosen());
    EXPECT_EQ(dialog->GetVolumeId(), 3);
    EXPECT_EQ(app.GetFindRecord().Text, QStringLiteral("BR"));
    EXPECT_EQ(app.GetFindRecord().Location, CFindQuestionDlg::LocationShortCaption);

    // A double click on a campaign row chooses it and keeps the search.
    dialog = Open();
    dialog->GetLocationButton(CFindQuestionDlg::LocationShortcut)->click();
    dialog->GetEdit()->setText(QStringLiteral("g"));
    DoubleClickRow(*dialog->GetCampaignList(), 0);
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_TRUE(dialog->IsCampaignQuestionChosen());
    EXPECT_EQ(dialog->GetCampaignQuestionId(), 15);
    EXPECT_EQ(app.GetFindRecord().Text, QStringLiteral("g"));
    EXPECT_EQ(app.GetFindRecord().Location, CFindQuestionDlg::LocationShortcut);

    // Cancel keeps the search too.
    dialog = Open();
    dialog->GetLocationButton(CFindQuestionDlg::LocationLongCaption)->click();
    dialog->GetEdit()->setText(QStringLiteral("long"));
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), IDCANCEL);
    EXPECT_EQ(app.GetFindRecord().Text, QStringLiteral("long"));
    EXPECT_EQ(app.GetFindRecord().Location, CFindQuestionDlg::LocationLongCaption);
}

TEST_F(FindQuestionDlgTest, TheLastSearchComesSelectedSoThatTypingReplacesIt)
{
    app.GetFindRecord() = {CFindQuestionDlg::LocationShortcut, QStringLiteral("G")};
    std::unique_ptr<CFindQuestionDlg> dialog = Open();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QLineEdit* edit = dialog->GetEdit();
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(edit->selectedText(), QStringLiteral("G"));

    QTest::keyClicks(edit, QStringLiteral("B"));
    EXPECT_EQ(edit->text(), QStringLiteral("B"));
    EXPECT_EQ(ColumnTexts(*dialog->GetCampaignList()), QStringList{"BRAND"});
}

// Tab into a list selects the row the keyboard is on (its first when it was on none), the arrows
// move the selection with it, and Enter goes to it; the other list's choice gives way to it.
TEST_F(FindQuestionDlgTest, TheRowTheKeyboardIsOnInAListIsTheOneGoToAndEnterTake)
{
    std::unique_ptr<CFindQuestionDlg> dialog = Open();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    CXListCtrl& campaign = *dialog->GetCampaignList();
    CXListCtrl& source = *dialog->GetSourceList();
    ASSERT_EQ(QApplication::focusWidget(), dialog->GetEdit());
    // Tab from the edit over the places to look in to the campaign list.
    for (int tab = 0; tab < 5 && QApplication::focusWidget() != &campaign; ++tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &campaign);
    EXPECT_EQ(campaign.GetCurSel(), 0);
    EXPECT_TRUE(dialog->GetGoToButton()->isEnabled());
    EXPECT_EQ(dialog->GetCampaignQuestionId(), 11);
    QTest::keyClick(&campaign, Qt::Key_Down);
    EXPECT_EQ(campaign.GetCurSel(), 1);
    EXPECT_EQ(dialog->GetCampaignQuestionId(), 12);

    // Ctrl+Space takes the selection away and leaves the keyboard on the row.
    QTest::keyClick(&campaign, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_EQ(campaign.GetCurSel(), -1);
    ASSERT_EQ(campaign.currentItem(), campaign.topLevelItem(1));
    EXPECT_FALSE(dialog->GetGoToButton()->isEnabled());

    // On to the source list, and back with Shift+Tab to the campaign list, where the row the
    // keyboard stayed on is the one selected.
    QTest::keyClick(&campaign, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &source);
    EXPECT_EQ(source.GetCurSel(), 0);
    EXPECT_FALSE(dialog->IsCampaignQuestionChosen());
    EXPECT_EQ(dialog->GetVolumeId(), 2);
    QTest::keyClick(&source, Qt::Key_Down);
    EXPECT_EQ(dialog->GetVolumeId(), 3);
    QTest::keyClick(&source, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), &campaign);
    EXPECT_EQ(campaign.GetCurSel(), 1);
    EXPECT_TRUE(dialog->IsCampaignQuestionChosen());
    EXPECT_EQ(dialog->GetCampaignQuestionId(), 12);

    QTest::keyClick(&campaign, Qt::Key_Down);
    QTest::keyClick(&campaign, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_TRUE(dialog->IsCampaignQuestionChosen());
    EXPECT_EQ(dialog->GetCampaignQuestionId(), 15);
}

// A click gives a list the keyboard with what the click selects: the row it hits, or none below
// the rows, where the other list's choice stays what Go To and Enter take.
TEST_F(FindQuestionDlgTest, AClickBelowAListsRowsSelectsNothingInIt)
{
    struct SCase
    {
        const char* Name;
        bool Campaign; // the campaign list is clicked, the source list's third row chosen first;
                       // else the source list, the campaign list's second row chosen first
        int Row;       // the row clicked, -1 below the rows
    };
    const SCase cases[] = {
        {"below the campaign rows", true, -1},
        {"below the source rows", false, -1},
        {"on the first campaign row", true, 0},
        {"on the first source row", false, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<CFindQuestionDlg> dialog = Open();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        CXListCtrl& list = c.Campaign ? *dialog->GetCampaignList() : *dialog->GetSourceList();
        CXListCtrl& other = c.Campaign ? *dialog->GetSourceList() : *dialog->GetCampaignList();
        other.SetCurSel(c.Campaign ? 2 : 1);
        ASSERT_EQ(QApplication::focusWidget(), dialog->GetEdit());
        ASSERT_EQ(list.GetCurSel(), -1);
        const QRect last = list.visualItemRect(list.topLevelItem(list.GetItemCount() - 1));
        ASSERT_LT(last.bottom() + 10, list.viewport()->height());
        const QPoint point = c.Row < 0 ? QPoint(last.center().x(), last.bottom() + 10)
                                       : list.visualItemRect(list.topLevelItem(c.Row)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, point);
        ASSERT_EQ(QApplication::focusWidget(), &list);
        EXPECT_EQ(list.GetCurSel(), c.Row);
        EXPECT_EQ(other.GetCurSel(), c.Campaign ? 2 : 1);
        // The campaign question chosen: the one clicked, or the other list's; likewise the
        // source question.
        const bool campaignChosen = c.Campaign == (c.Row >= 0);
        EXPECT_TRUE(dialog->GetGoToButton()->isEnabled());
        QTest::keyClick(&list, Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), IDOK);
        EXPECT_EQ(dialog->IsCampaignQuestionChosen(), campaignChosen);
        if (campaignChosen) {
            EXPECT_EQ(dialog->GetCampaignQuestionId(), c.Row < 0 ? 12 : 11);
        } else {
            EXPECT_EQ(dialog->GetVolumeId(), 2);
            EXPECT_EQ(dialog->GetSourceId(), c.Row < 0 ? QStringLiteral("2") : QStringLiteral("1"));
        }
    }
}

// A name typed selects in each list the entry it names, not the first listed that begins it:
// Enter, or a click on Go To, goes to it, the campaign question unless the source list's entry
// is the closer one.
TEST_F(FindQuestionDlgTest, GoToTakesTheEntryTheTextNames)
{
    CCampaign& campaign = *app.GetCampaign();
    const std::vector<std::pair<int, const char*>> questions = {
        {21, "S115"}, {22, "S115._scale"},     {23, "S20"},
        {24, "S200"}, {25, "S200.S200_Inner"}, {26, "S3"}};
    for (const auto& [id, name] : questions)
        engine_test::AddQuestion(campaign, id, name, name, 1);
    // Volume 2's sources: a loop and its question, which the campaign lacks, besides S20 and
    // S200.
    std::vector<qnr::CQuestion*> sourceQuestions;
    int code = 40;
    for (const char* name : {"S20", "S200", "S300", "S300._grid"})
        sourceQuestions.push_back(engine_test::AddSourceQuestion(*volume2, code++, name, name));

    struct SCase
    {
        const char* Text;
        bool ByMouse;         // Go To clicked, else Enter in the text
        const char* Campaign; // the entries selected; null: none
        const char* Source;
        bool CampaignChosen;
        int Chosen; // the campaign question id, or the source code in volume 2
    };
    const SCase cases[] = {
        {"S115._scale", false, "S115._scale", nullptr, true, 22},
        {"s115._scale", true, "S115._scale", nullptr, true, 22},
        {"S200.S200_Inner._", false, "S200.S200_Inner", "S200", true, 25},
        // As close in both lists: the campaign question.
        {"S20", true, "S20", "S20", true, 23},
        {"S2001", false, "S200", "S200", true, 24},
        {"S3", false, "S3", "S300", true, 26},
        // The source list's entry is the one named, the campaign list's only begins the text.
        {"S300._grid", false, "S3", "S300._grid", false, 43},
        {"S300._grid", true, "S3", "S300._grid", false, 43},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.Text << (test.ByMouse ? " mouse" : " keys"));
        auto dialog = std::make_unique<CFindQuestionDlg>();
        dialog->SetWaveId(2);
        dialog->SetCampaignQuestionIds({21, 22, 23, 24, 25, 26});
        for (const qnr::CQuestion* source : sourceQuestions)
            dialog->AddSourceQuestion(2, QString::number(source->GetCodeQuestion()), *source);
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        ASSERT_EQ(QApplication::focusWidget(), dialog->GetEdit());
        QTest::keyClicks(dialog->GetEdit(), QString::fromUtf8(test.Text));
        CXListCtrl& campaignList = *dialog->GetCampaignList();
        CXListCtrl& sourceList = *dialog->GetSourceList();
        const auto selected = [](const CXListCtrl& list) {
            return list.GetCurSel() < 0 ? std::string("none")
                                        : list.GetItemText(list.GetCurSel(), 0).toStdString();
        };
        EXPECT_EQ(selected(campaignList), test.Campaign ? test.Campaign : "none");
        EXPECT_EQ(selected(sourceList), test.Source ? test.Source : "none");
        ASSERT_TRUE(dialog->GetGoToButton()->isEnabled());
        if (test.ByMouse)
            QTest::mouseClick(dialog->GetGoToButton(), Qt::LeftButton);
        else
            QTest::keyClick(dialog->GetEdit(), Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), IDOK);
        EXPECT_EQ(dialog->IsCampaignQuestionChosen(), test.CampaignChosen);
        if (test.CampaignChosen) {
            EXPECT_EQ(dialog->GetCampaignQuestionId(), test.Chosen);
        } else {
            EXPECT_EQ(dialog->GetVolumeId(), 2);
            EXPECT_EQ(dialog->GetSourceId(), QString::number(test.Chosen));
        }
    }
}

TEST_F(FindQuestionDlgTest, TheViewsCallHandsTheRowsToTheDialogAndBackItsChoice)
{
    SFindQuestionRequest request;
    request.WaveId = 2;
    request.CampaignQuestionIds = {11, 12};
    request.SourceQuestions = {{2, QStringLiteral("1"), sources[0]},
                               {3, QStringLiteral("1"), sources[2]}};
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CFindQuestionDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(ColumnTexts(*dialog->GetCampaignList()), (QStringList{"AWARE", "BRAND"}));
        EXPECT_EQ(ColumnTexts(*dialog->GetSourceList(), 1), (QStringList{"Online", "Phone"}));
        dialog->GetSourceList()->SetCurSel(1);
        QTest::mouseClick(dialog->GetGoToButton(), Qt::LeftButton);
    });
    CCampaignViewDialogs dialogs;
    SFindQuestionChoice choice;
    ASSERT_EQ(dialogs.RunFindQuestionDlg(nullptr, request, choice), IDOK);
    EXPECT_FALSE(choice.CampaignQuestionChosen);
    EXPECT_EQ(choice.SourceId, QStringLiteral("1"));
    EXPECT_EQ(choice.VolumeId, 3);

    // Cancelled: the choice stays as it was.
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.RunFindQuestionDlg(nullptr, request, choice), IDCANCEL);
    EXPECT_EQ(choice.VolumeId, 3);
}

TEST_F(FindQuestionDlgTest, ASourceQuestionIsFoundByItsCaptionsInTheLanguageTheOptionShows)
{
    // A Vietnamese document with English texts too, read in the program's language (English).
    const QByteArray document = R"(<xml><mdm:metadata data_version="9"
     xmlns:mdm="http://www.spss.com/mr/dm/metadatamodel/Arc 3/2000-02-04">
 <languages base="VI-VN"><language name="VI-VN" id="042A"/><language name="EN-US" id="0409"/>
 </languages>
 <definition><variable id="v1" name="REGION" type="1"><labels context="LABEL">
  <text context="QUESTION" xml:lang="vi-VN">Bạn sống ở miền nào?</text>
  <text context="ANALYSIS" xml:lang="vi-VN">MIỀN</text>
  <text context="QUESTION" xml:lang="en-US">Which region do you live in?</text>
  <text context="ANALYSIS" xml:lang="en-US">Region</text>
 </labels></variable></definition>
</mdm:metadata></xml>)";
    qnr::CQuestionnaire questionnaire;
    ASSERT_TRUE(questionnaire.ReadBuffer(document, qnr::DataBaseDimensions, kLanguage));

    // What the source list shows of the question for the text, in the location; nothing when
    // the text does not find it.
    struct SCase
    {
        int SourceItems;
        int Location;
        const char* Text;
        const char* Listed;
    };
    const SCase cases[] = {
        // The default option: the document's own language.
        {1, CFindQuestionDlg::LocationShortCaption, "miền", "MIỀN"},
        {1, CFindQuestionDlg::LocationShortCaption, "region", nullptr},
        {1, CFindQuestionDlg::LocationLongCaption, "bạn sống", "Bạn sống ở miền nào?"},
        {1, CFindQuestionDlg::LocationLongCaption, "which", nullptr},
        // The campaign's current language, English.
        {0, CFindQuestionDlg::LocationShortCaption, "miền", nullptr},
        {0, CFindQuestionDlg::LocationShortCaption, "region", "Region"},
        {0, CFindQuestionDlg::LocationLongCaption, "which", "Which region do you live in?"},
    };
    const CLanguageSettings saved = app.GetLanguageSettings();
    for (const SCase& test : cases) {
        SCOPED_TRACE(testing::Message() << test.SourceItems << " " << test.Text);
        CLanguageSettings languages = saved;
        languages.SetSourceItems(test.SourceItems);
        app.SetLanguageSettings(languages);
        CFindQuestionDlg dialog;
        dialog.SetWaveId(2);
        dialog.AddSourceQuestion(2, QStringLiteral("1"), *questionnaire.GetQuestion(0));
        dialog.show();
        dialog.GetLocationButton(test.Location)->click();
        dialog.GetEdit()->setText(QString::fromUtf8(test.Text));
        EXPECT_EQ(ColumnTexts(*dialog.GetSourceList()),
                  test.Listed ? QStringList{QString::fromUtf8(test.Listed)} : QStringList());
    }
    app.SetLanguageSettings(saved);
}

// Only the place that has the keyboard shows its selection in the highlight: each list's chosen
// row is tinted while the keyboard is in the text or in the other list.
TEST_F(FindQuestionDlgTest, OnlyTheListThatHasTheKeyboardShowsItsRowHighlighted)
{
    std::unique_ptr<CFindQuestionDlg> dialog = Open();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    CXListCtrl& campaign = *dialog->GetCampaignList();
    CXListCtrl& source = *dialog->GetSourceList();
    campaign.SetCurSel(1);
    source.SetCurSel(2);
    ASSERT_EQ(campaign.GetCurSel(), 1);
    ASSERT_EQ(source.GetCurSel(), 2);
    // The colour the list shows its chosen row in, near the row's right end.
    const auto rowColour = [](CXListCtrl& list) {
        const QRect row = list.visualItemRect(list.topLevelItem(list.GetCurSel()));
        return shots::PixelAt(list.viewport()->grab().toImage(), row.right() - 3, row.center().y());
    };
    const QColor active = dialog->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor inactive = InactiveSelectionColours(dialog->palette()).Back;
    QWidget* const places[] = {dialog->GetEdit(), &campaign, &source};
    for (QWidget* keyboard : places) {
        SCOPED_TRACE(keyboard == &campaign ? "campaign list"
                     : keyboard == &source ? "source list"
                                           : "the text");
        keyboard->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), keyboard);
        for (CXListCtrl* list : {&campaign, &source}) {
            const QColor shown = rowColour(*list);
            EXPECT_TRUE(shots::ColourNear(shown, list == keyboard ? active : inactive, 7))
                << (list == &campaign ? "campaign" : "source") << " list shows "
                << qPrintable(shown.name());
        }
    }
}
