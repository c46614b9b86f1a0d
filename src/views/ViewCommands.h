#pragma once

class CCommandRegistry;

// Registers the campaign views' commands: the campaign tree's context menu, the right-hand
// host's own command and the reconciliation page's commands (main menu, toolbars and its grids'
// context menus). Each view runs it once in the process as it is made, so that a view made
// alone finds its commands.
void RegisterViewCommands(CCommandRegistry& registry);
