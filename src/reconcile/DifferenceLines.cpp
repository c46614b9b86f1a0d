/*
 * Builds the report text for a matched campaign and source pair that differs. A heading names the
 * count and both items, with the count choosing the singular or plural string. A part gives a
 * title plus the campaign's and the source's value for one kind of difference. Caption kinds read
 * the captions in the given language directly, and every other kind is formatted through the
 * property text helpers.
 */
#include "reconcile/DifferenceLines.h"

#include "model/Modality.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "questionnaire/Modalite.h"
#include "questionnaire/Question.h"
#include "reconcile/DisplayCaptions.h"
#include "reconcile/PropertyCaptions.h"
#include "reconcile/PropertyTexts.h"
#include "reconcile/ReconciliationReport.h"
#include "res/StringIds.h"

using namespace pelko_wave;

QString QuestionDifferencesHeading(int count, const CQuestion& question,
                                   const qnr::CQuestion& source, const QString& sourceId,
                                   const CVolume& volume)
{
    // A count of exactly 1 takes the singular string. Any other count, 0 included, takes the
    // plural. The campaign shortcut and id come before the source shortcut and id, followed by the
    // volume name.
    return FormatReportText(count == 1 ? IDS_QUESTION_DIFFERENCE : IDS_QUESTION_DIFFERENCES, count,
                            question.GetShortcut(), question.GetQuestionId(), source.GetShortcut(),
                            sourceId, volume.GetName());
}

QString ResponseDifferencesHeading(int count, const CModality& modality,
                                   const qnr::CModalite& source, const QString& sourceId,
                                   const CVolume& volume, int languageId)
{
    // The campaign response is named through GetModalityDisplayCaption, which falls back to other
    // campaign languages when the display one is empty. The source response's caption is taken in
    // languageId alone, with no fallback.
    return FormatReportText(count == 1 ? IDS_RESPONSE_DIFFERENCE : IDS_RESPONSE_DIFFERENCES, count,
                            GetModalityDisplayCaption(volume.GetCampaign(), modality),
                            modality.GetModalityId(), source.GetLocalisedShortCaption(languageId),
                            sourceId, volume.GetName());
}

SDifferingPart DescribeQuestionPart(const CCampaign& campaign, const CQuestion& question,
                                    const qnr::CQuestion& source, int waveId, int volumeId,
                                    int kind, int languageId)
{
    SDifferingPart part;
    if (kind == kQuestionShortCaptionsId || kind == kQuestionLongCaptionsId) {
        const bool useLong = kind == kQuestionLongCaptionsId;
        // For caption kinds the title comes from the column title, which is given the language, so
        // the heading tells which language's captions differ.
        part.Title = GetQuestionColumnTitle(&campaign, kind, languageId);
        part.Campaign =
            useLong ? question.GetLongCaption(languageId) : question.GetShortCaption(languageId);
        part.Source = useLong ? source.GetLocalisedLongCaption(languageId)
                              : source.GetLocalisedShortCaption(languageId);
    } else {
        part.Title = GetQuestionPropertyCaption(kind);
        // The wave and volume ids are passed so that a per-volume value, such as the response
        // count, is read as the question has it in that volume.
        GetCampaignQuestionVolumePropertyText(&campaign, waveId, volumeId, question, kind,
                                              part.Campaign);
        GetQuestionPropertyText(source, kind, part.Source);
    }
    return part;
}

SDifferingPart DescribeResponsePart(const CCampaign& campaign, const CModality& modality,
                                    const qnr::CModalite& source, int kind, int languageId)
{
    SDifferingPart part;
    // Short captions are the only caption kind compared for responses, so every other kind takes
    // the property path below.
    if (kind == kModalityShortCaptionsId) {
        part.Title = GetModalityColumnTitle(&campaign, kind, languageId);
        part.Campaign = modality.GetShortCaption(languageId);
        part.Source = source.GetLocalisedShortCaption(languageId);
    } else {
        part.Title = GetModalityPropertyCaption(kind);
        GetCampaignModalityPropertyText(modality, kind, part.Campaign);
        GetModalityPropertyText(source, kind, part.Source);
    }
    return part;
}
