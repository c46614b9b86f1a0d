// What each change record touched, by ids (CCallBackInfo::Describe), and what it asks the views to
// focus after each phase (CCallBackInfo::DescribeFocus): the subscribers of the change notifier
// and the difference cache read the scope and the focus, never the kinds of records.

#include "commands/MatchingCallBackInfo.h"
#include "commands/MetaCallBackInfo.h"
#include "commands/PropertyCallBackInfo.h"
#include "commands/PropertyCommands.h"
#include "commands/QuestionCallBackInfo.h"
#include "commands/WaveCallBackInfo.h"
#include "model/Matchings.h"
#include "model/Modality.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "model/Wave.h"

using namespace pelko_wave;

namespace {

void AddQuestion(CChangeScope& scope, const CQuestion* question)
{
    if (question)
        scope.Questions.insert(question->GetQuestionId());
}

// A response counts for its question too: the question's rows show its responses.
void AddResponse(CChangeScope& scope, const CModality* response)
{
    if (!response)
        return;
    scope.Responses.insert(response->GetModalityId());
    scope.Questions.insert(response->GetQuestionId());
}

// A volume made or removed changes its wave's list of volumes and every matching the wave's
// volumes inherit.
void AddVolumeOfWave(CChangeScope& scope, int volumeId, int waveId)
{
    scope.Removals = true;
    if (volumeId >= 0)
        scope.Volumes.insert(volumeId);
    if (waveId >= 0) {
        scope.Waves.insert(waveId);
        scope.MatchedWaves.insert(waveId);
    }
}

void AddWave(CChangeScope& scope, int waveId)
{
    scope.Removals = true;
    if (waveId >= 0) {
        scope.Waves.insert(waveId);
        scope.MatchedWaves.insert(waveId);
    }
}

} // namespace

// Matchings --------------------------------------------------------------------------------------

void CCallBackInfoCreateQuesMatching::Describe(CChangeScope& scope) const
{
    AddQuestion(scope, Question);
}

void CCallBackInfoCreateModMatching::Describe(CChangeScope& scope) const
{
    AddResponse(scope, Modality);
}

void CCallBackInfoBreakQuesMatching::Describe(CChangeScope& scope) const
{
    AddQuestion(scope, Question);
}

void CCallBackInfoBreakModMatching::Describe(CChangeScope& scope) const
{
    AddResponse(scope, Modality);
}

void CCallBackInfoDeepBreakQuesMatching::Describe(CChangeScope& scope) const
{
    AddQuestion(scope, Question);
}

void CCallBackInfoDeepBreakModMatching::Describe(CChangeScope& scope) const
{
    AddQuestion(scope, Question);
    AddResponse(scope, Modality);
}

void CCallBackInfoDeepRematchQuestion::Describe(CChangeScope& scope) const
{
    AddQuestion(scope, Question);
}

void CCallBackInfoDeepRematchModality::Describe(CChangeScope& scope) const
{
    AddQuestion(scope, Question);
    AddResponse(scope, Modality);
}

void CCallBackInfoRemoveQuestionMatching::Describe(CChangeScope& scope) const
{
    if (Matching)
        scope.Questions.insert(Matching->GetQuestionId());
}

void CCallBackInfoRemoveModalityMatching::Describe(CChangeScope& scope) const
{
    if (!Matching)
        return;
    scope.Responses.insert(Matching->GetModalityId());
    scope.Questions.insert(Matching->GetQuestionId());
}

void CCallBackInfoRemoveDuplicateQuestion::Describe(CChangeScope& scope) const
{
    // The removed question leaves the campaign; the kept one takes its matchings.
    scope.Removals = true;
    for (const int id : {KeptQuestionId, RemovedQuestionId})
        if (id >= 0)
            scope.Questions.insert(id);
}

void CCallBackInfoRemoveDuplicateModality::Describe(CChangeScope& scope) const
{
    scope.Removals = true;
    AddResponse(scope, Kept);
    AddResponse(scope, Duplicate);
    if (Duplicate)
        scope.ResponsesEditedAway.insert(Duplicate->GetModalityId());
}

// Waves, volumes and languages
// ---------------------------------------------------------------------

void CCallBackInfoReconcileWave::Describe(CChangeScope& scope) const
{
    // New campaign questions and responses, matchings and the volumes' states.
    AddWave(scope, WaveId);
    scope.Order = true;
}

