// The reconciliation page's question matching commands: breaking a row's matching, re-matching a
// source question onto another campaign question (by a drop or by the pick mode's click), and
// removing a campaign question as of the page's wave. Each runs as one undoable step whose
// callbacks update the rows.

#include "views/recon/RightReconciliationPage.h"

#include "commands/MatchingCommands.h"
#include "commands/MetaCmd.h"
#include "commands/PropertyCommands.h"
#include "model/Campaign.h"
#include "model/CampaignOrder.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "model/Wave.h"
#include "platform/FormatString.h"
#include "platform/WindowServices.h"
#include "questionnaire/Question.h"
#include "questionnaire/Questionnaire.h"
#include "res/CommandIds.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "views/IssueCommand.h"
#include "views/WaveGridCtrl.h"

using namespace pelko_wave;

// Acts on the focused row of the question grid. It returns without issuing anything when the row
// is a fixed header row, or when the row lacks a campaign question, a volume or a source question.
void CRightReconciliationPage::OnBreakQuestionMatching()
{
    CCampaign* campaign = AppCampaign();
    const int row = m_gridQuestions->GetFocusCell().row;
    if (!campaign || row < m_gridQuestions->GetFixedRowCount())
        return;
    CVolume* volume = GetQuestionRowVolume(row);
    const long questionId = m_questionRows.GetId(row);
    // An id of zero or less means the row holds no campaign question, so no lookup is made.
    CQuestion* question = questionId > 0 ? campaign->GetQuestionById(int(questionId)) : nullptr;
    const qnr::CQuestion* source = GetSourceQuestionAtRow(row);
    if (!volume || !question || !source)
        return;
    IssuePageCommand(std::make_unique<CCmdBreakQuesMatching>(campaign, volume, question, source),
                     true);
}

// Moves the pick row's source question onto the target row's campaign question. leftQuestionId is
// reset to -1 first, so every early return leaves -1 for the caller.
bool CRightReconciliationPage::RematchQuestion(const CCellID& pick, const CCellID& target,
                                               int* leftQuestionId)
{
    if (leftQuestionId)
        *leftQuestionId = -1;
    CCampaign* campaign = AppCampaign();
    if (!campaign)
        return false;
    // The target row: its campaign question, and the source question it gives up.
    CVolume* targetVolume = GetQuestionRowVolume(target.row);
    const long targetId = m_questionRows.GetId(target.row);
    CQuestion* targetQuestion = targetId > 0 ? campaign->GetQuestionById(int(targetId)) : nullptr;
    if (!targetQuestion)
        return false;
    const qnr::CQuestion* targetSource = nullptr;
    // A target row with no source key gives nothing up. One that has a source key must resolve
    // both its volume and its source question, or the rematch is abandoned.
    if (m_questionRows.GetSourceKey(target.row) != kNoSourceKey) {
        targetSource = GetSourceQuestionAtRow(target.row);
        if (!targetVolume || !targetSource)
            return false;
    }

    // The pick row: the source question that moves, and the campaign question it leaves.
    CVolume* pickVolume = GetQuestionRowVolume(pick.row);
    const long pickId = m_questionRows.GetId(pick.row);
    CQuestion* pickQuestion = pickId > 0 ? campaign->GetQuestionById(int(pickId)) : nullptr;
    const qnr::CQuestion* pickSource = GetSourceQuestionAtRow(pick.row);
    // The pick row may be a free source question with no campaign question (id of zero or less).
    // If it does name one, that question must exist, and the row's source question is always
    // required.
    if (!pickVolume || (pickId > 0 && !pickQuestion) || !pickSource)
        return false;

    // Both breaks come before the create. For example, with a pick row Q1↔S1 and a target row
    // Q2↔S2, the step breaks Q1–S1, then breaks Q2–S2, then creates Q2–S1, which leaves Q1 and S2
    // unmatched.
    auto composite = std::make_unique<CMetaCmd>(IDS_REMATCH_QUESTION);
    if (pickQuestion)
        composite->AddCmd(std::make_unique<CCmdBreakQuesMatching>(campaign, pickVolume,
                                                                  pickQuestion, pickSource));
    if (targetSource)
        composite->AddCmd(std::make_unique<CCmdBreakQuesMatching>(campaign, targetVolume,
                                                                  targetQuestion, targetSource));
    composite->AddCmd(
        std::make_unique<CCmdCreateQuesMatching>(campaign, pickVolume, targetQuestion, pickSource));
    if (!IssuePageCommand(std::move(composite), true))
        return false;
    // The question that was left is reported only once the command has been issued, and only when
    // the pick row had a campaign question.
    if (leftQuestionId && pickQuestion)
        *leftQuestionId = pickQuestion->GetQuestionId();
    return true;
}

