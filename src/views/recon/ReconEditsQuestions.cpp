// The reconciliation page's edits of campaign questions: breaking a row's matching, removing a
// campaign question as of the page's wave, the question differences dialog and what its choices
// change, making a campaign question of a source question (or giving the source question to a
// later campaign question of its shortcut), and re-ordering a question's responses.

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
#include "model/Modality.h"
#include "model/ModelIds.h"
#include "model/Question.h"
#include "model/QuestionKinds.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "platform/AppServices.h"
#include "platform/FormatString.h"
#include "platform/WindowServices.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "questionnaire/QuestionnaireTypes.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "views/IssueCommand.h"
#include "views/ViewDialogs.h"
#include "views/WaveGridCtrl.h"
#include "views/recon/ReconPageItems.h"
#include "views/recon/ReconRows.h"

#include <map>
#include <set>
#include <vector>

using namespace pelko_wave;

void CPageEdits::BreakQuestionMatching() const
{
    CCampaign* campaign = CPageItems::Campaign();
    const int row = m_items.GetQuestionFocusRow();
    if (!campaign || row < m_items.QuestionRows().GetGrid().GetFixedRowCount())
        return;
    CVolume* volume = m_items.GetQuestionRowVolume(row);
    const long questionId = m_items.QuestionRows().GetId(row);
    CQuestion* question = questionId > 0 ? campaign->GetQuestionById(int(questionId)) : nullptr;
    const qnr::CQuestion* source = m_items.GetSourceQuestionAtRow(row);
    if (!volume || !question || !source)
        return;
    std::unique_ptr<CCmdVirtual> command =
        std::make_unique<CCmdBreakQuesMatching>(campaign, volume, question, source);
    // A loop's matching goes with those of the questions inside it that it leaves in another loop
    // than their sources: in the volume, and in every later volume the break ends the loop's
    // matching in (a break cuts what the volume inherits for the volumes after it too). Left,
    // they would be matched there inside a loop the volume matches nowhere.
    if (question->GetElementType() == qnr::ElementLoop) {
        auto composite = std::make_unique<CMetaLoopMatchingCmd>(IDS_BREAK_QUESTION_MATCHING_COMMAND,
                                                                CMetaLoopMatchingCmd::Broken,
                                                                volume, question, source);
        composite->AddCmd(std::move(command));
        composite->AddCmd(std::make_unique<CCmdBreakMatchingsAcrossLoops>(campaign, question,
                                                                          volume->GetVolumeId()));
        command = std::move(composite);
    }
    Issue(std::move(command), true);
}

