// The reconciliation page's row updates: after a command's Do, Undo or Redo the rows concerned
// are rewritten, split, joined, inserted or deleted in place, and coloured as a fill would
// colour them, instead of filling the grids again.

#include "views/RightReconciliationPage.h"

#include "model/Campaign.h"
#include "model/Matchings.h"
#include "model/Modality.h"
#include "model/Question.h"
#include "model/QuestionKinds.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "platform/AppServices.h"
#include "platform/FormatString.h"
#include "questionnaire/Modalite.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/DiffsCache.h"
#include "reconcile/DisplayCaptions.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "views/OverviewBar.h"
#include "views/ReconColours.h"
#include "views/ReconDifferences.h"
#include "views/WaveGridCtrl.h"

#include <set>

using namespace pelko_wave;
using namespace recon_columns;

namespace {

// Sets the background of the cells from column first to column last, both included, in one row. A
// column with no cell is skipped, first past last sets nothing, and nothing is repainted here.
void SetBackColours(CGridCtrl& grid, int row, int first, int last, COLORREF colour)
{
    for (int col = first; col <= last; ++col)
        if (CGridCellBase* cell = grid.GetCell(row, col))
            cell->SetBackColour(colour);
}

} // namespace

// Helpers -------------------------------------------------------------------------------------

CWave* CRightReconciliationPage::CurrentWave() const
{
    // Null when no campaign is open or the campaign has no wave with the page's wave id.
    const CCampaign* campaign = AppCampaign();
    return campaign ? campaign->FindWave(int(m_waveId)) : nullptr;
}

// Rebuilds the recorded differences of one campaign question against one source question in one
// volume. Without a differences entry for the wave nothing is recorded.
void CRightReconciliationPage::RecomputePair(const CQuestion& question, const CVolume& volume,
                                             const qnr::CQuestion& source)
{
    CWaveDiffsEntry* entry = GetWaveDiffsEntry();
    if (!entry)
        return;
    // The pair's old records are erased before new ones are taken, so a difference that no longer
    // holds does not stay behind. The response differences also report the volume's missing
    // responses.
    CPairDifferences recorder(int(m_waveId), *entry);
    recorder.ErasePair(question, volume.GetVolumeId());
    recorder.RecordQuestionDifferences(volume, question, source);
    recorder.RecordResponseDifferences(volume, question, source, MissingResponseReport(volume));
}

// Returns the first row of the question that has no source side, or kNoRow when every row of the
// question shows a source question.
int CRightReconciliationPage::FindUnsourcedQuestionRow(const CQuestion& question) const
{
    const long id = question.GetQuestionId();
    for (const int row : m_questionRows.GetRows(id))
        if (m_questionRows.GetSourceKey(row) == kNoSourceKey)
            return row;
    return kNoRow;
}

// Looks for the row where the source question stands unmatched in the given volume: the row's id
// is negative but not kNoId. Rows are keyed by the source code as a decimal string, so code 42 is
// looked up as "42".
int CRightReconciliationPage::FindUnmatchedSourceRow(const qnr::CQuestion& source,
                                                     int volumeId) const
{
    const QString key = QString::number(source.GetCodeQuestion());
    for (const int row : m_questionRows.GetSourceRows(key)) {
        const long id = m_questionRows.GetId(row);
        if (id < 0 && id != kNoId && m_questionRows.GetVolumeId(row) == volumeId)
            return row;
    }
    return kNoRow;
}

// Looks for a row in the volume where a campaign question (positive id) already holds the source
// question, passing over exceptRow. kNoRow means nobody else holds it.
int CRightReconciliationPage::FindHeldSourceRow(const qnr::CQuestion& source, int volumeId,
                                                int exceptRow) const
{
    const QString key = QString::number(source.GetCodeQuestion());
    for (const int row : m_questionRows.GetSourceRows(key))
        if (row != exceptRow && m_questionRows.GetId(row) > 0 &&
            m_questionRows.GetVolumeId(row) == volumeId)
            return row;
    return kNoRow;
}

