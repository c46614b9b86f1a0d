// The reconciliation page's layout: the places of its bars, grids and splitter, the column
// widths that follow the page's width, the bars' band heights, and the view modes of the
// grids' texts.

#include "views/recon/RightReconciliationPage.h"

#include "app/WaveApp.h"
#include "controls/SplitterBar.h"
#include "grid/CellTextNeeds.h"
#include "grid/LogFont.h"
#include "model/OptionRecords.h"
#include "platform/AppServices.h"
#include "platform/FormatString.h"
#include "res/CommandIds.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/OverviewBar.h"
#include "views/recon/ReconColumnLayout.h"

#include <QFontMetricsF>
#include <QResizeEvent>
#include <QTimer>

#include <cmath>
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

// Writes the view options back; only the program's own application keeps them.
void StoreViewSettings(const CViewSettings& settings)
{
    if (auto* app = dynamic_cast<CWaveApp*>(GetWaveApp()))
        app->SetViewSettings(settings);
}

} // namespace

// Placing the controls ------------------------------------------------------------------------

int CRightReconciliationPage::GetQuestionGridHeight() const
{
    // Before the page was ever placed it gives back the height it was asked for.
    if (!m_layoutSize.isValid())
        return m_requestedSplit;
    return m_gridQuestions->GetClientSize().height();
}

void CRightReconciliationPage::SetQuestionGridHeight(int height)
{
    ApplyLayout(height);
}

void CRightReconciliationPage::ApplyLayout(int splitPosition)
{
    m_requestedSplit = splitPosition;
    // A page never shown has no size of its own yet: its first size places it.
    if (!m_initialised || (!isVisible() && !m_layoutSize.isValid()))
        return;
    PlaceControlsAndShares(splitPosition);
}

int CRightReconciliationPage::GetGridsHeight() const
{
    return std::max(0, height() - SplitterBarThickness());
}

void CRightReconciliationPage::PlaceControlsAndShares(int split)
{
    // -1, or a height not below the page's: two thirds of the page.
    const bool chosen = split != -1 && split < height();
    PlaceControls(chosen ? split : height() * 2 / 3);
    KeepSplit(chosen);
}

void CRightReconciliationPage::KeepSplit(bool chosen)
{
    if (const int grids = GetGridsHeight(); grids > 0)
        m_questionShare = double(m_gridQuestions->height()) / grids;
    // Each grid keeps its least height through resizes, but one the user made smaller keeps
    // what the user gave it.
    const int least = LeastGridHeight();
    m_gridFloors = {least, least};
    if (chosen)
        m_gridFloors = {std::min(least, m_gridQuestions->height()),
                        std::min(least, m_gridResponses->height())};
}

void CRightReconciliationPage::PlaceControls(int split)
{
    const int width = this->width();
    const int height = this->height();
    const int bar = SplitterBarThickness();
    split = std::clamp(split, 0, std::max(0, height - bar));
    const int below = split + bar;
    m_overviewQuestions->setGeometry(0, 0, kBarWidth, split);
    m_gridQuestions->setGeometry(kBarWidth + 1, 0, std::max(0, width - kBarWidth - 1), split);
    m_overviewResponses->setGeometry(0, below, kBarWidth, std::max(0, height - below));
    m_gridResponses->setGeometry(kBarWidth + 1, below, std::max(0, width - kBarWidth - 1),
                                 std::max(0, height - below));
    m_layoutSize = size();
    LayoutQuestionColumns(false);
    LayoutResponseColumns(false);
    m_splitter->UpdatePosition();
    UpdateOverviewHeights();
    update();
}

void CRightReconciliationPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_initialised)
        return;
    if (!m_layoutSize.isValid()) {
        PlaceControlsAndShares(m_requestedSplit);
        return;
    }
    if (height() == m_layoutSize.height()) {
        PlaceControls(m_gridQuestions->height());
        return;
    }
    // The grids keep their shares of the height, so that a page shrunk and grown again shows
    // both as they were, and neither is left collapsed; where the page has the room, neither
    // goes below its floor, so that the page at its least size shows three rows in each.
    const int grids = GetGridsHeight();
    int split = int(std::lround(m_questionShare * grids));
    if (const auto [questions, responses] = m_gridFloors; grids >= questions + responses)
        split = std::clamp(split, questions, grids - responses);
    PlaceControls(split);
}

