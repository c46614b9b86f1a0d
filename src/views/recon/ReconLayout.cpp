#include "views/recon/ReconLayout.h"

#include "app/WaveApp.h"
#include "controls/SplitterBar.h"
#include "grid/CellTextNeeds.h"
#include "grid/LogFont.h"
#include "model/OptionRecords.h"
#include "platform/AppServices.h"
#include "res/StringTable.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/OverviewBar.h"

#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <span>
#include <tuple>

using namespace recon_columns;

namespace {

// What the headings need in the page's heading font: each question column its own heading and
// those of the response columns under it (less the image columns a response column also lies
// under), each response column its own.
std::pair<QuestionWidths, ResponseWidths> MeasureHeadingNeeds(const QFont& heading, int margin)
{
    const auto need = [&](const SColumn& column) {
        return column.HeadingId
                   ? CGridCtrl::ColumnWidthForText(heading, LoadString(column.HeadingId), margin)
                   : 0;
    };
    QuestionWidths questions{};
    ResponseWidths responses{};
    const auto& questionColumns = QuestionColumns();
    for (size_t col = 0; col < questionColumns.size(); ++col)
        questions[col] = need(questionColumns[col]);
    for (size_t col = 0; col < responses.size(); ++col) {
        const SResponseColumn& column = ResponseColumns()[col];
        responses[col] = need(column);
        int images = 0;
        for (int under = column.UnderFirst; under <= column.UnderLast; ++under)
            if (questionColumns[size_t(under)].Width == EWidth::Image)
                images += ImageColumnWidth(margin);
        for (int under = column.UnderFirst; under <= column.UnderLast; ++under)
            if (const EWidth width = questionColumns[size_t(under)].Width;
                width != EWidth::Image && width != EWidth::Number)
                questions[size_t(under)] =
                    std::max(questions[size_t(under)], responses[col] - images);
    }
    return {questions, responses};
}

const CViewSettings& ViewSettings()
{
    static const CViewSettings defaults;
    const IWaveApp* app = GetWaveApp();
    return app ? app->GetViewSettings() : defaults;
}

// Counts each entry up to kLeastEntryWidth: a longer entry is drawn cut, whole in its cell's tip,
// so that a long volume name neither takes the width of the columns beside it nor makes the page's
// least width wider than a screen.
void CapEntryNeeds(std::span<int> needs)
{
    for (int& need : needs)
        need = std::min(need, CPageLayout::kLeastEntryWidth);
}

// Writes the view options back; only the program's own application keeps them.
void StoreViewSettings(const CViewSettings& settings)
{
    if (auto* app = dynamic_cast<CWaveApp*>(GetWaveApp()))
        app->SetViewSettings(settings);
}

} // namespace

// Placing the controls ------------------------------------------------------------------------

void CPageLayout::SplitterMoved()
{
    // A drag that the limits kept where it was (or a click on the bar) chooses nothing.
    if (m_c.Questions.height() == m_placedSplit)
        return;
    m_chosenSplit = m_c.Questions.height();
    PlaceControls(SplitForHeight());
}

void CPageLayout::ApplyLayout(int splitPosition)
{
    m_chosenSplit = splitPosition;
    // A page never shown has no size of its own yet: its first size places it.
    if (!m_c.Page.isVisible() && !m_layoutSize.isValid())
        return;
    PlaceControls(SplitForHeight());
}

int CPageLayout::GetGridsHeight() const
{
    return std::max(0, m_c.Page.height() - SplitterBarThickness());
}

int CPageLayout::SplitForHeight() const
{
    const int grids = GetGridsHeight();
    const int questions = LeastGridHeight(m_c.Questions);
    const int responses = LeastGridHeight(m_c.Responses);
    if (grids < questions + responses)
        return int(static_cast<long long>(grids) * questions / std::max(1, questions + responses));
    // The height the user chose is a height, not a share of the page: a page made lower squeezes
    // the question grid only as far as the response grid needs, and one grown again, or shown
    // again at another size, gives it back.
    const int split = m_chosenSplit >= 0 ? m_chosenSplit : m_c.Page.height() * 2 / 3;
    return std::clamp(split, questions, grids - responses);
}

void CPageLayout::PlaceControls(int split)
{
    const int width = m_c.Page.width();
    const int height = m_c.Page.height();
    const int bar = SplitterBarThickness();
    split = std::clamp(split, 0, std::max(0, height - bar));
    const int below = split + bar;
    m_c.QuestionBar.setGeometry(0, 0, kBarWidth, split);
    m_c.Questions.setGeometry(kBarWidth + 1, 0, std::max(0, width - kBarWidth - 1), split);
    m_c.ResponseBar.setGeometry(0, below, kBarWidth, std::max(0, height - below));
    m_c.Responses.setGeometry(kBarWidth + 1, below, std::max(0, width - kBarWidth - 1),
                              std::max(0, height - below));
    m_layoutSize = m_c.Page.size();
    m_placedSplit = split;
    LayoutQuestionColumns(false);
    LayoutResponseColumns(false);
    // The splitter stops where either grid would go below its headings and least rows.
    m_c.Splitter.SetLeastPaneSizes(LeastGridHeight(m_c.Questions), LeastGridHeight(m_c.Responses));
    m_c.Splitter.UpdatePosition();
    UpdateOverviewHeights();
    m_c.Page.update();
}