void CCallBackInfoPrepDefLang::Describe(CChangeScope& scope) const
{
    // Captions of the default language added or replaced all over the campaign.
    scope.Campaign = true;
    scope.AllWaves = true;
}

void CCallBackInfoNewWave::Describe(CChangeScope& scope) const
{
    if (Wave)
        AddWave(scope, Wave->GetWaveId());
    // The waves after it inherit through it now, or no longer.
    if (InsertedBefore)
        AddWave(scope, InsertedBefore->GetWaveId());
}

void CCallBackInfoNewVolume::Describe(CChangeScope& scope) const
{
    AddVolumeOfWave(scope, VolumeId, Volume ? Volume->GetWaveId() : -1);
}

void CCallBackInfoAddVolAnalyseMatchingCmd::Describe(CChangeScope& scope) const
{
    if (Volume)
        AddVolumeOfWave(scope, Volume->GetVolumeId(), Volume->GetWaveId());
}

void CCallBackInfoUnreconcileVolume::Describe(CChangeScope& scope) const
{
    AddVolumeOfWave(scope, VolumeId, WaveId);
    // The campaign's questions go back to the order they had before the volume's reconciliation
    // placed its new questions among them (and to that order again when taken back).
    scope.Order = true;
}

void CCallBackInfoRemoveVolume::Describe(CChangeScope& scope) const
{
    AddVolumeOfWave(scope, VolumeId, WaveId);
    // The questions its reconciliation placed go, the others back to their order before it.
    scope.Order = true;
}

void CCallBackInfoRemoveWave::Describe(CChangeScope& scope) const
{
    AddWave(scope, WaveId);
}

void CCallBackInfoAddLanguage::Describe(CChangeScope& scope) const
{
    scope.Campaign = true;
}

void CCallBackInfoMoveToMostRecentVersion::Describe(CChangeScope& scope) const
{
    scope.Everything = true;
}

// Composites -------------------------------------------------------------------------------------

void CCallBackInfoMetaReconcileWaveCmd::Describe(CChangeScope& scope) const
{
    AddWave(scope, WaveId);
    scope.Order = true;
}

void CCallBackInfoMetaReReconcileWaveCmd::Describe(CChangeScope& scope) const
{
    AddWave(scope, WaveId);
    scope.Order = true;
    // Redone, it drops the differences of every wave, not only those of its own and later waves.
    scope.AllWaves = scope.AllWaves || Redone;
}

void CCallBackInfoMetaRemoveWaveCmd::Describe(CChangeScope& scope) const
{
    AddWave(scope, WaveId);
}

void CCallBackInfoMetaOrderCampaignCmd::Describe(CChangeScope& scope) const
{
    scope.Order = true;
}

void CCallBackInfoMetaChangeQuestionCmd::Describe(CChangeScope& scope) const
{
    if (QuestionId >= 0)
        scope.Questions.insert(QuestionId);
}

void CCallBackInfoMetaChangeModalityCmd::Describe(CChangeScope& scope) const
{
    if (ModalityId >= 0)
        scope.Responses.insert(ModalityId);
}

void CCallBackInfoMetaChangeQuesAppVolIDCmd::Describe(CChangeScope& scope) const
{
    if (QuestionId >= 0)
        scope.Questions.insert(QuestionId);
    // Taken back, the question gives its source question back as its appearance moves later.
    scope.SourcesGivenBack = true;
}

void CCallBackInfoMetaChangeModAppVolIDCmd::Describe(CChangeScope& scope) const
{
    if (ModalityId >= 0)
        scope.Responses.insert(ModalityId);
}

void CCallBackInfoMetaMoveQuestionsCmd::Describe(CChangeScope& scope) const
{
    scope.Order = true;
    scope.Questions.insert(Ids.begin(), Ids.end());
}

void CCallBackInfoMetaRemoveDuplicatesCmd::Describe(CChangeScope& scope) const
{
    scope.Questions.insert(QuestionIds.begin(), QuestionIds.end());
}

// Questions and responses ------------------------------------------------------------------------

void CCallBackInfoNewQuestion::Describe(CChangeScope& scope) const
{
    // Taken back, it leaves the campaign.
    scope.Removals = true;
    AddQuestion(scope, Question);
}

void CCallBackInfoCreateChapter::Describe(CChangeScope& scope) const
{
    // Taken back, it leaves the campaign.
    scope.Removals = true;
    AddQuestion(scope, Chapter);
}

