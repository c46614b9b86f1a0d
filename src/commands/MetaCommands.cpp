/*
 * Makes the change record of each composite declared in MetaCommands.h and implements what those
 * records report. Each CreateCallBackInfo copies the composite's stored ids into a new record. The
 * question-change and duplicate composites also walk their sub-commands each time a record is
 * made, and collect what those touch by testing each sub-command's concrete type. Describe adds
 * waves, questions, responses or the order flag to a CChangeScope, and DescribeFocus fills a
 * CChangeFocus according to whether the step was done, undone or redone. CMetaReReconcileWaveCmd
 * marks its record after a successful Redo, so that Describe can widen the scope.
 */
#include "commands/MetaCommands.h"

#include "commands/ChangeRecordHelpers.h"
#include "commands/DuplicateCommands.h"
#include "commands/MatchingCommands.h"
#include "commands/PropertyCommands.h"

std::unique_ptr<CCallBackInfo> CMetaReconcileWaveCmd::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoMetaReconcileWaveCmd>(m_waveId);
}

void CCallBackInfoMetaReconcileWaveCmd::Describe(CChangeScope& scope) const
{
    AddWave(scope, WaveId);
    // Besides the wave, the scope is marked as touching order.
    scope.Order = true;
}

void CCallBackInfoMetaReconcileWaveCmd::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    // Reconciled, the wave shows its reconciliation; taken back, its questions.
    FocusPage(focus,
              phase == EStepPhase::Undone ? CChangeFocus::EPage::Questions
                                          : CChangeFocus::EPage::Reconciliation,
              WaveId);
}

std::unique_ptr<CCallBackInfo> CMetaReReconcileWaveCmd::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoMetaReReconcileWaveCmd>(m_waveId);
}

void CCallBackInfoMetaReReconcileWaveCmd::Describe(CChangeScope& scope) const
{
    AddWave(scope, WaveId);
    scope.Order = true;
    // Redone, it drops the differences of every wave, not only those of its own and later waves.
    scope.AllWaves = scope.AllWaves || Redone;
}

void CCallBackInfoMetaReReconcileWaveCmd::DescribeFocus(CChangeFocus& focus,
                                                        EStepPhase /*phase*/) const
{
    // Every phase, done, undone or redone, shows the wave's reconciliation page.
    FocusPage(focus, CChangeFocus::EPage::Reconciliation, WaveId);
}

bool CMetaReReconcileWaveCmd::Redo(std::unique_ptr<CCallBackInfo>& record)
{
    // On failure the record is left unmarked.
    if (!CMetaCmd::Redo(record))
        return false;
    // The cast succeeds only when CreateCallBackInfo made this kind of record. Do never sets
    // Redone, so only a Redo's record widens the scope.
    if (auto* redone = dynamic_cast<CCallBackInfoMetaReReconcileWaveCmd*>(record.get()))
        redone->Redone = true;
    return true;
}

std::unique_ptr<CCallBackInfo> CMetaRemoveWaveCmd::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoMetaRemoveWaveCmd>(m_waveId);
}

void CCallBackInfoMetaRemoveWaveCmd::Describe(CChangeScope& scope) const
{
    // Unlike the reconcile records, no order flag is set.
    AddWave(scope, WaveId);
}

void CCallBackInfoMetaRemoveWaveCmd::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    // After an Undo the wave is focused; after Do or Redo the focus goes to the campaign item.
    if (phase == EStepPhase::Undone)
        FocusTreeItem(focus, CChangeFocus::SItem::Wave, WaveId);
    else
        FocusTreeItem(focus, CChangeFocus::SItem::Campaign);
}

std::unique_ptr<CCallBackInfo> CMetaOrderCampaignCmd::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoMetaOrderCampaignCmd>(m_id);
}

void CCallBackInfoMetaOrderCampaignCmd::Describe(CChangeScope& scope) const
{
    // Only the order flag is reported; Id serves only the focus.
    scope.Order = true;
}

void CCallBackInfoMetaOrderCampaignCmd::DescribeFocus(CChangeFocus& focus,
                                                      EStepPhase /*phase*/) const
{
    FocusPage(focus, CChangeFocus::EPage::Reconciliation, Id);
}

std::unique_ptr<CCallBackInfo> CMetaChangeQuestionCmd::CreateCallBackInfo() const
{
    std::set<int> properties;
    // The walk runs every time a record is made, over the sub-commands held then. Sub-commands of
    // other types add nothing, and the set merges repeats: a question change of property p plus a
    // short-caption and a long-caption change give {p, short, long}.
    for (int i = 0; i < GetCmdCount(); ++i) {
        const CCmdVirtual* command = GetCmd(i);
        if (const auto* change = dynamic_cast<const CCmdChangeQuestion*>(command))
            properties.insert(change->GetProperty());
        else if (dynamic_cast<const CCmdChangeQuestionShortCaption*>(command))
            properties.insert(QUESTION_PROP_SHORT_CAPTION);
        else if (dynamic_cast<const CCmdChangeQuestionLongCaption*>(command))
            properties.insert(QUESTION_PROP_LONG_CAPTION);
    }
    return std::make_unique<CCallBackInfoMetaChangeQuestionCmd>(m_questionId,
                                                                std::move(properties));
}

void CCallBackInfoMetaChangeQuestionCmd::Describe(CChangeScope& scope) const
{
    // The default -1, or any negative id, adds nothing.
    if (QuestionId >= 0)
        scope.Questions.insert(QuestionId);
}

void CCallBackInfoMetaChangeQuestionCmd::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    // The row of the pair the user changed stays selected.
    focus.SelectionStays = true;
    // The highlight shows only when the step is first done, not when it is undone or redone.
    focus.Highlight = phase == EStepPhase::Done;
}

