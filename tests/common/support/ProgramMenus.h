#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The program's menus and toolbars as tests/menus/data/ProgramMenus.txt holds them. The tests
// that check what a menu, a pop-up or a toolbar shows take their expected items from here, so a
// new menu entry changes that file and no test.
namespace program_menus {

// An item of a pop-up: its command id (0 for a separator), its text and whether it starts greyed.
struct SItem
{
    unsigned Id = 0;
    QString Text;
    bool Greyed = false;

    bool IsSeparator() const { return Id == 0; }
};

struct SPopup
{
    QString Title;
    std::vector<SItem> Items;
};

// The file's lines without its comments and blank lines; empty when it cannot be read.
QStringList Lines();

// The pop-ups of the menu resource, in order; empty when the file has no such menu.
std::vector<SPopup> Menu(unsigned menuId);
// The items of the menu's pop-up at the index; empty when there is none.
std::vector<SItem> PopupItems(unsigned menuId, int popup);
// The command ids of the pop-up's items, in order, its separators left out.
std::vector<unsigned> PopupCommands(unsigned menuId, int popup);

// The buttons of the toolbar resource, in order, 0 for a separator; empty when there is none.
std::vector<unsigned> ToolBar(unsigned toolBarId);

// The status-bar prompt of the command; empty when it has none.
QString Prompt(unsigned commandId);

} // namespace program_menus
