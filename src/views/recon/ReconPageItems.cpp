/*
 * Resolves the reconciliation page's grid rows and its current question row into campaign and
 * source items, always by id or key. The row tables supply each row's campaign id, source key and
 * volume id. The current row is kept as a question id, a volume id and a source question code.
 * Each look-up asks the application's campaign, or its difference cache entry for the page's wave,
 * afresh. The wave id itself comes from the shown items, and every wave-relative test (removed,
 * before, collected) compares against it.
 */
#include "views/recon/ReconPageItems.h"

#include "app/EngineSettings.h"
#include "model/Campaign.h"
#include "model/Modality.h"
#include "model/ModelIds.h"
#include "model/Question.h"
#include "model/QuestionKinds.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "platform/AppServices.h"
#include "platform/FormatString.h"
#include "questionnaire/Modalite.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/Differences.h"
#include "reconcile/DiffsCache.h"
#include "reconcile/WaveDiffsFill.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "views/ShownItems.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/ReconColumns.h"
#include "views/recon/ReconEntryCodes.h"
#include "views/recon/ReconRows.h"

using namespace pelko_wave;
using namespace recon_columns;

CCampaign* CPageItems::Campaign()
{
    // Asked on every call, so a campaign the application replaces or closes is seen at once; null
    // without an application.
    IWaveApp* app = GetWaveApp();
    return app ? app->GetCampaign() : nullptr;
}

long CPageItems::GetWaveId() const
{
    // A QPointer reads null once the shown items object is destroyed, and the page then has no
    // wave (-1).
    return m_shown ? m_shown->GetReconciliationWaveId() : -1;
}

CWave* CPageItems::Wave() const
{
    const CCampaign* campaign = Campaign();
    return campaign ? campaign->FindWave(int(GetWaveId())) : nullptr;
}

const CWaveDiffsEntry* CPageItems::GetDiffsEntry() const
{
    const IWaveApp* app = GetWaveApp();
    CCampaignDiffsCache* cache = app ? app->GetDiffsCache() : nullptr;
    return cache ? cache->GetWaveEntry(int(GetWaveId()), false) : nullptr;
}

bool CPageItems::FillDifferences(
    const std::set<int>* questions,
    const std::function<void(const CVolume&, const QString&)>& missingResponse,
    SMissingSourceQuestion& missing) const
{
    const IWaveApp* app = GetWaveApp();
    CCampaignDiffsCache* cache = app ? app->GetDiffsCache() : nullptr;
    const CCampaign* campaign = app ? app->GetCampaign() : nullptr;
    // With nothing to fill (no cache, campaign or wave) nothing can be missing, so the call
    // reports success and leaves the missing question untouched.
    if (!cache || !campaign || !campaign->FindWave(int(GetWaveId())))
        return true;
    SWaveDiffsFillOptions options;
    options.Questions = questions;
    options.MissingResponse = missingResponse;
    options.MissingQuestion = &missing;
    // Success means the engine produced an entry; a missing source question is written through the
    // pointer in the options.
    return FillWaveDifferences(*cache, *campaign, int(GetWaveId()), GetDifferenceSettings(*app),
                               options) != nullptr;
}

// The current items ---------------------------------------------------------------------------

void CPageItems::SetCurrent(const CQuestion* question, const qnr::CQuestion* source,
                            const CVolume* volume)
{
    m_currentQuestionId = question ? question->GetQuestionId() : -1;
    m_currentVolumeId = volume ? volume->GetVolumeId() : -1;
    // Reset first, so that a row without a source question cannot keep the previous row's code.
    m_currentSourceCode.reset();
    if (source)
        m_currentSourceCode = source->GetCodeQuestion();
}

CQuestion* CPageItems::GetCurrentQuestion() const
{
    const CCampaign* campaign = Campaign();
    // Ids of 0 or below (the forgotten -1 among them) are never looked up.
    return campaign && m_currentQuestionId > 0 ? campaign->GetQuestionById(m_currentQuestionId)
                                               : nullptr;
}

CVolume* CPageItems::GetCurrentVolume() const
{
    const CCampaign* campaign = Campaign();
    return campaign && m_currentVolumeId > 0 ? campaign->FindVolume(m_currentVolumeId) : nullptr;
}

const qnr::CQuestion* CPageItems::GetCurrentSourceQuestion() const
{
    const CVolume* volume = GetCurrentVolume();
    // The code is only meaningful in its volume's questionnaire: without a current volume there is
    // no source question, even with a code kept.
    return volume && m_currentSourceCode
               ? volume->GetQuestionnaire().FindQuestionById(*m_currentSourceCode)
               : nullptr;
}

// Rows ----------------------------------------------------------------------------------------