// The current row is cleared before the row is selected, so it is selected anew even when it was
// already current. The focus column stays if it is at or right of QColState; otherwise the
// shortcut column takes the focus.
void CRightReconciliationPage::ReselectQuestionRow(int row)
{
    const CCellID focus = m_gridQuestions->GetFocusCell();
    m_questionRows.SetCurrentRow(-1);
    SelectQuestionRow(row, focus.col >= QColState ? focus.col : int(QColShortcut));
}

// Row styles ----------------------------------------------------------------------------------

void CRightReconciliationPage::ApplyRowLook(CReconRows& rows, int row, const SRowLook& look,
                                            bool fade)
{
    // Hands the look's font, background, side text colours and state to the rows; fade decides
    // whether the background fades or is set at once.
    rows.ApplyLook(row, CellFont(look.Font), look.Back, look.CampaignText, look.SourceText,
                   look.State, fade);
}

// Gives a question row the colours a fill would give it. Header rows and rows past the end are
// ignored. A row counts as differing only when it shows both a campaign question and a source
// question and has recorded differences.
void CRightReconciliationPage::RestyleQuestionRow(int row, bool fade)
{
    const CWaveGridCtrl& grid = *m_gridQuestions;
    if (row < grid.GetFixedRowCount() || row >= grid.GetRowCount())
        return;
    const CQuestion* question = GetCampaignQuestionAtRow(row);
    const bool hasSource = m_questionRows.HasSource(row);
    const bool differs = question && hasSource && RowHasDifferences(row);
    ApplyRowLook(m_questionRows, row, QuestionRowKind(question, hasSource, differs).Look, fade);
}

// The response version of the restyle. Differences are counted in the wave's modality differences
// under the response's id, so with no differences entry the row never counts as differing.
void CRightReconciliationPage::RestyleResponseRow(int row, bool fade)
{
    const CWaveGridCtrl& grid = *m_gridResponses;
    if (row < grid.GetFixedRowCount() || row >= grid.GetRowCount())
        return;
    const CModality* response = GetCampaignResponseAtRow(row);
    const bool hasSource = m_responseRows.HasSource(row);
    const CWaveDiffsEntry* entry = GetWaveDiffsEntry();
    const bool differs = response && hasSource && entry &&
                         entry->GetModalityDiffs().Count(response->GetModalityId()) > 0;
    ApplyRowLook(m_responseRows, row, ResponseRowKind(response, hasSource, differs).Look, fade);
}

// Walks the wave's volumes in order and returns the merge master found for the response in the
// first volume that has one. -1 means no master in that volume, and null is returned when none is
// found or no campaign or wave is open.
const CModality* CRightReconciliationPage::FindMergeMaster(const CModality& response) const
{
    const CCampaign* campaign = AppCampaign();
    const CWave* wave = CurrentWave();
    for (int v = 0; campaign && wave && v < wave->GetVolumeCount(); ++v) {
        const int masterId =
            campaign->GetMergeMaster(response.GetModalityId(), wave->GetVolume(v)->GetVolumeId());
        if (masterId != -1)
            return campaign->GetModalityById(masterId);
    }
    return nullptr;
}

// Question rows -------------------------------------------------------------------------------

void CRightReconciliationPage::RefreshQuestionRows(const CQuestion& question, bool fade)
{
    // Rewrites every row of the question after its removal state changed. The rows are copied into
    // a vector first, so the loop works over a fixed list while it writes the rows.
    const CWave* wave = CurrentWave();
    if (!wave)
        return;
    const long id = question.GetQuestionId();
    std::vector<int> rows;
    for (const int row : m_questionRows.GetRows(id))
        rows.push_back(row);
    // The image is chosen in order: removed in this wave gives ImageDeleted; otherwise a question
    // appearing in a volume of this wave gives ImageNewInWave; otherwise ImageMatched.
    const bool deleted = IsDeletedInWave(question.GetDeletionWaveId());
    const int image =
        deleted ? ImageDeleted
                : (WaveHoldsVolume(question.GetAppearanceVolumeId(), wave) ? ImageNewInWave
                                                                           : ImageMatched);
    for (int row : rows) {
        WriteQuestionCampaignSide(row, image, GetQuestionKind(question),
                                  deleted ? recon_colours::Grey : recon_colours::Default,
                                  recon_colours::Default, &m_fontNormal, &question);
        // A row without a source side marks it missing, for a removed question in grey.
        if (m_questionRows.GetSourceKey(row) == kNoSourceKey)
            WriteQuestionSourceSide(row, deleted ? ImageMissingDeleted : ImageMissing,
                                    QUESTION_KIND_NONE,
                                    deleted ? recon_colours::Grey : recon_colours::Red,
                                    recon_colours::Default, &m_fontNormal, nullptr, nullptr);
        // A removed question's row turns light grey, by a fade when asked, otherwise at once with
        // any fade under way dropped. In either case its state is set to matched.
        if (deleted) {
            if (fade) {
                SetQuestionRowFont(row, &m_fontNormal);
                StartQuestionRowFade(row, recon_colours::LightGrey);
            } else {
                m_questionRows.DropFade(row);
                SetQuestionRowStyle(row, &m_fontNormal, recon_colours::LightGrey,
                                    recon_colours::Default);
            }
            m_questionRows.SetState(row, RowMatched);
        } else {
            // A question no longer removed (a removal undone) takes its row's colours again.
            RestyleQuestionRow(row, fade);
        }
    }
    // The overview bar and the grid are repainted once, after all the rows have been written.
    m_overviewQuestions->update();
    m_gridQuestions->viewport()->update();
}

