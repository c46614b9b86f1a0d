#pragma once

#include <memory>

class CCmdVirtual;
class QObject;

// How every view and dialog runs a change of the campaign: through the application's command
// execution, the issuing view named with every step of it (none for a dialog) and, when asked
// for, a snapshot of the panes taken now (which the steps of its Undo and Redo carry, so that
// the panes go back to it). What the panes show after each step is what its change record names.
// A command that fails is not recorded: its error text is shown through the window services and
// false is returned; the issuer then leaves its pane as it was before the attempt. False as
// well, showing nothing, when no application is installed.
bool IssueCommand(std::unique_ptr<CCmdVirtual> command, const QObject* issuer, bool withSnapshot,
                  bool setModified = true);
