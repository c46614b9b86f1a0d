#include "dialogs/DialogCommands.h"

#include "dialogs/CaptionLibraryDlg.h"
#include "dialogs/CheckForDuplicatesDlg.h"
#include "dialogs/LanguageDlg.h"
#include "menus/CommandRegistry.h"
#include "res/CommandIds.h"
#include "views/ViewDialogs.h"

void RegisterDialogCommands(CCommandRegistry& registry)
{
    using enum EPlace;
    // The dialogs the menus open. The window program runs each modally, in the application's
    // modal state, through its dialog factory; the command is greyed while the factory has
    // none.
    registry.Add(ID_CAPTION_LIBRARIES)
        .Text(u"Caption Libraries...")
        .Prompt(u"Edit the response caption libraries")
        .Tip(u"Caption Libraries")
        .In(ToolsCampaign, 20)
        .Opens([](QWidget* parent) {
            // In its edit mode the dialog replaces the application's libraries itself.
            CCaptionLibraryDlg dialog(parent);
            dialog.SetMode(CAPTION_LIBRARY_EDIT);
            dialog.exec();
        });
    registry.Add(ID_CHECK_DUPLICATES)
        .Text(u"Check for Duplicates...")
        .Prompt(u"Look for duplicate questions and responses")
        .Tip(u"Check for Duplicates")
        .In(EditMatches, 30)
        .In(ToolsCampaign, 60)
        .Opens([](QWidget* parent) {
            CCheckForDuplicatesDlg dialog(parent);
            dialog.exec();
        });

    CLanguageDlg::RegisterCommands(registry);
}
