/*
 * Runs one campaign change through the application, taking a pane snapshot first only when asked.
 * On failure it warns with the command's error text, but only while the command is still held
 * here.
 */
#include "views/IssueCommand.h"

#include "commands/CmdVirtual.h"
#include "platform/AppServices.h"
#include "platform/ViewState.h"
#include "platform/WindowServices.h"

bool IssueCommand(std::unique_ptr<CCmdVirtual> command, const QObject* issuer, bool withSnapshot,
                  bool setModified)
{
    IWaveApp* app = GetWaveApp();
    if (!app || !command)
        return false;
    std::unique_ptr<CViewState> snapshot = withSnapshot ? app->CaptureViewState() : nullptr;
    if (app->ExecuteCommand(command, issuer, std::move(snapshot), setModified))
        return true;
    if (command)
        GetWindowServices().MessageBox(command->GetErrorText(), MB_OK | MB_ICONWARNING);
    return false;
}
