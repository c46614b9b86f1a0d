/*
 * Four undoable commands that renumber responses or questions and then re-sort the lists that hold
 * them. The swap command exchanges two responses' orders directly. The other three hand the work
 * to the campaign-ordering functions, driven by a wave. Each Do snapshots the orders first and, on
 * failure, restores that snapshot and returns false without setting a record. On success the three
 * wave-driven commands also snapshot the result, so Undo and Redo replay snapshots instead of
 * ordering again. Every successful Do, Undo and Redo hands back a fresh record from
 * CreateCallBackInfo, whose Describe and DescribeFocus tell receivers what to refresh and select.
 */
#include "commands/OrderCommands.h"

#include "commands/ChangeRecordHelpers.h"
#include "model/Campaign.h"
#include "reconcile/CampaignOrdering.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

using namespace pelko_wave;

// Swap ----------------------------------------------------------------------------------------

CCmdSwapResponseOrder::CCmdSwapResponseOrder(CCampaign* campaign, CModality* first,
                                             CModality* second)
    : CCmdVirtual(campaign), m_first(first), m_second(second)
{
}

void CCmdSwapResponseOrder::Swap()
{
    // Example: orders 3 and 5 become 5 and 3; the old first order is held here because the first
    // setter overwrites it.
    const int order = m_first->GetModalityOrder();
    m_first->SetModalityOrder(m_second->GetModalityOrder());
    m_second->SetModalityOrder(order);
    // The responses of each question concerned stay sorted by order.
    for (CModality* modality : {m_first, m_second}) {
        // A response whose question the campaign cannot find keeps its new order, but no list is
        // re-sorted for it.
        if (CQuestion* question = m_pCampaign->GetQuestionById(modality->GetQuestionId()))
            question->SortModalities();
    }
}

// Returns false with record untouched, so a refused swap leaves nothing to report.
bool CCmdSwapResponseOrder::Do(std::unique_ptr<CCallBackInfo>& record)
{
    // Orders count within one question: two of different questions are not swapped.
    if (!m_first || !m_second || m_first->GetQuestionId() != m_second->GetQuestionId())
        return false;
    // Snapshots only when the campaign finds the question; otherwise the snapshot stays as
    // constructed.
    auto take = [this](const CModality& modality, CModalityOrders& before) {
        if (CQuestion* question = m_pCampaign->GetQuestionById(modality.GetQuestionId()))
            before.Take(*question);
    };
    // Both snapshots are taken before Swap, so they hold the orders and sequence as Do found them.
    take(*m_first, m_firstBefore);
    take(*m_second, m_secondBefore);
    // Swap both renumbers and re-sorts, so its result matches what the snapshots will be compared
    // against on Undo.
    Swap();
    record = CreateCallBackInfo();
    return true;
}

bool CCmdSwapResponseOrder::Undo(std::unique_ptr<CCallBackInfo>& record)
{
    // The sequences before Do, so that equal orders come back in their places too.
    m_secondBefore.Restore();
    // Both responses belong to one question, so both snapshots describe the same list.
    m_firstBefore.Restore();
    record = CreateCallBackInfo();
    return true;
}

bool CCmdSwapResponseOrder::Redo(std::unique_ptr<CCallBackInfo>& record)
{
    // Swapping again after Undo reproduces Do's result, because Undo put both orders back.
    Swap();
    record = CreateCallBackInfo();
    return true;
}

QString CCmdSwapResponseOrder::GetName() const
{
    return LoadString(IDS_SWAP_RESPONSE_ORDER);
}

std::unique_ptr<CCallBackInfo> CCmdSwapResponseOrder::CreateCallBackInfo() const
{
    // Records ids rather than pointers, plus the shared question id taken from the first response.
    return std::make_unique<CCallBackInfoSwapResponseOrder>(
        m_first->GetModalityId(), m_second->GetModalityId(), m_first->GetQuestionId());
}

void CCallBackInfoSwapResponseOrder::Describe(CChangeScope& scope) const
{
    // Ids below 0, as the record's defaults are, name nothing and are skipped.
    for (const int id : {FirstModalityId, SecondModalityId})
        if (id >= 0)
            scope.Responses.insert(id);
    // The question is added only when the record names one.
    if (QuestionId >= 0)
        scope.Questions.insert(QuestionId);
}

void CCallBackInfoSwapResponseOrder::DescribeFocus(CChangeFocus& focus, EStepPhase /*phase*/) const
{
    // The selection goes with the response the user moved, which the command names first.
    if (FirstModalityId >= 0)
        focus.ResponseId = FirstModalityId;
    else
        focus.SelectionStays = true;
}

// One question's responses -------------------------------------------------------------------

CCmdReorderQuesModalities::CCmdReorderQuesModalities(CCampaign* campaign, CWave* wave,
                                                     CQuestion* question)
    : CCmdVirtual(campaign), m_wave(wave), m_question(question)
{
}

