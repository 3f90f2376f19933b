/*
 * Ties each panel button to its menu through one table, which serves both the availability test
 * and the opening. The opener repeats that test, so a button out of range or without its window
 * does nothing.
 */
#include "mapscreen/command_panel.h"

#include "dialogs/popup_menus.h"
#include "dialogs/reports_menu.h"
#include "dialogs/scenario_info.h"
#include "engine/dialog_stack.h"
#include "mapscreen/game_menu.h"
#include "mapscreen/stack_commands.h"

namespace {

struct CommandMenu {
    int32_t nWindow;
    void (*pfnOpen)(int16_t x, int16_t y);
};
constexpr int32_t kStackMenuWindow = 31;
// Indexed by button number. The reports opener takes a third argument, so a lambda fits it to the
// common signature.
constexpr CommandMenu kMenus[kCommandPanelButtons] = {
    {kStackMenuWindow, stackMenuOpen},
    {kReportsMenuWindow, [](int16_t x, int16_t y) { reportsMenuOpen(x, y, 1); }},
    {kCityMenuWindow, cityMenuOpen},
    {kHeroMenuWindow, heroMenuOpen},
    {kScenarioMenuWindow, scenarioMenuOpen},
    {kGameMenuWindow, gameMenuOpen},
};

} // namespace

bool commandMenuAvailable(int16_t button) {
    if (button < 0 || button >= kCommandPanelButtons) return false;
    const CommandMenu& m = kMenus[button];
    return m.pfnOpen && xDialogTemplateExists(m.nWindow);
}

void openCommandMenu(int16_t button, int16_t x, int16_t y) {
    if (commandMenuAvailable(button)) kMenus[button].pfnOpen(x, y);
}