void CPageLayout::Resized()
{
    PlaceControls(SplitForHeight());
}

// Columns -------------------------------------------------------------------------------------

void CPageLayout::LayoutQuestionColumns(bool force)
{
    CWaveGridCtrl& grid = m_c.Questions;
    const int width = grid.GetClientSize().width();
    if (grid.GetColumnCount() != kQuestionColumns || (!force && width == m_questionColumnsWidth))
        return;
    QuestionWidths widths;
    const int margin = int(grid.GetDefaultCell(false, false)->GetMargin());
    const SMeasuredNeeds& headings = HeadingNeeds();
    if (!QuestionColumnWidths(width, margin, ViewSettings().GetQuestionGridViewText(), widths,
                              {headings.Questions, m_questionEntryNeeds}))
        return;
    m_questionColumnsWidth = width;
    for (int col = 0; col < kQuestionColumns; ++col)
        grid.SetColumnWidth(col, widths[size_t(col)]);
    grid.ResetScrollBars();
    grid.Refresh();
}

recon_columns::QuestionWidths CPageLayout::QuestionEntryHeadingNeeds() const
{
    const QuestionWidths& headings = HeadingNeeds().Questions;
    QuestionWidths needs{};
    for (int col = 0; col < kQuestionColumns; ++col)
        if (TakesEntriesWidth(EGrid::Questions, col))
            needs[size_t(col)] = headings[size_t(col)];
    return needs;
}

void CPageLayout::SetQuestionEntryNeeds(const QuestionWidths& needs)
{
    QuestionWidths capped = needs;
    CapEntryNeeds(capped);
    if (capped == m_questionEntryNeeds)
        return;
    m_questionEntryNeeds = capped;
    // The page's least size follows what its entries need.
    m_c.Page.updateGeometry();
    LayoutQuestionColumns(true);
    LayoutResponseColumns(true);
}

void CPageLayout::FitColumnsToRows()
{
    m_columnFitPending = false;
    const CWaveGridCtrl& grid = m_c.Questions;
    if (grid.GetColumnCount() == kQuestionColumns) {
        QuestionWidths needs = QuestionEntryHeadingNeeds();
        CCellTextNeeds texts;
        for (int col = 0; col < kQuestionColumns; ++col)
            if (TakesEntriesWidth(EGrid::Questions, col))
                needs[size_t(col)] = texts.WidestOfColumn(grid, col, needs[size_t(col)]);
        SetQuestionEntryNeeds(needs);
    }
    LayoutResponseColumns(true);
}

void CPageLayout::ScheduleColumnFit()
{
    // Rows changed in place may change what the question grid's columns need: measured once
    // after the step, however many rows it touched, so that a step on a page of many thousand
    // rows does not measure them all again each time it writes one.
    if (m_columnFitPending)
        return;
    m_columnFitPending = true;
    QTimer::singleShot(0, &m_c.Page, [this] {
        if (m_columnFitPending)
            FitColumnsToRows();
    });
}

const CPageLayout::SMeasuredNeeds& CPageLayout::HeadingNeeds() const
{
    // The needs follow the heading font and the margin only: they are measured again when one
    // changed (the application's font, which the heading font may take its size from, among
    // them).
    const int margin = int(m_c.Questions.GetDefaultCell(false, false)->GetMargin());
    const SMeasuredNeeds key{LogFontToQFont(m_c.HeadingFont), margin, {}, {}};
    if (!m_columnNeeds || !m_columnNeeds->SameFonts(key)) {
        m_columnNeeds = key;
        std::tie(m_columnNeeds->Questions, m_columnNeeds->Responses) =
            MeasureHeadingNeeds(key.Heading, margin);
    }
    return *m_columnNeeds;
}

int CPageLayout::LeastGridHeight(const CWaveGridCtrl& grid)
{
    // Every row takes the data rows' height (InitialiseGrid): the headings and kLeastRows rows
    // above the horizontal scroll bar, inside the frame.
    const int rows = (kFixedRows + kLeastRows) * grid.GetDefaultCell(false, false)->GetHeight();
    return rows + grid.ScrollBarExtent() + 2 * grid.frameWidth();
}

