/*
 * Turns a question's or response's property id into the text shown for it, for a source item of
 * the questionnaire library and for a campaign item. It also gives the titles of the caption
 * columns. Caption ids are answered from the current language's captions. Other ids go through the
 * value property tables, where the Shown form decides both whether there is a text and how
 * ValueText writes it. Each text function returns through Answer, so a false answer always leaves
 * the text empty. The response counts and a volume's match ratios are computed here too.
 */
#include "reconcile/PropertyTexts.h"

#include "model/Campaign.h"
#include "model/CampaignOrder.h"
#include "model/OptionRecords.h"
#include "model/QuestionKinds.h"
#include "model/ValueTexts.h"
#include "platform/FormatString.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/PropertyCaptions.h"
#include "reconcile/PropertyValues.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <QSet>

using namespace pelko_wave;

namespace {

// The format for the language's name, or the id's plain caption when the campaign does not have
// the language.
QString ColumnTitle(const CCampaign* campaign, unsigned formatId, const QString& plainCaption,
                    int languageId)
{
    // A null campaign is treated like one without the language, so the plain caption comes back.
    const CLanguage* language = campaign ? campaign->FindLanguage(languageId) : nullptr;
    if (!language)
        return plainCaption;
    return FormatString(LoadString(formatId), {language->GetLanguageName()});
}

// Sets the text and answers whether there is one.
bool Answer(QString& text, const QString& value, bool has = true)
{
    // Clearing the text whenever has is false keeps a false answer from carrying whatever value
    // was passed.
    text = has ? value : QString();
    return has;
}

} // namespace

QString GetModalityColumnTitle(const CCampaign* campaign, int id, int languageId)
{
    // Only the short-caption id has a per-language title for responses; every other response id
    // gets an empty title.
    if (id == kModalityShortCaptionsId)
        return ColumnTitle(campaign, IDS_MODALITY_SHORT_CAPTIONS_FOR,
                           GetModalityPropertyCaption(id), languageId);
    return QString();
}

QString GetQuestionColumnTitle(const CCampaign* campaign, int id, int languageId)
{
    if (id == kQuestionShortCaptionsId)
        return ColumnTitle(campaign, IDS_QUESTION_SHORT_CAPTIONS_FOR,
                           GetQuestionPropertyCaption(id), languageId);
    if (id == kQuestionLongCaptionsId)
        return ColumnTitle(campaign, IDS_QUESTION_LONG_CAPTIONS_FOR, GetQuestionPropertyCaption(id),
                           languageId);
    return QString();
}

bool GetModalityPropertyText(const qnr::CModalite& modality, int id, QString& text)
{
    // Source short captions are read in the current questionnaire language; an empty caption
    // counts as no text, so the call returns false.
    if (id == kModalityShortCaptionsId) {
        const QString caption =
            modality.GetLocalisedShortCaption(GetCurrentQuestionnaireLanguage());
        return Answer(text, caption, !caption.isEmpty());
    }
    const SModalityProperty* property = FindModalityValueProperty(id);
    // An id without a value property, or with one whose Shown form is None, has no text.
    if (!property || property->Shown == EValueForm::None)
        return Answer(text, QString(), false);
    return Answer(text, ValueText(property->Shown, property->Source(modality)));
}

bool GetCampaignModalityPropertyText(const CModality& modality, int id, QString& text)
{
    if (id == kModalityShortCaptionsId) {
        // Without a caption record in the current language there is no text; with one the answer
        // is true even when the short caption is empty, unlike the source case above.
        const CModalityCaption* caption = modality.FindCaption(GetCurrentLanguageId());
        return Answer(text, caption ? caption->GetShortCaption() : QString(), caption != nullptr);
    }
    const SModalityProperty* property = FindModalityValueProperty(id);
    if (!property || property->Shown == EValueForm::None)
        return Answer(text, QString(), false);
    return Answer(text, ValueText(property->Shown, property->Campaign(modality)));
}

bool GetQuestionPropertyText(const qnr::CQuestion& question, int id, QString& text)
{
    switch (id) {
    case kQuestionShortCaptionsId:
        // Source question captions answer true even when empty; only the source response case
        // treats an empty caption as missing.
        return Answer(text, question.GetLocalisedShortCaption(GetCurrentQuestionnaireLanguage()));
    case kQuestionLongCaptionsId:
        return Answer(text, question.GetLocalisedLongCaption(GetCurrentQuestionnaireLanguage()));
    case kQuestionResponseCountId:
        // The count follows the chain of source questions, so a question that takes its responses
        // from another reports theirs too.
        return Answer(text, IntToText(GetSourceResponseCount(&question)));
    default:
        break;
    }
    const SQuestionProperty* property = FindQuestionValueProperty(id);
    if (!property || property->Shown == EValueForm::None)
        return Answer(text, QString(), false);
    return Answer(text, ValueText(property->Shown, property->Source(question)));
}

