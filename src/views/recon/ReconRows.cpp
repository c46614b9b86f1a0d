/*
 * Keeps a reconciliation grid's rows in step with what each row stands for: mappers from row to
 * campaign item id and to source key, a map of volumes, sets of alone and update-marked rows, the
 * overview bar's bands and a list of background fades. The grid row index is the key these
 * structures share, so InsertRow, DeleteRow and SwapRows move the grid row, its number, entries,
 * band, fades and the current row together. Fill rebuilds every data row from plans after Clear.
 * Place and PlaceAmong turn the present rows into a placed sequence by deleting the rows not kept
 * (last first), then inserting or swapping. Fades start in ApplyLook or StartFade and advance in
 * StepFades on the owner's timer, which Attach's callback starts; Attach must come first, since
 * most methods dereference the pointers it sets.
 */
#include "views/recon/ReconRows.h"

#include "platform/FormatString.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "views/ReconColours.h"
#include "views/ViewClock.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/OverviewBar.h"
#include "views/recon/ReconColumns.h"

#include <algorithm>
#include <utility>

// The text of the same number as kNoId and kNoRow: what the source mapper answers for a row
// without a source key.
const QString CReconRows::kNoSourceKey = QStringLiteral("-999999999");

namespace {

qint64 Now()
{
    // Milliseconds of the views' clock; fade starts and StepFades compare against
    // kHighlightDuration in these units.
    return GetViewClock().MonotonicMilliseconds();
}

// The colour a cell background word stands for in the grid (the default marker: the data
// cells' colour).
COLORREF Resolved(const CGridCtrl& grid, COLORREF colour)
{
    // Fades compare and blend real colours, so a default marker and the default cells' explicit
    // colour count as equal.
    return colour == CLR_DEFAULT ? grid.GetDefaultCell(false, false)->GetBackColour() : colour;
}

// The text of a row number; made once, so that renumbering the rows below an inserted or
// deleted row shares the texts instead of making them again.
QString RowNumberText(int number)
{
    // Loaded once per process; every later call uses the same format.
    static const QString format = LoadString(IDS_ROW_NUMBER);
    // For a plain "%d" format, QString::number gives the text without going through FormatString.
    static const bool plain = format == u"%d";
    const auto make = [](qint64 n) {
        return plain ? QString::number(n) : FormatString(format, {n});
    };
    static std::vector<QString> texts;
    // Negative numbers cannot index the cache, so they are made on each call.
    if (number < 0)
        return make(number);
    // The cache grows up to the number asked for: with texts 0 to 2 made, asking for 5 makes 3, 4
    // and 5.
    if (size_t(number) >= texts.size()) {
        const size_t from = texts.size();
        texts.resize(size_t(number) + 1);
        for (size_t n = from; n < texts.size(); ++n)
            texts[n] = make(qint64(n));
    }
    return texts[size_t(number)];
}

// The entries of the rows from fromRow on move by delta rows.
void ShiftKeys(std::map<int, int>& entries, int fromRow, int delta)
{
    // The moved nodes wait in a separate map: changing keys inside entries would meet rows not yet
    // moved (with delta +1, row 5 going onto row 6 before 6 has moved).
    std::map<int, int> moved;
    for (auto it = entries.lower_bound(fromRow); it != entries.end();) {
        // The iterator steps on before extract, which invalidates the node it is given.
        auto node = entries.extract(it++);
        node.key() += delta;
        moved.insert(std::move(node));
    }
    // merge leaves in moved, and so drops, any key already held below fromRow; hence the rule that
    // the rows moved onto be free.
    entries.merge(moved);
}

} // namespace

void CReconRows::Attach(CWaveGridCtrl& grid, COverviewBar& bar, SColumns columns,
                        std::function<void()> fadeStarted)
{
    // Only pointers are kept: the grid and bar must outlive these rows.
    m_grid = &grid;
    m_bar = &bar;
    m_columns = std::move(columns);
    m_fadeStarted = std::move(fadeStarted);
}

// Look-ups -----------------------------------------------------------------------------------

int CReconRows::GetVolumeId(int row) const
{
    const auto it = m_volumes.find(row);
    // Rows without a source item have no volume entry.
    return it == m_volumes.end() ? kNoVolume : it->second;
}

int CReconRows::FindRow(long id, int volumeId) const
{
    // Scans the item's rows in the mapper's order; with kNoVolume it finds the first of them that
    // has no source item.
    for (const int row : m_items.FindRows(id))
        if (GetVolumeId(row) == volumeId)
            return row;
    return kNoRow;
}

