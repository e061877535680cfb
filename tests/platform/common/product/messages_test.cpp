// The program's own messages and code-made commands: both sides of each
// spell it from one header, so the number it carries is checked once here,
// and a command made in code must be on no menu, key or toolbar of the
// resources, where its row would answer a second command.
#include "common/product/messages.h"

#include "afx/res/resources.h"

#include <gtest/gtest.h>

#include <set>
#include <span>

namespace {

// value comes from the header and number is typed by hand in the tables below, so a changed
// definition shows up as a difference between the two.
struct Numbered {
    const char* name;
    UINT value;
    UINT number;
};

constexpr Numbered messages[] = {
    {"WM_STATUS_PROGRESS", WM_STATUS_PROGRESS, 1544},   {"WM_UNDO_SETTINGS_CHANGED", WM_UNDO_SETTINGS_CHANGED, 1545},
    {"WM_POPUP_MESSAGE_1", WM_POPUP_MESSAGE_1, 1554},   {"WM_POPUP_MESSAGE_2", WM_POPUP_MESSAGE_2, 1555},
    {"WM_COLORWND_CLICKED", WM_COLORWND_CLICKED, 1584}, {"WM_COLOREDIT_CLOSED", WM_COLOREDIT_CLOSED, 1585},
    {"WM_PICKED_COLOR", WM_PICKED_COLOR, 1594},         {"WM_BACKGROUND_COLOR", WM_BACKGROUND_COLOR, 1595},
    {"WM_GRAYSCALE_PICKED", WM_GRAYSCALE_PICKED, 1601}, {"WM_COLORPICKER_PICKED", WM_COLORPICKER_PICKED, 1602},
    {"WM_COLORBAR_PICKED", WM_COLORBAR_PICKED, 1603},   {"WM_THUMBNAILS_DONE", WM_THUMBNAILS_DONE, 1604},
    {"WM_IMPORT_JOB_DONE", WM_IMPORT_JOB_DONE, 1614},   {"WM_BUILD_JOB_DONE", WM_BUILD_JOB_DONE, 1615},
    {"WM_EXPORT_JOB_DONE", WM_EXPORT_JOB_DONE, 1616},   {"WM_RELEASE_FILE", WM_RELEASE_FILE, 1617},
    {"WM_FILE_CHANGED", WM_FILE_CHANGED, 1618},         {"WM_FILE_DISCARDED", WM_FILE_DISCARDED, 1619},
    {"WM_FILE_RENAMED", WM_FILE_RENAMED, 1620},         {"WM_SHOW_WORKER_BOX", WM_SHOW_WORKER_BOX, 0x8000 + 0x3E1},
};

constexpr Numbered codeCommands[] = {
    {"ID_CLEAR_REMOVED_TABS", ID_CLEAR_REMOVED_TABS, 32798},
    {"ID_CUT_FILES_CHANGED", ID_CUT_FILES_CHANGED, 33096},
    {"ID_STARTUP_COMPLETE", ID_STARTUP_COMPLETE, 36608},
    {"ID_TOOLBAR_CUSTOMIZE", ID_TOOLBAR_CUSTOMIZE, 36865},
};

// Adds the ids of the items below a menu, at any depth. Entries of another kind add no id of their
// own.
void collectMenu(const std::vector<Resources::MenuItem>& items, std::set<unsigned>& ids)
{
    for (const auto& item : items) {
        if (item.kind == Resources::MenuItem::Kind::Item)
            ids.insert(item.id);
        // The children are walked whatever the kind of the entry, since commands can sit below an
        // entry that isn't one itself. An empty list ends the recursion.
        collectMenu(item.children, ids);
    }
}

} // namespace

TEST(ProgramMessages, CarryTheirNumbersOnce)
{
    // One set serves both tables, so a message and a command with the same number are caught as
    // well as two messages.
    std::set<UINT> seen;
    // The tables differ in length; spans let one loop run over both.
    for (const auto& table : {std::span<const Numbered>(messages), std::span<const Numbered>(codeCommands)})
        for (const Numbered& m : table) {
            EXPECT_EQ(m.value, m.number) << m.name;
            // insert answers false in its second part when the number is already in the set, so
            // the later of the two names is the one reported.
            EXPECT_TRUE(seen.insert(m.value).second) << m.name << " shares its number";
        }
}

TEST(ProgramMessages, CodeCommandsAreOnNoMenuKeyOrToolbar)
{
    const Resources::ResourceSet& set = AfxResources();
    // Gathers the commands of menus, accelerators, toolbars and the resource names of kind Command
    // into one set.
    std::set<unsigned> used;
    for (const auto& [id, items] : set.menus)
        collectMenu(items, used);
    for (const auto& [id, keys] : set.accelerators)
        for (const auto& key : keys)
            used.insert(key.command);
    for (const auto& [id, bar] : set.toolbars)
        used.insert(bar.buttons.begin(), bar.buttons.end());
    for (const auto& name : set.names)
        if (name.kind == Resources::IdKind::Command)
            used.insert(name.id);
    // With resources that failed to load the set would be empty, and the checks below would pass
    // without having tested anything.
    ASSERT_FALSE(used.empty());
    for (const Numbered& c : codeCommands)
        EXPECT_EQ(used.count(c.value), 0u) << c.name << " is a resource command too";
}