bool GetCampaignQuestionPropertyText(const CQuestion& question, int id, QString& text)
{
    // Both caption ids share the lookup of the current language's caption record; without one
    // neither has text.
    if (id == kQuestionShortCaptionsId || id == kQuestionLongCaptionsId) {
        const CQuestionCaption* caption = question.FindCaption(GetCurrentLanguageId());
        if (!caption)
            return Answer(text, QString(), false);
        return Answer(text, id == kQuestionShortCaptionsId ? caption->GetShortCaption()
                                                           : caption->GetLongCaption());
    }
    const SQuestionProperty* property = FindQuestionValueProperty(id);
    if (!property || property->Shown == EValueForm::None)
        return Answer(text, QString(), false);
    return Answer(text, ValueText(property->Shown, property->Campaign(question)));
}

bool GetCampaignQuestionVolumePropertyText(const CCampaign* campaign, int waveId, int volumeId,
                                           const CQuestion& question, int id, QString& text)
{
    // Only the response count needs the campaign, wave and volume; every other id is answered
    // without them.
    if (id == kQuestionResponseCountId)
        return Answer(text,
                      IntToText(GetCampaignResponseCount(campaign, waveId, volumeId, question)));
    return GetCampaignQuestionPropertyText(question, id, text);
}

int GetSourceResponseCount(const qnr::CQuestion* question)
{
    int count = 0;
    QSet<const qnr::CQuestion*> counted;
    // The chain of linked questions, each counted once: a file whose links come back round
    // would otherwise be followed for ever.
    while (question && IsSourceQuestionWithResponses(*question) && !counted.contains(question)) {
        counted.insert(question);
        // Example: a question with 3 responses linked to one with 2 counts 5; if the second links
        // back to the first, the set ends the loop at 5.
        count += question->GetNbreModalite();
        question = question->GetQuestionSource();
    }
    return count;
}

int GetCampaignResponseCount(const CCampaign* campaign, int waveId, int volumeId,
                             const CQuestion& question)
{
    // An item that is not a question with responses counts 0 without looking at its responses.
    if (!IsQuestionWithResponses(question))
        return 0;
    int count = 0;
    for (int i = 0; i < question.GetModalityCount(); ++i) {
        const CModality* modality = question.GetModality(i);
        // By the campaign's order of waves, this wave must come before the response's deletion
        // wave.
        const bool notYetDeleted = IsWaveBefore(campaign, waveId, modality->GetDeletionWaveId());
        const int appeared = modality->GetAppearanceVolumeId();
        // Appearing in this very volume counts as present, as does appearing in a volume the
        // campaign orders earlier. Example: one response alive and appearing here, one appearing
        // in a later volume: count 1.
        const bool present = appeared == volumeId || IsVolumeBefore(campaign, appeared, volumeId);
        count += notYetDeleted && present ? 1 : 0;
    }
    return count;
}

bool HasSameResponseCount(const CCampaign* campaign, int waveId, int volumeId,
                          const CQuestion& question, const qnr::CQuestion& source)
{
    return GetCampaignResponseCount(campaign, waveId, volumeId, question) ==
           GetSourceResponseCount(&source);
}

void GetVolumeMatchStatistics(const CCampaign& campaign, const CVolume& volume,
                              const qnr::CQuestionnaire& source, double& r1, double& r2)
{
    // Both ratios start at 0, so each early return leaves them 0.
    r1 = 0.0;
    r2 = 0.0;
    QMap<QString, int> matchedCodes; // source code -> campaign question id
    volume.CollectMatchedSourceCodes(volume.GetVolumeId(), matchedCodes);
    int campaignQuestions = 0;
    for (const int questionId : std::as_const(matchedCodes))
        campaignQuestions += questionId == RESERVED_QUESTION_ID ? 0 : 1;

    const int sourceQuestions = source.GetNbreQuestion();
    // With no source questions both ratios stay 0, r1 included.
    if (sourceQuestions == 0)
        return;
    // Example: 40 source questions and 50 matched campaign questions give r1 = 0.8; with none
    // matched r1 stays 0.
    if (campaignQuestions > 0)
        r1 = double(sourceQuestions) / double(campaignQuestions);
    int matched = 0;
    for (int i = 0; i < sourceQuestions; ++i) {
        const qnr::CQuestion* question = source.GetQuestion(i);
        // Matched codes are keyed by their decimal text, so the integer code is written out to
        // look them up.
        const auto it = matchedCodes.constFind(QString::number(question->GetCodeQuestion()));
        if (it == matchedCodes.constEnd())
            continue;
        const CQuestion* matchedQuestion = campaign.GetQuestionById(it.value());
        // A matched code counts only when a campaign question with that id is found and its
        // shortcut equals the source's, ignoring case.
        if (matchedQuestion && matchedQuestion->GetShortcut().compare(question->GetShortcut(),
                                                                      Qt::CaseInsensitive) == 0)
            ++matched;
    }
    // Example: 30 of 40 source questions matched to same-shortcut questions give r2 = 0.75.
    r2 = double(matched) / double(sourceQuestions);
}
