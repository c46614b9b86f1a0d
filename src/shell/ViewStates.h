#pragma once

#include <memory>

class CViewState;
class IShellPanes;

// The snapshot of the panes kept with every history entry: the right-hand host's page, the
// question it shows and its focused response, the property pane's value, and the campaign
// tree's selected wave and volume. Without panes (no main window) every field says "none".
std::unique_ptr<CViewState> CaptureViewState(const IShellPanes* panes);
