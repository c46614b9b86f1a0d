/*
 * Checks the question and response matchings that a volume inherits from its parent volume against
 * the volume's own questionnaire, then applies the outcome. The two Collect functions read the
 * inherited pairs from the parent. The two Check functions walk those pairs in code order: they
 * break a pair whose source code is gone, whose types or loop ancestry differ, or whose n-gram
 * score is too low, and they keep the rest while taking the kept positions out of the candidate
 * sets. CBrokenPairs gathers the broken codes and writes the alternating report lines.
 * ApplyInheritedMatchings reads the broken codes held in the volume's question index and in each
 * question's response index, ends those matchings on the parent, and then matches and records the
 * responses of every question the volume still inherits.
 */
#include "reconcile/InheritedMatchingChecks.h"

#include "model/Campaign.h"
#include "model/EditRoutines.h"
#include "model/OptionRecords.h"
#include "model/QuestionKinds.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/MethodTexts.h"
#include "reconcile/NGram.h"
#include "reconcile/ParentSourceItems.h"
#include "reconcile/ReconcileResults.h"
#include "reconcile/ReconcileRun.h"
#include "reconcile/ReconciliationReport.h"
#include "reconcile/ResponseMatching.h"
#include "reconcile/ResponseTextScan.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

namespace pelko_wave {

namespace {

// The score of two texts with the whole n-gram option record: gram length as the options say.
double InheritedNGramScore(const CNGramSettings& settings, const CVolume& volume,
                           const QString& first, const QString& second)
{
    // The third argument is 0 when the volume matches case-sensitively and 1 otherwise; the
    // whitespace handling and the gram length come from the n-gram settings.
    return GetNGramScore(first, second, volume.GetCaseSensitiveMatching() ? 0 : 1,
                         settings.GetIgnoreWhitespace(), settings.GetNGramLength(), 0);
}

bool PassesInheritedNGram(const CNGramSettings& settings, double score)
{
    // The score must be strictly above the threshold fraction: with a threshold of 0.8, a score of
    // 0.8 breaks the pair and a score of 0.81 keeps it.
    return double(settings.GetThresholdFraction()) < score;
}

// The broken pairs of one check and their report lines: each broken line alternates its
// background with the number of pairs broken before it, and so does the closing count.
class CBrokenPairs
{
public:
    // The broken set and the report are borrowed from the caller. report may be null, in which
    // case only the codes and the count are kept. responses selects the Line2 classes instead of
    // the Line1 ones.
    CBrokenPairs(std::set<QString>& broken, QString* report, bool responses)
        : m_broken(broken), m_report(report), m_responses(responses)
    {
    }

    void Break(const QString& code, const QString& line)
    {
        // The line class is chosen before m_count grows, so the first broken pair gets the plain
        // class and the second gets the alternate one.
        if (m_report)
            AppendReportLine(*m_report, LineClass(), line);
        // m_count counts calls rather than distinct codes, so a code broken twice is stored once
        // but counted twice.
        ++m_count;
        m_broken.insert(code);
    }

    // "%d of %d inherited matchings are still valid in this volume" ("is" for one).
    void Finish(unsigned singularId, unsigned pluralId, int inheritedCount) const
    {
        // valid is the inherited count minus the broken pairs: 10 inherited and 3 broken gives "7
        // of 10". Pairs skipped because their campaign item no longer exists are never broken, so
        // they count as valid here.
        const int valid = inheritedCount - m_count;
        // The closing count takes the class that the next broken line would have had, so it
        // continues the alternation; CountTextId chooses the singular or plural id by valid.
        if (m_report)
            AppendReportText(*m_report, LineClass(), CountTextId(valid, singularId, pluralId),
                             valid, inheritedCount);
    }

private:
    const char* LineClass() const
    {
        // Response checks use the Line2 pair of classes and question checks the Line1 pair; an
        // even count takes the plain class.
        if (m_responses)
            return m_count % 2 == 0 ? ReportClass::Line2 : ReportClass::Line2Alt;
        return m_count % 2 == 0 ? ReportClass::Line1 : ReportClass::Line1Alt;
    }

