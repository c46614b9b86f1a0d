// The reconciliation page's headings, lookups and enabling tests.

#include "views/recon/RightReconciliationPage.h"

#include "grid/DrawTextFormat.h"
#include "model/Campaign.h"
#include "model/Language.h"
#include "model/ModelHelpers.h"
#include "model/OptionRecords.h"
#include "platform/AppServices.h"
#include "platform/FormatString.h"
#include "questionnaire/Modalite.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/DisplayCaptions.h"
#include "reconcile/LanguageReconciliation.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/OverviewBar.h"
#include "views/recon/ReconColumns.h"
#include "views/recon/ReconEntryCodes.h"

#include <map>

using namespace pelko_wave;
using namespace recon_columns;

namespace {

// A heading cell: the heading font, centred, its text from the string table.
void WriteHeading(CGridCtrl& grid, int row, int col, unsigned textId, const LOGFONT& font)
{
    grid.SetCellFont(row, col, &font);
    // The centring flags are ORed into the cell's current format, so any flags the cell already
    // has are kept.
    grid.SetCellFormat(row, col, grid.GetCellFormat(row, col) | DT_CENTER | DT_VCENTER);
    grid.SetCellText(row, col, LoadString(textId));
}

// Writes the grid's headings from its column table: each side's heading over its columns, each
// column's own below it, and the row-number column's two heading rows merged.
void WriteHeadings(CGridCtrl& grid, EGrid columns, const LOGFONT& font)
{
    // For each side, the cells of row 0 from the side's first to its last column are merged into
    // one. The side's heading is written on the first cell, which anchors the merged span.
    for (const ESide side : {ESide::Campaign, ESide::Source}) {
        const int first = FirstColumnOf(columns, side);
        grid.MergeCells(0, first, 0, LastColumnOf(columns, side));
        WriteHeading(grid, 0, first, SideHeadingId(columns, side), font);
    }
    // Row 1 gets each column's own heading. A column whose HeadingId is zero keeps the empty text
    // that ClearHeadings left.
    for (int col = 0; col < ColumnCount(columns); ++col)
        if (const unsigned heading = Column(columns, col).HeadingId)
            WriteHeading(grid, 1, col, heading, font);
}

// Empties the grid's heading rows (made when missing) and clears the selection.
void ClearHeadings(CGridCtrl& grid, int fixedRows)
{
    // The grid only grows here. A grid that already has more rows keeps its data rows, and the
    // caller decides whether to cut them.
    if (grid.GetRowCount() < fixedRows)
        grid.SetRowCount(fixedRows);
    // Every cell of every heading row is emptied, so a heading from an earlier build cannot linger
    // in a column that the new table leaves without one.
    for (int row = 0; row < fixedRows; ++row)
        for (int col = 0; col < grid.GetColumnCount(); ++col)
            grid.SetCellText(row, col, QString());
    // A range of -1 on all four sides leaves no cell selected.
    grid.SetSelectedRange(-1, -1, -1, -1, false, true);
    grid.SetFrameFocusCell(false);
    // The fixed row count is set last, once the grid is known to have at least fixedRows rows.
    grid.SetFixedRowCount(fixedRows);
}

} // namespace

// Row styles ----------------------------------------------------------------------------------

// Headings ------------------------------------------------------------------------------------

void CRightReconciliationPage::BuildQuestionHeadings()
{
    // The data rows are the fill's: it takes them again or cuts them.
    CGridCtrl& grid = *m_gridQuestions;
    // The question grid keeps its data rows here, unlike the response grid.
    ClearHeadings(grid, kFixedRows);
    WriteHeadings(grid, EGrid::Questions, m_fontHeading);
    LayoutQuestionColumns(false);
    // The corner block, made of every fixed row over every fixed column, is merged into one cell
    // after the layout. For example, with two fixed rows and one fixed column, cells (0,0) to
    // (1,0) become one.
    grid.MergeCells(0, 0, grid.GetFixedRowCount() - 1, grid.GetFixedColumnCount() - 1);
}

void CRightReconciliationPage::BuildResponseHeadings()
{
    CGridCtrl& grid = *m_gridResponses;
    // The grid is cut down to at most its heading rows, so the old responses' rows are dropped.
    // With std::min, a grid that already has fewer rows is not grown here; ClearHeadings grows it
    // to kFixedRows.
    grid.SetRowCount(std::min(grid.GetRowCount(), int(kFixedRows)));
    ClearHeadings(grid, kFixedRows);
    WriteHeadings(grid, EGrid::Responses, m_fontHeading);
    LayoutResponseColumns(true);
    grid.MergeCells(0, 0, grid.GetFixedRowCount() - 1, grid.GetFixedColumnCount() - 1);
}

// Lookups -------------------------------------------------------------------------------------

const CQuestion* CRightReconciliationPage::GetCampaignQuestionAtRow(int row) const
{
    // An id of zero or below means the row holds no campaign question. The lookup also gives null
    // when there is no campaign.
    const long id = m_questionRows.GetId(row);
    const CCampaign* campaign = AppCampaign();
    return id > 0 && campaign ? campaign->GetQuestionById(int(id)) : nullptr;
}

const qnr::CQuestion* CRightReconciliationPage::GetSourceQuestionAtRow(int row) const
{
    // A row without a source question holds kNoSourceKey. Any other key is the source question's
    // code as decimal text, turned back into a number with toInt.
    const QString key = m_questionRows.GetSourceKey(row);
    const CVolume* volume = GetQuestionRowVolume(row);
    if (key == kNoSourceKey || !volume)
        return nullptr;
    return volume->GetQuestionnaire().FindQuestionById(key.toInt());
}

