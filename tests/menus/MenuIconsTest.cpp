/*
 * Tests the menu icon sets, which cut a strip of equal-sized images into one image per command and
 * make the top-left pixel's colour, or a given colour, transparent. Sets load from the program's
 * toolbar resources or from an image with a command list. FindOrLoad shares one set per strip and
 * colour, AddImage grows a set, and CNewMenu::LoadToolBar copies the images onto menu items. The
 * last test covers the shaded, disabled and cached images made from a command's image.
 */
#include "MenuTestSupport.h"

#include "menus/CommandRegistry.h"
#include "menus/DerivedImages.h"
#include "menus/MenuColors.h"
#include "menus/MenuIcons.h"
#include "menus/NewMenu.h"
#include "res/CommandIds.h"

#include <QAction>
#include <QImage>
#include <gtest/gtest.h>

#include <vector>

#include "support/ProgramMenus.h"

using namespace menus;

namespace {
// A strip of two 4 x 3 images: a corner colour around a red and a green square.
QImage MakeStrip(QColor corner)
{
    // With an image width of 4, the left image spans columns 0 to 3 and the right one spans 4 to
    // 7. So red lands at (1, 1) of the first image, green at (1, 1) of the second and magenta at
    // (2, 2) of the second.
    QImage strip(8, 3, QImage::Format_RGB32);
    strip.fill(corner);
    strip.setPixelColor(1, 1, Qt::red);
    strip.setPixelColor(5, 1, Qt::green);
    strip.setPixelColor(6, 2, Qt::magenta);
    return strip;
}
} // namespace

TEST(MenuIcons, TheMainToolbarStripGivesOneImagePerButton)
{
    // The main toolbar's buttons, its separators left out.
    std::vector<unsigned> buttons = program_menus::ToolBar(IDR_MAINFRAME);
    // Zero entries are the toolbar's separators; the icon set's command list must equal the
    // buttons alone.
    std::erase(buttons, 0u);
    ASSERT_FALSE(buttons.empty());
    CNewMenuIcons icons;
    ASSERT_TRUE(icons.LoadToolBar(IDR_MAINFRAME, CLR_DEFAULT));
    EXPECT_EQ(icons.Commands(), buttons);
    EXPECT_EQ(icons.ImageSize(), QSize(16, 15));
    const QImage save = icons.Image(ID_FILE_SAVE).toImage();
    ASSERT_EQ(save.size(), QSize(16, 15));
    EXPECT_EQ(save.pixelColor(0, 0).alpha(), 0) << "the light grey corner is transparent";
    EXPECT_EQ(save.pixelColor(7, 7).alpha(), 255);
    // Loaded with the toolbar's own button list, a command missing from that list gets a null
    // pixmap.
    EXPECT_TRUE(icons.Image(ID_APP_ABOUT).isNull());
    for (const SToolBarResource& bar : GetToolBarResources()) {
        CNewMenuIcons set;
        EXPECT_TRUE(set.LoadToolBar(bar.Id, CLR_DEFAULT)) << bar.Id;
    }
}

TEST(MenuIcons, TheTopLeftPixelOrTheGivenColourIsTransparent)
{
    struct SCase
    {
        QColor Corner;
        COLORREF Transparent;
        bool CornerClear, MagentaClear;
    };
    // Each case gives the corner colour, the transparent colour, and whether the second image's
    // corner and magenta pixels end up clear. CLR_DEFAULT takes the top-left pixel's colour, and
    // an explicit colour replaces it, so in the last case the white corner stays opaque.
    const SCase cases[] = {
        {Qt::magenta, CLR_DEFAULT, true, true},
        {Qt::white, CLR_DEFAULT, true, false},
        {Qt::white, RGB(255, 0, 255), false, true},
    };
    for (const SCase& c : cases) {
        CNewMenuIcons icons;
        const unsigned ids[] = {1, 2};
        ASSERT_TRUE(icons.LoadBitmap(MakeStrip(c.Corner), QSize(4, 3), ids, c.Transparent));
        const QImage second = icons.Image(2).toImage();
        EXPECT_EQ(second.pixelColor(0, 0).alpha() == 0, c.CornerClear)
            << c.Corner.name().toStdString();
        EXPECT_EQ(second.pixelColor(2, 2).alpha() == 0, c.MagentaClear)
            << c.Corner.name().toStdString();
        EXPECT_EQ(second.pixelColor(1, 1), QColor(Qt::green));
        EXPECT_EQ(icons.Image(1).toImage().pixelColor(1, 1), QColor(Qt::red));
    }
}

TEST(MenuIcons, UnreadableStripsGiveNoIcons)
{
    CNewMenuIcons icons;
    const unsigned ids[] = {1};
    // A null image, a strip narrower than one image (8 against 16), an unknown toolbar id and an
    // unknown strip id each load nothing. FindOrLoad then returns null, not an empty set.
    EXPECT_FALSE(icons.LoadBitmap(QImage(), QSize(16, 15), ids, CLR_DEFAULT));
    EXPECT_FALSE(icons.LoadBitmap(MakeStrip(Qt::white), QSize(16, 15), ids, CLR_DEFAULT))
        << "narrower than one image";
    EXPECT_FALSE(icons.LoadToolBar(IDR_CAMPAIGN_TREE_MENU, CLR_DEFAULT)) << "no such toolbar";
    EXPECT_EQ(CNewMenuIcons::FindOrLoad(IDR_CAMPAIGN_TREE_MENU, CLR_DEFAULT), nullptr);
    const unsigned some[] = {ID_FILE_NEW};
    EXPECT_EQ(CNewMenuIcons::FindOrLoad(4242, some, CLR_DEFAULT), nullptr) << "no such strip";

    CNewMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_CAMPAIGN_TREE_MENU));
    EXPECT_FALSE(menu.LoadToolBar(IDR_CAMPAIGN_TREE_MENU));
    EXPECT_FALSE(menu.LoadToolBar(4242, some, CLR_DEFAULT));
    EXPECT_TRUE(menu.GetSubMenuAt(0)->FindCommand(ID_WAVE_ADD)->icon().isNull());
}