int CPageItems::GetQuestionFocusRow() const
{
    return m_questions.GetGrid().GetFocusCell().row;
}

int CPageItems::GetResponseFocusRow() const
{
    return m_responses.GetGrid().GetFocusCell().row;
}

CQuestion* CPageItems::GetCampaignQuestionAtRow(int row) const
{
    const long id = m_questions.GetId(row);
    const CCampaign* campaign = Campaign();
    // Only positive ids name a campaign question; unmatched source rows carry keys of 0 or below.
    return id > 0 && campaign ? campaign->GetQuestionById(int(id)) : nullptr;
}

const qnr::CQuestion* CPageItems::GetSourceQuestionAtRow(int row) const
{
    const QString key = m_questions.GetSourceKey(row);
    const CVolume* volume = GetQuestionRowVolume(row);
    if (key == CReconRows::kNoSourceKey || !volume)
        return nullptr;
    // The key is the source question's id as text; QString::toInt gives 0 for text that is not a
    // number.
    return volume->GetQuestionnaire().FindQuestionById(key.toInt());
}

CVolume* CPageItems::GetQuestionRowVolume(int row) const
{
    const CCampaign* campaign = Campaign();
    const int id = m_questions.GetVolumeId(row);
    return id > 0 && campaign ? campaign->FindVolume(id) : nullptr;
}

CModality* CPageItems::GetCampaignResponseAtRow(int row) const
{
    const long id = m_responses.GetId(row);
    const CCampaign* campaign = Campaign();
    return id >= 1 && campaign ? campaign->GetModalityById(int(id)) : nullptr;
}

const qnr::CModalite* CPageItems::GetSourceResponseAtRow(int row) const
{
    const QString key = m_responses.GetSourceKey(row);
    // A response row's source side belongs to the current question row's source question, not to
    // anything stored on the response row.
    const qnr::CQuestion* source = GetCurrentSourceQuestion();
    if (key == CReconRows::kNoSourceKey || !source)
        return nullptr;
    return source->FindModaliteById(key.toInt());
}

CModality* CPageItems::GetFocusedCampaignResponse() const
{
    return GetCampaignResponseAtRow(GetResponseFocusRow());
}

CVolume* CPageItems::GetResponseVolume() const
{
    const CWaveGridCtrl& questions = m_questions.GetGrid();
    // While the focus is on a heading row or nowhere (row -1), no question row is current for the
    // response grid.
    if (questions.GetFocusCell().row < questions.GetFixedRowCount())
        return nullptr;
    return GetCurrentVolume();
}

// The wave ------------------------------------------------------------------------------------

int CPageItems::CollectWaveQuestions(const CCampaign& campaign, int referenceVolumeId,
                                     std::set<std::pair<int, int>>& questions) const
{
    // The set orders the pairs by display order, then by id, so equal orders keep a stable order
    // and no question appears twice.
    questions.clear();
    for (int i = 0; i < campaign.GetQuestionCount(); ++i) {
        const CQuestion* question = campaign.GetQuestion(i);
        // Skipped: reserved questions, questions appearing after the reference volume, and
        // questions deleted before the wave. A question deleted in the page's wave itself is kept,
        // so it can show as removed (see IsDeletedInWave).
        if (campaign.IsReservedQuestion(question) ||
            campaign.IsVolumeBefore(referenceVolumeId, question->GetAppearanceVolumeId()) ||
            campaign.IsWaveBefore(question->GetDeletionWaveId(), int(GetWaveId())))
            continue;
        questions.emplace(question->GetOrder(), question->GetQuestionId());
    }
    return int(questions.size());
}

int CPageItems::CollectWaveResponses(const CCampaign& campaign, const CQuestion& question,
                                     int referenceVolumeId,
                                     std::set<std::pair<int, int>>& responses) const
{
    responses.clear();
    for (const CModality* response : question.GetModalities()) {
        // Responses that belong to the reserved question are filtered like the reserved question
        // itself.
        if (response->GetQuestionId() == RESERVED_QUESTION_ID ||
            campaign.IsVolumeBefore(referenceVolumeId, response->GetAppearanceVolumeId()) ||
            campaign.IsWaveBefore(response->GetDeletionWaveId(), int(GetWaveId())))
            continue;
        responses.emplace(response->GetModalityOrder(), response->GetModalityId());
    }
    return int(responses.size());
}

bool CPageItems::IsDeletedInWave(int deletionWaveId) const
{
    const CCampaign* campaign = Campaign();
    // The page's own wave is tested apart from IsWaveBefore, so removal in the wave counts as well
    // as removal in an earlier wave.
    return deletionWaveId == GetWaveId() ||
           (campaign && campaign->IsWaveBefore(deletionWaveId, int(GetWaveId())));
}

