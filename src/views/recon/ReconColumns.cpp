/*
 * Holds the two grids' column tables as constant arrays and answers the queries the layout and
 * views make of them. Two builder functions fill each entry, giving a placeholder only to item and
 * volume text columns. A compile-time check keeps the row number first and each side's columns
 * contiguous, campaign before source, so the first and last column of a side bound all of it.
 * Column maps an index out of range to one shared empty column; the other queries either go
 * through Column or check the range themselves before indexing a table.
 */
#include "views/recon/ReconColumns.h"

#include "res/StringIds.h"

#include <cstddef>

namespace recon_columns {

namespace {

constexpr ESide C = ESide::Campaign;
constexpr ESide S = ESide::Source;

// Only item and volume texts get the not-matched placeholder; images and the row number get 0. A
// shownIn of -1 shows the column in every text mode.
constexpr SQuestionColumn QuestionColumn(ESide side, ERole role, unsigned heading, ETextMode text,
                                         EWidth width, int shownIn = -1)
{
    SQuestionColumn column;
    column.Side = side;
    column.Role = role;
    column.HeadingId = heading;
    column.Text = text;
    column.PlaceholderId =
        text == ETextMode::ItemText || text == ETextMode::VolumeText ? IDS_NOT_MATCHED : 0;
    column.ShownIn = shownIn;
    column.Width = width;
    return column;
}

// Like QuestionColumn, but the caller may replace the placeholder, as the source entry-code column
// does. The first and last question columns are both included, and the layout sums their widths
// into this column's.
constexpr SResponseColumn ResponseColumn(ESide side, ERole role, unsigned heading, ETextMode text,
                                         EQuestionColumn first, EQuestionColumn last,
                                         int shownIn = -1, unsigned placeholder = IDS_NOT_MATCHED)
{
    SResponseColumn column;
    column.Side = side;
    column.Role = role;
    column.HeadingId = heading;
    column.Text = text;
    column.PlaceholderId =
        text == ETextMode::ItemText || text == ETextMode::VolumeText ? placeholder : 0;
    column.ShownIn = shownIn;
    column.UnderFirst = first;
    column.UnderLast = last;
    return column;
}

using enum ERole;
using enum ETextMode;

// Each side shows the state and the kind of its question as images, its code, and one of its
// three texts as the text mode chooses; the volume closes the source side.
constexpr std::array<SQuestionColumn, kQuestionColumns> kQuestion{
    QuestionColumn(ESide::None, Number, 0, RowNumber, EWidth::Number),
    QuestionColumn(C, State, IDS_BLANK_HEADING, Image, EWidth::Image),
    QuestionColumn(C, Kind, IDS_BLANK_HEADING, Image, EWidth::Image),
    QuestionColumn(C, Code, IDS_CODE_HEADING, ItemText, EWidth::Code),
    QuestionColumn(C, Shortcut, IDS_SHORTCUT_HEADING, ItemText, EWidth::Text, 0),
    QuestionColumn(C, ShortCaption, IDS_SHORT_CAPTION_HEADING, ItemText, EWidth::Text, 1),
    QuestionColumn(C, LongCaption, IDS_LONG_CAPTION_HEADING, ItemText, EWidth::Text, 2),
    QuestionColumn(S, State, IDS_BLANK_HEADING, Image, EWidth::Image),
    QuestionColumn(S, Kind, IDS_BLANK_HEADING, Image, EWidth::Image),
    QuestionColumn(S, Code, IDS_CODE_HEADING, ItemText, EWidth::Code),
    QuestionColumn(S, Shortcut, IDS_SHORTCUT_HEADING, ItemText, EWidth::Text, 0),
    QuestionColumn(S, ShortCaption, IDS_SHORT_CAPTION_HEADING, ItemText, EWidth::Text, 1),
    QuestionColumn(S, LongCaption, IDS_LONG_CAPTION_HEADING, ItemText, EWidth::Text, 2),
    QuestionColumn(S, Volume, IDS_VOLUME_COLUMN, VolumeText, EWidth::Rest),
};

// Each side shows the state of its response as an image, its code or its entry code (under the
// question's kind image and code) as the codes mode chooses, and its caption under the question's
// texts; the volume closes the source side.
constexpr std::array<SResponseColumn, kResponseColumns> kResponse{
    ResponseColumn(ESide::None, Number, 0, RowNumber, QColNumber, QColNumber),
    ResponseColumn(C, State, IDS_BLANK_HEADING, Image, QColState, QColState),
    ResponseColumn(C, Code, IDS_CODE_HEADING, ItemText, QColKind, QColCode, 0),
    ResponseColumn(C, EntryCode, IDS_ENTRY_CODE_HEADING, ItemText, QColKind, QColCode, 1),
    ResponseColumn(C, Caption, IDS_SHORT_CAPTION_HEADING, ItemText, QColShortcut, QColLongCaption),
    ResponseColumn(S, State, IDS_BLANK_HEADING, Image, QColSourceState, QColSourceState),
    ResponseColumn(S, Code, IDS_CODE_HEADING, ItemText, QColSourceKind, QColSourceCode, 0),
    ResponseColumn(S, EntryCode, IDS_ENTRY_CODE_HEADING, ItemText, QColSourceKind, QColSourceCode,
                   1, IDS_NO_ENTRY_CODE),
    ResponseColumn(S, Caption, IDS_SHORT_CAPTION_HEADING, ItemText, QColSourceShortcut,
                   QColSourceLongCaption),
    ResponseColumn(S, Volume, IDS_VOLUME_COLUMN, VolumeText, QColVolume, QColVolume),
};

// The row number comes first and each side's columns follow each other, the campaign's first.
template <class TColumns> constexpr bool SidesInOrder(const TColumns& columns)
{
    // The row number must sit at index 0 and have no side.
    if (columns[0].Side != ESide::None)
        return false;
    // Each later column needs a side, and the sides may not step back. The enumerators run
    // Campaign before Source, so a campaign column placed after a source one fails the check.
    for (std::size_t i = 1; i < columns.size(); ++i)
        if (columns[i].Side == ESide::None || columns[i].Side < columns[i - 1].Side)
            return false;
    return true;
}
// Reordering either table against these rules stops the build. That keeps FirstColumnOf and
// LastColumnOf spanning a whole side.
static_assert(SidesInOrder(kQuestion) && SidesInOrder(kResponse));

// Returned by Column for any index out of range. Its side is None, so every side test fails for
// it, and it has no heading or placeholder.
const SColumn kNoColumn{ESide::None, ERole::Number, 0, RowNumber, 0, -1};

} // namespace

const std::array<SQuestionColumn, kQuestionColumns>& QuestionColumns()
{
    return kQuestion;
}

const std::array<SResponseColumn, kResponseColumns>& ResponseColumns()
{
    return kResponse;
}

int ColumnCount(EGrid grid)
{
    return grid == EGrid::Questions ? kQuestionColumns : kResponseColumns;
}

const SColumn& Column(EGrid grid, int col)
{
    // An index below 0 or at or past the count gives the empty column, not an array read.
    if (col < 0 || col >= ColumnCount(grid))
        return kNoColumn;
    // Both column types derive from SColumn, so either table's entry is returned through its base
    // part.
    return grid == EGrid::Questions ? static_cast<const SColumn&>(kQuestion[size_t(col)])
                                    : static_cast<const SColumn&>(kResponse[size_t(col)]);
}

unsigned SideHeadingId(EGrid grid, ESide side)
{
    const bool questions = grid == EGrid::Questions;
    switch (side) {
    case ESide::Campaign:
        return questions ? IDS_CAMPAIGN_QUESTIONS : IDS_CAMPAIGN_RESPONSES;
    case ESide::Source:
        return questions ? IDS_SOURCE_QUESTIONS : IDS_SOURCE_RESPONSES;
    default:
        return 0;
    }
}

// Scans from the left and gives -1 when no column has the side. For the question grid, Campaign
// gives 1 and Source gives 7.
int FirstColumnOf(EGrid grid, ESide side)
{
    for (int col = 0; col < ColumnCount(grid); ++col)
        if (Column(grid, col).Side == side)
            return col;
    return -1;
}

// Scans from the right; in the question grid Campaign ends at 6 and Source at 13.
int LastColumnOf(EGrid grid, ESide side)
{
    for (int col = ColumnCount(grid) - 1; col >= 0; --col)
        if (Column(grid, col).Side == side)
            return col;
    return -1;
}

bool IsSideColumn(EGrid grid, int col, ESide side)
{
    return col >= 0 && col < ColumnCount(grid) && Column(grid, col).Side == side;
}

bool IsItemColumn(EGrid grid, int col, ESide side)
{
    // In the question grid this holds for the code and three text columns of a side. It does not
    // hold for the state and kind images.
    return IsSideColumn(grid, col, side) && Column(grid, col).Text == ItemText;
}

bool IsTextColumn(EGrid grid, int col)
{
    // For an index out of range, Column's empty column has the row-number text, so this gives
    // false.
    const ETextMode text = Column(grid, col).Text;
    return text == ItemText || text == VolumeText;
}

bool IsShownIn(const SColumn& column, int mode)
{
    // A column with -1 is shown in every mode; any other column is shown in exactly one.
    return column.ShownIn == -1 || column.ShownIn == mode;
}

// For example, the question grid's campaign shortcut column 4 in mode 2 finds column 6, the
// campaign long caption. The response code column 2 in mode 1 finds entry code column 3. Without a
// match on that side, the column itself is returned.
int ShownColumn(EGrid grid, int col, int mode)
{
    const SColumn& column = Column(grid, col);
    if (IsShownIn(column, mode))
        return col;
    for (int other = 0; other < ColumnCount(grid); ++other)
        if (Column(grid, other).Side == column.Side && Column(grid, other).ShownIn == mode)
            return other;
    return col;
}

bool TakesEntriesWidth(EGrid grid, int col)
{
    // Indexes out of range take no entries width.
    if (col < 0 || col >= ColumnCount(grid))
        return false;
    if (grid == EGrid::Questions) {
        // In the question grid these are the two code columns, 3 and 9, and the volume column, 13.
        const EWidth width = kQuestion[size_t(col)].Width;
        return width == EWidth::Code || width == EWidth::Rest;
    }
    const SResponseColumn& column = kResponse[size_t(col)];
    // In the response grid these are columns 2, 3, 6, 7 and 9, the codes, entry codes and volume.
    // The captions are item texts but share the width instead.
    return IsTextColumn(grid, col) && column.Role != Caption;
}

} // namespace recon_columns
