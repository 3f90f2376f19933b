// The main menu, the scenario selection, the set-up page and the load browser opened from the real
// game folder and driven by clicks, alone and as a guest of a network game.
#include "tests/setup/setup_windows_fixture.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/game_options_window.h"
#include "dialogs/new_side.h"
#include "dialogs/shield_choice.h"
#include "engine/control_calls.h"
#include "engine/label.h"
#include "rules/combat_options.h"
#include "setup/game_setup.h"
#include "setup/load_browser.h"
#include "setup/main_menu.h"
#include "setup/scenario_select.h"
#include "world/current_scenario.h"

namespace {

// Control ids of the windows, as their templates number them.
enum : int32_t {
    kMenuNewScenario = 2,
    kMenuLoadGame = 4,
    kMessageBoxOk = 3,
    kScenarioList = 1,
    kScenarioOk = 7,
    kSetupBonus = 1,
    kSetupCycle = 9,
    kSetupRename = 17,
    kSetupShields = 25,
    kSetupControllerLabel = 49,
    kSetupNameLabel = 57,
    kSetupTitle = 65,
    kSetupReady = 77,
    kSetupCancel = 78,
    kSetupOptions = 79,
};

// Every window at each screen size, kept as screenshots to look at.
TEST_F(SetupWindows, EveryWindowOpensAtEachScreenSize) {
    for (auto [w, h] : {std::pair{640, 480}, std::pair{800, 600}, std::pair{1024, 768}}) {
        SCOPED_TRACE(w);
        TearDown();
        SetUp();
        openEngine(w, h);
        const std::string size = std::to_string(w);
        mainMenuOpen();
        EXPECT_EQ(top(), 1u);
        shot("main_menu_" + size);
        click(kMenuNewScenario);
        EXPECT_EQ(top(), static_cast<uint32_t>(kScenarioSelectDialog));
        shot("scenario_select_" + size);
        clickRow(kScenarioList, 1);
        shot("scenario_select_tutorial_" + size);
        clickRow(kScenarioList, 0);
        shot("scenario_select_first_" + size);
        click(kScenarioOk);
        EXPECT_EQ(top(), static_cast<uint32_t>(kGameSetupList));
        shot("game_setup_" + size);
        click(kSetupCancel);
        EXPECT_EQ(top(), 1u);
        shot("main_menu_again_" + size);
        click(kMenuLoadGame);
        EXPECT_EQ(top(), static_cast<uint32_t>(kLoadBrowserList));
        shot("load_browser_" + size);
    }
}

std::string labelText(int32_t id) {
    auto* l = dynamic_cast<xcLabel*>(gDialogStack.xFindControl(id));
    return l ? l->szText : "(no label " + std::to_string(id) + ")";
}
uint16_t stateOf(int32_t id) {
    xcActiveControl* c = dynamic_cast<xcActiveControl*>(gDialogStack.xFindControl(id));
    return c ? c->nState : uint16_t{0xFFFF};
}

// A guest of a network game may not choose the scenario or load a game: a message box tells him
// so (its OK is pressed by the next step) and the menu stays.
TEST_F(SetupWindows, OnlyTheFirstPlayerChoosesTheScenarioOrLoadsAGame) {
    openEngine(640, 480);
    gNet.bSolo = 0;
    gNet.nLocalPlayer = 1;
    gNet.nPlayers = 2;
    gMainMenuShown = 1; // past the waiting room
    mainMenuOpen();
    for (int32_t button : {kMenuNewScenario, kMenuLoadGame}) {
        SCOPED_TRACE(button);
        std::vector<uint32_t> seen;
        script().push_back([&seen] {
            seen.push_back(top());
            press(kMessageBoxOk);
        });
        click(button);
        ASSERT_EQ(seen.size(), 1u) << "a modal message box opened";
        EXPECT_NE(seen[0], 1u);
        EXPECT_NE(seen[0], static_cast<uint32_t>(kScenarioSelectDialog));
        EXPECT_NE(seen[0], static_cast<uint32_t>(kLoadBrowserList));
        EXPECT_EQ(top(), 1u) << "the menu stays";
    }
    // The host opens both.
    gNet.nLocalPlayer = 0;
    click(kMenuNewScenario);
    EXPECT_EQ(top(), static_cast<uint32_t>(kScenarioSelectDialog));
    gDialogStack.xCloseDialog();
    click(kMenuLoadGame);
    EXPECT_EQ(top(), static_cast<uint32_t>(kLoadBrowserList));
}

// Opening the menu takes the combat display options the machine keeps in DATA\COMBAT.DAT.
TEST_F(SetupWindows, TheMainMenuReadsTheCombatOptions) {
    openEngine(640, 480);
    CombatOptions kept;
    kept.bShowHumanHuman = 0;
    kept.nEventDelay = 2;
    ASSERT_TRUE(kept.save());
    gCombatOptions = CombatOptions{};
    mainMenuOpen();
    EXPECT_EQ(gCombatOptions, kept);
    std::filesystem::remove(folder->host("DATA/COMBAT.DAT"));
    gCombatOptions = CombatOptions{};
}

class SetupPage : public SetupWindows {
protected:
    // The set-up page of the scenario in row `row` of the scenario list, reached by clicks.
    void openPage(int32_t row) {
        openEngine(640, 480);
        mainMenuOpen();
        click(kMenuNewScenario);
        clickRow(kScenarioList, row);
        click(kScenarioOk);
        ASSERT_EQ(top(), static_cast<uint32_t>(kGameSetupList));
    }
};

// The cycle button walks a side through the computer levels, off and a person, and its label says
// which; the names are the scenario's, and sides it leaves out are not used.
TEST_F(SetupPage, TheCycleButtonWalksTheControllersAndTheLabelsFollow) {
    openPage(0);
    EXPECT_STREQ(gScenario, "KALDMERE");
    EXPECT_EQ(labelText(kSetupTitle), "The Sundering of Kaldmere");
    EXPECT_EQ(labelText(kSetupNameLabel + 1), "Tidewright League");
    EXPECT_EQ(labelText(kSetupNameLabel + 4), "Not Used");
    EXPECT_EQ(stateOf(kSetupCycle + 4), xk_STATE_DISABLED) << "a side not in play";
    EXPECT_EQ(labelText(kSetupControllerLabel + 0), "Human");
    const std::vector<std::string> walk = {"Dravan (3)", "Off", "Human", "Knight (1)", "Lord (2)"};
    EXPECT_EQ(labelText(kSetupControllerLabel + 1), "Lord (2)");
    for (const std::string& next : walk) {
        click(kSetupCycle + 1);
        EXPECT_EQ(labelText(kSetupControllerLabel + 1), next);
    }
    EXPECT_EQ(g.Side[1].nController, 1u);
    click(kSetupBonus + 2);
    EXPECT_EQ(g.Side[2].bStrengthBonus, 1u) << "the bonus box";
}

// Options opens the game options for the first player before Ready; a side's shield button opens
// the shield choice; renaming opens the new side dialog without the side edit mode of the main menu.
TEST_F(SetupPage, OptionsAndShieldsOpenAndRenameFollowsTheEditMode) {
    openPage(0);
    ASSERT_EQ(stateOf(kSetupOptions), xk_STATE_NORMAL);
    click(kSetupOptions);
    EXPECT_EQ(gDialogStack.xGetCurrentId(), static_cast<uint32_t>(kGameOptionsList));
    gDialogStack.xCloseDialog();
    for (int32_t side = 0; side < 4; ++side) {
        EXPECT_EQ(stateOf(kSetupShields + side), xk_STATE_NORMAL) << side;
        EXPECT_EQ(stateOf(kSetupRename + side), xk_STATE_NORMAL) << side;
    }
    click(kSetupShields + 1);
    EXPECT_EQ(gDialogStack.xGetCurrentId(), static_cast<uint32_t>(kShieldChoiceList));
    gDialogStack.xCloseDialog();
    msgSideEditMode(0);
    gDialogStack.xRefresh();
    ASSERT_EQ(stateOf(kSetupRename), xk_STATE_NORMAL);
    click(kSetupRename);
    EXPECT_EQ(gDialogStack.xGetCurrentId(), static_cast<uint32_t>(kNewSideList)) << "without the edit mode";
    gDialogStack.xCloseDialog();
}

// Ready is offered while a side plays; alone, Ready starts the chosen scenario at once.
TEST_F(SetupPage, ReadyNeedsAPlayingSideAndStartsTheChosenScenario) {
    openPage(1);
    EXPECT_STREQ(gScenario, "TUTORIAL");
    EXPECT_EQ(labelText(kSetupTitle), "Tutorial");
    EXPECT_EQ(stateOf(kSetupReady), xk_STATE_NORMAL);
    // Both sides off (the person through the computer levels, the computer on from level 1).
    for (int i = 0; i < 4; ++i) click(kSetupCycle + 0);
    for (int i = 0; i < 3; ++i) click(kSetupCycle + 3);
    ASSERT_EQ(labelText(kSetupControllerLabel + 0), "Off");
    ASSERT_EQ(labelText(kSetupControllerLabel + 3), "Off");
    EXPECT_EQ(stateOf(kSetupReady), xk_STATE_DISABLED);
    click(kSetupCycle + 0);
    ASSERT_EQ(labelText(kSetupControllerLabel + 0), "Human");
    EXPECT_EQ(stateOf(kSetupReady), xk_STATE_NORMAL);
    click(kSetupReady);
    EXPECT_EQ(gSetupReady, 1u);
    EXPECT_EQ(g.nCity, 3) << "the tutorial's cities are loaded";
    EXPECT_EQ(g.Side[0].nController, kControllerPerson);
    EXPECT_EQ(g.Side[3].nController, kControllerOff);
}

} // namespace
