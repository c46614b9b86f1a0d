#include "reconcile/QuestionMatching.h"

#include "model/Campaign.h"
#include "model/CampaignOrder.h"
#include "model/EditRoutines.h"
#include "model/MethodNames.h"
#include "model/OptionRecords.h"
#include "model/QuestionKinds.h"
#include "model/ValueTexts.h"
#include "platform/Prefetch.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/InheritedMatchingChecks.h"
#include "reconcile/MethodTexts.h"
#include "reconcile/NGram.h"
#include "reconcile/NewQuestionPlacement.h"
#include "reconcile/PositionSet.h"
#include "reconcile/QueryGramCache.h"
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
#include <QSet>
#include <algorithm>
#include <deque>
#include <functional>
#include <set>
#include <vector>

namespace pelko_wave {

namespace {

QString SourceCode(const qnr::CQuestion& question)
{
    return IntToText(question.GetCodeQuestion());
}

// Calls visit(i) for each i from 0 to count - 1, and before it prefetch(i + kLead) while there is
// one: a pass over questions that lie apart in memory starts reading each a few turns ahead.
template <typename Prefetch, typename Visit>
void VisitReadingAhead(size_t count, const Prefetch& prefetch, const Visit& visit)
{
    constexpr size_t kLead = 8;
    for (size_t i = 0; i < count; ++i) {
        if (i + kLead < count)
            prefetch(i + kLead);
        visit(i);
    }
}

// Pairs proposed by a method: the campaign question position and the source position.
using PairSink = std::function<void(int campaignPosition, int sourcePosition)>;

// One run of the question matching for a volume.
class CQuestionMatcher
{
public:
    CQuestionMatcher(CVolume& volume, CCampaign& campaign, int waveId, TextScanMode textScan,
                     const SMatchingSettings& settings, CQueryGramCache* queryGrams)
        : m_volume(volume), m_campaign(campaign), m_waveId(waveId), m_textScan(textScan),
          m_settings(settings), m_queryGrams(queryGrams),
          m_questionnaire(volume.GetQuestionnaire()), m_index(volume.GetQuestionIndex()),
          m_upperCase(!volume.GetCaseSensitiveMatching()), m_checkTypes(settings.GetCheckTypes()),
          m_threshold(settings.GetMatchingThreshold())
    {
    }

    void Run(QString& report, const SQuestionMatchingOptions& options);

private:
    void CollectCandidates(bool reconcileUnmatchedOnly);
    bool IsCampaignCandidate(const CQuestion& question) const;

    // Records a pair: both look-up maps, the list of this step's pairs, and both leave the
    // candidates.
    void Record(int campaignPosition, int sourcePosition);

    bool SameLoopAncestry(int campaignPosition, int sourcePosition) const
    {
        return m_campaignLoops[size_t(campaignPosition)] == m_sourceLoops[size_t(sourcePosition)] &&
               LoopsAllow(campaignPosition, sourcePosition);
    }
    // Whether the pairs known so far let the campaign question lie inside the campaign loop that
    // the volume matches to the source question's loop: the campaign loop paired to another
    // source loop, or the source loop to another campaign loop, forbid it; a loop removed as of
    // the wave, matched nowhere, forbids nothing. Pairs whose loops are not paired yet are
    // settled once the methods are done (EndPairsAcrossLoops).
    bool LoopsAllow(int campaignPosition, int sourcePosition) const;
    // Whether the pair's loops are paired to each other (or neither lies inside a loop, or the
    // campaign loop is removed as of the wave).
    bool LoopsPaired(int campaignPosition, int sourcePosition) const;
    // Marks a pair the volume holds or will hold: of the kind given.
    void MarkPaired(int campaignPosition, int sourcePosition, char kind);
    // Takes back the inherited and new pairs whose campaign question lies inside a loop that the
    // volume does not match to its source question's loop, in campaign order, so that a loop
    // taken back takes the questions inside it along: an inherited one ends, a new one is not
    // made, and both questions are left unmatched. Whether it took back any.
    bool EndPairsAcrossLoops();
    // The volume's methods on the candidates left.
    void RunMethods();
    // The methods once more after pairs across loops were taken back, on the candidates left
    // inside loops.
    void RunMethodsInsideLoops();
    bool SameTypes(const CQuestion& question, const qnr::CQuestion& source) const
    {
        return question.GetQuestionType() == source.GetTypeQuestion() &&
               question.GetElementType() == source.GetTypeElement();
    }

