/*
 * Keeps the process's command registrations and builds menu, toolbar and main-strip resources from
 * them on demand. Emplace, Changed and Remove mark the registry stale; Built rebuilds only when it
 * is stale or nothing has been built yet, and keeps every earlier build, so spans and pointers
 * handed out before stay valid. Each pop-up of a menu frame and each toolbar frame is filled with
 * the commands placed in its groups, sorted by order, with a separator between non-empty groups.
 * Attach turns the registrations of one owner key into handlers whose closures carry the owning
 * object's pointer.
 */
#include "menus/CommandRegistry.h"

#include "res/CommandIds.h"
#include "res/StringTable.h"

#include <algorithm>

namespace {

// The id standing in the main strip's list of commands for an image no command shows.
constexpr unsigned kNoCommand = ~0u;

// Whether the group belongs to the menu or toolbar resource.
bool IsGroupOf(EPlace place, unsigned resourceId, bool toolBar)
{
    // A group belongs to a toolbar when any toolbar frame with that id lists it.
    if (toolBar) {
        for (const SToolBarFrame& frame : GetToolBarFrames()) {
            if (frame.Id == resourceId &&
                std::ranges::find(frame.Groups, place) != frame.Groups.end())
                return true;
        }
        return false;
    }
    // Every menu frame with the id is searched, across all its pop-ups, rather than stopping at
    // the first frame that matches.
    for (const SMenuFrame& frame : GetMenuFrames()) {
        if (frame.Id != resourceId)
            continue;
        for (const SPopupFrame& popup : frame.Popups) {
            if (std::ranges::find(popup.Groups, place) != popup.Groups.end())
                return true;
        }
    }
    return false;
}

} // namespace

// The first place entry that matches and has a text wins; otherwise the command's own Text, which
// may itself be null.
const char16_t* SCommandRegistration::TextIn(EPlace place) const
{
    for (const SPlace& item : Places) {
        if (item.Place == place && item.Text)
            return item.Text;
    }
    return Text;
}

// A command with no places is never in any resource.
bool SCommandRegistration::IsIn(unsigned resourceId, bool toolBar) const
{
    return std::ranges::any_of(
        Places, [&](const SPlace& item) { return IsGroupOf(item.Place, resourceId, toolBar); });
}

// Besides the main frame's menu, every toolbar frame is tested, not only some of them.
bool SCommandRegistration::IsInMainWindow() const
{
    return IsIn(IDR_MAINFRAME, false) ||
           std::ranges::any_of(GetToolBarFrames(),
                               [this](const SToolBarFrame& frame) { return IsIn(frame.Id, true); });
}

// The resources of one state of the registry. Each level and button list keeps its place, so
// the spans into them stay valid.
struct CCommandRegistry::SBuilt
{
    // Deques keep each stored vector where it is as more are appended, so the spans in SMenuItem
    // and SMenuResource into earlier levels and button lists stay valid.
    std::deque<std::vector<SMenuItem>> Levels;
    std::vector<SMenuResource> Menus;
    std::deque<std::vector<unsigned>> Buttons;
    std::vector<SToolBarResource> ToolBars;
    // Indexed by menu-image position; each slot holds the command id, or kNoCommand where no
    // command has that image.
    std::vector<unsigned> MainIcons;
};

CCommandRegistry::CCommandRegistry() = default;

CCommandRegistry::~CCommandRegistry() = default;

// A function-local static, made on the first call and shared by every later one.
CCommandRegistry& CCommandRegistry::Instance()
{
    static CCommandRegistry registry;
    return registry;
}

void CCommandRegistry::RegisterOnce(RegisterFunction registerCommands)
{
    // The function is recorded before it runs, so a nested RegisterOnce with the same function
    // during registration does nothing.
    if (m_registered.insert(registerCommands).second)
        registerCommands(*this);
}