// Columns -------------------------------------------------------------------------------------

void CRightReconciliationPage::RelayoutQuestionColumns()
{
    LayoutQuestionColumns(true);
    m_gridQuestions->viewport()->update();
}

void CRightReconciliationPage::LayoutQuestionColumns(bool force)
{
    CWaveGridCtrl& grid = *m_gridQuestions;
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

recon_columns::QuestionWidths CRightReconciliationPage::QuestionEntryHeadingNeeds() const
{
    const QuestionWidths& headings = HeadingNeeds().Questions;
    QuestionWidths needs{};
    for (int col = 0; col < kQuestionColumns; ++col)
        if (TakesEntriesWidth(EGrid::Questions, col))
            needs[size_t(col)] = headings[size_t(col)];
    return needs;
}

void CRightReconciliationPage::SetQuestionEntryNeeds(const QuestionWidths& needs)
{
    if (needs == m_questionEntryNeeds)
        return;
    m_questionEntryNeeds = needs;
    // The page's least size follows what its entries need.
    updateGeometry();
    LayoutQuestionColumns(true);
    LayoutResponseColumns(true);
}

void CRightReconciliationPage::FitColumnsToRows()
{
    m_columnFitPending = false;
    const CWaveGridCtrl& grid = *m_gridQuestions;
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

void CRightReconciliationPage::ScheduleColumnFit()
{
    // Rows changed in place may change what the question grid's columns need: measured once
    // after the step, however many rows it touched, so that a step on a page of many thousand
    // rows does not measure them all again each time it writes one.
    if (m_columnFitPending)
        return;
    m_columnFitPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_columnFitPending)
            FitColumnsToRows();
    });
}

const CRightReconciliationPage::SMeasuredNeeds& CRightReconciliationPage::HeadingNeeds() const
{
    // The needs follow the heading font and the margin only: they are measured again when one
    // changed (the application's font, which the heading font may take its size from, among
    // them).
    const int margin = int(m_gridQuestions->GetDefaultCell(false, false)->GetMargin());
    const SMeasuredNeeds key{LogFontToQFont(m_fontHeading), margin, {}, {}};
    if (!m_columnNeeds || !m_columnNeeds->SameFonts(key)) {
        m_columnNeeds = key;
        std::tie(m_columnNeeds->Questions, m_columnNeeds->Responses) =
            MeasureHeadingNeeds(key.Heading, margin);
    }
    return *m_columnNeeds;
}

int CRightReconciliationPage::LeastGridHeight() const
{
    // The headings and kLeastRows rows above the horizontal scroll bar.
    const CWaveGridCtrl& grid = *m_gridQuestions;
    const int rows = (kFixedRows + kLeastRows) * grid.GetDefaultCell(false, false)->GetHeight();
    return rows + grid.ScrollBarExtent() + 2 * grid.frameWidth();
}

QSize CRightReconciliationPage::minimumSizeHint() const
{
    // Every column with its headings whole beside the bar and the vertical scroll bar, the code,
    // entry-code and volume columns of both grids with their entries whole too, and in each grid
    // the headings and three rows above the horizontal scroll bar. An entry counts up to
    // kLeastEntryWidth, so that a very long volume name cannot make the window wider than a
    // screen.
    const CWaveGridCtrl& grid = *m_gridQuestions;
    const int margin = int(grid.GetDefaultCell(false, false)->GetMargin());
    const SMeasuredNeeds& headings = HeadingNeeds();
    SColumnNeeds questions{headings.Questions, m_questionEntryNeeds};
    SResponseNeeds responses{headings.Responses, m_responseEntryNeeds};
    for (int& need : questions.Whole)
        need = std::min(need, kLeastEntryWidth);
    for (int& need : responses.Whole)
        need = std::min(need, kLeastEntryWidth);
    const int columns = LeastWholeClientWidth(margin, questions, responses);
    return {kBarWidth + 1 + columns + grid.ScrollBarExtent() + 2 * grid.frameWidth(),
            2 * LeastGridHeight() + SplitterBarThickness()};
}

