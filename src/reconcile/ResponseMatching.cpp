/*
 * Matches the responses of one campaign question to those of a source questionnaire question
 * within a volume, then turns that result into response matchings and new campaign responses.
 * ApplyQuestionMatchings walks the question pairs in the volume's question index. For each pair it
 * adds the question matching, then calls MatchPairResponses, then RecordResponseMatchings, in that
 * order. MatchPairResponses runs a CResponseMatcher, which fills the campaign question's response
 * index: new matchings, broken inherited ones, unmatched responses and unmatched source codes.
 * RecordResponseMatchings reads that same index back. In a command-line run, the run's switches
 * can stop it at either step when something is left new or unmatched.
 */
#include "reconcile/ResponseMatching.h"

#include "model/Campaign.h"
#include "model/CampaignOrder.h"
#include "model/EditRoutines.h"
#include "model/MethodNames.h"
#include "model/OptionRecords.h"
#include "model/ValueTexts.h"
#include "platform/Prefetch.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/CaptionLibraryMatching.h"
#include "reconcile/InheritedMatchingChecks.h"
#include "reconcile/MethodTexts.h"
#include "reconcile/NGram.h"
#include "reconcile/PositionSet.h"
#include "reconcile/RankedScan.h"
#include "reconcile/ReconcileResults.h"
#include "reconcile/ReconcileRun.h"
#include "reconcile/ReconciliationReport.h"
#include "reconcile/ResponseTextScan.h"
#include "reconcile/TextScan.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <QHash>
#include <QList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <vector>

namespace pelko_wave {

namespace {

using PairSink = std::function<void(int campaignPosition, int sourcePosition)>;

// A text made only of decimal digits, with an optional sign or, as a Dimensions category name
// writes a code, an underscore before them ("_7"), written without its sign or underscore and
// leading zeros; empty for any other text.
QString WholeNumberDigits(const QString& text, bool& negative)
{
    // Cleared first so that any text that gives no digits leaves the flag as the caller expects.
    // The caller looks at the flag only when both sides gave digits.
    negative = false;
    qsizetype start = 0;
    // One leading sign or underscore is skipped. For example, "-007" gives start 1 and negative
    // true, and "_07" gives start 1.
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) {
        negative = text[0] == u'-';
        start = 1;
    } else if (!text.isEmpty() && text[0] == u'_') {
        start = 1;
    }
    // An empty text, or a sign or underscore alone, has no digits and counts as no number.
    if (start >= text.size())
        return QString();
    for (qsizetype i = start; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9')
            return QString();
    qsizetype first = start;
    // Leading zeros are dropped but the last digit is kept. "-007" becomes "7", and "000" becomes
    // "0".
    while (first + 1 < text.size() && text[first] == u'0')
        ++first;
    const QString digits = text.mid(first);
    // Zero has no sign, so "-0", "+0" and "_0" all compare equal to "0".
    if (digits == QStringLiteral("0"))
        negative = false;
    return digits;
}

// One run of the response matching for a question pair.
class CResponseMatcher
{
public:
    // m_index is the campaign question's own response index, so everything the run decides lands
    // there for RecordResponseMatchings to read. The settings are held by reference and must
    // outlive the matcher.
    CResponseMatcher(CVolume& volume, CQuestion& campaignQuestion,
                     const qnr::CQuestion& sourceQuestion, int waveId,
                     const SResponseMatchingOptions& options)
        : m_volume(volume), m_campaign(*volume.GetCampaign()), m_question(campaignQuestion),
          m_source(sourceQuestion), m_waveId(waveId),
          m_useCaptionLibraries(options.UseCaptionLibraries), m_textScan(options.TextScan),
          m_settings(options.Matching), m_index(campaignQuestion.GetResponseIndex()),
          m_upperCase(!volume.GetCaseSensitiveMatching()),
          m_threshold(options.Matching.GetMatchingThreshold())
    {
    }

    // Sets up the candidates, checks inherited and existing matchings, runs the strict or
    // non-strict methods, then records the leftovers as unmatched.
    void Run(QString& report, bool reportFlag);

private:
    // Positions index the campaign question's response list and are assumed valid.
    const CModality& CampaignResponse(int position) const
    {
        return *m_question.GetModality(position);
    }
    const qnr::CModalite& SourceResponse(int position) const
    {
        return *m_source.GetModalite(position);
    }
    // The text form of the source code, as stored in NewMatchings and UnmatchedSources.
    QString SourceCode(int position) const { return IntToText(SourceResponse(position).GetCode()); }

    // Stores the pair in NewMatchings (campaign response id to source code), takes both positions
    // out of the member candidate sets and keeps the pair for the report.
    void Record(int campaignPosition, int sourcePosition);

