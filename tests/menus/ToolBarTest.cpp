/*
 * Tests how CNewToolBar draws and docks, inside STestFrame or a plain main window. The tests cover
 * the gradient background, the gripper dots, hot, pressed and checked buttons, and shaded, hot and
 * disabled button images. They also cover controls hidden while the bar is docked at a side, the
 * brush the frame paints behind docked bars and its behaviour past the texture's end, and a
 * gallery over draw modes 0 to 11. The tests save screenshots and probe exact pixels whose colours
 * follow the shared draw settings, so each one runs between two ResetSettings calls.
 */
#include "MenuTestSupport.h"

#include "menus/MenuColors.h"
#include "menus/NewMenu.h"
#include "menus/NewToolBar.h"
#include "menus/SystemMetrics.h"
#include "res/CommandIds.h"
#include "widgets/Screenshots.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "support/ProgramMenus.h"

using namespace menus;
using namespace menutest;

namespace {
class ToolBar : public ::testing::Test
{
protected:
    // The settings are process-wide and tests change them (screen depth, draw mode), so they are
    // reset both before and after each test.
    void SetUp() override { ResetSettings(); }
    void TearDown() override { ResetSettings(); }
};

QToolButton* Button(CNewToolBar& bar, CCommandActions& actions, unsigned id)
{
    // Null when the command has no button on that bar or its widget is not a QToolButton.
    return qobject_cast<QToolButton*>(bar.widgetForAction(actions.Action(id)));
}

void Hover(QWidget* widget)
{
    const QPoint at = widget->rect().center();
    // A synthetic enter event plus WA_UnderMouse makes the style draw the widget as hot without
    // moving the real mouse. The update and the short wait let it repaint before a grab.
    QEnterEvent enter(at, widget->mapTo(widget->window(), at), widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &enter);
    widget->setAttribute(Qt::WA_UnderMouse, true);
    widget->update();
    QTest::qWait(10);
}

} // namespace

TEST_F(ToolBar, DockedAtTheTopTheBarIsTheOfficeGradient)
{
    STestFrame frame;
    CNewToolBar& bar = frame.Main;
    const QImage image = bar.grab().toImage();
    shots::Save(image, QStringLiteral("gallery"), QStringLiteral("toolbar-main-mode-9"));
    const int h = image.height();
    ASSERT_GE(h, 20);
    // A column between two buttons, clear of separators and corners.
    const QRect save = Button(bar, frame.Actions, ID_FILE_SAVE)->geometry();
    // The probe column sits one pixel inside Save's right edge. The top row must match exactly,
    // the middle and the foot must be within 1 and 8 of their colours, and the row three above the
    // bottom must be exactly the dark line colour.
    const int x = save.right() - 1;
    EXPECT_EQ(Pixel(image, x, 0), RGB(221, 236, 254)) << "c1 at the top";
    EXPECT_TRUE(Near(At(image, x, h / 2), QColor(196, 219, 249), 1)) << "c2 at mid-height";
    EXPECT_TRUE(Near(At(image, x, h - 1), QColor(129, 169, 226), 8)) << "c3 at the foot";
    EXPECT_EQ(Pixel(image, x, h - 3), RGB(59, 97, 156)) << "c4 three pixels above the bottom";
    // Rounded corners in the base colour.
    EXPECT_EQ(Pixel(image, 0, 0), 0xF5C2A3u);
    EXPECT_EQ(Pixel(image, image.width() - 1, h - 1), 0xF5C2A3u);
}