bool CPageEdits::RemoveCampaignQuestion(const CQuestion* question, bool ask) const
{
    CCampaign* campaign = CPageItems::Campaign();
    CWave* wave = m_items.Wave();
    CQuestion* removed =
        question && campaign ? campaign->GetQuestionById(question->GetQuestionId()) : nullptr;
    if (!removed || !wave || wave->GetVolumeCount() == 0)
        return false;

    // The sub-questions: those that follow it, as the page lists them, indented deeper; one
    // already removed as of the wave is passed over.
    std::set<std::pair<int, int>> shown;
    m_items.CollectWaveQuestions(*campaign,
                                 wave->GetVolume(wave->GetVolumeCount() - 1)->GetVolumeId(), shown);
    std::vector<CQuestion*> subQuestions;
    bool found = false;
    for (const auto& [order, id] : shown) {
        CQuestion* candidate = campaign->GetQuestionById(id);
        if (!found) {
            found = candidate == removed;
            continue;
        }
        if (!candidate || candidate->GetIndent() <= removed->GetIndent())
            break;
        if (campaign->IsWaveBefore(int(m_items.GetWaveId()), candidate->GetDeletionWaveId()))
            subQuestions.push_back(candidate);
    }

    std::vector<CQuestion*> questions{removed};
    if (subQuestions.empty()) {
        if (ask && !AskYesNo(LoadString(IDS_REMOVE_QUESTION_CONFIRM)))
            return false;
    } else if (GetWindowServices().MessageBox(
                   FormatString(LoadString(CountTextId(subQuestions.size(), IDS_REMOVE_SUB_QUESTION,
                                                       IDS_REMOVE_SUB_QUESTIONS)),
                                {int(subQuestions.size())}),
                   MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES) {
        questions.insert(questions.end(), subQuestions.begin(), subQuestions.end());
    }

    // Removed from its row, the question is shown on that row after the step, its Undo and its
    // Redo, rather than on the row of the last question removed with it, far below; removed from
    // elsewhere (a question a rematch left behind), the step's parts say what it shows.
    std::unique_ptr<CMetaCmd> composite;
    if (removed == m_items.GetCurrentQuestion()) {
        const CVolume* rowVolume = m_items.GetCurrentVolume();
        composite =
            std::make_unique<CMetaRemoveQuestionCmd>(IDS_REMOVE_QUESTION, removed->GetQuestionId(),
                                                     rowVolume ? rowVolume->GetVolumeId() : -1);
    } else {
        composite = std::make_unique<CMetaCmd>(IDS_REMOVE_QUESTION);
    }
    const int pivotVolumeId = GetFirstVolumeIdFromWave(*campaign, wave->GetWaveId());
    for (CQuestion* each : questions) {
        // A break from a volume of the wave that matches the question, named with its source
        // question, ends the matchings there and in every volume after it.
        bool broken = false;
        bool passedOver = false;
        for (int v = 0; v < wave->GetVolumeCount(); ++v) {
            const CVolume* volume = wave->GetVolume(v);
            const CQuestionMatching* matching =
                volume->FindQuestionMatchingInherited(each->GetQuestionId(), volume->GetVolumeId());
            const qnr::CQuestion* source =
                matching
                    ? volume->GetQuestionnaire().FindQuestionById(matching->GetSourceId().toInt())
                    : nullptr;
            if (source) {
                composite->AddCmd(std::make_unique<CCmdDeepBreakQuesMatching>(
                    campaign, each, source, volume->GetVolumeId()));
                broken = true;
            } else if (matching && !broken) {
                passedOver = true;
            }
        }
        // The matchings no such break reaches end too, from the wave's first volume on, own and
        // inherited: those of a later wave when the wave does not match the question, and one to
        // a source question that is gone. A question removed as of the wave is matched in none
        // of the wave's volumes nor in a later wave's.
        if ((!broken || passedOver) && pivotVolumeId >= 0 &&
            IsQuestionMatchedFrom(*campaign, each->GetQuestionId(), pivotVolumeId))
            composite->AddCmd(std::make_unique<CCmdDeepBreakQuesMatching>(campaign, each, nullptr,
                                                                          pivotVolumeId));
        composite->AddCmd(std::make_unique<CCmdChangeQuestion>(
            campaign, each, QUESTION_PROP_IS_DELETED, CValue(true)));
        composite->AddCmd(std::make_unique<CCmdChangeQuestion>(
            campaign, each, QUESTION_PROP_DELETION_WAVE, CValue(int(m_items.GetWaveId()))));
    }
    return Issue(std::move(composite), true);
}

void CPageEdits::OfferRemoveLeftQuestion(int questionId) const
{
    // A question that first appeared in this wave may have been made for the source question by
    // mistake: it is offered for removal.
    const CCampaign* campaign = CPageItems::Campaign();
    const CQuestion* left = campaign ? campaign->GetQuestionById(questionId) : nullptr;
    if (left && WaveHasVolume(campaign, int(m_items.GetWaveId()), left->GetAppearanceVolumeId()) &&
        AskYesNo(FormatString(LoadString(IDS_REMOVE_ORIGINAL_QUESTION), {left->GetShortcut()})))
        RemoveCampaignQuestion(left, false);
}

bool CPageEdits::NewCampaignQuestionRoad(CVolume& volume, const qnr::CQuestion& source, int order,
                                         CQuestion* breakFrom) const
{
    CCampaign* campaign = CPageItems::Campaign();
    IWaveApp* app = GetWaveApp();
    if (!campaign || !app)
        return false;
    const SMatchingSettings matching = GetMatchingSettings(app);
    GUID groupId;
    CreateGuid(groupId);

    // A loop leaving the campaign loop it was matched to takes the questions inside it that the
    // volume matches along: each leaves its campaign question as the loop leaves its own, and
    // gets a new one inside the new loop, where the one of its parent loop encloses it. Left
    // behind, they would stay matched inside a campaign loop the volume no longer matches. One
    // the volume matches to nothing has no matching to move: it stays unmatched, and a campaign
    // question made of it later goes inside the new loop.
    const std::vector<SMatchedInnerQuestion> inner =
        breakFrom && source.GetTypeElement() == qnr::ElementLoop
            ? CollectMatchedInnerQuestions(*campaign, volume, source)
            : std::vector<SMatchedInnerQuestion>();
    // The questions that leave their matchings from the volume on with the loop: those the
    // inner questions leave, and every question inside the old campaign loop that a matching
    // holds for there or after (a later volume may match one to a question of the source loop
    // that the volume does not match), which the old loop would enclose matched nowhere.
    std::vector<std::pair<CQuestion*, const qnr::CQuestion*>> leaving;
    std::set<const CQuestion*> listed;
    for (const SMatchedInnerQuestion& each : inner)
        for (CQuestion* question : each.Questions)
            if (listed.insert(question).second)
                leaving.emplace_back(question, each.Source);
    if (breakFrom && breakFrom->GetElementType() == qnr::ElementLoop) {
        for (int i = campaign->GetQuestionIndexById(breakFrom->GetQuestionId()) + 1;
             i > 0 && i < campaign->GetQuestionCount() &&
             campaign->GetQuestion(i)->GetIndent() > breakFrom->GetIndent();
             ++i) {
            CQuestion* question = campaign->GetQuestion(i);
            if (!listed.contains(question) &&
                IsQuestionMatchedFrom(*campaign, question->GetQuestionId(), volume.GetVolumeId()))
                leaving.emplace_back(question, nullptr);
        }
    }

    // Step 1: the new campaign question (the source question first leaving the one it was
    // matched to, which the new one then follows, past that one's own sub-questions), and those
    // of the inner questions.
    auto make = std::make_unique<CCmdNewQuestion>(campaign, &volume, &source, order,
                                                  breakFrom ? breakFrom->GetQuestionId() : -1);
    const CCmdNewQuestion& making = *make;
    std::unique_ptr<CCmdVirtual> first = std::move(make);
    std::vector<const CCmdNewQuestion*> innerMaking;
    if (breakFrom) {
        auto composite = std::make_unique<CMetaCmd>(IDS_CREATE_NEW_QUESTION);
        composite->AddCmd(std::make_unique<CCmdDeepBreakQuesMatching>(campaign, breakFrom, &source,
                                                                      volume.GetVolumeId()));
        for (const auto& [question, from] : leaving)
            composite->AddCmd(std::make_unique<CCmdDeepBreakQuesMatching>(campaign, question, from,
                                                                          volume.GetVolumeId()));
        composite->AddCmd(std::move(first));
        // Each inner question goes inside the new question of the nearest source question
        // enclosing it that has one: the loop's, or an inner loop's.
        const qnr::CQuestionnaire& questionnaire = volume.GetQuestionnaire();
        std::map<int, const CCmdNewQuestion*> madeAt{
            {questionnaire.FindQuestionIndex(source.GetCodeQuestion()), &making}};
        for (const SMatchedInnerQuestion& each : inner) {
            const int position = questionnaire.FindQuestionIndex(each.Source->GetCodeQuestion());
            int parent = questionnaire.GetParentQuestion(position);
            while (parent >= 0 && !madeAt.contains(parent))
                parent = questionnaire.GetParentQuestion(parent);
            auto makeInner = std::make_unique<CCmdNewQuestion>(
                campaign, &volume, each.Source, parent >= 0 ? *madeAt.at(parent) : making);
            madeAt.emplace(position, makeInner.get());
            innerMaking.push_back(makeInner.get());
            composite->AddCmd(std::move(makeInner));
        }
        first = std::move(composite);
    }
    first->SetGroupId(groupId);
    if (!Issue(std::move(first), true))
        return false;
    // A step that fails takes the road's steps done so far (they share the group id, and
    // nothing older does) out of the history: the road is one action, done whole or not at all,
    // and leaves nothing behind to redo. The history owns the commands that made the questions.
    const auto takeBack = [app, &groupId] { app->TakeBackGroup(groupId); };
    // The questions made, each with its source question: the new one first.
    std::vector<std::pair<CQuestion*, const qnr::CQuestion*>> made{{making.GetQuestion(), &source}};
    for (size_t i = 0; i < innerMaking.size(); ++i)
        made.emplace_back(innerMaking[i]->GetQuestion(), inner[i].Source);
    for (const auto& [question, from] : made) {
        if (!question) {
            takeBack();
            return false;
        }
    }

    // Step 2: the matchings in the volume, and the volumes below matched again: a loop's before
    // the questions inside it, which are matched in a volume below only inside the loop matched
    // there. The step shows the new question's row.
    std::unique_ptr<CMetaCmd> second =
        made.size() > 1
            ? std::make_unique<CMetaLoopMatchingCmd>(IDS_CREATE_NEW_QUESTION,
                                                     CMetaLoopMatchingCmd::Made, &volume,
                                                     made.front().first, &source)
            : std::make_unique<CMetaCmd>(IDS_CREATE_NEW_QUESTION);
    for (const auto& [question, from] : made) {
        second->AddCmd(
            std::make_unique<CCmdCreateQuesMatching>(campaign, &volume, question, from, matching));
        second->AddCmd(
            std::make_unique<CCmdDeepRematchQuestion>(campaign, &volume, question, matching.NGram));
    }
    second->SetGroupId(groupId);
    if (!Issue(std::move(second), false)) {
        takeBack();
        return false;
    }

    // Step 3: the new questions' responses (made from the sources' by their matchings) matched
    // again in the volumes below.
    auto third = std::make_unique<CMetaCmd>(IDS_CREATE_NEW_QUESTION);
    for (const auto& [question, from] : made)
        for (CModality* response : question->GetModalities())
            third->AddCmd(std::make_unique<CCmdDeepRematchModality>(
                campaign, &volume, question, from->GetCodeQuestion(), response, matching.NGram));
    third->SetGroupId(groupId);
    if (!Issue(std::move(third), true)) {
        takeBack();
        return false;
    }
    return true;
}

void CPageEdits::ViewQuestionDifferences() const
{
    CCampaign* campaign = CPageItems::Campaign();
    IViewDialogs* dialogs = GetViewDialogs();
    const int row = m_items.GetQuestionFocusRow();
    if (!campaign || !dialogs || row < m_items.QuestionRows().GetGrid().GetFixedRowCount())
        return;
    const long questionId = m_items.QuestionRows().GetId(row);
    const int volumeId = m_items.QuestionRows().GetVolumeId(row);
    SQuestionDiffsDlgRequest request;
    m_items.CollectQuestionDiffKinds(int(questionId), volumeId, request.Differences);
    if (request.Differences.empty())
        return;

    // The source question is the one the volume's matching of the campaign question names.
    CVolume* volume = campaign->FindVolume(volumeId);
    CQuestion* question = questionId > 0 ? campaign->GetQuestionById(int(questionId)) : nullptr;
    QString sourceId;
    const qnr::CQuestion* source =
        volume && question && volume->GetQuestionSourceId(volumeId, int(questionId), sourceId)
            ? volume->GetQuestionnaire().FindQuestionById(sourceId.toInt())
            : nullptr;
    if (!source)
        return;
    request.CampaignQuestion = question;
    request.SourceQuestion = source;
    request.WaveId = int(m_items.GetWaveId());
    request.VolumeId = volumeId;

    CDiffsDlgResults results;
    int result = IDCANCEL;
    {
        const CModalDialogScope modal;
        result = dialogs->RunQuestionDiffsDlg(&m_page, request, results);
    }
    if (result == IDCANCEL)
        return;
    const CWaitCursor wait;
    if (result == ID_DIFFS_NEW_ITEM) {
        NewCampaignQuestionRoad(*volume, *source, question->GetOrder() + 1, question);
        return;
    }
    // One value per difference, in the list's order; a difference without one keeps the
    // campaign's value.
    if (results.size() != request.Differences.size())
        return;
    auto change = std::make_unique<CMetaChangeQuestionCmd>(IDS_CHANGE_QUESTION, int(questionId));
    auto value = results.cbegin();
    for (const auto& [kind, detail] : request.Differences) {
        const std::optional<QString>& chosen = *value++;
        if (!chosen)
            continue;
        CValue text;
        text.SetText(*chosen);
        if (kind == QUESTION_PROP_SHORT_CAPTION)
            change->AddCmd(std::make_unique<CCmdChangeQuestionShortCaption>(
                campaign, question, kind, CCaptionValue(text, GetDiffLanguageId(detail))));
        else if (kind == QUESTION_PROP_LONG_CAPTION)
            change->AddCmd(std::make_unique<CCmdChangeQuestionLongCaption>(
                campaign, question, kind, CCaptionValue(text, GetDiffLanguageId(detail))));
        else
            change->AddCmd(std::make_unique<CCmdChangeQuestion>(campaign, question, kind, text));
    }
    if (change->GetCmdCount() > 0)
        Issue(std::move(change), true);
}

void CPageEdits::CreateCampaignQuestion() const
{
    CCampaign* campaign = CPageItems::Campaign();
    const int row = m_items.GetQuestionFocusRow();
    if (!campaign || row < m_items.QuestionRows().GetGrid().GetFixedRowCount())
        return;
    // Only a source question that no campaign question holds.
    const long key = m_items.QuestionRows().GetId(row);
    CVolume* volume = m_items.GetQuestionRowVolume(row);
    const qnr::CQuestion* source = m_items.GetSourceQuestionAtRow(row);
    if (key >= 0 || key == CReconRows::kNoId || !volume || !source)
        return;
    const int volumeId = volume->GetVolumeId();

    // A campaign question of the shortcut that first appears after the volume takes the source
    // question, unless it is of another kind, removed, or matched in another volume of the wave
    // already, or lies inside a loop where the source question lies inside none or the other way
    // round, or inside a campaign loop that the volume does not match to the source question's
    // loop (a matching across loop levels, or into another loop, is one nothing corrects).
    CQuestion* candidate = campaign->FindQuestionByShortcut(source->GetShortcut());
    const auto matchedInWave = [&](const CQuestion& question) {
        int startVolumeId = -1;
        return FindQuestionMatchedInOtherVolume(*campaign, question.GetQuestionId(), volumeId,
                                                startVolumeId) &&
               WaveHasVolume(campaign, int(m_items.GetWaveId()), startVolumeId);
    };
    const bool reuse = candidate && candidate->GetElementType() == source->GetTypeElement() &&
                       candidate->GetQuestionType() == source->GetTypeQuestion() &&
                       candidate->GetDeletionWaveId() == NO_WAVE_ID &&
                       campaign->IsVolumeBefore(volumeId, candidate->GetAppearanceVolumeId()) &&
                       !matchedInWave(*candidate) &&
                       HasSameLoopAncestry(*campaign, *candidate, *source) &&
                       IsInsideItsSourceLoop(*campaign, *volume, *candidate, *source);
    const CWaitCursor wait;
    if (!reuse) {
        NewCampaignQuestionRoad(*volume, *source, -1, nullptr);
        return;
    }
    // The matching comes first: the question and its responses may only appear in a volume that
    // matches them.
    auto composite = std::make_unique<CMetaChangeQuesAppVolIDCmd>(
        IDS_CREATE_NEW_QUESTION, volumeId, candidate->GetQuestionId(), source->GetCodeQuestion());
    // The responses it has now: those its matching makes of source responses appear in the
    // volume already.
    const std::vector<CModality*> responses = candidate->GetModalities();
    composite->AddCmd(std::make_unique<CCmdCreateQuesMatching>(campaign, volume, candidate, source,
                                                               GetMatchingSettings(GetWaveApp())));
    composite->AddCmd(std::make_unique<CCmdChangeQuestion>(
        campaign, candidate, QUESTION_PROP_APPEARANCE_VOLUME, CValue(volumeId)));
    // A response's appearance moves to the volume only when, by the time the step runs, the
    // volume matches it: the question's matching just before takes only the responses the
    // volume's methods find, and one left unmatched still first appears where it did.
    for (CModality* response : responses) {
        const int responseId = response->GetModalityId();
        composite->AddCmd(std::make_unique<CCmdWhen>(
            [volume, responseId] {
                return volume->FindModalityMatchingInherited(responseId, volume->GetVolumeId()) !=
                       nullptr;
            },
            std::make_unique<CCmdChangeModality>(campaign, response,
                                                 MODALITY_PROP_APPEARANCE_VOLUME,
                                                 CValue(volume->GetVolumeId()))));
    }
    Issue(std::move(composite), true);
}

void CPageEdits::ReorderCampaignResponses() const
{
    CCampaign* campaign = CPageItems::Campaign();
    CWave* wave = m_items.Wave();
    CQuestion* question = campaign && m_items.GetCurrentQuestionId() > 0
                              ? campaign->GetQuestionById(m_items.GetCurrentQuestionId())
                              : nullptr;
    if (!wave || !question)
        return;
    Issue(std::make_unique<CCmdReorderQuesModalities>(campaign, wave, question), true);
}
