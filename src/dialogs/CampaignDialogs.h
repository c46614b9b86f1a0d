#pragma once

#include "dialogs/ShellDialogs.h"

class CWaveApp;

// The campaign dialogs as the window program opens them for the application's commands: the
// options sheet, the languages dialog, the campaign validation dialog and every dialog a
// command's registration opens.
class CCampaignDialogs final : public IShellDialogs
{
public:
    explicit CCampaignDialogs(CWaveApp& app);

    bool HasDialog(EDialog dialog) const override;
    bool RunOptionsSheet(QWidget* parent, SOptionsSheetRecords& records) override;
    int RunLanguagesDialog(QWidget* parent, int& defaultIndex, int& currentIndex) override;
    bool HasCommandDialog(unsigned commandId) const override;
    void RunCommandDialog(unsigned commandId, QWidget* parent) override;
    void RunValidationDialog(QWidget* parent, const SSourceComparisonLists& lists,
                             const QString& report) override;

private:
    CWaveApp& m_app;
};
