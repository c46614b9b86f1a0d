#pragma once

#include <QList>

// The caption-library dialog's access to the installed application's caption libraries.

namespace pelko_wave {

class CResponseCaptionGroup;
class CResponseLibrary;

// Copies of the application's libraries and groups (CopyCaptionLibraries); empty without an
// application.
void CopyCaptionLibraries(QList<CResponseCaptionGroup*>& groups,
                          QList<CResponseLibrary*>& libraries);
// Frees the application's libraries and groups and adopts the given ones, which the
// application owns from then on (the given lists are emptied). False, freeing the given ones,
// when there is no application.
bool SetCaptionLibraries(QList<CResponseCaptionGroup*>& groups,
                         QList<CResponseLibrary*>& libraries);

} // namespace pelko_wave