int CReconRows::FindSourceRow(const QString& key, int volumeId) const
{
    for (const int row : m_sources.FindRows(key))
        if (GetVolumeId(row) == volumeId)
            return row;
    return kNoRow;
}

// Entries ------------------------------------------------------------------------------------

void CReconRows::SetId(int row, long id)
{
    // A row holds one item: the old mapping goes before the new one is added.
    if (const long held = m_items.FindId(row); held != kNoId)
        m_items.Remove(held, row);
    m_items.Add(id, row);
}

long CReconRows::SetUnmatchedId(int row)
{
    // Post-decrement: the first call gives -1, the next -2; Clear does not reset it, so a key is
    // not given twice across fills.
    const long key = m_nextUnmatchedKey--;
    SetId(row, key);
    return key;
}

void CReconRows::SetSource(int row, const QString& key, int volumeId)
{
    // Clears the volume too, so kNoSourceKey leaves the row with neither source nor volume.
    RemoveSource(row);
    if (key == kNoSourceKey)
        return;
    m_sources.Add(key, row);
    m_volumes[row] = volumeId;
}

void CReconRows::RemoveSource(int row)
{
    if (const QString held = m_sources.FindId(row); held != kNoSourceKey)
        m_sources.Remove(held, row);
    m_volumes.erase(row);
}

void CReconRows::Clear()
{
    m_items.Clear();
    m_sources.Clear();
    m_volumes.clear();
    m_aloneRows.clear();
    m_updatedRows.clear();
    m_fades.clear();
    // m_bar is checked because Clear may run before Attach; the unmatched key, the update number
    // and the current row are left as they are.
    if (m_bar)
        m_bar->DeleteAllItems();
}

void CReconRows::ForgetRow(int row)
{
    // Only entries go: the caller handles the row's fade, band and current row.
    if (const long held = m_items.FindId(row); held != kNoId)
        m_items.Remove(held, row);
    RemoveSource(row);
    m_aloneRows.erase(row);
    m_updatedRows.erase(row);
}

void CReconRows::ShiftEntries(int fromRow, int delta)
{
    m_items.ShiftRows(fromRow, delta);
    m_sources.ShiftRows(fromRow, delta);
    ShiftKeys(m_volumes, fromRow, delta);
    ShiftKeys(m_updatedRows, fromRow, delta);
    // Set keys cannot change in place, so the set is rebuilt; in DeleteRow the deleted row's mark
    // was erased first, so row+1 lands on a free row.
    std::set<int> alone;
    for (const int row : m_aloneRows)
        alone.insert(row >= fromRow ? row + delta : row);
    m_aloneRows = std::move(alone);
}

std::vector<int> CReconRows::TakeRowsOfEarlierUpdates()
{
    std::vector<int> rows;
    for (auto it = m_updatedRows.begin(); it != m_updatedRows.end();) {
        // m_update is at least 1 after BeginUpdate, so MarkToSettle's 0 is always earlier; rows
        // come out in ascending order, as the map keeps them.
        if (it->second < m_update) {
            rows.push_back(it->first);
            it = m_updatedRows.erase(it);
        } else {
            ++it;
        }
    }
    return rows;
}

// Rows ---------------------------------------------------------------------------------------

void CReconRows::WriteRowNumber(int row)
{
    // The row-number column's own default cell gives the heading font, centred.
    m_grid->SetCellText(row, 0, RowNumberText(row - m_grid->GetFixedRowCount() + 1));
}

void CReconRows::AppendState(int state)
{
    m_bar->AddItem(state);
}

void CReconRows::SetState(int row, int state)
{
    // Bands count data rows only: with one fixed row, grid row 1 is band 0.
    m_bar->SetItemState(unsigned(row - m_grid->GetFixedRowCount()), state);
}

int CReconRows::InsertRow(int row, int state)
{
    CWaveGridCtrl& grid = *m_grid;
    const int fixed = grid.GetFixedRowCount();
    const int count = grid.GetRowCount();
    // A row above the data rows becomes the first data row; one past the end appends.
    row = std::clamp(row, fixed, count);
    // The entries of the rows below go one row down.
    ShiftEntries(row, 1);
    grid.InsertRow(QString(), row < count ? row : -1);
    // The new row takes the default data cell's height.
    grid.SetRowHeight(row, grid.GetDefaultCell(false, false)->GetHeight());
    // Every row from the inserted one down gets a number one higher.
    for (int r = row; r < grid.GetRowCount(); ++r)
        WriteRowNumber(r);
    // A position past the bar's items appends the band.
    if (row - fixed < m_bar->GetItemCount())
        m_bar->InsertItem(unsigned(row - fixed), state);
    else
        m_bar->AddItem(state);
    // Runs after the insertion, so the row count already includes the new row and a fade on the
    // old last row can still move down.
    ShiftFades(row, 1);
    if (m_currentRow >= row)
        ++m_currentRow;
    return row;
}