std::unique_ptr<CCallBackInfo> CMetaChangeModalityCmd::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoMetaChangeModalityCmd>(m_modalityId);
}

void CCallBackInfoMetaChangeModalityCmd::Describe(CChangeScope& scope) const
{
    // A negative id adds no response.
    if (ModalityId >= 0)
        scope.Responses.insert(ModalityId);
}

void CCallBackInfoMetaChangeModalityCmd::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    focus.SelectionStays = true;
    focus.Highlight = phase == EStepPhase::Done;
}

std::unique_ptr<CCallBackInfo> CMetaChangeQuesAppVolIDCmd::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoMetaChangeQuesAppVolIDCmd>(m_volumeId, m_questionId,
                                                                    m_sourceQuestionId);
}

void CCallBackInfoMetaChangeQuesAppVolIDCmd::Describe(CChangeScope& scope) const
{
    if (QuestionId >= 0)
        scope.Questions.insert(QuestionId);
    // Taken back, the question gives its source question back as its appearance moves later.
    scope.SourcesGivenBack = true;
}

void CCallBackInfoMetaChangeQuesAppVolIDCmd::DescribeFocus(CChangeFocus& focus,
                                                           EStepPhase phase) const
{
    // Taken back, the question no longer holds the source question: the panes show what they
    // showed before the step.
    if (phase != EStepPhase::Undone) {
        focus.QuestionId = QuestionId;
        focus.VolumeId = VolumeId;
    } else {
        focus.SelectionStays = true;
    }
    focus.Highlight = phase == EStepPhase::Done;
}

std::unique_ptr<CCallBackInfo> CMetaChangeModAppVolIDCmd::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoMetaChangeModAppVolIDCmd>(m_volumeId, m_modalityId,
                                                                   m_sourceModalityId);
}

void CCallBackInfoMetaChangeModAppVolIDCmd::Describe(CChangeScope& scope) const
{
    if (ModalityId >= 0)
        scope.Responses.insert(ModalityId);
}

void CCallBackInfoMetaChangeModAppVolIDCmd::DescribeFocus(CChangeFocus& focus,
                                                          EStepPhase phase) const
{
    // Done or redone, the response is focused; undone, the selection stays.
    if (phase != EStepPhase::Undone)
        focus.ResponseId = ModalityId;
    else
        focus.SelectionStays = true;
    focus.Highlight = phase == EStepPhase::Done;
}

std::unique_ptr<CCallBackInfo> CMetaMoveQuestionsCmd::CreateCallBackInfo() const
{
    // The collections are copied, so the composite keeps its own for every later step's record.
    return std::make_unique<CCallBackInfoMetaMoveQuestionsCmd>(m_ids, m_before, m_after);
}

void CCallBackInfoMetaMoveQuestionsCmd::Describe(CChangeScope& scope) const
{
    scope.Order = true;
    scope.Questions.insert(Ids.begin(), Ids.end());
}

void CCallBackInfoMetaMoveQuestionsCmd::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    // The questions moved are selected, and the chapters expanded, as before the move or after
    // it.
    focus.QuestionStates = phase == EStepPhase::Undone ? Before : After;
    // An empty map for the phase leaves the current selection in place rather than selecting
    // nothing.
    if (focus.QuestionStates.empty())
        focus.SelectionStays = true;
}

std::unique_ptr<CCallBackInfo> CMetaRemoveQuestionCmd::CreateCallBackInfo() const
{
    return std::make_unique<CCallBackInfoMetaRemoveQuestionCmd>(m_questionId, m_volumeId);
}

void CCallBackInfoMetaRemoveQuestionCmd::Describe(CChangeScope& scope) const
{
    if (QuestionId >= 0)
        scope.Questions.insert(QuestionId);
}

void CCallBackInfoMetaRemoveQuestionCmd::DescribeFocus(CChangeFocus& focus,
                                                       EStepPhase /*phase*/) const
{
    // With a negative id the focus is left untouched in every phase.
    if (QuestionId < 0)
        return;
    focus.QuestionId = QuestionId;
    focus.VolumeId = VolumeId;
}

std::unique_ptr<CCallBackInfo> CMetaLoopMatchingCmd::CreateCallBackInfo() const
{
    // The record constructors are given a non-const pointer to the source loop.
    auto* source = const_cast<qnr::CQuestion*>(m_sourceLoop);
    // Made gives a matching-creation record; Broken, the only other kind, gives a break record.
    if (m_kind == Made)
        return std::make_unique<CCallBackInfoCreateQuesMatching>(m_volume, m_loop, source);
    return std::make_unique<CCallBackInfoBreakQuesMatching>(m_volume, m_loop, source);
}

std::unique_ptr<CCallBackInfo> CMetaRemoveDuplicatesCmd::CreateCallBackInfo() const
{
    std::set<int> questions;
    for (int i = 0; i < GetCmdCount(); ++i) {
        const CCmdVirtual* command = GetCmd(i);
        // The kept and the duplicate question both go in. A response duplicate adds its question,
        // and the set merges repeats: two response removals under question q add q once.
        if (const auto* question = dynamic_cast<const CCmdRemoveDuplicateQuestion*>(command)) {
            questions.insert(question->GetKeptQuestionId());
            questions.insert(question->GetDuplicateQuestionId());
        } else if (const auto* response =
                       dynamic_cast<const CCmdRemoveDuplicateModality*>(command)) {
            questions.insert(response->GetQuestionId());
        }
    }
    return std::make_unique<CCallBackInfoMetaRemoveDuplicatesCmd>(std::move(questions));
}

void CCallBackInfoMetaRemoveDuplicatesCmd::Describe(CChangeScope& scope) const
{
    // An empty set adds no question.
    scope.Questions.insert(QuestionIds.begin(), QuestionIds.end());
}
