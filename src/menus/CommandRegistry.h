#pragma once

#include "menus/CommandActions.h"
#include "res/MenuTables.h"

#include <QKeySequence>
#include <QList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <type_traits>
#include <vector>

class QWidget;

// The key of the class whose objects run a command: the same for every use of the class, and
// taken of a class that is only declared.
template <class Owner> const void* CommandOwnerKey()
{
    static const char key = 0;
    return &key;
}

// A command as its registration declares it: its words, its places in the menus and toolbars,
// its keys and menu image, and who runs it and says when it is enabled.
struct SCommandRegistration
{
    // An item of the command in a group of a menu or toolbar: its order in the group (lower
    // first) and, where it differs from the command's, its text there.
    struct SPlace
    {
        EPlace Place;
        int Order;
        const char16_t* Text;
    };

    unsigned Id = 0;
    // The menu text: "&" marks the mnemonic, "..." ends the text of a command that asks
    // something in a dialog before it acts.
    const char16_t* Text = nullptr;
    // The status-bar prompt and the tool tip (the short name of the command).
    const char16_t* Prompt = nullptr;
    const char16_t* Tip = nullptr;
    std::vector<SPlace> Places;
    unsigned Flags = MIF_NONE;
    // The keys: the platform's keys of a standard action, or the keys given.
    std::optional<QKeySequence::StandardKey> StandardKeys;
    QList<QKeySequence> Keys;
    // The position of the command's menu image in the main toolbar's strip; -1 for none.
    int MenuImage = -1;

    // The class whose objects run the command (CommandOwnerKey); null for a command that no
    // object runs.
    const void* Owner = nullptr;
    // The level of its handler where it differs from its owner's.
    std::optional<CCommandActions::ELevel> Level;
    // Run and update on the owner object (given as a pointer to the owner class); either may
    // be empty. A command without an update is enabled while some object runs it.
    std::function<void(void*)> Run;
    std::function<void(void*, CCmdUI&)> Update;
    // For a command that opens a modal dialog: opens it over the parent and returns when it
    // closes. The window program runs it through its dialog factory (dialogs/ShellDialogs.h).
    std::function<void(QWidget* parent)> OpenDialog;

    // The command's text in the place: the place's own, else the command's.
    const char16_t* TextIn(EPlace place) const;
    // Whether the command has an item in a group of the menu or toolbar resource.
    bool IsIn(unsigned resourceId, bool toolBar) const;
    // Whether the main window's menu (its resource) or one of its toolbars holds the command.
    bool IsInMainWindow() const;
};

class CCommandRegistry;