// Takes the campaign question off all its rows. A row that also shows a source question stays as
// that source question's unmatched row, and a row with only the question goes.
void CRightReconciliationPage::DetachCampaignQuestionRows(const CQuestion& question)
{
    if (!CurrentWave())
        return;
    const long id = question.GetQuestionId();
    // An ordered set, so the reverse walk below visits the rows from the bottom up.
    std::set<int> rows;
    for (const int row : m_questionRows.GetRows(id))
        rows.insert(row);
    // Every row first loses its campaign side and becomes unmatched. Only then are rows deleted,
    // so all the rows are still there while they are rewritten.
    for (int row : rows) {
        WriteQuestionCampaignSide(row, ImageMissing, QUESTION_KIND_NONE, recon_colours::Red,
                                  recon_colours::Default, &m_fontNormal, nullptr);
        m_questionRows.SetUnmatchedId(row);
        m_questionRows.SetState(row, RowUnmatched);
    }
    // From the last row up, so that the rows still to be looked at keep their numbers; a row
    // kept is an unmatched source question's.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        // With rows 3 and 7, row 7 goes first; deleting row 3 first would make the old row 7 into
        // row 6.
        if (m_questionRows.GetSourceKey(*it) == kNoSourceKey)
            m_questionRows.DeleteRow(*it);
        else
            RestyleQuestionRow(*it, false);
    }
    RepaintRows();
}

// Inserts a lone unmatched row for the question at the given row. Nothing is inserted when no
// place is given, the question already has a row, or the view settings would not show it
// unmatched.
void CRightReconciliationPage::ShowQuestionAlone(const CQuestion& question, int row)
{
    if (row == kNoRow || m_questionRows.GetFirstRow(question.GetQuestionId()) != kNoRow ||
        !IsShownUnmatched(question))
        return;
    // InsertRow returns the row actually used, and the id and look are written there.
    row = m_questionRows.InsertRow(row, RowUnmatched);
    m_questionRows.SetId(row, question.GetQuestionId());
    ApplyRowLook(m_questionRows, row, WriteUnmatchedQuestionRow(row, question), false);
    RepaintRows();
}

// Finds where a response belongs by its order: the first row that shows no campaign response or a
// response of higher order. With rows of orders 1, 2 and 4, a response of order 3 goes at the row
// of order 4. Past the last row the row count is returned, meaning the end.
int CRightReconciliationPage::ResponseRowForOrder(const CModality& response) const
{
    const CCampaign* campaign = AppCampaign();
    for (int row = m_gridResponses->GetFixedRowCount(); row < m_gridResponses->GetRowCount();
         ++row) {
        const long id = m_responseRows.GetId(row);
        const CModality* other = id > 0 && campaign ? campaign->GetModalityById(int(id)) : nullptr;
        if (!other || other->GetModalityOrder() > response.GetModalityOrder())
            return row;
    }
    return m_gridResponses->GetRowCount();
}

