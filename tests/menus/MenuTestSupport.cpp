/*
 * Support for the menu tests. A global test environment registers the program's commands before
 * the first test, and ResetSettings restores the process-wide menu settings. STestFrame builds and
 * shows a main window with the program's menu, its three toolbars and a handler for each command.
 * Small helpers read pixels without leaving the image, compare colours within a tolerance, open a
 * menu bar pop-up and grab a window with its open pop-ups drawn over it.
 */
#include "MenuTestSupport.h"

#include "menus/CommandRegistry.h"
#include "menus/MenuText.h"
#include "menus/NewFrameWnd.h"
#include "menus/NewMenu.h"
#include "menus/SystemMetrics.h"
#include "menus/UxThemeLoader.h"
#include "res/CommandIds.h"
#include "shell/ShellApp.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace menutest {
namespace {
// The tests read the program's own menus and toolbars, which the registrations of every part of
// the window program make: they are all registered before the first test.
class CProgramCommands final : public ::testing::Environment
{
public:
    void SetUp() override { RegisterProgramCommands(); }
};
// The pointer is kept only so that the environment is added during static initialisation; gtest
// owns the environment from then on.
[[maybe_unused]] const ::testing::Environment* const kProgramCommands =
    ::testing::AddGlobalTestEnvironment(new CProgramCommands);
} // namespace

void ResetSettings()
{
    CUxThemeLoader& binding = CUxThemeLoader::Instance();
    binding.SetAvailable(true);
    for (const char* entry : {"IsAppThemed", "IsThemeActive", "OpenThemeData", "CloseThemeData",
                              "GetThemeColor", "DrawThemeBackground", "DrawThemeEdge"})
        binding.SetEntryAvailable(QString::fromLatin1(entry), true);
    // Assigning a default-constructed settings object undoes changes that tests make, such as the
    // 8-bit screen depth in the toolbar tests.
    menus::SystemSettings() = menus::SSystemSettings{};
    menus::SetShowAccelerators(true);
    CNewMenu::SetDrawMode(9);
}

QColor At(const QImage& image, int x, int y)
{
    // Out-of-range coordinates give an invalid colour rather than a read past the image, and Near
    // counts an invalid colour as a mismatch.
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return {};
    return image.pixelColor(x, y);
}

QColor Colour(menus::COLORREF c)
{
    return menus::ToQColor(c);
}

bool Near(QColor actual, QColor expected, int tolerance)
{
    return actual.isValid() && std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

STestFrame::STestFrame()
{
    RegisterProgramCommands();
    // The std::function is captured by reference so that the lambda can call itself for pop-ups at
    // any depth. Separators get no handler and other items get a handler that does nothing.
    std::function<void(std::span<const SMenuItem>)> handleAll =
        [&](std::span<const SMenuItem> items) {
            for (const SMenuItem& item : items) {
                if (item.IsPopup())
                    handleAll(item.Items);
                else if (!item.IsSeparator())
                    Actions.AddHandler(item.Id, CCommandActions::Application, nullptr, [] {});
            }
        };
    for (const SMenuResource& menu : GetMenuResources())
        handleAll(menu.Items);
    for (const SToolBarResource& bar : GetToolBarResources()) {
        for (unsigned id : bar.Buttons) {
            // A zero in a button list is a separator.
            if (id != 0)
                Actions.AddHandler(id, CCommandActions::Application, nullptr, [] {});
        }
    }
    // These update handlers set the disabled and radio states; UpdateAll below applies them before
    // the window is shown.
    for (unsigned id : {ID_EDIT_PASTE, ID_EDIT_REDO, ID_REAPPLY_MATCHES})
        Actions.AddHandler(id, CCommandActions::View, nullptr, {},
                           [](CCmdUI& ui) { ui.Enable(false); });
    Actions.AddHandler(ID_USE_GLOBAL_OPTIONS, CCommandActions::View, nullptr, {},
                       [](CCmdUI& ui) { ui.SetRadio(true); });
    Actions.AddHandler(ID_USE_LOCAL_OPTIONS, CCommandActions::View, nullptr, {},
                       [](CCmdUI& ui) { ui.SetRadio(false); });
    Frame.LoadFrameMenu(IDR_MAINFRAME, Actions);
    Main.LoadToolBarResource(IDR_MAINFRAME, Actions);
    Reconciliation.LoadToolBarResource(IDR_RECONCILIATION_BAR, Actions);
    Options.LoadToolBarResource(IDR_OPTIONS_BAR, Actions);
    Frame.addToolBar(&Main);
    Frame.addToolBar(&Reconciliation);
    Frame.addToolBar(&Options);
    // The menu icons come from the main strip through their own command list, with light grey as
    // the transparent colour.
    Frame.GetMenu().LoadToolBar(IDR_MAINFRAME, MainMenuIconCommands(), menus::RGB(192, 192, 192));
    auto* client = new QWidget;
    client->setAutoFillBackground(true);
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, Qt::white);
    client->setPalette(palette);
    Frame.setCentralWidget(client);
    Frame.resize(640, 360);
    Frame.move(0, 0);
    Actions.UpdateAll();
    Frame.show();
    // The short wait lets the shown window lay out and paint before tests grab it.
    QTest::qWait(20);
}

QMenu* OpenBarMenu(CNewFrameWnd& frame, const QString& title)
{
    for (QAction* action : frame.menuBar()->actions()) {
        if (action->menu() && action->text() == title) {
            frame.menuBar()->setActiveAction(action);
            QTest::qWait(20);
            // The pop-up opens when its bar item becomes active. Null is returned when no bar
            // item's text equals the title exactly.
            return action->menu();
        }
    }
    return nullptr;
}

QImage GrabWithPopups(QWidget& window)
{
    QImage image = window.grab().toImage();
    QPainter painter(&image);
    // Pop-ups in the order they were opened: a sub-menu lies over its parent.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* popup = qobject_cast<QMenu*>(widget);
        if (popup && popup->isVisible())
            painter.drawPixmap(popup->geometry().topLeft() - window.geometry().topLeft(),
                               popup->grab());
    }
    return image;
}
} // namespace menutest