    // The methods, each on the given candidate sets, handing its pairs to the sink.
    void RunInternalCode(CPositionSet& campaignSet, CPositionSet& sourceSet,
                         const PairSink& sink) const;
    void RunTextScan(int method, CPositionSet& campaignSet, CPositionSet& sourceSet,
                     const PairSink& sink) const;
    void RunMethod(int method);
    // The method's text of each campaign question at the positions, and its grams where the run
    // keeps them, read in one pass before the scan (which, between two questions, reads far
    // more), so that the reads of several questions, far apart in memory, overlap. The texts are
    // read where the questions keep them: they stay as they are while the questions are matched.
    struct SCampaignTexts
    {
        std::vector<const QString*> Texts;
        std::deque<QString> Made; // the texts no question keeps (parent source texts)
        std::vector<CTextScanIndex::SQueryGrams> Grams; // empty when the run keeps none
        const QString& TextAt(size_t i) const { return *Texts[i]; }
        // The grams of the text at a position in the list, when kept.
        const CTextScanIndex::SQueryGrams* GramsAt(size_t i) const
        {
            return Grams.empty() ? nullptr : &Grams[i];
        }
    };
    SCampaignTexts CampaignMatchTexts(int method, const std::vector<int>& campaignPositions,
                                      const CTextScanIndex::SSettings& settings) const;

    void MatchStrict(const QList<quint32>& methods);
    void MatchRanked(const QList<int>& textMethods);
    void MatchNonStrict(const QList<quint32>& methods);

    // The count of the pairs made (the singular's or the plural's sentence) and each pair.
    void ReportMadePairs(unsigned singularText, unsigned pluralText);
    void ReportUnmatched();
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
    const int m_waveId;
    const TextScanMode m_textScan;
    const SMatchingSettings& m_settings;
    CQueryGramCache* m_queryGrams;
    const qnr::CQuestionnaire& m_questionnaire;
    CQuestionIndex& m_index;
    const bool m_upperCase;
    const bool m_checkTypes;
    const double m_threshold;
    QString* m_report = nullptr;

