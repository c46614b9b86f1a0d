// The reconciliation page's edits of campaign responses: breaking a response row's matching,
// removing a campaign response as of the page's wave, making a campaign response for a source
// response, the response differences dialog and what its choices change, and moving a response
// up or down among its question's responses.

#include "views/recon/ReconEdits.h"

#include "app/EngineSettings.h"
#include "commands/MatchingCommands.h"
#include "commands/MetaCmd.h"
#include "commands/MetaCommands.h"
#include "commands/OrderCommands.h"
#include "commands/PropertyCommands.h"
#include "commands/QuestionCommands.h"
#include "commands/RematchCommands.h"
#include "model/Campaign.h"
#include "model/CampaignOrder.h"
#include "model/Guid.h"
#include "model/Matchings.h"
#include "model/Modality.h"
#include "model/ModelIds.h"
#include "model/OptionRecords.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "platform/AppServices.h"
#include "platform/FormatString.h"
#include "platform/WindowServices.h"
#include "questionnaire/Modalite.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "reconcile/DiffsCache.h"
#include "reconcile/DisplayCaptions.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "views/IssueCommand.h"
#include "views/ViewDialogs.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/ReconPageItems.h"
#include "views/recon/ReconRows.h"

using namespace pelko_wave;

namespace {

CValue TextValue(const QString& text)
{
    CValue value;
    value.SetText(text);
    return value;
}

} // namespace

void CPageEdits::BreakResponseMatching() const
{
    CWaitCursor wait;
    CCampaign* campaign = CPageItems::Campaign();
    CVolume* volume = m_items.GetResponseVolume();
    const int row = m_items.GetResponseFocusRow();
    const CModality* shown = m_items.GetCampaignResponseAtRow(row);
    CModality* response = shown ? campaign->GetModalityById(shown->GetModalityId()) : nullptr;
    const qnr::CModalite* source = m_items.GetSourceResponseAtRow(row);
    if (!volume || !response || !source)
        return;
    Issue(std::make_unique<CCmdBreakModMatching>(campaign, volume, response, source), true);
}

void CPageEdits::OfferRemoveLeftResponse(int responseId) const
{
    // A response that first appeared in this wave may have been made for the source response by
    // mistake: it is offered for removal.
    const CCampaign* campaign = CPageItems::Campaign();
    const CModality* left = campaign ? campaign->GetModalityById(responseId) : nullptr;
    if (left && WaveHasVolume(campaign, int(m_items.GetWaveId()), left->GetAppearanceVolumeId()) &&
        AskYesNo(FormatString(LoadString(IDS_REMOVE_ORIGINAL_RESPONSE),
                              {GetModalityDisplayCaption(campaign, *left)})))
        RemoveCampaignResponse(left);
}

