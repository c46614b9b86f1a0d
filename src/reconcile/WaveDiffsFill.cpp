/*
 * Computes, for one wave, the cached differences between campaign questions and the source
 * questions they are matched to. CWaveFiller first keeps the wave's volumes whose questionnaire
 * can be loaded, then lists the questions the wave shows in (order, id) order. For each question,
 * Fill looks up the matching in every kept volume and, when the question is stale, erases its old
 * records and rebuilds them through Record. FillWaveDifferences runs the filler question by
 * question, stops at the first missing source question, and clears the whole-wave flag only after
 * a full pass over the whole wave.
 */
#include "reconcile/WaveDiffsFill.h"

#include "model/Campaign.h"
#include "model/Matchings.h"
#include "model/Modality.h"
#include "model/ModelHelpers.h"
#include "model/Question.h"
#include "model/QuestionnaireLoading.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/Differences.h"
#include "reconcile/DiffsCache.h"
#include "reconcile/PropertyCaptions.h"
#include "reconcile/PropertyTexts.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace pelko_wave;

bool WaveShowsQuestion(const CCampaign& campaign, const CWave& wave, const CQuestion& question)
{
    const int count = wave.GetVolumeCount();
    // The wave's last volume is the reference for appearance; a wave with no volumes passes -1 on
    // as is.
    const int referenceVolumeId = count > 0 ? wave.GetVolume(count - 1)->GetVolumeId() : -1;
    return !campaign.IsReservedQuestion(&question) &&
           !campaign.IsVolumeBefore(referenceVolumeId, question.GetAppearanceVolumeId()) &&
           !campaign.IsWaveBefore(question.GetDeletionWaveId(), wave.GetWaveId());
}

namespace {

class CWaveFiller
{
public:
    CWaveFiller(const CCampaign& campaign, const CWave& wave, CWaveDiffsEntry& entry,
                const SDifferenceSettings& settings, const SWaveDiffsFillOptions& options)
        : m_campaign(campaign), m_wave(wave), m_entry(entry), m_comparer(settings),
          m_comparesResponseCount(settings.ComparesResponseCount()), m_options(options)
    {
        // A source that cannot be read has nothing to compare with.
        m_volumes.reserve(size_t(wave.GetVolumeCount()));
        // Only these readable volumes are checked and recorded, while Erase still walks every
        // volume of the wave, so a stale question's old records in an unreadable volume are
        // cleared and not rebuilt.
        for (int v = 0; v < wave.GetVolumeCount(); ++v)
            if (CVolume* volume = wave.GetVolume(v); EnsureVolumeQuestionnaire(*volume))
                m_volumes.push_back(volume);
    }

    // The questions of the fill as the wave shows them, ordered by (order, id).
    std::vector<const CQuestion*> Questions() const
    {
        std::vector<std::pair<int, int>> shown;
        // Ids the campaign does not know, and questions the wave does not show, are dropped
        // without notice.
        const auto add = [&](const CQuestion* question) {
            if (question && WaveShowsQuestion(m_campaign, m_wave, *question))
                shown.emplace_back(question->GetOrder(), question->GetQuestionId());
        };
        if (m_options.Questions) {
            for (const int id : *m_options.Questions)
                add(m_campaign.GetQuestionById(id));
        } else {
            shown.reserve(size_t(m_campaign.GetQuestionCount()));
            for (int i = 0; i < m_campaign.GetQuestionCount(); ++i)
                add(m_campaign.GetQuestion(i));
        }
        // The pairs sort by order and then by id, so (2, 7) and (1, 9) give question 9 before
        // question 7.
        std::sort(shown.begin(), shown.end());
        // Removes repeated (order, id) pairs, which come from a question listed more than once in
        // the campaign's array.
        shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
        std::vector<const CQuestion*> questions;
        questions.reserve(shown.size());
        for (const auto& [order, id] : shown)
            questions.push_back(m_campaign.GetQuestionById(id));
        return questions;
    }