int CReconRows::AppendRow(int state)
{
    const int row = m_grid->GetRowCount();
    m_grid->SetRowCount(row + 1);
    WriteRowNumber(row);
    m_bar->AddItem(state);
    return row;
}

void CReconRows::DeleteRow(int row)
{
    CWaveGridCtrl& grid = *m_grid;
    // The deleted row's entries go first, so that the entries of row+1 can move onto it.
    ForgetRow(row);
    grid.DeleteRow(row);
    m_bar->DeleteItem(unsigned(row - grid.GetFixedRowCount()));
    // The deleted row's fade goes before the others move up, or one would land on it.
    DropFade(row);
    ShiftFades(row, -1);
    // The rows below close up: their numbers and entries one row up.
    for (int r = row; r < grid.GetRowCount(); ++r)
        WriteRowNumber(r);
    ShiftEntries(row + 1, -1);
    // A deleted current row leaves none; one below it moves up with the rows.
    if (m_currentRow == row)
        m_currentRow = -1;
    else if (m_currentRow > row)
        --m_currentRow;
}

void CReconRows::SwapRows(int rowA, int rowB)
{
    // Everything is read before ForgetRow wipes both rows.
    const long idA = GetId(rowA);
    const long idB = GetId(rowB);
    const QString sourceA = GetSourceKey(rowA);
    const QString sourceB = GetSourceKey(rowB);
    const int volumeA = GetVolumeId(rowA);
    const int volumeB = GetVolumeId(rowB);
    const bool aloneA = IsAlone(rowA);
    const bool aloneB = IsAlone(rowB);
    // The updates are numbered from 1: 0 stands for none.
    const auto updateOf = [this](int row) {
        const auto found = m_updatedRows.find(row);
        return found != m_updatedRows.end() ? found->second : 0;
    };
    const int updateA = updateOf(rowA);
    const int updateB = updateOf(rowB);
    // Both rows are forgotten first, so the re-adds below cannot meet the other row's old entries.
    ForgetRow(rowA);
    ForgetRow(rowB);
    if (aloneA)
        m_aloneRows.insert(rowB);
    if (aloneB)
        m_aloneRows.insert(rowA);
    if (updateA > 0)
        m_updatedRows[rowB] = updateA;
    if (updateB > 0)
        m_updatedRows[rowA] = updateB;
    if (idA != kNoId)
        m_items.Add(idA, rowB);
    if (idB != kNoId)
        m_items.Add(idB, rowA);
    // A kNoSourceKey from the other row leaves this one without source and volume.
    SetSource(rowB, sourceA, volumeA);
    SetSource(rowA, sourceB, volumeB);
    // Only data columns swap: the row-number column stays, so numbers stay in order.
    m_grid->SwapRowCells(rowA, rowB, m_grid->GetFixedColumnCount(), m_grid->GetColumnCount() - 1);
    const int fixed = m_grid->GetFixedRowCount();
    m_bar->SwapItems(rowA - fixed, rowB - fixed);
    // A fade under way goes on on the row its cells went to.
    for (SFade& fade : m_fades) {
        if (fade.Row == rowA)
            fade.Row = rowB;
        else if (fade.Row == rowB)
            fade.Row = rowA;
    }
}

void CReconRows::ApplyLook(int row, const recon_plan::SRowLook& look, bool fade)
{
    // A null font means the grid's own.
    const LOGFONT* font = look.Font == recon_plan::EFont::Bold ? m_boldFont : m_normalFont;
    // One background for the whole row: it can fade.
    if (look.CampaignBack == look.SourceBack) {
        ApplyLook(row, font, look.CampaignBack, look.CampaignText, look.SourceText, look.State,
                  fade);
        return;
    }
    // Two backgrounds: each side takes its own at once.
    ApplyLook(row, font, look.CampaignBack, look.CampaignText, look.SourceText, look.State, false);
    for (int col = m_columns.SourceFirst; col < m_grid->GetColumnCount(); ++col)
        if (CGridCellBase* cell = m_grid->GetCell(row, col))
            cell->SetBackColour(look.SourceBack);
}

