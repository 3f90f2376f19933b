// The city and hero menus in their windows on the headless screen: enablement, label colours and
// the press-drag-release arming.
#include "dialogs/popup_menus.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/control_calls.h"
#include "engine/label.h"
#include "engine/palette.h"
#include "mapscreen/game_menu.h"
#include "net/take_control.h"
#include "tests/dialogs/dialog_window_fixture.h"
#include "world/game_state.h"
#include "world/turn_sequencer.h"

namespace {

// Fixture for the menus that pop up over the map. Its helpers find controls by id in the dialog
// stack and give a recognisable value when there is none, so a wrong id fails a comparison and
// does not crash.
class PopupMenus : public DialogWindowTest {
protected:
    // Calls the popup menus' own handler directly rather than going through the dialog stack. The
    // pointer position stays 0, so what is under the pointer is told by hover events alone.
    static int16_t event(int16_t type, int32_t a = 0) {
        xcEvent ev;
        ev.xSet(type, a, 0, 0, 0, 0, 0);
        return popupMenuOnEvent(ev);
    }
    static uint16_t colour(int32_t label) {
        auto* l = dynamic_cast<xcLabel*>(gDialogStack.xFindControl(label));
        return l ? l->nTextColour : 0;
    }
    // Keeps a screenshot as `name`.bmp when DV3_DIALOG_SCREENSHOTS names a folder.
    static void shot(const char* name) {
        // Drawing comes before the check of the folder, so the drawing code runs in each test that
        // calls this, even when no picture is kept.
        gDialogStack.xDrawDirty();
        const char* dir = std::getenv("DV3_DIALOG_SCREENSHOTS");
        if (!dir || !*dir) return;
        // The palette is needed for the picture's colours and is loaded when one is really saved.
        gPalette.xLoad("DRV3.PAL");
        EXPECT_TRUE(platform::display().saveScreenshot(std::string(dir) + "/" + name + ".bmp"));
    }
    // "(none)" tells a missing label from one whose text is empty.
    static const char* labelText(int32_t id) {
        auto* l = dynamic_cast<xcLabel*>(gDialogStack.xFindControl(id));
        return l ? l->szText : "(none)";
    }
    static uint16_t state(int32_t id) {
        auto* c = dynamic_cast<xcActiveControl*>(gDialogStack.xFindControl(id));
        return c ? c->nState : 0xFFFF;
    }
};

// The menu opens on a map without cities. The second half follows the pointer: a hover is
// remembered, timer ticks let the menu arm, and a release then acts on the command hovered last.
TEST_F(PopupMenus, TheCityMenuEnablesByStateAndColoursItsLabels) {
    resetGameState();
    gTurnSequencer = TurnSequencer{};
    gTurnSequencer.nSide = 0;
    g.nCurSide = 0;
    cityMenuOpen(300, 200);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 179u);
    // No city, ruin or site: only the city report.
    for (int32_t button = 9; button <= 16; ++button)
        EXPECT_EQ(state(button), button == 13 ? xk_STATE_NORMAL : xk_STATE_DISABLED) << button;
    // Label 5 belongs to button 13, the one enabled command, and has another colour than label 1.
    EXPECT_EQ(colour(1), 197);
    EXPECT_EQ(colour(5), 12);
    shot("city_menu");

    event(xk_EV_HOVER, 13);
    event(xk_EV_MOUSEMOVE); // within the first two ticks: neither armed nor recoloured
    EXPECT_EQ(colour(5), 12);
    // Two ticks later the same movement arms the menu, and the label of the command hovered
    // earlier changes from 12 to 115. No new hover is sent, so the menu must have kept the first.
    event(xk_EV_TIMER);
    event(xk_EV_TIMER);
    event(xk_EV_MOUSEMOVE);
    EXPECT_EQ(colour(5), 115);

    // The hover moves to a disabled command before the release. An empty stack afterwards shows
    // both that the menu closed and that no other window opened.
    event(xk_EV_HOVER, 9);
    event(xk_EV_LBUTTON, 0); // armed, over a disabled command: closes and runs nothing
    EXPECT_EQ(gDialogStack.nCount, 0);
}

// No timer tick is sent here, so the menu is still unarmed when the button is released. That
// release belongs to the click that opened the menu and must not choose a command.
TEST_F(PopupMenus, AReleaseArmsAnUnarmedMenuAndGoToCapitolWithoutOneOnlyCloses) {
    resetGameState();
    gTurnSequencer = TurnSequencer{};
    gTurnSequencer.nSide = 0;
    g.nCurSide = 0;
    // One city owned by the current side is enough to enable button 16, which is disabled when
    // there is no city.
    g.nCity = 1;
    g.City[0].nOwner = 0;
    g.City[0].nLevel = 1;
    // -1 means that the side has no capital. The command can still be chosen, but it has no city
    // to go to.
    g.Side[0].nCapital = -1;
    cityMenuOpen(-1, -1);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 179u);
    EXPECT_EQ(state(16), xk_STATE_NORMAL);
    event(xk_EV_HOVER, 16);
    event(xk_EV_LBUTTON, 0); // the first release only arms
    EXPECT_EQ(gDialogStack.nCount, 1);
    // The menu is armed now, so this release runs the command and closes the menu.
    event(xk_EV_LBUTTON, 0);
    EXPECT_EQ(gDialogStack.nCount, 0);
}

