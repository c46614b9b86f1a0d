/*
 * Fills the campaign's default language with caption texts taken from the other languages of each
 * question and response, and offers look-ups of the first non-empty caption text in a language
 * family or in any language. FindCaptionText walks a holder's captions in their order and returns
 * the first non-empty text whose language passes a test. FillCaption uses it twice, same primary
 * language first and then any language, and either writes the text into the existing record or
 * makes a new one. BuildDefaultLanguageCaptions runs this for each question's long and short
 * captions and each response's short caption, noting in the optional state the former texts and
 * the added records.
 */
#include "model/DefaultLanguageCaptions.h"

#include "model/Campaign.h"
#include "model/RecordMakers.h"

namespace pelko_wave {

namespace {

// The first caption of the holder (question or response) with a non-empty text that passes
// the language test.
template <typename Holder, typename TextOf, typename LanguageTest>
QString FindCaptionText(const Holder& holder, TextOf textOf, LanguageTest languageTest)
{
    for (int i = 0; i < holder.GetCaptionCount(); ++i) {
        const auto* caption = holder.GetCaption(i);
        const QString text = textOf(*caption);
        // A caption in a passing language whose text is empty is passed over, so a later record
        // can still supply the text.
        if (languageTest(caption->GetLanguageId()) && !text.isEmpty())
            return text;
    }
    // An empty string when no caption qualifies, which FillCaption and the callers of the look-ups
    // take as none found.
    return QString();
}

auto SamePrimaryLanguage(int languageId)
{
    // The language is captured by value, so the test outlives the call. For languageId 1036, a
    // caption of 3084 passes, since 1036 & 0x3FF and 3084 & 0x3FF are both 12.
    return [languageId](int other) { return SharePrimaryLanguage(other, languageId); };
}

bool AnyLanguage(int)
{
    // Lets every language through, so the fallback takes the first non-empty text in caption
    // order.
    return true;
}

QString LongOf(const CQuestionCaption& caption)
{
    return caption.GetLongCaption();
}

QString ShortOf(const CQuestionCaption& caption)
{
    return caption.GetShortCaption();
}

QString ResponseShortOf(const CModalityCaption& caption)
{
    return caption.GetShortCaption();
}

// Fills one caption text of the holder in the language, when it is empty there: from the
// first non-empty one of the same primary language, else of any language. An existing caption
// record gets the text (its former text noted), else a new record is made (and noted).
template <typename Holder, typename Caption>
void FillCaption(Holder& holder, int language, QString (*textOf)(const Caption&),
                 void (Caption::*setText)(const QString&),
                 std::unique_ptr<Caption> (*makeCaption)(const Holder&, int, const QString&),
                 QMap<Caption*, QString>* oldTexts, QList<Caption*>* added)
{
    Caption* caption = holder.FindCaption(language);
    // A record in the language that already has this text is left alone, so a second run changes
    // nothing for that text.
    if (caption && !textOf(*caption).isEmpty())
        return;
    // Same primary language first: with default 1033, a text in 2057 (both have primary language
    // 9) wins over one in 1036, even when the 1036 caption comes first.
    QString text = FindCaptionText(holder, textOf, SamePrimaryLanguage(language));
    if (text.isEmpty())
        text = FindCaptionText(holder, textOf, AnyLanguage);
    // No language has the text either: nothing is made, so no empty record is added.
    if (text.isEmpty())
        return;
    if (caption) {
        // Only the first former text of a record is kept, so across repeated fills the map holds
        // the text from before any of them.
        if (oldTexts && !oldTexts->contains(caption))
            oldTexts->insert(caption, textOf(*caption));
        (caption->*setText)(text);
        return;
    }
    std::unique_ptr<Caption> made = makeCaption(holder, language, text);
    // The pointer is noted before the record is moved into the holder.
    if (added)
        added->append(made.get());
    holder.AddCaption(std::move(made));
}

std::unique_ptr<CQuestionCaption> NewQuestionLongCaption(const CQuestion& question, int language,
                                                         const QString& text)
{
    return MakeQuestionCaption(question.GetQuestionId(), language, QString(), text);
}

std::unique_ptr<CQuestionCaption> NewQuestionShortCaption(const CQuestion& question, int language,
                                                          const QString& text)
{
    return MakeQuestionCaption(question.GetQuestionId(), language, text, QString());
}

std::unique_ptr<CModalityCaption> NewResponseCaption(const CModality& modality, int language,
                                                     const QString& text)
{
    return MakeModalityCaption(modality.GetQuestionId(), modality.GetModalityId(), language, text);
}

} // namespace

// These look-ups have no fallback: an empty string means no non-empty caption in that primary
// language.
QString FindQuestionLongCaptionInPrimaryLanguage(const CQuestion& question, int languageId)
{
    return FindCaptionText(question, LongOf, SamePrimaryLanguage(languageId));
}

QString FindQuestionShortCaptionInPrimaryLanguage(const CQuestion& question, int languageId)
{
    return FindCaptionText(question, ShortOf, SamePrimaryLanguage(languageId));
}

QString FindResponseShortCaptionInPrimaryLanguage(const CModality& modality, int languageId)
{
    return FindCaptionText(modality, ResponseShortOf, SamePrimaryLanguage(languageId));
}

QString FindAnyQuestionLongCaption(const CQuestion& question)
{
    return FindCaptionText(question, LongOf, AnyLanguage);
}

QString FindAnyQuestionShortCaption(const CQuestion& question)
{
    return FindCaptionText(question, ShortOf, AnyLanguage);
}

QString FindAnyResponseShortCaption(const CModality& modality)
{
    return FindCaptionText(modality, ResponseShortOf, AnyLanguage);
}

void BuildDefaultLanguageCaptions(CCampaign& campaign, SPrepDefLangState* state)
{
    const int language = campaign.GetDefaultLanguageId();
    // Without a default language there is nothing to fill: captions of language 0 would be
    // captions of no language.
    if (language == 0)
        return;
    for (int i = 0; i < campaign.GetQuestionCount(); ++i) {
        CQuestion& question = *campaign.GetQuestion(i);
        // Long and short fills share one list of added question records; their former texts are
        // kept apart by kind of text.
        FillCaption(question, language, LongOf, &CQuestionCaption::SetLongCaption,
                    NewQuestionLongCaption, state ? &state->OldQuestionLongCaptions : nullptr,
                    state ? &state->AddedQuestionCaptions : nullptr);
        // Runs after the long fill: when that made a new record, FindCaption now returns it, so
        // the short text goes into that record instead of a second one.
        FillCaption(question, language, ShortOf, &CQuestionCaption::SetShortCaption,
                    NewQuestionShortCaption, state ? &state->OldQuestionShortCaptions : nullptr,
                    state ? &state->AddedQuestionCaptions : nullptr);
    }
    // Responses are reached through the campaign's own list, not through each question.
    for (int i = 0; i < campaign.GetModalityCount(); ++i) {
        FillCaption(*campaign.GetModality(i), language, ResponseShortOf,
                    &CModalityCaption::SetShortCaption, NewResponseCaption,
                    state ? &state->OldModalityShortCaptions : nullptr,
                    state ? &state->AddedModalityCaptions : nullptr);
    }
}

} // namespace pelko_wave
