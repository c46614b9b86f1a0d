/*
 * Checks how CCommandActions turns command ids into QActions and decides which handler runs a
 * command. Each handler is added for a level (View, Document, Frame or Application) and an owner
 * object, with an optional update callback. Execute picks the first handler that takes the
 * command, view level first, and runs it only while the command is enabled. UpdateAll and Update
 * run the update callbacks, which set an action's enabling, check or radio mark and text. When an
 * owner is destroyed or passed to RemoveHandlers, its handlers are removed.
 */
#include "menus/CommandActions.h"
#include "res/CommandIds.h"

#include <QAction>
#include <QActionGroup>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
using Log = std::vector<std::string>;

// The handler appends the name to the log each time it runs; the log is held by reference, so it
// must outlive the actions that hold the handler.
CCommandActions::CommandHandler Record(Log& log, std::string name)
{
    return [&log, name] { log.push_back(name); };
}
} // namespace

TEST(CommandActions, OneActionPerCommandWithItsTextsAndKeys)
{
    CCommandActions actions;
    // Action makes the QAction on its first call and returns that same action afterwards;
    // FindAction never makes one, so a command not yet asked for gives null.
    QAction* languages = actions.Action(ID_LANGUAGES);
    EXPECT_EQ(actions.Action(ID_LANGUAGES), languages);
    EXPECT_EQ(actions.FindAction(ID_LANGUAGES), languages);
    EXPECT_EQ(actions.FindAction(ID_OPTIONS), nullptr);
    EXPECT_EQ(CCommandActions::CommandId(languages), ID_LANGUAGES);
    // The text is the menu words, then a tab and the default key; the shortcut, tooltip and status
    // tip come from the same command.
    EXPECT_EQ(languages->text(), QStringLiteral("&Languages...\tCtrl+L"));
    EXPECT_EQ(languages->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    EXPECT_EQ(languages->toolTip(), QStringLiteral("Languages"));
    EXPECT_FALSE(languages->statusTip().isEmpty());
    EXPECT_FALSE(languages->isEnabled()) << "disabled until an update finds a handler";
    // A command that only a toolbar shows takes its text from the string table.
    EXPECT_EQ(actions.Action(ID_NEXT_DIFFERENCE)->toolTip(), QStringLiteral("Next difference"));
    // A command with several default keys lists them all after the tab, separated by commas.
    EXPECT_EQ(actions.Action(ID_EDIT_CUT)->text(), QStringLiteral("Cu&t\tCtrl+X, Shift+Del"));
    EXPECT_EQ(CCommandActions::CommandId(nullptr), 0u);
}

TEST(CommandActions, ViewBeforeDocumentBeforeFrameBeforeApplicationFirstTakerRuns)
{
    CCommandActions actions;
    Log log;
    QObject app, frame, doc, view;
    actions.AddHandler(ID_EDIT_COPY, CCommandActions::Application, &app, Record(log, "app"));
    actions.AddHandler(ID_EDIT_COPY, CCommandActions::Frame, &frame, Record(log, "frame"));
    actions.AddHandler(ID_EDIT_COPY, CCommandActions::Document, &doc, Record(log, "doc"));
    // An empty command handler with an update callback only updates, so the search goes on past
    // the view to the document.
    actions.AddHandler(ID_EDIT_COPY, CCommandActions::View, &view, {},
                       [](CCmdUI& ui) { ui.Enable(true); });
    // Execute returns true once a handler has run the command.
    EXPECT_TRUE(actions.Execute(ID_EDIT_COPY));
    EXPECT_EQ(log, (Log{"doc"})) << "the view only updates; the document is the first taker";

    // Within one level, the handler added first comes first.
    CCommandActions second;
    Log order;
    // An owner may be null; such a handler is removed only with RemoveHandlers or the actions.
    second.AddHandler(ID_EDIT_CUT, CCommandActions::View, nullptr, Record(order, "first"));
    second.AddHandler(ID_EDIT_CUT, CCommandActions::View, nullptr, Record(order, "second"));
    second.Execute(ID_EDIT_CUT);
    EXPECT_EQ(order, (Log{"first"}));
}

TEST(CommandActions, UpdatePassEnablesChecksAndNames)
{
    CCommandActions actions;
    bool canUndo = false;
    actions.AddHandler(
        ID_EDIT_UNDO, CCommandActions::Application, nullptr, [] {},
        [&canUndo](CCmdUI& ui) {
            ui.Enable(canUndo);
            // Only the words are replaced: the key after the tab stays, as the text checks below
            // show.
            ui.SetText(canUndo ? QStringLiteral("&Undo Add wave") : QStringLiteral("&Undo"));
        });
    // SetRadio puts the action into an exclusive QActionGroup, so it shows a radio mark rather
    // than a check mark.
    actions.AddHandler(
        ID_USE_GLOBAL_OPTIONS, CCommandActions::Application, nullptr, [] {},
        [](CCmdUI& ui) { ui.SetRadio(true); });
    actions.AddHandler(
        ID_USE_LOCAL_OPTIONS, CCommandActions::Application, nullptr, [] {},
        [](CCmdUI& ui) {
            ui.SetRadio(false);
            ui.Enable(false);
        });
    actions.AddHandler(
        ID_EDIT_SELECT_ALL, CCommandActions::View, nullptr, [] {},
        [](CCmdUI& ui) { ui.SetCheck(1); });
    // With no update callback, a command handler alone leaves the action enabled after an update.
    actions.AddHandler(ID_EDIT_COPY, CCommandActions::View, nullptr, [] {});
    // Asking for the action makes it without a handler, so the update pass leaves it disabled.
    actions.Action(ID_EDIT_PASTE); // no handler at all

    actions.UpdateAll();
    QAction* undo = actions.Action(ID_EDIT_UNDO);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo\tCtrl+Z"));
    canUndo = true;
    // Update refreshes one command after its state changes, without running every callback.
    actions.Update(ID_EDIT_UNDO);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("&Undo Add wave\tCtrl+Z"));

    QAction* global = actions.Action(ID_USE_GLOBAL_OPTIONS);
    QAction* local = actions.Action(ID_USE_LOCAL_OPTIONS);
    EXPECT_TRUE(global->isChecked());
    EXPECT_FALSE(local->isChecked());
    ASSERT_NE(global->actionGroup(), nullptr) << "a radio mark, not a check mark";
    EXPECT_NE(global->actionGroup()->exclusionPolicy(), QActionGroup::ExclusionPolicy::None);
    EXPECT_FALSE(local->isEnabled());
    // An update that never calls Enable leaves the enabling to whether a command handler is found.
    EXPECT_TRUE(global->isEnabled()) << "left alone, the enabling follows the command handler";

    EXPECT_TRUE(actions.Action(ID_EDIT_SELECT_ALL)->isChecked());
    EXPECT_EQ(actions.Action(ID_EDIT_SELECT_ALL)->actionGroup(), nullptr);
    EXPECT_TRUE(actions.Action(ID_EDIT_COPY)->isEnabled()) << "a command handler enables";
    EXPECT_FALSE(actions.Action(ID_EDIT_PASTE)->isEnabled()) << "no handler disables";
}