    // The methods, each on the given candidate sets, handing its pairs to the sink.
    void RunInternalCode(CPositionSet& campaignSet, CPositionSet& sourceSet,
                         const PairSink& sink) const;
    void RunEntryCode(CPositionSet& campaignSet, CPositionSet& sourceSet,
                      const PairSink& sink) const;
    void RunOrder(CPositionSet& campaignSet, CPositionSet& sourceSet, const PairSink& sink) const;
    void RunTextScan(int method, CPositionSet& campaignSet, CPositionSet& sourceSet,
                     const PairSink& sink) const;
    void RunMethod(int method, CPositionSet& campaignSet, CPositionSet& sourceSet,
                   const PairSink& sink) const;

    // Strict matching: a pair must satisfy every listed method, in one pass.
    void MatchStrict(const QList<quint32>& methods);
    void MatchRanked(const QList<int>& textMethods);
    // Non-strict matching: each method in list order takes its pairs from what the earlier ones
    // left.
    void MatchNonStrict(const QList<quint32>& methods);
    void DropRepeatedInheritedMatchings();

    // The count of the pairs made (the singular's or the plural's sentence) and each pair.
    void ReportMadePairs(unsigned singularText, unsigned pluralText);
    void ReportUnmatched();
    // Writes nothing when the run writes no lines.
    void Line(const char* classes, const QString& text)
    {
        if (m_report)
            AppendReportLine(*m_report, classes, text);
    }
    template <typename... Args>
    void Line(const char* classes, unsigned stringId, const Args&... args)
    {
        if (m_report)
            AppendReportText(*m_report, classes, stringId, args...);
    }

    CVolume& m_volume;
    CCampaign& m_campaign;
    CQuestion& m_question;
    const qnr::CQuestion& m_source;
    const int m_waveId;
    const bool m_useCaptionLibraries;
    const TextScanMode m_textScan;
    // Refers to the options' settings, which stay alive for the single Run call made on a
    // temporary matcher.
    const SMatchingSettings& m_settings;
    CResponseIndex& m_index;
    const bool m_upperCase;
    const double m_threshold;
    // Null when report lines are not written; every report method checks it.
    QString* m_report = nullptr;