    CPositionSet m_campaignCandidates; // positions in the campaign's question array
    CPositionSet m_sourceCandidates;   // positions in the questionnaire
    // The candidates as collected, before any pair was made: a pair taken back gives back only
    // what was a candidate (an inherited pair may hold a question no method may pair).
    CPositionSet m_campaignCollected;
    CPositionSet m_sourceCollected;
    // Whether each campaign question and each source question lies inside some loop.
    std::vector<uint32_t> m_campaignLoops;
    std::vector<uint32_t> m_sourceLoops;
    // The position of the loop that most nearly encloses each campaign and each source question;
    // -1 for none.
    std::vector<int> m_campaignEnclosing;
    std::vector<int> m_sourceEnclosing;
    // The pairs the volume holds or will hold once the run is done, both ways by position (-1:
    // none), and the kind of each campaign question's pair.
    enum EPairKind : char
    {
        PairNone,
        PairStanding, // a matching the volume holds that the run keeps as it is
        PairInherited,
        PairNew
    };
    std::vector<int> m_campaignPaired;
    std::vector<int> m_sourcePaired;
    std::vector<char> m_pairKind;
    // The pairs of the current step, in the order they were made.
    QList<std::pair<int, int>> m_made;
};

bool CQuestionMatcher::IsCampaignCandidate(const CQuestion& question) const
{
    if (m_campaign.IsReservedQuestion(&question))
        return false;
    const int deletion = question.GetDeletionWaveId();
    return deletion != m_waveId && !IsWaveBefore(&m_campaign, deletion, m_waveId);
}

void CQuestionMatcher::CollectCandidates(bool reconcileUnmatchedOnly)
{
    // The questions already matched by other volumes of the wave: in a first reconciliation
    // those before this volume, in a re-reconciliation all of them.
    std::set<int> matchedInWave;
    const CWave* wave = m_volume.GetWave();
    for (int v = 0; wave && v < wave->GetVolumeCount(); ++v) {
        const CVolume* other = wave->GetVolume(v);
        if (other == &m_volume && !reconcileUnmatchedOnly)
            break;
        other->CollectMatchedQuestionIds(other->GetVolumeId(), matchedInWave);
    }
    const int linkQuestion = m_volume.GetMainVolumeLinkQuestionId();
    // A volume reconciled for the first time may hold matchings of its own already (copies
    // given when a volume above it was rematched or its matchings cut): they stand, and
    // neither their campaign questions nor their source codes are matched a second time.
    QSet<QString> ownCodes;
    if (!reconcileUnmatchedOnly) {
        for (int i = 0; i < m_volume.GetQuestionMatchingCount(); ++i) {
            const CQuestionMatching& own = *m_volume.GetQuestionMatching(i);
            if (own.GetQuestionId() == RESERVED_QUESTION_ID)
                continue;
            matchedInWave.insert(own.GetQuestionId());
            ownCodes.insert(own.GetSourceId());
        }
    }

    const int questionCount = m_campaign.GetQuestionCount();
    const std::vector<uint32_t> loopMasks = GetQuestionLoopMasks(m_campaign);
    m_campaignLoops.assign(size_t(questionCount), 0);
    m_campaignCandidates = CPositionSet(questionCount);
    for (int p = 0; p < questionCount; ++p) {
        const CQuestion& question = *m_campaign.GetQuestion(p);
        if (!IsCampaignCandidate(question))
            continue;
        const int id = question.GetQuestionId();
        if (id != linkQuestion && matchedInWave.count(id))
            continue;
        m_campaignCandidates.insert(p);
        m_campaignLoops[size_t(p)] = ReduceLoopMask(loopMasks[size_t(p)]);
    }

    QMap<QString, int> usedCodes;
    if (reconcileUnmatchedOnly)
        m_volume.CollectMatchedSourceCodes(m_volume.GetVolumeId(), usedCodes);
    const int sourceCount = m_questionnaire.GetNbreQuestion();
    m_sourceLoops.assign(size_t(sourceCount), 0);
    m_sourceCandidates = CPositionSet(sourceCount);
    // A code is written as text only when some code is to be left out.
    const bool leavesCodesOut = !usedCodes.isEmpty() || !ownCodes.isEmpty();
    for (int p = 0; p < sourceCount; ++p) {
        const qnr::CQuestion& source = *m_questionnaire.GetQuestion(p);
        m_sourceLoops[size_t(p)] = ReduceLoopMask(GetSourceLoopMask(source));
        if (leavesCodesOut) {
            const QString code = SourceCode(source);
            if (usedCodes.contains(code) || ownCodes.contains(code))
                continue;
        }
        m_sourceCandidates.insert(p);
    }

    m_campaignCollected = m_campaignCandidates;
    m_sourceCollected = m_sourceCandidates;
    m_campaignEnclosing = GetEnclosingLoopPositions(m_campaign);
    m_sourceEnclosing = GetSourceEnclosingLoopPositions(m_questionnaire);
    m_campaignPaired.assign(size_t(questionCount), -1);
    m_pairKind.assign(size_t(questionCount), PairNone);
    m_sourcePaired.assign(size_t(sourceCount), -1);
    // What stands: the volume's own matchings in a first reconciliation, every matching valid
    // for it when only what is unmatched is matched.
    QMap<int, QString> standing;
    if (reconcileUnmatchedOnly) {
        m_volume.CollectQuestionSources(m_volume.GetVolumeId(), standing);
    } else {
        for (int i = 0; i < m_volume.GetQuestionMatchingCount(); ++i) {
            const CQuestionMatching& own = *m_volume.GetQuestionMatching(i);
            standing.insert(own.GetQuestionId(), own.GetSourceId());
        }
    }
    for (auto it = standing.cbegin(); it != standing.cend(); ++it) {
        const int c = m_campaign.GetQuestionIndexById(it.key());
        const int s = m_index.CodeMap.Find(it.value());
        if (c >= 0 && s >= 0 && it.key() != RESERVED_QUESTION_ID)
            MarkPaired(c, s, PairStanding);
    }
}

void CQuestionMatcher::MarkPaired(int campaignPosition, int sourcePosition, char kind)
{
    m_campaignPaired[size_t(campaignPosition)] = sourcePosition;
    m_sourcePaired[size_t(sourcePosition)] = campaignPosition;
    m_pairKind[size_t(campaignPosition)] = kind;
}

bool CQuestionMatcher::LoopsAllow(int campaignPosition, int sourcePosition) const
{
    const int loop = m_campaignEnclosing[size_t(campaignPosition)];
    const int sourceLoop = m_sourceEnclosing[size_t(sourcePosition)];
    if (loop < 0 || sourceLoop < 0 ||
        IsQuestionRemovedAsOf(m_campaign, *m_campaign.GetQuestion(loop), m_waveId))
        return true;
    const int paired = m_campaignPaired[size_t(loop)];
    if (paired >= 0)
        return paired == sourceLoop;
    return m_sourcePaired[size_t(sourceLoop)] < 0;
}

bool CQuestionMatcher::LoopsPaired(int campaignPosition, int sourcePosition) const
{
    const int loop = m_campaignEnclosing[size_t(campaignPosition)];
    const int sourceLoop = m_sourceEnclosing[size_t(sourcePosition)];
    if (loop < 0 || sourceLoop < 0)
        return loop < 0 && sourceLoop < 0;
    return IsQuestionRemovedAsOf(m_campaign, *m_campaign.GetQuestion(loop), m_waveId) ||
           m_campaignPaired[size_t(loop)] == sourceLoop;
}

bool CQuestionMatcher::EndPairsAcrossLoops()
{
    bool ended = false;
    for (int c = 0; c < int(m_campaignPaired.size()); ++c) {
        const int s = m_campaignPaired[size_t(c)];
        const char kind = m_pairKind[size_t(c)];
        if (s < 0 || kind == PairStanding || LoopsPaired(c, s))
            continue;
        const CQuestion& question = *m_campaign.GetQuestion(c);
        const qnr::CQuestion& source = *m_questionnaire.GetQuestion(s);
        const QString code = SourceCode(source);
        if (kind == PairNew) {
            m_index.NewMatchings.remove(question.GetQuestionId());
            m_index.SourceToQuestion.remove(code);
            Line(ReportClass::Line2, IDS_QUESTION_PAIR_TAKEN_BACK, question.GetShortcut(),
                 question.GetQuestionId(), source.GetShortcut(), code);
        } else {
            m_index.BrokenInherited.insert(code);
            Line(ReportClass::Line2, IDS_QUESTION_LOOPS_DIFFER, question.GetShortcut(),
                 question.GetQuestionId(), source.GetShortcut(), code);
        }
        m_campaignPaired[size_t(c)] = -1;
        m_sourcePaired[size_t(s)] = -1;
        m_pairKind[size_t(c)] = PairNone;
        if (m_campaignCollected.count(c))
            m_campaignCandidates.insert(c);
        if (m_sourceCollected.count(s))
            m_sourceCandidates.insert(s);
        ended = true;
    }
    return ended;
}

void CQuestionMatcher::Record(int campaignPosition, int sourcePosition)
{
    const int questionId = m_campaign.GetQuestion(campaignPosition)->GetQuestionId();
    const QString code = SourceCode(*m_questionnaire.GetQuestion(sourcePosition));
    m_index.NewMatchings.insert(questionId, code);
    m_index.SourceToQuestion.insert(code, questionId);
    m_campaignCandidates.erase(campaignPosition);
    m_sourceCandidates.erase(sourcePosition);
    m_made.append({campaignPosition, sourcePosition});
    MarkPaired(campaignPosition, sourcePosition, PairNew);
}

void CQuestionMatcher::RunInternalCode(CPositionSet& campaignSet, CPositionSet& sourceSet,
                                       const PairSink& sink) const
{
    const std::vector<int> campaignPositions(campaignSet.begin(), campaignSet.end());
    for (const int c : campaignPositions) {
        const CQuestion& question = *m_campaign.GetQuestion(c);
        const CVolume* appearance = m_campaign.FindVolume(question.GetAppearanceVolumeId());
        const CQuestionMatching* matching =
            appearance ? appearance->FindQuestionMatching(question.GetQuestionId()) : nullptr;
        if (!matching)
            continue;
        const int s = m_index.CodeMap.Find(matching->GetSourceId());
        if (s < 0)
            continue;
        if (m_checkTypes && !SameTypes(question, *m_questionnaire.GetQuestion(s)))
            continue;
        if (!sourceSet.count(s) || !SameLoopAncestry(c, s))
            continue;
        campaignSet.erase(c);
        sourceSet.erase(s);
        sink(c, s);
    }
}

void CQuestionMatcher::RunTextScan(int method, CPositionSet& campaignSet, CPositionSet& sourceSet,
                                   const PairSink& sink) const
{
    const std::vector<int> sourcePositions(sourceSet.begin(), sourceSet.end());
    QStringList sourceTexts;
    sourceTexts.reserve(qsizetype(sourcePositions.size()));
    for (const int s : sourcePositions)
        sourceTexts.append(GetSourceQuestionScanText(method, *m_questionnaire.GetQuestion(s)));
    const CTextScanIndex::SSettings settings =
        MakeTextScanSettings(m_volume, m_settings.NGram, 0, m_textScan);
    CTextScan scan(sourceTexts, settings, m_threshold);
    const auto pair = [&](int c, int s) {
        campaignSet.erase(c);
        sourceSet.erase(s);
        sink(c, s);
    };

    const std::vector<int> campaignPositions(campaignSet.begin(), campaignSet.end());
    const SCampaignTexts campaignTexts = CampaignMatchTexts(method, campaignPositions, settings);
    for (size_t i = 0; i < campaignPositions.size(); ++i) {
        const int c = campaignPositions[i];
        const int entry = scan.ScanText(
            c, campaignTexts.TextAt(i), true,
            [&](int e) {
                const int s = sourcePositions[size_t(e)];
                return SameLoopAncestry(c, s) &&
                       (!m_checkTypes ||
                        SameTypes(*m_campaign.GetQuestion(c), *m_questionnaire.GetQuestion(s)));
            },
            campaignTexts.GramsAt(i));
        if (entry >= 0)
            pair(c, sourcePositions[size_t(entry)]);
    }
    for (const CTextScan::SPair& proposal : scan.TakeProposals())
        pair(proposal.CampaignEntry, sourcePositions[size_t(proposal.SourceEntry)]);
}

CQuestionMatcher::SCampaignTexts
CQuestionMatcher::CampaignMatchTexts(int method, const std::vector<int>& campaignPositions,
                                     const CTextScanIndex::SSettings& settings) const
{
    SCampaignTexts texts;
    texts.Texts.reserve(campaignPositions.size());
    if (m_queryGrams)
        texts.Grams.reserve(campaignPositions.size());
    // Each text lies three dependent reads away (the question, its caption record, the
    // characters), and the questions lie apart in memory: each read is started a few questions
    // ahead of the next one's.
    static constexpr std::pair<size_t, EMethodTextRead> kLeads[] = {
        {12, EMethodTextRead::Question},
        {6, EMethodTextRead::Caption},
        {3, EMethodTextRead::Characters}};
    const size_t count = campaignPositions.size();
    const auto questionAt = [&](size_t i) -> const CQuestion& {
        return *m_campaign.GetQuestion(campaignPositions[i]);
    };
    for (size_t i = 0; i < count; ++i) {
        PrefetchAhead(i, count, kLeads, [&](size_t ahead, EMethodTextRead read) {
            PrefetchQuestionMethodText(method, questionAt(ahead), read);
        });
        const CQuestion& question = questionAt(i);
        QString made;
        const QString* text = &GetCampaignQuestionScanText(method, m_volume, question, made);
        if (text == &made)
            text = &texts.Made.emplace_back(std::move(made));
        texts.Texts.push_back(text);
        if (m_queryGrams)
            texts.Grams.push_back(
                m_queryGrams->Get(question.GetQuestionId(), method, *text, settings));
    }
    return texts;
}

void CQuestionMatcher::RunMethod(int method)
{
    const PairSink record = [this](int c, int s) { Record(c, s); };
    if (method == QUESTION_METHOD_INTERNAL_CODE)
        RunInternalCode(m_campaignCandidates, m_sourceCandidates, record);
    else if (IsQuestionTextMethod(method))
        RunTextScan(method, m_campaignCandidates, m_sourceCandidates, record);
}

void CQuestionMatcher::MatchStrict(const QList<quint32>& methods)
{
    Line(ReportClass::Section, LoadString(IDS_QUESTIONS_STRICT));
    Line(ReportClass::Heading1, IDS_TRYING_QUESTION_METHODS,
         GetQuestionMatchingMethodsText(methods).toLower());
    m_made.clear();

    if (methods.contains(QUESTION_METHOD_INTERNAL_CODE)) {
        // Internal-code pairs stand only when every text method of the list agrees.
        QList<int> checks;
        for (const int method : {QUESTION_METHOD_SHORTCUT, QUESTION_METHOD_SHORT_CAPTION,
                                 QUESTION_METHOD_LONG_CAPTION, QUESTION_METHOD_USER_DATA})
            if (methods.contains(quint32(method)))
                checks.append(method);
        CPositionSet campaignCopy = m_campaignCandidates;
        CPositionSet sourceCopy = m_sourceCandidates;
        RunInternalCode(campaignCopy, sourceCopy, [&](int c, int s) {
            const CQuestion& question = *m_campaign.GetQuestion(c);
            const qnr::CQuestion& source = *m_questionnaire.GetQuestion(s);
            for (const int method : checks)
                if (!CheckQuestionPairByMethod(m_settings, method, m_volume, question, source))
                    return;
            Record(c, s);
        });
    } else {
        const auto notManual = std::count_if(methods.begin(), methods.end(), [](quint32 m) {
            return m != quint32(QUESTION_METHOD_MANUAL);
        });
        if (notManual == 1) {
            for (const quint32 method : methods)
                RunMethod(int(method));
        } else {
            QList<int> textMethods;
            for (const quint32 method : methods)
                if (IsQuestionTextMethod(int(method)) && textMethods.size() < 4)
                    textMethods.append(int(method));
            MatchRanked(textMethods);
        }
    }
    ReportMadePairs(IDS_QUESTION_METHODS_COUNT_ONE, IDS_QUESTION_METHODS_COUNT);
}

void CQuestionMatcher::MatchRanked(const QList<int>& textMethods)
{
    if (textMethods.isEmpty())
        return;
    const int rankMethod = textMethods.first();
    const std::vector<int> sourcePositions(m_sourceCandidates.begin(), m_sourceCandidates.end());
    QStringList sourceTexts;
    for (const int s : sourcePositions)
        sourceTexts.append(GetSourceQuestionScanText(rankMethod, *m_questionnaire.GetQuestion(s)));
    const CTextScanIndex::SSettings settings =
        MakeTextScanSettings(m_volume, m_settings.NGram, 0, m_textScan);
    CRankedScan scan(sourceTexts, settings, m_threshold);

    const std::vector<int> campaignPositions(m_campaignCandidates.begin(),
                                             m_campaignCandidates.end());
    const SCampaignTexts campaignTexts =
        CampaignMatchTexts(rankMethod, campaignPositions, settings);
    for (size_t i = 0; i < campaignPositions.size(); ++i) {
        const int c = campaignPositions[i];
        const CQuestion& question = *m_campaign.GetQuestion(c);
        const int entry = scan.TakeFirst(
            campaignTexts.TextAt(i),
            [&](int e) {
                const int s = sourcePositions[size_t(e)];
                const qnr::CQuestion& source = *m_questionnaire.GetQuestion(s);
                return SameLoopAncestry(c, s) &&
                       std::all_of(textMethods.begin() + 1, textMethods.end(), [&](int method) {
                           return CheckQuestionPairByMethod(m_settings, method, m_volume, question,
                                                            source);
                       });
            },
            campaignTexts.GramsAt(i));
        if (entry >= 0)
            Record(c, sourcePositions[size_t(entry)]);
    }
}

void CQuestionMatcher::MatchNonStrict(const QList<quint32>& methods)
{
    Line(ReportClass::Section, LoadString(IDS_QUESTIONS_NON_STRICT));
    for (const quint32 method : methods) {
        Line(ReportClass::Heading1, IDS_TRYING_QUESTION_METHOD,
             GetQuestionMatchingMethodName(method).toLower());
        m_made.clear();
        RunMethod(int(method));
        ReportMadePairs(IDS_QUESTION_METHOD_COUNT_ONE, IDS_QUESTION_METHOD_COUNT);
    }
}

void CQuestionMatcher::ReportMadePairs(unsigned singularText, unsigned pluralText)
{
    if (!m_report)
        return;
    const int made = int(m_made.size());
    Line(ReportClass::Line2, CountTextId(made, singularText, pluralText), made);
    for (const auto& [c, s] : m_made) {
        const CQuestion& question = *m_campaign.GetQuestion(c);
        const qnr::CQuestion& source = *m_questionnaire.GetQuestion(s);
        Line(ReportClass::Line3, IDS_QUESTION_MATCHED, question.GetShortcut(),
             question.GetQuestionId(), source.GetShortcut(), source.GetCodeQuestion());
    }
}

void CQuestionMatcher::ReportUnmatched()
{
    const std::vector<int> campaignLeft(m_campaignCandidates.begin(), m_campaignCandidates.end());
    const std::vector<int> sourceLeft(m_sourceCandidates.begin(), m_sourceCandidates.end());
    const auto campaignAt = [&](size_t i) -> const CQuestion& {
        return *m_campaign.GetQuestion(campaignLeft[i]);
    };
    const auto sourceAt = [&](size_t i) -> const qnr::CQuestion& {
        return *m_questionnaire.GetQuestion(sourceLeft[i]);
    };
    // The first pass reads each question's id (or code) and brings its shortcut's field along;
    // the report's pass reads the shortcut's characters.
    VisitReadingAhead(
        campaignLeft.size(),
        [&](size_t ahead) {
            PrefetchForRead(&campaignAt(ahead));
            PrefetchForRead(&campaignAt(ahead).GetShortcut());
        },
        [&](size_t i) { m_index.UnmatchedQuestions.append(campaignAt(i).GetQuestionId()); });
    VisitReadingAhead(
        sourceLeft.size(),
        [&](size_t ahead) { PrefetchRangeForRead(&sourceAt(ahead), sizeof(qnr::CQuestion)); },
        [&](size_t i) { m_index.UnmatchedSources.append(SourceCode(sourceAt(i))); });
    if (!m_report)
        return;
    if (!campaignLeft.empty()) {
        Line(ReportClass::Heading1, LoadString(IDS_UNMATCHED_CAMPAIGN_QUESTIONS));
        VisitReadingAhead(
            campaignLeft.size(),
            [&](size_t ahead) { PrefetchForRead(campaignAt(ahead).GetShortcut().constData()); },
            [&](size_t i) {
                const CQuestion& question = campaignAt(i);
                Line(ReportClass::Line2, IDS_UNMATCHED_CAMPAIGN_QUESTION_LINE,
                     question.GetShortcut(), question.GetQuestionId());
            });
    }
    if (!sourceLeft.empty()) {
        Line(ReportClass::Heading1, LoadString(IDS_UNMATCHED_SOURCE_QUESTIONS));
        VisitReadingAhead(
            sourceLeft.size(),
            [&](size_t ahead) { PrefetchForRead(sourceAt(ahead).GetShortcut().constData()); },
            [&](size_t i) {
                const qnr::CQuestion& source = sourceAt(i);
                Line(ReportClass::Line2, IDS_UNMATCHED_SOURCE_QUESTION_LINE, source.GetShortcut(),
                     source.GetCodeQuestion());
            });
    }
}

void CQuestionMatcher::RunMethods()
{
    if (m_campaignCandidates.empty() || m_sourceCandidates.empty())
        return;
    const QList<quint32>& methods = m_volume.GetQuestionMatchingMethods();
    if (m_volume.IsMatchingStrict())
        MatchStrict(methods);
    else
        MatchNonStrict(methods);
}

void CQuestionMatcher::RunMethodsInsideLoops()
{
    // What lies outside every loop had the methods once and can pair only outside loops, where
    // nothing was taken back: the methods run again on the candidates inside loops alone.
    CPositionSet campaignOutside(int(m_campaignEnclosing.size()));
    for (const int c : m_campaignCandidates)
        if (m_campaignEnclosing[size_t(c)] < 0)
            campaignOutside.insert(c);
    CPositionSet sourceOutside(int(m_sourceEnclosing.size()));
    for (const int s : m_sourceCandidates)
        if (m_sourceEnclosing[size_t(s)] < 0)
            sourceOutside.insert(s);
    for (const int c : campaignOutside)
        m_campaignCandidates.erase(c);
    for (const int s : sourceOutside)
        m_sourceCandidates.erase(s);
    RunMethods();
    for (const int c : campaignOutside)
        m_campaignCandidates.insert(c);
    for (const int s : sourceOutside)
        m_sourceCandidates.insert(s);
}

void CQuestionMatcher::Run(QString& report, const SQuestionMatchingOptions& options)
{
    m_report = options.ReportFlag ? &report : nullptr;
    m_index.Clear();
    for (int p = 0; p < m_questionnaire.GetNbreQuestion(); ++p)
        m_index.CodeMap.Insert(m_questionnaire.GetQuestion(p)->GetCodeQuestion(), p);

    CollectCandidates(options.ReconcileUnmatchedOnly);

    if (!options.ReconcileUnmatchedOnly) {
        // A root volume inherits nothing: its check finds no pair and says so.
        QMap<QString, int> kept;
        CheckInheritedQuestionMatchings(m_settings, m_volume, m_questionnaire,
                                        CollectInheritedQuestionMatchings(m_volume), kept,
                                        m_index.CodeMap, m_campaignCandidates, m_sourceCandidates,
                                        m_index.BrokenInherited, m_report);
        for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
            const int c = m_campaign.GetQuestionIndexById(it.value());
            const int s = m_index.CodeMap.Find(it.key());
            if (c >= 0 && s >= 0)
                MarkPaired(c, s, PairInherited);
        }
    }