void CReconRows::ApplyLook(int row, const LOGFONT* font, COLORREF back, COLORREF campaignText,
                           COLORREF sourceText, int state, bool fade)
{
    CWaveGridCtrl& grid = *m_grid;
    const int first = grid.GetFixedColumnCount();
    const int last = grid.GetColumnCount() - 1;
    for (int col = first; col <= last; ++col) {
        CGridCellBase* cell = grid.GetCell(row, col);
        if (!cell)
            continue;
        // A linear search of the image columns for each cell.
        const bool image = std::find(m_columns.Images.begin(), m_columns.Images.end(), col) !=
                           m_columns.Images.end();
        // The image columns carry no text: like a fill, they keep their font and the default
        // colour.
        if (image) {
            cell->SetTextColour(recon_colours::Default);
        } else {
            cell->SetFont(font);
            cell->SetTextColour(col < m_columns.SourceFirst ? campaignText : sourceText);
        }
        // With fade the background is left as it is: StartFade reads it as the colour to fade
        // from.
        if (!fade)
            cell->SetBackColour(back);
    }
    if (fade) {
        StartFade(row, back);
    } else {
        // A fade still under way would end in the row's former colour.
        DropFade(row);
    }
    // The band follows the look's state whether or not the row fades.
    SetState(row, state);
}

// Fades --------------------------------------------------------------------------------------

void CReconRows::StartFade(int row, COLORREF colour)
{
    // Any fade under way goes first, so it cannot repaint the row after this one starts.
    DropFade(row);
    const CWaveGridCtrl& grid = *m_grid;
    // The background of the row is that of its first column after the row numbers.
    const CGridCellBase* cell = grid.GetCell(row, grid.GetFixedColumnCount());
    if (!cell)
        return;
    // From is resolved to a real colour; To keeps its word, so the end of the fade writes the word
    // itself.
    const SFade fade{Now(), Resolved(grid, cell->GetBackColour()), colour, row};
    // With a default target on a row already showing the default colour, the row is painted at
    // once, with no fade and no callback.
    if (fade.From == Resolved(grid, colour)) {
        // Nothing to see: the row takes the colour word at once, all of it (cells written since,
        // a side of the row taken from another, may show another colour than the first).
        PaintFade(row, colour);
        return;
    }
    m_fades.push_back(fade);
    // Called on every fade started, so the owner can start its timer.
    if (m_fadeStarted)
        m_fadeStarted();
}

void CReconRows::DropFade(int row)
{
    m_fades.remove_if([row](const SFade& fade) { return fade.Row == row; });
}

void CReconRows::DropFades()
{
    m_fades.clear();
}

void CReconRows::ShiftFades(int fromRow, int delta)
{
    const int rows = m_grid->GetRowCount();
    for (SFade& fade : m_fades)
        if (fade.Row >= fromRow && fade.Row + delta <= rows)
            fade.Row += delta;
}

void CReconRows::PaintFade(int row, COLORREF colour)
{
    CWaveGridCtrl& grid = *m_grid;
    // A fade whose row has left the data rows paints nothing.
    if (row < grid.GetFixedRowCount() || row >= grid.GetRowCount())
        return;
    for (int col = grid.GetFixedColumnCount(); col < grid.GetColumnCount(); ++col)
        if (CGridCellBase* cell = grid.GetCell(row, col))
            cell->SetBackColour(colour);
    // The whole row is redrawn at each step.
    grid.RedrawRow(row);
}

bool CReconRows::StepFades()
{
    const qint64 now = Now();
    for (auto it = m_fades.begin(); it != m_fades.end();) {
        // Within the duration the colour is blended from start and now; To is resolved, since
        // blending needs a real colour.
        if (now <= it->Start + kHighlightDuration) {
            PaintFade(it->Row, BlendColour(it->Start, now, it->From, Resolved(*m_grid, it->To)));
            ++it;
        } else {
            // Past the duration the row ends on the target word (possibly the default marker) and
            // the fade goes.
            PaintFade(it->Row, it->To);
            it = m_fades.erase(it);
        }
    }
    // False tells the owner its timer can stop.
    return !m_fades.empty();
}

// Plans --------------------------------------------------------------------------------------

