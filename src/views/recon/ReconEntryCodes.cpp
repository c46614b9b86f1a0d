/*
 * Builds the entry-code texts of the response grid. A campaign response shows its own code when it
 * has one; otherwise it shows its 1-based rank among the question's live responses, padded to the
 * digit width of their count. A source response gets a zero-padded number the same way.
 */
#include "views/recon/ReconEntryCodes.h"

#include "model/Campaign.h"
#include "platform/FormatString.h"
#include "questionnaire/Question.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

using namespace pelko_wave;

namespace {

// The digits of the count: 1 for 0.
int DigitsOf(int count)
{
    int digits = 1;
    // The loop divides by ten until one digit is left. For 12, the loop sees 12 and then 1, so it
    // returns 2; any count below 10 gives 1.
    for (int rest = count; rest >= 10; rest /= 10)
        ++digits;
    return digits;
}

} // namespace

QString EntryCodeText(const CCampaign& campaign, int waveId, const CQuestion* question,
                      const CModality* response)
{
    if (!response)
        return LoadString(IDS_NOT_MATCHED);
    if (!response->GetEntryCode().isEmpty())
        return FormatString(LoadString(IDS_ENTRY_CODE), {response->GetEntryCode()});
    int count = 0;
    int before = 0;
    if (question) {
        for (const CModality* other : question->GetModalities()) {
            // Only responses for which the campaign puts waveId before their deletion wave are
            // counted and ranked.
            if (!campaign.IsWaveBefore(waveId, other->GetDeletionWaveId()))
                continue;
            ++count;
            // The response is not counted before itself, so the rank is before + 1.
            if (other->GetModalityOrder() < response->GetModalityOrder())
                ++before;
        }
        // The don't-know and semi-open answers widen the count but never shift the rank.
        count += (question->IsDontKnow() ? 1 : 0) + (question->IsSemiOpen() ? 1 : 0);
    }
    return FormatString(LoadString(IDS_GENERATED_ENTRY_CODE), {DigitsOf(count), before + 1});
}

QString SourceEntryCodeNumber(const qnr::CQuestion& question, int index)
{
    const int count =
        question.GetNbreModalite() + question.EstSemiOuverte() + question.EstNonReponse();
    // The "*" takes the width from DigitsOf. With a count of 12 and index 4, this gives "05".
    return QString::asprintf("%0*d", DigitsOf(count), index + 1);
}