TEST_F(ToolBar, GripperIsDotsOfTwoByTwoEveryFourPixels)
{
    STestFrame frame;
    const QImage image = frame.Main.grab().toImage();
    const COLORREF dark = RGB(59, 97, 156);
    const COLORREF light = GetSysColor(COLOR_WINDOW);
    // The dots run down at the left: find the first dark pixel in the first columns.
    int dotX = -1, dotY = -1;
    // Rows 0 and 1 are skipped so that a dark top edge is not taken for a dot, and only the first
    // 10 columns are searched.
    for (int y = 0; y < image.height() && dotX < 0; ++y)
        for (int x = 0; x < 10 && dotX < 0; ++x)
            if (Pixel(image, x, y) == dark && y > 1) {
                dotX = x;
                dotY = y;
            }
    ASSERT_GE(dotX, 0) << "no gripper dot";
    EXPECT_EQ(dotY, 4) << "starting 4 pixels in";
    int dots = 0;
    // The check runs every 4 rows from the first dot and stops 8 rows short of the bottom. For a
    // 24-pixel bar with dotY 4, the limit y + 2 <= 16 allows y = 4, 8 and 12, which is exactly the
    // three dots required.
    for (int y = dotY; y + 2 <= image.height() - 8; y += 4) {
        EXPECT_EQ(Pixel(image, dotX, y), dark) << y;
        EXPECT_EQ(Pixel(image, dotX + 1, y + 1), dark) << y;
        EXPECT_EQ(Pixel(image, dotX + 2, y + 2), light) << "the light dot below right, " << y;
        EXPECT_NE(Pixel(image, dotX, y + 2), dark) << "two pixels of dot, then a gap, " << y;
        ++dots;
    }
    EXPECT_GE(dots, 3);
}

TEST_F(ToolBar, HotPressedAndCheckedButtons)
{
    STestFrame frame;
    CNewToolBar& bar = frame.Options;
    QToolButton* global = Button(bar, frame.Actions, ID_USE_GLOBAL_OPTIONS);
    QToolButton* local = Button(bar, frame.Actions, ID_USE_LOCAL_OPTIONS);
    // STestFrame's radio update handler checks the global options button.
    ASSERT_TRUE(global->isChecked());
    Hover(local);
    const QImage image = bar.grab().toImage();
    shots::Save(image, QStringLiteral("gallery"), QStringLiteral("toolbar-options-hot-checked"));
    const QRect checked = global->geometry();
    const QRect hot = local->geometry();
    // Checked and hot buttons share one border colour at their left edge. The checked fill is
    // probed at one point, and the hot fill at top and bottom to catch its gradient.
    EXPECT_EQ(Pixel(image, checked.left(), checked.center().y()), RGB(4, 2, 132));
    EXPECT_EQ(Pixel(image, checked.left() + 1, checked.top() + 1), RGB(255, 238, 194));
    EXPECT_EQ(Pixel(image, hot.left(), hot.center().y()), RGB(4, 2, 132));
    EXPECT_TRUE(Near(At(image, hot.left() + 1, hot.top() + 1), QColor(250, 239, 219), 6));
    EXPECT_TRUE(Near(At(image, hot.left() + 1, hot.bottom() - 1), QColor(255, 212, 151), 6));

    // Pressed: the warmer gradient.
    local->setDown(true);
    const QImage pressed = bar.grab().toImage();
    EXPECT_TRUE(Near(At(pressed, hot.left() + 1, hot.top() + 1), QColor(242, 151, 107), 6));
    local->setDown(false);

    // With 256 colours the hot button is filled.
    SystemSettings().ScreenDepth = 8;
    const QImage few = bar.grab().toImage();
    EXPECT_EQ(Pixel(few, hot.left() + 1, hot.top() + 1),
              Pixel(few, hot.left() + 1, hot.bottom() - 1));
}