bool CPageEdits::RemoveCampaignResponse(const CModality* response) const
{
    CCampaign* campaign = CPageItems::Campaign();
    const CWave* wave = m_items.Wave();
    CModality* removed =
        response && campaign ? campaign->GetModalityById(response->GetModalityId()) : nullptr;
    // A response removed as of the wave already keeps the wave it was removed in; one of a
    // question removed as of the wave went with its question.
    if (!removed || !wave ||
        m_items.ResponseRows().GetFirstRow(removed->GetModalityId()) == CReconRows::kNoRow ||
        m_items.IsResponseRemovedInWave(*removed))
        return false;
    CQuestion* question = campaign->GetQuestionById(removed->GetQuestionId());
    if (!question)
        return false;

    // The source response of the first of the wave's volumes that matches the question, named in
    // the break's record. A matching there to a source response that is gone (the source file
    // changed since) is ended all the same: the break needs no source response, and the
    // response the user removes would otherwise stay, matched.
    const qnr::CModalite* source = nullptr;
    for (int v = 0; v < wave->GetVolumeCount(); ++v) {
        const CVolume* volume = wave->GetVolume(v);
        const int volumeId = volume->GetVolumeId();
        const CQuestionMatching* questionMatching =
            volume->FindQuestionMatchingInherited(question->GetQuestionId(), volumeId);
        if (!questionMatching)
            continue;
        if (const CModalityMatching* matching =
                volume->FindModalityMatchingInherited(removed->GetModalityId(), volumeId)) {
            const qnr::CQuestion* sourceQuestion = volume->GetQuestionnaire().FindQuestionById(
                questionMatching->GetSourceId().toInt());
            source = sourceQuestion
                         ? sourceQuestion->FindModaliteById(matching->GetModalitySourceId().toInt())
                         : nullptr;
        }
        break;
    }
    auto composite = std::make_unique<CMetaCmd>(IDS_REMOVE_CAMPAIGN_RESPONSE);
    AddEndOfResponseMatchings(*composite, *question, *removed, source);
    composite->AddCmd(std::make_unique<CCmdChangeModality>(campaign, removed,
                                                           MODALITY_PROP_IS_DELETED, CValue(true)));
    composite->AddCmd(std::make_unique<CCmdChangeModality>(
        campaign, removed, MODALITY_PROP_DELETION_WAVE, CValue(int(m_items.GetWaveId()))));
    return Issue(std::move(composite), true);
}

void CPageEdits::AddEndOfResponseMatchings(CMetaCmd& composite, CQuestion& question,
                                           CModality& response, const qnr::CModalite* source) const
{
    CCampaign* campaign = CPageItems::Campaign();
    const int pivotVolumeId =
        campaign ? GetFirstVolumeIdFromWave(*campaign, int(m_items.GetWaveId())) : -1;
    if (pivotVolumeId >= 0 &&
        IsModalityMatchedFrom(*campaign, response.GetModalityId(), pivotVolumeId))
        composite.AddCmd(std::make_unique<CCmdDeepBreakModMatching>(campaign, &question, &response,
                                                                    source, pivotVolumeId));
}

void CPageEdits::CreateCampaignResponse() const
{
    CCampaign* campaign = CPageItems::Campaign();
    CVolume* volume = m_items.GetResponseVolume();
    CQuestion* question =
        campaign ? campaign->GetQuestionById(m_items.GetCurrentQuestionId()) : nullptr;
    const qnr::CQuestion* sourceQuestion = m_items.GetCurrentSourceQuestion();
    const int row = m_items.GetResponseFocusRow();
    if (!volume || !question || !sourceQuestion ||
        row < m_items.ResponseRows().GetGrid().GetFixedRowCount())
        return;
    // Only a source response that no campaign response holds gets one.
    const QString key = m_items.ResponseRows().GetSourceKey(row);
    const long id = m_items.ResponseRows().GetId(row);
    if (key == CReconRows::kNoSourceKey || (id >= 0 && id != CReconRows::kNoId))
        return;
    const qnr::CModalite* source = sourceQuestion->FindModaliteById(key.toInt());
    if (!source)
        return;

    // A response of the same caption that first appears after the volume, and that no other
    // volume of the wave matches, takes the source response instead of a new one.
    const int language = campaign->GetCurrentLanguageId();
    CModality* candidate =
        question->FindModalityByCaption(source->GetLocalisedShortCaption(language), language);
    int matchedFrom = -1;
    const bool reuse =
        candidate && candidate->GetDeletionWaveId() == NO_WAVE_ID &&
        campaign->IsVolumeBefore(volume->GetVolumeId(), candidate->GetAppearanceVolumeId()) &&
        !(FindModalityMatchedInOtherVolume(*campaign, candidate->GetModalityId(),
                                           volume->GetVolumeId(), matchedFrom, true) &&
          WaveHasVolume(campaign, int(m_items.GetWaveId()), matchedFrom));
    if (!reuse) {
        NewCampaignResponseRoad(*volume, *question, *sourceQuestion, *source, -1, nullptr);
        return;
    }
    // The matching comes first: the response may appear only in a volume that matches it.
    auto composite =
        std::make_unique<CMetaChangeModAppVolIDCmd>(IDS_CREATE_NEW_RESPONSE, volume->GetVolumeId(),
                                                    candidate->GetModalityId(), source->GetCode());
    composite->AddCmd(std::make_unique<CCmdCreateModMatching>(
        campaign, volume, candidate, source, GetMatchingSettings(GetWaveApp()).NGram));
    composite->AddCmd(std::make_unique<CCmdChangeModality>(
        campaign, candidate, MODALITY_PROP_APPEARANCE_VOLUME, CValue(volume->GetVolumeId())));
    Issue(std::move(composite), true);
}