TEST_F(PopupMenus, TheHeroMenuShowsItsFlags) {
    resetGameState();
    gTurnSequencer = TurnSequencer{};
    gTurnSequencer.nSide = 0;
    g.nCurSide = 0;
    heroMenuOpen(200, 200);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 135u);
    // Deeds and levels are always offered.
    EXPECT_EQ(state(13), xk_STATE_NORMAL);
    EXPECT_EQ(state(14), xk_STATE_NORMAL);
    EXPECT_EQ(state(9), xk_STATE_DISABLED); // no hero selected
    EXPECT_EQ(state(21), xk_STATE_DISABLED);
    EXPECT_EQ(colour(22), 197);
    shot("hero_menu");
    // Escape closes the menu without any arming.
    event(xk_EV_KEY, 27);
    EXPECT_EQ(gDialogStack.nCount, 0);
}

// The game menu has its own handler, so its events are built here and the fixture's event() is not
// used.
TEST_F(PopupMenus, TheGameMenuOnOneMachineAsksBeforeQuitting) {
    resetGameState();
    gTurnSequencer = TurnSequencer{};
    gameMenuOpen(300, 200);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 132u);
    for (int32_t button : {11, 13, 14, 15, 16, 17, 18, 19, 20, 24})
        EXPECT_EQ(state(button), xk_STATE_NORMAL) << button;
    for (int32_t button : {12, 22}) EXPECT_EQ(state(button), xk_STATE_DISABLED) << button;
    // Label 10 belongs to button 20 and label 2 to button 12, so the colours follow the enabled
    // and disabled states checked above.
    EXPECT_EQ(colour(10), 12);
    EXPECT_EQ(colour(2), 197);
    shot("game_menu");

    xcEvent ev;
    ev.xSet(xk_EV_HOVER, 20, 0, 0, 0, 0, 0);
    gameMenuOnEvent(ev);
    ev.xSet(xk_EV_LBUTTON, 0, 0, 0, 0, 0, 0);
    gameMenuOnEvent(ev); // the first release only arms
    EXPECT_EQ(gDialogStack.xGetCurrentId(), 132u);
    // The same release is sent again; the menu is armed now and runs the hovered command, button
    // 20.
    gameMenuOnEvent(ev);
    EXPECT_EQ(gDialogStack.xGetCurrentId(), 196u) << "Quit asks first";
    // A count of 2 would mean that the menu still lay under the question and came back once it was
    // answered.
    EXPECT_EQ(gDialogStack.nCount, 1) << "the menu closed before the question opened";
    gDialogStack.xCloseAll();
}

TEST_F(PopupMenus, TheGameMenuOpensInsideTheScreenAtItsEdges) {
    resetGameState();
    gTurnSequencer = TurnSequencer{};
    // The two outermost pixels are tried. A menu whose corner stayed at gScreenWidth - 1 would
    // reach 179 columns past the edge, since it is 180 wide, so it has to be shifted back. At 0, 0
    // no shift may make the origin negative.
    for (auto [x, y] : {std::pair{gScreenWidth - 1, gScreenHeight - 1}, std::pair{0, 0}}) {
        gameMenuOpen(static_cast<int16_t>(x), static_cast<int16_t>(y));
        ASSERT_EQ(gDialogStack.xGetCurrentId(), 132u);
        EXPECT_GE(gDialogStack.nOriginX, 0);
        EXPECT_GE(gDialogStack.nOriginY, 0);
        EXPECT_LE(gDialogStack.nOriginX + 180, gScreenWidth) << "the menu's right border on the screen";
        EXPECT_LE(gDialogStack.nOriginY + 236, gScreenHeight);
        // Closed in each round so that the next menu opens on an empty stack.
        gDialogStack.xCloseAll();
    }
}

TEST_F(PopupMenus, TheTakeControlWindowOffersTheLiveSidesAlone) {
    resetGameState();
    // Sides 0 and 2 are live, side 1 is in the game but beaten, and the sides from 3 on stay out
    // of it after the reset.
    for (int16_t s = 0; s < 3; ++s) {
        g.Side[s].bInGame = 1;
        g.Side[s].bAlive = s != 1;
        g.Side[s].nController = 2;
        std::snprintf(g.Side[s].szName, sizeof g.Side[s].szName, "Side %d", s);
    }
    takeControlOpen();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 200u);
    // Button 21 + s belongs to side s, so 24 is side 3.
    EXPECT_EQ(state(21), xk_STATE_NORMAL);
    EXPECT_EQ(state(22), xk_STATE_DISABLED) << "a beaten side cannot be taken";
    EXPECT_EQ(state(24), xk_STATE_DISABLED) << "not in the game";
    // The expected words come from the text table, so the test holds if their wording changes.
    EXPECT_EQ(std::string(labelText(14)), gTextTable.xGetString(4, 0));
    EXPECT_EQ(std::string(labelText(16)), gTextTable.xGetString(0, 0));
    shot("take_control");
    gDialogStack.xCloseAll();
}

} // namespace