void CReconRows::SetKey(int row, const recon_plan::SRowKey& key)
{
    // Kept unmatched keys: a row holding -3 keeps -3, while a row with a real item (or none, kNoId
    // being negative too) gets the next unmatched key.
    if (key.HasItem())
        SetId(row, key.ItemId);
    else if (GetId(row) >= 0 || GetId(row) == kNoId)
        SetUnmatchedId(row);
    SetSource(row, key.HasSource() ? key.SourceKey : kNoSourceKey,
              key.HasSource() ? key.VolumeId : kNoVolume);
}

void CReconRows::Write(int row, const recon_plan::SPlannedRow& plan, bool fade)
{
    SetKey(row, plan.Key);
    if (plan.Alone)
        m_aloneRows.insert(row);
    else
        m_aloneRows.erase(row);
    CWaveGridCtrl& grid = *m_grid;
    const int first = grid.GetFixedColumnCount();
    // Plans are indexed by grid column; columns past kMaxColumns are not written.
    const int last = std::min(grid.GetColumnCount(), recon_plan::kMaxColumns);
    for (int col = first; col < last; ++col) {
        CGridCellBase* cell = grid.GetCell(row, col);
        if (!cell)
            continue;
        // An image number of 0 or more wins over the text.
        if (plan.Images[size_t(col)] >= 0)
            cell->SetImage(plan.Images[size_t(col)]);
        else
            cell->SetText(plan.Texts[size_t(col)]);
    }
    ApplyLook(row, plan.Look, fade);
}

void CReconRows::Fill(int count,
                      const std::function<void(int index, recon_plan::SPlannedRow& row)>& make,
                      bool reuseCells, const std::function<void(int row)>& written)
{
    // One row's plan at a time.
    recon_plan::SPlannedRow plan;
    WriteRows(
        count,
        [&](int index) -> const recon_plan::SPlannedRow& {
            // make sees the previous index's plan, so every field it leaves untouched carries over
            // to this row.
            make(index, plan);
            return plan;
        },
        reuseCells, written);
}

void CReconRows::Fill(const std::vector<recon_plan::SPlannedRow>& rows, bool reuseCells)
{
    WriteRows(int(rows.size()),
              [&rows](int index) -> const recon_plan::SPlannedRow& { return rows[size_t(index)]; },
              reuseCells, {});
}

template <typename Plan>
void CReconRows::WriteRows(int count, const Plan& planOf, bool reuseCells,
                           const std::function<void(int row)>& written)
{
    // Entries, bands and fades go first; AppendState below relies on the bar being empty.
    Clear();
    CWaveGridCtrl& grid = *m_grid;
    const int fixed = grid.GetFixedRowCount();
    if (reuseCells) {
        grid.ResetDataRows(count);
    } else {
        // Dropping to the fixed rows first makes every data row anew instead of keeping the old
        // cells.
        grid.SetRowCount(fixed);
        grid.SetRowCount(fixed + count);
    }
    for (int i = 0; i < count; ++i) {
        const int row = fixed + i;
        const recon_plan::SPlannedRow& plan = planOf(i);
        WriteRowNumber(row);
        AppendState(plan.Look.State);
        // Filled rows take their look at once, without a fade.
        Write(row, plan, false);
        if (written)
            written(row);
    }
}

recon_plan::SShownRow CReconRows::GetShownRow(int row) const
{
    recon_plan::SShownRow shown;
    const long id = GetId(row);
    // Unmatched keys and kNoId are shown as item 0.
    shown.Key.ItemId = id > 0 ? id : 0;
    shown.Key.SourceKey = GetSourceKey(row);
    // A row without a source is shown with volume -1.
    shown.Key.VolumeId = HasSource(row) ? GetVolumeId(row) : -1;
    shown.Alone = IsAlone(row);
    shown.Origin = row;
    return shown;
}

std::vector<recon_plan::SShownRow> CReconRows::GetShownRows() const
{
    std::vector<recon_plan::SShownRow> rows;
    for (int row = m_grid->GetFixedRowCount(); row < m_grid->GetRowCount(); ++row)
        rows.push_back(GetShownRow(row));
    return rows;
}

void CReconRows::TakeKey(int row, const recon_plan::SShownRow& placed,
                         const recon_plan::SShownRow* before)
{
    // An unchanged key is not written again.
    if (!before || !(before->Key == placed.Key))
        SetKey(row, placed.Key);
    if (placed.Alone)
        m_aloneRows.insert(row);
    else
        m_aloneRows.erase(row);
}

