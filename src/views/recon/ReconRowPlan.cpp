#include "views/recon/ReconRowPlan.h"

#include "model/Campaign.h"
#include "model/ChangeScope.h"
#include "model/Language.h"
#include "model/Matchings.h"
#include "model/Modality.h"
#include "model/OptionRecords.h"
#include "model/Question.h"
#include "model/QuestionKinds.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "platform/FormatString.h"
#include "questionnaire/Modalite.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/DiffsCache.h"
#include "reconcile/DisplayCaptions.h"
#include "reconcile/LanguageReconciliation.h"
#include "reconcile/WaveDiffsFill.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "views/ReconColours.h"
#include "views/recon/ReconColumns.h"
#include "views/recon/ReconEntryCodes.h"

#include <QMap>

#include <algorithm>
#include <tuple>

using namespace pelko_wave;
using namespace recon_columns;

namespace recon_plan {

const QString kNoSourceKey = QStringLiteral("-999999999");

static_assert(kQuestionColumns <= kMaxColumns && kResponseColumns <= kMaxColumns);

namespace {

// The look of a row whose two sides are matched: bold on yellow where they differ, else the source
// side green where the campaign item is new in the wave.
void MarkMatched(SRowLook& look, bool differs, bool newInWave)
{
    if (differs) {
        look.Font = EFont::Bold;
        look.CampaignBack = look.SourceBack = recon_colours::Yellow;
        look.CampaignText = recon_colours::Default;
        look.State = RowDiffers;
    } else {
        if (newInWave)
            look.SourceText = recon_colours::Green;
        look.State = RowMatched;
    }
}

// The look of a row whose item the step removed or merged: light grey, its texts in the default
// colour, which reads well on the grey.
void MarkEditedAway(SRowLook& look)
{
    look.Font = EFont::Normal;
    look.CampaignBack = look.SourceBack = recon_colours::LightGrey;
    look.CampaignText = recon_colours::Default;
    look.SourceText = recon_colours::Default;
    look.State = RowMatched;
    look.EditMark = true;
}

// The string-table format of a cell, loaded once, and whether it is the plain "%s" or "%d" that
// most cells use, which need no formatting.
struct SCellFormat
{
    QString Format;
    bool PlainText = false;
    bool PlainNumber = false;
};

const SCellFormat& CellFormat(unsigned id)
{
    static std::map<unsigned, SCellFormat> formats;
    auto it = formats.find(id);
    if (it == formats.end()) {
        SCellFormat format;
        format.Format = LoadString(id);
        format.PlainText = format.Format == u"%s";
        format.PlainNumber = format.Format == u"%d";
        it = formats.emplace(id, std::move(format)).first;
    }
    return it->second;
}

QString FormatText(unsigned id, const QString& text)
{
    const SCellFormat& format = CellFormat(id);
    return format.PlainText ? text : FormatString(format.Format, {text});
}

QString FormatNumber(unsigned id, qint64 number)
{
    const SCellFormat& format = CellFormat(id);
    return format.PlainNumber ? QString::number(number) : FormatString(format.Format, {number});
}

// The text a column shows without an item, made once.
const QString& Placeholder(unsigned id)
{
    static std::map<unsigned, QString> texts;
    auto it = texts.find(id);
    if (it == texts.end())
        it = texts.emplace(id, FormatString(LoadString(id), {QString()})).first;
    return it->second;
}

QString CampaignQuestionText(const CCampaign* campaign, int col, const CQuestion& question)
{
    switch (Column(EGrid::Questions, col).Role) {
    case ERole::Code:
        return FormatNumber(IDS_CODE, question.GetQuestionId());
    case ERole::Shortcut:
        return FormatText(IDS_SHORTCUT, question.GetShortcut());
    case ERole::ShortCaption:
        return FormatText(IDS_SHORT_CAPTION, GetQuestionDisplayShortCaption(campaign, question));
    case ERole::LongCaption:
        return FormatText(IDS_LONG_CAPTION, GetQuestionDisplayLongCaption(campaign, question));
    default:
        return QString();
    }
}

QString CampaignResponseCaption(const CCampaign* campaign, const CModality* response,
                                const CModality* master)
{
    if (response && master)
        return FormatString(LoadString(IDS_MERGED_TO),
                            {GetModalityDisplayCaption(campaign, *response),
                             GetModalityDisplayCaption(campaign, *master)});
    if (response)
        return FormatText(IDS_SHORT_CAPTION, GetModalityDisplayCaption(campaign, *response));
    return Placeholder(IDS_NOT_MATCHED);
}

} // namespace

CReconRowPlanner::CReconRowPlanner(const CCampaign& campaign, const CWave& wave,
                                   const CViewSettings& view, const CLanguageSettings& languages,
                                   const CWaveDiffsEntry* entry, SPlanOptions options)
    : m_campaign(campaign), m_wave(wave), m_view(view), m_languages(languages), m_entry(entry),
      m_options(options)
{
    if (wave.GetVolumeCount() > 0)
        m_referenceVolumeId = wave.GetVolume(wave.GetVolumeCount() - 1)->GetVolumeId();
}

const QString& CReconRowPlanner::NotMatched() const
{
    return Placeholder(IDS_NOT_MATCHED);
}

bool CReconRowPlanner::IsDeletedInWave(int deletionWaveId) const
{
    return deletionWaveId == m_wave.GetWaveId() ||
           m_campaign.IsWaveBefore(deletionWaveId, m_wave.GetWaveId());
}

bool CReconRowPlanner::WaveHoldsVolume(int volumeId) const
{
    return m_wave.FindVolume(volumeId) != nullptr;
}

const CModality* CReconRowPlanner::FindMergeMaster(const CModality& response) const
{
    for (int v = 0; v < m_wave.GetVolumeCount(); ++v) {
        const int masterId =
            m_campaign.GetMergeMaster(response.GetModalityId(), m_wave.GetVolume(v)->GetVolumeId());
        if (masterId != -1)
            return m_campaign.GetModalityById(masterId);
    }
    return nullptr;
}

bool CReconRowPlanner::ShowsQuestion(const CQuestion& question) const
{
    return WaveShowsQuestion(m_campaign, m_wave, question);
}

std::vector<std::pair<int, int>> CReconRowPlanner::WaveQuestions() const
{
    std::vector<std::pair<int, int>> questions;
    questions.reserve(size_t(m_campaign.GetQuestionCount()));
    for (int i = 0; i < m_campaign.GetQuestionCount(); ++i) {
        const CQuestion* question = m_campaign.GetQuestion(i);
        if (ShowsQuestion(*question))
            questions.emplace_back(question->GetOrder(), question->GetQuestionId());
    }
    std::sort(questions.begin(), questions.end());
    questions.erase(std::unique(questions.begin(), questions.end()), questions.end());
    return questions;
}

bool CReconRowPlanner::PairDiffers(const CQuestion& question, const CVolume& volume) const
{
    if (!m_entry)
        return false;
    if (m_entry->GetQuestionDiffs().Count({question.GetQuestionId(), volume.GetVolumeId()}) > 0)
        return true;
    for (const CModality* response : question.GetModalities())
        if (ResponseDiffers(response->GetModalityId()))
            return true;
    return false;
}

bool CReconRowPlanner::ResponseDiffers(int responseId) const
{
    return m_entry && m_entry->GetModalityDiffs().Count(responseId) > 0;
}

bool CReconRowPlanner::PlanQuestions(const std::set<int>* questions,
                                     std::vector<SQuestionRowPlan>& rows,
                                     SMissingSourceQuestion* missing)
{
    rows.clear();
    std::vector<std::pair<int, int>> shown;
    if (questions) {
        for (const int id : *questions)
            if (const CQuestion* question = m_campaign.GetQuestionById(id);
                question && ShowsQuestion(*question))
                shown.emplace_back(question->GetOrder(), id);
        std::sort(shown.begin(), shown.end());
    } else {
        shown = WaveQuestions();
    }

    rows.reserve(shown.size() * size_t(m_wave.GetVolumeCount()));
    for (const auto& [order, questionId] : shown) {
        const CQuestion* question = m_campaign.GetQuestionById(questionId);
        bool matched = false;
        for (int v = 0; v < m_wave.GetVolumeCount(); ++v) {
            const CVolume* volume = m_wave.GetVolume(v);
            const CQuestionMatching* matching =
                volume->FindQuestionMatchingInherited(questionId, volume->GetVolumeId());
            if (!matching)
                continue;
            matched = true;
            const qnr::CQuestion* source =
                volume->GetQuestionnaire().FindQuestionById(matching->GetSourceId().toInt());
            if (!source) {
                if (missing)
                    *missing = {volume->GetName(), matching->GetSourceId()};
                return false;
            }
            const bool differs = PairDiffers(*question, *volume);
            if ((differs && m_view.GetShowImperfectQuestionMatches()) ||
                (!differs && m_view.GetShowPerfectQuestionMatches()))
                rows.push_back(QuestionRowPlan(question, source, volume, differs));
        }
        if (!matched && m_view.GetShowUnmatchedCampaignQuestions())
            rows.push_back(QuestionRowPlan(question, nullptr, nullptr, false));
    }

    if (!questions && m_view.GetShowUnmatchedSourceQuestions()) {
        for (int v = 0; v < m_wave.GetVolumeCount(); ++v) {
            const CVolume* volume = m_wave.GetVolume(v);
            const qnr::CQuestionnaire& questionnaire = volume->GetQuestionnaire();
            for (int i = 0; i < questionnaire.GetNbreQuestion(); ++i) {
                const qnr::CQuestion* source = questionnaire.GetQuestion(i);
                QString key = QString::number(source->GetCodeQuestion());
                if (!IsSourceHeld(*volume, key))
                    rows.push_back(QuestionRowPlan(nullptr, source, volume, false, std::move(key)));
            }
        }
    }
    return true;
}

bool CReconRowPlanner::IsSourceHeld(const CVolume& volume, const QString& key) const
{
    int questionId = -1;
    return volume.FindQuestionIdBySource(volume.GetVolumeId(), key, questionId, true);
}

CReconRowPlanner::SFillRank CReconRowPlanner::QuestionFillRank(const SRowKey& key) const
{
    int volumeIndex = -1;
    const CVolume* volume = nullptr;
    for (int v = 0; key.HasSource() && v < m_wave.GetVolumeCount() && !volume; ++v)
        if (m_wave.GetVolume(v)->GetVolumeId() == key.VolumeId) {
            volume = m_wave.GetVolume(v);
            volumeIndex = v;
        }
    if (key.HasItem()) {
        const CQuestion* question = m_campaign.GetQuestionById(int(key.ItemId));
        return {0, question ? question->GetOrder() : 0, key.ItemId, volumeIndex};
    }
    const int index =
        volume ? volume->GetQuestionnaire().FindQuestionIndex(key.SourceKey.toInt()) : -1;
    return {1, volumeIndex, index, 0};
}

SPlannedRow CReconRowPlanner::PlanQuestionRow(const SRowKey& key, bool alone)
{
    const CQuestion* question =
        key.HasItem() ? m_campaign.GetQuestionById(int(key.ItemId)) : nullptr;
    const CVolume* volume = key.HasSource() ? m_campaign.FindVolume(key.VolumeId) : nullptr;
    const qnr::CQuestion* source =
        volume ? volume->GetQuestionnaire().FindQuestionById(key.SourceKey.toInt()) : nullptr;
    bool differs = false;
    if (question && volume && source)
        differs = PairDiffers(*question, *volume);
    SQuestionRowPlan plan = QuestionRowPlan(question, source, volume, differs);
    plan.Key = key;
    SPlannedRow row;
    MakeQuestionRow(plan, alone, row);
    return row;
}

SQuestionRowPlan CReconRowPlanner::QuestionRowPlan(const CQuestion* question,
                                                   const qnr::CQuestion* source,
                                                   const CVolume* volume, bool differs,
                                                   QString sourceKey) const
{
    SQuestionRowPlan plan;
    plan.Key.ItemId = question ? question->GetQuestionId() : 0;
    if (source && volume) {
        plan.Key.SourceKey =
            sourceKey.isEmpty() ? QString::number(source->GetCodeQuestion()) : std::move(sourceKey);
        plan.Key.VolumeId = volume->GetVolumeId();
    }
    plan.Question = question;
    plan.Source = source;
    plan.Volume = volume;
    plan.Differs = differs;
    return plan;
}

void CReconRowPlanner::MakeQuestionRow(const SQuestionRowPlan& plan, bool alone, SPlannedRow& row)
{
    const CQuestion* question = plan.Question;
    const qnr::CQuestion* source = plan.Source;
    const CVolume* volume = plan.Volume;
    const bool differs = plan.Differs;
    row.Key = plan.Key;
    row.Alone = alone;
    row.Look = SRowLook();
    row.Images = SPlannedRow::NoImages();
    for (QString& text : row.Texts)
        text.clear();

    // The kind of row: its images and look.
    int campaignImage = ImageMissing;
    int sourceImage = ImageMatched;
    SRowLook& look = row.Look;
    const bool hasSource = source != nullptr;
    if (question && hasSource) {
        const bool newInWave = WaveHoldsVolume(question->GetAppearanceVolumeId());
        campaignImage = newInWave ? ImageNewInWave : ImageMatched;
        MarkMatched(look, differs, newInWave);
    } else if (question) {
        const bool deleted = IsDeletedInWave(question->GetDeletionWaveId());
        const bool newInWave = WaveHoldsVolume(question->GetAppearanceVolumeId());
        campaignImage = deleted ? ImageDeleted : (newInWave ? ImageNewInWave : ImageMatched);
        sourceImage = deleted ? ImageMissingDeleted : ImageMissing;
        look.CampaignText = deleted ? recon_colours::Grey : recon_colours::Default;
        look.SourceText = deleted ? recon_colours::Grey : recon_colours::Red;
        look.State = deleted ? RowUnmatchedDeleted : RowUnmatched;
    } else {
        look.CampaignText = recon_colours::Red;
        look.State = RowUnmatched;
        if (alone)
            sourceImage = ImageSourceOnly;
    }
    // A question the step removed as of the wave shows its rows light grey.
    if (question && m_options.Edited &&
        m_options.Edited->QuestionsEditedAway.contains(question->GetQuestionId()) &&
        IsDeletedInWave(question->GetDeletionWaveId())) {
        campaignImage = ImageDeleted;
        MarkEditedAway(look);
    }

    const int campaignKind = question ? GetQuestionKind(*question) : QUESTION_KIND_NONE;
    const int sourceKind = source ? GetSourceQuestionKind(*source) : QUESTION_KIND_NONE;
    for (int col = 0; col < kQuestionColumns; ++col) {
        const SColumn& column = Column(EGrid::Questions, col);
        const bool campaignSide = column.Side == ESide::Campaign;
        switch (column.Text) {
        case ETextMode::Image:
            if (column.Role == ERole::Kind)
                row.Images[col] = (campaignSide ? campaignKind : sourceKind) + ImageFirstKind;
            else
                row.Images[col] = campaignSide ? campaignImage : sourceImage;
            break;
        case ETextMode::ItemText:
            if (campaignSide)
                row.Texts[col] = question ? CampaignQuestionText(&m_campaign, col, *question)
                                          : Placeholder(column.PlaceholderId);
            else if (source) {
                switch (column.Role) {
                case ERole::Code:
                    row.Texts[col] = FormatNumber(IDS_CODE, source->GetCodeQuestion());
                    break;
                case ERole::Shortcut:
                    row.Texts[col] = FormatText(IDS_SHORTCUT, source->GetShortcut());
                    break;
                case ERole::ShortCaption:
                    row.Texts[col] = FormatText(IDS_SHORT_CAPTION,
                                                SourceQuestionCaption(*source, volume, false));
                    break;
                case ERole::LongCaption:
                    row.Texts[col] =
                        FormatText(IDS_LONG_CAPTION, SourceQuestionCaption(*source, volume, true));
                    break;
                default:
                    break;
                }
            } else {
                row.Texts[col] = Placeholder(column.PlaceholderId);
            }
            break;
        case ETextMode::VolumeText:
            row.Texts[col] = source && volume ? FormatText(IDS_VOLUME_CELL, volume->GetName())
                                              : Placeholder(column.PlaceholderId);
            break;
        case ETextMode::RowNumber:
            break;
        }
    }
}

int CReconRowPlanner::SourceCaptionLanguage(const CVolume& volume)
{
    const auto known = m_sourceLanguages.find(volume.GetVolumeId());
    if (known != m_sourceLanguages.end())
        return known->second;
    const SComparisonLanguages chosen =
        ChooseComparisonLanguages(m_campaign, volume.GetQuestionnaire(), volume.GetWaveId());
    // Only a variant of the current language stands in for it (English (United Kingdom) for
    // English (United States)); another language leaves the caption empty.
    const int current = m_campaign.GetCurrentLanguageId();
    const int language = SharePrimaryLanguage(chosen.QuestionnaireLanguage, current)
                             ? chosen.QuestionnaireLanguage
                             : current;
    m_sourceLanguages.emplace(volume.GetVolumeId(), language);
    return language;
}

QString CReconRowPlanner::SourceQuestionCaption(const qnr::CQuestion& source, const CVolume* volume,
                                                bool longCaption)
{
    QString caption = longCaption
                          ? GetSourceQuestionDisplayLongCaption(&m_campaign, m_languages, source)
                          : GetSourceQuestionDisplayShortCaption(&m_campaign, m_languages, source);
    // Only the captions localised in the current language can miss a text the volume has.
    if (caption.isEmpty() && volume && m_languages.GetSourceItems() == 0) {
        const int language = SourceCaptionLanguage(*volume);
        caption = longCaption ? source.GetLocalisedLongCaption(language)
                              : source.GetLocalisedShortCaption(language);
    }
    return caption;
}

// Responses ------------------------------------------------------------------------------------

std::vector<SPlannedRow> CReconRowPlanner::PlanResponses(const CQuestion* question,
                                                         const CVolume* volume,
                                                         const qnr::CQuestion* source)
{
    std::vector<SPlannedRow> rows;
    PlanResponses(question, volume, source, rows);
    return rows;
}

void CReconRowPlanner::PlanResponses(const CQuestion* question, const CVolume* volume,
                                     const qnr::CQuestion* source, std::vector<SPlannedRow>& rows)
{
    rows.clear();
    rows.reserve(size_t(question ? question->GetModalities().size() : 0) +
                 size_t(source ? source->GetNbreModalite() : 0));
    if (question) {
        std::set<std::pair<int, int>> responses;
        for (const CModality* response : question->GetModalities()) {
            if (response->GetQuestionId() == RESERVED_QUESTION_ID ||
                m_campaign.IsVolumeBefore(m_referenceVolumeId, response->GetAppearanceVolumeId()) ||
                m_campaign.IsWaveBefore(response->GetDeletionWaveId(), m_wave.GetWaveId()))
                continue;
            responses.emplace(response->GetModalityOrder(), response->GetModalityId());
        }
        for (const auto& [order, responseId] : responses) {
            const CModality* response = m_campaign.GetModalityById(responseId);
            if (!response)
                continue;
            const bool newHere = m_view.GetShowNewCampaignResponses() &&
                                 WaveHoldsVolume(response->GetAppearanceVolumeId());
            const CModalityMatching* matching =
                volume ? volume->FindModalityMatchingInherited(responseId, volume->GetVolumeId())
                       : nullptr;
            if (matching) {
                const bool differs = ResponseDiffers(responseId);
                if ((differs && m_view.GetShowImperfectResponseMatches()) ||
                    (!differs && m_view.GetShowPerfectResponseMatches()) || newHere) {
                    const int code = matching->GetModalitySourceId().toInt();
                    const qnr::CModalite* sourceResponse =
                        source ? source->FindModaliteById(code) : nullptr;
                    rows.push_back(ResponseRow(response, sourceResponse, volume, source, question,
                                               code, differs));
                    continue;
                }
            }
            if ((!matching && m_view.GetShowUnmatchedCampaignResponses()) || newHere)
                rows.push_back(ResponseRow(response, nullptr, nullptr, source, question, 0, false));
        }
    }

    if (source && m_view.GetShowUnmatchedSourceResponses()) {
        QMap<QString, int> matchedCodes;
        if (question && volume)
            volume->GetModalityIdsBySource(volume->GetVolumeId(), question->GetQuestionId(),
                                           matchedCodes, true);
        for (int i = 0; i < source->GetNbreModalite(); ++i) {
            const qnr::CModalite* sourceResponse = source->GetModalite(i);
            if (!matchedCodes.contains(QString::number(sourceResponse->GetCode())))
                rows.push_back(ResponseRow(nullptr, sourceResponse, volume, source, question,
                                           sourceResponse->GetCode(), false));
        }
    }
}

SPlannedRow CReconRowPlanner::PlanResponseRow(const SRowKey& key, const CQuestion* question,
                                              const qnr::CQuestion* source)
{
    const CModality* response =
        key.HasItem() ? m_campaign.GetModalityById(int(key.ItemId)) : nullptr;
    const CVolume* volume =
        key.HasSource() && key.VolumeId > 0 ? m_campaign.FindVolume(key.VolumeId) : nullptr;
    const qnr::CModalite* sourceResponse =
        key.HasSource() && source ? source->FindModaliteById(key.SourceKey.toInt()) : nullptr;
    const bool differs = response && volume && ResponseDiffers(response->GetModalityId());
    SPlannedRow row = ResponseRow(response, sourceResponse, volume, source, question,
                                  key.HasSource() ? key.SourceKey.toInt() : 0, differs);
    row.Key = key;
    return row;
}

SPlannedRow CReconRowPlanner::ResponseRow(const CModality* response,
                                          const qnr::CModalite* sourceResponse,
                                          const CVolume* volume, const qnr::CQuestion* source,
                                          const CQuestion* question, int sourceCode, bool differs)
{
    SPlannedRow row;
    // A campaign response has a source side when the volume matches it, even when the source
    // response is missing from the volume's source.
    const bool hasSource = !response || volume;
    row.Key.ItemId = response ? response->GetModalityId() : 0;
    if (hasSource) {
        row.Key.SourceKey = QString::number(sourceCode);
        row.Key.VolumeId = volume ? volume->GetVolumeId() : -1;
    }
    if (!hasSource) {
        sourceResponse = nullptr;
        volume = nullptr;
    }

    SRowLook& look = row.Look;
    int campaignImage = ImageMissing;
    int sourceImage = ImageMatched;
    // A response goes with its question: one removed as of the wave shows its responses removed
    // too, whether or not each was removed itself.
    const bool deleted = response && (IsDeletedInWave(response->GetDeletionWaveId()) ||
                                      (question && IsDeletedInWave(question->GetDeletionWaveId())));
    const bool newInWave = response && WaveHoldsVolume(response->GetAppearanceVolumeId());
    const CModality* master = response ? FindMergeMaster(*response) : nullptr;
    if (response) {
        // A response merged into another, or removed, shows its campaign side in grey.
        campaignImage =
            master ? ImageMerged
                   : (deleted ? ImageDeleted : (newInWave ? ImageNewInWave : ImageMatched));
        if (master || deleted)
            look.CampaignText = recon_colours::Grey;
    }
    if (response && hasSource) {
        sourceImage = ImageMatched;
        MarkMatched(look, differs, newInWave);
    } else if (response) {
        sourceImage = deleted ? ImageMissingDeleted : ImageMissing;
        look.SourceText = deleted ? recon_colours::Grey : recon_colours::Red;
        look.State = deleted ? RowUnmatchedDeleted : RowUnmatched;
    } else {
        look.CampaignText = recon_colours::Red;
        look.State = RowUnmatched;
    }
    if (response && m_options.Edited &&
        m_options.Edited->ResponsesEditedAway.contains(response->GetModalityId())) {
        if (master) {
            // A response the step merged: the whole row light grey.
            MarkEditedAway(look);
        } else if (deleted) {
            // A response the step removed: its source side light grey.
            look.Font = EFont::Normal;
            look.CampaignBack = recon_colours::Default;
            look.SourceBack = recon_colours::LightGrey;
            look.CampaignText = recon_colours::Grey;
            look.State = RowMatched;
            look.EditMark = true;
        }
    }

    row.Images[RColState] = campaignImage;
    row.Texts[RColCode] =
        response ? FormatNumber(IDS_CODE, response->GetModalityId()) : NotMatched();
    row.Texts[RColEntryCode] =
        response ? ::EntryCodeText(m_campaign, m_wave.GetWaveId(), question, response)
                 : NotMatched();
    row.Texts[RColCaption] = CampaignResponseCaption(&m_campaign, response, master);
    row.Images[RColSourceState] = sourceImage;
    row.Texts[RColSourceCode] =
        sourceResponse ? FormatNumber(IDS_CODE, sourceResponse->GetCode()) : NotMatched();

    QString entryCode;
    if (sourceResponse && !sourceResponse->GetEntryCode().isEmpty()) {
        entryCode = sourceResponse->GetEntryCode();
    } else if (sourceResponse && volume && source) {
        // A source response without an entry code is numbered by its place in its question.
        for (int i = 0; i < source->GetNbreModalite(); ++i)
            if (source->GetModalite(i) == sourceResponse) {
                entryCode = QStringLiteral("[%1]").arg(SourceEntryCodeNumber(*source, i));
                break;
            }
    }
    if (entryCode.isEmpty())
        entryCode = LoadString(IDS_NO_ENTRY_CODE);
    row.Texts[RColSourceEntryCode] = entryCode;

    QString caption = NotMatched();
    if (sourceResponse) {
        const int mode = m_languages.GetSourceItems();
        QString own;
        if (mode == 0) {
            own = sourceResponse->GetLocalisedShortCaption(m_campaign.GetCurrentLanguageId());
            if (own.isEmpty() && volume)
                own = sourceResponse->GetLocalisedShortCaption(SourceCaptionLanguage(*volume));
        } else if (mode == 1) {
            own = sourceResponse->GetDefaultShortCaption();
        }
        caption = FormatText(IDS_SHORT_CAPTION, own);
    }
    row.Texts[RColSourceCaption] = caption;
    row.Texts[RColVolume] = volume ? FormatText(IDS_VOLUME_CELL, volume->GetName()) : NotMatched();
    return row;
}

} // namespace recon_plan

