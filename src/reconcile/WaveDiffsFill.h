#pragma once

#include <QString>

#include <functional>
#include <set>

// Filling a wave's entry of the difference cache: the one place that records differences into
// the cache. The entry is taken (made when missing); a question is recomputed when the whole wave
// or the question is stale. Recomputing a question erases what the entry holds for it in the
// wave's volumes and for its responses, then, in each volume of the wave that matches it (its
// own matching or one it inherits), records the question's differences under the pair (question
// id, volume id), the differences of each matched response under the response's id with one
// "Responses" marker (26) under the pair per response that differs, and "Response count" (25)
// when that kind is compared and the counts disagree; the question is then fresh. A fill of the
// whole wave clears the whole-wave flag after its pass.

class CCampaignDiffsCache;
class CWaveDiffsEntry;
struct SDifferenceSettings;

namespace pelko_wave {
class CCampaign;
class CQuestion;
class CVolume;
class CWave;
} // namespace pelko_wave

// Whether the wave shows the campaign question: not the reserved one, not appearing after the
// wave's last volume, not removed before the wave.
bool WaveShowsQuestion(const pelko_wave::CCampaign& campaign, const pelko_wave::CWave& wave,
                       const pelko_wave::CQuestion& question);

// A matched source question that its volume's source no longer has.
struct SMissingSourceQuestion
{
    QString VolumeName;
    QString SourceId;
};

struct SWaveDiffsFillOptions
{
    // The questions to bring up to date (the stale ones among them that the wave shows); null for
    // the whole wave.
    const std::set<int>* Questions = nullptr;
    // Told of a matched source response that its volume's source no longer has (the volume, the
    // response's code); the fill goes on without it.
    std::function<void(const pelko_wave::CVolume& volume, const QString& code)> MissingResponse;
    // Set when a matched source question is missing from its volume's source: the fill stops
    // there, the questions before it brought up to date.
    SMissingSourceQuestion* MissingQuestion = nullptr;
};

// Brings the wave's entry up to date, the questions in the order the wave shows them, and returns
// it; null when the campaign has no such wave or a matched source question is missing.
CWaveDiffsEntry* FillWaveDifferences(CCampaignDiffsCache& cache,
                                     const pelko_wave::CCampaign& campaign, int waveId,
                                     const SDifferenceSettings& settings,
                                     const SWaveDiffsFillOptions& options = {});

