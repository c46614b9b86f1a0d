/*
 * Tests of the property pane, which fills a CPropertyGrid with a single section of items for the
 * campaign, one wave or one volume. The fixture builds a sample campaign and shows a 420 by 480
 * pane. Each test calls one Show method and then reads the items back. It finds them through the
 * pane's slot handles (GetSlotItem) and compares their text as the grid draws it (ShownText).
 * Every Show refills the grid, so slot handles from an earlier fill are not valid afterwards. The
 * last two tests build fresh panes at their least size and drive the grid with scroll bar moves,
 * gutter drags and mouse hovers.
 */
#include "PaneTestSupport.h"

#include "grid/TitleTip.h"
#include "res/SourceFileFilter.h"
#include "support/views/PropertyRows.h"
#include "views/CampaignTreeModel.h"
#include "views/LeftView.h"
#include "views/RightView.h"
#include "widgets/Pointer.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QScrollBar>
#include <QSettings>
#include <QTreeView>

#include <optional>
#include <set>

using namespace pelko_wave;
using namespace pane_test;

namespace {

// Short aliases of the grid's item types, so each expected row in the tables below fits on one
// line.
constexpr int kString = CPropertyGrid::IT_STRING;
constexpr int kText = CPropertyGrid::IT_TEXT;
constexpr int kInteger = CPropertyGrid::IT_INTEGER;
constexpr int kCombo = CPropertyGrid::IT_COMBO;
constexpr int kBool = CPropertyGrid::IT_BOOLEAN;
constexpr int kDate = CPropertyGrid::IT_DATE;
constexpr int kFile = CPropertyGrid::IT_FILE;
constexpr int kCustom = CPropertyGrid::IT_CUSTOM;

// One expected item: its slot, name, type, shown text and whether it can be edited.
struct SItemRow
{
    // A CBottomView slot value; ExpectItems passes it to GetSlotItem to find the grid item this
    // row describes.
    int Slot;
    const char* Name;
    int Type;
    // The text as the grid shows it, read through ShownText, not the stored value; an unset
    // description therefore appears as "(Not set)".
    QString Text;
    bool Editable;
};

// Formats a date in the default locale's short format, which is how the campaign's first and last
// wave dates appear; wave and volume dates use LongDate instead.
QString ShortDate(QDate date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

} // namespace

// Fixture for one pane that is already filled with the sample campaign and shown, so each test can
// call a Show method straight away.
class PropertyPaneTest : public CViewTest
{
protected:
    PropertyPaneTest()
    {
        // The campaign must be built before any Show call, because every expected value in the
        // tests below comes from it.
        BuildPaneCampaign(Campaign());
        pane.resize(420, 480);
        pane.show();
    }

    // Checks the items of the pane against the rows, in the order the section shows them.
    void ExpectItems(const std::vector<SItemRow>& rows, const QString& section)
    {
        // Only section 0 is checked, because each fill makes exactly one section.
        CPropertyGrid& grid = *pane.GetGrid();
        const CPropertyGrid::CSection* shown = grid.FindSection(0);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->m_title, section);
        // ASSERT rather than EXPECT, so the loop below never indexes past the end of m_items when
        // the counts differ.
        ASSERT_EQ(shown->m_items.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const SItemRow& row = rows[i];
            const CPropertyGrid::CItem& item = shown->m_items[i];
            SCOPED_TRACE(row.Name);
            // Ties the slot map to the item order: the slot's handle must be the handle of the
            // item at the same position, not just of some item with the same name.
            EXPECT_EQ(item.m_hItem, pane.GetSlotItem(row.Slot));
            EXPECT_EQ(item.m_name, QString::fromLatin1(row.Name));
            EXPECT_EQ(item.m_type, row.Type);
            EXPECT_EQ(ShownText(pane, row.Slot), row.Text);
            EXPECT_EQ(item.m_editable, row.Editable);
        }
    }

    // Declared before pane on purpose: members are built in declaration order, so shown exists
    // when pane is constructed with it and is destroyed after pane.
    CShownItems shown;
    CBottomView pane{shown};
};

