/*
 * Implements the shell's dialog interface for the window program. It reports which dialogs exist,
 * runs the options sheet and the languages and validation dialogs, and hands command dialogs to
 * the command registry. Each Run method builds its dialog on the stack and runs it modally.
 * Results are copied into the caller's out-parameters only on acceptance, and the application
 * reference supplies the campaign and the options callbacks.
 */
#include "dialogs/CampaignDialogs.h"

#include "app/WaveApp.h"
#include "dialogs/LanguageDlg.h"
#include "dialogs/OptionsSheet.h"
#include "dialogs/ValidateCampaignDlg.h"
#include "menus/CommandRegistry.h"

#include <algorithm>

namespace {

// The dialogs there are: the commands of the others stay greyed.
constexpr IShellDialogs::EDialog kDialogsThere[] = {
    IShellDialogs::LanguagesDialog,
    IShellDialogs::ValidationDialog,
    IShellDialogs::OptionsSheet,
};

} // namespace

CCampaignDialogs::CCampaignDialogs(CWaveApp& app) : m_app(app) {}

bool CCampaignDialogs::HasDialog(EDialog dialog) const
{
    // A linear search of the three-entry table: any dialog not listed reports false.
    return std::find(std::begin(kDialogsThere), std::end(kDialogsThere), dialog) !=
           std::end(kDialogsThere);
}

bool CCampaignDialogs::RunOptionsSheet(QWidget* parent, SOptionsSheetRecords& records)
{
    SEnvironmentPageActions actions;
    actions.GlobalOptionsInUse = m_app.AreGlobalOptionsInUse();
    // The callback captures this, but the sheet is local, so it is gone before the callback could
    // outlive the object.
    actions.ExportOptions = [this](const QString& path) { return m_app.SaveDiffsOptions(path); };
    COptionsSheet sheet(records, std::move(actions), parent);
    sheet.Create();
    // A cancelled sheet returns false before TakeShownPages, so shown pages are taken only after
    // OK.
    if (sheet.DoModal() != IDOK)
        return false;
    sheet.TakeShownPages();
    return true;
}

int CCampaignDialogs::RunLanguagesDialog(QWidget* parent, int& defaultIndex, int& currentIndex)
{
    const pelko_wave::CCampaign* campaign = m_app.GetCampaign();
    // With no campaign loaded, nothing opens and both indices stay untouched.
    if (!campaign)
        return IDCANCEL;
    CLanguageDlg dialog(*campaign, parent);
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    defaultIndex = dialog.GetDefaultLanguage();
    currentIndex = dialog.GetCurrentLanguage();
    return IDOK;
}

bool CCampaignDialogs::HasCommandDialog(unsigned commandId) const
{
    const SCommandRegistration* command = CCommandRegistry::Instance().Find(commandId);
    // True only for a registered id whose OpenDialog callback is set; an unknown id gives false.
    return command && command->OpenDialog;
}

void CCampaignDialogs::RunCommandDialog(unsigned commandId, QWidget* parent)
{
    // Same test as HasCommandDialog, so an unknown id or an empty callback does nothing.
    if (const SCommandRegistration* command = CCommandRegistry::Instance().Find(commandId);
        command && command->OpenDialog)
        command->OpenDialog(parent);
}

void CCampaignDialogs::RunValidationDialog(QWidget* parent, const SSourceComparisonLists& lists,
                                           const QString& report)
{
    CValidateCampaignDlg dialog(parent);
    dialog.SetHtml(report);
    dialog.SetIssueLists(lists);
    // The exit code is ignored and nothing is read back; the dialog only shows the report and the
    // lists.
    dialog.exec();
}