// Inserts a lone row for a response that has no row yet and is shown unmatched. Its state marks it
// removed when the response was deleted in this wave.
void CRightReconciliationPage::ShowResponseAlone(const CModality& response, int row)
{
    if (row == kNoRow || m_responseRows.GetFirstRow(response.GetModalityId()) != kNoRow ||
        !IsShownUnmatched(response))
        return;
    const int state =
        IsDeletedInWave(response.GetDeletionWaveId()) ? RowUnmatchedDeleted : RowUnmatched;
    row = m_responseRows.InsertRow(row, state);
    WriteResponseRow(row, &response, nullptr, nullptr, 0, false);
    RepaintRows();
}

// Deletes the question's first row only when it has no source side; a row holding a source
// question is left alone.
void CRightReconciliationPage::RemoveNewQuestionRow(const CQuestion& question)
{
    const int row = m_questionRows.GetFirstRow(question.GetQuestionId());
    if (row == kNoRow || m_questionRows.GetSourceKey(row) != kNoSourceKey)
        return;
    m_questionRows.DeleteRow(row);
    RepaintRows();
}

// Shows a new matching of the question with the source question in the volume. The pair's
// differences are rebuilt first, then the source question's unmatched row is found, or a row is
// inserted for it.
void CRightReconciliationPage::ShowQuestionMatched(const CVolume& volume, const CQuestion& question,
                                                   const qnr::CQuestion& source, bool highlight)
{
    RecomputePair(question, volume, source);
    int sourceRow = FindUnmatchedSourceRow(source, volume.GetVolumeId());
    if (sourceRow == kNoRow) {
        // Another campaign question holds the source question in the volume too, or no row
        // shows it (the volume counted it matched by a matching that the question's own has
        // replaced): as a fill shows it, the pair takes a row of its own, here right below the
        // other question's row, or below the question's first row. A volume of another wave
        // has no rows here.
        if (FindQuestionRowForVolume(question, volume.GetVolumeId()) != kNoRow ||
            !WaveHoldsVolume(volume.GetVolumeId()))
            return;
        // The new row goes right below the row where another question holds the source question,
        // otherwise below the question's first row, otherwise at the end of the grid.
        const int held = FindHeldSourceRow(source, volume.GetVolumeId(), kNoRow);
        const int below =
            held != kNoRow ? held : m_questionRows.GetFirstRow(question.GetQuestionId());
        sourceRow = m_questionRows.InsertRow(
            below != kNoRow ? below + 1 : m_gridQuestions->GetRowCount(), RowMatched);
        // The inserted row starts with an unmatched id and the source key; the campaign side is
        // written further on.
        m_questionRows.SetUnmatchedId(sourceRow);
        m_questionRows.SetSource(sourceRow, QString::number(source.GetCodeQuestion()),
                                 volume.GetVolumeId());
    }
    // Source text turns green when the question appears in a volume of this wave.
    const bool newInWave = WaveHoldsVolume(question.GetAppearanceVolumeId());
    int row = FindUnsourcedQuestionRow(question);
    if (row != kNoRow) {
        // The source question joins the question's row and its own row goes.
        WriteQuestionSourceSide(row, ImageMatched, GetSourceQuestionKind(source),
                                newInWave ? recon_colours::Green : recon_colours::Default,
                                recon_colours::Default, &m_fontNormal, &source, &volume);
        m_questionRows.SetSource(row, QString::number(source.GetCodeQuestion()),
                                 volume.GetVolumeId());
        // Deleting the source row moves the rows below it up by one. With the source row at 4 and
        // the question's row at 9, the question's row becomes 8.
        m_questionRows.DeleteRow(sourceRow);
        if (sourceRow < row)
            --row;
    } else {
        // The source question's row takes the question.
        row = sourceRow;
        WriteQuestionCampaignSide(row, newInWave ? ImageNewInWave : ImageMatched,
                                  GetQuestionKind(question), recon_colours::Default,
                                  recon_colours::Default, &m_fontNormal, &question);
        WriteQuestionSourceSide(row, ImageMatched, GetSourceQuestionKind(source),
                                newInWave ? recon_colours::Green : recon_colours::Default,
                                recon_colours::Default, &m_fontNormal, &source, &volume);
        m_questionRows.SetId(row, question.GetQuestionId());
    }
    // highlight is passed on as the fade of the new colours; the row is then selected again.
    RestyleQuestionRow(row, highlight);
    RepaintRows();
    ReselectQuestionRow(row);
}