    RunMethods();
    // Pairs made before their loops were paired may lie across loops: taken back, what they
    // leave is matched once more, now that the loops are settled, and what still lies across
    // loops stays unmatched.
    if (EndPairsAcrossLoops()) {
        RunMethodsInsideLoops();
        EndPairsAcrossLoops();
    }
    ReportUnmatched();
}

} // namespace

bool CheckQuestionPairByMethod(const SMatchingSettings& settings, int method, const CVolume& volume,
                               const CQuestion& campaignQuestion,
                               const qnr::CQuestion& sourceQuestion)
{
    const QString campaignText = GetCampaignQuestionMatchText(method, volume, campaignQuestion);
    const QString sourceText = GetSourceQuestionMethodText(method, sourceQuestion);
    // A placeholder caption cannot say whether the pair holds: it stands on the other methods.
    if (IsQuestionCaptionMethod(method) && !CanCompareCaptions(campaignText, sourceText))
        return true;
    return IsTextSimilar(settings, campaignText, sourceText,
                         volume.GetCaseSensitiveMatching() ? 0 : 1,
                         method == QUESTION_METHOD_SHORT_CAPTION ? 1 : 0) != 0;
}

void MatchVolumeQuestions(QString& report, CVolume& volume, int waveId, CCampaign& campaign,
                          const SQuestionMatchingOptions& options)
{
    CQuestionMatcher(volume, campaign, waveId, options.TextScan, options.Matching,
                     options.QueryGrams)
        .Run(report, options);
}