TEST_F(ToolBar, ButtonImagesAreShadedNormalWhenHotAndWashedWhenDisabled)
{
    STestFrame frame;
    CNewToolBar& bar = frame.Main;
    QToolButton* open = Button(bar, frame.Actions, ID_FILE_OPEN);
    QToolButton* paste = Button(bar, frame.Actions, ID_EDIT_PASTE);
    ASSERT_FALSE(paste->isEnabled());
    const QImage strip = frame.Actions.Action(ID_FILE_OPEN)->icon().pixmap(QSize(16, 15)).toImage();
    const QPoint probe(5, 6); // the folder's yellow
    ASSERT_EQ(strip.pixelColor(probe).alpha(), 255);
    // Images are centred in their buttons, so the probe lies at the button origin plus half the
    // spare room plus the probe offset. For example, a 23-pixel-wide button gives x = r.x() + 3 +
    // 5.
    auto imagePixel = [&](const QImage& image, QToolButton* button) {
        const QRect r = button->geometry();
        return image.pixelColor(r.x() + (r.width() - 16) / 2 + probe.x(),
                                r.y() + (r.height() - 15) / 2 + probe.y());
    };
    QImage image = bar.grab().toImage();
    // An unhovered enabled image is drawn through DarkenColor(50, ...), and a hovered one keeps
    // the strip's own colour.
    EXPECT_EQ(FromQColor(imagePixel(image, open)),
              DarkenColor(50, FromQColor(strip.pixelColor(probe))));
    Hover(open);
    image = bar.grab().toImage();
    EXPECT_EQ(imagePixel(image, open), strip.pixelColor(probe));
    const QImage pasteStrip =
        frame.Actions.Action(ID_EDIT_PASTE)->icon().pixmap(QSize(16, 15)).toImage();
    const QColor source = pasteStrip.pixelColor(probe);
    ASSERT_EQ(source.alpha(), 255);
    // The disabled Paste image in the same grab is the average of its source channels blended with
    // DisabledImageWash(), using the same formula as the icon test.
    const int grey = (source.red() + source.green() + source.blue()) / 3;
    const COLORREF wash = DisabledImageWash();
    EXPECT_EQ(FromQColor(imagePixel(image, paste)),
              RGB((110 * grey + 145 * GetRValue(wash)) / 256,
                  (110 * grey + 145 * GetGValue(wash)) / 256,
                  (110 * grey + 145 * GetBValue(wash)) / 256));
}

TEST_F(ToolBar, ControlsHideWhileDockedLeftOrRightAndShowAgainAtTheTop)
{
    QMainWindow window;
    CCommandActions actions;
    CNewToolBar bar;
    ASSERT_TRUE(bar.LoadToolBarResource(IDR_RECONCILIATION_BAR, actions));
    auto* edit = new QLineEdit;
    QAction* control = bar.AddControl(edit);
    window.addToolBar(Qt::TopToolBarArea, &bar);
    window.resize(500, 300);
    window.show();
    QTest::qWait(20);
    EXPECT_TRUE(edit->isVisible());
    // Adding the bar to another area docks it there; while the bar is vertical, the line edit and
    // its action are hidden.
    window.addToolBar(Qt::LeftToolBarArea, &bar);
    QTest::qWait(20);
    EXPECT_EQ(bar.orientation(), Qt::Vertical);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_FALSE(control->isVisible());
    const QImage docked = window.grab().toImage();
    shots::Save(docked, QStringLiteral("gallery"), QStringLiteral("toolbar-docked-left"));
    // The bar stands at the left edge, its buttons one under the other, each image drawn.
    EXPECT_EQ(bar.x(), 0);
    EXPECT_GT(bar.height(), 4 * bar.width());
    int buttons = 0;
    int drawn = 0;
    for (QAction* action : bar.actions()) {
        const QWidget* button = bar.widgetForAction(action);
        if (!qobject_cast<const QToolButton*>(button) || !action->isVisible())
            continue;
        ++buttons;
        // Each visible tool button's area, inset by 4 pixels, must hold a pixel with lightness
        // under 200, which shows that its image was drawn.
        const QRect area(button->mapTo(&window, QPoint(4, 4)), button->size() - QSize(8, 8));
        bool ink = false;
        for (int y = area.top(); y <= area.bottom() && !ink; ++y)
            for (int x = area.left(); x <= area.right() && !ink; ++x)
                ink = At(docked, x, y).lightness() < 200;
        drawn += ink;
    }
    EXPECT_GE(buttons, 8);
    EXPECT_EQ(drawn, buttons);
    window.addToolBar(Qt::RightToolBarArea, &bar);
    QTest::qWait(20);
    EXPECT_FALSE(edit->isVisible());
    window.addToolBar(Qt::TopToolBarArea, &bar);
    QTest::qWait(20);
    EXPECT_TRUE(edit->isVisible());
}