void CRightReconciliationPage::ShowQuestionUnmatched(const CVolume& volume,
                                                     const CQuestion& question,
                                                     const qnr::CQuestion& source, bool highlight)
{
    // Undoes a matching on screen. The pair's differences are dropped first. Without a row for the
    // volume, or with a row that shows no source side, nothing more is done.
    InvalidateQuestionPair(question, volume);
    const int row = FindQuestionRowForVolume(question, volume.GetVolumeId());
    if (row == kNoRow)
        return;
    const QString key = m_questionRows.GetSourceKey(row);
    if (key == kNoSourceKey)
        return;

    // As a fill shows it, a question keeps a row without a source side only while it has no
    // other row: when another volume of the wave still matches it, the row is the source
    // question's alone.
    const long id = question.GetQuestionId();
    // True as soon as the question has any row other than this one.
    bool otherRow = false;
    for (const int other : m_questionRows.GetRows(id))
        otherRow = otherRow || other != row;
    // Nor does the source question get a row of its own while another campaign question still
    // holds it in the volume, or while the volume still counts it matched (a matching of the
    // volume or one before it that stays valid here, as when the question takes another source
    // question in the volume after a break in a later one).
    QMap<QString, int> matchedCodes;
    // The source codes the volume counts as matched, keyed the same way as the row's source key.
    volume.CollectMatchedSourceCodes(volume.GetVolumeId(), matchedCodes);
    const bool held = FindHeldSourceRow(source, volume.GetVolumeId(), row) != kNoRow ||
                      matchedCodes.contains(key);
    // The question keeps another row and the source question is shown or counted elsewhere, so the
    // row has nothing left to show and goes.
    if (otherRow && held) {
        m_questionRows.DeleteRow(row);
        RepaintRows();
        return;
    }
    // The question keeps another row, so this row becomes the source question's unmatched row: the
    // campaign side is cleared and the id is marked unmatched.
    if (otherRow) {
        WriteQuestionCampaignSide(row, ImageMissing, QUESTION_KIND_NONE, recon_colours::Red,
                                  recon_colours::Default, &m_fontNormal, nullptr);
        m_questionRows.SetUnmatchedId(row);
        RestyleQuestionRow(row, highlight);
        RepaintRows();
        ReselectQuestionRow(row);
        return;
    }

    // The row keeps the campaign question without a source side.
    const bool deleted = IsDeletedInWave(question.GetDeletionWaveId());
    // The row is the question's only one. It drops its source side and shows the question missing
    // its source, in grey for a removed question and in red otherwise.
    m_questionRows.RemoveSource(row);
    WriteQuestionSourceSide(row, deleted ? ImageMissingDeleted : ImageMissing, QUESTION_KIND_NONE,
                            deleted ? recon_colours::Grey : recon_colours::Red,
                            recon_colours::Default, &m_fontNormal, nullptr, nullptr);
    // The source question is still held or counted matched, so it gets no row of its own. The
    // overview marker index is the grid row less the header rows.
    if (held) {
        RestyleQuestionRow(row, highlight);
        m_overviewQuestions->EnsureMarkerOnRow(unsigned(row - m_gridQuestions->GetFixedRowCount()));
        RepaintRows();
        ReselectQuestionRow(row);
        return;
    }

    // The source question takes a row of its own right below.
    const int sourceRow = m_questionRows.InsertRow(row + 1, RowUnmatched);
    m_questionRows.SetUnmatchedId(sourceRow);
    m_questionRows.SetSource(sourceRow, QString::number(source.GetCodeQuestion()),
                             volume.GetVolumeId());
    WriteQuestionCampaignSide(sourceRow, ImageMissing, QUESTION_KIND_NONE, recon_colours::Red,
                              recon_colours::Default, &m_fontNormal, nullptr);
    WriteQuestionSourceSide(sourceRow, ImageSourceOnly, GetSourceQuestionKind(source),
                            recon_colours::Default, recon_colours::Default, &m_fontNormal, &source,
                            &volume);

    RestyleQuestionRow(row, highlight);
    RestyleQuestionRow(sourceRow, false);
    m_overviewQuestions->EnsureMarkerOnRow(unsigned(row - m_gridQuestions->GetFixedRowCount()));
    RepaintRows();
    ReselectQuestionRow(row);
}