namespace recon_plan {

namespace {

// The rows of an update, each known by a tag that stays with it while rows are inserted and
// taken out around it.
class CPlacedRows
{
public:
    explicit CPlacedRows(const std::vector<SShownRow>& rows)
    {
        for (const SShownRow& row : rows)
            m_rows.push_back({row, m_nextTag++});
    }

    int Count() const { return int(m_rows.size()); }
    SShownRow& At(int index) { return m_rows[size_t(index)].Row; }
    const SShownRow& At(int index) const { return m_rows[size_t(index)].Row; }
    int TagAt(int index) const { return m_rows[size_t(index)].Tag; }
    int IndexOf(int tag) const
    {
        for (int i = 0; i < Count(); ++i)
            if (m_rows[size_t(i)].Tag == tag)
                return i;
        return -1;
    }
    // The first row from the top for which the test holds; -1 when none.
    template <class Test> int Find(const Test& test) const
    {
        for (int i = 0; i < Count(); ++i)
            if (test(m_rows[size_t(i)].Row, m_rows[size_t(i)].Tag))
                return i;
        return -1;
    }
    // The last row for which the test holds; -1 when none.
    template <class Test> int FindLast(const Test& test) const
    {
        for (int i = Count() - 1; i >= 0; --i)
            if (test(m_rows[size_t(i)].Row, m_rows[size_t(i)].Tag))
                return i;
        return -1;
    }
    // Inserts the row at the index (appended past the end); its tag.
    int Insert(int index, const SShownRow& row)
    {
        index = std::clamp(index, 0, Count());
        m_rows.insert(m_rows.begin() + index, {row, m_nextTag});
        return m_nextTag++;
    }
    void Erase(int index) { m_rows.erase(m_rows.begin() + index); }
    std::vector<SShownRow> Rows() const
    {
        std::vector<SShownRow> rows;
        rows.reserve(m_rows.size());
        for (const SEntry& entry : m_rows)
            rows.push_back(entry.Row);
        return rows;
    }

private:
    struct SEntry
    {
        SShownRow Row;
        int Tag = 0;
    };
    std::vector<SEntry> m_rows;
    int m_nextTag = 0;
};

bool SameSource(const SRowKey& a, const SRowKey& b)
{
    return a.HasSource() && a.SourceKey == b.SourceKey && a.VolumeId == b.VolumeId;
}

// Whether the row stands for a source item on its own, without a campaign item.
bool IsSourceOnly(const SRowKey& row)
{
    return row.ItemId == 0 && row.HasSource();
}

// Places the rows of the items an update touched among the rows the grid showed, one item after
// another; the item being placed and the rows it has kept so far are its state.
class CRowPlacer
{
public:
    CRowPlacer(const std::vector<SShownRow>& before, const std::vector<SRowKey>& planned,
               const std::function<bool(const SRowKey& source)>& free,
               const SPlacementRules& rules);

