/*
 * Parses the program's menus file once, on the first lookup, into the lines kept, the menus with
 * their pop-ups and items, the toolbars' buttons and the commands' prompts. Each public lookup
 * then copies from that cache and gives an empty result for an unknown id or index. Read walks the
 * file line by line, and each section header chooses how the indented lines after it are read.
 */
#include "support/ProgramMenus.h"

#include <QFile>

#include <map>

namespace program_menus {
namespace {

struct SFile
{
    QStringList Lines;
    std::map<unsigned, std::vector<SPopup>> Menus;
    std::map<unsigned, std::vector<unsigned>> ToolBars;
    std::map<unsigned, QString> Prompts;
};

// Reads the sections of the file: "menu <id>" with its "popup <title>" and their items,
// "toolbar <id> <size>" with its buttons, "menu images", and "commands" with each command's
// words ("<id> | <prompt> | <tip> [| keys <keys>]", or "<id> | <tip>" for a tip alone).
SFile Read()
{
    SFile file;
    QFile text(QStringLiteral(PLIM_PROGRAM_MENUS_FILE));
    // An unreadable file yields an empty cache, so every lookup comes back empty.
    if (!text.open(QIODevice::ReadOnly | QIODevice::Text))
        return file;
    enum class ESection
    {
        None,
        Menu,
        ToolBar,
        Images,
        Commands
    } section = ESection::None;
    std::vector<SPopup>* menu = nullptr;
    std::vector<unsigned>* bar = nullptr;
    for (const QString& line : QString::fromUtf8(text.readAll()).split(u'\n')) {
        // Only a line that starts with '#' before any indent counts as a comment.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        file.Lines << line;
        const QString item = line.trimmed();
        // Headers are matched on the untrimmed line, and "menu images" must be tested before the
        // "menu " prefix it also starts with.
        if (line == QStringLiteral("menu images")) {
            section = ESection::Images;
        } else if (line == QStringLiteral("commands")) {
            section = ESection::Commands;
        } else if (line.startsWith(QStringLiteral("menu "))) {
            section = ESection::Menu;
            menu = &file.Menus[line.section(u' ', 1, 1).toUInt()];
        } else if (line.startsWith(QStringLiteral("toolbar "))) {
            section = ESection::ToolBar;
            bar = &file.ToolBars[line.section(u' ', 1, 1).toUInt()];
        } else if (section == ESection::Menu && item.startsWith(QStringLiteral("popup "))) {
            menu->push_back(SPopup{item.mid(6), {}});
        } else if (section == ESection::Menu && !menu->empty()) {
            SItem entry;
            if (item != QStringLiteral("-")) {
                const QString greyed = QStringLiteral(" (greyed)");
                // For example "40001 &Open (greyed)" gives id 40001, text "&Open" and Greyed true,
                // while a "-" keeps id 0, a separator.
                entry.Id = item.section(u' ', 0, 0).toUInt();
                entry.Text = item.section(u' ', 1);
                entry.Greyed = entry.Text.endsWith(greyed);
                if (entry.Greyed)
                    entry.Text.chop(greyed.size());
            }
            menu->back().Items.push_back(entry);
        } else if (section == ESection::ToolBar) {
            bar->push_back(item == QStringLiteral("-") ? 0u : item.toUInt());
        } else if (section == ESection::Commands) {
            const QStringList parts = item.split(QStringLiteral(" | "));
            const bool keys = parts.size() > 1 && parts.last().startsWith(QStringLiteral("keys "));
            // Only the three-part form, not counting a trailing keys part, has a prompt: "7 | Open
            // a file | Open | keys Ctrl+O" records "Open a file" for 7, while "7 | Open" records
            // nothing.
            if (parts.size() - (keys ? 1 : 0) == 3)
                file.Prompts[parts[0].toUInt()] = parts[1];
        }
    }
    return file;
}

const SFile& File()
{
    // Read runs on the first call only; later calls share its result.
    static const SFile file = Read();
    return file;
}

} // namespace

QStringList Lines()
{
    return File().Lines;
}

std::vector<SPopup> Menu(unsigned menuId)
{
    const auto it = File().Menus.find(menuId);
    return it == File().Menus.end() ? std::vector<SPopup>() : it->second;
}

std::vector<SItem> PopupItems(unsigned menuId, int popup)
{
    const std::vector<SPopup> popups = Menu(menuId);
    // A negative or too-large index gives no items.
    return popup >= 0 && popup < int(popups.size()) ? popups[std::size_t(popup)].Items
                                                    : std::vector<SItem>();
}

std::vector<unsigned> PopupCommands(unsigned menuId, int popup)
{
    std::vector<unsigned> ids;
    for (const SItem& item : PopupItems(menuId, popup)) {
        if (!item.IsSeparator())
            ids.push_back(item.Id);
    }
    return ids;
}

std::vector<unsigned> ToolBar(unsigned toolBarId)
{
    const auto it = File().ToolBars.find(toolBarId);
    return it == File().ToolBars.end() ? std::vector<unsigned>() : it->second;
}

QString Prompt(unsigned commandId)
{
    const auto it = File().Prompts.find(commandId);
    return it == File().Prompts.end() ? QString() : it->second;
}

} // namespace program_menus