TEST_F(PropertyPaneTest, TheCampaignShowsItsFactsAndItsEditableProperties)
{
    pane.ShowCampaignProperties();
    EXPECT_EQ(pane.GetShownKind(), CBottomView::ShownCampaign);
    ExpectItems(
        {
            {CBottomView::CampaignName, "Name", kString, QStringLiteral("Brand tracker"), true},
            {CBottomView::CampaignDescription, "Description", kText, QStringLiteral("(Not set)"),
             true},
            {CBottomView::CampaignWaveCount, "Wave count", kInteger, QStringLiteral("3"), false},
            // Start dates only: the earliest and the latest; Winter has none.
            {CBottomView::CampaignFirstDate, "First wave date", kDate, ShortDate(QDate(2024, 3, 1)),
             false},
            {CBottomView::CampaignLastDate, "Last wave date", kDate, ShortDate(QDate(2024, 9, 1)),
             false},
            {CBottomView::CampaignLanguage, "Language", kCustom,
             QStringLiteral("English (United Kingdom) [default, current]; French (France); "
                            "German (Germany)"),
             true},
        },
        QStringLiteral("Campaign Properties"));
    // When the last date is a valid date, it gets a date item and the text-only fallback slot is
    // left without an item.
    EXPECT_EQ(pane.GetSlotItem(CBottomView::CampaignLastDateText), CPropertyGrid::NO_ITEM);
}

TEST_F(PropertyPaneTest, CampaignDatesWithoutAValidStartDateShowAsNotSet)
{
    // Runs the check twice: once with no waves at all, and once with a single wave, Winter, that
    // has no start date.
    for (const bool withWaves : {false, true}) {
        SCOPED_TRACE(withWaves);
        // Replaces the fixture's campaign with a new, empty one; this is also why the campaign
        // name below shows as "(Not set)".
        app.CreateCampaignObjects(nullptr, nullptr);
        if (withWaves)
            view_test::AddWave(Campaign(), 1, QStringLiteral("Winter"));
        pane.ShowCampaignProperties();
        for (const int slot :
             {int(CBottomView::CampaignFirstDate), int(CBottomView::CampaignLastDateText)}) {
            const CPropertyGrid::CItem* item = pane.GetGrid()->FindItem(pane.GetSlotItem(slot));
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->m_type, kString);
            EXPECT_FALSE(item->m_editable);
            EXPECT_EQ(ShownText(pane, slot), QStringLiteral("(Not set)"));
        }
        // In the fallback case the date slot for the last date is left without an item.
        EXPECT_EQ(pane.GetSlotItem(CBottomView::CampaignLastDate), CPropertyGrid::NO_ITEM);
        EXPECT_EQ(ShownText(pane, CBottomView::CampaignName), QStringLiteral("(Not set)"));
    }
}

TEST_F(PropertyPaneTest, AWaveShowsItsIdsAndItsDatesWithinEachOther)
{
    pane.ShowWaveProperties(1);
    EXPECT_EQ(pane.GetShownKind(), CBottomView::ShownWave);
    ExpectItems(
        {
            {CBottomView::WaveName, "Name", kString, QStringLiteral("Spring"), true},
            {CBottomView::WaveDescription, "Description", kText, QStringLiteral("(Not set)"), true},
            {CBottomView::WaveId, "ID", kInteger, QStringLiteral("1"), false},
            {CBottomView::WaveOrder, "Order", kInteger, QStringLiteral("1"), false},
            {CBottomView::WaveVolumeCount, "Volume count", kInteger, QStringLiteral("2"), false},
            {CBottomView::WaveStart, "Start date", kDate, LongDate(QDate(2024, 3, 1)), true},
            {CBottomView::WaveMidpoint, "Mid-point", kDate, LongDate(QDate(2024, 3, 15)), true},
            {CBottomView::WaveEnd, "End date", kDate, LongDate(QDate(2024, 3, 31)), true},
        },
        QStringLiteral("Wave Properties"));
    // Start <= mid-point <= end.
    const struct
    {
        // An invalid QDate in the table means the grid sets no bound on that side of the range.
        int Slot;
        QDate Minimum;
        QDate Maximum;
    } bounds[] = {
        {CBottomView::WaveStart, QDate(), QDate(2024, 3, 15)},
        {CBottomView::WaveMidpoint, QDate(2024, 3, 1), QDate(2024, 3, 31)},
        {CBottomView::WaveEnd, QDate(2024, 3, 15), QDate()},
    };
    for (const auto& bound : bounds) {
        QDateTime minimum;
        QDateTime maximum;
        // GetDateRange must succeed for each of the three date items; the bounds chain start,
        // mid-point and end so that each date is limited by its neighbours, for example the
        // mid-point lies between 1 March and 31 March.
        ASSERT_TRUE(pane.GetGrid()->GetDateRange(pane.GetSlotItem(bound.Slot), minimum, maximum));
        EXPECT_EQ(minimum.date(), bound.Minimum) << bound.Slot;
        EXPECT_EQ(maximum.date(), bound.Maximum) << bound.Slot;
    }

    // A wave without dates shows empty dates.
    pane.ShowWaveProperties(3);
    // Wave 3 has no dates and no volumes: its start date shows an empty text, not "(Not set)", and
    // its volume count shows 0.
    EXPECT_EQ(ShownText(pane, CBottomView::WaveStart), QString());
    EXPECT_EQ(ShownText(pane, CBottomView::WaveVolumeCount), QStringLiteral("0"));
}