// Builds one registration, in one statement:
//
//   registry.Add<CRightReconciliationPage>(ID_RESPONSE_MOVE_UP)
//       .Text(u"Move the response up")
//       .Prompt(u"Move the selected campaign response up")
//       .Tip(u"Move the response up")
//       .In(EPlace::ViewResponses, 10)
//       .In(EPlace::ReconciliationBarResponses, 20)
//       .Runs([](const CRightReconciliationPage& page) { page.Edits().MoveResponse(true); })
//       .EnabledIf([](const CRightReconciliationPage& page) {
//           return page.Edits().FindResponseMove(true).has_value();
//       });
//
// The id is one of res/CommandIds.h, or, for a command added later, declared beside the statement
// in the file that holds it (res/CommandIds.h says how).
//
// Owner is the class whose objects run the command (void for none): Runs takes a function of an
// Owner& (a member function will do), EnabledIf one that answers for an Owner&, Updates one of an
// Owner& and the command's CCmdUI (to check, mark or name it as well). A dialog command, which no
// object runs, says instead how its dialog opens (Opens).
template <class Owner> class CCommandBuilder
{
public:
    CCommandBuilder(CCommandRegistry& registry, SCommandRegistration& command)
        : m_registry(registry), m_command(command)
    {
    }

    CCommandBuilder& Text(const char16_t* text);
    CCommandBuilder& Prompt(const char16_t* prompt);
    CCommandBuilder& Tip(const char16_t* tip);
    // An item in the group, at the order given; with a text of its own there when given.
    CCommandBuilder& In(EPlace place, int order, const char16_t* text = nullptr);
    // Its items start greyed (a placeholder that an update pass fills).
    CCommandBuilder& Greyed();
    CCommandBuilder& Keys(QKeySequence::StandardKey key);
    CCommandBuilder& Keys(const QKeySequence& key);
    CCommandBuilder& MenuImage(int position);
    CCommandBuilder& Level(CCommandActions::ELevel level);

    template <class F> CCommandBuilder& Runs(F run)
    {
        if constexpr (std::is_void_v<Owner>)
            m_command.Run = [run](void*) { std::invoke(run); };
        else
            m_command.Run = [run](void* owner) { std::invoke(run, *static_cast<Owner*>(owner)); };
        return Changed();
    }
    template <class F> CCommandBuilder& EnabledIf(F enabled)
    {
        if constexpr (std::is_void_v<Owner>)
            m_command.Update = [enabled](void*, CCmdUI& ui) { ui.Enable(std::invoke(enabled)); };
        else
            m_command.Update = [enabled](void* owner, CCmdUI& ui) {
                ui.Enable(std::invoke(enabled, *static_cast<Owner*>(owner)));
            };
        return Changed();
    }
    template <class F> CCommandBuilder& Updates(F update)
    {
        if constexpr (std::is_void_v<Owner>)
            m_command.Update = [update](void*, CCmdUI& ui) { std::invoke(update, ui); };
        else
            m_command.Update = [update](void* owner, CCmdUI& ui) {
                std::invoke(update, *static_cast<Owner*>(owner), ui);
            };
        return Changed();
    }
    // The command opens a modal dialog: the function makes it over the parent and runs it.
    template <class F> CCommandBuilder& Opens(F open)
    {
        static_assert(std::is_void_v<Owner>, "a dialog command is run by the window program");
        m_command.OpenDialog = std::move(open);
        return Changed();
    }

private:
    CCommandBuilder& Changed();

    CCommandRegistry& m_registry;
    SCommandRegistration& m_command;
};

// The program's commands, each declared in one statement (CCommandBuilder) by the part of the
// program that runs it; the menus, the toolbars and the commands' actions are built from them.
// A registration gives a command its words (menu text, status-bar prompt, tool tip), its items in
// the groups of the menu and toolbar frames (res/MenuTables.h), its keys, its menu image, and
// the class of the objects that run it with what they do and when it is enabled. Each object
// of that class joins its commands to the shared actions with AttachCommands.
//
// The process has one registry (Instance). Each part of the program registers its commands with
// one function, run once (RegisterOnce): the window program runs them all as it starts, and a
// window made alone runs those of its own part.
class CCommandRegistry
{
public:
    using RegisterFunction = void (*)(CCommandRegistry&);

    CCommandRegistry();
    ~CCommandRegistry();
    CCommandRegistry(const CCommandRegistry&) = delete;
    CCommandRegistry& operator=(const CCommandRegistry&) = delete;

    // The registry of the process.
    static CCommandRegistry& Instance();

    // Runs the function the first time it is given to this registry.
    void RegisterOnce(RegisterFunction registerCommands);

    // Starts the registration of a command that objects of Owner run (void: none).
    template <class Owner = void> CCommandBuilder<Owner> Add(unsigned id)
    {
        return CCommandBuilder<Owner>(
            *this, Emplace(id, std::is_void_v<Owner> ? nullptr : CommandOwnerKey<Owner>()));
    }
    // Takes back every registration of the command.
    void Remove(unsigned id);

    // The registration of the command (the first, should there be more); null when none.
    const SCommandRegistration* Find(unsigned id) const;
    // Every registration of the command.
    std::vector<const SCommandRegistration*> FindAll(unsigned id) const;
    // Every registration, in the order they were made.
    const std::deque<SCommandRegistration>& GetRegistrations() const { return m_commands; }

    // Runs the command on the owner, or asks its update, when the owner's class runs it; false,
    // doing nothing, when it does not or the registration has no such function.
    template <class Owner> bool Run(unsigned id, Owner& owner) const
    {
        const SCommandRegistration* command = FindOf(id, CommandOwnerKey<Owner>());
        if (!command || !command->Run)
            return false;
        command->Run(&owner);
        return true;
    }
    template <class Owner> bool Update(unsigned id, Owner& owner, CCmdUI& ui) const
    {
        const SCommandRegistration* command = FindOf(id, CommandOwnerKey<Owner>());
        if (!command || !command->Update)
            return false;
        command->Update(&owner, ui);
        return true;
    }
    // The registration of the command when the owner's class runs it; null otherwise.
    const SCommandRegistration* FindOf(unsigned id, const void* owner) const;