    CPositionSet m_campaignCandidates; // positions among the campaign question's responses
    CPositionSet m_sourceCandidates;   // positions among the source question's responses
    // Source code -> campaign response id of the inherited response matchings.
    QMap<QString, int> m_inherited;
    // The pairs made by the current strict pass or non-strict method; cleared before each so the
    // count line covers that step only.
    QList<std::pair<int, int>> m_made;
};

// Each pair a method finds passes through here, directly or through a strict check.
void CResponseMatcher::Record(int campaignPosition, int sourcePosition)
{
    m_index.NewMatchings.insert(CampaignResponse(campaignPosition).GetModalityId(),
                                SourceCode(sourcePosition));
    m_campaignCandidates.erase(campaignPosition);
    m_sourceCandidates.erase(sourcePosition);
    m_made.append({campaignPosition, sourcePosition});
}

// Pairs a campaign response with the source response that the response's matching names, taken
// from the volume where its question first appeared. A missing appearance volume, a response
// without such a matching, or a code not among the source candidates gives no pair.
void CResponseMatcher::RunInternalCode(CPositionSet& campaignSet, CPositionSet& sourceSet,
                                       const PairSink& sink) const
{
    const CVolume* appearance = m_campaign.FindVolume(m_question.GetAppearanceVolumeId());
    if (!appearance)
        return;
    // The positions are copied because the loop erases from campaignSet.
    const std::vector<int> campaignPositions(campaignSet.begin(), campaignSet.end());
    for (const int c : campaignPositions) {
        const CModalityMatching* matching =
            appearance->FindModalityMatching(CampaignResponse(c).GetModalityId());
        if (!matching)
            continue;
        const int s = m_index.CodeMap.Find(matching->GetModalitySourceId());
        if (s < 0 || !sourceSet.count(s))
            continue;
        campaignSet.erase(c);
        sourceSet.erase(s);
        sink(c, s);
    }
}

// Each campaign candidate, in position order, takes the first source candidate whose entry code
// matches, so an earlier campaign response wins a contested source. The inner loop stops right
// after erasing from the set it walks.
void CResponseMatcher::RunEntryCode(CPositionSet& campaignSet, CPositionSet& sourceSet,
                                    const PairSink& sink) const
{
    const std::vector<int> campaignPositions(campaignSet.begin(), campaignSet.end());
    for (const int c : campaignPositions) {
        for (const int s : sourceSet) {
            if (CheckModalityPairByMethod(m_settings, RESPONSE_METHOD_ENTRY_CODE, m_volume,
                                          m_question, c, m_source, s)) {
                campaignSet.erase(c);
                sourceSet.erase(s);
                sink(c, s);
                break;
            }
        }
    }
}

// Pairs equal positions still free on both sides. For example, campaign {0,2,3} and source {0,1,2}
// give (0,0) and (2,2).
void CResponseMatcher::RunOrder(CPositionSet& campaignSet, CPositionSet& sourceSet,
                                const PairSink& sink) const
{
    const std::vector<int> campaignPositions(campaignSet.begin(), campaignSet.end());
    for (const int c : campaignPositions) {
        if (!sourceSet.count(c))
            continue;
        campaignSet.erase(c);
        sourceSet.erase(c);
        sink(c, c);
    }
}

// Runs a caption or user-data scan over the candidates. The scan answers by campaign response id
// and source code, and the loop below turns these back into positions.
void CResponseMatcher::RunTextScan(int method, CPositionSet& campaignSet, CPositionSet& sourceSet,
                                   const PairSink& sink) const
{
    QList<CModality*> campaignList;
    campaignList.reserve(qsizetype(campaignSet.size()));
    // (response id, position) of the candidates, by id: the pairs come back by response id.
    std::vector<std::pair<int, int>> positionById;
    positionById.reserve(campaignSet.size());
    for (const int c : campaignSet) {
        campaignList.append(m_question.GetModality(c));
        positionById.push_back({m_question.GetModality(c)->GetModalityId(), c});
    }
    // The first candidate of an id keeps it, as a map entered in candidate order would.
    std::stable_sort(positionById.begin(), positionById.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<int> sourceList;
    sourceList.reserve(qsizetype(sourceSet.size()));
    for (const int s : sourceSet)
        sourceList.append(s);
    QMap<int, QString> made;
    // Without any caption library the libraries cannot help: the plain scan runs.
    if (!m_useCaptionLibraries ||
        !MatchResponsesByCaptionLibrary(m_volume, m_settings, m_question, m_source, campaignList,
                                        sourceList, made, method, m_textScan))
        MatchResponsesByText(m_volume, m_settings, m_question, m_source, campaignList, sourceList,
                             made, method, m_textScan);
    // Each made pair is mapped back: the id by binary search in the sorted list, the code through
    // CodeMap.
    for (auto it = made.constBegin(); it != made.constEnd(); ++it) {
        const auto found = std::lower_bound(
            positionById.begin(), positionById.end(), it.key(),
            [](const std::pair<int, int>& entry, int id) { return entry.first < id; });
        // lower_bound on the stably sorted list lands on the first candidate with that id.
        const int c = found != positionById.end() && found->first == it.key() ? found->second : -1;
        const int s = m_index.CodeMap.Find(it.value());
        // A pair whose id is no candidate or whose code is not in the map is dropped.
        if (c < 0 || s < 0)
            continue;
        campaignSet.erase(c);
        sourceSet.erase(s);
        sink(c, s);
    }
}

void CResponseMatcher::RunMethod(int method, CPositionSet& campaignSet, CPositionSet& sourceSet,
                                 const PairSink& sink) const
{
    // A method without a case, such as one this switch does not name, finds no pairs.
    switch (method) {
    case RESPONSE_METHOD_INTERNAL_CODE:
        RunInternalCode(campaignSet, sourceSet, sink);
        break;
    case RESPONSE_METHOD_ENTRY_CODE:
        RunEntryCode(campaignSet, sourceSet, sink);
        break;
    case RESPONSE_METHOD_ORDER:
        RunOrder(campaignSet, sourceSet, sink);
        break;
    case RESPONSE_METHOD_SHORT_CAPTION:
    case RESPONSE_METHOD_USER_DATA:
        RunTextScan(method, campaignSet, sourceSet, sink);
        break;
    default:
        break;
    }
}

// The report gets the strict section heading and the list of methods tried, then the pairs made.
void CResponseMatcher::MatchStrict(const QList<quint32>& methods)
{
    Line(ReportClass::Section, LoadString(IDS_RESPONSES_STRICT));
    Line(ReportClass::Heading1, IDS_TRYING_RESPONSE_METHODS,
         GetResponseMatchingMethodsText(methods).toLower());
    m_made.clear();
    const PairSink record = [this](int c, int s) { Record(c, s); };

    // When any code-based method is listed, one of them proposes pairs and the others check them.
    const bool hasOrder = methods.contains(quint32(RESPONSE_METHOD_ORDER));
    const bool hasEntryCode = methods.contains(quint32(RESPONSE_METHOD_ENTRY_CODE));
    const bool hasInternalCode = methods.contains(quint32(RESPONSE_METHOD_INTERNAL_CODE));
    // The key is order when listed; else entry code when listed without internal code; else
    // internal code. For example, [short caption, entry code, internal code] makes internal code
    // the key, and short caption is not used to check.
    if (hasOrder || hasEntryCode || hasInternalCode) {
        // The key method proposes; the methods after the first list position check.
        const int key = hasOrder                           ? RESPONSE_METHOD_ORDER
                        : hasEntryCode && !hasInternalCode ? RESPONSE_METHOD_ENTRY_CODE
                                                           : RESPONSE_METHOD_INTERNAL_CODE;
        // The key erases from these copies, so a pair rejected by a check leaves both positions in
        // the member sets. Those positions are still not offered again in this pass. Only Record
        // takes accepted pairs out of the member sets.
        CPositionSet campaignCopy = m_campaignCandidates;
        CPositionSet sourceCopy = m_sourceCandidates;
        RunMethod(key, campaignCopy, sourceCopy, [&](int c, int s) {
            // Every method from the second list position on, other than the key, must accept the
            // proposed pair.
            for (qsizetype i = 1; i < methods.size(); ++i) {
                const int method = int(methods[i]);
                if (method != key && !CheckModalityPairByMethod(m_settings, method, m_volume,
                                                                m_question, c, m_source, s))
                    return;
            }
            Record(c, s);
        });
    } else if (methods.size() == 1) {
        RunMethod(int(methods.first()), m_campaignCandidates, m_sourceCandidates, record);
    } else {
        // Several text methods: at most the first two are used. The first ranks and the second
        // checks.
        QList<int> textMethods;
        for (const quint32 method : methods)
            if (IsResponseTextMethod(int(method)) && textMethods.size() < 2)
                textMethods.append(int(method));
        MatchRanked(textMethods);
    }
    ReportMadePairs(IDS_RESPONSE_METHODS_COUNT_ONE, IDS_RESPONSE_METHODS_COUNT);
}

// Builds a ranked scan over the source candidates' texts for the first method. Each campaign
// candidate, in position order, asks it for a source entry that meets the threshold and passes the
// remaining method. An empty list matches nothing.
void CResponseMatcher::MatchRanked(const QList<int>& textMethods)
{
    if (textMethods.isEmpty())
        return;
    const int rankMethod = textMethods.first();
    // Scan entry e stands for source position sourcePositions[e].
    const std::vector<int> sourcePositions(m_sourceCandidates.begin(), m_sourceCandidates.end());
    QStringList sourceTexts;
    for (const int s : sourcePositions)
        sourceTexts.append(GetSourceModalityScanText(SourceResponse(s), rankMethod));
    CRankedScan scan(sourceTexts, MakeTextScanSettings(m_volume, m_settings.NGram, 0, m_textScan),
                     m_threshold);

    const std::vector<int> campaignPositions(m_campaignCandidates.begin(),
                                             m_campaignCandidates.end());
    for (const int c : campaignPositions) {
        const int entry = scan.TakeFirst(
            GetCampaignModalityScanText(m_volume, m_question, CampaignResponse(c), rankMethod),
            [&](int e) {
                return std::all_of(textMethods.begin() + 1, textMethods.end(), [&](int method) {
                    return CheckModalityPairByMethod(m_settings, method, m_volume, m_question, c,
                                                     m_source, sourcePositions[size_t(e)]);
                });
            });
        // A negative entry means no source fits, and the campaign response stays a candidate.
        if (entry >= 0)
            Record(c, sourcePositions[size_t(entry)]);
    }
}

// Every method gets its own heading and count lines, even when it finds nothing.
void CResponseMatcher::MatchNonStrict(const QList<quint32>& methods)
{
    Line(ReportClass::Section, LoadString(IDS_RESPONSES_NON_STRICT));
    for (const quint32 method : methods) {
        Line(ReportClass::Heading1, IDS_TRYING_RESPONSE_METHOD,
             GetResponseMatchingMethodName(method).toLower());
        m_made.clear();
        RunMethod(int(method), m_campaignCandidates, m_sourceCandidates,
                  [this](int c, int s) { Record(c, s); });
        ReportMadePairs(IDS_RESPONSE_METHOD_COUNT_ONE, IDS_RESPONSE_METHOD_COUNT);
    }
}

// Runs only on a non-root volume. m_inherited maps source code to response id, while NewMatchings
// is keyed by response id. For example, inherited "12" to 40 together with new 40 to "12" drops
// the new one and clears "12" from BrokenInherited.
void CResponseMatcher::DropRepeatedInheritedMatchings()
{
    // A new matching that repeats an inherited one (same response, same source code) is no new
    // matching: the inherited one stays in force, so it is no longer broken either.
    for (auto it = m_inherited.constBegin(); it != m_inherited.constEnd(); ++it) {
        const auto made = m_index.NewMatchings.constFind(it.value());
        // The codes are compared ignoring case, so a new matching to a different code for the same
        // response stays.
        if (made == m_index.NewMatchings.constEnd() ||
            made.value().compare(it.key(), Qt::CaseInsensitive) != 0)
            continue;
        m_index.NewMatchings.remove(it.value());
        m_index.BrokenInherited.erase(it.key());
    }
}

// The count line picks the singular or plural text from the number of pairs. Then one line is
// written per pair, with the response's caption and id and the source's caption and code.
void CResponseMatcher::ReportMadePairs(unsigned singularText, unsigned pluralText)
{
    if (!m_report)
        return;
    const int made = int(m_made.size());
    Line(ReportClass::Line2, CountTextId(made, singularText, pluralText), made);
    // Looked up once for all the pairs.
    const QString format = LoadString(IDS_RESPONSE_MATCHED);
    const int languageId = GetCurrentLanguageId();
    for (const auto& [c, s] : m_made) {
        const CModality& response = CampaignResponse(c);
        const qnr::CModalite& source = SourceResponse(s);
        AppendReportText(*m_report, ReportClass::Line3, format,
                         response.GetShortCaption(languageId), response.GetModalityId(),
                         GetSourceModalityMethodText(source, RESPONSE_METHOD_SHORT_CAPTION),
                         source.GetCode());
    }
}

// The unmatched lists go into the index whether or not lines are written. MatchPairResponses and
// RecordResponseMatchings read them.
void CResponseMatcher::ReportUnmatched()
{
    for (const int c : m_campaignCandidates)
        m_index.UnmatchedModalities.append(CampaignResponse(c).GetModalityId());
    for (const int s : m_sourceCandidates)
        m_index.UnmatchedSources.append(SourceCode(s));
    if (!m_report)
        return;
    if (!m_campaignCandidates.empty()) {
        Line(ReportClass::Heading1, LoadString(IDS_UNMATCHED_CAMPAIGN_RESPONSES));
        for (const int c : m_campaignCandidates) {
            const CModality& response = CampaignResponse(c);
            Line(ReportClass::Line2, IDS_UNMATCHED_CAMPAIGN_RESPONSE_LINE,
                 response.GetShortCaption(GetCurrentLanguageId()), response.GetModalityId());
        }
    }
    if (!m_sourceCandidates.empty()) {
        Line(ReportClass::Heading1, LoadString(IDS_UNMATCHED_SOURCE_RESPONSES));
        for (const int s : m_sourceCandidates)
            Line(ReportClass::Line2,

                 IDS_UNMATCHED_SOURCE_RESPONSE_LINE,
                 GetSourceModalityMethodText(SourceResponse(s), RESPONSE_METHOD_SHORT_CAPTION),
                 SourceResponse(s).GetCode());
    }
}

// The order matters. Candidates are built first, then inherited and already-held matchings remove
// theirs, then the methods run, and only the remainder is unmatched.
void CResponseMatcher::Run(QString& report, bool reportFlag)
{
    m_report = reportFlag ? &report : nullptr;
    // Cleared before the code map is filled, so no entry from an earlier run remains.
    m_index.Clear();
    m_sourceCandidates = CPositionSet(m_source.GetNbreModalite());
    m_campaignCandidates = CPositionSet(m_question.GetModalityCount());
    for (int p = 0; p < m_source.GetNbreModalite(); ++p) {
        // Every source response starts as a candidate, reachable by its code.
        m_index.CodeMap.Insert(SourceResponse(p).GetCode(), p);
        m_sourceCandidates.insert(p);
    }
    for (int p = 0; p < m_question.GetModalityCount(); ++p) {
        const CModality& response = CampaignResponse(p);
        const int deletion = response.GetDeletionWaveId();
        // A campaign response is a candidate unless it is deleted, or deleted in this wave or an
        // earlier one. A deletion in a later wave still leaves it a candidate.
        if (!response.IsDeleted() && deletion != m_waveId &&
            !IsWaveBefore(&m_campaign, deletion, m_waveId))
            m_campaignCandidates.insert(p);
    }

    Line(ReportClass::SectionFont, IDS_MATCHING_QUESTION, m_question.GetShortcut(),
         m_question.GetQuestionId());

    QList<quint32> methods = m_volume.GetResponseMatchingMethods();
    // Manual matchings are not made here, and RunMethod has no case for them.
    methods.removeAll(quint32(RESPONSE_METHOD_MANUAL));

    // A root volume inherits nothing: its check finds no pair and says so.
    m_inherited = CollectInheritedResponseMatchings(m_volume, m_question.GetQuestionId());
    QMap<QString, int> kept;
    // Receives both candidate sets, the code map and BrokenInherited, so it runs before any method
    // sees the candidates.
    CheckInheritedResponseMatchings(m_settings, m_volume, m_question, m_source, m_inherited, kept,
                                    m_index.CodeMap, m_campaignCandidates, m_sourceCandidates,
                                    m_index.BrokenInherited, m_report);
    // A response matching the volume holds already (a copy given by a step on a volume above
    // it) stands: neither its response nor its source is matched a second time.
    for (int c = 0; c < m_question.GetModalityCount(); ++c) {
        if (!m_campaignCandidates.count(c))
            continue;
        const CModalityMatching* own =
            m_volume.FindModalityMatching(CampaignResponse(c).GetModalityId());
        // A matching of the same response id held for another question does not count.
        if (!own || own->GetQuestionId() != m_question.GetQuestionId())
            continue;
        m_sourceCandidates.erase(m_index.CodeMap.Find(own->GetModalitySourceId()));
        m_campaignCandidates.erase(c);
    }

    // The volume's strictness decides whether all methods must agree or each method takes pairs in
    // turn.
    if (m_volume.IsMatchingStrict())
        MatchStrict(methods);
    else
        MatchNonStrict(methods);

    if (!m_volume.IsRoot())
        DropRepeatedInheritedMatchings();
    // Runs last, so that the unmatched ones are what every earlier step left.
    ReportUnmatched();
}

} // namespace

// The response's own entry code when it has one. Otherwise its 1-based position, zero-padded to
// the number of digits in the response count, counting one more for don't-know and one more for
// semi-open. For example, 12 responses plus semi-open give 13, a width of 2, and "05" for position
// 4.
QString GetModalityEntryCodeText(const CQuestion& question, int position)
{
    const CModality* response = question.GetModalityAt(position);
    if (response && !response->GetEntryCode().isEmpty())
        return response->GetEntryCode();
    const int count = question.GetModalityCount() + (question.IsDontKnow() ? 1 : 0) +
                      (question.IsSemiOpen() ? 1 : 0);
    // log10(9)+1 truncates to 1 and log10(10)+1 to 2. A count of zero takes width 1, since
    // log10(0) has no finite value.
    const int width = count == 0 ? 1 : int(std::log10(double(count)) + 1.0);
    return QStringLiteral("%1").arg(position + 1, width, 10, QLatin1Char('0'));
}

// Two whole numbers compare by sign and digits, so "07", "_7" and "+7" are equal, and "-0" equals
// "0". Any other pair compares as text, ignoring case.
bool EntryCodesEqual(const QString& a, const QString& b)
{
    bool negativeA = false;
    bool negativeB = false;
    const QString digitsA = WholeNumberDigits(a, negativeA);
    const QString digitsB = WholeNumberDigits(b, negativeB);
    if (!digitsA.isEmpty() && !digitsB.isEmpty())
        return negativeA == negativeB && digitsA == digitsB;
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Says whether a single method accepts one campaign and source response pair. An unknown method
// rejects the pair, so it fails any strict check that uses it.
bool CheckModalityPairByMethod(const SMatchingSettings& settings, int method, const CVolume& volume,
                               const CQuestion& campaignQuestion, int campaignPosition,
                               const qnr::CQuestion& sourceQuestion, int sourcePosition)
{
    const CModality& response = *campaignQuestion.GetModality(campaignPosition);
    const qnr::CModalite& source = *sourceQuestion.GetModalite(sourcePosition);
    switch (method) {
    case RESPONSE_METHOD_INTERNAL_CODE: {
        const CCampaign* campaign = volume.GetCampaign();
        const CVolume* appearance =
            campaign ? campaign->FindVolume(campaignQuestion.GetAppearanceVolumeId()) : nullptr;
        const CModalityMatching* matching =
            appearance ? appearance->FindModalityMatching(response.GetModalityId()) : nullptr;
        return matching && matching->GetModalitySourceId().compare(IntToText(source.GetCode()),
                                                                   Qt::CaseInsensitive) == 0;
    }
    case RESPONSE_METHOD_ENTRY_CODE: {
        // A source response without an entry code is compared by its 1-based position, in the same
        // way the campaign side falls back to its padded position.
        const QString sourceCode =
            source.GetEntryCode().isEmpty() ? IntToText(sourcePosition + 1) : source.GetEntryCode();
        return EntryCodesEqual(GetModalityEntryCodeText(campaignQuestion, campaignPosition),
                               sourceCode);
    }
    case RESPONSE_METHOD_ORDER:
        return campaignPosition == sourcePosition;
    case RESPONSE_METHOD_SHORT_CAPTION:
    case RESPONSE_METHOD_USER_DATA: {
        const QString campaignText =
            GetCampaignModalityMatchText(volume, campaignQuestion, response, method);
        const QString sourceText = GetSourceModalityMethodText(source, method);
        // A placeholder caption cannot say whether the pair holds: it stands on the other
        // methods.
        if (IsResponseCaptionMethod(method) && !CanCompareCaptions(campaignText, sourceText))
            return true;
        // The case flag follows the volume's case-sensitive setting. The last argument is 1 only
        // for the short caption method.
        return IsTextSimilar(settings, campaignText, sourceText,
                             volume.GetCaseSensitiveMatching() ? 0 : 1,
                             method == RESPONSE_METHOD_SHORT_CAPTION ? 1 : 0) != 0;
    }
    default:
        return false;
    }
}

void MatchQuestionResponses(QString& report, CVolume& volume, CQuestion& campaignQuestion,
                            const qnr::CQuestion& sourceQuestion, int waveId,
                            const SResponseMatchingOptions& options)
{
    // The matcher lives only for this run; its result stays in the campaign question's response
    // index.
    CResponseMatcher(volume, campaignQuestion, sourceQuestion, waveId, options)
        .Run(report, options.ReportFlag);
}

// Turns the response index that MatchQuestionResponses filled into matchings owned by the volume,
// fills in missing captions, and creates campaign responses for source codes left unmatched. The
// results keep pointers to what was added.
void RecordResponseMatchings(SReconcileRun& run, CVolume& volume, CQuestion& campaignQuestion,
                             const qnr::CQuestion& sourceQuestion, bool keepSourceCodes)
{
    CCampaign& campaign = *run.Campaign;
    SReconcileResults& results = *run.Results;
    const CResponseIndex& index = campaignQuestion.GetResponseIndex();
    const int volumeId = volume.GetVolumeId();

    for (auto it = index.NewMatchings.constBegin(); it != index.NewMatchings.constEnd(); ++it) {
        std::unique_ptr<CModalityMatching> matching =
            MakeModalityMatching(it.key(), it.value(), volume, campaignQuestion);
        results.ModalityMatchingsMade.append(matching.get());
        volume.AddModalityMatching(std::move(matching));
        CModality* response = campaign.GetModalityById(it.key());
        // A response matched in a volume before the one where it appeared now appears here. Its
        // first earlier volume is recorded only once, while the latest volume is kept in
        // ModalityAppearanceAfter.
        if (response && IsVolumeBefore(&campaign, volumeId, response->GetAppearanceVolumeId())) {
            if (!results.ModalityAppearanceBefore.contains(response))
                results.ModalityAppearanceBefore.insert(response,
                                                        response->GetAppearanceVolumeId());
            response->SetAppearanceVolumeId(volumeId);
            results.ModalityAppearanceAfter.insert(response, volumeId);
        }
    }

    // Covers all of the question's response matchings in this volume, including ones held already,
    // not only those just made.
    QList<CModalityMatching*> matched;
    volume.CollectModalityMatchingsOfQuestion(volumeId, campaignQuestion.GetQuestionId(), matched,
                                              true);
    for (const CModalityMatching* matching : std::as_const(matched)) {
        CModality* response = campaign.GetModalityById(matching->GetModalityId());
        bool ok = false;
        // A source id that does not read as a number names no source response, so no captions are
        // added for it.
        const int code = matching->GetModalitySourceId().toInt(&ok);
        const qnr::CModalite* source = ok ? sourceQuestion.FindModaliteById(code) : nullptr;
        if (response && source)
            AddMissingModalityCaptionsFromSource(campaignQuestion, *response, *source,
                                                 &results.AddedModalityCaptions);
    }

    // Stops before any response is created from an unmatched source code.
    if (run.CommandLine && !run.AllowNewResponses() && !index.UnmatchedSources.isEmpty())
        run.Fail(IDS_NEW_RESPONSES_STOP);

    // Each unmatched source code becomes a new campaign response, owned by the campaign and
    // inserted in the question, together with a matching to that code.
    for (const QString& code : index.UnmatchedSources) {
        const int position = index.CodeMap.Find(code);
        // A code that is not in the map is skipped.
        if (position < 0)
            continue;
        const qnr::CModalite& source = *sourceQuestion.GetModalite(position);
        std::unique_ptr<CModality> created = CreateModalityFromSource(
            campaign, volume, campaignQuestion, source, -1, keepSourceCodes);
        CModality* response = created.get();
        campaign.AddModality(std::move(created));
        campaignQuestion.InsertModality(response);
        results.CreatedModalities.append(response);
        AddModalityCaptionsFromSource(campaignQuestion, *response, source);
        std::unique_ptr<CModalityMatching> matching =
            MakeModalityMatching(response->GetModalityId(), code, volume, campaignQuestion);
        results.ModalityMatchingsMade.append(matching.get());
        volume.AddModalityMatching(std::move(matching));
    }
}

// Runs the response matching for one question pair, advances the progress window, and in a
// command-line run stops when campaign responses stay unmatched unless that is allowed.
void MatchPairResponses(SReconcileRun& run, CVolume& volume, CQuestion& campaignQuestion,
                        const qnr::CQuestion& sourceQuestion)
{
    // The responses are matched when either side has any: a campaign question that had none
    // still takes the source's responses as new ones.
    campaignQuestion.ClearResponseIndex();
    if (campaignQuestion.GetModalityCount() == 0 && sourceQuestion.GetNbreModalite() == 0)
        return;
    SResponseMatchingOptions options;
    options.UseCaptionLibraries = run.UseCaptionLibraries;
    options.ReportFlag = run.ReportFlag;
    options.TextScan = run.TextScan;
    // The run's options are copied into the matcher's options for this one call.
    options.Matching = run.Matching;
    // The lines go straight into the run's report (none without the report flag).
    MatchQuestionResponses(*run.Report, volume, campaignQuestion, sourceQuestion,
                           run.Wave->GetWaveId(), options);
    // The progress window advances once per question pair, whether or not lines are written.
    run.Advance(run.PerItemStep);

    if (run.CommandLine && !run.IgnoreUnmatchedResponses() &&
        !campaignQuestion.GetResponseIndex().UnmatchedModalities.isEmpty())
        run.Fail(IDS_UNMATCHED_RESPONSES_STOP);
}

// Asks for the response texts of pairs further along the list, at the leads given by
// kResponseTextReadLeads, so that later pairs find them ready.
void PrefetchResponsePairsAhead(const std::vector<SResponsePair>& pairs, size_t position)
{
    const int languageId = GetCurrentLanguageId();
    PrefetchAhead(position, pairs.size(), kResponseTextReadLeads,
                  [&](size_t ahead, EResponseTextRead read) {
                      PrefetchResponseTexts(*pairs[ahead].Question, languageId, read);
                      PrefetchResponseTexts(*pairs[ahead].Source, read);
                  });
}

// Carries out the question matchings of the volume's index. Each pair gets its question matching
// and any appearance or caption updates, then its responses are matched and recorded.
void ApplyQuestionMatchings(SReconcileRun& run, CVolume& volume)
{
    CCampaign& campaign = *run.Campaign;
    SReconcileResults& results = *run.Results;
    const CQuestionIndex& index = volume.GetQuestionIndex();
    const qnr::CQuestionnaire& questionnaire = volume.GetQuestionnaire();
    const int volumeId = volume.GetVolumeId();

    // The pairs whose question and source question are both there, in the index's order. Each
    // source response of theirs gives one response matching at most: the volume's index
    // reaches their ids from the start.
    std::vector<SResponsePair> pairs;
    pairs.reserve(size_t(index.NewMatchings.size()));
    qsizetype responseCount = 0;
    // NewMatchings maps campaign question id to source code, and CodeMap gives the source
    // question's place in the questionnaire.
    for (auto it = index.NewMatchings.constBegin(); it != index.NewMatchings.constEnd(); ++it) {
        const int position = index.CodeMap.Find(it.value());
        // A code not found in the questionnaire gives no pair.
        if (position < 0)
            continue;
        const qnr::CQuestion* source = questionnaire.GetQuestion(position);
        // Counted before the campaign question is looked up, so the reservation below also covers
        // pairs whose question is not found.
        responseCount += source->GetNbreModalite();
        if (CQuestion* question = campaign.GetQuestionById(it.key()))
            pairs.push_back({it.key(), &it.value(), question, source});
    }
    // Room is reserved for one response matching per source response and one question matching per
    // index entry.
    volume.ReserveModalityMatchings(int(responseCount), int(index.NewMatchings.size()));

    for (size_t i = 0; i < pairs.size(); ++i) {
        // Issued before the pair's own work, so the reads ahead overlap with it.
        PrefetchResponsePairsAhead(pairs, i);
        const SResponsePair& pair = pairs[i];
        CQuestion* question = pair.Question;
        const qnr::CQuestion& source = *pair.Source;

        std::unique_ptr<CQuestionMatching> matching =
            MakeQuestionMatching(pair.QuestionId, *pair.Code, volume);
        results.QuestionMatchingsMade.append(matching.get());
        volume.AddQuestionMatching(std::move(matching));

        // Same rule as for responses: the question now appears in this earlier volume, and its
        // first earlier appearance is recorded only once.
        if (IsVolumeBefore(&campaign, volumeId, question->GetAppearanceVolumeId())) {
            if (!results.QuestionAppearanceBefore.contains(question))
                results.QuestionAppearanceBefore.insert(question,
                                                        question->GetAppearanceVolumeId());
            question->SetAppearanceVolumeId(volumeId);
            results.QuestionAppearanceAfter.insert(question, volumeId);
        }

        AddMissingQuestionCaptionsFromSource(*question, source, &results.AddedQuestionCaptions);

        // Must come before RecordResponseMatchings, which reads the response index that this call
        // fills.
        MatchPairResponses(run, volume, *question, source);
        RecordResponseMatchings(run, volume, *question, source, run.KeepSourceCodes);
    }
}

} // namespace pelko_wave
