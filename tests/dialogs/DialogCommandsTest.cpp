// The dialogs the menus open: the campaign dialogs run each by its command's registration.

#include "dialogs/DialogCommands.h"
#include "app/WaveApp.h"
#include "dialogs/CampaignDialogs.h"
#include "menus/CommandRegistry.h"
#include "res/CommandIds.h"
#include "support/ScriptedWindowServices.h"

#include <QWidget>

#include <gtest/gtest.h>

TEST(DialogCommands, TheCampaignDialogsRunADialogByItsCommandsRegistration)
{
    CScriptedWindowServices windows;
    CWaveApp app;
    CCampaignDialogs dialogs(app);
    CCommandRegistry& registry = CCommandRegistry::Instance();
    registry.RegisterOnce(&RegisterDialogCommands);
    for (unsigned id : {ID_CAPTION_LIBRARIES, ID_CHECK_DUPLICATES})
        EXPECT_TRUE(dialogs.HasCommandDialog(id)) << id;
    EXPECT_FALSE(dialogs.HasCommandDialog(ID_LANGUAGE_SET_DEFAULT)) << "a command of a menu";
    EXPECT_FALSE(dialogs.HasCommandDialog(40003)) << "no such command";

    // A dialog registered now is there at once, and runs over the window given.
    constexpr unsigned kNewDialog = 40003;
    int opened = 0;
    QWidget* openedOver = nullptr;
    registry.Add(kNewDialog)
        .Text(u"Check the Sources...")
        .In(EPlace::ToolsCampaign, 70)
        .Opens([&](QWidget* parent) {
            ++opened;
            openedOver = parent;
        });
    QWidget parent;
    ASSERT_TRUE(dialogs.HasCommandDialog(kNewDialog));
    dialogs.RunCommandDialog(kNewDialog, &parent);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(openedOver, &parent);
    dialogs.RunCommandDialog(ID_LANGUAGE_SET_DEFAULT, &parent);
    EXPECT_EQ(opened, 1);
    registry.Remove(kNewDialog);

    // Without the campaign dialogs the window program has none.
    CUnavailableDialogs none;
    EXPECT_FALSE(none.HasCommandDialog(ID_CHECK_DUPLICATES));
}