TEST_F(PropertyPaneTest, AVolumeShowsItsSourcesMethodsAndFlags)
{
    pane.ShowVolumeProperties(1);
    EXPECT_EQ(pane.GetShownKind(), CBottomView::ShownVolume);
    ExpectItems(
        {
            {CBottomView::VolumeName, "Name", kString, QStringLiteral("Online"), true},
            {CBottomView::VolumeId, "ID", kInteger, QStringLiteral("1"), false},
            {CBottomView::VolumeStatus, "Status", kString, QStringLiteral("Reconciled"), false},
            {CBottomView::VolumeInheritsFrom, "Inherits from", kString, QStringLiteral("None"),
             false},
            {CBottomView::VolumeType, "Type", kString, QStringLiteral("ZOZ file"), false},
            {CBottomView::VolumePathFormat, "File path format", kCombo, QStringLiteral("Absolute"),
             true},
            {CBottomView::VolumeQuestionFile, "Question source file", kFile,
             QStringLiteral("/data/spring.zoz"), true},
            {CBottomView::VolumeInterviewFile, "Interview source file", kFile,
             QStringLiteral("/data/spring.zoz"), true},
            {CBottomView::VolumeQuestionMethods, "Question matching methods", kCustom,
             QStringLiteral("Short caption; Internal code"), true},
            {CBottomView::VolumeResponseMethods, "Response matching methods", kCustom, QString(),
             true},
            {CBottomView::VolumeCaseSensitive, "Case-sensitive matching", kBool,
             QStringLiteral("False"), true},
            // A root volume has no parent values to use.
            {CBottomView::VolumeParentValues, "Match using parent values", kBool,
             QStringLiteral("False"), false},
            {CBottomView::VolumeStrict, "Strict matching", kBool, QStringLiteral("True"), true},
        },
        QStringLiteral("Volume Properties"));
    // Volume 1 keeps its path in a known form, so the format combo offers only the two forms a
    // user can switch between.
    EXPECT_EQ(pane.GetGrid()->FindItem(pane.GetSlotItem(CBottomView::VolumePathFormat))->m_options,
              QStringList({"Absolute", "Relative"}))
        << "no network path form is offered to a volume that does not have it";
    // The file item's options hold the source file filter that the file picker will use.
    EXPECT_EQ(
        pane.GetGrid()->FindItem(pane.GetSlotItem(CBottomView::VolumeQuestionFile))->m_options,
        QStringList({SourceFileFilter()}));
    // A volume read from files has no database or survey items, so these four slots must have no
    // handles.
    for (const int slot :
         {int(CBottomView::VolumeQuestionDb), int(CBottomView::VolumeQuestionSurvey),
          int(CBottomView::VolumeInterviewDb), int(CBottomView::VolumeInterviewSurvey)})
        EXPECT_EQ(pane.GetSlotItem(slot), CPropertyGrid::NO_ITEM) << slot;
}

