#pragma once

class CCommandRegistry;

// Registers the dialogs' commands: each dialog of the menus that a command opens (a dialog of
// the Tools menu is its own files and one registration in DialogCommands.cpp), and the
// commands of the languages dialog's context menu.
void RegisterDialogCommands(CCommandRegistry& registry);
