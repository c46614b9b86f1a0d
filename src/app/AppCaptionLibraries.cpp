/*
 * Lets the caption-library dialog copy the installed application's caption groups and libraries,
 * or hand edited ones back for the application to own; with no application installed, copies come
 * back empty and handed-back lists are freed.
 */
#include "app/AppCaptionLibraries.h"

#include "model/CaptionLibrary.h"
#include "platform/AppServices.h"

namespace pelko_wave {

void CopyCaptionLibraries(QList<CResponseCaptionGroup*>& groups,
                          QList<CResponseLibrary*>& libraries)
{
    const IWaveApp* app = GetWaveApp();
    if (!app) {
        groups.clear();
        libraries.clear();
        return;
    }
    // Fills the caller's lists from the application's own groups and libraries.
    CopyCaptionLibraries(app->GetCaptionGroups(), app->GetCaptionLibraries(), groups, libraries);
}

bool SetCaptionLibraries(QList<CResponseCaptionGroup*>& groups, QList<CResponseLibrary*>& libraries)
{
    IWaveApp* app = GetWaveApp();
    // With no application to adopt them, the given lists are freed here.
    if (!app) {
        FreeCaptionLibraries(groups, libraries);
        return false;
    }
    AdoptCaptionLibraries(app->GetCaptionGroupsToEdit(), app->GetCaptionLibrariesToEdit(), groups,
                          libraries);
    return true;
}

} // namespace pelko_wave
