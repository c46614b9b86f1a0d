/*
 * Table-driven tests of two row-planning functions: PlaceRows places the rows of the items an
 * update touched, and TakeFillOrder reorders placed rows into a fill's order. Each case writes
 * rows as short strings that Key parses into row keys. Shown, Planned and PlacedRows turn string
 * lists into the functions' inputs, and Text and OriginText print the results back in the same
 * notation, so expected outcomes compare as string lists. Cases run as value-parameterized tests
 * named by their index, with PrintTo showing a case's prose name.
 */
#include "views/recon/ReconRowPlan.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <map>
#include <set>

using namespace recon_plan;

// Where an update places the rows of the items it touched (PlaceRows), on rows written as text:
// "Q1/S7@2" a campaign item 1 with the source item 7 of volume 2, "Q1/-" an item without a
// source, "-/S7@2" a source item alone, "-/S7@2!" one an edit left alone; "+" marks a row the
// update made.

namespace {

// Parses one row: "Q1/S7@2" gives ItemId 1, SourceKey "7" and VolumeId 2, and a "-" on either side
// leaves that part at its default. mid(1) skips any leading letter, so "R" rows parse the same as
// "Q" rows. A trailing "!" is dropped here and read by the callers.
SRowKey Key(const QString& text)
{
    const QStringList parts = text.split(u'/');
    SRowKey key;
    if (parts[0] != u"-")
        key.ItemId = parts[0].mid(1).toLong();
    QString source = parts[1];
    if (source.endsWith(u'!'))
        source.chop(1);
    if (source != u"-") {
        const QStringList codeVolume = source.mid(1).split(u'@');
        key.SourceKey = codeVolume[0];
        key.VolumeId = codeVolume[1].toInt();
    }
    return key;
}

std::vector<SShownRow> Shown(const QStringList& rows)
{
    std::vector<SShownRow> shown;
    for (const QString& row : rows)
        shown.push_back({Key(row), row.endsWith(u'!'), int(shown.size())});
    return shown;
}

std::vector<SRowKey> Planned(const QStringList& rows)
{
    std::vector<SRowKey> planned;
    for (const QString& row : rows)
        planned.push_back(Key(row));
    return planned;
}

QStringList Text(const std::vector<SShownRow>& rows)
{
    QStringList texts;
    for (const SShownRow& row : rows) {
        // Writes the inverse of Key, always with "Q", adding "!" for a row that is alone and "+"
        // for a negative origin, that is, a row the update made.
        QString text =
            row.Key.HasItem() ? QStringLiteral("Q%1").arg(row.Key.ItemId) : QStringLiteral("-");
        text += row.Key.HasSource()
                    ? QStringLiteral("/S%1@%2").arg(row.Key.SourceKey).arg(row.Key.VolumeId)
                    : QStringLiteral("/-");
        if (row.Alone)
            text += u'!';
        if (row.Origin < 0)
            text += u'+';
        texts << text;
    }
    return texts;
}

struct SPlaceCase
{
    // Before and After are the rows shown before and expected after, Touched the ids of the
    // updated items, and Planned the plan's rows for them.
    const char* Name;
    QStringList Before;
    std::set<long> Touched;
    QStringList Planned;
    // The source items an item holds after the update.
    QStringList Held;
    QStringList After;
    // Default rules unless a case gives its own, as the response cases do.
    SPlacementRules Rules = {};
};

// Lets gtest print a failing case by its name.
void PrintTo(const SPlaceCase& test, std::ostream* out)
{
    *out << test.Name;
}

SPlacementRules ResponseRules()
{
    // Used by the response cases; with FreedSourceAlone false, the last case's freed source S1@2
    // prints without "!".
    SPlacementRules rules;
    rules.FreedSourceAlone = false;
    rules.NewItemWithoutSourceShown = true;
    rules.KeepPlanOrder = true;
    return rules;
}

// In the first case item 1 loses its source: Q1 keeps its row as Q1/-, and S7@2, which Held does
// not list and so is free, gets a new row right below it, marked alone and made ("!+").
const SPlaceCase kPlaceCases[] = {
    {"a break keeps the item's row and shows the source alone right below",
     {"Q1/S7@2", "Q2/S8@2"},
     {1},
     {"Q1/-"},
     {"S8@2"},
     {"Q1/-", "-/S7@2!+", "Q2/S8@2"}},
    {"a break where another volume still matches the item: the row is the source's",
     {"Q1/S7@2", "Q1/S7@3", "Q2/S8@2"},
     {1},
     {"Q1/S7@3"},
     {"S7@3", "S8@2"},
     {"-/S7@2", "Q1/S7@3", "Q2/S8@2"}},
    {"a break undone: the source joins the item's row again, its own row goes",
     {"Q1/-", "-/S7@2!", "Q2/S8@2"},
     {1},
     {"Q1/S7@2"},
     {"S7@2", "S8@2"},
     {"Q1/S7@2", "Q2/S8@2"}},
    {"a source matched to an item without a source joins its row",
     {"Q1/-", "Q2/S8@2", "-/S7@2"},
     {1},
     {"Q1/S7@2"},
     {"S7@2", "S8@2"},
     {"Q1/S7@2", "Q2/S8@2"}},
    {"a new item matched to a source alone takes the source's row",
     {"Q2/S8@2", "-/S7@2"},
     {5},
     {"Q5/S7@2"},
     {"S7@2", "S8@2"},
     {"Q2/S8@2", "Q5/S7@2"}},
    {"a re-match: the target keeps its row, the source it gave up shows alone below it",
     {"Q1/S7@2", "Q2/S8@2", "Q3/S9@2"},
     {1, 2},
     {"Q1/-", "Q2/S7@2"},
     {"S7@2", "S9@2"},
     {"Q1/-", "Q2/S7@2", "-/S8@2!+", "Q3/S9@2"}},
    {"a re-match planned the other way round gives the same rows",
     {"Q1/S7@2", "Q2/S8@2", "Q3/S9@2"},
     {2, 1},
     {"Q2/S7@2", "Q1/-"},
     {"S7@2", "S9@2"},
     {"Q1/-", "Q2/S7@2", "-/S8@2!+", "Q3/S9@2"}},
    {"an item the wave no longer shows: its free source keeps the row, the rest goes",
     {"Q1/-", "Q1/S7@2", "Q2/S8@2"},
     {1},
     {},
     {"S8@2"},
     {"-/S7@2", "Q2/S8@2"}},
    {"a source another item holds now loses its own row",
     {"-/S7@2", "Q2/S8@2"},
     {},
     {},
     {"S7@2", "S8@2"},
     {"Q2/S8@2"}},
    {"a matched row below the item's other rows when nothing gives one",
     {"Q1/S7@2", "Q2/S8@2"},
     {1},
     {"Q1/S7@2", "Q1/S7@3"},
     {"S7@2", "S7@3", "S8@2"},
     {"Q1/S7@2", "Q1/S7@3+", "Q2/S8@2"}},
    {"an item without a source that had no row gets none until a fill",
     {"Q2/S8@2"},
     {5},
     {"Q5/-"},
     {"S8@2"},
     {"Q2/S8@2"}},
    {"a response without a source gets a row at its place among the responses",
     {"R1/S1@2", "R3/S3@2", "-/S4@2"},
     {1, 2, 3},
     {"R1/S1@2", "R2/-", "R3/S3@2", "-/S4@2"},
     {"S1@2", "S3@2"},
     {"R1/S1@2", "R2/-+", "R3/S3@2", "-/S4@2"},
     ResponseRules()},
    {"responses that change places take the plan's order, sources with them",
     {"R1/S1@2", "R2/S2@2", "R3/-"},
     {1, 2, 3},
     {"R2/S2@2", "R1/S1@2", "R3/-"},
     {"S1@2", "S2@2"},
     {"R2/S2@2", "R1/S1@2", "R3/-"},
     ResponseRules()},
    {"a response's broken matching: the source shows below, not alone",
     {"R1/S1@2", "R2/S2@2"},
     {1, 2},
     {"R1/-", "R2/S2@2"},
     {"S2@2"},
     {"R1/-", "-/S1@2+", "R2/S2@2"},
     ResponseRules()},
};

// An empty fixture; each run takes one SPlaceCase.
class RowPlacement : public ::testing::TestWithParam<SPlaceCase>
{
};

} // namespace

