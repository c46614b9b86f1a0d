/*
 * Builds matching, merging, language and caption records from plain values and returns each one
 * owned by no container. A question or response matching starts at the volume that makes it. Its
 * end is either open or, when the item is removed in a later wave, the last volume of the waves
 * before that removal. EndBeforeRemoval works that end out from the campaign's wave and volume
 * order. EarlierRemoval chooses which removal applies when a response and its question both carry
 * one.
 */
#include "model/RecordMakers.h"

#include "model/Campaign.h"
#include "model/Modality.h"
#include "model/ModelIds.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "model/Wave.h"

namespace pelko_wave {

namespace {

// The end of a matching made in the volume for an item removed as of the wave (NO_WAVE_ID: not
// removed): when that wave comes after the volume's, the last volume of the waves before it, so
// that the item is matched in none of that wave's volumes nor in a later wave's; otherwise the
// open end.
int EndBeforeRemoval(const CVolume& volume, int deletionWaveId)
{
    const CCampaign* campaign = volume.GetCampaign();
    // The end stays open when nothing is removed, when there is no campaign to order waves, or
    // when the removal wave is not after the volume's wave.
    if (deletionWaveId == NO_WAVE_ID || !campaign ||
        !campaign->IsWaveBefore(volume.GetWaveId(), deletionWaveId))
        return OPEN_END_ID;
    // Starting from the volume itself keeps the end from coming before the start. With the removal
    // in wave D and waves A, B and C ending at volumes 3, 7 and 9, a volume 7 gets the end 9.
    int end = volume.GetVolumeId();
    for (int w = 0; w < campaign->GetWaveCount(); ++w) {
        const CWave& wave = *campaign->GetWave(w);
        // Empty waves and waves at or after the removal add nothing.
        if (wave.GetVolumeCount() == 0 || !campaign->IsWaveBefore(wave.GetWaveId(), deletionWaveId))
            continue;
        const int last = wave.GetVolume(wave.GetVolumeCount() - 1)->GetVolumeId();
        // The end only moves to a later volume, so the order in which the waves are listed does
        // not change the result.
        if (campaign->IsVolumeBefore(end, last))
            end = last;
    }
    return end;
}

// The earlier of two removal waves.
int EarlierRemoval(const CCampaign* campaign, int first, int second)
{
    // When second is not before first, equal waves included, first is kept; without a campaign
    // first is always kept.
    return campaign && campaign->IsWaveBefore(second, first) ? second : first;
}

} // namespace

std::unique_ptr<CModalityMerging> MakeModalityMerging(const CModality& master,
                                                      const CModality& child,
                                                      const CVolume& volume)
{
    auto merging = std::make_unique<CModalityMerging>();
    merging->SetMasterModalityId(master.GetModalityId());
    merging->SetChildModalityId(child.GetModalityId());
    merging->SetMergeVolumeId(volume.GetVolumeId());
    return merging;
}

std::unique_ptr<CModalityMatching> MakeModalityMatching(int modalityId, const QString& sourceId,
                                                        const CVolume& volume,
                                                        const CQuestion& question)
{
    auto matching = std::make_unique<CModalityMatching>();
    matching->SetModalityId(modalityId);
    matching->SetQuestionId(question.GetQuestionId());
    matching->SetVolumeId(volume.GetVolumeId());
    matching->SetModalitySourceId(sourceId);
    // The start is the volume itself; the end is worked out from the removal waves below.
    matching->SetStartVolumeId(volume.GetVolumeId());
    // A response goes with its question.
    const CCampaign* campaign = volume.GetCampaign();
    // A response id the campaign does not hold counts as not removed, so only the question's
    // removal applies.
    const CModality* response = campaign ? campaign->GetModalityById(modalityId) : nullptr;
    matching->SetEndVolumeId(EndBeforeRemoval(
        volume, EarlierRemoval(campaign, question.GetDeletionWaveId(),
                               response ? response->GetDeletionWaveId() : NO_WAVE_ID)));
    return matching;
}

std::unique_ptr<CQuestionMatching> MakeQuestionMatching(int questionId, const QString& sourceId,
                                                        const CVolume& volume)
{
    auto matching = std::make_unique<CQuestionMatching>();
    matching->SetQuestionId(questionId);
    matching->SetVolumeId(volume.GetVolumeId());
    matching->SetSourceId(sourceId);
    matching->SetStartVolumeId(volume.GetVolumeId());
    const CCampaign* campaign = volume.GetCampaign();
    // A question id the campaign does not hold, or no campaign, gives the open end.
    const CQuestion* question = campaign ? campaign->GetQuestionById(questionId) : nullptr;
    matching->SetEndVolumeId(
        EndBeforeRemoval(volume, question ? question->GetDeletionWaveId() : NO_WAVE_ID));
    return matching;
}

std::unique_ptr<CLanguage> MakeLanguage(int languageId, int isDefault, const QString& name,
                                        const QString& abbreviation)
{
    auto language = std::make_unique<CLanguage>();
    language->SetLanguageId(languageId);
    language->SetIsDefault(isDefault);
    language->SetLanguageName(name);
    language->SetLanguageAbbreviation(abbreviation);
    return language;
}

std::unique_ptr<CModalityCaption> MakeModalityCaption(int questionId, int modalityId,
                                                      int languageId, const QString& shortCaption)
{
    // The caption carries the question id as well as the response id; only the short caption is
    // set.
    auto caption = std::make_unique<CModalityCaption>();
    caption->SetQuestionId(questionId);
    caption->SetModalityId(modalityId);
    caption->SetLanguageId(languageId);
    caption->SetShortCaption(shortCaption);
    return caption;
}

std::unique_ptr<CQuestionCaption> MakeQuestionCaption(int questionId, int languageId,
                                                      const QString& shortCaption,
                                                      const QString& longCaption)
{
    auto caption = std::make_unique<CQuestionCaption>();
    caption->SetQuestionId(questionId);
    caption->SetLanguageId(languageId);
    caption->SetShortCaption(shortCaption);
    caption->SetLongCaption(longCaption);
    return caption;
}

} // namespace pelko_wave