void AddNewCampaignQuestions(SReconcileRun& run, CVolume& volume)
{
    CQuestionIndex& index = volume.GetQuestionIndex();
    if (run.CommandLine && !run.AllowNewQuestions() && !index.UnmatchedSources.isEmpty())
        run.Fail(IDS_NEW_QUESTIONS_STOP);

    if (index.UnmatchedSources.isEmpty())
        return;
    CCampaign& campaign = *run.Campaign;
    SReconcileResults& results = *run.Results;
    const qnr::CQuestionnaire& questionnaire = volume.GetQuestionnaire();
    // The questions and responses to make are known: their lists are sized once, and the
    // volume's index reaches the new responses' ids from the start.
    std::vector<int> positions;
    positions.reserve(size_t(index.UnmatchedSources.size()));
    qsizetype responseCount = 0;
    for (const QString& code : std::as_const(index.UnmatchedSources)) {
        const int position = index.CodeMap.Find(code);
        positions.push_back(position);
        if (position >= 0)
            responseCount += questionnaire.GetQuestion(position)->GetNbreModalite();
    }
    results.CreatedQuestions.reserve(results.CreatedQuestions.size() + qsizetype(positions.size()));
    results.QuestionMatchingsMade.reserve(results.QuestionMatchingsMade.size() +
                                          qsizetype(positions.size()));
    results.CreatedModalities.reserve(results.CreatedModalities.size() + responseCount);
    results.ModalityMatchingsMade.reserve(results.ModalityMatchingsMade.size() + responseCount);
    volume.ReserveModalityMatchings(int(responseCount), int(positions.size()));

    CNewQuestionPlacement placement(campaign);
    for (qsizetype u = 0; u < index.UnmatchedSources.size(); ++u) {
        PrefetchAhead(size_t(u), positions.size(), kResponseTextReadLeads,
                      [&](size_t ahead, EResponseTextRead read) {
                          if (positions[ahead] >= 0)
                              PrefetchResponseTexts(*questionnaire.GetQuestion(positions[ahead]),
                                                    read);
                      });
        const int position = positions[size_t(u)];
        if (position < 0)
            continue;
        const QString& code = index.UnmatchedSources[u];
        const qnr::CQuestion& source = *questionnaire.GetQuestion(position);
        int order = -1;
        int indent = 1;
        placement.Place(volume, questionnaire, position, order, indent);

        CQuestion* question = placement.Insert(
            CreateQuestionFromSource(campaign, volume, source, order, run.KeepSourceCodes, indent));
        results.CreatedQuestions.append(question);
        AddQuestionCaptionsFromSource(*question, source);

        std::unique_ptr<CQuestionMatching> matching =
            MakeQuestionMatching(question->GetQuestionId(), code, volume);
        results.QuestionMatchingsMade.append(matching.get());
        volume.AddQuestionMatching(std::move(matching));

        const int sourceResponses = source.GetNbreModalite();
        question->ReserveModalities(sourceResponses);
        for (int r = 0; r < sourceResponses; ++r) {
            const qnr::CModalite& sourceResponse = *source.GetModalite(r);
            std::unique_ptr<CModality> createdResponse = CreateModalityFromSource(
                campaign, volume, *question, sourceResponse, -1, run.KeepSourceCodes);
            CModality* response = createdResponse.get();
            campaign.AddModality(std::move(createdResponse));
            question->InsertModality(response);
            results.CreatedModalities.append(response);
            AddModalityCaptionsFromSource(*question, *response, sourceResponse);
            std::unique_ptr<CModalityMatching> responseMatching = MakeModalityMatching(
                response->GetModalityId(), IntToText(sourceResponse.GetCode()), volume, *question);
            results.ModalityMatchingsMade.append(responseMatching.get());
            volume.AddModalityMatching(std::move(responseMatching));
        }
    }
    placement.Finish();
}

} // namespace pelko_wave