void CRightReconciliationPage::LayoutResponseColumns(bool force)
{
    CWaveGridCtrl& grid = *m_gridResponses;
    const int width = grid.GetClientSize().width();
    if (grid.GetColumnCount() != kResponseColumns ||
        m_gridQuestions->GetColumnCount() != kQuestionColumns ||
        (!force && width == m_responseColumnsWidth))
        return;
    m_responseColumnsWidth = width;
    QuestionWidths question;
    for (int col = 0; col < kQuestionColumns; ++col)
        question[size_t(col)] = m_gridQuestions->GetColumnWidth(col);
    // The code, entry-code and volume columns fit the rows of the question shown.
    SResponseNeeds needs;
    needs.Least = HeadingNeeds().Responses;
    CCellTextNeeds texts;
    for (int col = 0; col < kResponseColumns; ++col)
        if (TakesEntriesWidth(EGrid::Responses, col))
            needs.Whole[size_t(col)] = texts.WidestOfColumn(grid, col, needs.Least[size_t(col)]);
    if (needs.Whole != m_responseEntryNeeds) {
        m_responseEntryNeeds = needs.Whole;
        updateGeometry();
    }
    const ResponseWidths widths =
        ResponseColumnWidths(question, ViewSettings().GetViewEntryCodes(), needs);
    for (int col = 0; col < kResponseColumns; ++col)
        grid.SetColumnWidth(col, widths[size_t(col)]);
    grid.ResetScrollBars();
    grid.Refresh();
}

// Overview bars -------------------------------------------------------------------------------

int CRightReconciliationPage::GetOverviewBandHeight(const CWaveGridCtrl& grid)
{
    const int client = grid.GetClientSize().height();
    const int fixed = grid.GetFixedRowsHeight();
    const int body = grid.GetBodyRowsHeight();
    if (body == 0 || client - fixed <= body)
        return client - fixed + 4;
    return body + 2;
}

void CRightReconciliationPage::UpdateOverviewHeights()
{
    m_overviewQuestions->SetTopMargin(m_gridQuestions->GetFixedRowsHeight());
    m_overviewResponses->SetTopMargin(m_gridResponses->GetFixedRowsHeight());
    m_overviewQuestions->SetBarHeight(GetOverviewBandHeight(*m_gridQuestions));
    m_overviewResponses->SetBarHeight(GetOverviewBandHeight(*m_gridResponses));
    m_overviewQuestions->update();
    m_overviewResponses->update();
}

void CRightReconciliationPage::RepaintRows()
{
    LayoutResponseColumns(true);
    ScheduleColumnFit();
    UpdateOverviewHeights();
    m_gridQuestions->viewport()->update();
    m_gridResponses->viewport()->update();
}

// View modes ----------------------------------------------------------------------------------

int CRightReconciliationPage::ShownColumn(EGrid grid, int col) const
{
    const CViewSettings& view = ViewSettings();
    return recon_columns::ShownColumn(grid, col,
                                      grid == EGrid::Questions ? view.GetQuestionGridViewText()
                                                               : view.GetViewEntryCodes());
}

void CRightReconciliationPage::KeepSelectionShown(EGrid grid)
{
    CWaveGridCtrl& ctrl = GridCtrl(grid);
    const CCellID focus = ctrl.GetFocusCell();
    if (!focus.IsValid())
        return;
    const int col = ShownColumn(grid, focus.col);
    if (col == focus.col)
        return;
    // The row stays the current one: only the cell moves to where the mode shows its text.
    ctrl.SetFocusCell(focus.row, col);
    ctrl.SetSelectedRange(focus.row, col, focus.row, col, true, true);
}

void CRightReconciliationPage::SetQuestionGridViewText(int mode)
{
    CViewSettings settings = ViewSettings();
    settings.SetQuestionGridViewText(mode);
    StoreViewSettings(settings);
    LayoutQuestionColumns(true);
    KeepSelectionShown(EGrid::Questions);
    m_gridQuestions->viewport()->update();
}

void CRightReconciliationPage::SetViewEntryCodes(int mode)
{
    CViewSettings settings = ViewSettings();
    settings.SetViewEntryCodes(mode);
    StoreViewSettings(settings);
    LayoutResponseColumns(true);
    KeepSelectionShown(EGrid::Responses);
    m_gridResponses->viewport()->update();
}