void CRightReconciliationPage::OfferRemoveOriginalQuestion(const CQuestion& question)
{
    // On a yes, the removal is called with ask false, because the user has just confirmed here.
    if (AskYesNo(FormatString(LoadString(IDS_REMOVE_ORIGINAL_QUESTION), {question.GetShortcut()})))
        RemoveCampaignQuestion(&question, false);
}

void CRightReconciliationPage::RematchAndOffer(const CCellID& pick, const CCellID& target)
{
    int leftId = -1;
    // leftId also stays -1 when the pick row was a free source question, so there is nothing to
    // offer.
    if (!RematchQuestion(pick, target, &leftId) || leftId <= 0)
        return;
    // A question that first appeared in this wave may have been made for the source question
    // by mistake: it is offered for removal.
    const CCampaign* campaign = AppCampaign();
    const CQuestion* left = campaign ? campaign->GetQuestionById(leftId) : nullptr;
    // The offer is made only when the left question's appearance volume belongs to the page's
    // wave.
    if (left && WaveHasVolume(int(m_waveId), left->GetAppearanceVolumeId()))
        OfferRemoveOriginalQuestion(*left);
}

bool CRightReconciliationPage::RemoveCampaignQuestion(const CQuestion* question, bool ask)
{
    CCampaign* campaign = AppCampaign();
    CWave* wave = CurrentWave();
    // The question is fetched again by id from the campaign, which yields the campaign's non-const
    // instance. A wave without volumes makes the removal fail.
    CQuestion* removed =
        question && campaign ? campaign->GetQuestionById(question->GetQuestionId()) : nullptr;
    if (!removed || !wave || wave->GetVolumeCount() == 0)
        return false;

    // The sub-questions: those that follow it, as the page lists them, indented deeper; one
    // already removed as of the wave is passed over.
    std::set<std::pair<int, int>> shown;
    // The listing is taken for the wave's last volume. shown is ordered by (order, id), so the
    // loop walks the questions in page order.
    CollectWaveQuestions(*campaign, wave->GetVolume(wave->GetVolumeCount() - 1)->GetVolumeId(),
                         shown);
    std::vector<CQuestion*> subQuestions;
    bool found = false;
    for (const auto& [order, id] : shown) {
        CQuestion* candidate = campaign->GetQuestionById(id);
        if (!found) {
            // Entries are skipped until the removed question itself is reached. From then on,
            // collection stops at the first entry that is missing or not indented deeper.
            found = candidate == removed;
            continue;
        }
        if (!candidate || candidate->GetIndent() <= removed->GetIndent())
            break;
        if (campaign->IsWaveBefore(int(m_waveId), candidate->GetDeletionWaveId()))
            subQuestions.push_back(candidate);
    }

    std::vector<CQuestion*> questions{removed};
    if (subQuestions.empty()) {
        // With no sub-questions, the user is asked only when ask is set.
        if (ask && !AskYesNo(LoadString(IDS_REMOVE_QUESTION_CONFIRM)))
            return false;
    } else if (GetWindowServices().MessageBox(
                   FormatString(LoadString(CountTextId(subQuestions.size(), IDS_REMOVE_SUB_QUESTION,
                                                       IDS_REMOVE_SUB_QUESTIONS)),
                                {int(subQuestions.size())}),
                   MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES) {
        // A Yes adds the sub-questions to the removal; they are removed after the question itself.
        questions.insert(questions.end(), subQuestions.begin(), subQuestions.end());
    }

    auto composite = std::make_unique<CMetaCmd>(IDS_REMOVE_QUESTION);
    for (CQuestion* each : questions) {
        // In each volume of the wave, the matching the question inherits there is deep-broken from
        // its source question. For example, two questions matched in three volumes give six breaks
        // and four property changes.
        for (int v = 0; v < wave->GetVolumeCount(); ++v) {
            const CVolume* volume = wave->GetVolume(v);
            const CQuestionMatching* matching =
                volume->FindQuestionMatchingInherited(each->GetQuestionId(), volume->GetVolumeId());
            const qnr::CQuestion* source =
                matching
                    ? volume->GetQuestionnaire().FindQuestionById(matching->GetSourceId().toInt())
                    : nullptr;
            if (source)
                composite->AddCmd(std::make_unique<CCmdDeepBreakQuesMatching>(
                    campaign, each, source, volume->GetVolumeId()));
        }
        // The deleted flag and the deletion wave are set after that question's breaks, within the
        // same undoable step.
        composite->AddCmd(std::make_unique<CCmdChangeQuestion>(
            campaign, each, QUESTION_PROP_IS_DELETED, CValue(true)));
        composite->AddCmd(std::make_unique<CCmdChangeQuestion>(
            campaign, each, QUESTION_PROP_DELETION_WAVE, CValue(int(m_waveId))));
    }
    return IssuePageCommand(std::move(composite), true);
}