TEST(MenuIcons, TheSameStripAndColourShareOneSet)
{
    CNewMenuIcons* first = CNewMenuIcons::FindOrLoad(IDR_RECONCILIATION_BAR, CLR_DEFAULT);
    ASSERT_NE(first, nullptr);
    // SetCount is read after the first lookup, so the test holds whatever earlier tests left
    // cached. The same strip and colour give the same pointer, and another transparent colour adds
    // exactly one set.
    const std::size_t count = CNewMenuIcons::SetCount();
    EXPECT_EQ(CNewMenuIcons::FindOrLoad(IDR_RECONCILIATION_BAR, CLR_DEFAULT), first);
    EXPECT_EQ(CNewMenuIcons::SetCount(), count);
    CNewMenuIcons* other = CNewMenuIcons::FindOrLoad(IDR_RECONCILIATION_BAR, RGB(0, 0, 0));
    EXPECT_NE(other, first);
    EXPECT_EQ(CNewMenuIcons::SetCount(), count + 1);
}

TEST(MenuIcons, AddingAnImageChecksItsSizeAndReplacesInPlace)
{
    CNewMenuIcons icons;
    const unsigned ids[] = {10, 20};
    ASSERT_TRUE(icons.LoadBitmap(MakeStrip(Qt::white), QSize(4, 3), ids, CLR_DEFAULT));
    QImage wrong(5, 3, QImage::Format_ARGB32);
    wrong.fill(Qt::blue);
    EXPECT_EQ(icons.AddImage(wrong, 30), -1);
    EXPECT_EQ(icons.Commands().size(), 2u);
    QImage blue(4, 3, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    // Re-adding command 20 replaces its image in place and keeps two commands; the new command 30
    // is appended as the third, at index 2.
    EXPECT_EQ(icons.AddImage(blue, 20), 3);
    EXPECT_EQ(icons.Commands().size(), 2u);
    EXPECT_EQ(icons.Image(20).toImage().pixelColor(1, 1), QColor(Qt::blue));
    EXPECT_EQ(icons.AddImage(blue, 30), 6);
    EXPECT_EQ(icons.FindCommand(30), 2);
}

TEST(MenuIcons, MenuItemsOfTheCommandsTakeTheImagesAtAnyDepth)
{
    CNewMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
    // The menu maps its commands to the main strip through its own list, with light grey as the
    // transparent colour. Items in sub-menus at any depth must get the images and show them.
    ASSERT_TRUE(menu.LoadToolBar(IDR_MAINFRAME, MainMenuIconCommands(), RGB(192, 192, 192)));
    for (unsigned id : MainMenuIconCommands()) {
        QAction* action = menu.FindCommand(id);
        ASSERT_NE(action, nullptr) << id;
        EXPECT_FALSE(action->icon().isNull()) << id;
        EXPECT_TRUE(action->isIconVisibleInMenu()) << id;
    }
    EXPECT_TRUE(menu.FindCommand(ID_OPTIONS)->icon().isNull());
    const QImage about = menu.FindCommand(ID_APP_ABOUT)->icon().pixmap(QSize(16, 15)).toImage();
    EXPECT_EQ(about.pixelColor(0, 0).alpha(), 0);
}

TEST(MenuIcons, DerivedImagesAreShadedAndWashedPerPixel)
{
    menutest::ResetSettings();
    QImage source(2, 1, QImage::Format_ARGB32);
    source.setPixelColor(0, 0, QColor(200, 100, 30));
    source.setPixelColor(1, 0, QColor(0, 0, 0, 0));
    const QImage shaded = MakeShadedImage(source);
    EXPECT_EQ(FromQColor(shaded.pixelColor(0, 0)), DarkenColor(50, RGB(200, 100, 30)));
    EXPECT_EQ(shaded.pixelColor(1, 0).alpha(), 0);
    const COLORREF wash = RGB(240, 220, 200);
    const QImage disabled = MakeDisabledImage(source, wash);
    // The disabled pixel blends the channel average with the wash: grey = 330 / 3 = 110, red =
    // (110 * 110 + 145 * 240) / 256 = 46900 / 256 = 183, green = 44000 / 256 = 171 and blue =
    // 41100 / 256 = 160, all in integer division.
    const int grey = (200 + 100 + 30) / 3;
    EXPECT_EQ(disabled.pixelColor(0, 0),
              QColor((110 * grey + 145 * 240) / 256, (110 * grey + 145 * 220) / 256,
                     (110 * grey + 145 * 200) / 256));
    EXPECT_EQ(disabled.pixelColor(1, 0).alpha(), 0);
    // Mode 9 washes with LightenColor(115, 2003 base); the cache gives the same pixmap back.
    EXPECT_EQ(DisabledImageWash(), LightenColor(115, 0xF5C2A3));
    const QPixmap pixmap = QPixmap::fromImage(source);
    // Disabled images are cached per source pixmap, so two calls give one cache key; the normal
    // kind hands back the source pixmap itself.
    EXPECT_EQ(CommandImage(pixmap, EImageKind::Disabled).cacheKey(),
              CommandImage(pixmap, EImageKind::Disabled).cacheKey());
    EXPECT_EQ(CommandImage(pixmap, EImageKind::Normal).cacheKey(), pixmap.cacheKey());
}