bool CPageItems::IsResponseRemovedInWave(const CModality& response) const
{
    if (IsDeletedInWave(response.GetDeletionWaveId()))
        return true;
    const CCampaign* campaign = Campaign();
    // The response's question is looked up by the id the response holds, not by the current row.
    const CQuestion* question =
        campaign ? campaign->GetQuestionById(response.GetQuestionId()) : nullptr;
    return question && IsDeletedInWave(question->GetDeletionWaveId());
}

QString CPageItems::EntryCodeText(const CQuestion* question, const CModality* response) const
{
    const CCampaign* campaign = Campaign();
    // Without a campaign or a response the cell shows the not-matched text, formatted with an
    // empty argument.
    if (!campaign || !response)
        return FormatString(LoadString(IDS_NOT_MATCHED), {QString()});
    return ::EntryCodeText(*campaign, int(GetWaveId()), question, response);
}

void CPageItems::CollectQuestionDiffKinds(int questionId, int volumeId, CDiffList& kinds) const
{
    // Without an entry the list is left as the caller passed it.
    if (const CWaveDiffsEntry* entry = GetDiffsEntry())
        GetCachedQuestionDifferenceKinds(entry->GetQuestionDiffs(), questionId, volumeId, kinds);
}

void CPageItems::CollectResponseDiffKinds(int responseId, CDiffList& kinds) const
{
    if (const CWaveDiffsEntry* entry = GetDiffsEntry())
        GetCachedModalityDifferenceKinds(entry->GetModalityDiffs(), responseId, kinds);
}

bool CPageItems::RowHasDifferences(int row) const
{
    const CWaveDiffsEntry* entry = GetDiffsEntry();
    const long questionId = m_questions.GetId(row);
    // Rows without a campaign id have no recorded differences to show.
    if (!entry || questionId == CReconRows::kNoId)
        return false;
    const long volumeId = m_questions.GetVolumeId(row);
    // Differences are keyed by the (question, volume) pair, so the same question matched in two
    // volumes is checked per row.
    return entry->GetQuestionDiffs().Count({questionId, volumeId}) > 0;
}

// Cells ---------------------------------------------------------------------------------------

bool CPageItems::IsSourceQuestionCell(const CCellID& cell) const
{
    // Both the column and the row must qualify: a source column on a row without a source question
    // is not a source item.
    return IsItemColumn(EGrid::Questions, cell.col, ESide::Source) &&
           m_questions.HasSource(cell.row);
}

bool CPageItems::IsSourceResponseCell(const CCellID& cell) const
{
    return IsItemColumn(EGrid::Responses, cell.col, ESide::Source) &&
           m_responses.HasSource(cell.row);
}

bool CPageItems::IsCampaignResponseCell(const CCellID& cell) const
{
    return IsItemColumn(EGrid::Responses, cell.col, ESide::Campaign) &&
           GetCampaignResponseAtRow(cell.row);
}

bool CPageItems::IsFreeCampaignResponseCell(const CCellID& cell) const
{
    const CCampaign* campaign = Campaign();
    const CModality* response = GetCampaignResponseAtRow(cell.row);
    // A response taking part in a merge, as master or as child, is excluded from the actions meant
    // for free responses.
    return campaign && response && IsCampaignResponseCell(cell) &&
           !campaign->IsMergeMaster(response->GetModalityId()) &&
           !campaign->IsMergeChild(response->GetModalityId());
}

bool CPageItems::CanRemoveCampaignQuestion(const CCellID& cell) const
{
    const CQuestion* question = GetCampaignQuestionAtRow(cell.row);
    // A question already removed as of the wave cannot be removed again, and only its
    // campaign-side cells offer it.
    return question && !IsDeletedInWave(question->GetDeletionWaveId()) &&
           IsItemColumn(EGrid::Questions, cell.col, ESide::Campaign);
}

bool CPageItems::CanReorderResponses(const CCellID& cell) const
{
    const CQuestion* question = GetCampaignQuestionAtRow(cell.row);
    // Reordering needs both sides of the row matched and a question kind that has responses.
    return question && GetSourceQuestionAtRow(cell.row) && IsQuestionWithResponses(*question) &&
           IsItemColumn(EGrid::Questions, cell.col, ESide::Campaign);
}

bool CPageItems::CanRemoveCampaignResponse(const CCellID& cell) const
{
    const CModality* response = GetCampaignResponseAtRow(cell.row);
    // The response counts as removed when its question is, so it cannot be removed separately.
    return response && !IsResponseRemovedInWave(*response) &&
           IsItemColumn(EGrid::Responses, cell.col, ESide::Campaign);
}