    std::set<QString>& m_broken;
    // Null when no report is written.
    QString* m_report;
    const bool m_responses;
    // Number of Break calls so far; it drives both the alternation and the valid count.
    int m_count = 0;
};

QString SourceResponseShortCaption(const qnr::CModalite& response)
{
    // The text that a source response gives for the short-caption response method; the response
    // check uses it both for the n-gram score and in the report.
    return GetSourceModalityMethodText(response, RESPONSE_METHOD_SHORT_CAPTION);
}

// The campaign ids that the inherited pairs (source code -> id) give the broken source codes.
std::set<int> BrokenIds(const QMap<QString, int>& inherited, const std::set<QString>& broken)
{
    std::set<int> ids;
    // Broken codes that have no inherited pair are skipped. Because the result is a set, an id
    // reached by two codes is kept once.
    for (const QString& code : broken) {
        const auto it = inherited.constFind(code);
        if (it != inherited.constEnd())
            ids.insert(it.value());
    }
    return ids;
}

// The campaign question ids that the volume inherits for the broken source codes: what
// BrokenIds(CollectInheritedQuestionMatchings(volume), broken) gives, each code looked up alone
// instead of collecting every inherited pair.
std::set<int> BrokenQuestionIds(const CVolume& parent, const CVolume& volume,
                                const std::set<QString>& broken)
{
    std::set<int> ids;
    for (const QString& code : broken) {
        int questionId = -1;
        // On success, FindQuestionIdBySource fills questionId. A match to the reserved question is
        // left out, in the same way that CollectInheritedQuestionMatchings drops it.
        if (parent.FindQuestionIdBySource(volume.GetVolumeId(), code, questionId, true) &&
            questionId != RESERVED_QUESTION_ID)
            ids.insert(questionId);
    }
    return ids;
}

} // namespace

QMap<QString, int> CollectInheritedQuestionMatchings(const CVolume& volume)
{
    QMap<QString, int> inherited;
    // A root volume, or a volume without a parent, inherits nothing and gets an empty map.
    const CVolume* parent = volume.IsRoot() ? nullptr : volume.GetParent();
    if (!parent)
        return inherited;
    // The parent fills the map with its pairs for this volume id; the reserved question is then
    // removed in place.
    parent->CollectMatchedSourceCodes(volume.GetVolumeId(), inherited);
    // erase returns the next iterator, so the loop advances by itself only when nothing was
    // erased.
    for (auto it = inherited.begin(); it != inherited.end();) {
        if (it.value() == RESERVED_QUESTION_ID)
            it = inherited.erase(it);
        else
            ++it;
    }
    return inherited;
}

QMap<QString, int> CollectInheritedResponseMatchings(const CVolume& volume, int questionId)
{
    QMap<QString, int> inherited;
    const CVolume* parent = volume.IsRoot() ? nullptr : volume.GetParent();
    if (!parent)
        return inherited;
    // Unlike the question map, this map is not filtered for reserved ids.
    parent->GetModalityIdsBySource(volume.GetVolumeId(), questionId, inherited, true);
    return inherited;
}

void CheckInheritedQuestionMatchings(const SMatchingSettings& matching, const CVolume& volume,
                                     const qnr::CQuestionnaire& questionnaire,
                                     const QMap<QString, int>& inherited, QMap<QString, int>& kept,
                                     const CSourceCodeMap& codeMap,
                                     CPositionSet& campaignCandidates,
                                     CPositionSet& sourceCandidates, std::set<QString>& broken,
                                     QString* report)
{
    // The volume must belong to a campaign, because it is dereferenced without a check. checkTypes
    // is read once; when it is off, differing types never break a pair.
    const CCampaign& campaign = *volume.GetCampaign();
    const bool checkTypes = matching.GetCheckTypes();
    if (report)
        AppendReportText(*report, ReportClass::Section, IDS_CHECKING_INHERITED_MATCHINGS,
                         int(inherited.size()));
    CBrokenPairs brokenPairs(broken, report, false);

    // The tests run in a fixed order: code present, types, loop ancestry, n-gram score. The first
    // test that fails breaks the pair and reports only that reason.
    for (auto it = inherited.constBegin(); it != inherited.constEnd(); ++it) {
        const QString& code = it.key();
        const CQuestion* question = campaign.GetQuestionById(it.value());
        // A pair whose campaign question no longer exists is neither kept nor broken, so it leaves
        // no trace in kept, broken or the candidates.
        if (!question)
            continue;
        // codeMap gives the position of the source code in the volume's questionnaire, or a
        // negative value when the code is gone.
        const int position = codeMap.Find(code);
        if (position < 0) {
            brokenPairs.Break(code,
                              FormatReportText(IDS_QUESTION_CODE_GONE, question->GetShortcut(),
                                               question->GetQuestionId(), code));
            continue;
        }
        const qnr::CQuestion& source = *questionnaire.GetQuestion(position);
        // Both the question type and the element type must agree; either difference alone breaks
        // the pair.
        if (checkTypes && (question->GetQuestionType() != source.GetTypeQuestion() ||
                           question->GetElementType() != source.GetTypeElement())) {
            brokenPairs.Break(
                code, FormatReportText(IDS_QUESTION_TYPES_DIFFER, question->GetShortcut(),
                                       question->GetQuestionId(), source.GetShortcut(), code));
            continue;
        }
        if (!HasSameLoopAncestry(campaign, *question, source)) {
            brokenPairs.Break(
                code, FormatReportText(IDS_QUESTION_LOOPS_DIFFER, question->GetShortcut(),
                                       question->GetQuestionId(), source.GetShortcut(), code));
            continue;
        }
        if (matching.NGram.GetEnableNGramAnalysis()) {
            // With ancestor matching on, the text compared is the shortcut of the parent's source
            // question when one is found. Without one, the campaign question's own shortcut is
            // compared with the source shortcut.
            const qnr::CQuestion* parentSource = volume.GetMatchUsingAncestorValues()
                                                     ? FindParentSourceQuestion(volume, *question)
                                                     : nullptr;
            const QString& first =
                parentSource ? parentSource->GetShortcut() : question->GetShortcut();
            const double score =
                InheritedNGramScore(matching.NGram, volume, first, source.GetShortcut());
            if (!PassesInheritedNGram(matching.NGram, score)) {
                // The report names the parent source question and its code only when its shortcut
                // was the text compared.
                brokenPairs.Break(
                    code,
                    parentSource
                        ? FormatReportText(IDS_QUESTION_PARENT_NGRAM_LOW, question->GetShortcut(),
                                           question->GetQuestionId(), source.GetShortcut(), code,
                                           parentSource->GetShortcut(),
                                           QString::number(parentSource->GetCodeQuestion()), score)
                        : FormatReportText(IDS_QUESTION_NGRAM_LOW, question->GetShortcut(),
                                           question->GetQuestionId(), source.GetShortcut(), code,
                                           score));
                continue;
            }
        }
        // The pairs come in code order: each kept one goes behind those before it.
        kept.insert(kept.cend(), code, question->GetQuestionId());
        // A kept pair removes its campaign question index and its source position from the
        // candidate sets, which hold the items still to be matched.
        campaignCandidates.erase(campaign.GetQuestionIndexById(question->GetQuestionId()));
        sourceCandidates.erase(position);
    }

    brokenPairs.Finish(IDS_QUESTIONS_STILL_VALID_ONE, IDS_QUESTIONS_STILL_VALID,
                       int(inherited.size()));
}

void CheckInheritedResponseMatchings(
    const SMatchingSettings& matching, const CVolume& volume, const CQuestion& campaignQuestion,
    const qnr::CQuestion& sourceQuestion, const QMap<QString, int>& inherited,
    QMap<QString, int>& kept, const CSourceCodeMap& codeMap, CPositionSet& campaignCandidates,
    CPositionSet& sourceCandidates, std::set<QString>& broken, QString* report)
{
    // As with questions, the volume must have a campaign. The display language is read once and
    // serves both the compared captions and the reported ones.
    const CCampaign& campaign = *volume.GetCampaign();
    if (report)
        AppendReportText(*report, ReportClass::Section1, IDS_CHECKING_RESPONSES,
                         int(inherited.size()), campaignQuestion.GetShortcut());
    CBrokenPairs brokenPairs(broken, report, true);
    const int languageId = GetCurrentLanguageId();

    for (auto it = inherited.constBegin(); it != inherited.constEnd(); ++it) {
        const QString& code = it.key();
        const CModality* response = campaign.GetModalityById(it.value());
        // As with questions, a missing campaign response is silently skipped and still counts as
        // valid in the closing count.
        if (!response)
            continue;
        const int position = codeMap.Find(code);
        if (position < 0) {
            brokenPairs.Break(code, FormatReportText(IDS_RESPONSE_CODE_GONE,
                                                     response->GetShortCaption(languageId),
                                                     response->GetModalityId(), code));
            continue;
        }
        // Here codeMap is keyed by the source question's response codes, and position indexes that
        // question's responses.
        const qnr::CModalite& source = *sourceQuestion.GetModalite(position);
        // Response pairs have no type or loop test: only a missing code or, when the analysis is
        // enabled, a low n-gram score can break them.
        if (matching.NGram.GetEnableNGramAnalysis()) {
            // The caption only where it is compared or reported: a kept pair without the n-gram
            // check needs none.
            const QString& caption = response->GetShortCaption(languageId);
            const qnr::CModalite* parentSource =
                volume.GetMatchUsingAncestorValues()
                    ? FindParentSourceModality(volume, campaignQuestion, *response)
                    : nullptr;
            // The caption compared in place, not copied.
            const QString parentCaption =
                parentSource ? SourceResponseShortCaption(*parentSource) : QString();
            // first is the caption of the parent's source response when one was found, and
            // otherwise the campaign response's short caption in the display language.
            const QString& first = parentSource ? parentCaption : caption;
            const QString sourceCaption = SourceResponseShortCaption(source);
            const double score = InheritedNGramScore(matching.NGram, volume, first, sourceCaption);
            // A placeholder caption tells nothing of a drift: the pair stands on its code.
            if (CanCompareCaptions(first, sourceCaption) &&
                !PassesInheritedNGram(matching.NGram, score)) {
                brokenPairs.Break(
                    code,
                    parentSource
                        ? FormatReportText(IDS_RESPONSE_PARENT_NGRAM_LOW, caption,
                                           response->GetModalityId(), sourceCaption, code,
                                           parentCaption, QString::number(parentSource->GetCode()),
                                           score)
                        : FormatReportText(IDS_RESPONSE_NGRAM_LOW, caption,
                                           response->GetModalityId(), sourceCaption, code, score));
                continue;
            }
        }
        kept.insert(kept.cend(), code, response->GetModalityId());
        // FindModalityIndex gives the response's position among the campaign question's responses,
        // which is the space that campaignCandidates uses.
        campaignCandidates.erase(campaignQuestion.FindModalityIndex(response));
        sourceCandidates.erase(position);
    }

    brokenPairs.Finish(IDS_RESPONSES_STILL_VALID_ONE, IDS_RESPONSES_STILL_VALID,
                       int(inherited.size()));
}

void ApplyInheritedMatchings(SReconcileRun& run, CVolume& parent, CVolume& volume, int& items,
                             int total)
{
    CCampaign& campaign = *run.Campaign;
    SReconcileResults& results = *run.Results;
    const CQuestionIndex& index = volume.GetQuestionIndex();
    const qnr::CQuestionnaire& questionnaire = volume.GetQuestionnaire();
    const int volumeId = volume.GetVolumeId();

    // end is the volume id at which the parent's broken matchings are ended: the latest volume
    // before this one, or the parent itself when FindLatestVolumeBefore returns a negative value.
    int end = parent.FindLatestVolumeBefore(volumeId);
    if (end < 0)
        end = parent.GetVolumeId();

    // BrokenInherited holds source codes; they are turned into campaign question ids before the
    // parent ends the matchings.
    if (!index.BrokenInherited.empty()) {
        // In a command-line run, a false answer from BreakQuestionMatchings calls run.Fail with
        // the stop message.
        if (run.CommandLine && !run.BreakQuestionMatchings())
            run.Fail(IDS_BREAK_QUESTIONS_STOP);
        parent.EndQuestionMatchingsAt(end, BrokenQuestionIds(parent, volume, index.BrokenInherited),
                                      results.QuestionEndsBefore, results.QuestionEndsAfter,
                                      results.ModalityEndsBefore, results.ModalityEndsAfter);
    }

    // Collected after the ends above have been set. The keys are campaign question ids and the
    // values are source codes.
    QMap<int, QString> stillInherited;
    parent.CollectQuestionSources(volumeId, stillInherited);
    // items grows by every entry, reserved and unmatched ones included. The step uses integer
    // division: a total of 1000 over 30 items gives 33 per item, and 0 items gives 0.
    items += int(stillInherited.size());
    run.PerItemStep = items > 0 ? total / items : 0;

    // The pairs are gathered first so that the loop below can prefetch entries ahead of the
    // current index.
    std::vector<SResponsePair> pairs;
    pairs.reserve(size_t(stillInherited.size()));
    for (auto it = stillInherited.constBegin(); it != stillInherited.constEnd(); ++it) {
        // The reserved question is skipped, and so is any pair whose campaign question or source
        // code cannot be found.
        if (it.key() == RESERVED_QUESTION_ID)
            continue;
        CQuestion* question = campaign.GetQuestionById(it.key());
        const int position = index.CodeMap.Find(it.value());
        if (question && position >= 0)
            pairs.push_back({it.key(), &it.value(), question, questionnaire.GetQuestion(position)});
    }

    for (size_t i = 0; i < pairs.size(); ++i) {
        PrefetchResponsePairsAhead(pairs, i);
        CQuestion* question = pairs[i].Question;
        const qnr::CQuestion& source = *pairs[i].Source;
        // Captions missing from the campaign question are filled from the source before its
        // responses are matched.
        AddMissingQuestionCaptionsFromSource(*question, source, &results.AddedQuestionCaptions);

        MatchPairResponses(run, volume, *question, source);

        // The response index is read only after MatchPairResponses has run for this pair.
        const CResponseIndex& responses = question->GetResponseIndex();
        if (!responses.BrokenInherited.empty()) {
            if (run.CommandLine && !run.BreakResponseMatchings())
                run.Fail(IDS_BREAK_RESPONSES_STOP);
            // Broken response codes become campaign response ids through the question's inherited
            // response pairs for this volume; codes without a pair are dropped.
            const std::set<int> responseIds =
                BrokenIds(CollectInheritedResponseMatchings(volume, question->GetQuestionId()),
                          responses.BrokenInherited);
            parent.EndModalityMatchingsAt(end, question->GetQuestionId(), responseIds,
                                          results.ModalityEndsBefore, results.ModalityEndsAfter);
        }

        // Recording comes after any broken response matchings have been ended on the parent.
        RecordResponseMatchings(run, volume, *question, source, false);
    }
}

} // namespace pelko_wave