TEST_F(PropertyPaneTest, AnInheritingVolumeWithADatabaseAndAnUnknownPathKind)
{
    // Volume 2 inherits from Online, reads questions from a file and reads interviews from a
    // database.
    pane.ShowVolumeProperties(2);
    ExpectItems(
        {
            {CBottomView::VolumeName, "Name", kString, QStringLiteral("Phone"), true},
            {CBottomView::VolumeId, "ID", kInteger, QStringLiteral("2"), false},
            {CBottomView::VolumeStatus, "Status", kString,
             QStringLiteral("Incomplete reconciliation"), false},
            {CBottomView::VolumeInheritsFrom, "Inherits from", kString, QStringLiteral("Online"),
             false},
            {CBottomView::VolumeType, "Type", kString, QStringLiteral("Triple-S"), false},
            // The unknown kind is offered, shown and cannot be changed.
            {CBottomView::VolumePathFormat, "File path format", kCombo, QStringLiteral("Unknown"),
             false},
            {CBottomView::VolumeQuestionFile, "Question source file", kFile,
             QStringLiteral("phone.sss"), true},
            {CBottomView::VolumeInterviewDb, "Interview source DB", kString,
             QStringLiteral("Provider=plim;Data Source=phone"), true},
            {CBottomView::VolumeInterviewSurvey, "Interview survey ID", kInteger,
             QStringLiteral("7"), true},
            {CBottomView::VolumeQuestionMethods, "Question matching methods", kCustom,
             QStringLiteral("Shortcut"), true},
            {CBottomView::VolumeResponseMethods, "Response matching methods", kCustom,
             QStringLiteral("Short caption; Entry code"), true},
            {CBottomView::VolumeCaseSensitive, "Case-sensitive matching", kBool,
             QStringLiteral("True"), true},
            {CBottomView::VolumeParentValues, "Match using parent values", kBool,
             QStringLiteral("True"), true},
            {CBottomView::VolumeStrict, "Strict matching", kBool, QStringLiteral("False"), true},
        },
        QStringLiteral("Volume Properties"));
    // An unknown path kind adds both "UNC" and "Unknown" to the options, so the current value
    // stays selectable; the item itself is read-only, as the row above shows.
    EXPECT_EQ(pane.GetGrid()->FindItem(pane.GetSlotItem(CBottomView::VolumePathFormat))->m_options,
              QStringList({"Absolute", "Relative", "UNC", "Unknown"}));
    EXPECT_EQ(
        pane.GetGrid()->FindItem(pane.GetSlotItem(CBottomView::VolumeQuestionFile))->m_options,
        QStringList({SourceFileFilter()}))
        << "a Triple-S volume's file is chosen from every questionnaire the program reads";
    // Interviews come from a database here, so there is no interview file item.
    EXPECT_EQ(pane.GetSlotItem(CBottomView::VolumeInterviewFile), CPropertyGrid::NO_ITEM);
    // The methods items hold copies of the volume's lists.
    EXPECT_EQ(pane.GetResponseMethodsItem().GetMatchingMethods(), QList<quint32>({2, 1}));
    // The response methods item records which of the two method lists it edits.
    EXPECT_EQ(pane.GetResponseMethodsItem().GetKind(), CMatchingMethodsItem::ResponseMethods);
}

TEST_F(PropertyPaneTest, AVolumeKeptInNetworkPathFormShowsThatFormAndMayLeaveIt)
{
    // A campaign file may hold a volume whose source path was kept in network (UNC) form: the
    // pane shows that form, selected, beside the two it may be changed to.
    Campaign().FindVolume(1)->GetMetaData().SourceFilePathFormat = pelko_wave::PATH_UNC;
    // The path format is changed before the fill, so the pane reads the UNC form when it builds
    // the combo.
    pane.ShowVolumeProperties(1);
    const HITEM format = pane.GetSlotItem(CBottomView::VolumePathFormat);
    EXPECT_EQ(pane.GetGrid()->FindItem(format)->m_options,
              QStringList({"Absolute", "Relative", "UNC"}));
    // UNC appears both as the last option and as the shown value, beside Absolute and Relative.
    EXPECT_EQ(ShownText(pane, CBottomView::VolumePathFormat), QStringLiteral("UNC"));
}

