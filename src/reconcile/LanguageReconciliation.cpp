/*
 * Chooses the campaign language and the questionnaire language in which captions are compared, and
 * makes them the current languages. Each side gets a coverage per language, which is the number of
 * captions in that language divided by the number of counted questions. Campaign questions are
 * counted unless they are reserved or fail IsWaveBefore against their deletion wave; every
 * questionnaire question is counted. Both lists are ordered by falling coverage. The two default
 * languages are kept when they are equal and both above the threshold; otherwise the first well
 * covered pair with the same id is taken, then the first with the same primary language.
 * CComparisonLanguagesScope applies the choice for its lifetime and restores the previous
 * languages.
 */
#include "reconcile/LanguageReconciliation.h"

#include "model/Campaign.h"
#include "model/Language.h"
#include "model/OptionRecords.h"
#include "questionnaire/Questionnaire.h"

#include <QHash>
#include <QVarLengthArray>
#include <algorithm>

using namespace pelko_wave;

namespace {

// Coverage below which a language is not considered for the comparison.
constexpr float kCoverageThreshold = 0.8f;

// Orders coverages for the walk. Key: coverage descending, then position in the language list
// descending (the language recorded last first).
void OrderForWalk(std::vector<SLanguageCoverage>& coverages)
{
    // Reversing before a stable sort makes equal coverages come out in reversed list order: with
    // A, B and C all at 0.9, the walk tries C, then B, then A.
    std::reverse(coverages.begin(), coverages.end());
    std::stable_sort(coverages.begin(), coverages.end(),
                     [](const SLanguageCoverage& a, const SLanguageCoverage& b) {
                         return a.Coverage > b.Coverage;
                     });
}

float CoverageOf(int count, int counted)
{
    // With no counted questions the coverage is 0 rather than a division by zero.
    return counted == 0 ? 0.0f : float(count) / float(counted);
}

float FindCoverage(const std::vector<SLanguageCoverage>& coverages, int languageId)
{
    for (const SLanguageCoverage& coverage : coverages) {
        if (coverage.LanguageId == languageId)
            return coverage.Coverage;
    }
    // A language missing from the list counts as uncovered.
    return 0.0f;
}

int GetCampaignDefaultLanguage(const CCampaign& campaign)
{
    for (int i = 0; i < campaign.GetLanguageCount(); ++i) {
        if (campaign.GetLanguage(i)->IsDefault())
            return campaign.GetLanguage(i)->GetLanguageId();
    }
    // Returns -1 when no campaign language is marked as the default.
    return -1;
}

bool IsWellCovered(const SLanguageCoverage& coverage)
{
    // Written as "not below", so a coverage of exactly 0.8 counts as well covered.
    return !(coverage.Coverage < kCoverageThreshold);
}

// The first pair, walking the campaign languages and within each the questionnaire languages,
// both by falling coverage and while well covered, whose ids agree by the test.
template <typename Agree>
bool FindPair(const std::vector<SLanguageCoverage>& campaignSide,
              const std::vector<SLanguageCoverage>& questionnaireSide, Agree agree,
              int& campaignLanguage, int& questionnaireLanguage)
{
    for (const SLanguageCoverage& c : campaignSide) {
        // The lists are sorted by falling coverage, so the first poorly covered entry ends the
        // walk of that side.
        if (!IsWellCovered(c))
            break;
        for (const SLanguageCoverage& q : questionnaireSide) {
            if (!IsWellCovered(q))
                break;
            // The first agreeing pair wins, so campaign coverage takes precedence over
            // questionnaire coverage.
            if (agree(c.LanguageId, q.LanguageId)) {
                campaignLanguage = c.LanguageId;
                questionnaireLanguage = q.LanguageId;
                return true;
            }
        }
    }
    return false;
}

} // namespace

std::vector<SLanguageCoverage> GetCampaignLanguageCoverages(const CCampaign& campaign, int waveId)
{
    // A campaign has few languages: their counts are searched in turn, the last one found
    // first, as the captions of one language follow each other.
    QVarLengthArray<std::pair<int, int>, 8> counts;
    size_t last = 0;
    const auto count = [&counts, &last](int languageId) {
        if (last < size_t(counts.size()) && counts[qsizetype(last)].first == languageId) {
            ++counts[qsizetype(last)].second;
            return;
        }
        for (last = 0; last < size_t(counts.size()); ++last) {
            if (counts[qsizetype(last)].first == languageId) {
                ++counts[qsizetype(last)].second;
                return;
            }
        }
        // A language not seen before starts at 1.
        counts.push_back({languageId, 1});
    };
    int counted = 0;
    for (int i = 0; i < campaign.GetQuestionCount(); ++i) {
        const CQuestion* question = campaign.GetQuestion(i);
        // Reserved questions, and questions for which IsWaveBefore(waveId, deletion wave) is
        // false, are left out of both the counts and the denominator.
        if (campaign.IsReservedQuestion(question) ||
            !campaign.IsWaveBefore(waveId, question->GetDeletionWaveId()))
            continue;
        ++counted;
        // Every caption counts, so a question with two captions in one language adds 2.
        for (int c = 0; c < question->GetCaptionCount(); ++c)
            count(question->GetCaptionLanguageId(c));
    }
    const auto countOf = [&counts](int languageId) {
        for (const auto& [id, n] : counts) {
            if (id == languageId)
                return n;
        }
        return 0;
    };
    std::vector<SLanguageCoverage> coverages;
    for (int i = 0; i < campaign.GetLanguageCount(); ++i) {
        const int languageId = campaign.GetLanguage(i)->GetLanguageId();
        // A campaign language with no caption gets coverage 0. Caption languages that are not in
        // the campaign's list are counted but never reported.
        coverages.push_back({languageId, CoverageOf(countOf(languageId), counted)});
    }
    OrderForWalk(coverages);
    return coverages;
}