QSize CPageLayout::MinimumSize() const
{
    // Every column with its headings whole beside the bar and the vertical scroll bar, the code,
    // entry-code and volume columns of both grids with their entries whole too (each counting up
    // to kLeastEntryWidth), and in each grid the headings and three rows above the horizontal
    // scroll bar.
    const CWaveGridCtrl& grid = m_c.Questions;
    const int margin = int(grid.GetDefaultCell(false, false)->GetMargin());
    const SMeasuredNeeds& headings = HeadingNeeds();
    const SColumnNeeds questions{headings.Questions, m_questionEntryNeeds};
    const SResponseNeeds responses{headings.Responses, m_responseEntryNeeds};
    const int columns = LeastWholeClientWidth(margin, questions, responses);
    return {kBarWidth + 1 + columns + grid.ScrollBarExtent() + 2 * grid.frameWidth(),
            LeastGridHeight(m_c.Questions) + SplitterBarThickness() +
                LeastGridHeight(m_c.Responses)};
}

void CPageLayout::LayoutResponseColumns(bool force)
{
    CWaveGridCtrl& grid = m_c.Responses;
    const int width = grid.GetClientSize().width();
    if (grid.GetColumnCount() != kResponseColumns ||
        m_c.Questions.GetColumnCount() != kQuestionColumns ||
        (!force && width == m_responseColumnsWidth))
        return;
    m_responseColumnsWidth = width;
    QuestionWidths question;
    for (int col = 0; col < kQuestionColumns; ++col)
        question[size_t(col)] = m_c.Questions.GetColumnWidth(col);
    // The code, entry-code and volume columns fit the rows of the question shown, each entry
    // counting up to kLeastEntryWidth as in the question grid.
    SResponseNeeds needs;
    needs.Least = HeadingNeeds().Responses;
    CCellTextNeeds texts;
    for (int col = 0; col < kResponseColumns; ++col)
        if (TakesEntriesWidth(EGrid::Responses, col))
            needs.Whole[size_t(col)] = texts.WidestOfColumn(grid, col, needs.Least[size_t(col)]);
    CapEntryNeeds(needs.Whole);
    if (needs.Whole != m_responseEntryNeeds) {
        m_responseEntryNeeds = needs.Whole;
        m_c.Page.updateGeometry();
    }
    const ResponseWidths widths =
        ResponseColumnWidths(question, ViewSettings().GetViewEntryCodes(), needs);
    for (int col = 0; col < kResponseColumns; ++col)
        grid.SetColumnWidth(col, widths[size_t(col)]);
    grid.ResetScrollBars();
    grid.Refresh();
}

// Overview bars -------------------------------------------------------------------------------

int CPageLayout::GetOverviewBandHeight(const CWaveGridCtrl& grid)
{
    const int client = grid.GetClientSize().height();
    const int fixed = grid.GetFixedRowsHeight();
    const int body = grid.GetBodyRowsHeight();
    if (body == 0 || client - fixed <= body)
        return client - fixed + 4;
    return body + 2;
}

void CPageLayout::UpdateOverviewHeights()
{
    m_c.QuestionBar.SetTopMargin(m_c.Questions.GetFixedRowsHeight());
    m_c.ResponseBar.SetTopMargin(m_c.Responses.GetFixedRowsHeight());
    m_c.QuestionBar.SetBarHeight(GetOverviewBandHeight(m_c.Questions));
    m_c.ResponseBar.SetBarHeight(GetOverviewBandHeight(m_c.Responses));
    m_c.QuestionBar.update();
    m_c.ResponseBar.update();
}

void CPageLayout::RepaintRows()
{
    LayoutResponseColumns(true);
    ScheduleColumnFit();
    UpdateOverviewHeights();
    m_c.Questions.viewport()->update();
    m_c.Responses.viewport()->update();
}

// View modes ----------------------------------------------------------------------------------

int CPageLayout::ShownColumn(EGrid grid, int col)
{
    const CViewSettings& view = ViewSettings();
    return recon_columns::ShownColumn(grid, col,
                                      grid == EGrid::Questions ? view.GetQuestionGridViewText()
                                                               : view.GetViewEntryCodes());
}

void CPageLayout::KeepSelectionShown(CWaveGridCtrl& grid, EGrid columns)
{
    const CCellID focus = grid.GetFocusCell();
    if (!focus.IsValid())
        return;
    const int col = ShownColumn(columns, focus.col);
    if (col == focus.col)
        return;
    // The row stays the current one: only the cell moves to where the mode shows its text.
    grid.SetFocusCell(focus.row, col);
    grid.SetSelectedRange(focus.row, col, focus.row, col, true, true);
}

void CPageLayout::SetQuestionGridViewText(int mode)
{
    CViewSettings settings = ViewSettings();
    settings.SetQuestionGridViewText(mode);
    StoreViewSettings(settings);
    LayoutQuestionColumns(true);
    KeepSelectionShown(m_c.Questions, EGrid::Questions);
    m_c.Questions.viewport()->update();
}

void CPageLayout::SetViewEntryCodes(int mode)
{
    CViewSettings settings = ViewSettings();
    settings.SetViewEntryCodes(mode);
    StoreViewSettings(settings);
    LayoutResponseColumns(true);
    KeepSelectionShown(m_c.Responses, EGrid::Responses);
    m_c.Responses.viewport()->update();
}