TEST_F(PropertyPaneTest, EveryFillStartsFromAnEmptyGrid)
{
    // First fills with a volume, so a handle from that fill can be checked after the next one.
    pane.ShowVolumeProperties(1);
    const HITEM strict = pane.GetSlotItem(CBottomView::VolumeStrict);
    ASSERT_NE(strict, CPropertyGrid::NO_ITEM);
    pane.ShowWaveProperties(2);
    // The handle from the volume fill no longer resolves: the wave fill replaced every item
    // instead of reusing them.
    EXPECT_EQ(pane.GetGrid()->FindItem(strict), nullptr);
    // The wave section has exactly its own 8 items, with no volume items left over.
    EXPECT_EQ(pane.GetGrid()->FindSection(0)->m_items.size(), 8u);
    EXPECT_EQ(pane.GetSlotItem(CBottomView::VolumeStrict), CPropertyGrid::NO_ITEM);
    EXPECT_EQ(pane.GetShownWaveId(), 2);
    // The ids of the shown object switch along with the fill; -1 means no volume is shown.
    EXPECT_EQ(pane.GetShownVolumeId(), -1);

    // An id the campaign does not know shows nothing.
    pane.ShowVolumeProperties(99);
    // An unknown volume id leaves the grid with no section at all.
    EXPECT_EQ(pane.GetGrid()->FindSection(0), nullptr);
    pane.ClearProperties();
    // ClearProperties empties the slot map as well as the grid.
    EXPECT_EQ(pane.GetSlotItem(CBottomView::VolumeName), CPropertyGrid::NO_ITEM);
}

TEST_F(PropertyPaneTest, TheCampaignTreeSelectionChoosesWhatThePaneShows)
{
    // The tree views share the pane's CShownItems, so selections made in the left tree reach the
    // pane.
    CRightView right{shown};
    CLeftView left{shown};
    // After a campaign replacement the pane starts by showing the campaign.
    view_test::AnnounceCampaignReplaced();
    EXPECT_EQ(pane.GetShownKind(), CBottomView::ShownCampaign);
    // Selecting the tree item for volume 2 fills the pane with that volume, which is named Phone.
    left.SelectVolumeItem(2, 0);
    EXPECT_EQ(pane.GetShownKind(), CBottomView::ShownVolume);
    EXPECT_EQ(ShownText(pane, CBottomView::VolumeName), QStringLiteral("Phone"));
    left.SelectWaveItem(2, 0);
    EXPECT_EQ(pane.GetShownKind(), CBottomView::ShownWave);
    EXPECT_EQ(ShownText(pane, CBottomView::WaveName), QStringLiteral("Autumn"));
}

TEST_F(PropertyPaneTest, ThePaneKeepsItsSizeInTheProfile)
{
    pane.resize(533, 222);
    // Writes the size to the profile (QSettings), and ReadLayout reads it back through its out
    // parameters.
    pane.SaveLayout(pane.size());
    int width = 0;
    int height = 0;
    pane.ReadLayout(width, height);
    EXPECT_EQ(width, 533);
    EXPECT_EQ(height, 222);
    // With the "Layout" group removed, ReadLayout reports -1 for both width and height, meaning no
    // saved size.
    QSettings().remove(QStringLiteral("Layout"));
    pane.ReadLayout(width, height);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
}

