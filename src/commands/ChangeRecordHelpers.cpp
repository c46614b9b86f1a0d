/*
 * Adds the items a change record names to its scope and chooses what its focus shows. A null item
 * or an id below zero adds no id, and in the focus helpers it sets SelectionStays instead.
 */
#include "commands/ChangeRecordHelpers.h"

#include "model/Modality.h"
#include "model/Question.h"

using namespace pelko_wave;

void AddQuestion(CChangeScope& scope, const CQuestion* question)
{
    if (question)
        scope.Questions.insert(question->GetQuestionId());
}

void AddResponse(CChangeScope& scope, const CModality* response)
{
    if (!response)
        return;
    scope.Responses.insert(response->GetModalityId());
    scope.Questions.insert(response->GetQuestionId());
}

void AddVolumeOfWave(CChangeScope& scope, int volumeId, int waveId)
{
    // Removals is set even when both ids are -1, so the views still treat the step as one that may
    // have dropped rows.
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

void FocusTreeItem(CChangeFocus& focus, CChangeFocus::SItem::EKind kind, int id)
{
    // The campaign item needs no id, so only a wave or volume without one keeps the selection.
    if (kind != CChangeFocus::SItem::Campaign && id < 0)
        focus.SelectionStays = true;
    else
        focus.Tree = {kind, id};
}

void FocusProperties(CChangeFocus& focus, EStepPhase phase, CChangeFocus::SItem::EKind kind, int id)
{
    // Once done, the pane already shows the edited property, so the selection stays.
    if (phase == EStepPhase::Done || (kind != CChangeFocus::SItem::Campaign && id < 0))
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

bool BringsBack(const CValue& newValue, const CValue& oldValue, EStepPhase phase)
{
    // Example: a removal flag changed from false to true and then undone leaves false with true as
    // the other value, so the item comes back; when done, it does not.
    const bool undone = phase == EStepPhase::Undone;
    const CValue& left = undone ? oldValue : newValue;
    const CValue& other = undone ? newValue : oldValue;
    return !left.AsBool() && other.AsBool();
}