// The snapshot is taken before ordering so a failed ordering can be rolled back exactly.
bool CCmdReorderQuesModalities::Do(std::unique_ptr<CCallBackInfo>& record)
{
    m_before.Take(*m_question);
    // On failure the restore runs before returning, and record is left unset.
    if (!OrderQuestionModalities(*m_pCampaign, *m_question, *m_wave)) {
        m_before.Restore();
        return false;
    }
    // Redo replays this snapshot instead of running the ordering against the wave again.
    m_after.Take(*m_question);
    record = CreateCallBackInfo();
    return true;
}

bool CCmdReorderQuesModalities::Undo(std::unique_ptr<CCallBackInfo>& record)
{
    m_before.Restore();
    record = CreateCallBackInfo();
    return true;
}

bool CCmdReorderQuesModalities::Redo(std::unique_ptr<CCallBackInfo>& record)
{
    m_after.Restore();
    record = CreateCallBackInfo();
    return true;
}

QString CCmdReorderQuesModalities::GetName() const
{
    return LoadString(IDS_REORDER_RESPONSES);
}

std::unique_ptr<CCallBackInfo> CCmdReorderQuesModalities::CreateCallBackInfo() const
{
    // The record carries the question pointer; Describe and DescribeFocus read it back.
    return std::make_unique<CCallBackInfoReorderQuesModalities>(m_question);
}

void CCallBackInfoReorderQuesModalities::Describe(CChangeScope& scope) const
{
    AddQuestion(scope, Question);
}

void CCallBackInfoReorderQuesModalities::DescribeFocus(CChangeFocus& focus,
                                                       EStepPhase /*phase*/) const
{
    FocusQuestion(focus, Question, -1);
}

// All questions ------------------------------------------------------------------------------

CCmdOrderCampaignQuestions::CCmdOrderCampaignQuestions(CCampaign* campaign, CWave* wave)
    : CCmdVirtual(campaign), m_wave(wave)
{
}

// Same pattern as the single-question command, over every question of the campaign.
bool CCmdOrderCampaignQuestions::Do(std::unique_ptr<CCallBackInfo>& record)
{
    m_before.Take(*m_pCampaign);
    // A failed ordering is rolled back before false is returned, so the campaign is left as Do
    // found it.
    if (!OrderCampaignQuestions(*m_pCampaign, *m_wave)) {
        m_before.Restore(*m_pCampaign);
        return false;
    }
    m_after.Take(*m_pCampaign);
    record = CreateCallBackInfo();
    return true;
}

bool CCmdOrderCampaignQuestions::Undo(std::unique_ptr<CCallBackInfo>& record)
{
    m_before.Restore(*m_pCampaign);
    record = CreateCallBackInfo();
    return true;
}

bool CCmdOrderCampaignQuestions::Redo(std::unique_ptr<CCallBackInfo>& record)
{
    m_after.Restore(*m_pCampaign);
    record = CreateCallBackInfo();
    return true;
}

QString CCmdOrderCampaignQuestions::GetName() const
{
    return LoadString(IDS_REORDER_CAMPAIGN_QUESTIONS);
}

std::unique_ptr<CCallBackInfo> CCmdOrderCampaignQuestions::CreateCallBackInfo() const
{
    // The record names only the wave; its Describe marks the whole order as changed.
    return std::make_unique<CCallBackInfoOrderCampaignQuestions>(m_wave);
}

void CCallBackInfoOrderCampaignQuestions::Describe(CChangeScope& scope) const
{
    // No single question is named, so receivers refresh the campaign's ordering as a whole.
    scope.Order = true;
}

// All questions' responses -------------------------------------------------------------------

CCmdOrderCampaignModalities::CCmdOrderCampaignModalities(CCampaign* campaign, CWave* wave)
    : CCmdVirtual(campaign), m_wave(wave)
{
}

bool CCmdOrderCampaignModalities::Do(std::unique_ptr<CCallBackInfo>& record)
{
    m_before.Take(*m_pCampaign);
    // A failed ordering of all questions' responses restores every snapshot and returns false.
    if (!OrderAllQuestionModalities(*m_pCampaign, *m_wave)) {
        m_before.Restore();
        return false;
    }
    // The after snapshot covers every question, so Redo never re-runs the ordering.
    m_after.Take(*m_pCampaign);
    record = CreateCallBackInfo();
    return true;
}

bool CCmdOrderCampaignModalities::Undo(std::unique_ptr<CCallBackInfo>& record)
{
    m_before.Restore();
    record = CreateCallBackInfo();
    return true;
}

bool CCmdOrderCampaignModalities::Redo(std::unique_ptr<CCallBackInfo>& record)
{
    m_after.Restore();
    record = CreateCallBackInfo();
    return true;
}

QString CCmdOrderCampaignModalities::GetName() const
{
    return LoadString(IDS_REORDER_RESPONSES);
}

std::unique_ptr<CCallBackInfo> CCmdOrderCampaignModalities::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoOrderCampaignModalities>(m_wave);
}

void CCallBackInfoOrderCampaignModalities::Describe(CChangeScope& scope) const
{
    // As with the questions command, only the order flag is set; no question or response is named.
    scope.Order = true;
}
