/*
 * Finds the width a cell's text needs, and the widest over a column's data rows, with per-font
 * caches in m_fonts. FontOf finds or adds a cell's font entry, and Advance caches single-character
 * advances there. Widest measures a whole text only when the quick sum of advances cannot rule it
 * out, then caches that width per text.
 */
#include "grid/CellTextNeeds.h"

#include "grid/GridCtrl.h"

#include <cmath>

CCellTextNeeds::SFont::SFont(std::optional<LOGFONT> key, const QFont& font)
    : Key(std::move(key)), Metrics(font)
{
    Latin.fill(-1);
}

int CCellTextNeeds::Widest(const CGridCellBase& cell, int widest)
{
    const QString text = cell.GetText();
    if (text.isEmpty())
        return widest;
    const int margin = int(cell.GetMargin());
    const int padding = CGridCtrl::ColumnTextPadding(margin);
    SFont& font = FontOf(cell);
    qreal advances = 0;
    for (const QChar ch : text)
        advances += Advance(font, ch);
    // For example, with widest 80, padding 10 and advances summing to 65.3, the ceiling is 66 and
    // 66 + 10 = 76, which is at most 80, so 80 returns without measuring the text.
    if (int(std::ceil(advances)) + padding <= widest)
        return widest;
    auto measured = font.Texts.constFind(text);
    if (measured == font.Texts.cend())
        measured = font.Texts.insert(text, CGridCtrl::ColumnWidthForText(font.Metrics, text, 0) -
                                               CGridCtrl::ColumnTextPadding(0));
    return std::max(widest, *measured + padding);
}

int CCellTextNeeds::WidestOfColumn(const CGridCtrl& grid, int col, int widest)
{
    for (int row = grid.GetFixedRowCount(); row < grid.GetRowCount(); ++row)
        if (const CGridCellBase* cell = grid.GetCell(row, col))
            widest = Widest(*cell, widest);
    return widest;
}

qreal CCellTextNeeds::Advance(SFont& font, QChar ch)
{
    // Code units under 256 use the array, where -1 means not yet measured; all others go through
    // the Other hash.
    qreal* known = ch.unicode() < font.Latin.size() ? &font.Latin[ch.unicode()] : nullptr;
    if (known && *known >= 0)
        return *known;
    if (!known) {
        const auto other = font.Other.constFind(ch.unicode());
        if (other != font.Other.cend())
            return *other;
    }
    const qreal advance = font.Metrics.horizontalAdvance(ch);
    if (known)
        *known = advance;
    else
        font.Other.insert(ch.unicode(), advance);
    return advance;
}

CCellTextNeeds::SFont& CCellTextNeeds::FontOf(const CGridCellBase& cell)
{
    const LOGFONT* font = cell.GetFont();
    // A cell without a font matches only the entry with no key. std::list keeps earlier entries in
    // place when a new one is added, so returned references stay valid.
    for (SFont& known : m_fonts)
        if (font ? known.Key && *known.Key == *font : !known.Key)
            return known;
    return m_fonts.emplace_back(font ? std::optional<LOGFONT>(*font) : std::nullopt,
                                cell.GetFontObject());
}