    std::vector<SShownRow> Place(const std::set<long>& touched);

private:
    std::vector<long> ItemsInRowOrder(const std::set<long>& touched) const;
    void PlaceItem(long id);
    std::vector<bool> KeepShownRows(const std::vector<const SRowKey*>& wanted);
    void PlaceWithSource(const SRowKey& key);
    bool TakeVolumeRow(const SRowKey& key);
    bool JoinRowWithoutSource(const SRowKey& key);
    bool TakeOwnRow(const SRowKey& key);
    void InsertBelowItem(const SRowKey& key);
    void PlaceWithoutSource(const SRowKey& key);
    void InsertInPlanOrder(const SRowKey& key);
    void FreeOtherRows();
    void Release(const SRowKey& source, int tagAbove);
    void DropHeldSourceRows();
    void TakePlanOrder(std::vector<SShownRow>& rows) const;

    int FindOwnRow(const SRowKey& source) const;
    int FindShowing(const SRowKey& source, int exceptTag = -1) const;
    template <class Test> int FindMine(const Test& test) const;
    int FindMine() const;
    int Keep(int index, const SRowKey& key);
    int Take(int index, const SRowKey& key);
    void Insert(int index, const SRowKey& key);

    CPlacedRows m_rows;
    const std::function<bool(const SRowKey& source)>& m_free;
    const SPlacementRules& m_rules;
    // The planned rows of each item, and the items in the plan's order.
    std::map<long, std::vector<const SRowKey*>> m_plannedOf;
    std::map<long, int> m_planOrder;
    // The item being placed, and the tags of the rows it keeps.
    long m_item = 0;
    std::set<int> m_kept;
};

CRowPlacer::CRowPlacer(const std::vector<SShownRow>& before, const std::vector<SRowKey>& planned,
                       const std::function<bool(const SRowKey& source)>& free,
                       const SPlacementRules& rules)
    : m_rows(before), m_free(free), m_rules(rules)
{
    for (const SRowKey& key : planned) {
        m_plannedOf[key.ItemId].push_back(&key);
        m_planOrder.emplace(key.ItemId, int(m_planOrder.size()));
    }
}

std::vector<SShownRow> CRowPlacer::Place(const std::set<long>& touched)
{
    for (const long id : ItemsInRowOrder(touched))
        PlaceItem(id);
    DropHeldSourceRows();
    std::vector<SShownRow> placed = m_rows.Rows();
    if (m_rules.KeepPlanOrder)
        TakePlanOrder(placed);
    return placed;
}

// The touched items in the order their rows come, then (by id) the planned ones the grid does
// not show yet: an item placed earlier leaves its rows where the later ones look for theirs.
std::vector<long> CRowPlacer::ItemsInRowOrder(const std::set<long>& touched) const
{
    std::vector<long> items;
    std::set<long> listed;
    const auto list = [&](long id) {
        if (touched.contains(id) && listed.insert(id).second)
            items.push_back(id);
    };
    for (int i = 0; i < m_rows.Count(); ++i)
        list(m_rows.At(i).Key.ItemId);
    for (const auto& [id, order] : m_planOrder)
        list(id);
    return items;
}

// One item's rows: rows that show a planned row already stay, every other planned row takes or
// gets a row, and the item's rows that no planned row took are given up last, so that a row
// keeps its place whenever it can.
void CRowPlacer::PlaceItem(long id)
{
    static const std::vector<const SRowKey*> none;
    m_item = id;
    m_kept.clear();
    const auto found = m_plannedOf.find(id);
    const std::vector<const SRowKey*>& wanted = found != m_plannedOf.end() ? found->second : none;
    const std::vector<bool> shown = KeepShownRows(wanted);
    for (size_t w = 0; w < wanted.size(); ++w) {
        if (shown[w])
            continue;
        if (wanted[w]->HasSource())
            PlaceWithSource(*wanted[w]);
        else
            PlaceWithoutSource(*wanted[w]);
    }
    FreeOtherRows();
}

// The planned rows a row shows already, each on a row of its own: those rows stay as they are.
std::vector<bool> CRowPlacer::KeepShownRows(const std::vector<const SRowKey*>& wanted)
{
    std::vector<bool> shown(wanted.size(), false);
    for (size_t w = 0; w < wanted.size(); ++w) {
        const int index = m_rows.Find([&](const SShownRow& row, int tag) {
            return !m_kept.contains(tag) && row.Key == *wanted[w];
        });
        if (index >= 0) {
            shown[w] = true;
            m_kept.insert(m_rows.TagAt(index));
        }
    }
    return shown;
}

// A planned row with a source item takes the first row that fits, from the one that moves least
// to a new row.
void CRowPlacer::PlaceWithSource(const SRowKey& key)
{
    if (!TakeVolumeRow(key) && !JoinRowWithoutSource(key) && !TakeOwnRow(key))
        InsertBelowItem(key);
}

// The item's row of the volume, which showed another source item, shows this one: the source
// item's own row goes, and the source item the row gave up is released.
bool CRowPlacer::TakeVolumeRow(const SRowKey& key)
{
    const int index = FindMine(
        [&](const SRowKey& mine) { return mine.HasSource() && mine.VolumeId == key.VolumeId; });
    if (index < 0)
        return false;
    const SRowKey given = m_rows.At(index).Key;
    const int tag = Take(index, key);
    if (const int own = FindOwnRow(key); own >= 0)
        m_rows.Erase(own);
    Release(given, tag);
    return true;
}

// The item's row without a source side, which the source item joins: its own row goes.
bool CRowPlacer::JoinRowWithoutSource(const SRowKey& key)
{
    const int index = FindMine([](const SRowKey& mine) { return !mine.HasSource(); });
    if (index < 0)
        return false;
    Keep(index, key);
    if (const int own = FindOwnRow(key); own >= 0)
        m_rows.Erase(own);
    return true;
}

// The source item's own row, which takes the item.
bool CRowPlacer::TakeOwnRow(const SRowKey& key)
{
    const int index = FindOwnRow(key);
    if (index < 0)
        return false;
    Take(index, key);
    return true;
}

// A new row: below the item's last row, or below a row of another item that holds the source
// item too, or last.
void CRowPlacer::InsertBelowItem(const SRowKey& key)
{
    int below =
        m_rows.FindLast([this](const SShownRow& row, int) { return row.Key.ItemId == m_item; });
    if (below < 0)
        below = FindShowing(key);
    Insert(below >= 0 ? below + 1 : m_rows.Count(), key);
}

// A planned row without a source side: one of the item's rows keeps the item and releases the
// source item it showed; with none, a new row where the rules give one.
void CRowPlacer::PlaceWithoutSource(const SRowKey& key)
{
    if (const int index = FindMine(); index >= 0) {
        const SRowKey given = m_rows.At(index).Key;
        Release(given, Take(index, key));
    } else if (m_rules.NewItemWithoutSourceShown) {
        InsertInPlanOrder(key);
    }
}

// A new row at the item's place among the campaign items in the plan's order: above the first
// row of a later item or of a source item alone, or last.
void CRowPlacer::InsertInPlanOrder(const SRowKey& key)
{
    const int order = m_planOrder.at(m_item);
    const int at = m_rows.Find([&](const SShownRow& row, int) {
        const auto other = m_planOrder.find(row.Key.ItemId);
        return row.Key.ItemId == 0 || (other != m_planOrder.end() && other->second > order);
    });
    Insert(at >= 0 ? at : m_rows.Count(), key);
}

// The item's rows no planned row took: a free source item that no other row shows keeps the row,
// as its own; the rest go.
void CRowPlacer::FreeOtherRows()
{
    for (int index = FindMine(); index >= 0; index = FindMine()) {
        SShownRow& row = m_rows.At(index);
        const int tag = m_rows.TagAt(index);
        if (row.Key.HasSource() && m_free(row.Key) && FindShowing(row.Key, tag) < 0) {
            row.Key.ItemId = 0;
            m_kept.insert(tag);
        } else {
            m_rows.Erase(index);
        }
    }
}

// A source item a row gave up: when nothing holds it and no row shows it, a row of its own right
// below that row, so that it stays in sight where it was.
void CRowPlacer::Release(const SRowKey& source, int tagAbove)
{
    if (!source.HasSource() || !m_free(source) || FindShowing(source) >= 0)
        return;
    SShownRow alone;
    alone.Key = {0, source.SourceKey, source.VolumeId};
    alone.Alone = m_rules.FreedSourceAlone;
    m_rows.Insert(m_rows.IndexOf(tagAbove) + 1, alone);
}

// Rows of source items that an item holds now go: the item's row shows them.
void CRowPlacer::DropHeldSourceRows()
{
    for (int i = m_rows.Count() - 1; i >= 0; --i)
        if (const SRowKey& key = m_rows.At(i).Key; IsSourceOnly(key) && !m_free(key))
            m_rows.Erase(i);
}

// The rows the grid had of campaign items take the plan's order among the places they hold (a
// new row stands where it was placed).
void CRowPlacer::TakePlanOrder(std::vector<SShownRow>& rows) const
{
    std::vector<size_t> places;
    std::vector<SShownRow> items;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Origin >= 0 && rows[i].Key.ItemId != 0 &&
            m_planOrder.contains(rows[i].Key.ItemId)) {
            places.push_back(i);
            items.push_back(rows[i]);
        }
    std::stable_sort(items.begin(), items.end(), [this](const SShownRow& a, const SShownRow& b) {
        return m_planOrder.at(a.Key.ItemId) < m_planOrder.at(b.Key.ItemId);
    });
    for (size_t i = 0; i < places.size(); ++i)
        rows[places[i]] = items[i];
}

// The row of the source item on its own; -1 when none.
int CRowPlacer::FindOwnRow(const SRowKey& source) const
{
    return m_rows.Find([&](const SShownRow& row, int) {
        return IsSourceOnly(row.Key) && SameSource(row.Key, source);
    });
}

// The first row, other than the one of the tag, that shows the source item; -1 when none.
int CRowPlacer::FindShowing(const SRowKey& source, int exceptTag) const
{
    return m_rows.Find([&](const SShownRow& row, int tag) {
        return tag != exceptTag && SameSource(row.Key, source);
    });
}

// The first row of the item being placed that it has not kept yet and whose key passes the test;
// -1 when none.
template <class Test> int CRowPlacer::FindMine(const Test& test) const
{
    return m_rows.Find([&](const SShownRow& row, int tag) {
        return row.Key.ItemId == m_item && !m_kept.contains(tag) && test(row.Key);
    });
}

int CRowPlacer::FindMine() const
{
    return FindMine([](const SRowKey&) { return true; });
}

// The row at the index shows the key and is kept for the item; its tag.
int CRowPlacer::Keep(int index, const SRowKey& key)
{
    m_rows.At(index).Key = key;
    const int tag = m_rows.TagAt(index);
    m_kept.insert(tag);
    return tag;
}

// As Keep, for a row that leaves any source item alone behind: it no longer shows one alone.
int CRowPlacer::Take(int index, const SRowKey& key)
{
    m_rows.At(index).Alone = false;
    return Keep(index, key);
}

// A new row of the key at the index, kept for the item.
void CRowPlacer::Insert(int index, const SRowKey& key)
{
    SShownRow made;
    made.Key = key;
    m_kept.insert(m_rows.Insert(index, made));
}

} // namespace