std::vector<SLanguageCoverage>
GetQuestionnaireLanguageCoverages(const qnr::CQuestionnaire& questionnaire)
{
    QHash<int, int> counts;
    const int counted = questionnaire.GetNbreQuestion();
    for (int i = 0; i < counted; ++i) {
        for (const auto& entry : questionnaire.GetQuestion(i)->GetCaptions().GetEntries()) {
            // A caption entry counts only when its short text or its long text is non-empty.
            if (!entry.shortCaption.isEmpty() || !entry.longCaption.isEmpty())
                ++counts[entry.languageId];
        }
    }
    std::vector<SLanguageCoverage> coverages;
    for (int i = 0; i < questionnaire.GetLanguageCount(); ++i) {
        const int languageId = questionnaire.GetLanguage(i)->GetId();
        // counts.value gives 0 for a language that has no counted caption.
        coverages.push_back({languageId, CoverageOf(counts.value(languageId), counted)});
    }
    OrderForWalk(coverages);
    return coverages;
}

SComparisonLanguages ChooseComparisonLanguages(const CCampaign& campaign,
                                               const qnr::CQuestionnaire& questionnaire, int waveId)
{
    const std::vector<SLanguageCoverage> campaignSide =
        GetCampaignLanguageCoverages(campaign, waveId);
    const std::vector<SLanguageCoverage> questionnaireSide =
        GetQuestionnaireLanguageCoverages(questionnaire);
    const int campaignDefault = GetCampaignDefaultLanguage(campaign);
    const int questionnaireDefault = questionnaire.GetDefaultLanguageId();

    // The default languages, unless a better pair is found; FindPair changes nothing when it
    // finds none.
    SComparisonLanguages chosen{campaignDefault, questionnaireDefault};
    // Here the defaults need coverage strictly above the threshold, while the walk in FindPair
    // also accepts exactly 0.8.
    const bool defaultsAgree =
        campaignDefault == questionnaireDefault &&
        FindCoverage(campaignSide, campaignDefault) > kCoverageThreshold &&
        FindCoverage(questionnaireSide, questionnaireDefault) > kCoverageThreshold;
    if (!defaultsAgree) {
        const auto sameLanguage = [](int a, int b) { return a == b; };
        const auto samePrimary = [](int a, int b) { return SharePrimaryLanguage(a, b); };
        // Exact language ids are tried first; the primary-language test runs only when no exact
        // pair exists.
        if (!FindPair(campaignSide, questionnaireSide, sameLanguage, chosen.CampaignLanguage,
                      chosen.QuestionnaireLanguage))
            FindPair(campaignSide, questionnaireSide, samePrimary, chosen.CampaignLanguage,
                     chosen.QuestionnaireLanguage);
    }
    return chosen;
}

void ReconcileLanguages(const CCampaign& campaign, const qnr::CQuestionnaire& questionnaire,
                        int waveId)
{
    const SComparisonLanguages chosen = ChooseComparisonLanguages(campaign, questionnaire, waveId);
    // These become the values that GetCurrentLanguageId and GetCurrentQuestionnaireLanguage
    // return, which the caption method texts read.
    SetCurrentLanguageId(chosen.CampaignLanguage);
    SetCurrentQuestionnaireLanguage(chosen.QuestionnaireLanguage);
}

// Both previous languages are saved in the initialiser list, before ReconcileLanguages changes
// them.
CComparisonLanguagesScope::CComparisonLanguagesScope(const CCampaign& campaign,
                                                     const qnr::CQuestionnaire& questionnaire,
                                                     int waveId)
    : m_previousCampaignLanguage(GetCurrentLanguageId()),
      m_previousQuestionnaireLanguage(GetCurrentQuestionnaireLanguage())
{
    ReconcileLanguages(campaign, questionnaire, waveId);
}

CComparisonLanguagesScope::~CComparisonLanguagesScope()
{
    // Restores both languages in the same order in which they were set.
    SetCurrentLanguageId(m_previousCampaignLanguage);
    SetCurrentQuestionnaireLanguage(m_previousQuestionnaireLanguage);
}
