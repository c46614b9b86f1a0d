/*
 * Picks the source item of one volume for a campaign question or response. The current inherited
 * matching is kept when its source still exists and its texts still score. Otherwise the volume's
 * matchings supply the set of source codes already in use. The source items are then walked in
 * questionnaire order, and AcceptedByMethods asks each of the volume's methods for a verdict
 * through a per-method switch. The first item accepted gets its code written out.
 */
#include "reconcile/DeepRematch.h"

#include "model/Campaign.h"
#include "model/OptionRecords.h"
#include "model/QuestionnaireLoading.h"
#include "questionnaire/Modalite.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/MethodTexts.h"
#include "reconcile/NGram.h"
#include "reconcile/ResponseMatching.h"

#include <QHash>
#include <QMap>
#include <set>

namespace pelko_wave {

namespace {

// Method ids of the volumes' ordered lists.
enum
{
    // Ids shared by the question and response method lists; internal code agrees only with the
    // source named by the matching in the volume where the item appeared.
    METHOD_INTERNAL_CODE = 0,
    METHOD_MANUAL = 4,
    METHOD_USER_DATA = 5
};
// The values 1 to 3 mean different methods in the question list and in the response list, so each
// switch below must use its own enum.
enum
{
    QUESTION_SHORTCUT = 1,
    QUESTION_SHORT_CAPTION = 2,
    QUESTION_LONG_CAPTION = 3
};
enum
{
    RESPONSE_ENTRY_CODE = 1,
    RESPONSE_SHORT_CAPTION = 2,
    RESPONSE_ORDER = 3
};

// An empty first text never matches, so two empty user data or shortcuts give Differs, not Agrees.
bool SameText(const QString& a, const QString& b)
{
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// Whether a current matching still holds by its texts: always without the n-gram analysis,
// else when the score of the two texts passes the options' threshold.
bool StillScores(const CNGramSettings& settings, const CVolume& volume, const QString& campaignText,
                 const QString& sourceText)
{
    // With the analysis off, any current matching whose source item still exists is kept.
    if (!settings.GetEnableNGramAnalysis())
        return true;
    // The comparison is strict: a score equal to the threshold does not keep the matching.
    return double(settings.GetThresholdFraction()) <
           GetNGramScore(campaignText, sourceText, volume.GetCaseSensitiveMatching() ? 0 : 1,
                         settings.GetIgnoreWhitespace(), settings.GetNGramLength(), 0);
}

// What one method says of a candidate: it agrees, it does not, or it cannot tell (captions
// made only of insertion markers, which are the same for items that have nothing to do with
// each other).
enum class EVerdict
{
    Agrees,
    Differs,
    Silent
};

EVerdict VerdictOf(bool agrees)
{
    return agrees ? EVerdict::Agrees : EVerdict::Differs;
}

// The volume's methods over one candidate: strictly every method that tells must agree (and one
// at least must tell), otherwise the first that agrees accepts. Manual tests nothing.
template <class Test>
bool AcceptedByMethods(const CVolume& volume, const QList<quint32>& methods, Test test)
{
    // Neither mode depends on the order of the methods. Strictly, one Differs refuses. Otherwise,
    // one Agrees accepts.
    const bool strict = volume.IsMatchingStrict() != 0;
    bool tested = false;
    for (const quint32 method : methods) {
        if (method == METHOD_MANUAL)
            continue;
        const EVerdict verdict = test(int(method));
        if (verdict == EVerdict::Silent)
            continue;
        tested = true;
        if (strict && verdict == EVerdict::Differs)
            return false;
        if (!strict && verdict == EVerdict::Agrees)
            return true;
    }
    // Worked example: strict with methods {1 Agrees, 2 Silent} gives true, and {2 Silent} alone
    // gives false. Non-strict with no method agreeing also ends here as false.
    return strict && tested;
}

// Among the candidates whose code the volume's matchings do not use already, the first that the
// volume's methods accept (test: candidate position, method, code); its code into sourceCode.
template <class CodeOf, class Test>
int FirstAccepted(const CVolume& volume, const QList<quint32>& methods, int count,
                  const std::set<QString>& excluded, CodeOf codeOf, Test test, QString& sourceCode)
{
    // Candidates are tried in source order, so the earliest accepted one wins. Codes already used
    // by the volume are skipped, which keeps one source item from being matched twice.
    for (int i = 0; i < count; ++i) {
        const QString code = codeOf(i);
        if (excluded.count(code))
            continue;
        if (AcceptedByMethods(volume, methods, [&](int method) { return test(i, method, code); })) {
            sourceCode = code;
            return 1;
        }
    }
    // On 0, sourceCode is left as the caller passed it.
    return 0;
}

// Whether some caption of the campaign item is the same text as the source's caption in its
// language (sourceCaption: caption record -> that text; captionOf: the record's caption of the
// method): silent when each pair of captions holds a placeholder caption.
template <class Item, class CaptionOf, class SourceCaption>
EVerdict SameCaptionVerdict(const Item& item, CaptionOf captionOf, SourceCaption sourceCaption)
{
    // Stays false while every caption pair fails CanCompareCaptions, which is what makes the
    // verdict Silent rather than Differs.
    bool compared = false;
    for (int c = 0; c < item.GetCaptionCount(); ++c) {
        const auto& record = *item.GetCaption(c);
        const QString& caption = captionOf(record);
        const QString source = sourceCaption(record);
        if (!CanCompareCaptions(caption, source))
            continue;
        compared = true;
        if (SameText(caption, source))
            return EVerdict::Agrees;
    }
    // An item with no captions at all gives Differs. An item whose every pair was uncomparable
    // gives Silent. A comparable but unequal pair gives Differs.
    return compared || item.GetCaptionCount() == 0 ? EVerdict::Differs : EVerdict::Silent;
}

// The volume where the campaign question appeared.
const CVolume* AppearanceVolume(const CCampaign& campaign, const CQuestion& question)
{
    // May be null. The internal-code method then gives Differs for every candidate, because
    // `first` stays null.
    return campaign.FindVolume(question.GetAppearanceVolumeId());
}

} // namespace

int DeepRematchQuestion(const CVolume& volume, const CQuestion& campaignQuestion,
                        QString& sourceCode, const CCampaign& campaign, const CNGramSettings& nGram)
{
    const qnr::CQuestionnaire& questionnaire = volume.GetQuestionnaire();
    QHash<QString, const qnr::CQuestion*> sources;
    // Keys are the question codes as text, so a matching's source id finds its question only when
    // written exactly as the index writes the code.
    IndexQuestionnaireByCode(questionnaire, sources);
    const int volumeId = volume.GetVolumeId();
    const int questionId = campaignQuestion.GetQuestionId();

    // The current matching is not checked against the excluded codes; only its source's existence
    // and its shortcut score decide.
    if (const CQuestionMatching* current =
            volume.FindQuestionMatchingInherited(questionId, volumeId)) {
        const qnr::CQuestion* source = sources.value(current->GetSourceId());
        if (source &&
            StillScores(nGram, volume, campaignQuestion.GetShortcut(), source->GetShortcut())) {
            sourceCode = current->GetSourceId();
            return 1;
        }
    }

    QMap<int, QString> used;
    volume.CollectQuestionSources(volumeId, used);
    // Only the source ids (the map's values) matter here; the keys are dropped.
    const std::set<QString> excluded(used.cbegin(), used.cend());
    const CVolume* appearance = AppearanceVolume(campaign, campaignQuestion);
    const CQuestionMatching* first =
        appearance
            ? appearance->FindQuestionMatchingInherited(questionId, appearance->GetVolumeId())
            : nullptr;

    return FirstAccepted(
        volume, volume.GetQuestionMatchingMethods(), questionnaire.GetNbreQuestion(), excluded,
        [&](int i) { return QString::number(questionnaire.GetQuestion(i)->GetCodeQuestion()); },
        [&](int i, int method, const QString& code) {
            const qnr::CQuestion& source = *questionnaire.GetQuestion(i);
            switch (method) {
            case METHOD_INTERNAL_CODE:
                // Both sides are compared as text, and the candidate code is written as a plain
                // decimal number.
                return VerdictOf(first && SameText(first->GetSourceId(), code));
            case QUESTION_SHORTCUT:
                return VerdictOf(SameText(campaignQuestion.GetShortcut(), source.GetShortcut()));
            case QUESTION_SHORT_CAPTION:
                return SameCaptionVerdict(
                    campaignQuestion,
                    [](const CQuestionCaption& caption) -> const QString& {
                        return caption.GetShortCaption();
                    },
                    [&](const CQuestionCaption& caption) {
                        return source.GetLocalisedShortCaption(caption.GetLanguageId());
                    });
            case QUESTION_LONG_CAPTION:
                return SameCaptionVerdict(
                    campaignQuestion,
                    [](const CQuestionCaption& caption) -> const QString& {
                        return caption.GetLongCaption();
                    },
                    [&](const CQuestionCaption& caption) {
                        return source.GetLocalisedLongCaption(caption.GetLanguageId());
                    });
            case METHOD_USER_DATA:
                return VerdictOf(SameText(campaignQuestion.GetUserData(), source.GetUserData()));
            // Any method id not listed here counts as Differs, so in strict mode it refuses every
            // candidate.
            default:
                return EVerdict::Differs;
            }
        },
        sourceCode);
}

int DeepRematchModality(const CVolume& volume, const CQuestion& campaignQuestion,
                        const CModality& campaignResponse, const qnr::CQuestion& sourceQuestion,
                        QString& sourceCode, bool checkInherited, const CCampaign& campaign,
                        const CNGramSettings& nGram)
{
    const int volumeId = volume.GetVolumeId();
    const int responseId = campaignResponse.GetModalityId();

    if (checkInherited) {
        if (const CModalityMatching* current =
                volume.FindModalityMatchingInherited(responseId, volumeId)) {
            bool numeric = false;
            // A source id that is not a number finds no source response, so the search below runs
            // instead.
            const int code = current->GetModalitySourceId().toInt(&numeric);
            const qnr::CModalite* source =
                numeric ? sourceQuestion.FindModaliteById(code) : nullptr;
            // The campaign caption is taken in the current language and the source caption in the
            // questionnaire's current language.
            const QString& caption = campaignResponse.GetShortCaption(GetCurrentLanguageId());
            const QString sourceCaption =
                source ? source->GetLocalisedShortCaption(GetCurrentQuestionnaireLanguage())
                       : QString();
            // A placeholder caption tells nothing against the matching.
            if (source && (!CanCompareCaptions(caption, sourceCaption) ||
                           StillScores(nGram, volume, caption, sourceCaption))) {
                sourceCode = current->GetModalitySourceId();
                return 1;
            }
        }
    }

    QMap<int, QString> used;
    volume.CollectModalitySourceIds(volumeId, campaignQuestion.GetQuestionId(), used, true);
    const std::set<QString> excluded(used.cbegin(), used.cend());
    const CVolume* appearance = AppearanceVolume(campaign, campaignQuestion);
    const CModalityMatching* first =
        appearance
            ? appearance->FindModalityMatchingInherited(responseId, appearance->GetVolumeId())
            : nullptr;
    // A negative position makes the entry-code and order methods give Differs for every candidate.
    const int position = campaignQuestion.FindModalityIndex(&campaignResponse);

    return FirstAccepted(
        volume, volume.GetResponseMatchingMethods(), sourceQuestion.GetNbreModalite(), excluded,
        [&](int s) { return QString::number(sourceQuestion.GetModalite(s)->GetCode()); },
        [&](int s, int method, const QString& code) {
            const qnr::CModalite& source = *sourceQuestion.GetModalite(s);
            switch (method) {
            case METHOD_INTERNAL_CODE:
                return VerdictOf(first && SameText(first->GetModalitySourceId(), code));
            case RESPONSE_ENTRY_CODE: {
                // A source response without an entry code uses its 1-based place: the third
                // response (s = 2) reads as "3".
                const QString sourceEntry = source.GetEntryCode().isEmpty() ? QString::number(s + 1)
                                                                            : source.GetEntryCode();
                return VerdictOf(position >= 0 && EntryCodesEqual(GetModalityEntryCodeText(
                                                                      campaignQuestion, position),
                                                                  sourceEntry));
            }
            case RESPONSE_SHORT_CAPTION:
                return SameCaptionVerdict(
                    campaignResponse,
                    [](const CModalityCaption& caption) -> const QString& {
                        return caption.GetShortCaption();
                    },
                    [&](const CModalityCaption& caption) {
                        return source.GetLocalisedShortCaption(caption.GetLanguageId());
                    });
            case RESPONSE_ORDER:
                // The campaign position and the source index are both 0-based, so the campaign's
                // first response is accepted only by the source's first response.
                return VerdictOf(position == s);
            case METHOD_USER_DATA:
                return VerdictOf(SameText(campaignResponse.GetUserData(), source.GetUserData()));
            default:
                return EVerdict::Differs;
            }
        },
        sourceCode);
}

} // namespace pelko_wave