TEST_P(RowPlacement, PlacesTheTouchedItemsRowsWhereTheyKeepTheirPlace)
{
    const SPlaceCase& test = GetParam();
    // The planned rows' items: "R" stands for a response as "Q" for a question.
    QStringList before = test.Before;
    QStringList planned = test.Planned;
    for (QStringList* rows : {&before, &planned})
        rows->replaceInStrings(QStringLiteral("R"), QStringLiteral("Q"));
    // A source is free when Held does not name it in "S<key>@<volume>" form; in the first case
    // S7@2 is free because Held lists only S8@2.
    const std::set<QString> held(test.Held.begin(), test.Held.end());
    const auto free = [&held](const SRowKey& source) {
        return !held.contains(QStringLiteral("S%1@%2").arg(source.SourceKey).arg(source.VolumeId));
    };
    QStringList after =
        Text(PlaceRows(Shown(before), test.Touched, Planned(planned), free, test.Rules));
    QStringList expected = test.After;
    // The expected rows get the same swap, since Text writes every item with "Q".
    expected.replaceInStrings(QStringLiteral("R"), QStringLiteral("Q"));
    EXPECT_EQ(after, expected);
}

// Tests are named by case index because the prose names are not valid gtest names.
INSTANTIATE_TEST_SUITE_P(Cases, RowPlacement, ::testing::ValuesIn(kPlaceCases),
                         [](const ::testing::TestParamInfo<SPlaceCase>& info) {
                             return std::to_string(info.index);
                         });