// Every row stays readable at the pane's least size, wherever the user put the line between names
// and values and whether the pane was first laid out there or wide: each name whole in its
// column, each date whole in the value column beside it, by the test's own ruler, and the rows
// below the pane's height reached by the grid's scroll bar. Grown again, the pane gives the line
// back the share of the width the user dragged it to.
TEST_F(PropertyPaneTest, EveryRowStaysReadableAtTheLeastSize)
{
    const struct
    {
        const char* Shown;
        // Fills the given pane; each entry pairs a kind of fill with the date format that kind
        // uses.
        std::function<void(CBottomView&)> Show;
        // The date shown as the pane formats it.
        std::function<QString(QDate)> DateText;
    } shows[] = {
        {"campaign", [](CBottomView& p) { p.ShowCampaignProperties(); }, ShortDate},
        {"wave", [](CBottomView& p) { p.ShowWaveProperties(1); }, LongDate},
        {"volume of files", [](CBottomView& p) { p.ShowVolumeProperties(1); }, LongDate},
        {"volume of a database", [](CBottomView& p) { p.ShowVolumeProperties(2); }, LongDate},
    };
    // Where the line is dragged to, as a share of the pane's width (none: not dragged), and the
    // pane's width when it is dragged (0: at the least width).
    const struct
    {
        const char* Line;
        // For example, a Share of 0.22 in a grid 1001 pixels wide drags the gutter to int(0.22 *
        // 1000), which is 220 pixels.
        std::optional<double> Share;
        int DragWidth;
    } lines[] = {
        {"at half", std::nullopt, 0},  {"at half", std::nullopt, 1600}, {"far left", 0.0, 1200},
        {"at 22 percent", 0.22, 1200}, {"at four fifths", 0.8, 1200},   {"far right", 1.0, 1200},
        {"far left", 0.0, 0},          {"at 22 percent", 0.22, 0},      {"far right", 1.0, 0},
    };
    // The longest day and month names in English: "Wednesday, 25 September 2024".
    pelko_wave::CWave& wave = *Campaign().FindWave(1);
    // 25 September 2024 falls on a Wednesday, so this is the widest long date. It goes into the
    // mid-point and end dates, and the start date of 1 March keeps start <= mid-point <= end.
    const QDateTime longest(QDate(2024, 9, 25), QTime());
    wave.SetWaveMidpoint(longest);
    wave.SetWaveEnd(longest);
    for (const auto& line : lines) {
        for (const auto& show : shows) {
            SCOPED_TRACE(testing::Message() << show.Shown << ", line " << line.Line
                                            << " dragged at width " << line.DragWidth);
            CShownItems items;
            // A new pane with its own CShownItems for each case, so no gutter position or scroll
            // state carries over from the previous case.
            CBottomView fresh(items);
            const QSize least = fresh.minimumSize();
            // A DragWidth of 0 falls back to the least width, so the drag happens where the pane
            // is first laid out.
            fresh.resize(std::max(line.DragWidth, least.width()), 480);
            fresh.show();
            // Lets the resize and show take effect before the fill, so the grid is filled at its
            // real width.
            QApplication::processEvents();
            show.Show(fresh);
            CPropertyGrid& grid = *fresh.GetGrid();
            if (line.Share)
                DragGutter(grid, int(*line.Share * (grid.width() - 1)));
            // Records where the gutter settled, which the grow-back check at the end compares
            // against.
            const int dragged = grid.GetGutterWidth();
            fresh.resize(least);
            QApplication::processEvents();
            // The pane must really reach its minimum size, or the readability checks below would
            // test a larger pane.
            ASSERT_EQ(fresh.size(), least);

            const CPropertyGrid::CSection* section = grid.FindSection(0);
            ASSERT_NE(section, nullptr);
            // If no scroll bar appeared, rows below the least height would not be exercised at
            // all.
            ASSERT_TRUE(grid.verticalScrollBar()->isVisible())
                << "more rows than the least height holds";
            // Checks that each item of the section can be brought into view whole.
            EXPECT_EQ(ItemsShownWhole(grid, 0).size(), section->m_items.size());
            // Starts from the top, so m_rcName positions are relative to a known scroll offset.
            grid.verticalScrollBar()->setValue(0);
            for (const CPropertyGrid::CItem& item : section->m_items) {
                SCOPED_TRACE(item.m_name.toStdString());
                EXPECT_TRUE(NameShownWhole(grid, item));
                if (item.m_type == kDate) {
                    // Each row is measured where the scroll bar shows it.
                    grid.verticalScrollBar()->setValue(item.m_rcName.top +
                                                       grid.verticalScrollBar()->value());
                    // The expected text is the item's own date, formatted the way this kind of
                    // fill formats it.
                    const QString date = show.DateText(item.m_values.DateTime.date());
                    EXPECT_TRUE(ValueShownWhole(grid, item, date)) << date.toStdString();
                }
            }
            // Cases dragged at the least width never grew, so only the wider cases can check that
            // the pane grows back.
            if (line.DragWidth > 0) {
                fresh.resize(line.DragWidth, 480);
                QApplication::processEvents();
                // After shrinking and growing again, the gutter returns to exactly the width it
                // had after the drag.
                EXPECT_EQ(grid.GetGutterWidth(), dragged);
            }
        }
    }
}

