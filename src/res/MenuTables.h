#pragma once

#include <QString>

#include <span>

// The program's menu and toolbar resources. A resource is built from two halves: its frame, kept
// here (a menu's pop-ups with their titles, or a toolbar's button size, and the groups of items
// each holds, in order), and its items, which the commands' registrations place in those groups
// (menus/CommandRegistry.h). The built resources are read in the types below: menus by resource
// id (a root level of pop-ups, each with its commands and separators), toolbars by resource id
// (the command of each button in order, 0 for a separator) with the PNG strip of their images.

// Flags of a menu item, as a resource states them.
enum EMenuItemFlags : unsigned
{
    MIF_NONE = 0,
    MIF_GRAYED = 0x1, // the item starts greyed (a placeholder that an update pass fills)
};

// One item of a menu level: a command (Id and Text), a separator (Text null) or a pop-up
// (Items not empty; Id 0).
struct SMenuItem
{
    unsigned Id = 0;
    const char16_t* Text = nullptr; // "&" marks the mnemonic; no accelerator text
    std::span<const SMenuItem> Items = {};
    unsigned Flags = MIF_NONE;

    bool IsSeparator() const { return Text == nullptr; }
    bool IsPopup() const { return !Items.empty(); }
};

// A menu resource: its root level.
struct SMenuResource
{
    unsigned Id;
    std::span<const SMenuItem> Items;
};

// A toolbar resource: the button size and the command of each button (0 = separator). Its
// images are in the strip of the same id, one image per button that is not a separator, in
// button order; a strip may hold further images after those (see ToolBarBitmapPath).
struct SToolBarResource
{
    unsigned Id;
    int ButtonWidth;
    int ButtonHeight;
    std::span<const unsigned> Buttons;
};

// Where a command's item stands: one group of items in a pop-up of a menu resource, or in a
// toolbar. The groups of a pop-up or a toolbar follow one another in the order of its frame,
// parted by separators; a group no command is placed in takes no room.
enum class EPlace : unsigned
{
    // Main menu (128).
    FileCampaignFile,  // New, Open, Save, Save As
    FileCampaign,      // what is done to the campaign as a whole
    FileRecent,        // the recent-file list
    FileExit,          //
    EditHistory,       // Undo, Redo
    EditClipboard,     // Cut, Copy, Paste, Select All
    EditFind,          //
    EditMatches,       // the reconciliation page's matching checks: the menu bar leaves them out
    ViewDifferences,   // moving through the differences of the reconciliation page
    ViewResponses,     // moving a response on the reconciliation page
    ToolsCampaign,     // campaign-wide tools, most of them dialogs
    ToolsOptionSets,   // global or local difference options
    ToolsApplications, // the user's own programs
    ToolsOptions,      // the options sheet
    HelpGuide,         //
    HelpAbout,         //
               // Campaign tree (182): one pop-up per kind of item, at the index of the kind.
    TreeCampaign,      //
    TreeWaveAdd,       // adding to and ordering the wave
    TreeWaveReconcile, // reconciling and showing the reconciliation
    TreeWaveRedo,      // reconciling again, removing
    TreeVolume,        //
                // Reconciliation page, question grid (201): data cells, then heading cells.
    QuestionDifferences, //
    QuestionMatching,    //
    QuestionEditing,     //
    QuestionHeading,     // the question texts shown
                     // Reconciliation page, response grid (211): data cells, then heading cells.
    ResponseDifferences, //
    ResponseMatching,    //
    ResponseEditing,     //
    ResponseHeading,     // the response codes shown
                     // Languages dialog (264).
    Language,
    // Main toolbar (128).
    MainBarFile,      //
    MainBarClipboard, //
    MainBarHistory,   //
                    // Reconciliation toolbar (283).
    ReconciliationBarFind,        //
    ReconciliationBarUpdate,      //
    ReconciliationBarDifferences, //
    ReconciliationBarResponses,   //
                                // Options toolbar (291).
    OptionsBar,
};

// The frame of a pop-up of a menu resource: its title and its groups in order.
struct SPopupFrame
{
    const char16_t* Title;
    std::span<const EPlace> Groups;
};

// The frame of a menu resource: its pop-ups, in order.
struct SMenuFrame
{
    unsigned Id;
    std::span<const SPopupFrame> Popups;
};

// The frame of a toolbar resource: its button size and its groups in order.
struct SToolBarFrame
{
    unsigned Id;
    int ButtonWidth;
    int ButtonHeight;
    std::span<const EPlace> Groups;
};

// Every menu and toolbar frame of the program.
std::span<const SMenuFrame> GetMenuFrames();
std::span<const SToolBarFrame> GetToolBarFrames();

// Whether the main window leaves the group out of its menu bar: the main menu resource holds
// it, and its commands stay handled.
bool IsLeftOutOfMenuBar(EPlace place);

// The first command item of the id in the items and their pop-ups, depth-first; null when none.
const SMenuItem* FindMenuCommand(std::span<const SMenuItem> items, unsigned id);

// The Qt resource path of the PNG image strip of the id (":/toolbars/<id>.png"); the file may
// not exist.
QString ToolBarBitmapPath(unsigned id);
