/*
 * Compares a campaign question or response with its matched source item, kind by kind, and lists
 * what differs. The comparer works out once, from the options, which kinds it compares: each kind
 * up to a last kind that is neither hidden nor disabled, in ascending order. Caption kinds are
 * compared language by language through one shared template, which is given a lambda that finds
 * the campaign caption. The other kinds go through the value property tables and ValuesDiffer. The
 * free functions build a fresh comparer for each call.
 */
#include "reconcile/Differences.h"

#include "model/Campaign.h"
#include "model/OptionRecords.h"
#include "questionnaire/Modalite.h"
#include "questionnaire/Question.h"
#include "reconcile/DiffsOptions.h"
#include "reconcile/PropertyCaptions.h"
#include "reconcile/PropertyValues.h"

using namespace pelko_wave;

namespace {

// The constructor's scans stop at these kinds, so a kind above them is never listed by this
// comparer, whatever the options enable.
constexpr int LAST_COMPARED_QUESTION_KIND = kQuestionLongCaptionsId;
constexpr int LAST_COMPARED_MODALITY_KIND = kModalityShortCaptionsId;

} // namespace

bool SDifferenceSettings::ComparesResponseCount() const
{
    // Null question options mean no response count comparison. The hidden check comes before the
    // options are read.
    return QuestionOptions && !IsHiddenQuestionDiffKind(kQuestionResponseCountId) &&
           QuestionOptions->IsEnabled(kQuestionResponseCountId);
}

CDifferenceComparer::CDifferenceComparer(const SDifferenceSettings& settings)
    : m_defaultLanguageOnly(settings.DefaultLanguageOnly),
      m_defaultLanguageId(settings.DefaultLanguageId)
{
    // Null options leave the kind list empty, so that side compares nothing at all.
    if (const CQuestionDiffsOptions* options = settings.QuestionOptions)
        for (int kind = 0; kind <= LAST_COMPARED_QUESTION_KIND; ++kind)
            if (!IsHiddenQuestionDiffKind(kind) && options->IsEnabled(kind))
                m_questionKinds.push_back(kind);
    if (const CModalityDiffsOptions* options = settings.ModalityOptions)
        for (int kind = 0; kind <= LAST_COMPARED_MODALITY_KIND; ++kind)
            if (!IsHiddenModalityDiffKind(kind) && options->IsEnabled(kind))
                m_modalityKinds.push_back(kind);
}

// Appends one caption difference per source language whose text the campaign item does not
// have, ignoring case. campaignCaption gives the campaign caption of a language, or null when
// the item has no caption record in it.
template <typename CampaignCaption>
void CDifferenceComparer::CompareCaptions(const qnr::CLocalisedTexts& texts, int kind, bool useLong,
                                          bool skipEmptySource,
                                          const CampaignCaption& campaignCaption,
                                          CDiffList& diffs) const
{
    // The walk follows the source's entries, so a language that only the campaign item has is
    // never reported, and differences come out in the source's language order.
    for (const qnr::CLocalisedTexts::SEntry& entry : texts.GetEntries()) {
        if (!ComparesLanguage(entry.languageId))
            continue;
        const QString& text = useLong ? entry.longCaption : entry.shortCaption;
        // For questions, an empty source caption in a language counts as no difference, whatever
        // the campaign holds there.
        if (skipEmptySource && text.isEmpty())
            continue;
        const QString* caption = campaignCaption(entry.languageId);
        // A missing campaign caption record (null) always differs. Otherwise the match ignores
        // case, so "Yes" and "YES" count as equal.
        if (caption && caption->compare(text, Qt::CaseInsensitive) == 0)
            continue;
        // The detail records which language differs, so one caption kind can be reported for
        // several languages.
        diffs.emplace(kind, std::make_shared<CCaptionDiffInfo>(entry.languageId));
    }
}

bool CDifferenceComparer::GetQuestionDifferences(const CQuestion& question,
                                                 const qnr::CQuestion& source,
                                                 CDiffList& diffs) const
{
    // The list is emptied first, so the result and the return value reflect only this pair.
    diffs.clear();
    for (const int kind : m_questionKinds) {
        if (kind == kQuestionShortCaptionsId || kind == kQuestionLongCaptionsId) {
            const bool useLong = kind == kQuestionLongCaptionsId;
            CompareCaptions(
                source.GetCaptions(), kind, useLong, true,
                [&](int languageId) -> const QString* {
                    const CQuestionCaption* caption = question.FindCaption(languageId);
                    if (!caption)
                        return nullptr;
                    return useLong ? &caption->GetLongCaption() : &caption->GetShortCaption();
                },
                diffs);
            continue;
        }
        // A kind with no value property, or one whose compared form is None, is skipped silently.
        // Value differences carry a null detail.
        const SQuestionProperty* property = FindQuestionValueProperty(kind);
        if (property && property->Compared != EValueForm::None &&
            ValuesDiffer(property->Compared, property->Campaign(question),
                         property->Source(source)))
            diffs.emplace(kind, CDiffInfoPtr());
    }
    return !diffs.empty();
}

bool CDifferenceComparer::GetModalityDifferences(const CModality& modality,
                                                 const qnr::CModalite& source,
                                                 CDiffList& diffs) const
{
    diffs.clear();
    for (const int kind : m_modalityKinds) {
        // This is the only caption kind for responses. It passes false for skipEmptySource, unlike
        // the question path.
        if (kind == kModalityShortCaptionsId) {
            // A response caption missing in a language differs even when the source's is empty.
            CompareCaptions(
                source.GetCaptions(), kind, false, false,
                [&](int languageId) -> const QString* {
                    const CModalityCaption* caption = modality.FindCaption(languageId);
                    return caption ? &caption->GetShortCaption() : nullptr;
                },
                diffs);
            continue;
        }
        const SModalityProperty* property = FindModalityValueProperty(kind);
        if (property && property->Compared != EValueForm::None &&
            ValuesDiffer(property->Compared, property->Campaign(modality),
                         property->Source(source)))
            diffs.emplace(kind, CDiffInfoPtr());
    }
    return !diffs.empty();
}

bool GetQuestionDifferences(const SDifferenceSettings& settings, const CQuestion& question,
                            const qnr::CQuestion& source, CDiffList& diffs)
{
    // A comparer is built on every call. A caller comparing many pairs keeps one
    // CDifferenceComparer instead.
    return CDifferenceComparer(settings).GetQuestionDifferences(question, source, diffs);
}

bool GetModalityDifferences(const SDifferenceSettings& settings, const CModality& modality,
                            const qnr::CModalite& source, CDiffList& diffs)
{
    return CDifferenceComparer(settings).GetModalityDifferences(modality, source, diffs);
}