// Brings each volume's row into line with the matching the volume inherits. When the source
// question shown differs from the one matched, the shown one is unmatched first, freeing the row,
// and then the matched one is shown. Equal pointers, including both null, leave the row as it is.
void CRightReconciliationPage::FollowQuestionMatchings(const CQuestion& question, bool highlight)
{
    const CWave* wave = CurrentWave();
    for (int v = 0; wave && v < wave->GetVolumeCount(); ++v) {
        const CVolume& volume = *wave->GetVolume(v);
        const CQuestionMatching* matching =
            volume.FindQuestionMatchingInherited(question.GetQuestionId(), volume.GetVolumeId());
        const qnr::CQuestion* matched =
            matching ? volume.GetQuestionnaire().FindQuestionById(matching->GetSourceId().toInt())
                     : nullptr;
        const int row = FindQuestionRowForVolume(question, volume.GetVolumeId());
        const qnr::CQuestion* shown = row != kNoRow ? GetSourceQuestionAtRow(row) : nullptr;
        if (shown == matched)
            continue;
        if (shown)
            ShowQuestionUnmatched(volume, question, *shown, highlight);
        if (matched)
            ShowQuestionMatched(volume, question, *matched, highlight);
    }
}

// Rebuilds the differences of every row of the question that shows both a volume and a source
// question, and recolours those rows. Rows missing either are skipped.
void CRightReconciliationPage::RecomputeQuestionRows(const CQuestion& question, bool highlight)
{
    const long id = question.GetQuestionId();
    std::vector<int> rows;
    for (const int row : m_questionRows.GetRows(id))
        rows.push_back(row);
    for (const int row : rows) {
        const CVolume* volume = GetQuestionRowVolume(row);
        const qnr::CQuestion* source = GetSourceQuestionAtRow(row);
        if (!volume || !source)
            continue;
        RecomputePair(question, *volume, *source);
        RestyleQuestionRow(row, highlight);
    }
    m_overviewQuestions->update();
    m_gridQuestions->viewport()->update();
}

// The campaign texts are worked out once for each campaign item column and then written to every
// row of the question.
void CRightReconciliationPage::RewriteQuestionTexts(const CQuestion& question)
{
    const long id = question.GetQuestionId();
    std::vector<std::pair<int, QString>> texts;
    for (int col = 0; col < kQuestionColumns; ++col)
        if (IsItemColumn(EGrid::Questions, col, ESide::Campaign))
            texts.emplace_back(col, CampaignQuestionText(col, question));
    for (const int row : m_questionRows.GetRows(id))
        for (const auto& [col, text] : texts)
            m_gridQuestions->SetCellText(row, col, text);
    m_gridQuestions->viewport()->update();
}

// Returns the wave's volumes that do not come before the pivot, so the pivot itself is included.
// The list is empty when no campaign or wave is open.
std::vector<const CVolume*> CRightReconciliationPage::WaveVolumesFrom(int pivotVolumeId) const
{
    std::vector<const CVolume*> volumes;
    const CCampaign* campaign = AppCampaign();
    const CWave* wave = CurrentWave();
    for (int v = 0; campaign && wave && v < wave->GetVolumeCount(); ++v) {
        const CVolume* volume = wave->GetVolume(v);
        if (!campaign->IsVolumeBefore(volume->GetVolumeId(), pivotVolumeId))
            volumes.push_back(volume);
    }
    return volumes;
}

// Follows a break that reaches from the pivot volume onward. A broken matching unmatches the rows
// that still show a source question; a restored matching shows the source question again in
// volumes with no row for the question.
void CRightReconciliationPage::ShowDeepBreak(int questionId, int pivotVolumeId, bool broken,
                                             bool highlight)
{
    const CCampaign* campaign = AppCampaign();
    const CQuestion* question = campaign ? campaign->GetQuestionById(questionId) : nullptr;
    if (!question)
        return;
    // A deep break reaches the pivot volume and every later one: each row of the wave's
    // volumes among them follows the model.
    for (const CVolume* volume : WaveVolumesFrom(pivotVolumeId)) {
        const CQuestionMatching* matching =
            volume->FindQuestionMatchingInherited(questionId, volume->GetVolumeId());
        const int row = FindQuestionRowForVolume(*question, volume->GetVolumeId());
        if (broken && !matching && row != kNoRow) {
            if (const qnr::CQuestion* source = GetSourceQuestionAtRow(row))
                ShowQuestionUnmatched(*volume, *question, *source, highlight);
        } else if (!broken && matching && row == kNoRow) {
            if (const qnr::CQuestion* source =
                    volume->GetQuestionnaire().FindQuestionById(matching->GetSourceId().toInt()))
                ShowQuestionMatched(*volume, *question, *source, highlight);
        }
    }
}

