#include "support/views/PropertyRows.h"

#include <QScrollBar>

std::set<HITEM> ItemsShownWhole(CPropertyGrid& grid, HSECTION section)
{
    std::set<HITEM> shown;
    const CPropertyGrid::CSection* rows = grid.FindSection(section);
    if (!rows)
        return shown;
    QScrollBar* bar = grid.verticalScrollBar();
    const int step = grid.GetLineHeight();
    for (int position = 0; position <= bar->maximum() + step - 1; position += step) {
        bar->setValue(position);
        for (const CPropertyGrid::CItem& item : rows->m_items) {
            const CRect& value = item.m_rcValue;
            if (!value.IsRectEmpty() && value.top >= 0 && value.bottom <= grid.viewport()->height())
                shown.insert(item.m_hItem);
        }
    }
    return shown;
}
