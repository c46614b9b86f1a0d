/*
 * Turns source questionnaire items into campaign questions and responses. An id is either one past
 * the campaign's largest or, when the source code is kept, that code or else the first free id
 * above a fixed floor. An order of -1 means one past the largest current order. New items are
 * marked as appearing in the given volume and as not removed. The caption adders copy captions
 * language by language, optionally only for languages the item lacks, and list each one the item
 * accepted through an optional list of borrowed pointers.
 */
#include "model/SourceItems.h"

#include "model/Campaign.h"
#include "model/ModelHelpers.h"
#include "model/RecordMakers.h"
#include "model/ValueTexts.h"
#include "questionnaire/Questionnaire.h"

#include <QStringList>

namespace pelko_wave {

namespace {

// Returns true whatever happens to single captions. A caption that AddCaption refuses with a
// negative result is left out of added.
bool AddModalityCaptions(const CQuestion& question, CModality& modality,
                         const qnr::CModalite& source, bool missingOnly,
                         QList<CModalityCaption*>* added)
{
    // Read where they are: a response is given its captions in many places of a run.
    for (const qnr::CLocalisedTexts::SEntry& entry : source.GetCaptions().GetEntries()) {
        // With missingOnly a language the response already has keeps its caption; otherwise every
        // entry is offered to AddCaption.
        if (missingOnly && modality.FindCaption(entry.languageId))
            continue;
        auto caption = MakeModalityCaption(question.GetQuestionId(), modality.GetModalityId(),
                                           entry.languageId, entry.shortCaption);
        // Taken before the move, which leaves caption empty; the modality then holds the object
        // and added only borrows it.
        CModalityCaption* made = caption.get();
        if (modality.AddCaption(std::move(caption)) >= 0 && added)
            added->append(made);
    }
    return true;
}

// The same as for responses, with the long caption copied as well as the short one.
bool AddQuestionCaptions(CQuestion& question, const qnr::CQuestion& source, bool missingOnly,
                         QList<CQuestionCaption*>* added)
{
    for (const qnr::CLocalisedTexts::SEntry& entry : source.GetCaptions().GetEntries()) {
        if (missingOnly && question.FindCaption(entry.languageId))
            continue;
        auto caption = MakeQuestionCaption(question.GetQuestionId(), entry.languageId,
                                           entry.shortCaption, entry.longCaption);
        CQuestionCaption* made = caption.get();
        if (question.AddCaption(std::move(caption)) >= 0 && added)
            added->append(made);
    }
    return true;
}

// The first id from start up that the test says is free.
template <typename IsUsed> int FirstFreeId(int start, IsUsed isUsed)
{
    // There is no upper bound. Starting at 100000 with 100000 and 100001 taken gives 100002.
    int id = start;
    while (isUsed(id))
        ++id;
    return id;
}

} // namespace

QString FormatVersionIds(const std::vector<int>& ids)
{
    // Each id is followed by a semicolon, the last one included: {3, 7} gives "3;7;", and an empty
    // list gives an empty text.
    QString text;
    for (const int id : ids)
        text += QString::number(id) + QLatin1Char(';');
    return text;
}

bool AddModalityCaptionsFromSource(const CQuestion& question, CModality& modality,
                                   const qnr::CModalite& source, QList<CModalityCaption*>* added)
{
    return AddModalityCaptions(question, modality, source, false, added);
}

bool AddMissingModalityCaptionsFromSource(const CQuestion& question, CModality& modality,
                                          const qnr::CModalite& source,
                                          QList<CModalityCaption*>* added)
{
    return AddModalityCaptions(question, modality, source, true, added);
}

bool AddQuestionCaptionsFromSource(CQuestion& question, const qnr::CQuestion& source,
                                   QList<CQuestionCaption*>* added)
{
    return AddQuestionCaptions(question, source, false, added);
}

bool AddMissingQuestionCaptionsFromSource(CQuestion& question, const qnr::CQuestion& source,
                                          QList<CQuestionCaption*>* added)
{
    return AddQuestionCaptions(question, source, true, added);
}

std::unique_ptr<CModality> CreateModalityFromSource(const CCampaign& campaign,
                                                    const CVolume& volume,
                                                    const CQuestion& question,
                                                    const qnr::CModalite& source, int order,
                                                    bool keepCode)
{
    auto modality = std::make_unique<CModality>();
    // Without keepCode the id is one past the campaign's largest. With it, the source code is used
    // when free, else the first free id from 100000.
    if (!keepCode)
        modality->SetModalityId(campaign.GetMaxModalityId() + 1);
    else if (!campaign.ContainsModality(source.GetCode()))
        modality->SetModalityId(source.GetCode());
    else
        modality->SetModalityId(
            FirstFreeId(100000, [&campaign](int id) { return campaign.ContainsModality(id); }));
    modality->SetQuestionId(question.GetQuestionId());
    modality->SetIsDeleted(0);
    // An order of -1 appends after the largest response order the question has now.
    modality->SetModalityOrder(order == -1 ? question.GetMaxModalityOrder() + 1 : order);
    modality->SetValue(source.GetValue());
    modality->SetIsExclusive(source.IsExclusive() ? 1 : 0);
    modality->SetRotationBehaviour(source.GetRotationBehaviour());
    modality->SetUserData(source.GetUserData());
    modality->SetVersions(FormatVersionIds(source.GetVersions()));

    QString entryCode = source.GetEntryCode();
    // A clashing entry code is replaced by a numbered one tried from one past the response count.
    // n adds the don't-know and semi-open extras to that count: with 4 responses and a don't know,
    // n is 5 and k starts at 5.
    if (HasResponseWithEntryCode(question, entryCode)) {
        const int count = question.GetModalityCount();
        const int n = count + (question.IsDontKnow() ? 1 : 0) + (question.IsSemiOpen() ? 1 : 0);
        // The loop has no upper bound and ends at the first code that no response of the question
        // has.
        for (int k = count + 1;; ++k) {
            entryCode = NumberedEntryCode(k, n);
            if (!HasResponseWithEntryCode(question, entryCode))
                break;
        }
    }
    modality->SetEntryCode(entryCode);
    modality->SetAppearanceVolumeId(volume.GetVolumeId());
    modality->SetDeletionWaveId(NO_WAVE_ID);
    return modality;
}

std::unique_ptr<CQuestion> CreateQuestionFromSource(const CCampaign& campaign,
                                                    const CVolume& volume,
                                                    const qnr::CQuestion& source, int order,
                                                    bool keepCode, int indent)
{
    auto question = std::make_unique<CQuestion>();
    const int code = source.GetCodeQuestion();
    if (!keepCode)
        question->SetQuestionId(campaign.GetMaxQuestionId() + 1);
    else if (code != RESERVED_QUESTION_ID && !campaign.ContainsQuestion(code))
        question->SetQuestionId(code);
    else
        question->SetQuestionId(
            FirstFreeId(10000, [&campaign](int id) { return campaign.ContainsQuestion(id); }));
    question->SetIsDeleted(0);
    question->SetOrder(order == -1 ? campaign.GetMaxQuestionOrder() + 1 : order);
    // -1 takes the source's indent; any other value overrides it.
    question->SetIndent(indent == -1 ? source.GetIndent() : indent);
    question->SetShortcut(source.GetShortcut());
    question->SetElementType(source.GetTypeElement());
    question->SetQuestionType(source.GetTypeQuestion());
    question->SetIsDontKnow(source.EstNonReponse());
    question->SetIsSemiOpen(source.EstSemiOuverte());
    question->SetIsScale(source.EstEchelle());
    question->SetIsMultiple(source.EstMultiple());
    question->SetIsRanked(source.EstClasse());
    question->SetMaxResponseCount(source.GetNbMaxReponse());
    question->SetDecimals(source.GetNbreDecimal());
    question->SetMinValue(source.GetBorneMin());
    question->SetMaxValue(source.GetBorneMax());
    question->SetIsLevelLink(source.IsLevelLink() ? 1 : 0);
    question->SetIsProbabilityQuestion(source.IsProbabilityQuestion() ? 1 : 0);
    question->SetDateType(source.GetDateType());
    question->SetUserData(source.GetUserData());
    question->SetIsDevelopLevels(source.IsDevelopperNiveau() ? 1 : 0);
    question->SetVersions(FormatVersionIds(source.GetVersions()));

    // The link question: the campaign question that this volume (or an ancestor) matches to
    // the source's link question.
    int linkQuestionId = -1;
    // The id stays -1 when the source names no link question.
    if (source.GetCodeQuestionSource() != -1)
        volume.FindQuestionIdBySource(
            volume.GetVolumeId(), IntToText(source.GetCodeQuestionSource()), linkQuestionId, true);
    question->SetLinkQuestionId(linkQuestionId);

    int classId = -1;
    const qnr::CQuestionnaire* questionnaire = source.GetQuestionnaire();
    // A negative class index, no questionnaire, or a class the questionnaire does not return leave
    // the class at -1. Otherwise the class's own id is stored, not its index.
    if (questionnaire && source.GetQuestionClass() >= 0) {
        if (const qnr::CQuestionClass* questionClass =
                questionnaire->GetQuestionClass(source.GetQuestionClass()))
            classId = questionClass->GetId();
    }
    question->SetQuestionClassId(classId);
    question->SetAppearanceVolumeId(volume.GetVolumeId());
    question->SetDeletionWaveId(NO_WAVE_ID);
    return question;
}

std::unique_ptr<CQuestion> CreateChapterQuestion(const CCampaign& campaign, const CVolume* volume,
                                                 const QString& name, int order)
{
    auto question = std::make_unique<CQuestion>();
    // A chapter always takes the next id after the largest, element type 0 and indent 1, and has
    // no source to take a code from.
    question->SetQuestionId(campaign.GetMaxQuestionId() + 1);
    question->SetElementType(0);
    question->SetIsDeleted(0);
    question->SetLinkQuestionId(-1);
    question->SetOrder(order == -1 ? campaign.GetMaxQuestionOrder() + 1 : order);
    question->SetShortcut(name);
    question->SetIndent(1);
    // Without a volume the chapter is dated from the campaign's first volume.
    question->SetAppearanceVolumeId(volume ? volume->GetVolumeId() : campaign.GetFirstVolumeId());
    question->SetDeletionWaveId(NO_WAVE_ID);
    return question;
}

} // namespace pelko_wave