bool CPageEdits::NewCampaignResponseRoad(CVolume& volume, CQuestion& question,
                                         const qnr::CQuestion& sourceQuestion,
                                         const qnr::CModalite& source, int order,
                                         CModality* breakFrom) const
{
    CCampaign* campaign = CPageItems::Campaign();
    IWaveApp* app = GetWaveApp();
    GUID groupId;
    if (!campaign || !app || !CreateGuid(groupId))
        return false;

    // Step 1: the new response, after the break from the response that held the source.
    auto make = std::make_unique<CCmdNewModality>(campaign, &volume, &question, &source, order);
    const CCmdNewModality& making = *make;
    std::unique_ptr<CCmdVirtual> first = std::move(make);
    if (breakFrom) {
        auto composite = std::make_unique<CMetaCmd>(IDS_CREATE_NEW_RESPONSE);
        composite->AddCmd(std::make_unique<CCmdDeepBreakModMatching>(
            campaign, &question, breakFrom, &source, volume.GetVolumeId()));
        composite->AddCmd(std::move(first));
        first = std::move(composite);
    }
    first->SetGroupId(groupId);
    if (!Issue(std::move(first), true))
        return false;

    // Step 2: the new response takes the source response, and the volumes after follow. The
    // history owns the command that made the response.
    if (CModality* response = making.GetModality()) {
        auto second = std::make_unique<CMetaCmd>(IDS_CREATE_NEW_RESPONSE);
        const CNGramSettings nGram = GetMatchingSettings(app).NGram;
        second->AddCmd(
            std::make_unique<CCmdCreateModMatching>(campaign, &volume, response, &source, nGram));
        second->AddCmd(std::make_unique<CCmdDeepRematchModality>(
            campaign, &volume, &question, sourceQuestion.GetCodeQuestion(), response, nGram));
        second->SetGroupId(groupId);
        if (Issue(std::move(second), false))
            return true;
    }
    // Nothing of the road stays, not even to redo: the first step is taken out of the history
    // (its error was shown).
    app->TakeBackGroup(groupId);
    return false;
}

