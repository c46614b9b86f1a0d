/*
 * Gives the text that each question or response matching method compares, for campaign questions
 * and for source questions, and decides which captions are placeholders not worth comparing.
 * Campaign captions are read in the current campaign language and source captions in the current
 * questionnaire language, so the results depend on which languages are current at the time of the
 * call. With ancestor matching on, a campaign question's text comes from the parent's source
 * question when one is found. Scan texts replace placeholder captions with an empty string, and
 * the prefetch helper touches in advance the data that a later read will use.
 */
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
        // Only the caption methods depend on the current language; the shortcut and the user data
        // do not.
        const CQuestionCaption* caption = question.FindCaption(GetCurrentLanguageId());
        if (!caption)
            return nullptr;
        return method == QUESTION_METHOD_SHORT_CAPTION ? &caption->GetShortCaption()
                                                       : &caption->GetLongCaption();
    }
    case QUESTION_METHOD_USER_DATA:
        return &question.GetUserData();
    // An unknown method gives null, which the callers turn into an empty text.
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

bool IsQuestionCaptionMethod(int method)
{
    return method == QUESTION_METHOD_SHORT_CAPTION || method == QUESTION_METHOD_LONG_CAPTION;
}

bool IsResponseCaptionMethod(int method)
{
    return method == RESPONSE_METHOD_SHORT_CAPTION;
}

// A non-blank caption made only of blanks, brace markers and symbols is a placeholder. "{@name} -
// {#2}" is one, "{@name} 2" is not, and in "{@a b}" the blank ends the marker early, so its
// letters count. An empty or all-blank caption gives false because shown never becomes true.
bool IsPlaceholderCaption(QStringView caption)
{
    const qsizetype size = caption.size();
    bool shown = false;
    qsizetype p = 0;
    while (p < size) {
        const QChar c = caption[p];
        if (c.isSpace()) {
            ++p;
            continue;
        }
        shown = true;
        // A marker: a brace, "@" or "#", a name without blanks or braces, the closing brace. The
        // look for its end stops at the next brace or blank, so that the characters of a text
        // that is no marker are looked at twice at most.
        if (c == u'{' && p + 1 < size && (caption[p + 1] == u'@' || caption[p + 1] == u'#')) {
            qsizetype end = p + 2;
            while (end < size && caption[end] != u'}' && caption[end] != u'{' &&
                   !caption[end].isSpace())
                ++end;
            // An unclosed marker falls through, and its brace is then looked at as a plain symbol.
            if (end < size && caption[end] == u'}') {
                p = end + 1;
                continue;
            }
        }
        // Any other character: a letter or digit (of any script) makes the caption say something.
        char32_t code = c.unicode();
        qsizetype length = 1;
        // A surrogate pair is decoded so that letters outside the basic plane count; an unpaired
        // surrogate is looked at as one unit.
        if (c.isHighSurrogate() && p + 1 < size && caption[p + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, caption[p + 1]);
            length = 2;
        }
        if (QChar::isLetterOrNumber(code))
            return false;
        p += length;
    }
    // Reaching the end means that only blanks, markers and symbols were seen.
    return shown;
}

bool CanCompareCaptions(QStringView first, QStringView second)
{
    // The comparison is refused when either side is a placeholder.
    return !IsPlaceholderCaption(first) && !IsPlaceholderCaption(second);
}

const QString& GetScanText(bool captionMethod, const QString& text)
{
    // A static empty string lets the returned reference stay valid after the call returns.
    static const QString none;
    // Only caption methods are screened: a shortcut or user data that looks like a marker is
    // scanned as it is.
    return captionMethod && IsPlaceholderCaption(text) ? none : text;
}

QString GetQuestionMethodText(int method, const CQuestion& question)
{
    const QString* text = FindQuestionMethodText(method, question);
    return text ? *text : QString();
}

void PrefetchQuestionMethodText(int method, const CQuestion& question, EMethodTextRead read)
{
    // Question touches the question's own text fields; Caption touches only the caption string,
    // and only for caption methods; Characters touches the character data of whichever text the
    // method gives.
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
        // Source captions use the current questionnaire language, not the campaign language.
        return question.GetLocalisedShortCaption(GetCurrentQuestionnaireLanguage());
    case QUESTION_METHOD_LONG_CAPTION:
        return question.GetLocalisedLongCaption(GetCurrentQuestionnaireLanguage());
    case QUESTION_METHOD_USER_DATA:
        return question.GetUserData();
    default:
        return QString();
    }
}

QString GetSourceQuestionScanText(int method, const qnr::CQuestion& question)
{
    // GetScanText may return a reference to text, so the result is copied into the returned value
    // before text goes out of scope.
    const QString text = GetSourceQuestionMethodText(method, question);
    return GetScanText(IsQuestionCaptionMethod(method), text);
}

const QString& GetCampaignQuestionMatchText(int method, const CVolume& volume,
                                            const CQuestion& question, QString& made)
{
    // made holds the text read from the parent's source question, so the returned reference stays
    // valid for as long as the caller keeps made.
    if (volume.GetMatchUsingAncestorValues()) {
        if (const qnr::CQuestion* parentSource = FindParentSourceQuestion(volume, question)) {
            made = GetSourceQuestionMethodText(method, *parentSource);
            return made;
        }
    }
    // An empty static stands for a method without text, so that a reference can still be returned.
    static const QString empty;
    const QString* text = FindQuestionMethodText(method, question);
    return text ? *text : empty;
}

const QString& GetCampaignQuestionScanText(int method, const CVolume& volume,
                                           const CQuestion& question, QString& made)
{
    return GetScanText(IsQuestionCaptionMethod(method),
                       GetCampaignQuestionMatchText(method, volume, question, made));
}

QString GetCampaignQuestionMatchText(int method, const CVolume& volume, const CQuestion& question)
{
    // The result is returned as a copy, so the local made may end with the call.
    QString made;
    return GetCampaignQuestionMatchText(method, volume, question, made);
}

} // namespace pelko_wave