TEST(CommandActions, ADisabledCommandDoesNotRunAndAGoneOwnerTakesItsHandlerAlong)
{
    CCommandActions actions;
    Log log;
    bool enabled = false;
    auto view = std::make_unique<QObject>();
    actions.AddHandler(ID_FIND_QUESTION, CCommandActions::View, view.get(), Record(log, "view"),
                       [&enabled](CCmdUI& ui) { ui.Enable(enabled); });
    actions.AddHandler(ID_FIND_QUESTION, CCommandActions::Application, nullptr, Record(log, "app"));
    // While the view's update disables the command, Execute returns false and no handler runs, not
    // even the application's.
    EXPECT_FALSE(actions.Execute(ID_FIND_QUESTION));
    EXPECT_TRUE(log.empty());
    enabled = true;
    EXPECT_TRUE(actions.Execute(ID_FIND_QUESTION));
    // Destroying the view removes its handler, so the next Execute falls through to the
    // application level.
    view.reset();
    EXPECT_TRUE(actions.Execute(ID_FIND_QUESTION));
    EXPECT_EQ(log, (Log{"view", "app"}));

    QObject frame;
    actions.AddHandler(ID_OPTIONS, CCommandActions::Frame, &frame, Record(log, "frame"));
    // RemoveHandlers drops every handler of the owner, so the command no longer has a taker.
    actions.RemoveHandlers(&frame);
    EXPECT_FALSE(actions.Execute(ID_OPTIONS));
    EXPECT_FALSE(actions.Execute(ID_WIKI)) << "a command nobody handles";
}

TEST(CommandActions, TriggeringTheActionRunsTheCommand)
{
    CCommandActions actions;
    Log log;
    actions.AddHandler(ID_FILE_NEW, CCommandActions::Application, nullptr, Record(log, "new"));
    // The spy records each CommandExecuted signal, with the command id as its first argument.
    QSignalSpy executed(&actions, &CCommandActions::CommandExecuted);
    // The update enables the action first, because a disabled QAction ignores trigger.
    actions.UpdateAll();
    actions.Action(ID_FILE_NEW)->trigger();
    EXPECT_EQ(log, (Log{"new"}));
    ASSERT_EQ(executed.count(), 1);
    EXPECT_EQ(executed.at(0).at(0).toUInt(), ID_FILE_NEW);
}