// At the pane's least size the values that run longest are drawn cut: the mouse resting on one
// shows the whole of it in a tip, the custom items' texts among them (the campaign's languages, the
// default and current one first; a volume's methods in their order).
TEST_F(PropertyPaneTest, AValueCutAtTheLeastSizeShowsWholeInATip)
{
    // A description long enough to be cut at the least width.
    const QString description = QStringLiteral(
        "The spring wave asks every panel member about the shops, the brands and the visits");
    Campaign().FindWave(1)->SetDescription(description);
    // The methods are set in this order, and the tip text must list them in the same order.
    Campaign().FindVolume(1)->SetQuestionMatchingMethods({1, 2, 3, 0});
    const struct
    {
        const char* What;
        std::function<void(CBottomView&)> Show;
        int Slot;
        QString Text;
    } cases[] = {
        {"the campaign's languages", [](CBottomView& p) { p.ShowCampaignProperties(); },
         CBottomView::CampaignLanguage,
         QStringLiteral("English (United Kingdom) [default, current]; French (France); "
                        "German (Germany)")},
        {"a volume's question matching methods", [](CBottomView& p) { p.ShowVolumeProperties(1); },
         CBottomView::VolumeQuestionMethods,
         QStringLiteral("Shortcut; Short caption; Long caption; Internal code")},
        {"a wave's description", [](CBottomView& p) { p.ShowWaveProperties(1); },
         CBottomView::WaveDescription, description},
    };
    CShownItems items;
    CBottomView fresh(items);
    // At its minimum size, the pane cuts the long values in the cases above.
    fresh.resize(fresh.minimumSize());
    ShowActive(fresh);
    CPropertyGrid& grid = *fresh.GetGrid();
    grid.setFocus();
    // Releases any held mouse buttons at a point near the pane's bottom-left corner, so the hovers
    // below start with no button pressed.
    pointer::LetGoOfTheButtons(fresh, QPoint(5, fresh.height() - 5));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        c.Show(fresh);
        QApplication::processEvents();
        const HITEM handle = fresh.GetSlotItem(c.Slot);
        ASSERT_NE(grid.FindItem(handle), nullptr);
        // The row scrolled to the top, where the pane shows it.
        QScrollBar* bar = grid.verticalScrollBar();
        // Scrolls the row to the top of the viewport; m_rcName.top is relative to the current
        // scroll value, the same as in the readability test.
        bar->setValue(bar->value() + grid.FindItem(handle)->m_rcName.top);
        const CRect value = grid.FindItem(handle)->m_rcValue;
        const QString& text = c.Text;
        // Checks that the text really is wider than its value cell in the grid's font; without
        // this the test could pass on a value that was never cut.
        ASSERT_GT(QFontMetricsF(grid.GetNormalFont()).horizontalAdvance(text), value.Width());
        // From the row's whole name onto its value.
        const QPoint at((value.left + value.right) / 2, (value.top + value.bottom) / 2);
        // Rests on the row's name first, so the next move arrives at the value from the name of
        // the same row.
        pointer::HoverOver(*grid.viewport(), QPoint(30, at.y()));
        pointer::HoverOver(*grid.viewport(), at);
        // The tip is a child of the grid's viewport and must be visible after the hover.
        const CTitleTip* tip = grid.viewport()->findChild<CTitleTip*>();
        ASSERT_TRUE(tip && tip->isVisible());
        // The tip shows the whole text with one space added on each side.
        EXPECT_EQ(tip->GetTitle(), QLatin1Char(' ') + text + QLatin1Char(' '));
    }
}