    // Adds to the actions a handler, at the level given (or the registration's), for every
    // command the owner's class runs; the handlers go with the lifetime object.
    void Attach(CCommandActions& actions, const void* ownerKey, void* owner, QObject* lifetime,
                CCommandActions::ELevel level) const;

    // The resources built from the frames and the registrations. What they return stays valid
    // for the life of the registry.
    const SMenuResource* FindMenuResource(unsigned id) const;
    std::span<const SMenuResource> GetMenuResources() const;
    const SToolBarResource* FindToolBarResource(unsigned id) const;
    std::span<const SToolBarResource> GetToolBarResources() const;
    // The commands that have a menu image, in the order of their images in the main strip.
    std::span<const unsigned> MainMenuIconCommands() const;

private:
    template <class Owner> friend class CCommandBuilder;
    struct SBuilt;

    SCommandRegistration& Emplace(unsigned id, const void* owner);
    // A registration changed: the words go to the string table and the resources are built
    // again when next asked for.
    void Changed(const SCommandRegistration& command);
    const SBuilt& Built() const;

    // A deque: adding a registration leaves the others where they are (a Remove, which only tests
    // make, moves those after it).
    std::deque<SCommandRegistration> m_commands;
    std::set<RegisterFunction> m_registered;
    // Every build is kept, so that what an earlier one returned stays valid.
    mutable std::vector<std::unique_ptr<SBuilt>> m_builds;
    mutable bool m_stale = true;
};

// Joins the commands that objects of Owner run to the actions, run on this object, at the level
// given (or the registration's); they go with the object.
template <class Owner>
void AttachCommands(CCommandActions& actions, Owner& owner, CCommandActions::ELevel level)
{
    CCommandRegistry::Instance().Attach(actions, CommandOwnerKey<Owner>(), &owner, &owner, level);
}

// The resources of the process's registry (CCommandRegistry::Instance).
const SMenuResource* FindMenuResource(unsigned id);
std::span<const SMenuResource> GetMenuResources();
const SToolBarResource* FindToolBarResource(unsigned id);
std::span<const SToolBarResource> GetToolBarResources();
std::span<const unsigned> MainMenuIconCommands();

template <class Owner> CCommandBuilder<Owner>& CCommandBuilder<Owner>::Changed()
{
    m_registry.Changed(m_command);
    return *this;
}

template <class Owner> CCommandBuilder<Owner>& CCommandBuilder<Owner>::Text(const char16_t* text)
{
    m_command.Text = text;
    return Changed();
}

template <class Owner>
CCommandBuilder<Owner>& CCommandBuilder<Owner>::Prompt(const char16_t* prompt)
{
    m_command.Prompt = prompt;
    return Changed();
}

template <class Owner> CCommandBuilder<Owner>& CCommandBuilder<Owner>::Tip(const char16_t* tip)
{
    m_command.Tip = tip;
    return Changed();
}

template <class Owner>
CCommandBuilder<Owner>& CCommandBuilder<Owner>::In(EPlace place, int order, const char16_t* text)
{
    m_command.Places.push_back({place, order, text});
    return Changed();
}

template <class Owner> CCommandBuilder<Owner>& CCommandBuilder<Owner>::Greyed()
{
    m_command.Flags |= MIF_GRAYED;
    return Changed();
}

template <class Owner>
CCommandBuilder<Owner>& CCommandBuilder<Owner>::Keys(QKeySequence::StandardKey key)
{
    m_command.StandardKeys = key;
    return Changed();
}

template <class Owner> CCommandBuilder<Owner>& CCommandBuilder<Owner>::Keys(const QKeySequence& key)
{
    m_command.Keys.append(key);
    return Changed();
}

template <class Owner> CCommandBuilder<Owner>& CCommandBuilder<Owner>::MenuImage(int position)
{
    m_command.MenuImage = position;
    return Changed();
}

template <class Owner>
CCommandBuilder<Owner>& CCommandBuilder<Owner>::Level(CCommandActions::ELevel level)
{
    m_command.Level = level;
    return Changed();
}
