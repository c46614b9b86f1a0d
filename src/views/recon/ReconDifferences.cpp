/*
 * Records a matched pair's question and response differences into a wave's entry of the difference
 * cache. It also erases them and keeps the pair's response markers in step. The recorder holds one
 * comparer for every call and decides in its constructor whether response counts are compared.
 * Question differences and markers are keyed by the pair of campaign question id and volume id.
 * Response differences are keyed by the response's id alone.
 */
#include "views/recon/ReconDifferences.h"

#include "model/Modality.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "platform/AppServices.h"
#include "questionnaire/Question.h"
#include "reconcile/DiffsCache.h"
#include "reconcile/DiffsOptions.h"
#include "reconcile/PropertyTexts.h"

using namespace pelko_wave;

CPairDifferences::CPairDifferences(int waveId, CWaveDiffsEntry& entry)
    : m_waveId(waveId), m_entry(entry)
{
    // With no application, or with the kind hidden or disabled, response counts are never
    // compared.
    const IWaveApp* app = GetWaveApp();
    m_comparesResponseCount = app && !app->IsQuestionDiffKindHidden(kQuestionResponseCountId) &&
                              app->GetQuestionDiffsOptions().IsEnabled(kQuestionResponseCountId);
}

void CPairDifferences::ErasePair(const CQuestion& question, int volumeId)
{
    // Erasing the pair's key removes every kind under it, the "Responses" markers included.
    m_entry.GetQuestionDiffs().EraseKey({question.GetQuestionId(), volumeId});
    for (const CModality* response : question.GetModalities())
        m_entry.GetModalityDiffs().EraseKey(response->GetModalityId());
}

bool CPairDifferences::RecordQuestionDifferences(const CVolume& volume, const CQuestion& question,
                                                 const qnr::CQuestion& source)
{
    return CacheQuestionDifferences(m_comparer, question, source, volume.GetVolumeId(),
                                    m_entry.GetQuestionDiffs());
}

bool CPairDifferences::RecordResponseDifferences(
    const CVolume& volume, const CQuestion& question, const qnr::CQuestion& source,
    const std::function<void(const QString& code)>& missing)
{
    const int volumeId = volume.GetVolumeId();
    const CRowMultimap::CKey pair(question.GetQuestionId(), volumeId);
    bool recorded = false;
    // A response with no matching found for this volume records nothing and is not reported as
    // missing.
    for (const CModality* response : question.GetModalities()) {
        const CModalityMatching* matching =
            volume.FindModalityMatchingInherited(response->GetModalityId(), volumeId);
        if (!matching)
            continue;
        const QString& code = matching->GetModalitySourceId();
        const qnr::CModalite* sourceResponse = source.FindModaliteById(code.toInt());
        if (!sourceResponse) {
            // An empty callback is allowed; the missing code is then skipped silently.
            if (missing)
                missing(code);
            continue;
        }
        if (CacheModalityDifferences(m_comparer, *response, *sourceResponse,
                                     m_entry.GetModalityDiffs())) {
            // One marker per differing response. With three responses of which two differ, the
            // pair gets two markers.
            m_entry.GetQuestionDiffs().Insert(pair, kQuestionResponsesId, CDiffInfoPtr());
            recorded = true;
        }
    }
    // Checked even when no response differs, so a count mismatch alone makes the result true.
    if (m_comparesResponseCount && !HasSameResponseCount(m_waveId, volumeId, question, source)) {
        m_entry.GetQuestionDiffs().Insert(pair, kQuestionResponseCountId, CDiffInfoPtr());
        recorded = true;
    }
    return recorded;
}

void SyncResponseDiffMarkers(CWaveDiffsEntry& entry, const CQuestion& question, int volumeId)
{
    int differing = 0;
    // A response counts once, however many differences it has recorded.
    for (const CModality* response : question.GetModalities())
        differing += entry.GetModalityDiffs().Count(response->GetModalityId()) > 0 ? 1 : 0;
    CRowMultimap& store = entry.GetQuestionDiffs();
    const CRowMultimap::CKey pair(question.GetQuestionId(), volumeId);
    // Markers change one at a time until they match. For example, one marker with three differing
    // responses adds two, and four markers with one differing removes three.
    while (store.CountKeyRow(pair, kQuestionResponsesId) < differing)
        store.Insert(pair, kQuestionResponsesId, CDiffInfoPtr());
    while (store.CountKeyRow(pair, kQuestionResponsesId) > differing)
        store.EraseKeyRow(pair, kQuestionResponsesId);
}