void CPageEdits::ViewResponseDifferences() const
{
    CCampaign* campaign = CPageItems::Campaign();
    IViewDialogs* dialogs = GetViewDialogs();
    const int row = m_items.GetResponseFocusRow();
    const CModality* shown = m_items.GetCampaignResponseAtRow(row);
    CModality* response = shown ? campaign->GetModalityById(shown->GetModalityId()) : nullptr;
    if (!dialogs || !response || !m_items.GetCurrentQuestion())
        return;
    CDiffList differences;
    m_items.CollectResponseDiffKinds(response->GetModalityId(), differences);
    const qnr::CModalite* source = m_items.GetSourceResponseAtRow(row);
    if (differences.empty() || !source)
        return;

    SModalityDiffsDlgRequest request;
    request.CampaignModality = response;
    request.SourceModality = source;
    request.Differences = differences;
    CDiffsDlgResults results;
    int result = IDCANCEL;
    {
        CModalDialogScope modal;
        result = dialogs->RunModalityDiffsDlg(&m_page, request, results);
    }
    if (result == IDCANCEL)
        return;
    CWaitCursor wait;

    if (result == ID_DIFFS_NEW_ITEM) {
        // The source response leaves the campaign response for a new one right after it.
        CVolume* volume = m_items.GetResponseVolume();
        CQuestion* question = campaign->GetQuestionById(m_items.GetCurrentQuestionId());
        const qnr::CQuestion* sourceQuestion = m_items.GetCurrentSourceQuestion();
        if (volume && question && sourceQuestion)
            NewCampaignResponseRoad(*volume, *question, *sourceQuestion, *source,
                                    response->GetModalityOrder() + 1, response);
        return;
    }

    // One change a difference the user gave a value for; an empty text is a value too.
    auto composite =
        std::make_unique<CMetaChangeModalityCmd>(IDS_CHANGE_RESPONSE, response->GetModalityId());
    size_t index = 0;
    for (const auto& [kind, detail] : differences) {
        const std::optional<QString>& chosen =
            index < results.size() ? results[index] : std::optional<QString>();
        ++index;
        if (!chosen)
            continue;
        if (kind == MODALITY_PROP_SHORT_CAPTION)
            composite->AddCmd(std::make_unique<CCmdChangeModalityShortCaption>(
                campaign, response, kind,
                CCaptionValue(TextValue(*chosen), GetDiffLanguageId(detail))));
        else
            composite->AddCmd(
                std::make_unique<CCmdChangeModality>(campaign, response, kind, TextValue(*chosen)));
    }
    if (composite->GetCmdCount() > 0)
        Issue(std::move(composite), true);
}

std::optional<CPageEdits::SResponseMove> CPageEdits::FindResponseMove(bool up) const
{
    const IWaveApp* app = GetWaveApp();
    if (!app || m_items.GetQuestionFocusRow() == -1 || m_items.GetResponseFocusRow() == -1)
        return std::nullopt;
    // With a filter off the rows are not the question's responses in order, so a row's
    // neighbour need not be the response next to it.
    const CViewSettings& view = app->GetViewSettings();
    if (!view.GetShowImperfectResponseMatches() || !view.GetShowPerfectResponseMatches() ||
        !view.GetShowUnmatchedCampaignResponses() || !view.GetShowUnmatchedSourceResponses())
        return std::nullopt;
    CCampaign* campaign = CPageItems::Campaign();
    const CQuestion* question = m_items.GetCurrentQuestion();
    if (!campaign || !question)
        return std::nullopt;
    // Only a response of the question the grid shows moves among its responses.
    const auto ofQuestion = [&](int at) -> CModality* {
        const long id = m_items.ResponseRows().GetId(at);
        CModality* response = id > 0 ? campaign->GetModalityById(int(id)) : nullptr;
        return response && response->GetQuestionId() == question->GetQuestionId() ? response
                                                                                  : nullptr;
    };
    const int row = m_items.GetResponseFocusRow();
    CModality* moved = ofQuestion(row);
    if (!moved)
        return std::nullopt;
    // The neighbour is the campaign response the user sees next in the question's order: the
    // nearest row that holds one, past the rows of source responses alone between them.
    const int step = up ? -1 : 1;
    const CWaveGridCtrl& grid = m_items.ResponseRows().GetGrid();
    for (int at = row + step; at >= grid.GetFixedRowCount() && at < grid.GetRowCount();
         at += step) {
        if (m_items.ResponseRows().GetId(at) <= 0)
            continue;
        if (CModality* neighbour = ofQuestion(at))
            return SResponseMove{moved, neighbour};
        return std::nullopt;
    }
    return std::nullopt;
}

void CPageEdits::MoveResponse(bool up) const
{
    const std::optional<SResponseMove> move = FindResponseMove(up);
    if (!move)
        return;
    Issue(std::make_unique<CCmdSwapResponseOrder>(CPageItems::Campaign(), move->Moved,
                                                  move->Neighbour),
          true);
}