SCommandRegistration& CCommandRegistry::Emplace(unsigned id, const void* owner)
{
    // Appending to the deque leaves other registrations in place, so builders still holding
    // references keep working.
    SCommandRegistration& command = m_commands.emplace_back();
    command.Id = id;
    command.Owner = owner;
    m_stale = true;
    return command;
}

void CCommandRegistry::Changed(const SCommandRegistration& command)
{
    // Each builder call pushes the current prompt and tip again, so the last values set are the
    // ones in the string table.
    SetCommandTexts(command.Id, command.Prompt, command.Tip);
    m_stale = true;
}

void CCommandRegistry::Remove(unsigned id)
{
    // Every registration with this id goes, and its texts are cleared with nulls.
    std::erase_if(m_commands, [id](const SCommandRegistration& c) { return c.Id == id; });
    SetCommandTexts(id, nullptr, nullptr);
    m_stale = true;
}

const SCommandRegistration* CCommandRegistry::Find(unsigned id) const
{
    const auto it = std::ranges::find(m_commands, id, &SCommandRegistration::Id);
    return it == m_commands.end() ? nullptr : &*it;
}

std::vector<const SCommandRegistration*> CCommandRegistry::FindAll(unsigned id) const
{
    std::vector<const SCommandRegistration*> found;
    for (const SCommandRegistration& command : m_commands) {
        if (command.Id == id)
            found.push_back(&command);
    }
    return found;
}

// Only the first registration of the id is compared; a null owner key never matches.
const SCommandRegistration* CCommandRegistry::FindOf(unsigned id, const void* owner) const
{
    const SCommandRegistration* command = Find(id);
    return command && owner && command->Owner == owner ? command : nullptr;
}

void CCommandRegistry::Attach(CCommandActions& actions, const void* ownerKey, void* owner,
                              QObject* lifetime, CCommandActions::ELevel level) const
{
    for (const SCommandRegistration& command : m_commands) {
        // Commands without an owner, and any call with a null key, attach nothing.
        if (command.Owner != ownerKey || !ownerKey)
            continue;
        CCommandActions::CommandHandler onCommand;
        if (command.Run)
            onCommand = [run = command.Run, owner] { run(owner); };
        CCommandActions::UpdateHandler onUpdate;
        if (command.Update)
            onUpdate = [update = command.Update, owner](CCmdUI& ui) { update(owner, ui); };
        // A level set on the registration overrides the one passed in.
        actions.AddHandler(command.Id, command.Level.value_or(level), lifetime,
                           std::move(onCommand), std::move(onUpdate));
    }
}

