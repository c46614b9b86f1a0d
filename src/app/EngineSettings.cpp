#include "app/EngineSettings.h"

#include "model/Campaign.h"
#include "model/OptionRecords.h"
#include "platform/AppServices.h"
#include "reconcile/Differences.h"

SDifferenceSettings GetDifferenceSettings(const IWaveApp& app)
{
    SDifferenceSettings settings;
    settings.QuestionOptions = &app.GetQuestionDiffsOptions();
    settings.ModalityOptions = &app.GetModalityDiffsOptions();
    settings.DefaultLanguageOnly =
        app.GetLanguageSettings().GetCompareCaptionsInDefaultLangOnly() != 0;
    if (const pelko_wave::CCampaign* campaign = app.GetCampaign())
        settings.DefaultLanguageId = campaign->GetDefaultLanguageId();
    return settings;
}
