#pragma once

#include "commands/CmdVirtual.h"
#include "platform/ViewState.h"

#include <cstdint>
#include <memory>

class QObject;

// One entry of the history: an executed command with what travels with it.
struct CHistoryItem
{
    std::unique_ptr<CCmdVirtual> Command;
    // The view that issued the command (none for a command of the application or of a dialog);
    // announced with every step of it, so that a view knows the steps it issued itself.
    const QObject* Issuer = nullptr;
    // The panes' state when the command was issued; may be null.
    std::unique_ptr<CViewState> Snapshot;
    // Identity of the entry, never reused while the program runs.
    uint64_t Serial = 0;
};