    // Brings the question up to date when it is stale; false when a matched source question is
    // missing. Every matched source question is looked for, stale or not, so that a fill stops at
    // the same question whichever of them are stale.
    bool Fill(const CQuestion& question, bool wholeWave)
    {
        const int questionId = question.GetQuestionId();
        // A whole-wave fill rebuilds every question, whatever its own flag says.
        const bool stale = wholeWave || m_entry.IsQuestionInvalid(questionId);
        if (stale)
            Erase(question);
        // The volumes are still walked when the question is fresh, only to look for a missing
        // source question.
        for (const CVolume* read : m_volumes) {
            const CVolume& volume = *read;
            const CQuestionMatching* matching =
                volume.FindQuestionMatchingInherited(questionId, volume.GetVolumeId());
            if (!matching)
                continue;
            const qnr::CQuestion* source =
                volume.GetQuestionnaire().FindQuestionById(matching->GetSourceId().toInt());
            if (!source) {
                if (m_options.MissingQuestion)
                    *m_options.MissingQuestion = {volume.GetName(), matching->GetSourceId()};
                // Returning here skips ValidateQuestion, so the question stays stale. Its records,
                // already erased when it was stale, stay empty until a later fill.
                return false;
            }
            if (stale)
                Record(question, volume, *source);
        }
        // The question is marked fresh only after every readable volume has been recorded.
        if (stale)
            m_entry.ValidateQuestion(questionId);
        return true;
    }

private:
    // Erases what the entry holds for the question in the wave's volumes and for its responses.
    void Erase(const CQuestion& question)
    {
        // Each entry is erased under the (question id, volume id) key, and the responses under
        // their own ids.
        for (int v = 0; v < m_wave.GetVolumeCount(); ++v)
            m_entry.GetQuestionDiffs().EraseKey(
                {question.GetQuestionId(), m_wave.GetVolume(v)->GetVolumeId()});
        for (const CModality* response : question.GetModalities())
            m_entry.GetModalityDiffs().EraseKey(response->GetModalityId());
    }

    void Record(const CQuestion& question, const CVolume& volume, const qnr::CQuestion& source)
    {
        const int volumeId = volume.GetVolumeId();
        CacheQuestionDifferences(m_comparer, question, source, volumeId,
                                 m_entry.GetQuestionDiffs());
        // The response markers and the response-count marker below are stored under this same pair
        // as the question's own differences.
        const CRowMultimap::CKey pair(question.GetQuestionId(), volumeId);
        for (const CModality* response : question.GetModalities()) {
            const CModalityMatching* matching =
                volume.FindModalityMatchingInherited(response->GetModalityId(), volumeId);
            if (!matching)
                continue;
            const QString& code = matching->GetModalitySourceId();
            const qnr::CModalite* sourceResponse = source.FindModaliteById(code.toInt());
            if (!sourceResponse) {
                if (m_options.MissingResponse)
                    m_options.MissingResponse(volume, code);
                continue;
            }
            // A true result from CacheModalityDifferences counts as the response differing, and
            // each such response adds a marker with no diff info.
            if (CacheModalityDifferences(m_comparer, *response, *sourceResponse,
                                         m_entry.GetModalityDiffs()))
                m_entry.GetQuestionDiffs().Insert(pair, kQuestionResponsesId, CDiffInfoPtr());
        }
        // The counts are compared through the wave's own campaign and wave id.
        if (m_comparesResponseCount &&
            !HasSameResponseCount(m_wave.GetCampaign(), m_wave.GetWaveId(), volumeId, question,
                                  source))
            m_entry.GetQuestionDiffs().Insert(pair, kQuestionResponseCountId, CDiffInfoPtr());
    }

    const CCampaign& m_campaign;
    const CWave& m_wave;
    CWaveDiffsEntry& m_entry;
    const CDifferenceComparer m_comparer;
    const bool m_comparesResponseCount;
    const SWaveDiffsFillOptions& m_options;
    // The readable volumes, in the wave's order.
    std::vector<const CVolume*> m_volumes;
};

} // namespace

CWaveDiffsEntry* FillWaveDifferences(CCampaignDiffsCache& cache, const CCampaign& campaign,
                                     int waveId, const SDifferenceSettings& settings,
                                     const SWaveDiffsFillOptions& options)
{
    CWave* wave = campaign.FindWave(waveId);
    if (!wave)
        return nullptr;
    CWaveDiffsEntry* entry = cache.GetWaveEntry(waveId, true);
    // The flag is read once, before any question is filled, and applies to every question in this
    // call.
    const bool wholeWave = entry->IsWholeWaveInvalid();
    CWaveFiller filler(campaign, *wave, *entry, settings, options);
    for (const CQuestion* question : filler.Questions())
        if (!filler.Fill(*question, wholeWave))
            return nullptr;
    // A fill of only some questions, or one that stopped early by returning above, leaves the
    // whole-wave flag set, so the next full fill rebuilds everything.
    if (!options.Questions)
        entry->SetWholeWaveInvalid(false);
    return entry;
}
