#include "reconcile/MethodTexts.h"

#include "model/Captions.h"
#include "model/OptionRecords.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "platform/Prefetch.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/ParentSourceItems.h"

namespace pelko_wave {

namespace {

// The question's method text where it is kept, or null (no caption in the current language, or
// a method without a text).
const QString* FindQuestionMethodText(int method, const CQuestion& question)
{
    switch (method) {
    case QUESTION_METHOD_SHORTCUT:
        return &question.GetShortcut();
    case QUESTION_METHOD_SHORT_CAPTION:
    case QUESTION_METHOD_LONG_CAPTION: {
        const CQuestionCaption* caption = question.FindCaption(GetCurrentLanguageId());
        if (!caption)
            return nullptr;
        return method == QUESTION_METHOD_SHORT_CAPTION ? &caption->GetShortCaption()
                                                       : &caption->GetLongCaption();
    }
    case QUESTION_METHOD_USER_DATA:
        return &question.GetUserData();
    default:
        return nullptr;
    }
}

} // namespace

bool IsQuestionTextMethod(int method)
{
    return method == QUESTION_METHOD_SHORTCUT || method == QUESTION_METHOD_SHORT_CAPTION ||
           method == QUESTION_METHOD_LONG_CAPTION || method == QUESTION_METHOD_USER_DATA;
}

bool IsResponseTextMethod(int method)
{
    return method == RESPONSE_METHOD_SHORT_CAPTION || method == RESPONSE_METHOD_USER_DATA;
}

QString GetQuestionMethodText(int method, const CQuestion& question)
{
    const QString* text = FindQuestionMethodText(method, question);
    return text ? *text : QString();
}

void PrefetchQuestionMethodText(int method, const CQuestion& question, EMethodTextRead read)
{
    switch (read) {
    case EMethodTextRead::Question:
        question.PrefetchTextFields();
        break;
    case EMethodTextRead::Caption:
        if (method == QUESTION_METHOD_SHORT_CAPTION || method == QUESTION_METHOD_LONG_CAPTION) {
            if (const QString* text = FindQuestionMethodText(method, question))
                PrefetchForRead(text);
        }
        break;
    case EMethodTextRead::Characters:
        if (const QString* text = FindQuestionMethodText(method, question))
            PrefetchForRead(text->constData());
        break;
    }
}

QString GetSourceQuestionMethodText(int method, const qnr::CQuestion& question)
{
    switch (method) {
    case QUESTION_METHOD_SHORTCUT:
        return question.GetShortcut();
    case QUESTION_METHOD_SHORT_CAPTION:
        return question.GetLocalisedShortCaption(GetCurrentQuestionnaireLanguage());
    case QUESTION_METHOD_LONG_CAPTION:
        return question.GetLocalisedLongCaption(GetCurrentQuestionnaireLanguage());
    case QUESTION_METHOD_USER_DATA:
        return question.GetUserData();
    default:
        return QString();
    }
}

const QString& GetCampaignQuestionMatchText(int method, const CVolume& volume,
                                            const CQuestion& question, QString& made)
{
    if (volume.GetMatchUsingAncestorValues()) {
        if (const qnr::CQuestion* parentSource = FindParentSourceQuestion(volume, question)) {
            made = GetSourceQuestionMethodText(method, *parentSource);
            return made;
        }
    }
    static const QString empty;
    const QString* text = FindQuestionMethodText(method, question);
    return text ? *text : empty;
}

QString GetCampaignQuestionMatchText(int method, const CVolume& volume, const CQuestion& question)
{
    QString made;
    return GetCampaignQuestionMatchText(method, volume, question, made);
}

} // namespace pelko_wave
