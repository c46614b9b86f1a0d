/*
 * Answers ordering questions between waves and volumes of a campaign and searches the waves for a
 * volume holding a matching of a question or a response. The three order tests are null-tolerant
 * wrappers over the campaign's own queries. Both searches share one template that picks waves by
 * wave order relative to the given volume's wave and leaves the matching test to a lookup lambda.
 * The merge check gathers every reason against merging two responses as bits, so
 * CanMergeModalities only has to test for zero.
 */
#include "model/CampaignOrder.h"

#include "model/Campaign.h"

namespace pelko_wave {

bool IsVolumeBefore(const CCampaign* campaign, int volumeIdA, int volumeIdB)
{
    // A null campaign answers false instead of being dereferenced.
    return campaign && campaign->IsVolumeBefore(volumeIdA, volumeIdB);
}

bool IsWaveBefore(const CCampaign* campaign, int waveIdA, int waveIdB)
{
    return campaign && campaign->IsWaveBefore(waveIdA, waveIdB);
}

bool WaveHasVolume(const CCampaign* campaign, int waveId, int volumeId)
{
    // A null campaign or an unknown wave id both end in false.
    const CWave* wave = campaign ? campaign->FindWave(waveId) : nullptr;
    return wave && wave->FindVolume(volumeId);
}

namespace {

// The first own matching (found by the lookup) of a volume in the waves after the given
// volume's wave, or from its wave on; its StartVolumeID, or -1.
template <typename Lookup>
bool FindMatchedInOtherVolume(const CCampaign& campaign, int volumeId, bool fromItsOwnWave,
                              Lookup lookup, int& startVolumeId)
{
    // Set first so that every false return leaves -1 in the out parameter.
    startVolumeId = -1;
    const CWave* holder = campaign.FindWaveByVolume(volumeId);
    if (!holder)
        return false;
    for (int w = 0; w < campaign.GetWaveCount(); ++w) {
        const CWave* wave = campaign.GetWave(w);
        // Wave order, not array position, picks the waves. With the holder at order 2,
        // fromItsOwnWave searches orders 2, 3, …; otherwise only 3, …. Among the picked waves,
        // array order decides which match is first.
        const bool searched = fromItsOwnWave ? wave->GetWaveOrder() >= holder->GetWaveOrder()
                                             : wave->GetWaveOrder() > holder->GetWaveOrder();
        if (!searched)
            continue;
        for (int v = 0; v < wave->GetVolumeCount(); ++v) {
            const CVolume* volume = wave->GetVolume(v);
            // The given volume is skipped only while its own wave is searched.
            if (fromItsOwnWave && volume->GetVolumeId() == volumeId)
                continue;
            if (const auto* matching = lookup(*volume)) {
                // The result is the StartVolumeID of the matching the lookup returned, not the id
                // of the volume that holds it.
                startVolumeId = matching->GetStartVolumeId();
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool FindQuestionMatchedInOtherVolume(const CCampaign& campaign, int questionId, int volumeId,
                                      int& startVolumeId)
{
    return FindMatchedInOtherVolume(
        campaign, volumeId, true,
        [questionId](const CVolume& volume) { return volume.FindQuestionMatching(questionId); },
        startVolumeId);
}

bool FindModalityMatchedInOtherVolume(const CCampaign& campaign, int modalityId, int volumeId,
                                      int& startVolumeId, bool fromItsOwnWave)
{
    // By default only later waves, and no volume skipped.
    return FindMatchedInOtherVolume(
        campaign, volumeId, fromItsOwnWave,
        [modalityId](const CVolume& volume) { return volume.FindModalityMatching(modalityId); },
        startVolumeId);
}

unsigned MergeModalitiesProblems(const CCampaign& campaign, const CVolume* volume, int modalityIdA,
                                 int modalityIdB)
{
    unsigned problems = 0;
    for (const int id : {modalityIdA, modalityIdB}) {
        // The else-if sets at most one bit per id, and a missing id gets only MergeMissing. One
        // missing id and one merged id give 1 | 2 = 3.
        if (!campaign.ContainsModality(id))
            problems |= MergeMissing;
        else if (campaign.IsMergeMaster(id) || campaign.IsMergeChild(id))
            problems |= MergeAlreadyMerged;
    }
    // Only checked when a volume is given. Both responses must be matched there, by inherited
    // lookup against that volume's own id.
    if (volume && volume->FindModalityMatchingInherited(modalityIdA, volume->GetVolumeId()) &&
        volume->FindModalityMatchingInherited(modalityIdB, volume->GetVolumeId()))
        problems |= MergeBothMatched;
    return problems;
}

bool CanMergeModalities(const CCampaign& campaign, const CVolume* volume, int modalityIdA,
                        int modalityIdB)
{
    // Any single bit forbids the merge.
    return MergeModalitiesProblems(campaign, volume, modalityIdA, modalityIdB) == 0;
}

} // namespace pelko_wave