void CCallBackInfoNewModality::Describe(CChangeScope& scope) const
{
    // Taken back, it leaves the campaign.
    scope.Removals = true;
    AddResponse(scope, Modality);
}

void CCallBackInfoMergeModalities::Describe(CChangeScope& scope) const
{
    AddResponse(scope, Master);
    AddResponse(scope, Child);
    if (Child)
        scope.ResponsesEditedAway.insert(Child->GetModalityId());
}

void CCallBackInfoMaximiseResponseCnt::Describe(CChangeScope& scope) const
{
    // Any question's count may have been raised.
    scope.AllWaves = true;
}

void CCallBackInfoSwapResponseOrder::Describe(CChangeScope& scope) const
{
    for (const int id : {FirstModalityId, SecondModalityId})
        if (id >= 0)
            scope.Responses.insert(id);
    if (QuestionId >= 0)
        scope.Questions.insert(QuestionId);
}

void CCallBackInfoReorderQuesModalities::Describe(CChangeScope& scope) const
{
    AddQuestion(scope, Question);
}

void CCallBackInfoOrderCampaignQuestions::Describe(CChangeScope& scope) const
{
    scope.Order = true;
}

void CCallBackInfoOrderCampaignModalities::Describe(CChangeScope& scope) const
{
    scope.Order = true;
}

// Properties -------------------------------------------------------------------------------------

void CCallBackInfoChangeCampaign::Describe(CChangeScope& scope) const
{
    scope.Campaign = true;
    // Captions are compared in the default language and shown in the current one.
    if (Property == CAMPAIGN_PROP_DEFAULT_LANGUAGE || Property == CAMPAIGN_PROP_CURRENT_LANGUAGE)
        scope.AllWaves = true;
}

void CCallBackInfoChangeWave::Describe(CChangeScope& scope) const
{
    if (Object)
        scope.Waves.insert(Object->GetWaveId());
}

void CCallBackInfoChangeLanguage::Describe(CChangeScope& scope) const
{
    scope.Campaign = true;
    if (Property == LANGUAGE_PROP_IS_DEFAULT || Property == LANGUAGE_PROP_ID)
        scope.AllWaves = true;
}

void CCallBackInfoChangeQuestion::Describe(CChangeScope& scope) const
{
    AddQuestion(scope, Object);
    if (Property == QUESTION_PROP_ORDER || Property == QUESTION_PROP_INDENT)
        scope.Order = true;
    if (Object && (Property == QUESTION_PROP_IS_DELETED || Property == QUESTION_PROP_DELETION_WAVE))
        scope.QuestionsEditedAway.insert(Object->GetQuestionId());
}

void CCallBackInfoChangeQuestionShortCaption::Describe(CChangeScope& scope) const
{
    AddQuestion(scope, Object);
}

void CCallBackInfoChangeQuestionLongCaption::Describe(CChangeScope& scope) const
{
    AddQuestion(scope, Object);
}

void CCallBackInfoChangeModality::Describe(CChangeScope& scope) const
{
    AddResponse(scope, Object);
    if (Object && (Property == MODALITY_PROP_IS_DELETED || Property == MODALITY_PROP_DELETION_WAVE))
        scope.ResponsesEditedAway.insert(Object->GetModalityId());
}

void CCallBackInfoChangeModalityShortCaption::Describe(CChangeScope& scope) const
{
    AddResponse(scope, Object);
}

void CCallBackInfoChangeVolume::Describe(CChangeScope& scope) const
{
    if (!Volume)
        return;
    scope.Volumes.insert(Volume->GetVolumeId());
    // Another questionnaire is read from now on: every wave may compare with it (volumes of
    // later waves inherit).
    if (Property == VOLUME_PROP_QUESTIONNAIRE_SOURCE ||
        Property == VOLUME_PROP_QUESTIONNAIRE_SURVEY)
        scope.AllWaves = true;
}

// Focus -------------------------------------------------------------------------------------------
//
// A step that makes or breaks a matching shows the item it concerns selected; the edits of a
// matched pair are highlighted where the user made them, most when they are done, some (a
// question removed, its property changed) when they are redone. A step that adds, removes or
// unreconciles a wave or a volume selects it in the campaign tree, or what holds it once it is
// gone; a reconciliation shows the wave's page; a change of a property shows, once undone or
// redone, the item it changed in the property pane, where the user made it.

