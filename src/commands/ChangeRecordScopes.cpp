// What each property-change record touched, by ids (CCallBackInfo::Describe), and what it asks
// the views to focus after each phase (CCallBackInfo::DescribeFocus).

#include "commands/ChangeRecordHelpers.h"
#include "commands/PropertyCallBackInfo.h"
#include "commands/PropertyCommands.h"
#include "model/Modality.h"
#include "model/Question.h"
#include "model/Volume.h"
#include "model/Wave.h"

using namespace pelko_wave;

using SItem = CChangeFocus::SItem;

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