std::vector<SShownRow> PlaceRows(const std::vector<SShownRow>& before,
                                 const std::set<long>& touched, const std::vector<SRowKey>& planned,
                                 const std::function<bool(const SRowKey& source)>& free,
                                 const SPlacementRules& rules)
{
    return CRowPlacer(before, planned, free, rules).Place(touched);
}

bool IsPlacedAnew(const SShownRow& placed, const std::map<int, const SShownRow*>& beforeOf)
{
    if (placed.Origin < 0)
        return true;
    const auto was = beforeOf.find(placed.Origin);
    return was == beforeOf.end() || !(was->second->Key == placed.Key) ||
           was->second->Alone != placed.Alone;
}

std::vector<SShownRow> TakeFillOrder(const std::vector<SShownRow>& placed,
                                     const std::vector<SShownRow>& before,
                                     const std::vector<SRowKey>& planned)
{
    std::map<int, const SShownRow*> beforeOf;
    for (const SShownRow& row : before)
        beforeOf[row.Origin] = &row;
    std::map<std::tuple<long, QString, int>, size_t> planIndex;
    for (size_t i = 0; i < planned.size(); ++i)
        planIndex.emplace(std::tuple(planned[i].ItemId, planned[i].SourceKey, planned[i].VolumeId),
                          i);

    // Each row of the outcome with its index among the placed rows.
    std::vector<std::pair<size_t, size_t>> settled; // (plan index, placed index)
    std::vector<size_t> anew;
    for (size_t i = 0; i < placed.size(); ++i) {
        const SRowKey& key = placed[i].Key;
        if (IsPlacedAnew(placed[i], beforeOf))
            anew.push_back(i);
        else if (const auto found =
                     planIndex.find(std::tuple(key.ItemId, key.SourceKey, key.VolumeId));
                 found != planIndex.end())
            settled.emplace_back(found->second, i);
    }
    std::stable_sort(settled.begin(), settled.end());
    std::vector<size_t> order;
    order.reserve(settled.size() + anew.size());
    for (const auto& [plan, index] : settled)
        order.push_back(index);
    // A row placed anew goes right below the nearest row above it among the placed ones that
    // the outcome has.
    for (const size_t index : anew) {
        auto at = order.begin();
        for (size_t above = index; above-- > 0;)
            if (const auto found = std::find(order.begin(), order.end(), above);
                found != order.end()) {
                at = found + 1;
                break;
            }
        order.insert(at, index);
    }
    std::vector<SShownRow> rows;
    rows.reserve(order.size());
    for (const size_t index : order)
        rows.push_back(placed[index]);
    return rows;
}

} // namespace recon_plan