namespace {

// An update's placed rows in a fill's order (TakeFillOrder): the rows before the update, the
// rows it placed (each "KEY<n" with the row it came from, or "KEY+" for a row it made), the plan
// in a fill's order, and the outcome.
struct SFillOrderCase
{
    const char* Name;
    QStringList Before;
    QStringList Placed;
    QStringList Planned;
    QStringList After;
};

// Reads the placed-row notation: "-/S1@2+" gives origin -1, and "Q1/S3@2<0" gives origin 0 with
// the "<0" cut off; a row with neither also gets -1. The "!" is checked on the stripped text.
std::vector<SShownRow> PlacedRows(const QStringList& rows)
{
    std::vector<SShownRow> placed;
    for (QString row : rows) {
        int origin = -1;
        if (row.endsWith(u'+'))
            row.chop(1);
        else if (const qsizetype at = row.indexOf(u'<'); at >= 0) {
            origin = row.mid(at + 1).toInt();
            row.truncate(at);
        }
        placed.push_back({Key(row), row.endsWith(u'!'), origin});
    }
    return placed;
}

// In the first case the plan puts Q1 first, so Q1/S2@2 from row 2 moves to the top, and every row
// keeps its origin.
const SFillOrderCase kFillOrderCases[] = {
    {"rows an earlier update left elsewhere go where a fill puts them",
     {"Q2/S1@2", "-/S5@2", "Q1/S2@2", "Q3/-", "-/S6@2"},
     {"Q2/S1@2<0", "-/S5@2<1", "Q1/S2@2<2", "Q3/-<3", "-/S6@2<4"},
     {"Q1/S2@2", "Q2/S1@2", "Q3/-", "-/S5@2", "-/S6@2"},
     {"Q1/S2@2<2", "Q2/S1@2<0", "Q3/-<3", "-/S5@2<1", "-/S6@2<4"}},
    {"what the update did stays where it did it",
     {"Q1/S1@2", "Q2/S2@2", "-/S3@2"},
     {"Q1/S3@2<0", "-/S1@2+", "Q2/S2@2<1"},
     {"Q1/S3@2", "Q2/S2@2", "-/S1@2"},
     {"Q1/S3@2<0", "-/S1@2+", "Q2/S2@2<1"}},
    {"a row made below one that a fill moves goes with it",
     {"Q2/S2@2", "Q1/S1@2"},
     {"Q2/S2@2<0", "-/S9@2+", "Q1/S1@2<1"},
     {"Q1/S1@2", "Q2/S2@2", "-/S9@2"},
     {"Q1/S1@2<1", "Q2/S2@2<0", "-/S9@2+"}},
    {"a row the update left as it was that no fill shows goes",
     {"Q1/S1@2", "-/S5@2", "Q2/-"},
     {"Q1/S1@2<0", "-/S5@2<1", "Q2/-<2"},
     {"Q1/S1@2", "Q2/-"},
     {"Q1/S1@2<0", "Q2/-<2"}},
    {"a row made first stays first",
     {"Q1/S1@2"},
     {"Q3/-+", "Q1/S1@2<0"},
     {"Q1/S1@2", "Q3/-"},
     {"Q3/-+", "Q1/S1@2<0"}},
};

// An empty fixture; each run takes one SFillOrderCase.
class FillOrder : public ::testing::TestWithParam<SFillOrderCase>
{
};

QStringList OriginText(const std::vector<SShownRow>& rows)
{
    // Text already adds "+" for negative origins; "<n" is appended for the rest, giving the
    // notation PlacedRows reads.
    QStringList texts = Text(rows);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Origin >= 0)
            texts[qsizetype(i)] += QStringLiteral("<%1").arg(rows[i].Origin);
    return texts;
}

} // namespace

TEST_P(FillOrder, TheRowsStandInAFillsOrderButForWhatTheUpdateDid)
{
    const SFillOrderCase& test = GetParam();
    // The placed rows, the rows before and the plan are passed in that order.
    EXPECT_EQ(OriginText(TakeFillOrder(PlacedRows(test.Placed), Shown(test.Before),
                                       Planned(test.Planned))),
              test.After);
}

INSTANTIATE_TEST_SUITE_P(Cases, FillOrder, ::testing::ValuesIn(kFillOrderCases),
                         [](const ::testing::TestParamInfo<SFillOrderCase>& info) {
                             return std::to_string(info.index);
                         });