TEST_F(ToolBar, UnknownResourceAddsNothingAndImagesComeFromTheStrip)
{
    CCommandActions actions;
    CNewToolBar bar;
    EXPECT_FALSE(bar.LoadToolBarResource(IDR_CAMPAIGN_TREE_MENU, actions));
    // A failed load leaves the bar without actions.
    EXPECT_TRUE(bar.actions().isEmpty());
    ASSERT_TRUE(bar.LoadToolBarResource(IDR_MAINFRAME, actions));
    // The count includes the zero separators of the resource, since each one becomes an action on
    // the bar.
    EXPECT_EQ(std::size_t(bar.actions().size()), program_menus::ToolBar(IDR_MAINFRAME).size());
    QAction* cut = actions.Action(ID_EDIT_CUT);
    EXPECT_FALSE(cut->icon().isNull());
    EXPECT_FALSE(cut->isIconVisibleInMenu()) << "menus take their icons from their own sets";
    EXPECT_EQ(bar.iconSize(), QSize(16, 15));
}

TEST_F(ToolBar, DockAreasShowTheMenuBarGradientAlignedToTheWindow)
{
    STestFrame frame;
    frame.Frame.addToolBar(Qt::LeftToolBarArea, &frame.Options);
    QTest::qWait(20);
    shots::Save(frame.Frame.grab().toImage(), QStringLiteral("gallery"),
                QStringLiteral("frame-bar-docked-left"));
    const QRect top = frame.Frame.DockAreaRect(Qt::TopToolBarArea);
    const QRect left = frame.Frame.DockAreaRect(Qt::LeftToolBarArea);
    // The top dock area spans the window's full width on Main's rows. The left area starts on the
    // row below it and is as wide as the docked Options bar, and the unused right area is empty.
    EXPECT_EQ(top, QRect(0, frame.Main.y(), frame.Frame.width(), frame.Main.height()));
    EXPECT_EQ(left.top(), top.bottom() + 1);
    EXPECT_EQ(left.width(), frame.Options.width());
    EXPECT_TRUE(frame.Frame.DockAreaRect(Qt::RightToolBarArea).isEmpty());

    // The window itself, without its children, paints the brush under every docked bar.
    QImage image(frame.Frame.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    // Rendering only the window background leaves out the children, so the black fill remains
    // wherever the window paints nothing.
    frame.Frame.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const QImage texture = CNewMenu::GetThemeBrush()->textureImage();
    for (const QPoint& p : {top.center(), QPoint(top.right(), top.top()), left.center(),
                            QPoint(left.left(), left.bottom())})
        EXPECT_EQ(image.pixelColor(p), texture.pixelColor(p.x() % texture.width(), 0))
            << p.x() << "," << p.y();
    // The menu bar shows the same brush at the same columns.
    const QImage menuBar = frame.Frame.menuBar()->grab().toImage();
    EXPECT_EQ(menuBar.pixelColor(top.center().x(), 1), texture.pixelColor(top.center().x(), 0));
}

TEST_F(ToolBar, AWindowWiderThanTheGradientRunsOnInItsLastColour)
{
    STestFrame frame;
    const QImage texture = CNewMenu::GetThemeBrush()->textureImage();
    const COLORREF last = FromQColor(texture.pixelColor(texture.width() - 1, 0));
    ASSERT_NE(FromQColor(texture.pixelColor(0, 0)), last);
    // A second, larger monitor: the window is wider than the screen the texture was made for.
    frame.Frame.resize(texture.width() + 300, 360);
    QTest::qWait(20);
    const QImage image = frame.Frame.grab().toImage();
    shots::Save(image.copy(0, 0, image.width(), 60), QStringLiteral("gallery"),
                QStringLiteral("frame-bars-wider-than-the-screen"));
    // The menu bar right of its items, and the dock area as the window paints it behind the
    // bars.
    QImage behind(frame.Frame.size(), QImage::Format_RGB32);
    behind.fill(Qt::black);
    frame.Frame.render(&behind, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const int barY = frame.Frame.menuBar()->geometry().center().y();
    const int dockY = frame.Frame.DockAreaRect(Qt::TopToolBarArea).center().y();
    // At the texture's width, 150 pixels past it and near the window's right edge, the menu bar
    // and the dock area both show the texture's last column.
    for (const int x : {texture.width(), texture.width() + 150, image.width() - 2}) {
        EXPECT_EQ(Pixel(image, x, barY), last) << "menu bar at " << x;
        EXPECT_EQ(Pixel(behind, x, dockY), last) << "dock area at " << x;
    }
    // Inside the texture the gradient is as before.
    for (const int x : {3, texture.width() / 2, texture.width() - 1})
        EXPECT_EQ(Pixel(behind, x, dockY), FromQColor(texture.pixelColor(x, 0))) << x;
    // The menu bar's items take the colour behind them from the same rule.
    const QBrush brush = *CNewMenu::GetThemeBrush();
    // ThemeBrushColourAt follows the same rule: past the texture it gives the last colour, and
    // inside it gives that column's colour.
    EXPECT_EQ(ThemeBrushColourAt(brush, texture.width() + 40), last);
    EXPECT_EQ(ThemeBrushColourAt(brush, 3), FromQColor(texture.pixelColor(3, 0)));
}

TEST_F(ToolBar, GalleryOfEveryMode)
{
    STestFrame frame;
    // A button's place in the picture of the window.
    auto place = [&frame](unsigned id) {
        const QToolButton* button = Button(frame.Main, frame.Actions, id);
        return QRect(button->mapTo(&frame.Frame, QPoint(0, 0)), button->size());
    };
    auto darkest = [](const QImage& image, const QRect& area) {
        int value = 255;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                value = std::min(value, At(image, x, y).lightness());
        return value;
    };
    // SCOPED_TRACE adds the mode to any failure message.
    for (int mode = 0; mode < 12; ++mode) {
        SCOPED_TRACE(mode);
        CNewMenu::SetDrawMode(mode);
        // Save is hovered again after each mode change so that the grab shows it hot.
        Hover(Button(frame.Main, frame.Actions, ID_FILE_SAVE));
        QImage image = frame.Frame.grab().toImage();
        shots::Save(image.copy(0, 0, image.width(), 60), QStringLiteral("gallery"),
                    QStringLiteral("frame-bars-mode-%1").arg(mode));
        // The hot Save button is drawn apart from the plain Open button along its edges.
        const QRect hot = place(ID_FILE_SAVE);
        const QRect plain = place(ID_FILE_OPEN);
        int apart = 0;
        // Counts the pixels in the top two and bottom two rows where hot Save and plain Open
        // differ by more than 10 in any channel; more than 8 shows that the hot state marks the
        // button's outline.
        for (int x = 0; x < hot.width(); ++x)
            for (int y : {0, 1, hot.height() - 2, hot.height() - 1})
                apart += !Near(At(image, hot.left() + x, hot.top() + y),
                               At(image, plain.left() + x, plain.top() + y), 10);
        EXPECT_GT(apart, 8);
        // The disabled Paste image is paler than the enabled Cut image.
        EXPECT_GT(darkest(image, place(ID_EDIT_PASTE).adjusted(3, 3, -3, -3)),
                  darkest(image, place(ID_EDIT_CUT).adjusted(3, 3, -3, -3)) + 30);
        // The three bars stand in one row.
        EXPECT_EQ(frame.Reconciliation.y(), frame.Main.y());
        EXPECT_EQ(frame.Options.y(), frame.Main.y());
    }
}
