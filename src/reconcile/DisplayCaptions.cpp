/*
 * Chooses the caption shown for campaign and source items. A campaign item shows its caption in
 * the campaign's current language, falling back to the first non-empty caption among languages
 * sharing that primary language, then among the rest. A source item follows the caption mode
 * setting: its localised caption in the display language, or its own default-language caption.
 * Without a campaign the display language is 0 and no fallback is tried.
 */
#include "reconcile/DisplayCaptions.h"

#include "model/Campaign.h"
#include "model/Language.h"
#include "model/OptionRecords.h"
#include "questionnaire/Question.h"

#include <algorithm>
#include <functional>
#include <vector>

using namespace pelko_wave;

namespace {

// These values are matched against the source item setting. Any other value yields an empty
// caption.
enum ECaptionMode
{
    LOCALISED_CAPTIONS = 0,
    SOURCE_CAPTIONS = 1
};

int GetDisplayLanguage(const CCampaign* campaign)
{
    // A null campaign gives language id 0, which is then passed to the caption lookup unchanged.
    return campaign ? campaign->GetCurrentLanguageId() : 0;
}

// The caption in the display language; when it is empty, the first non-empty caption among
// the campaign's languages of the same primary language, then among the others, each group in
// ascending language id.
QString CaptionWithFallback(const CCampaign* campaign,
                            const std::function<QString(int languageId)>& captionIn)
{
    const int display = GetDisplayLanguage(campaign);
    const QString caption = captionIn(display);
    if (!caption.isEmpty())
        return caption;
    if (!campaign)
        return QString();
    std::vector<int> samePrimary;
    std::vector<int> others;
    // Languages are split by whether they share the display language's primary language. Example:
    // with languages 12, 3 and 7, where only 7 shares it, 7 is tried first, then 3, then 12.
    for (int i = 0; i < campaign->GetLanguageCount(); ++i) {
        const int id = campaign->GetLanguage(i)->GetLanguageId();
        (SharePrimaryLanguage(id, display) ? samePrimary : others).push_back(id);
    }
    for (std::vector<int>* group : {&samePrimary, &others}) {
        // Sorting makes the fallback independent of the order in which the campaign stores its
        // languages.
        std::sort(group->begin(), group->end());
        for (const int id : *group) {
            const QString text = captionIn(id);
            if (!text.isEmpty())
                return text;
        }
    }
    return QString();
}

// A source item's caption as the caption mode asks: localised in the display language, or its
// own caption, in the default language of its questionnaire; empty for an unknown mode.
QString SourceCaptionByMode(const CCampaign* campaign, const CLanguageSettings& languages,
                            const std::function<QString()>& ownCaption,
                            const std::function<QString(int languageId)>& localisedCaption)
{
    switch (languages.GetSourceItems()) {
    case LOCALISED_CAPTIONS:
        // The localised source caption is taken in the display language only, with none of the
        // fallback campaign items get.
        return localisedCaption(GetDisplayLanguage(campaign));
    case SOURCE_CAPTIONS:
        return ownCaption();
    default:
        return QString();
    }
}

} // namespace

QString GetSourceQuestionDisplayLongCaption(const CCampaign* campaign,
                                            const CLanguageSettings& languages,
                                            const qnr::CQuestion& question)
{
    return SourceCaptionByMode(
        campaign, languages, [&question] { return question.GetDefaultLongCaption(); },
        [&question](int languageId) { return question.GetLocalisedLongCaption(languageId); });
}

QString GetSourceQuestionDisplayShortCaption(const CCampaign* campaign,
                                             const CLanguageSettings& languages,
                                             const qnr::CQuestion& question)
{
    return SourceCaptionByMode(
        campaign, languages, [&question] { return question.GetDefaultShortCaption(); },
        [&question](int languageId) { return question.GetLocalisedShortCaption(languageId); });
}

QString GetModalityDisplayCaption(const CCampaign* campaign, const CModality& modality)
{
    return CaptionWithFallback(
        campaign, [&modality](int languageId) { return modality.GetShortCaption(languageId); });
}

QString GetQuestionDisplayLongCaption(const CCampaign* campaign, const CQuestion& question)
{
    return CaptionWithFallback(
        campaign, [&question](int languageId) { return question.GetLongCaption(languageId); });
}

QString GetQuestionDisplayShortCaption(const CCampaign* campaign, const CQuestion& question)
{
    return CaptionWithFallback(
        campaign, [&question](int languageId) { return question.GetShortCaption(languageId); });
}
