#pragma once

#include "grid/LogFont.h"

#include <QFontMetricsF>
#include <QHash>

#include <array>
#include <list>
#include <optional>

class CGridCellBase;
class CGridCtrl;

// The widths columns need so that the texts of their cells are drawn whole (as
// CGridCtrl::ColumnWidthForText counts them), measured quickly over many rows: a text is measured
// only when the sum of its characters' advances, each measured once per font (kerning only ever
// makes a text narrower), says it may be wider than the widest so far, and each text once.
class CCellTextNeeds
{
public:
    // The greater of the given width and what the cell's text needs.
    int Widest(const CGridCellBase& cell, int widest);
    // The greater of the given width and what the texts of the column's data rows need.
    int WidestOfColumn(const CGridCtrl& grid, int col, int widest = 0);

private:
    struct SFont
    {
        SFont(std::optional<LOGFONT> key, const QFont& font);
        std::optional<LOGFONT> Key;
        QFontMetricsF Metrics;
        // The advances of the Latin-1 characters (-1 until measured), then of the others.
        std::array<qreal, 256> Latin;
        QHash<char16_t, qreal> Other;
        // The whole widths of the texts measured, the room around them left out: a column
        // repeats its texts (a volume's name, a placeholder) on many rows.
        QHash<QString, int> Texts;
    };

    qreal Advance(SFont& font, QChar ch);
    SFont& FontOf(const CGridCellBase& cell);

    std::list<SFont> m_fonts;
};
