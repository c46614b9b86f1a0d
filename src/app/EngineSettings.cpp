/*
 * Builds the settings records the engine is called with from what the application holds: the
 * difference options and caption language rule, the matching options and libraries, and the names
 * for a report file. Each function copies the application's option records and, where one is open,
 * reads the campaign.
 */
#include "app/EngineSettings.h"

#include "model/Campaign.h"
#include "model/OptionRecords.h"
#include "platform/AppServices.h"
#include "platform/WaveCmdLineInfo.h"
#include "reconcile/Differences.h"
#include "reconcile/MatchingSettings.h"
#include "reconcile/ReconciliationReport.h"

SDifferenceSettings GetDifferenceSettings(const IWaveApp& app)
{
    SDifferenceSettings settings;
    settings.QuestionOptions = &app.GetQuestionDiffsOptions();
    settings.ModalityOptions = &app.GetModalityDiffsOptions();
    // A nonzero option value counts as true.
    settings.DefaultLanguageOnly =
        app.GetLanguageSettings().GetCompareCaptionsInDefaultLangOnly() != 0;
    // Without an open campaign the default language id keeps the record's own default.
    if (const pelko_wave::CCampaign* campaign = app.GetCampaign())
        settings.DefaultLanguageId = campaign->GetDefaultLanguageId();
    return settings;
}

SMatchingSettings GetMatchingSettings(const IWaveApp* app)
{
    SMatchingSettings settings;
    if (!app)
        return settings;
    settings.NGram = app->GetNGramSettings();
    settings.Reconciliation = app->GetReconciliationSettings();
    // The libraries are handed over only when caption groups are loaded too; otherwise the record
    // keeps its default.
    if (!app->GetCaptionGroups().isEmpty())
        settings.CaptionLibraries = app->GetCaptionLibraries();
    return settings;
}

pelko_wave::SReportPathSettings GetReportPathSettings(IWaveApp& app)
{
    pelko_wave::SReportPathSettings settings;
    if (const pelko_wave::CCampaign* campaign = app.GetCampaign())
        settings.CampaignName = campaign->GetName();
    const QString storagePath = app.GetCampaignFilePath();
    // The storage object's file path is preferred; the campaign path is used only when that is
    // empty.
    settings.CampaignFile = storagePath.isEmpty() ? app.GetCampaignPath() : storagePath;
    settings.Output = app.GetCmdLineInfo().GetOutput();
    return settings;
}
