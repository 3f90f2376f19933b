// The command panel's menus over the first scenario: each button opens its menu or is dimmed, and
// every entry of the city and hero menus opens its window or is disabled; the idle tick of the main
// screen shows a medal earned.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "dialogs/popup_menus.h"
#include "dialogs/reports_menu.h"
#include "mapscreen/command_panel.h"
#include "mapscreen/main_screen.h"
#include "rules/war_armies.h"
#include "tests/tools/popup_screen_fixture.h"
#include "tests/tools/shipped_armies.h"
#include "world/army_records.h"
#include "world/hero_records.h"
#include "world/selection.h"
#include "world/state_queries.h"
#include "world/turn_sequencer.h"

namespace {

class PanelMenus : public PopupScreen {
protected:
    void SetUp() override {
        PopupScreen::SetUp();
        gTurnSequencer = TurnSequencer{};
        gTurnSequencer.bValid = 1;
        gTurnSequencer.nSide = 0;
        gEdgeScrollPref = 0; // the pointer of the idle tick stands in a corner
        mainList = gDialogStack.xGetCurrentId();
    }
    static inline uint32_t mainList = 0; // the fixture's empty main screen
    // Side 0's first hero, selected alone in its first city with points to spend; quests and spells on.
    static int16_t heroInCity() {
        int16_t hero = 0, city = -1;
        for (int16_t i = 1; i < g.nArmy && !hero; ++i)
            if (armyInUse(g.Army[i]) && armySide(g.Army[i]) == 0 && armySlot(g.Army[i]) == kHeroSlot)
                hero = i;
        for (int16_t c = 0; c < g.nCity && city < 0; ++c)
            if (g.City[c].nOwner == 0 && g.City[c].nLevel > 0) city = c;
        if (!hero || city < 0) return 0;
        g.Army[hero].nX = g.City[city].nX;
        g.Army[hero].nY = g.City[city].nY;
        heroOfArmy(g.Army[hero]).nPoints = 1;
        optQuests.set(g.Options, 1);
        optSpells.set(g.Options, 1);
        gSelection[0] = SelectionRec{};
        gSelection[0].nLeader = gSelection[0].nHeroArmy = gSelection[0].nArmy[0] =
            static_cast<uint16_t>(hero);
        gSelection[0].nCount = 1;
        return hero;
    }
    static uint16_t state(int32_t id) {
        const auto* c = dynamic_cast<const xcActiveControl*>(gDialogStack.xFindControl(id));
        return c ? c->nState : 0xFFFF;
    }
    // Each of `opening` is enabled and, released over, closes the menu and opens its window; each
    // of `unbuilt` is disabled.
    static void entries(void (*open)(int16_t, int16_t), uint32_t list, std::initializer_list<int32_t> opening,
                        std::initializer_list<int32_t> unbuilt) {
        for (const int32_t button : unbuilt) {
            gDialogStack.xCloseAll();
            open(400, 300);
            ASSERT_EQ(gDialogStack.xGetCurrentId(), list);
            EXPECT_EQ(state(button), xk_STATE_DISABLED) << button;
        }
        for (const int32_t button : opening) {
            SCOPED_TRACE(button);
            gDialogStack.xCloseAll();
            open(400, 300);
            ASSERT_EQ(gDialogStack.xGetCurrentId(), list);
            ASSERT_EQ(state(button), xk_STATE_NORMAL);
            event(xk_EV_HELDRELEASE, button);
            const uint32_t top = gDialogStack.xGetCurrentId();
            EXPECT_NE(top, list) << "the menu closes";
            EXPECT_NE(top, mainList) << "and a window opens";
        }
    }
};

TEST_F(PanelMenus, EachPanelButtonOpensItsMenuOrIsDimmed) {
    ASSERT_NE(heroInCity(), 0);
    const struct {
        int16_t button;
        uint32_t list; // 0: the menu's window is not built
    } cases[] = {{0, 131}, {1, 159}, {2, 179}, {3, 135}, {4, 188}, {5, 132}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        gDialogStack.xCloseAll();
        EXPECT_EQ(commandMenuAvailable(c.button), c.list != 0);
        openCommandMenu(c.button, 900, 330);
        EXPECT_EQ(gDialogStack.xGetCurrentId(), c.list ? c.list : mainList);
    }
}

TEST_F(PanelMenus, EveryCityAndHeroEntryOpensItsWindowOrIsDisabled) {
    ASSERT_NE(heroInCity(), 0);
    // Production, Vectoring, Build, the City, Ruin and Sites Reports open (Raze waits for the
    // option, Go To Capitol only moves the view).
    entries(cityMenuOpen, 179, {9, 10, 11, 13, 14, 15}, {});
    gDialogStack.xCloseAll();
    cityMenuOpen(400, 300);
    shot("city_menu.bmp");
    // Get Quest, Get Items, Deeds, Levels, Hero Report, View Spells, Sell Items and Ability Points
    // open (Search, Cast Spell and Show Quest wait for a ruin, a spell, a quest).
    entries(heroMenuOpen, 135, {10, 12, 13, 14, 16, 17, 20, 21}, {});
    gDialogStack.xCloseAll();
    heroMenuOpen(400, 300);
    shot("hero_menu.bmp");
    // The army, city, gold, kills, mana, production, ruin, sites, spells and winners reports open;
    // the diplomatic report waits for its rule, the events report for turn 2.
    entries([](int16_t x, int16_t y) { reportsMenuOpen(x, y, 1); }, 159,
            {12, 13, 15, 16, 17, 18, 19, 20, 21, 22}, {14, 24});
}

TEST_F(PanelMenus, TheIdleTickShowsAMedalEarnedAtTheSidesTurn) {
    const int16_t army = firstStandardArmy(0);
    ASSERT_GT(army, 0);
    g.bAdvanceNotice[0] = 1;
    g.nAdvancedArmy[0] = static_cast<uint16_t>(army);
    xcEvent tick;
    tick.xSet(xk_EV_TIMER, 0, 0, 400, 300, 0, 0);
    mainScreenOnEvent(tick);
    EXPECT_EQ(gDialogStack.xGetCurrentId(), 293u);
    EXPECT_EQ(g.bAdvanceNotice[0], 0);
    gDialogStack.xCloseAll();
    mainScreenOnEvent(tick);
    EXPECT_EQ(gDialogStack.xGetCurrentId(), mainList) << "told once";
}

} // namespace