const CCommandRegistry::SBuilt& CCommandRegistry::Built() const
{
    // Cached build, returned while nothing has changed.
    if (!m_stale && !m_builds.empty())
        return *m_builds.back();
    auto built = std::make_unique<SBuilt>();

    // The commands of a group in their order; those of equal order as they were registered.
    const auto itemsOf = [this](EPlace place) {
        std::vector<std::pair<int, const SCommandRegistration*>> items;
        for (const SCommandRegistration& command : m_commands) {
            for (const SCommandRegistration::SPlace& item : command.Places) {
                if (item.Place == place)
                    items.emplace_back(item.Order, &command);
            }
        }
        // The stable sort keeps registration order among equal orders: orders 20, 10, 10 from A,
        // B, C give B, C, A. A command placed twice in one group appears twice.
        std::ranges::stable_sort(items, {}, &std::pair<int, const SCommandRegistration*>::first);
        return items;
    };

    for (const SMenuFrame& frame : GetMenuFrames()) {
        std::vector<SMenuItem> root;
        for (const SPopupFrame& popup : frame.Popups) {
            std::vector<SMenuItem> level;
            for (EPlace group : popup.Groups) {
                const auto items = itemsOf(group);
                // A default item is a separator, added only between non-empty groups: groups with
                // 2, 0 and 3 items give 2 items, one separator, 3 items.
                if (!items.empty() && !level.empty())
                    level.push_back(SMenuItem{});
                for (const auto& [order, command] : items) {
                    const char16_t* text = command->TextIn(group);
                    // A null text becomes an empty string.
                    level.push_back(SMenuItem{command->Id, text ? text : u"", {}, command->Flags});
                }
            }
            // A pop-up no command is placed in is left out.
            if (level.empty())
                continue;
            const std::vector<SMenuItem>& kept = built->Levels.emplace_back(std::move(level));
            root.push_back(SMenuItem{0, popup.Title, kept, MIF_NONE});
        }
        // The root is kept even when every pop-up was left out; FindMenuResource then answers null
        // for that menu.
        const std::vector<SMenuItem>& kept = built->Levels.emplace_back(std::move(root));
        built->Menus.push_back(SMenuResource{frame.Id, kept});
    }

    for (const SToolBarFrame& frame : GetToolBarFrames()) {
        std::vector<unsigned> buttons;
        for (EPlace group : frame.Groups) {
            const auto items = itemsOf(group);
            // Zero stands for a separator between groups, which ToolBarCommands in the icon code
            // drops.
            if (!items.empty() && !buttons.empty())
                buttons.push_back(0);
            for (const auto& [order, command] : items)
                buttons.push_back(command->Id);
        }
        // Every toolbar frame yields a resource, even one with no buttons.
        const std::vector<unsigned>& kept = built->Buttons.emplace_back(std::move(buttons));
        built->ToolBars.push_back(
            SToolBarResource{frame.Id, frame.ButtonWidth, frame.ButtonHeight, kept});
    }

    for (const SCommandRegistration& command : m_commands) {
        if (command.MenuImage < 0)
            continue;
        // Grows with kNoCommand fill: images 2 and 0 give [id of image 0, kNoCommand, id of image
        // 2]. When two commands share an image, the later registration wins.
        if (built->MainIcons.size() <= std::size_t(command.MenuImage))
            built->MainIcons.resize(std::size_t(command.MenuImage) + 1, kNoCommand);
        built->MainIcons[std::size_t(command.MenuImage)] = command.Id;
    }

    // Earlier builds stay in m_builds, so each rebuild adds to the memory held.
    m_builds.push_back(std::move(built));
    m_stale = false;
    return *m_builds.back();
}

const SMenuResource* CCommandRegistry::FindMenuResource(unsigned id) const
{
    const std::vector<SMenuResource>& menus = Built().Menus;
    const auto it = std::ranges::find(menus, id, &SMenuResource::Id);
    // A menu with no items is answered as absent.
    return it == menus.end() || it->Items.empty() ? nullptr : &*it;
}

std::span<const SMenuResource> CCommandRegistry::GetMenuResources() const
{
    return Built().Menus;
}

const SToolBarResource* CCommandRegistry::FindToolBarResource(unsigned id) const
{
    const std::vector<SToolBarResource>& bars = Built().ToolBars;
    const auto it = std::ranges::find(bars, id, &SToolBarResource::Id);
    return it == bars.end() ? nullptr : &*it;
}

std::span<const SToolBarResource> CCommandRegistry::GetToolBarResources() const
{
    return Built().ToolBars;
}

std::span<const unsigned> CCommandRegistry::MainMenuIconCommands() const
{
    return Built().MainIcons;
}

// These free functions forward to the process's registry.
const SMenuResource* FindMenuResource(unsigned id)
{
    return CCommandRegistry::Instance().FindMenuResource(id);
}

std::span<const SMenuResource> GetMenuResources()
{
    return CCommandRegistry::Instance().GetMenuResources();
}

const SToolBarResource* FindToolBarResource(unsigned id)
{
    return CCommandRegistry::Instance().FindToolBarResource(id);
}

std::span<const SToolBarResource> GetToolBarResources()
{
    return CCommandRegistry::Instance().GetToolBarResources();
}

std::span<const unsigned> MainMenuIconCommands()
{
    return CCommandRegistry::Instance().MainMenuIconCommands();
}
