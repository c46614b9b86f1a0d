#pragma once

#include "reconcile/MatchingSettings.h"
#include "reconcile/TextScanIndex.h"

#include <QString>
#include <vector>

// Pairs the responses of one source question with the responses of the campaign question it is
// matched to, by the volume's ordered response matching methods, strictly or by first success,
// and writes the question's response section of the report. The pairs and what is left go into
// the campaign question's response look-up record; applying a volume's question matchings then
// makes them campaign matchings and creates the missing campaign responses.

namespace qnr {
class CModalite;
class CQuestion;
} // namespace qnr

namespace pelko_wave {

class CModality;
class CQuestion;
class CVolume;
struct SReconcileRun;

struct SResponseMatchingOptions
{
    // The short-caption and user-data methods also match through the response caption
    // libraries of the matching settings.
    bool UseCaptionLibraries = false;
    // Whether report lines are written.
    bool ReportFlag = false;
    TextScanMode TextScan = TextScanMode::Indexed;
    SMatchingSettings Matching;
};

// Fills the campaign question's response look-up record (emptied first), and appends its lines
// to the report when the options ask for lines.
void MatchQuestionResponses(QString& report, CVolume& volume, CQuestion& campaignQuestion,
                            const qnr::CQuestion& sourceQuestion, int waveId,
                            const SResponseMatchingOptions& options);

// The text of a campaign response's entry code as response matching compares it: its entry
// code, or when it has none its position in the question + 1, zero-padded to the width of the
// question's response count (a "don't know" and a semi-open answer counted too).
QString GetModalityEntryCodeText(const CQuestion& question, int position);
// Whether two entry codes are the same: as numbers when both are whole numbers ("01" equals
// "1"), otherwise as texts ignoring case. An underscore followed by digits is the number of the
// digits ("_1" equals "1" and "01"): a Dimensions category name cannot start with a digit, so
// the answer that a Triple-S file codes 1 is the category "_1" there.
bool EntryCodesEqual(const QString& a, const QString& b);

// Whether the campaign response and the source response agree by one method: internal code,
// entry code, order (the same position in their questions), short caption or user data. The
// short caption agrees when either caption is a placeholder (made only of insertion markers),
// which tells nothing.
bool CheckModalityPairByMethod(const SMatchingSettings& settings, int method, const CVolume& volume,
                               const CQuestion& campaignQuestion, int campaignPosition,
                               const qnr::CQuestion& sourceQuestion, int sourcePosition);

// Matches the responses of a question pair of the run (when either side has any): the question's
// look-up record is filled, the lines go into the run's report and the progress advances. In a
// command-line run without the switch that ignores unmatched responses, stops the run when
// campaign responses are left unmatched.
void MatchPairResponses(SReconcileRun& run, CVolume& volume, CQuestion& campaignQuestion,
                        const qnr::CQuestion& sourceQuestion);

// A question pair of a loop that matches the responses of many in turn: the campaign question's
// id and the source code of the matching, and both questions.
struct SResponsePair
{
    int QuestionId = -1;
    const QString* Code = nullptr;
    CQuestion* Question = nullptr;
    const qnr::CQuestion* Source = nullptr;
};
// Called by such a loop before the pair at the position: starts the reads of the responses and
// their texts of the pairs a few ahead (see PrefetchResponseTexts), which lie apart in memory.
void PrefetchResponsePairsAhead(const std::vector<SResponsePair>& pairs, size_t position);

// The driver's step: makes a campaign matching of every new question matching of the volume and
// matches the responses of each.
void ApplyQuestionMatchings(SReconcileRun& run, CVolume& volume);

// After a question's responses were matched: makes the new response matchings, brings the
// captions of every response matched in the volume up to date, and turns the source responses
// left over into campaign responses. In a command-line run without the switch that allows new
// responses, stops the run when there are any.
void RecordResponseMatchings(SReconcileRun& run, CVolume& volume, CQuestion& campaignQuestion,
                             const qnr::CQuestion& sourceQuestion, bool keepSourceCodes);

} // namespace pelko_wave