// Response rows -------------------------------------------------------------------------------

void CRightReconciliationPage::DetachCampaignResponseRow(const CModality& response)
{
    if (!CurrentWave())
        return;
    const int row = m_responseRows.GetFirstRow(response.GetModalityId());
    if (row == kNoRow)
        return;
    WriteResponseCampaignSide(row, ImageMissing, recon_colours::Red, recon_colours::Default,
                              &m_fontNormal, nullptr, nullptr);
    m_responseRows.SetUnmatchedId(row);
    m_responseRows.SetState(row, RowUnmatched);
    if (m_responseRows.GetSourceKey(row) == kNoSourceKey)
        m_responseRows.DeleteRow(row);
    else
        RestyleResponseRow(row, false);
    RepaintRows();
}

// Shows a new response matching. The question's row for the volume is used, or its first row when
// the volume has none, and that row's source question is the pair whose differences are rebuilt.
void CRightReconciliationPage::ShowResponseMatched(const CVolume& volume, const CModality& response,
                                                   const qnr::CModalite& source, bool highlight)
{
    const CCampaign* campaign = AppCampaign();
    const CQuestion* question =
        campaign ? campaign->GetQuestionById(response.GetQuestionId()) : nullptr;
    if (!question)
        return;
    int questionRow = FindQuestionRowForVolume(*question, volume.GetVolumeId());
    if (questionRow == kNoRow)
        questionRow = m_questionRows.GetFirstRow(question->GetQuestionId());
    const qnr::CQuestion* sourceQuestion =
        questionRow == kNoRow ? nullptr : GetSourceQuestionAtRow(questionRow);
    if (!sourceQuestion)
        return;

    // The response grid shows the volume's responses of the question only while its row is the
    // current one.
    int row = kNoRow;
    // The source response's row is looked up only while the grid shows this question in this
    // volume; otherwise no response row is touched and only the differences and question rows
    // follow.
    const int sourceRow =
        m_curQuestionId == question->GetQuestionId() && m_curVolumeId == volume.GetVolumeId()
            ? m_responseRows.GetFirstSourceRow(QString::number(source.GetCode()))
            : kNoRow;
    // If the response has another row, the source response joins it and its own row goes, and a
    // row below the deleted one moves up by one. If the response has no row, the source row takes
    // it. If the two rows are one, nothing is written.
    if (sourceRow != kNoRow) {
        const bool newInWave = WaveHoldsVolume(response.GetAppearanceVolumeId());
        row = m_responseRows.GetFirstRow(response.GetModalityId());
        if (row != kNoRow && row != sourceRow) {
            WriteResponseSourceSide(row, ImageMatched,
                                    newInWave ? recon_colours::Green : recon_colours::Default,
                                    recon_colours::Default, &m_fontNormal, &source, &volume);
            m_responseRows.SetSource(row, QString::number(source.GetCode()), volume.GetVolumeId());
            m_responseRows.DeleteRow(sourceRow);
            if (sourceRow < row)
                --row;
        } else if (row == kNoRow) {
            row = sourceRow;
            WriteResponseCampaignSide(row, newInWave ? ImageNewInWave : ImageMatched,
                                      recon_colours::Default, recon_colours::Default, &m_fontNormal,
                                      &response, nullptr);
            m_responseRows.SetId(row, response.GetModalityId());
        }
    }

    // The pair is rebuilt whether or not the grid showed the rows.
    RecomputePair(*question, volume, *sourceQuestion);
    if (row != kNoRow)
        RestyleResponseRow(row, highlight);
    RestyleQuestionRow(questionRow, highlight);
    // The volumes of the wave that inherit the matching have their differences again too.
    RecomputeQuestionRows(*question, highlight);
    RepaintRows();
    // The focus column is kept but never left of the code column.
    if (row != kNoRow)
        SelectResponseRow(row, std::max(m_gridResponses->GetFocusCell().col, int(RColCode)));
}

