/*
 * Captures the reconciliation page's question and response grids cell by cell, along with their
 * overview bar states, and compares a page updated in place against a fresh fill. Differences
 * pairs the rows: headings by place, and data rows by place or by their identity texts. It then
 * reports unpaired rows, count mismatches, row-number mismatches and out-of-order unmoved items,
 * followed by every cell or bar difference that Allowed does not excuse through the exception bits
 * and the marks ShownMark recognises. A shot's first identity column tells the question grid from
 * the response grid.
 */
#include "support/views/PageShots.h"

#include "views/ReconColours.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/OverviewBar.h"
#include "views/recon/RightReconciliationPage.h"

#include <algorithm>

using Page = CRightReconciliationPage;

namespace page_shots {

namespace {

// A font with an empty face, height -12, weight 400 and no italic reads "(default face) -12 w400";
// a null font reads "none".
QString DescribeFont(const LOGFONT* font)
{
    if (!font)
        return QStringLiteral("none");
    return QStringLiteral("%1 %2 w%3%4")
        .arg(font->lfFaceName.isEmpty() ? QStringLiteral("(default face)") : font->lfFaceName)
        .arg(font->lfHeight)
        .arg(font->lfWeight)
        .arg(font->lfItalic ? QStringLiteral(" italic") : QString());
}

SGridShot Shoot(const QString& name, const CWaveGridCtrl& grid, const COverviewBar& bar,
                std::vector<int> identity)
{
    // The shot starts with no cells and no states; it keeps the identity columns it was given.
    SGridShot shot{name, grid.GetFixedRowCount(), {}, {}, std::move(identity)};
    for (int row = 0; row < grid.GetRowCount(); ++row) {
        std::vector<SCellLook> cells;
        for (int col = 0; col < grid.GetColumnCount(); ++col) {
            const CGridCellBase* cell = grid.GetCell(row, col);
            SCellLook look;
            // A position with no cell gets the text "(no cell)" and the default look, so grids
            // with holes can still be compared.
            if (cell)
                look = {cell->GetText(),
                        cell->GetImage(),
                        cell->GetTextColour(),
                        cell->GetBackColour(),
                        DescribeFont(cell->GetFont()),
                        cell->GetFormat()};
            else
                look.Text = QStringLiteral("(no cell)");
            cells.push_back(look);
        }
        shot.Cells.push_back(std::move(cells));
    }
    // Bar item i stands for data row FixedRows + i; ShownMark and CompareRows rely on this offset.
    for (int i = 0; i < bar.GetItemCount(); ++i)
        shot.States.push_back(bar.GetItemState(i));
    return shot;
}

} // namespace

SGridShot ShootQuestions(const Page& page)
{
    // The first identity column is the campaign code; IsQuestionGrid and the order check in
    // Differences read it.
    return Shoot(QStringLiteral("question grid"), *page.GetQuestionGrid(), *page.GetQuestionBar(),
                 {Page::QColCode, Page::QColSourceCode, Page::QColVolume});
}

SGridShot ShootResponses(const Page& page)
{
    return Shoot(QStringLiteral("response grid"), *page.GetResponseGrid(), *page.GetResponseBar(),
                 {Page::RColCode, Page::RColSourceCode, Page::RColVolume});
}

// The row's identity texts, "Not matched" written "-".
QString Identity(const SGridShot& shot, int row)
{
    QStringList texts;
    for (int col : shot.IdentityColumns) {
        // The row and the identity columns must lie within Cells. For example, cells "12", "Not
        // matched" and "2" give "12/-/2".
        const QString text = shot.Cells[size_t(row)][size_t(col)].Text;
        texts << (text == QStringLiteral("Not matched") ? QStringLiteral("-") : text);
    }
    return texts.join(u'/');
}

QString Colour(COLORREF colour)
{
    // QString::arg writes lowercase hex padded to six digits, so 255 becomes "0x0000ff".
    return colour == CLR_DEFAULT ? QStringLiteral("default")
                                 : QStringLiteral("0x%1").arg(colour, 6, 16, QLatin1Char('0'));
}

namespace {

// A difference of one cell, or of the row's overview state, between a page row and a fill row.
struct SCellDiff
{
    int PageRow = -1;
    int FreshRow = -1;
    // -1 for the row's overview state.
    int Col = -1;
    // One of "text", "image", "text colour", "background", "font", "format" or "overview state".
    QString What;
    QString PageValue;
    QString FreshValue;
};

bool IsQuestionGrid(const SGridShot& shot)
{
    // Requires a non-empty IdentityColumns, which both Shoot functions supply.
    return shot.IdentityColumns.front() == Page::QColCode;
}

// Whether the page's row shows the whole mark of an edit that the exceptions allow: one look,
// whatever road led to it (the step itself, its Undo and Redo, a later step), and never half of
// it beside half of a fill's look.
bool ShowsMark(const SGridShot& page, int row, unsigned exceptions)
{
    // Each mark counts only when its own exception bit is set; None is never allowed.
    switch (ShownMark(page, row)) {
    case EMark::RemovedQuestion:
        return exceptions & RemovedQuestionGrey;
    case EMark::RemovedResponse:
        return exceptions & RemovedResponseGrey;
    case EMark::MergedResponse:
        return exceptions & MergedResponseGrey;
    case EMark::None:
        break;
    }
    return false;
}

// Whether a documented exception allows the difference of the cell or of the overview state.
bool Allowed(const SGridShot& page, const SCellDiff& diff, unsigned exceptions)
{
    // The only image difference that can be excused: in the question grid's source state column,
    // the page shows 3 where the fill shows 1, and only under BrokenSourceImage.
    if (IsQuestionGrid(page) && (exceptions & BrokenSourceImage) &&
        diff.Col == Page::QColSourceState && diff.What == QStringLiteral("image") &&
        diff.PageValue == QStringLiteral("3") && diff.FreshValue == QStringLiteral("1"))
        return true;
    // Apart from that, only background, text colour and overview-state differences can be excused,
    // and only on a row that shows a whole mark its bit allows; text, font, format and other image
    // differences are always reported.
    const bool look = diff.What == QStringLiteral("background") ||
                      diff.What == QStringLiteral("text colour") || diff.Col == -1;
    return look && ShowsMark(page, diff.PageRow, exceptions);
}

} // namespace

EMark ShownMark(const SGridShot& page, int row)
{
    const auto& cells = page.Cells[size_t(row)];
    const int index = row - page.FixedRows;
    // Only a data row whose band exists and has state 0 can show a mark; with FixedRows 1, row 3
    // reads band 2.
    if (index < 0 || index >= int(page.States.size()) || page.States[size_t(index)] != 0)
        return EMark::None;
    // Every cell of the columns from first to last on the background, and, with text, in the
    // default text colour.
    const auto all = [&cells](int first, int last, COLORREF back, bool defaultText) {
        // Checks columns first through last inclusive; the text colour is checked only when
        // defaultText is set.
        for (int col = first; col <= last; ++col)
            if (cells[size_t(col)].BackColour != back ||
                (defaultText && cells[size_t(col)].TextColour != recon_colours::Default))
                return false;
        return true;
    };
    const int end = int(cells.size()) - 1;
    // A removed question needs the deleted image and a light-grey background with default text
    // from the state column to the last column.
    if (IsQuestionGrid(page))
        return cells[Page::QColState].Image == Page::ImageDeleted &&
                       all(Page::QColState, end, recon_colours::LightGrey, true)
                   ? EMark::RemovedQuestion
                   : EMark::None;
    // A merged response follows the same rule as a removed question, but starts from the response
    // state column.
    if (cells[Page::RColState].Image == Page::ImageMerged)
        return all(Page::RColState, end, recon_colours::LightGrey, true) ? EMark::MergedResponse
                                                                         : EMark::None;
    // A removed response keeps the default background before the source state column and is light
    // grey from there on, with any text colour on both sides.
    return cells[Page::RColState].Image == Page::ImageDeleted &&
                   all(Page::RColState, Page::RColSourceState - 1, recon_colours::Default, false) &&
                   all(Page::RColSourceState, end, recon_colours::LightGrey, false)
               ? EMark::RemovedResponse
               : EMark::None;
}

QString MarkName(EMark mark)
{
    // Gives the readable name used in failure messages; None reads "no mark".
    switch (mark) {
    case EMark::RemovedQuestion:
        return QStringLiteral("the mark of a removed question");
    case EMark::RemovedResponse:
        return QStringLiteral("the mark of a removed response");
    case EMark::MergedResponse:
        return QStringLiteral("the mark of a merged response");
    case EMark::None:
        break;
    }
    return QStringLiteral("no mark");
}

// Whether the page row, which the fill does not have, is a row the page keeps on purpose: a
// campaign question without source side that another row of the page shows matched.
bool KeptRow(const SGridShot& page, int row, unsigned exceptions)
{
    // Needs both the KeptQuestionRow bit and the question grid.
    if (!(exceptions & KeptQuestionRow) || !IsQuestionGrid(page))
        return false;
    const auto& cells = page.Cells[size_t(row)];
    if (cells[Page::QColSourceCode].Text != QStringLiteral("Not matched"))
        return false;
    // Looks for another data row with the same campaign code whose source side is matched.
    for (int other = page.FixedRows; other < int(page.Cells.size()); ++other)
        if (other != row &&
            page.Cells[size_t(other)][Page::QColCode].Text == cells[Page::QColCode].Text &&
            page.Cells[size_t(other)][Page::QColSourceCode].Text != QStringLiteral("Not matched"))
            return true;
    return false;
}

namespace {

// The differences between the two rows' cells and overview states.
void CompareRows(const SGridShot& page, int pageRow, const SGridShot& fresh, int freshRow,
                 std::vector<SCellDiff>& diffs)
{
    const auto& a = page.Cells[size_t(pageRow)];
    const auto& b = fresh.Cells[size_t(freshRow)];
    // Only the columns both rows have are compared; each of the six properties is compared as
    // text.
    for (size_t col = 0; col < std::min(a.size(), b.size()); ++col) {
        const auto add = [&](const char* what, const QString& mine, const QString& theirs) {
            if (mine != theirs)
                diffs.push_back({pageRow, freshRow, int(col), QLatin1String(what), mine, theirs});
        };
        add("text", a[col].Text, b[col].Text);
        add("image", QString::number(a[col].Image), QString::number(b[col].Image));
        add("text colour", Colour(a[col].TextColour), Colour(b[col].TextColour));
        add("background", Colour(a[col].BackColour), Colour(b[col].BackColour));
        add("font", a[col].Font, b[col].Font);
        add("format", QString::number(a[col].Format, 16), QString::number(b[col].Format, 16));
    }
    // Heading rows, and rows beyond the bar's bands, read "(none)".
    const auto state = [](const SGridShot& shot, int row) {
        const int index = row - shot.FixedRows;
        return index >= 0 && index < int(shot.States.size())
                   ? QString::number(shot.States[size_t(index)])
                   : QStringLiteral("(none)");
    };
    // The state is compared only for page data rows, so a band present on one side alone shows up
    // as a difference.
    if (pageRow >= page.FixedRows && state(page, pageRow) != state(fresh, freshRow))
        diffs.push_back({pageRow, freshRow, -1, QStringLiteral("overview state"),
                         state(page, pageRow), state(fresh, freshRow)});
}

} // namespace

// Every difference between the page's grid and the fresh fill's that no exception allows, one
// readable line each (grid, row, the row's items, column, what differs); empty when the grids
// look the same.
QStringList Differences(const SGridShot& page, const SGridShot& fresh, unsigned exceptions,
                        const std::set<int>* moved)
{
    // Rows are paired by identity when moved items are given or when this grid's row-order bit is
    // set.
    const bool byIdentity =
        moved || (exceptions & (IsQuestionGrid(page) ? QuestionRowOrder : ResponseRowOrder));
    QStringList lines;
    const int pageRows = int(page.Cells.size());
    const int freshRows = int(fresh.Cells.size());

    // Pairs of rows: the headings by place; the data rows by place, or by their items.
    std::vector<std::pair<int, int>> pairs;
    // Headings pair by place, up to the smaller fixed row count.
    for (int row = 0; row < std::min(page.FixedRows, fresh.FixedRows); ++row)
        pairs.emplace_back(row, row);
    int kept = 0;
    if (byIdentity) {
        // Each fresh row pairs at most once; duplicates pair in order, so page rows 5 and 6 that
        // share an identity found in fresh rows 4 and 7 pair as 5–4 and 6–7.
        std::vector<bool> taken(size_t(freshRows), false);
        for (int row = page.FixedRows; row < pageRows; ++row) {
            const QString identity = Identity(page, row);
            int match = -1;
            for (int other = fresh.FixedRows; other < freshRows && match < 0; ++other)
                if (!taken[size_t(other)] && Identity(fresh, other) == identity)
                    match = other;
            if (match >= 0) {
                taken[size_t(match)] = true;
                pairs.emplace_back(row, match);
            } else if (KeptRow(page, row, exceptions)) {
                ++kept;
            } else {
                lines << QStringLiteral("%1 row %2 (%3): only on the page")
                             .arg(page.Name)
                             .arg(row)
                             .arg(identity);
            }
        }
        for (int other = fresh.FixedRows; other < freshRows; ++other)
            if (!taken[size_t(other)])
                lines << QStringLiteral("%1 row %2 (%3): only in the fresh fill")
                             .arg(page.Name)
                             .arg(other)
                             .arg(Identity(fresh, other));
    } else {
        // Without identity pairing, surplus rows on either side go unpaired and are reported only
        // by the count line.
        for (int row = page.FixedRows; row < std::min(pageRows, freshRows); ++row)
            pairs.emplace_back(row, row);
    }
    // Page 10 rows with 1 kept against 9 fresh rows gives no line.
    if (pageRows - kept != freshRows)
        lines << QStringLiteral(
                     "%1: %2 rows on the page (%3 kept on purpose), %4 in the fresh fill")
                     .arg(page.Name)
                     .arg(pageRows)
                     .arg(kept)
                     .arg(freshRows);
    // Kept rows are subtracted from the band count too.
    if (int(page.States.size()) - kept != int(fresh.States.size()))
        lines << QStringLiteral("%1: %2 overview bands on the page, %3 in the fresh fill")
                     .arg(page.Name)
                     .arg(page.States.size())
                     .arg(fresh.States.size());

    // The row numbers by place: they count the rows whatever they hold.
    for (int row = page.FixedRows; row < std::min(pageRows, freshRows); ++row)
        if (page.Cells[size_t(row)][0].Text != fresh.Cells[size_t(row)][0].Text)
            lines << QStringLiteral(
                         "%1 row %2: number \"%3\" on the page, \"%4\" in the fresh fill")
                         .arg(page.Name)
                         .arg(row)
                         .arg(page.Cells[size_t(row)][0].Text, fresh.Cells[size_t(row)][0].Text);

    // The rows of the campaign items no step moved stand in the fill's order.
    if (moved) {
        int last = -1;
        QString lastIdentity;
        // Pairs are in page order here, so each unmoved item's fresh row must exceed the last
        // one's: fresh rows 3 and then 2 report the second.
        for (const auto& [pageRow, freshRow] : pairs) {
            if (pageRow < page.FixedRows)
                continue;
            bool number = false;
            const int item =
                page.Cells[size_t(pageRow)][size_t(page.IdentityColumns.front())].Text.toInt(
                    &number);
            // Rows whose first identity text is not a number, and items a step moved, are left out
            // of the order check.
            if (!number || moved->contains(item))
                continue;
            if (freshRow < last)
                lines << QStringLiteral("%1 row %2 (%3) stands below %4, a fill puts it above")
                             .arg(page.Name)
                             .arg(pageRow)
                             .arg(Identity(page, pageRow), lastIdentity);
            last = freshRow;
            lastIdentity = Identity(page, pageRow);
        }
    }

    std::vector<SCellDiff> diffs;
    for (const auto& [pageRow, freshRow] : pairs)
        CompareRows(page, pageRow, fresh, freshRow, diffs);
    for (const SCellDiff& diff : diffs) {
        // Heading differences are always reported; data rows skip column-0 text and differences
        // that Allowed excuses.
        if ((diff.Col == 0 && diff.What == QStringLiteral("text") &&
             diff.PageRow >= page.FixedRows) ||
            (diff.PageRow >= page.FixedRows && Allowed(page, diff, exceptions)))
            continue;
        // The fresh row is named only when it differs from the page row.
        const QString where =
            diff.PageRow == diff.FreshRow
                ? QStringLiteral("row %1").arg(diff.PageRow)
                : QStringLiteral("row %1 (fresh row %2)").arg(diff.PageRow).arg(diff.FreshRow);
        const QString column =
            diff.Col < 0 ? QStringLiteral("bar") : QStringLiteral("column %1").arg(diff.Col);
        lines << QStringLiteral("%1 %2 (%3) %4 %5: page \"%6\", fresh fill \"%7\"")
                     .arg(page.Name, where,
                          diff.PageRow < page.FixedRows ? QStringLiteral("heading")
                                                        : Identity(page, diff.PageRow),
                          column, diff.What, diff.PageValue, diff.FreshValue);
    }
    return lines;
}

} // namespace page_shots