namespace {

using SItem = CChangeFocus::SItem;

void FocusQuestion(CChangeFocus& focus, const CQuestion* question, int volumeId)
{
    if (question) {
        focus.QuestionId = question->GetQuestionId();
        focus.VolumeId = volumeId;
    } else {
        focus.SelectionStays = true;
    }
}

void FocusResponse(CChangeFocus& focus, const CModality* response)
{
    if (response)
        focus.ResponseId = response->GetModalityId();
    else
        focus.SelectionStays = true;
}

// The campaign tree's item: a wave or volume of id -1 (a record made without one) leaves the
// selection as it is.
void FocusTreeItem(CChangeFocus& focus, SItem::EKind kind, int id = -1)
{
    if (kind != SItem::Campaign && id < 0)
        focus.SelectionStays = true;
    else
        focus.Tree = {kind, id};
}

// A property changed in the property pane: done, the pane shows it already; undone or redone,
// the pane shows its item again.
void FocusProperties(CChangeFocus& focus, EStepPhase phase, SItem::EKind kind, int id = -1)
{
    if (phase == EStepPhase::Done || (kind != SItem::Campaign && id < 0))
        focus.SelectionStays = true;
    else
        focus.Properties = {kind, id};
}

void FocusPage(CChangeFocus& focus, CChangeFocus::EPage page, int waveId)
{
    if (waveId < 0) {
        focus.SelectionStays = true;
        return;
    }
    focus.Page = page;
    focus.PageWaveId = waveId;
}

} // namespace

// Matchings

void CCallBackInfoCreateQuesMatching::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    FocusQuestion(focus, Question, Volume ? Volume->GetVolumeId() : -1);
    focus.Highlight = phase == EStepPhase::Done;
}

void CCallBackInfoBreakQuesMatching::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    FocusQuestion(focus, Question, Volume ? Volume->GetVolumeId() : -1);
    focus.Highlight = phase == EStepPhase::Done;
}

void CCallBackInfoDeepBreakQuesMatching::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    FocusQuestion(focus, Question, VolumeId);
    focus.Highlight = phase == EStepPhase::Done;
}

void CCallBackInfoCreateModMatching::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    FocusResponse(focus, Modality);
    focus.Highlight = phase == EStepPhase::Done;
}

void CCallBackInfoBreakModMatching::DescribeFocus(CChangeFocus& focus, EStepPhase /*phase*/) const
{
    FocusResponse(focus, Modality);
}

void CCallBackInfoDeepBreakModMatching::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    // Part of a merge or a removal, whose own records name what to show.
    focus.SelectionStays = true;
    focus.Highlight = phase == EStepPhase::Done;
}

void CCallBackInfoRemoveDuplicateModality::DescribeFocus(CChangeFocus& focus,
                                                         EStepPhase phase) const
{
    // The kept response keeps its row; the duplicate's row shows it removed.
    focus.SelectionStays = true;
    focus.Highlight = phase == EStepPhase::Done;
}

// Questions and responses

void CCallBackInfoMergeModalities::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    // The response the other was merged into, whose row the merge may have moved.
    if (phase != EStepPhase::Undone)
        FocusResponse(focus, Master);
    else
        focus.SelectionStays = true;
    focus.Highlight = phase == EStepPhase::Done;
}

void CCallBackInfoReorderQuesModalities::DescribeFocus(CChangeFocus& focus,
                                                       EStepPhase /*phase*/) const
{
    FocusQuestion(focus, Question, -1);
}

void CCallBackInfoSwapResponseOrder::DescribeFocus(CChangeFocus& focus, EStepPhase /*phase*/) const
{
    // The selection goes with the response the user moved, which the command names first.
    if (FirstModalityId >= 0)
        focus.ResponseId = FirstModalityId;
    else
        focus.SelectionStays = true;
}

void CCallBackInfoCreateChapter::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    // Made, the chapter alone is selected; made again, it is ready to be named. Taken back, it is
    // gone with its item.
    if (phase == EStepPhase::Undone || !Chapter) {
        focus.SelectionStays = true;
        return;
    }
    focus.QuestionId = Chapter->GetQuestionId();
    focus.EditName = phase == EStepPhase::Redone;
}

// Composites

void CCallBackInfoMetaChangeQuestionCmd::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    // The row of the pair the user changed stays selected.
    focus.SelectionStays = true;
    focus.Highlight = phase == EStepPhase::Done;
}

void CCallBackInfoMetaChangeModalityCmd::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    focus.SelectionStays = true;
    focus.Highlight = phase == EStepPhase::Done;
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

