/*
 * Has the campaign tree, the right-hand host and the reconciliation page each add their commands
 * to the registry.
 */
#include "views/ViewCommands.h"

#include "views/LeftView.h"
#include "views/RightView.h"
#include "views/recon/RightReconciliationPage.h"

void RegisterViewCommands(CCommandRegistry& registry)
{
    CLeftView::RegisterCommands(registry);
    CRightView::RegisterCommands(registry);
    CRightReconciliationPage::RegisterCommands(registry);
}