const CModality* CRightReconciliationPage::GetCampaignResponseAtRow(int row) const
{
    const long id = m_responseRows.GetId(row);
    const CCampaign* campaign = AppCampaign();
    // Ids below 1 give no response.
    return id >= 1 && campaign ? campaign->GetModalityById(int(id)) : nullptr;
}

const qnr::CModalite* CRightReconciliationPage::GetSourceResponseAtRow(int row) const
{
    const QString key = m_responseRows.GetSourceKey(row);
    // The source response is looked up in the current source question, not in one tied to the row.
    // The response grid lists the responses of that one question.
    const qnr::CQuestion* source = GetCurrentSourceQuestion();
    if (key == kNoSourceKey || !source)
        return nullptr;
    return source->FindModaliteById(key.toInt());
}

CVolume* CRightReconciliationPage::GetQuestionRowVolume(int row) const
{
    CCampaign* campaign = AppCampaign();
    const int id = m_questionRows.GetVolumeId(row);
    return id > 0 && campaign ? campaign->FindVolume(id) : nullptr;
}

const CModality* CRightReconciliationPage::GetFocusedCampaignResponse() const
{
    const long id = m_responseRows.GetId(m_gridResponses->GetFocusCell().row);
    const CCampaign* campaign = AppCampaign();
    // Any id of zero or more is looked up, using the row of the response grid's focus cell.
    return id >= 0 && campaign ? campaign->GetModalityById(int(id)) : nullptr;
}

int CRightReconciliationPage::FindSourceQuestionRow(const qnr::CQuestion& source,
                                                    int volumeId) const
{
    // The question's code, written as decimal text, is the key the rows keep.
    // GetSourceQuestionAtRow reads it back the same way.
    return FindSourceQuestionRow(QString::number(source.GetCodeQuestion()), volumeId);
}

int CRightReconciliationPage::FindSourceQuestionRow(const QString& key, int volumeId) const
{
    return m_questionRows.FindSourceRow(key, volumeId);
}

int CRightReconciliationPage::FindQuestionRowForVolume(const CQuestion& question,
                                                       int volumeId) const
{
    return m_questionRows.FindRow(question.GetQuestionId(), volumeId);
}

const CQuestion* CRightReconciliationPage::GetCurrentQuestion() const
{
    const CCampaign* campaign = AppCampaign();
    // A current id of zero or below means no question is current.
    return campaign && m_curQuestionId > 0 ? campaign->GetQuestionById(m_curQuestionId) : nullptr;
}

const CVolume* CRightReconciliationPage::GetCurrentVolume() const
{
    const CCampaign* campaign = AppCampaign();
    return campaign && m_curVolumeId > 0 ? campaign->FindVolume(m_curVolumeId) : nullptr;
}

const qnr::CQuestion* CRightReconciliationPage::GetCurrentSourceQuestion() const
{
    const CVolume* volume = GetCurrentVolume();
    // When m_curSourceCode holds no code, there is no current source question, even if a volume is
    // current.
    return volume && m_curSourceCode ? volume->GetQuestionnaire().FindQuestionById(*m_curSourceCode)
                                     : nullptr;
}

bool CRightReconciliationPage::WaveHoldsVolume(int volumeId, const CWave* wave) const
{
    // A null wave stands for the page's own wave, m_waveId.
    if (!wave) {
        const CCampaign* campaign = AppCampaign();
        wave = campaign ? campaign->FindWave(int(m_waveId)) : nullptr;
    }
    return wave && wave->FindVolume(volumeId);
}

bool CRightReconciliationPage::IsDeletedInWave(int deletionWaveId) const
{
    const CCampaign* campaign = AppCampaign();
    // An item counts as deleted when it was deleted in this wave or in one before it. If the
    // deletion wave is the page's wave, the first test holds. If the deletion wave is later than
    // the page's wave, the item is still present here and the result is false.
    return deletionWaveId == m_waveId ||
           (campaign && campaign->IsWaveBefore(deletionWaveId, int(m_waveId)));
}

// Enabling tests ------------------------------------------------------------------------------

bool CRightReconciliationPage::CanRemoveCampaignQuestion(const CCellID& cell) const
{
    // Only a present, undeleted campaign question can be removed, and only from an item column on
    // the campaign side.
    const CQuestion* question = GetCampaignQuestionAtRow(cell.row);
    return question && !IsDeletedInWave(question->GetDeletionWaveId()) &&
           IsItemColumn(EGrid::Questions, cell.col, ESide::Campaign);
}

bool CRightReconciliationPage::CanReorderResponses(const CCellID& cell) const
{
    const CQuestion* question = GetCampaignQuestionAtRow(cell.row);
    // Reordering needs a row matched on both sides, a question that has responses, and the cell in
    // a campaign item column.
    return question && GetSourceQuestionAtRow(cell.row) && IsQuestionWithResponses(*question) &&
           IsItemColumn(EGrid::Questions, cell.col, ESide::Campaign);
}

bool CRightReconciliationPage::CanRemoveCampaignResponse(const CCellID& cell) const
{
    const CModality* response = GetCampaignResponseAtRow(cell.row);
    return response && !IsDeletedInWave(response->GetDeletionWaveId()) &&
           IsItemColumn(EGrid::Responses, cell.col, ESide::Campaign);
}

// Entry codes ---------------------------------------------------------------------------------

QString CRightReconciliationPage::EntryCodeText(const CQuestion* question,
                                                const CModality* response) const
{
    const CCampaign* campaign = AppCampaign();
    // Without a campaign or a response, the not-matched text is returned, formatted with an empty
    // argument.
    if (!campaign || !response)
        return FormatString(LoadString(IDS_NOT_MATCHED), {QString()});
    // The :: prefix calls the free EntryCodeText rather than this member of the same name.
    return ::EntryCodeText(*campaign, int(m_waveId), question, response);
}