std::vector<int> CReconRows::Place(const std::vector<recon_plan::SShownRow>& placed)
{
    const int fixed = m_grid->GetFixedRowCount();
    const std::vector<recon_plan::SShownRow> before = GetShownRows();
    const int count = int(before.size());
    // The rows the update keeps, and those it gives up: those go first, from the last up.
    std::vector<bool> kept(size_t(count), false);
    // Origins outside the present data rows mark nothing as kept.
    for (const recon_plan::SShownRow& row : placed)
        if (row.Origin >= fixed && row.Origin < fixed + count)
            kept[size_t(row.Origin - fixed)] = true;
    // Deleting from the last up keeps the indices of the rows still to delete valid.
    for (int index = count - 1; index >= 0; --index)
        if (!kept[size_t(index)])
            DeleteRow(fixed + index);
    // What each grid row holds now: the origin of a row kept (in its order), -1 for a new one.
    std::vector<int> origins;
    for (int index = 0; index < count; ++index)
        if (kept[size_t(index)])
            origins.push_back(fixed + index);
    std::vector<int> gridRows;
    for (size_t t = 0; t < placed.size(); ++t) {
        const int row = fixed + int(t);
        // A new row goes at its place, and origins records it with -1.
        if (placed[t].Origin < 0) {
            InsertRow(row, recon_plan::RowUnmatched);
            origins.insert(origins.begin() + long(t), -1);
        } else if (origins[t] != placed[t].Origin) {
            const auto at = std::find(origins.begin() + long(t), origins.end(), placed[t].Origin);
            SwapRows(row, fixed + int(at - origins.begin()));
            std::iter_swap(origins.begin() + long(t), at);
        }
        // before was taken ahead of the deletions, so origin - fixed still indexes it.
        TakeKey(row, placed[t],
                placed[t].Origin >= 0 ? &before[size_t(placed[t].Origin - fixed)] : nullptr);
        gridRows.push_back(row);
    }
    return gridRows;
}

std::vector<int> CReconRows::PlaceAmong(const std::vector<recon_plan::SShownRow>& before,
                                        const std::vector<recon_plan::SShownRow>& placed)
{
    // The rows of before that the placement gives up go first, from the last up.
    std::set<int> kept;
    for (const recon_plan::SShownRow& row : placed)
        if (row.Origin >= 0)
            kept.insert(row.Origin);
    std::vector<int> deleted;
    std::map<int, const recon_plan::SShownRow*> beforeOf;
    for (const recon_plan::SShownRow& row : before) {
        // Each before row by its origin, for TakeKey's comparison.
        beforeOf[row.Origin] = &row;
        if (!kept.contains(row.Origin))
            deleted.push_back(row.Origin);
    }
    // Sorted, so the loop deletes from the bottom up and shifted can search it.
    std::sort(deleted.begin(), deleted.end());
    for (auto it = deleted.rbegin(); it != deleted.rend(); ++it)
        DeleteRow(*it);
    // A kept row moved up by the rows deleted above it, and down by those inserted above it:
    // every row inserted so far went right below a row placed before, or right above one kept.
    const auto shifted = [&deleted](int row) {
        // Subtracts the deleted rows above: with rows 3 and 7 deleted, origin 9 is now row 7.
        return row - int(std::lower_bound(deleted.begin(), deleted.end(), row) - deleted.begin());
    };
    int inserted = 0;
    int previous = -1;
    std::vector<int> gridRows;
    for (size_t i = 0; i < placed.size(); ++i) {
        int row = 0;
        if (placed[i].Origin >= 0) {
            // Inserted rows all went above this kept row.
            row = shifted(placed[i].Origin) + inserted;
        } else {
            if (previous >= 0) {
                // A new row goes right below the row placed before it.
                row = previous + 1;
            } else {
                // New rows at the start go above the next kept row, or are appended when none
                // follows.
                row = m_grid->GetRowCount();
                for (size_t j = i + 1; j < placed.size(); ++j)
                    if (placed[j].Origin >= 0) {
                        row = shifted(placed[j].Origin) + inserted;
                        break;
                    }
            }
            // InsertRow clamps the position and answers the row it used.
            row = InsertRow(row, recon_plan::RowUnmatched);
            ++inserted;
        }
        const auto found = beforeOf.find(placed[i].Origin);
        // New rows (origin -1) find no earlier row, so their key is always written.
        TakeKey(row, placed[i], found != beforeOf.end() ? found->second : nullptr);
        previous = row;
        gridRows.push_back(row);
    }
    return gridRows;
}
