#pragma once

#include <span>

namespace tallyra {

// One row of the main window's menu tree: depth 0 is a menu of the menu
// bar, deeper rows are items or submenus of the row above them with a
// smaller depth. A row whose command is null and that is followed by deeper
// rows is a submenu; "-" is a separator. `command` names the action in the
// dispatch table: an analysis dialog by its class name (TBasicStat), other
// commands by a dotted name (file.new).
struct MenuRow {
    int depth;
    const char* caption;
    const char* shortcut; // QKeySequence text, or null
    const char* command;  // null for menus and submenus
};

// The complete menu tree, in display order.
std::span<const MenuRow> mainMenuRows();

// One tool button: the action it runs and its hint ("short|long": the short
// part is the tooltip, the long part goes to the status bar). A null command
// is a separator.
struct ToolRow {
    const char* command;
    const char* hint;
};

std::span<const ToolRow> toolBarRows();

} // namespace tallyra