// Rewrites a response's row after a change to it. Nothing happens without a campaign, a wave or a
// row for the response.
void CRightReconciliationPage::RewriteResponseRow(const CModality& response, bool highlight)
{
    const CCampaign* campaign = AppCampaign();
    const CWave* wave = CurrentWave();
    const int row = m_responseRows.GetFirstRow(response.GetModalityId());
    if (!campaign || !wave || row == kNoRow)
        return;
    const bool deleted = IsDeletedInWave(response.GetDeletionWaveId());
    // The image is chosen in order: merged, then removed in this wave, then new in a volume of the
    // wave, then matched. Merged and removed responses get grey text.
    const CModality* master = FindMergeMaster(response);
    const int image =
        master
            ? ImageMerged
            : (deleted ? ImageDeleted
                       : (WaveHoldsVolume(response.GetAppearanceVolumeId(), wave) ? ImageNewInWave
                                                                                  : ImageMatched));
    WriteResponseCampaignSide(row, image,
                              master || deleted ? recon_colours::Grey : recon_colours::Default,
                              recon_colours::Default, &m_fontNormal, &response, master);
    // A row without a source side marks it missing, for a removed response in grey.
    if (m_responseRows.GetSourceKey(row) == kNoSourceKey)
        WriteResponseSourceSide(row, deleted ? ImageMissingDeleted : ImageMissing,
                                deleted ? recon_colours::Grey : recon_colours::Red,
                                recon_colours::Default, &m_fontNormal, nullptr, nullptr);
    // A removed response's state is set to matched. Other rows take their usual colours, faded
    // when highlight is set.
    if (deleted) {
        // A fade under way is dropped: the campaign side takes its own background at once, the
        // source side the grey of a removed response.
        m_responseRows.DropFade(row);
        SetBackColours(*m_gridResponses, row, FirstColumnOf(EGrid::Responses, ESide::Campaign),
                       LastColumnOf(EGrid::Responses, ESide::Campaign), recon_colours::Default);
        SetBackColours(*m_gridResponses, row, FirstColumnOf(EGrid::Responses, ESide::Source),
                       LastColumnOf(EGrid::Responses, ESide::Source), recon_colours::LightGrey);
        m_responseRows.SetState(row, RowMatched);
    } else {
        RestyleResponseRow(row, highlight);
    }
    // The numbers of the responses without an entry code count the responses that exist.
    RewriteEntryCodeTexts();
    // The question's response count, and with it the colours of its row in each volume, may
    // have changed.
    if (const CQuestion* question = campaign->GetQuestionById(response.GetQuestionId()))
        RecomputeQuestionRows(*question, highlight);
    m_overviewResponses->update();
    m_gridResponses->viewport()->update();
}

// Rewrites the entry code column of every row showing a campaign response, using the current
// question.
void CRightReconciliationPage::RewriteEntryCodeTexts()
{
    const CQuestion* question = GetCurrentQuestion();
    for (int row = m_gridResponses->GetFixedRowCount(); row < m_gridResponses->GetRowCount(); ++row)
        if (const CModality* response = GetCampaignResponseAtRow(row))
            m_gridResponses->SetCellText(row, RColEntryCode, EntryCodeText(question, response));
    m_gridResponses->viewport()->update();
}

// Deletes the response's first row only when it has no source side. The question's rows are
// rebuilt in any case, with no fade.
void CRightReconciliationPage::RemoveUnsourcedResponseRow(const CModality& response)
{
    const int row = m_responseRows.GetFirstRow(response.GetModalityId());
    if (row != kNoRow && m_responseRows.GetSourceKey(row) == kNoSourceKey) {
        m_responseRows.DeleteRow(row);
        RepaintRows();
    }
    const CCampaign* campaign = AppCampaign();
    if (const CQuestion* question =
            campaign ? campaign->GetQuestionById(response.GetQuestionId()) : nullptr)
        RecomputeQuestionRows(*question, false);
}