void CCallBackInfoMetaChangeModAppVolIDCmd::DescribeFocus(CChangeFocus& focus,
                                                          EStepPhase phase) const
{
    if (phase != EStepPhase::Undone)
        focus.ResponseId = ModalityId;
    else
        focus.SelectionStays = true;
    focus.Highlight = phase == EStepPhase::Done;
}

void CCallBackInfoMetaMoveQuestionsCmd::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    // The questions moved are selected, and the chapters expanded, as before the move or after
    // it.
    focus.QuestionStates = phase == EStepPhase::Undone ? Before : After;
    if (focus.QuestionStates.empty())
        focus.SelectionStays = true;
}

void CCallBackInfoMetaReconcileWaveCmd::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    // Reconciled, the wave shows its reconciliation; taken back, its questions.
    FocusPage(focus,
              phase == EStepPhase::Undone ? CChangeFocus::EPage::Questions
                                          : CChangeFocus::EPage::Reconciliation,
              WaveId);
}

void CCallBackInfoMetaReReconcileWaveCmd::DescribeFocus(CChangeFocus& focus,
                                                        EStepPhase /*phase*/) const
{
    FocusPage(focus, CChangeFocus::EPage::Reconciliation, WaveId);
}

void CCallBackInfoMetaOrderCampaignCmd::DescribeFocus(CChangeFocus& focus,
                                                      EStepPhase /*phase*/) const
{
    FocusPage(focus, CChangeFocus::EPage::Reconciliation, Id);
}

void CCallBackInfoMetaRemoveWaveCmd::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    if (phase == EStepPhase::Undone)
        FocusTreeItem(focus, SItem::Wave, WaveId);
    else
        FocusTreeItem(focus, SItem::Campaign);
}

// Waves and volumes

void CCallBackInfoNewWave::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    // Made, the new wave; taken back, the wave it went above, or the campaign.
    if (phase != EStepPhase::Undone)
        FocusTreeItem(focus, SItem::Wave, Wave ? Wave->GetWaveId() : -1);
    else if (InsertedBefore)
        FocusTreeItem(focus, SItem::Wave, InsertedBefore->GetWaveId());
    else
        FocusTreeItem(focus, SItem::Campaign);
}

void CCallBackInfoNewVolume::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    if (phase != EStepPhase::Undone)
        FocusTreeItem(focus, SItem::Volume, VolumeId);
    else
        FocusTreeItem(focus, SItem::Wave, Volume ? Volume->GetWaveId() : -1);
}

void CCallBackInfoNewVolumePlaceHolder::DescribeFocus(CChangeFocus& focus,
                                                      EStepPhase /*phase*/) const
{
    // The new volume's own step names the volume, or its wave once taken back.
    focus.SelectionStays = true;
}

void CCallBackInfoUnreconcileVolume::DescribeFocus(CChangeFocus& focus, EStepPhase /*phase*/) const
{
    FocusTreeItem(focus, SItem::Volume, VolumeId);
}

void CCallBackInfoRemoveVolume::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    if (phase == EStepPhase::Undone)
        FocusTreeItem(focus, SItem::Volume, VolumeId);
    else
        FocusTreeItem(focus, SItem::Wave, WaveId);
}

void CCallBackInfoRemoveWave::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    if (phase == EStepPhase::Undone)
        FocusTreeItem(focus, SItem::Wave, WaveId);
    else
        FocusTreeItem(focus, SItem::Campaign);
}

// Properties

void CCallBackInfoChangeCampaign::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    FocusProperties(focus, phase, SItem::Campaign);
}

void CCallBackInfoChangeLanguage::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    // The campaign's properties list its languages.
    FocusProperties(focus, phase, SItem::Campaign);
}

void CCallBackInfoChangeWave::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    FocusProperties(focus, phase, SItem::Wave, Object ? Object->GetWaveId() : -1);
}

void CCallBackInfoChangeVolume::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    FocusProperties(focus, phase, SItem::Volume, Volume ? Volume->GetVolumeId() : -1);
}

void CCallBackInfoChangeQuestion::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    // The question's row, or item, stays selected where the user changed it.
    focus.SelectionStays = true;
    focus.Highlight = phase == EStepPhase::Redone;
}

void CCallBackInfoChangeModality::DescribeFocus(CChangeFocus& focus, EStepPhase phase) const
{
    focus.SelectionStays = true;
    focus.Highlight = phase == EStepPhase::Done;
}
