// The rules' windows on the headless display over the built game folder and its Kaldmere scenario,
// driven by pointer and key input as a player gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ai/ai_hero_spells.h"
#include "dialogs/army_info.h"
#include "dialogs/army_menu.h"
#include "dialogs/event_log.h"
#include "dialogs/get_quest.h"
#include "dialogs/hero_inventory.h"
#include "dialogs/hero_level_up.h"
#include "dialogs/hero_windows.h"
#include "dialogs/info_windows.h"
#include "dialogs/item_sale.h"
#include "dialogs/production_screen.h"
#include "dialogs/ruin_search_window.h"
#include "dialogs/spell_cast_window.h"
#include "dialogs/stack_dialog.h"
#include "dialogs/unit_info.h"
#include "engine/application.h"
#include "engine/bitmap_list.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/dice.h"
#include "engine/draw.h"
#include "engine/event.h"
#include "engine/font.h"
#include "engine/input_dispatch.h"
#include "engine/label.h"
#include "engine/list_control.h"
#include "engine/net_session.h"
#include "engine/palette.h"
#include "engine/text_table.h"
#include "mapscreen/main_screen.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "rules/army_advancement.h"
#include "rules/buy_production.h"
#include "rules/city_capture.h"
#include "rules/city_owner.h"
#include "rules/dispatcher.h"
#include "rules/earned_messages.h"
#include "rules/economy_services.h"
#include "rules/hero_ability_gain.h"
#include "rules/hero_items.h"
#include "rules/hero_levels.h"
#include "rules/hero_offer.h"
#include "rules/hero_offer_host.h"
#include "rules/hero_offer_window.h"
#include "rules/host_requests.h"
#include "rules/item_offer_window.h"
#include "rules/item_offers.h"
#include "rules/mercenaries.h"
#include "rules/mercenary_offer_host.h"
#include "rules/new_army_stats.h"
#include "rules/quest_progress.h"
#include "rules/quest_rewards.h"
#include "rules/ruin_search.h"
#include "rules/sage_gifts.h"
#include "rules/turn_services.h"
#include "rules/vector_group.h"
#include "rules/vectoring_window.h"
#include "rules/war_services.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_globals.h"
#include "tests/tools/game_folder_build.h"
#include "tests/tools/headless_game.h"
#include "tests/tools/shipped_armies.h"
#include "tools/sim/sim_engine.h"
#include "tools/sim/sim_sides.h"
#include "world/army_alloc.h"
#include "world/army_bar.h"
#include "world/army_records.h"
#include "world/current_scenario.h"
#include "world/economy.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/hero_records.h"
#include "world/map_records.h"
#include "world/options_records.h"
#include "world/rule_services.h"
#include "world/scenario_load_services.h"
#include "world/scenario_loader.h"
#include "world/selection.h"
#include "world/spell_quest_records.h"
#include "world/state_queries.h"
#include "world/turn_sequencer.h"

namespace {

// One game folder and one headless engine live in static members and serve a whole suite, while
// each test reloads the scenario in SetUp, so a test may write to `g` freely. The helpers act on
// the window that is on top at that moment and take control ids of that window, so a test first
// asserts which window is open and then uses its ids.
class WarWindows : public testing::Test {
protected:
    // The fixtures derived from this class inherit this function, so googletest runs it once for
    // each fixture class that has tests. Folder and engine are therefore opened and torn down
    // several times in one run. A failure cannot be asserted usefully here, so its text is kept in
    // `error` for SetUp.
    static void SetUpTestSuite() {
        folder = new TempGameFolder;
        error = game.open(folder->root(), 1024, 768);
        if (!error.empty()) return;
        installWarRuleServices();
        gTextTable.xLoad("VORNTEXT.TEX");
        std::filesystem::create_directories(folder->host("SAVES"));
    }
    // The windows are closed and the text table is freed while the engine is still open. The
    // folder is deleted last, because the engine was opened on its root.
    static void TearDownTestSuite() {
        gDialogStack.xCloseAll();
        gTextTable.xFree();
        game.close();
        delete folder;
    }

    // A fresh Kaldmere game: side 0 a person at its turn, the map screen's place taken by an empty
    // main screen.
    void SetUp() override {
        // Turns a failed suite start into a failure of each test, with the message of the open
        // call. Because it is a fatal check in SetUp, googletest does not run the test's body
        // after it.
        ASSERT_TRUE(error.empty()) << error;
        gDialogStack.xCloseAll();
        resetTestGlobals();
        std::strcpy(gScenario, "KALDMERE");
        std::string e;
        ASSERT_TRUE(dv3sim::takeScenarioSides(e)) << e;
        // The rules start from a cleared options record. A test that needs razing or spells
        // switches them on itself, after this SetUp has run and before it opens the window that
        // reads them.
        g.Options = OptionsRec{};
        ASSERT_EQ(loadScenario(), 1);
        // Side 0 is the person whose windows the tests drive, and the other playing sides are
        // given to the computer, so a window for side 0 is the one a player would get.
        for (int s = 0; s < kPlayingSides; ++s) g.Side[s].nController = s == 0 ? kControllerPerson : 2;
        g.nCurSide = 0;
        gNet.xUseSolo();
        // The handler in place before the test is kept for TearDown. The rules' dispatcher takes
        // its place, so that what a window sends when a button is pressed can change the game
        // state the tests look at.
        previousHandler = gNet.pfnMessageHandler;
        gNet.pfnMessageHandler = dispatchGameMessage;
        ASSERT_EQ(gDialogStack.xOpenMainScreen(2, nullptr, nullptr, nullptr, nullptr, nullptr, -1), 0);
        xFill(0, 0, gScreenWidth, gScreenHeight, 10); // where the map screen will be
        // Starts the input state afresh, so that a button still held or a control still captured
        // at the end of the last test cannot affect the first click of this one.
        gInput = xcInput{};
    }
    void TearDown() override {
        gDialogStack.xCloseAll();
        gDialogStack.xCloseMainScreen();
        gNet.pfnMessageHandler = previousHandler;
    }

    // Input at a point of the top window, then every event it posted handled.
    static void screen(int32_t& x, int32_t& y) {
        // Changes window coordinates into screen coordinates in place, so it must be applied
        // exactly once to a point and only while the window meant is on top. `click` does it by
        // itself, but `button` expects screen coordinates, so its callers translate first.
        x += gDialogStack.nOriginX;
        y += gDialogStack.nOriginY;
    }
    static void pump() {
        // A fixed number of rounds also reaches events that are posted by the handlers of earlier
        // ones, and it still ends when a handler keeps posting new ones. Sixty-four is the bound
        // for what one input may set off in these tests.
        for (int i = 0; i < 64; ++i) xDispatchEvent();
    }
    // A button at a screen point as the view routes it: what no control takes is posted as a
    // button event of its own.
    static void button(bool right, bool down, int32_t x, int32_t y) {
        const bool taken = right ? (down ? gInput.xOnRButtonDown(x, y, 0) : gInput.xOnRButtonUp(x, y, 0))
                                 : (down ? gInput.xOnLButtonDown(x, y, 0) : gInput.xOnLButtonUp(x, y, 0));
        if (!taken) {
            xcEvent ev;
            // The event carries 1 for a press and 0 for a release, with the same point given for
            // both positions. `releaseAt` further down builds the same release event but sends it
            // directly to the dialog stack.
            ev.xSet(right ? xk_EV_RBUTTON : xk_EV_LBUTTON, down ? 1 : 0, 0, x, y, x, y);
            ev.xPost();
        }
        pump();
    }
    // The point is translated once, before the press. If the press opens or closes a window, the
    // release still arrives at the same place on the screen, as it would from a real pointer. Both
    // halves are pumped separately, so the effects of the press are complete before the release.
    static void click(int32_t x, int32_t y) {
        screen(x, y);
        gInput.xOnMouseMove(x, y, 0);
        button(false, true, x, y);
        button(false, false, x, y);
    }
    // The tests pass 13 for Enter and 27 for Escape. Events posted by the key are handled before
    // the return, so the caller can check the window stack at once.
    static void key(int32_t code) {
        gInput.xRouteKey(code);
        pump();
    }
    static xcActiveControl* control(int32_t id) {
        // The cast gives null both when the top window has no such id and when the control is of a
        // passive kind, such as a picture. Callers treat the two alike.
        return dynamic_cast<xcActiveControl*>(gDialogStack.xFindControl(id));
    }
    // The centre of a control of the top window.
    static void clickControl(int32_t id) {
        // The coordinates are relative to the window, which is what `click` expects. Whether the
        // control is enabled is not looked at, so a test can also click a control that should
        // refuse. A missing control fails the test, but the fatal check returns only from this
        // helper and the caller goes on.
        const xcControl* c = gDialogStack.xFindControl(id);
        ASSERT_NE(c, nullptr) << id;
        click((c->x1 + c->x2) / 2, (c->y1 + c->y2) / 2);
    }
    static std::string label(int32_t id) {
        const auto* l = dynamic_cast<const xcLabel*>(gDialogStack.xFindControl(id));
        // A missing label gives a marker text instead of an empty string. A check for "" therefore
        // fails when the id or the window is wrong, and the failure message names the id.
        return l ? l->szText : "<no label " + std::to_string(id) + ">";
    }
    static bool enabled(int32_t id) {
        // A control that does not exist counts as disabled. An expectation that something is
        // disabled would also hold on the wrong window, which is why the tests assert the id of
        // the open window before they ask.
        const xcActiveControl* c = control(id);
        return c && c->nState != xk_STATE_DISABLED;
    }
    // Pending changes are drawn first, as the state behind a window may be newer than its pixels.
    // A later shot of the same name replaces the file, and no test compares the pictures, so the
    // result of saving is not checked.
    static void shot(const char* name) {
        gDialogStack.xDrawDirty();
        const std::filesystem::path dir = std::filesystem::path(DV3_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        platform::display().saveScreenshot((dir / name).string());
    }
    static int16_t cityOf(int16_t side, int nth = 0) {
        for (int16_t c = 0; c < g.nCity; ++c)
            if (g.City[c].nOwner == side && nth-- == 0) return c;
        return -1;
    }

    static inline TempGameFolder* folder = nullptr;
    // Empty when the engine opened. Otherwise it holds the reason, which SetUp reports for each
    // test of the suite.
    static inline std::string error;
    static inline HeadlessGame game;
    decltype(gNet.pfnMessageHandler) previousHandler = nullptr;
};

} // namespace

namespace {

// The side's first hero army (the scenario starts every side with one), 0 none.
int16_t heroOf(int16_t side) {
    // Record 0 is skipped because the number 0 stands for no army. The loop is bounded both by the
    // count in use and by the size of the table, so a count that has run past the table does not
    // lead to a read outside it.
    for (int16_t i = 1; i < g.nArmy && i < kMaxArmies; ++i)
        if (armyInUse(g.Army[i]) && armySide(g.Army[i]) == unsigned(side) && armySlot(g.Army[i]) == kHeroSlot)
            return i;
    return 0;
}

// Counts the armies of one side and one type slot whose position is exactly this cell. Armies are
// compared by their records and not through the map's occupancy, so the count is right even when
// the occupancy has not been rebuilt.
int armiesAt(int16_t side, int slot, int x, int y) {
    int n = 0;
    for (int i = 1; i < g.nArmy && i < kMaxArmies; ++i) {
        const ArmyRec& a = g.Army[i];
        n += armyInUse(a) && armySide(a) == unsigned(side) && int(armySlot(a)) == slot && a.nX == x &&
             a.nY == y;
    }
    return n;
}

TEST_F(WarWindows, BuyingPutsTheChosenTypeIntoTheNextSlotAtTheEngineersPrice) {
    const int16_t city = cityOf(0), hero = heroOf(0);
    ASSERT_GE(city, 0);
    ASSERT_GT(hero, 0);
    ASSERT_GE(g.nStdTypes[0], 3);
    // An Engineer bonus of 3 on the side's hero should show as 30 per cent off in the window.
    g.Hero[armyHeroIndex(g.Army[hero])].Bonus[0] = BonusRec{BONUS_ENGINEER, 3, 0, {}};
    CityRec& c = g.City[city];
    // The city is reduced to a single slot that builds type 0. That makes the next free slot
    // number 1, leaves type 0 refused as already built, and leaves type 2 free to be bought.
    std::memset(c.szProd, 0, sizeof c.szProd);
    std::memcpy(c.szProd[0], g.ArmyType[0][0].szFile, sizeof c.szProd[0]);
    c.bProdFlag[0] = 1;
    c.nSlots = 1;
    c.nSlotType[0] = 0;
    g.Side[0].nGold = 1000;
    const int16_t type = 2;
    // The discount is cut to whole gold before it is taken off, so the price rounds in the
    // seller's favour: a cost of 45 gives 13 off and a price of 32. A cost of 3 or less would give
    // no discount at all, which the next check rules out.
    const int32_t cost = g.ArmyType[0][type].nCost, price = cost - cost * 3 / 10;
    ASSERT_GT(cost * 3 / 10, 0) << "a cost the discount shows on";

    buyProductionOpen(city);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 224u);
    // In this window the price labels start at id 16 and the buttons that choose a type at 24,
    // each plus the type's number. Button 38 buys the chosen type and button 37 closes the window.
    EXPECT_EQ(label(16 + type), formatMoney(price));
    EXPECT_EQ(label(39), "Engineers: 30% off");
    EXPECT_FALSE(enabled(24 + 0)) << "the city builds it already";
    EXPECT_FALSE(enabled(32)) << "a city with free slots fills the next one";
    EXPECT_FALSE(enabled(38)) << "nothing chosen yet";
    clickControl(24 + type);
    EXPECT_EQ(gBuyType, type);
    ASSERT_TRUE(enabled(38));
    shot("buy_production.bmp");
    clickControl(38);
    EXPECT_EQ(c.nSlots, 2);
    EXPECT_EQ(c.nSlotType[1], type);
    EXPECT_EQ(g.Side[0].nGold, 1000 - price);
    EXPECT_EQ(gDialogStack.xGetCurrentId(), 224u) << "the window stays for another purchase";
    EXPECT_FALSE(enabled(38)) << "the choice starts again";
    // Type 2 is now in one of the city's slots, so it is refused in the same way as type 0 was
    // when the window opened.
    EXPECT_FALSE(enabled(24 + type));

    // The full cost decides what is offered, not the discounted price.
    g.Side[0].nGold = static_cast<int16_t>(g.ArmyType[0][1].nCost - 1);
    // The gold was changed directly in the game state, so the window has to be refreshed before
    // its buttons can follow. One gold less than the full cost of type 1 would still pay the
    // discounted price, which makes the two rules give different answers here.
    gDialogStack.xRefresh();
    EXPECT_FALSE(enabled(24 + 1));
    clickControl(37);
    EXPECT_NE(gDialogStack.xGetCurrentId(), 224u);
}

// Prepares an offer to side 0 at its first city: three armies of type slot 12 for 60 gold, with
// 500 gold in the treasury. Tests may change `offer` before they note it and open the window.
class MercenaryWindow : public WarWindows {
protected:
    void SetUp() override {
        WarWindows::SetUp();
        // The offer needs a special type in slot 12. When the scenario gives side 0 none, the
        // first type of side 1 is copied there, so the window has a name to show and the armies
        // have values.
        if (g.nSpecialTypes[0] == 0) {
            g.ArmyType[0][12] = g.ArmyType[1][0];
            g.nSpecialTypes[0] = 1;
        }
        city = cityOf(0);
        offer = {0, static_cast<uint16_t>(city), 12, 3, 60};
        g.Side[0].nGold = 500;
    }
    int16_t city = -1;
    MercenaryOfferRec offer{};
};

TEST_F(MercenaryWindow, AnOfferTakenJoinsAtTheCityAndIsPaid) {
    noteMercenaryOffer(offer); // the host made it
    mercenaryOfferOpen(offer);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 230u);
    const std::string type(g.ArmyType[0][12].szName, strnlen(g.ArmyType[0][12].szName, 16));
    EXPECT_EQ(label(11), "3 " + type + " offer their swords");
    EXPECT_EQ(label(14), std::string("They ask ") + formatMoney(60) + ".");
    shot("mercenaries.bmp");
    const CityRec& c = g.City[city];
    // The new armies may be put on any of four cells, the city's position and its neighbours to
    // the right and below. The sum over the four is compared before and after, so the test does
    // not depend on which of them the rules choose.
    const int before = armiesAt(0, 12, c.nX, c.nY) + armiesAt(0, 12, c.nX + 1, c.nY) +
                       armiesAt(0, 12, c.nX, c.nY + 1) + armiesAt(0, 12, c.nX + 1, c.nY + 1);
    const int16_t gold = g.Side[0].nGold;
    clickControl(17);
    EXPECT_NE(gDialogStack.xGetCurrentId(), 230u);
    const int after = armiesAt(0, 12, c.nX, c.nY) + armiesAt(0, 12, c.nX + 1, c.nY) +
                      armiesAt(0, 12, c.nX, c.nY + 1) + armiesAt(0, 12, c.nX + 1, c.nY + 1);
    EXPECT_EQ(after - before, 3);
    EXPECT_EQ(g.Side[0].nGold, gold - 60);
}

// On a guest the turn start asks the host for its side's band and waits; the host's answer opens
// the offer window on the host's draw.
TEST_F(MercenaryWindow, AGuestsOfferWindowShowsTheHostsDraw) {
    // Makes this machine player 1 of two, with side 0 in its hands and player 0 as the host.
    // Requests left from earlier are forgotten, so the first draw has to ask the host and the
    // second finds that request still open.
    gNet.bSolo = 0;
    gNet.nLocalPlayer = 1;
    gNet.nPlayers = 2;
    g.Side[0].nPlayer = 1;
    gTurnSequencer.nSide = 0;
    gTurnSequencer.nTurn = 3;
    forgetHostRequests();
    MercenaryOfferRec mine{};
    ASSERT_EQ(drawMercenaryOffer(&mine), MercenaryOfferDraw::Asked) << "not the guest's to draw";
    ASSERT_TRUE(mercenaryOfferAwaited());
    EXPECT_EQ(drawMercenaryOffer(&mine), MercenaryOfferDraw::Asked) << "asked once, still waited for";

    // The answer is put into the message byte for byte and handed to the dispatcher as if it had
    // arrived from player 0. Applying it must both end the waiting and open the window, without a
    // further call by the test.
    MercenaryOfferMsg answer{0, 1, offer};
    GameMsgRec rec{};
    rec.nId = MSG_MERCENARY_OFFER;
    rec.nPlayer = 0;
    std::memcpy(rec.abPayload, &answer, sizeof answer);
    ASSERT_EQ(dispatchMessage(&rec, sizeof answer), MsgVerdict::Apply);
    EXPECT_FALSE(mercenaryOfferAwaited());
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 230u);
    EXPECT_EQ(label(14), std::string("They ask ") + formatMoney(60) + ".");
}

TEST_F(MercenaryWindow, AFreeOfferDeclinedChangesNothing) {
    // The price is changed before the offer is noted, so the noted offer and the one in the window
    // agree. A price of 0 also selects other wording and leaves the treasury line empty.
    offer.nPrice = 0;
    noteMercenaryOffer(offer);
    mercenaryOfferOpen(offer);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 230u);
    EXPECT_EQ(label(11), "Mercenaries, tired of war,");
    EXPECT_EQ(label(16), "") << "no treasury line for a free band";
    const int armies = g.nArmy;
    clickControl(18);
    EXPECT_NE(gDialogStack.xGetCurrentId(), 230u);
    EXPECT_EQ(g.nArmy, armies);
    EXPECT_EQ(g.Side[0].nGold, 500);
}

} // namespace

namespace {

// Side 0 has just won a city of side 1: the city is its own, with no production, two slots of
// side 1's types (pillage gold) or two of its own types, and a gather-gold quest of its hero or
// none.
class CaptureWindow : public WarWindows {
protected:
    // The kind of slots decides which choices the window offers. Production that side 0 cannot use
    // can be pillaged or sacked for gold, usable production cannot be pillaged, and a city without
    // slots yields no gold from either.
    enum Slots { kNoSlots, kUnusable, kUsable };
    // Builds the moment after the battle by hand and opens the window on it. The owner changes
    // first and the production is written afterwards, so the slots hold exactly what the case asks
    // for, whatever the change of owner does to them.
    void capture(Slots slots, bool goldQuest) {
        city = cityOf(1);
        ASSERT_GE(city, 0);
        CityRec& c = g.City[city];
        c.nLevel = 2;
        setCityOwner(city, 0);
        std::memset(c.szProd, 0, sizeof c.szProd);
        std::memset(c.bProdFlag, 0, sizeof c.bProdFlag);
        for (int k = 0; k < 2 && slots != kNoSlots; ++k) {
            // The slots get types 2 and 3 of side 1 when they are to be unusable, or types 2 and 3
            // of side 0 when they are to be usable. The pillage test later expects the name of
            // side 1's type 2 as the first one lost.
            const ArmyTypeRec& t = g.ArmyType[slots == kUnusable ? 1 : 0][k + 2];
            std::memcpy(c.szProd[k], t.szFile, sizeof c.szProd[k]);
            c.bProdFlag[k] = slots == kUsable ? 1 : 0;
        }
        const int16_t hero = heroOf(0);
        ASSERT_GT(hero, 0);
        // The conquering hero is the selected leader, the holder of the quest and the one living
        // attacker in the battle record. These must be the same army for the window to connect the
        // city with the hero's quest.
        gSelection[0].nLeader = gSelection[0].nHeroArmy = static_cast<uint16_t>(hero);
        g.Quest[0] = QuestRec{};
        if (goldQuest) {
            g.Quest[0].bActive = 1;
            g.Quest[0].nArmy = static_cast<uint16_t>(hero);
            // Kind 3 is the gather-gold quest, which makes pillaging the hinted choice.
            g.Quest[0].nKind = 3;
        }
        battle = BattleRec{};
        battle.nAttackSide = 0;
        battle.nDefendSide = 1;
        battle.nCity = city;
        battle.nAttackers = 1;
        battle.Attacker[0].nArmy = static_cast<uint16_t>(hero);
        battle.Attacker[0].nSlot = kHeroSlot;
        battle.Attacker[0].bAlive = 1;
        log = BattleLogRec{};
        log.nResult = 1;
        log.nCity = city;
        cityCapturedOpen(battle, log);
        ASSERT_EQ(gDialogStack.xGetCurrentId(), 227u);
    }
    int16_t city = -1;
    BattleRec battle{};
    BattleLogRec log{};
};

TEST_F(CaptureWindow, EnterTakesTheHintedChoiceOnlyWhenItsButtonIsEnabled) {
    struct Case {
        Slots slots;
        // With unusable slots and the quest, pillaging is both hinted and enabled, so Enter takes
        // it and the level falls from 2 to 1. With usable slots the hint stands but its button is
        // disabled, and without the quest there is no hint. In both of those cases Enter keeps the
        // city at level 2 and goes on to its production.
        bool goldQuest, pillaged;
    } const cases[] = {{kUnusable, true, true}, {kUsable, true, false}, {kUnusable, false, false}};
    for (const Case& k : cases) {
        // Each case changes the city, the gold and the window stack, so the scenario is loaded
        // anew for it in addition to the setup that googletest did for the test as a whole.
        SetUp();
        capture(k.slots, k.goldQuest);
        EXPECT_EQ(enabled(8), k.slots == kUnusable);
        EXPECT_EQ(label(12), k.goldQuest ? "Your Quest!" : "");
        EXPECT_FALSE(enabled(10)) << "razing is off";
        const int16_t gold = g.Side[0].nGold;
        key(13);
        EXPECT_EQ(g.City[city].nLevel, k.pillaged ? 1 : 2) << k.slots << k.goldQuest;
        EXPECT_EQ(g.City[city].nOwner, 0);
        EXPECT_EQ(g.Side[0].nGold > gold, k.pillaged);
        EXPECT_EQ(gDialogStack.xGetCurrentId(), k.pillaged ? 228u : kProductionList)
            << "the result, else the city's production";
        TearDown();
    }
}

TEST_F(CaptureWindow, PillageAndSackShowWhatWasTakenAndLost) {
    struct Case {
        int32_t button;
        const char* heading;
        const char* done;
        const char* kept;
    } const cases[] = {{8, "Pillage", " has been pillaged", "and now 0 units remain"},
                       {9, "Sack", " has been sacked", "and now 0 units remain"}};
    for (const Case& k : cases) {
        SetUp();
        capture(kUnusable, false);
        const std::string name(g.City[city].szName, strnlen(g.City[city].szName, 32));
        if (k.button == 8) shot("city_capture.bmp");
        // Taken before the click, because pillage and sack remove the production the gold is
        // reckoned from. The amount comes from the rules' own functions, so this test checks what
        // the window tells and leaves the size of the sum to the rules.
        const uint16_t expected = k.button == 8 ? calcPillageGold(city) : calcSackGold(city);
        ASSERT_GT(expected, 0);
        clickControl(k.button);
        ASSERT_EQ(gDialogStack.xGetCurrentId(), 228u) << k.heading;
        EXPECT_EQ(label(19), k.heading);
        EXPECT_EQ(label(15), name + k.done);
        EXPECT_EQ(label(16), std::string("for ") + formatMoney(expected) + "!");
        EXPECT_EQ(label(17), "Ability to produce 2 units has been lost");
        EXPECT_EQ(label(18), k.kept);
        const std::string lost(g.ArmyType[1][2].szName, strnlen(g.ArmyType[1][2].szName, 16));
        EXPECT_EQ(label(7), lost);
        EXPECT_EQ(label(9), "") << "two slots lost, the other two lines stay empty";
        if (k.button == 9) shot("plunder_result.bmp");
        clickControl(1);
        EXPECT_EQ(gDialogStack.xGetCurrentId(), kProductionList) << "then what the city builds";
        TearDown();
    }
}

TEST_F(CaptureWindow, RazingNeedsTheOptionAndLeavesANeutralRuin) {
    // The option has to be set before `capture`, because `capture` already opens the window that
    // decides which buttons are enabled.
    optRazing.set(g.Options, 1);
    capture(kNoSlots, false);
    ASSERT_TRUE(enabled(10));
    EXPECT_FALSE(enabled(8));
    EXPECT_FALSE(enabled(9)) << "no gold in a sack of nothing";
    clickControl(10);
    EXPECT_EQ(g.City[city].nLevel, 0);
    EXPECT_EQ(g.City[city].nOwner, kNeutralSide);
    EXPECT_EQ(gDialogStack.xGetCurrentId(), 7u);
}

} // namespace

namespace {

// Side 0 holds the first four cities; the mini-map points of a city for the pointer.
class VectoringWindow : public WarWindows {
protected:
    // Lines left by the scenario are removed, with -1 meaning that a city sends its armies
    // nowhere. The first four cities then go to side 0, so the tests can use the numbers 0 to 3
    // both as origins and as targets.
    void SetUp() override {
        WarWindows::SetUp();
        ASSERT_GE(g.nCity, 4);
        for (int16_t c = 0; c < g.nCity; ++c) {
            g.City[c].nVectorTo = -1;
            if (c < 4) g.City[c].nOwner = 0;
        }
    }
    // Gives the screen point of the middle of a city's cell on a mini-map of 200 by 250. The added
    // 100 and 125 are half a cell before the division: on a map 100 cells wide, column 10 gives
    // (2000 + 100) / 100 = 21. The origin is already added, so the result goes straight to
    // `button` or the mouse calls.
    static void point(int16_t city, int32_t control, int32_t* x, int32_t* y) {
        const xcControl* c = gDialogStack.xFindControl(control);
        ASSERT_NE(c, nullptr);
        *x = c->x1 + (g.City[city].nX * 200 + 100) / gMapHeader.nWidth;
        *y = c->y1 + (g.City[city].nY * 250 + 125) / gMapHeader.nHeight;
        screen(*x, *y);
    }
    // Leaves the button down, so a drag or a release can follow. The map is control 3 in the
    // vectoring window and control 5 in the window for a group, which is why the id can be given.
    static void press(int16_t city, int32_t control = 3) {
        int32_t x, y;
        point(city, control, &x, &y);
        gInput.xOnMouseMove(x, y, 0);
        button(false, true, x, y);
    }
    // Moves the pointer with 1 as the last argument, where a move without a button passes 0. The
    // line is updated by events, so they are handled before the caller looks at the target.
    static void dragTo(int16_t city) {
        int32_t x, y;
        point(city, 3, &x, &y);
        gInput.xOnMouseMove(x, y, 1);
        pump();
    }
    static void release(int16_t city) {
        int32_t x, y;
        point(city, 3, &x, &y);
        gInput.xOnMouseMove(x, y, 1);
        button(false, false, x, y);
    }
    static int8_t target(int16_t city) { return g.City[city].nVectorTo; }
};

TEST_F(VectoringWindow, ALineFollowsThePointerAndStaysWhereItIsReleased) {
    vectoringOpen();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 26u);
    EXPECT_FALSE(enabled(7)) << "nothing to clear";
    EXPECT_FALSE(enabled(8));
    press(0);
    dragTo(1);
    EXPECT_EQ(target(0), 1) << "the line follows the pointer";
    dragTo(2);
    release(2);
    EXPECT_EQ(target(0), 2);
    // City 1 was touched during the drag, but it neither keeps the line nor gets one of its own.
    EXPECT_EQ(target(1), -1);
    EXPECT_TRUE(enabled(7));
    shot("vectoring.bmp");
    int32_t x, y;
    // The point is taken while the vectoring window is still on top. It is in screen coordinates,
    // so the same point serves for the release, although the help popup is the top window by then.
    point(0, 3, &x, &y);
    button(true, true, x, y);
    EXPECT_NE(gDialogStack.xGetCurrentId(), 26u) << "the help popup";
    button(true, false, x, y);
    EXPECT_EQ(gDialogStack.xGetCurrentId(), 26u) << "the release closes the popup";
    EXPECT_EQ(target(0), 2) << "a right press asks for help and changes nothing";
    press(0);
    EXPECT_EQ(target(0), -1) << "a press clears the line";
    release(0);
    EXPECT_EQ(target(0), -1);
}

TEST_F(VectoringWindow, MoveAllSendsEveryLineToOneCityToAnother) {
    // Three cities send to city 0 before the window opens, so that both the clear and the move
    // button have something to work on from the start.
    g.City[1].nVectorTo = 0;
    g.City[3].nVectorTo = 0;
    g.City[2].nVectorTo = 0;
    vectoringOpen();
    ASSERT_TRUE(enabled(8));
    clickControl(8);
    EXPECT_EQ(gVectorRedirect, 1);
    // In this mode the first city pressed names the target whose lines are to be moved, and the
    // second names the new target. Cities 1 and 3 change from 0 to 2, while city 2 would end up
    // sending to itself and so loses its line.
    press(0);
    release(0);
    press(2);
    release(2);
    EXPECT_EQ(target(1), 2);
    EXPECT_EQ(target(3), 2);
    EXPECT_EQ(target(2), -1) << "never to itself";
    EXPECT_EQ(gVectorRedirect, 0) << "the mode ends with the move";
    clickControl(7);
    for (int16_t c = 0; c < 4; ++c) EXPECT_EQ(target(c), -1) << c;
    EXPECT_FALSE(enabled(7));
}

TEST_F(VectoringWindow, AGroupGoesToThePickedCityButNeverBackToItsOrigin) {
    const int16_t army = heroOf(0);
    ASSERT_GT(army, 0);
    // The army is moved by writing its position, and the selection is made by hand to hold just
    // this army. The map's occupancy does not follow such writes, so it is rebuilt before the
    // window is opened.
    g.Army[army].nX = g.City[0].nX;
    g.Army[army].nY = g.City[0].nY;
    gSelection[0] = SelectionRec{};
    gSelection[0].nLeader = gSelection[0].nHeroArmy = gSelection[0].nArmy[0] = static_cast<uint16_t>(army);
    gSelection[0].nCount = 1;
    rebuildMapOccupancy();
    vectorGroupOpen(500, 400);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 319u);
    press(0, 5);
    EXPECT_NE(gDialogStack.xGetCurrentId(), 319u);
    EXPECT_EQ(g.Army[army].nX, g.City[0].nX) << "not to its own city";
    vectorGroupOpen(-1, -1);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 319u);
    shot("vector_group.bmp");
    press(3, 5);
    // An army on its way stands on no cell and has a mark in place of its position. The field is
    // signed, so the mark would read as -2, and it is converted before the comparison.
    EXPECT_EQ(uint16_t(g.Army[army].nX), 0xFFFEu);
    EXPECT_EQ(g.Army[army].nToCity, 3);
}

} // namespace

namespace {

TEST_F(WarWindows, AMedalNoticeNamesTheArmyTypeAndClosesOnOk) {
    const int16_t army = firstStandardArmy(0);
    ASSERT_GT(army, 0);
    // The notice is a flag and an army number for each side. Showing it clears the flag, so the
    // same promotion is not announced a second time.
    g.bAdvanceNotice[0] = 1;
    g.nAdvancedArmy[0] = static_cast<uint16_t>(army);
    // The seed is read before the window opens and again after it. If the window drew even one
    // number from the shared dice, the two would differ, and so would the later rolls of machines
    // that did not show it.
    const uint32_t dice = xGetRandomSeed();
    ASSERT_TRUE(checkArmyAdvancedNotice());
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 293u);
    EXPECT_EQ(xGetRandomSeed(), dice) << "a window of one machine never rolls the shared dice";
    EXPECT_EQ(g.bAdvanceNotice[0], 0);
    const ArmyTypeRec& t = g.ArmyType[0][armySlot(g.Army[army])];
    EXPECT_EQ(label(4), "Your " + std::string(t.szName, strnlen(t.szName, 16)) + " fought bravely");
    EXPECT_FALSE(label(3).empty());
    shot("army_advance.bmp");
    clickControl(6);
    EXPECT_NE(gDialogStack.xGetCurrentId(), 293u);
}

} // namespace

namespace {

// Every bonus terrain an army type or hero class names (other than the city and the open field the
// game words itself) has its record, so its name can be shown.
TEST_F(WarWindows, EveryBonusTerrainTheTypesNameHasItsRecord) {
    const std::filesystem::path data = std::filesystem::path(DV3_SOURCE_DIR) / "data";
    int names = 0;
    for (const char* kind : {"army", "hero"})
        for (const auto& entry : std::filesystem::directory_iterator(data / kind)) {
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                if (line.rfind("bonus terrain = ", 0) != 0) continue;
                // The key with its equals sign and both spaces is 16 characters long, so the rest
                // of the line is the terrain's name. It must match the name of the record file in
                // the built folder exactly.
                const std::string name = line.substr(16);
                if (name == "CITY" || name == "FIELD") continue;
                // Counts the names that were really checked. Without the check at the end, a
                // changed key in the data files would let the test pass after looking at nothing.
                ++names;
                const std::filesystem::path stt = folder->host("TERRAIN/SUBTYPE/" + name + ".STT");
                ASSERT_TRUE(std::filesystem::exists(stt)) << entry.path().filename() << ": " << name;
                EXPECT_EQ(std::filesystem::file_size(stt), 41u) << name;
            }
        }
    EXPECT_GT(names, 0);
}

} // namespace

namespace {

// Side 0's hero has done a gold quest of category 4 (a computer side's, now a person's): the window
// draws from the category 1 tables.
class QuestRewardWindow : public WarWindows {
protected:
    void SetUp() override {
        WarWindows::SetUp();
        hero = heroOf(0);
        ASSERT_GT(hero, 0);
        // An active quest of this hero, of kind 3 and with category 4 in the last field. The
        // status of 1 on the next line marks it as finished, which is what the report looks for.
        g.Quest[0] = QuestRec{1, 0, static_cast<uint16_t>(hero), 3, 0, 0, 700, 0, 4};
        g.nQuestStatus[0] = 1;
        // The rewards are drawn at random, so a fixed seed makes each run offer the same three.
        xSetRandomSeed(77);
    }
    int16_t hero = 0;
};

TEST_F(QuestRewardWindow, ThePlayerTakesOneOfThreeRewardsOfDifferentKinds) {
    ASSERT_TRUE(reportQuestResult());
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 45u);
    const std::string name(g.Hero[armyHeroIndex(g.Army[hero])].szName);
    EXPECT_EQ(label(4), name + " has finished the quest!");
    std::set<std::string> lines;
    // The three reward lines are labels 5 to 7 and the button of each has the id of its label plus
    // 3, so 8 to 10. Button 11 takes none of them. A line of "-" would mean that no reward could
    // be drawn for it.
    for (int id = 5; id <= 7; ++id) {
        EXPECT_NE(label(id), "-") << id;
        lines.insert(label(id));
        EXPECT_TRUE(enabled(id + 3));
    }
    EXPECT_EQ(lines.size(), 3u) << "three kinds, three lines";
    shot("quest_reward.bmp");
    EXPECT_EQ(g.Quest[0].bActive, 0) << "the quest is cleared as the window opens";
    // The hook is a lambda without captures, and such a lambda can reach a static variable but not
    // an ordinary local one. The impossible values assigned next make it plain if no reward
    // message was ever applied.
    static QuestRewardRec given{};
    given = QuestRewardRec{99, 0, 0, 99};
    setMessageAppliedHook([](const MsgIn& in) {
        // The reward record starts two bytes into the payload of the message, so the copy begins
        // there.
        if (in.nId == MSG_QUEST_REWARD) std::memcpy(&given, in.abPayload + 2, sizeof given);
    });
    // The text must be read before the click, as the window and its labels are gone afterwards. It
    // is compared with the description of the reward that the message really carried, which shows
    // that line and reward belong together.
    const std::string first = label(5);
    clickControl(8);
    setMessageAppliedHook(nullptr);
    EXPECT_NE(gDialogStack.xGetCurrentId(), 45u);
    EXPECT_EQ(given.nCategory, 1);
    char line[80];
    describeReward(1, &given, line, sizeof line);
    EXPECT_EQ(first, line) << "the reward of the first line was given";
    ASSERT_FALSE(reportQuestResult()) << "given once";
}

TEST_F(QuestRewardWindow, NoneGivesNothingButTheQuestsExperience) {
    int experience = 0;
    // The lambda in place of the experience service cannot capture the local counter, so it
    // reaches it through this static pointer. The pointer is set on each run, before anything can
    // call the service.
    static int* counter = nullptr;
    counter = &experience;
    gWarServices.addHeroExperience = [](int16_t, int16_t amount) { *counter += amount; };
    ASSERT_TRUE(reportQuestResult());
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 45u);
    const int16_t gold = g.Side[0].nGold;
    clickControl(11);
    gWarServices.addHeroExperience = nullptr;
    EXPECT_NE(gDialogStack.xGetCurrentId(), 45u);
    EXPECT_EQ(g.Side[0].nGold, gold);
    EXPECT_EQ(experience, 7) << "category 1's experience";
}

// A hero of side 0 on a Kaldmere ruin with a guardian he always beats, on the virtual clock; each
// sound of the story notes when it played and the lines shown then.
class RuinSearchWindow : public WarWindows {
protected:
    struct Heard {
        int16_t effect;
        uint32_t at;
        std::string guardianLine, outcome;
        bool okEnabled;
    };
    // Static, so that the sound hook, a lambda without captures, can add to it. SetUp empties it
    // for each test.
    static inline std::vector<Heard> heard;

    void SetUp() override {
        WarWindows::SetUp();
        hero = heroOf(0);
        ASSERT_GT(hero, 0);
        // Takes the first ruin that has a guardian, as the condition on `ruin` ends the loop at
        // the first hit. Strength 0 then makes the hero's victory certain, and a test that wants
        // him slain raises it again.
        for (int16_t i = 0; i < g.nRuin && ruin < 0; ++i)
            if (g.Ruin[i].nGuardian >= 0) ruin = i;
        ASSERT_GE(ruin, 0);
        RuinRec& r = g.Ruin[ruin];
        r.bExplored = 0;
        g.Guardian[r.nGuardian].nStrength = 0;
        g.Army[hero].nX = r.nX;
        g.Army[hero].nY = r.nY;
        // The hero was put on the ruin by writing his position, so the occupancy is rebuilt before
        // he is selected there. The search starts from the selected stack.
        rebuildMapOccupancy();
        msgSelectStack(0, hero, false, false, false, true);
        gTurnSequencer.nTurn = 1;
        heard.clear();
        gWarServices.playSoundEffect = [](int16_t effect, int16_t) {
            // The state is noted at the moment of the sound, inside the search call. Labels 4 and
            // 5 and button 6 show what a player sees then, which could no longer be checked once
            // the search has returned with the whole story told.
            heard.push_back({effect, platform::msClock(), label(4), label(5), enabled(6)});
        };
        // On the virtual clock the pauses of the story take no real time and have exact lengths.
        // It starts at 5000 and not at 0, so the tests measure from the time they read before the
        // search.
        platform::setVirtualClock(true, 5000);
    }
    void TearDown() override {
        // The clock and the sound service are put back before the base class closes the windows,
        // so neither affects the following tests.
        platform::setVirtualClock(false);
        gWarServices.playSoundEffect = nullptr;
        WarWindows::TearDown();
    }
    std::string heroName() const { return g.Hero[armyHeroIndex(g.Army[hero])].szName; }
    int16_t hero = 0, ruin = -1;
};

TEST_F(RuinSearchWindow, TheStoryIsToldLineByLineAndOkWaitsForItsEnd) {
    g.Ruin[ruin].nPrize = PRIZE_GOLD;
    const int32_t gold = g.Side[0].nGold;
    const uint32_t start = platform::msClock();
    searchRuinAtStack();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 24u);
    const std::string guardian = g.Guardian[g.Ruin[ruin].nGuardian].szName;
    // The story makes two sounds: effect 5 for the encounter, and then 6 for a victory or 7 for a
    // defeat. The prize one second later has none, so its time is taken from the clock after the
    // call.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].effect, 5);
    EXPECT_EQ(heard[0].at - start, 0u) << "the ruin's name at once";
    EXPECT_EQ(heard[0].outcome, "");
    EXPECT_EQ(heard[1].effect, 6);
    EXPECT_EQ(heard[1].at - start, 1000u) << "the victory a second after the encounter";
    EXPECT_NE(heard[1].guardianLine.find(guardian + "..."), std::string::npos);
    EXPECT_EQ(heard[1].outcome, "...and is victorious!");
    EXPECT_FALSE(heard[1].okEnabled) << "OK waits for the whole story";
    EXPECT_EQ(platform::msClock() - start, 2000u) << "and the prize a second later";
    EXPECT_EQ(label(1), std::string(g.Ruin[ruin].szName));
    EXPECT_EQ(label(3), heroName() + " encounters");
    EXPECT_EQ(label(7), heroName() + " finds");
    const int32_t found = g.Side[0].nGold - gold;
    EXPECT_GE(found, 503);
    EXPECT_EQ(label(8), std::string(formatMoney(found)) + "!");
    EXPECT_TRUE(enabled(6));
    EXPECT_EQ(g.Ruin[ruin].bExplored, 1);
    shot("ruin_search.bmp");
    clickControl(6);
    EXPECT_NE(gDialogStack.xGetCurrentId(), 24u);
}

TEST_F(RuinSearchWindow, ASlainHeroIsToldOfAndTheRuinKeepsItsPrize) {
    g.Ruin[ruin].nPrize = PRIZE_GOLD;
    // Replaces the strength of 0 from SetUp, so that the hero loses. The prize is set all the
    // same, to show that a defeat tells nothing of it and leaves the ruin unexplored.
    g.Guardian[g.Ruin[ruin].nGuardian].nStrength = 60;
    const uint32_t start = platform::msClock();
    searchRuinAtStack();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 24u);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].effect, 7);
    EXPECT_EQ(heard[1].outcome, "...and is slain by it!");
    EXPECT_EQ(platform::msClock() - start, 2000u);
    EXPECT_EQ(label(7), "") << "no prize is told";
    EXPECT_TRUE(enabled(6));
    EXPECT_FALSE(armyInUse(g.Army[hero]));
    EXPECT_EQ(g.Ruin[ruin].bExplored, 0);
    shot("ruin_search_slain.bmp");
}

TEST_F(RuinSearchWindow, ASageOffersHisGiftsAndAcceptWaitsForARow) {
    g.Ruin[ruin].nPrize = PRIZE_SAGE;
    int16_t other = ruin == 0 ? 1 : 0;
    RuinRec& near = g.Ruin[other];
    // A second ruin is placed three columns from the first, hidden, unexplored and with gold in
    // it. This is what lets the Sage offer a rich ruin beside his gem.
    near.nX = int16_t(g.Ruin[ruin].nX + 3);
    near.nY = g.Ruin[ruin].nY;
    near.bHidden = 1;
    near.bExplored = 0;
    near.nPrize = PRIZE_GOLD;
    const uint32_t start = platform::msClock();
    searchRuinAtStack();
    // The encounter and its outcome take a second each, as in the other searches, and the message
    // about the Sage stands for two more before his own window opens.
    EXPECT_EQ(platform::msClock() - start, 4000u) << "the Sage found, two seconds, then his window";
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 57u);
    const int16_t gem = sageGemOf(0);
    EXPECT_GE(gem, 701);
    EXPECT_TRUE(enabled(10)) << "a rich ruin lies near";
    EXPECT_FALSE(enabled(11)) << "no hidden map";
    EXPECT_TRUE(enabled(1)) << "the gem's row is chosen";
    shot("sage_gem.bmp");
    // Choosing the row of the ruins takes the choice away from the gem, and accepting has to wait
    // until a certain ruin is picked. Going back to the gem's row makes the choice complete again,
    // and accepting then pays out the gem's value.
    clickControl(10);
    EXPECT_FALSE(enabled(1)) << "no ruin chosen yet";
    shot("sage_ruins.bmp");
    clickControl(9);
    const int32_t gold = g.Side[0].nGold;
    clickControl(1);
    EXPECT_NE(gDialogStack.xGetCurrentId(), 57u);
    EXPECT_EQ(g.Side[0].nGold, gold + gem);
}

} // namespace

namespace {

// An army of a side's type slot on a cell; 0 when no record is free.
int16_t placeArmy(int16_t side, int16_t slot, int16_t x, int16_t y) {
    // Takes the first free record from 1 on, since 0 is the answer for a full table. The record is
    // cleared before its fields are set, so nothing of a former army stays in it.
    for (int16_t i = 1; i < kMaxArmies; ++i) {
        if (armyInUse(g.Army[i])) continue;
        ArmyRec& a = g.Army[i];
        a = ArmyRec{};
        const ArmyTypeRec& t = g.ArmyType[side][slot];
        armySlot.set(a, slot);
        armySide.set(a, side);
        armyStrength.set(a, t.nStrength);
        armyHits.set(a, t.nHits);
        armyMaxMoves.set(a, t.nMoves);
        armyMovesLeft.set(a, t.nMoves);
        armyInUse.set(a, 1);
        a.nX = x;
        a.nY = y;
        a.nDestX = a.nDestY = kNoDestination;
        // The count has to lie above the highest record in use, because the searches stop there.
        // With a count of 12, taking record 12 raises it to 13, while filling a gap at record 5
        // leaves it alone.
        if (i >= g.nArmy) g.nArmy = static_cast<int16_t>(i + 1);
        return i;
    }
    return 0;
}

// Three armies of side 0 on a free cell, none grouped, the first selected: the army bar holds three.
struct StackOfThree {
    int16_t x, y;
    std::vector<int16_t> army;
    // Puts one army each of type slots 0, 1 and 2 on the cell and selects the first. The selection
    // is what fills the army bar, and the popups and the stack dialog take their rows from that
    // bar.
    StackOfThree(int16_t cx, int16_t cy) : x(cx), y(cy) {
        for (int16_t slot : {0, 1, 2}) army.push_back(placeArmy(0, slot, x, y));
        msgSelectStack(0, army[0], false, false, true, false);
    }
};

TEST_F(WarWindows, TheStackDialogRegroupsTheCellsArmiesOnlyOnOk) {
    const int16_t city = cityOf(0);
    ASSERT_GE(city, 0);
    // Three columns to the right of the city's position lies outside the city, so the cell holds
    // just the armies placed here.
    const StackOfThree s(static_cast<int16_t>(g.City[city].nX + 3), g.City[city].nY);
    ASSERT_EQ(gArmyBar.nCount, 3);
    stackDialogOpen();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), uint32_t(kStackDialogList));
    const ArmyBarRec* rows = stackDialogRows();
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->nCount, 3);
    EXPECT_FALSE(label(9).empty());
    EXPECT_FALSE(label(11).empty());
    EXPECT_EQ(label(12), "");
    EXPECT_TRUE(enabled(83));
    // The buttons that take a row in or out start at id 65, so 68 belongs to a fourth row, which a
    // stack of three does not have. Button 83 groups all rows, 81 is OK and 82 is Cancel.
    EXPECT_FALSE(enabled(68)) << "no fourth row";
    shot("stack_dialog.bmp");

    clickControl(83); // every row into one group, all selected
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(rows->bSelected[i]);
    // The dialog works on its own copy of the rows. The armies in the game keep group 0, meaning
    // none, until OK sends the new arrangement.
    EXPECT_EQ(g.Army[s.army[1]].nGroup, 0) << "nothing changes before OK";
    shot("stack_dialog_grouped.bmp");
    clickControl(81);
    EXPECT_EQ(gDialogStack.nCount, 0);
    const uint8_t group = g.Army[s.army[0]].nGroup;
    EXPECT_GE(group, 2);
    for (int16_t a : s.army) EXPECT_EQ(g.Army[a].nGroup, group);
    EXPECT_EQ(gSelection[0].nCount, 3);
}

TEST_F(WarWindows, TheStackDialogsCancelSendsNothingAndABattleThereClosesItWhenUncovered) {
    const int16_t city = cityOf(0);
    ASSERT_GE(city, 0);
    const StackOfThree s(static_cast<int16_t>(g.City[city].nX + 3), g.City[city].nY);
    stackDialogOpen();
    clickControl(65 + 1); // row 1 joins
    clickControl(82);
    EXPECT_EQ(gDialogStack.nCount, 0);
    for (int16_t a : s.army) EXPECT_EQ(g.Army[a].nGroup, 0);

    stackDialogOpen();
    ASSERT_EQ(gDialogStack.nCount, 1);
    stackDialogOnTileChanged(static_cast<int16_t>(s.x + 1), s.y); // another cell
    EXPECT_EQ(gDialogStack.nCount, 1);
    ASSERT_EQ(gDialogStack.xOpenDialog(1, nullptr, nullptr, nullptr, nullptr, nullptr, -1, -1, -1, false), 0);
    // The battle is on the dialog's own cell, but another window lies over it, so both stay open
    // for now. When the upper one closes, the dialog closes with it and the count goes from 2
    // straight to 0.
    stackDialogOnTileChanged(s.x, s.y); // covered: waits
    EXPECT_EQ(gDialogStack.nCount, 2);
    gDialogStack.xCloseDialog();
    EXPECT_EQ(gDialogStack.nCount, 0);
}

} // namespace

namespace {

// Each help text of the army menu replaces the last inside the popup, and closing the popup leaves
// the screen as it was under it.
TEST_F(WarWindows, TheArmyMenusHelpLineStaysInsideItAndClosingRestoresTheScreen) {
    const int16_t city = cityOf(0);
    ASSERT_GE(city, 0);
    const StackOfThree s(static_cast<int16_t>(g.City[city].nX + 3), g.City[city].nY);
    gDialogStack.xDrawDirty();
    // Copies the whole picture, row by row with the full pitch. Pending drawing is done before the
    // first copy, so the later comparison sees nothing but what the popup left behind. Within this
    // test the name hides the fixture's function for coordinates.
    const auto screen = [] {
        const uint8_t* px = platform::display().pixels();
        return std::vector<uint8_t>(px, px + platform::display().pitch() * gScreenHeight);
    };
    const std::vector<uint8_t> before = screen();
    armyMenuOpen(400, 300);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), uint32_t(kArmyMenuList));
    const auto* window = dynamic_cast<const xcModalDialog*>(gDialogStack.xGetControls());
    ASSERT_NE(window, nullptr);
    // The centres are gathered first and visited afterwards, so hovering, which changes the help
    // label, does not happen in the middle of the walk over the controls.
    std::vector<std::pair<int32_t, int32_t>> centres;
    gDialogStack.xGetControls()->xForEach([&](xcControl* c) {
        if (dynamic_cast<xcActiveControl*>(c)) centres.emplace_back((c->x1 + c->x2) / 2, (c->y1 + c->y2) / 2);
    });
    ASSERT_GE(centres.size(), 8u);
    for (const auto& [x, y] : centres) {
        gDialogStack.xHover(x, y, 0);
        // The help line is looked up again after each hover, since its text and extent depend on
        // the control under the pointer. Controls without a help text leave it empty and are
        // passed over.
        const auto* help = dynamic_cast<const xcLabel*>(gDialogStack.xFindControl(18));
        ASSERT_NE(help, nullptr);
        if (!help->szText[0]) continue;
        EXPECT_GE(help->xLeft(), 0) << help->szText;
        EXPECT_LT(std::max(help->x1, help->x2), window->nWidth) << help->szText;
    }
    key(27);
    ASSERT_EQ(gDialogStack.nCount, 0);
    EXPECT_TRUE(screen() == before) << "pieces of the popup left on the map";
}

TEST_F(WarWindows, TheArmyMenuAndTheInformationPopupsShowTheStack) {
    const int16_t city = cityOf(0);
    ASSERT_GE(city, 0);
    const StackOfThree s(static_cast<int16_t>(g.City[city].nX + 3), g.City[city].nY);
    optSpells.set(g.Options, 1);
    armyMenuOpen(400, 300);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), uint32_t(kArmyMenuList));
    EXPECT_TRUE(enabled(9)) << "the stack dialog";
    EXPECT_TRUE(enabled(16)) << "map information, always";
    EXPECT_FALSE(enabled(12)) << "no hero: no search";
    EXPECT_TRUE(enabled(20)) << "View Spells with the spells rule";
    EXPECT_EQ(label(21).rfind("Group Move: ", 0), 0u);
    shot("army_menu.bmp");
    key(27);
    EXPECT_EQ(gDialogStack.nCount, 0);

    armyInfoOpen(400, 300, 1);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), uint32_t(kArmyInfoList));
    // Slot 1 of the army bar gives the army, the army gives its type slot, and the type gives the
    // name. The popup must follow the same path and not show the selected army of slot 0.
    EXPECT_EQ(label(2), std::string(g.ArmyType[0][armySlot(g.Army[gArmyBar.nArmy[1]])].szName));
    EXPECT_TRUE(enabled(9)) << "add: the slot is not selected";
    EXPECT_FALSE(enabled(10));
    shot("army_info.bmp");
    key(27);

    const int16_t hero = heroOf(0);
    ASSERT_GT(hero, 0);
    HeroRec& h = g.Hero[armyHeroIndex(g.Army[hero])];
    h.Bonus[0] = BonusRec{BONUS_LEADERSHIP, 2, 0, {}};
    h.Bonus[1] = BonusRec{BONUS_SIEGE, 1, 0, {}};
    // The level is counted from 0 in the record, so 12 lies beyond a table of ten. The window must
    // stop at the last entry and show "Level 10", with the text for a hero who can rise no
    // further.
    heroLevel.set(h, 12); // a level past the class's tables reads as the last
    msgSelectStack(0, hero, false, false, true, false);
    armyInfoOpen(-1, -1, 0);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), uint32_t(kHeroInfoList));
    // Siege stands second among the bonuses but takes the first line, as Leadership is left out of
    // the lines altogether.
    EXPECT_EQ(label(13), "siege +1");
    EXPECT_EQ(label(14), "") << "Leadership shows as a badge, not a line";
    EXPECT_EQ(label(9), "Highest level reached");
    EXPECT_EQ(label(10).rfind("Level 10: ", 0), 0u);
    shot("hero_info.bmp");
    key(27);

    unitInfoShowArmyType(300, 200, 0, 0);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), uint32_t(kUnitInfoList));
    EXPECT_EQ(label(1), std::string(g.ArmyType[0][0].szName));
    shot("unit_info.bmp");
    key(27);
    EXPECT_EQ(gDialogStack.nCount, 0);
}

} // namespace

namespace {

// A release of the left button at a point of the top window that no control takes.
void releaseAt(int32_t x, int32_t y) {
    x += gDialogStack.nOriginX;
    y += gDialogStack.nOriginY;
    xcEvent ev;
    ev.xSet(xk_EV_LBUTTON, 0, 0, x, y, x, y);
    // Sends the event straight to the dialog stack, past the input state and the event queue. A
    // popup that opens on a press gets the release of that press in this way, without a press of
    // its own before it.
    gDialogStack.xSendEvent(ev);
}

void releaseOn(int32_t id) {
    const xcControl* c = gDialogStack.xFindControl(id);
    ASSERT_NE(c, nullptr) << id;
    releaseAt((c->x1 + c->x2) / 2, (c->y1 + c->y2) / 2);
}

TEST_F(WarWindows, AnArmyPopupArmsOnTheOpeningReleaseAndRunsOnTheNext) {
    const int16_t city = cityOf(0);
    ASSERT_GE(city, 0);
    const StackOfThree s(static_cast<int16_t>(g.City[city].nX + 3), g.City[city].nY);
    // Looks for the first army in the bar that is not selected, as adding is enabled for such an
    // army alone. The check after the loop catches a stack that is selected as a whole.
    int16_t slot = 0;
    while (slot < gArmyBar.nCount && gArmyBar.bSelected[slot]) ++slot;
    ASSERT_LT(slot, gArmyBar.nCount);
    const uint16_t joining = gArmyBar.nArmy[slot];
    armyInfoOpen(300, 300, slot);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), uint32_t(kArmyInfoList));
    // A popup opens while the button is still down, so the first release belongs to the press that
    // opened it. It must run nothing even when the pointer is already on a command, and the second
    // release then does.
    releaseOn(9); // the release of the opening press only arms
    ASSERT_EQ(gDialogStack.nCount, 1);
    releaseOn(9); // add the army to the stack
    EXPECT_EQ(gDialogStack.nCount, 0);
    EXPECT_EQ(gSelection[0].nCount, 2);
    bool in = false;
    for (uint16_t a : gSelection[0].nArmy) in = in || a == joining;
    EXPECT_TRUE(in);

    gSelection[0] = SelectionRec{}; // no leader: every command off, a release on one closes
    armyInfoOpen(300, 300, slot);
    EXPECT_FALSE(enabled(9));
    releaseOn(9);
    releaseOn(9);
    EXPECT_EQ(gDialogStack.nCount, 0);
}

TEST_F(WarWindows, TheUnitPopupTakesItsValuesFromEachSource) {
    NewArmyStatsRec stats{};
    // The -1 stands where another test passes a city, so these are the values of side 0's type 1
    // without one. The popup has to show the same values as this calculation.
    ASSERT_TRUE(calcNewArmyStats(-1, 0, 1, &stats));
    unitInfoShowSlotType(-1, -1, 0, 1);
    EXPECT_EQ(gUnitInfo.nStrength, stats.nStrength);
    EXPECT_EQ(gUnitInfo.nMoves, stats.nMoves);
    EXPECT_EQ(gUnitInfo.nTurns, stats.nTurns);
    EXPECT_EQ(gUnitInfo.nPictureType, 1);
    key(27);

    unitInfoShowHeroClass(-1, -1, 0, 0, 1);
    EXPECT_EQ(label(11), "ldr +1") << "a class always lists Leadership 1";
    EXPECT_EQ(gUnitInfo.nPictureType, 17);
    key(27);

    UnitInfoRec info{};
    char line[80];
    // Each entry holds turns, upkeep and the line expected. One turn is told in the singular, and
    // with neither turns nor upkeep the line stays empty. The upkeep is joined on after a comma,
    // as the case below the loop shows.
    for (const auto& [turns, upkeep, expected] :
         {std::tuple<int16_t, int16_t, std::string>{1, 0, "1 turn"}, {3, 0, "3 turns"}, {0, 0, ""}}) {
        info.nTurns = turns;
        info.nUpkeep = upkeep;
        unitInfoTerrainLine(info, line, sizeof line);
        EXPECT_EQ(line, expected);
    }
    info.nTurns = 2;
    info.nUpkeep = 3;
    unitInfoTerrainLine(info, line, sizeof line);
    EXPECT_EQ(line, std::string("2 turns, ") + formatMoney(3) + " a turn");

    gUnitInfo = UnitInfoRec{};
    unitInfoShowArmyType(-1, -1, 0, 0);
    ASSERT_EQ(gDialogStack.nCount, 1);
    // With side -1 there is no picture to choose. The picture control is marked for drawing again,
    // so the drawing code really runs with that value while the texts must stay as they were.
    gUnitInfo.nSide = -1; // no picture, every text and badge still shown
    xMarkControlDirty(2);
    gDialogStack.xDrawDirty();
    EXPECT_EQ(label(1), std::string(g.ArmyType[0][0].szName));
    key(27);
}

} // namespace

namespace {

TEST_F(WarWindows, AStackDialogOfOneCannotGroupNorTakeItsRowOut) {
    const int16_t city = cityOf(0);
    ASSERT_GE(city, 0);
    const int16_t lone = placeArmy(0, 0, static_cast<int16_t>(g.City[city].nX + 4), g.City[city].nY);
    msgSelectStack(0, lone, false, false, true, false);
    ASSERT_EQ(gArmyBar.nCount, 1);
    stackDialogOpen();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), uint32_t(kStackDialogList));
    EXPECT_FALSE(enabled(83));
    // This would take out the only selected row and leave a stack without an army, so the click
    // must have no effect.
    clickControl(65);
    EXPECT_TRUE(stackDialogRows()->bSelected[0]) << "the only selected row stays in";
    clickControl(81); // OK without changes still sends and re-selects
    EXPECT_EQ(gDialogStack.nCount, 0);
    EXPECT_EQ(gSelection[0].nLeader, lone);

    gSelection[0] = SelectionRec{};
    stackDialogOpen(); // nothing selected: no window
    EXPECT_EQ(gDialogStack.nCount, 0);
}

} // namespace

namespace {

// Side 0's hero in its own city asks for a quest: the kinds its level allows, three errands to
// choose from, and the one taken becomes the side's quest.
TEST_F(WarWindows, AHeroInACityChoosesAQuestOfTheKindsItsLevelAllows) {
    const int16_t hero = heroOf(0), city = cityOf(0);
    ASSERT_GT(hero, 0);
    ASSERT_GE(city, 0);
    g.City[city].nLevel = 2;
    g.Army[hero].nX = g.City[city].nX;
    g.Army[hero].nY = g.City[city].nY;
    rebuildMapOccupancy();
    // The errands are drawn at random, and the fixed seed keeps the same ones on offer in each
    // run.
    xSetRandomSeed(5);
    getQuestOpen(hero);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 42u);
    EXPECT_NE(label(5).find(std::string(g.City[city].szName)), std::string::npos) << label(5);
    EXPECT_TRUE(enabled(7));
    EXPECT_TRUE(enabled(8));
    EXPECT_FALSE(enabled(9)) << "a city of level 2 has no great deeds";
    shot("get_quest.bmp");
    clickControl(7);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 43u);
    int offered = 0;
    // A line of "-" is a place for which no errand was found. Those that were found fill the
    // window from the top, so with two on offer the first two buttons are enabled and the third is
    // not.
    for (int id = 3; id <= 5; ++id) offered += label(id) != "-";
    EXPECT_GE(offered, 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(enabled(9 + i), i < offered) << i;
    shot("quest_choice.bmp");
    clickControl(9);
    EXPECT_NE(gDialogStack.xGetCurrentId(), 43u);
    EXPECT_EQ(g.Quest[0].bActive, 1);
    EXPECT_EQ(g.Quest[0].nArmy, hero);
    // The first kind, asked for with button 7, is category 0.
    EXPECT_EQ(g.Quest[0].nCategory, 0);

    // Outside any city no kind can be asked for.
    gDialogStack.xCloseAll();
    g.Army[hero].nX = static_cast<int16_t>(g.City[city].nX + 3);
    getQuestOpen(hero);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 42u);
    for (int id = 7; id <= 9; ++id) EXPECT_FALSE(enabled(id)) << id;
    EXPECT_TRUE(enabled(6));
    key(27);
}

} // namespace

namespace {

// A window point over a city on the production screen's 200 x 250 mini-map.
void productionMapPoint(int16_t city, int32_t* x, int32_t* y) {
    // The result is relative to the window, unlike that of the vectoring fixture's `point`.
    // Callers pass it through `screen` before `button`, or give it to `click`, which adds the
    // origin itself.
    const xcControl* map = gDialogStack.xFindControl(2);
    ASSERT_NE(map, nullptr);
    *x = map->x1 + (g.City[city].nX * 200 + 100) / gMapHeader.nWidth;
    *y = map->y1 + (g.City[city].nY * 250 + 125) / gMapHeader.nHeight;
}

TEST_F(WarWindows, TheProductionScreenChoosesAndStopsWhatTheCityBuilds) {
    const int16_t city = cityOf(0);
    ASSERT_GE(city, 0);
    CityRec& c = g.City[city];
    ASSERT_GE(c.nSlots, 2);
    ASSERT_TRUE(productionOpen(c.nX, c.nY, 0));
    ASSERT_EQ(gDialogStack.xGetCurrentId(), kProductionList);
    EXPECT_EQ(label(3), std::string(c.szName));
    // The slot buttons start at id 18. A city with all four slots in use has no button to check
    // here, and 18 plus 4 would be a label.
    if (c.nSlots < 4) {
        EXPECT_FALSE(enabled(18 + c.nSlots)) << "a slot beyond the city's is disabled";
    }

    clickControl(19);
    NewArmyStatsRec stats{};
    ASSERT_TRUE(calcNewArmyStats(city, 0, c.nSlotType[1], &stats));
    // `nCurSlot` receives the number of the army type and not the index of the slot that was
    // clicked. The turns come from the same calculation that the rules make for a new army of this
    // city.
    EXPECT_EQ(c.nCurSlot, c.nSlotType[1]);
    EXPECT_EQ(c.nTurnsLeft, stats.nTurns);
    EXPECT_EQ(label(13), std::to_string(stats.nTurns) + "t");
    EXPECT_EQ(label(22), std::string(g.ArmyType[0][c.nSlotType[1]].szName));
    EXPECT_TRUE(enabled(30));
    shot("production-screen.bmp");

    clickControl(30);
    EXPECT_EQ(c.nCurSlot, 0);
    // Type 0 is a valid choice, so a current slot of 0 does not by itself mean that the city is
    // idle. The turns left at 0 and the empty labels show that production has stopped.
    EXPECT_EQ(c.nTurnsLeft, 0);
    EXPECT_EQ(label(13), "");
    EXPECT_EQ(label(22), "");
    EXPECT_FALSE(enabled(30)) << "nothing left to stop";

    const xcControl* slot = gDialogStack.xFindControl(18);
    ASSERT_NE(slot, nullptr);
    int32_t x = (slot->x1 + slot->x2) / 2, y = (slot->y1 + slot->y2) / 2;
    screen(x, y);
    button(true, true, x, y);
    EXPECT_EQ(gDialogStack.xGetCurrentId(), 192u) << "a right press shows what the slot's army would be";
    EXPECT_EQ(c.nTurnsLeft, 0) << "and builds nothing";
}

TEST_F(WarWindows, InVectorModeARightPressSetsTheTargetButNotOnTheShownCityWithoutOne) {
    const int16_t city = cityOf(0), other = cityOf(0, 1);
    ASSERT_GE(other, 0);
    g.City[city].nVectorTo = -1;
    ASSERT_TRUE(productionOpen(g.City[city].nX, g.City[city].nY, 0));
    // Button 4 switches vector mode on, and a second click further down switches it off again.
    clickControl(4);
    int32_t x = 0, y = 0;
    productionMapPoint(city, &x, &y);
    screen(x, y);
    // The shown city has no target, so there is nothing to remove, and a city cannot be made its
    // own target. Both halves of the right click must leave it as it was.
    button(true, true, x, y);
    button(true, false, x, y);
    EXPECT_EQ(g.City[city].nVectorTo, -1);
    EXPECT_EQ(label(3), std::string(g.City[city].szName));

    productionMapPoint(other, &x, &y);
    screen(x, y);
    button(true, true, x, y);
    button(true, false, x, y);
    EXPECT_EQ(g.City[city].nVectorTo, other);
    EXPECT_EQ(label(3), std::string(g.City[city].szName)) << "a target press does not switch the city";

    clickControl(4); // out of vector mode a press shows the city pressed
    productionMapPoint(other, &x, &y);
    click(x, y);
    EXPECT_EQ(label(3), std::string(g.City[other].szName));
}

// Arriving is offered while an army of the owner is on its way to the city, and shows them.
TEST_F(WarWindows, ArrivingShowsTheArmiesOnTheirWayToTheCity) {
    const int16_t city = cityOf(0);
    const int16_t army = firstStandardArmy(0);
    ASSERT_GT(army, 0);
    ASSERT_TRUE(productionOpen(g.City[city].nX, g.City[city].nY, 0));
    EXPECT_FALSE(enabled(38)) << "nobody on the way";
    gDialogStack.xCloseDialog();
    // An army on its way carries the transit mark in both coordinates and the number of its
    // destination in `nToCity`. The screen is closed before this change and opened again after it,
    // so its button is judged by the new state.
    g.Army[army].nX = g.Army[army].nY = kArmyInTransit;
    g.Army[army].nToCity = static_cast<int8_t>(city);
    ASSERT_TRUE(productionOpen(g.City[city].nX, g.City[city].nY, 0));
    ASSERT_TRUE(enabled(38));
    clickControl(38);
    EXPECT_EQ(gDialogStack.xGetCurrentId(), 520u);
    EXPECT_EQ(label(1), std::string(g.City[city].szName));
}

TEST_F(WarWindows, AProductionScreenWhoseCityIsLostClosesOnlyOnceUncovered) {
    const int16_t city = cityOf(0);
    ASSERT_TRUE(productionOpen(g.City[city].nX, g.City[city].nY, 0));
    clickControl(31); // the buy window over it
    ASSERT_NE(gDialogStack.xGetCurrentId(), kProductionList);
    const int16_t open = gDialogStack.nCount;
    // The owner is changed directly and the screen is then told of it, as it would be after the
    // city falls on another machine. The count of windows was taken with the buy window included.
    g.City[city].nOwner = 1;
    productionOnCityChanged(city);
    EXPECT_EQ(gDialogStack.nCount, open) << "covered: the screen waits";
    gDialogStack.xCloseDialog();
    pump();
    EXPECT_NE(gDialogStack.xGetCurrentId(), kProductionList);
    // Closing the buy window uncovers the production screen, which then closes by itself, so two
    // windows are gone after one close.
    EXPECT_EQ(gDialogStack.nCount, open - 2);
}

} // namespace

namespace {

TEST_F(WarWindows, TheEventLogShowsItsLinesInTheMainScreensLowerRightPanel) {
    gDialogStack.xCloseMainScreen();
    setMainScreenLayout(); // 1024 x 768: the panel's place
    ASSERT_EQ(gDialogStack.xOpenMainScreen(3, nullptr, nullptr, nullptr, nullptr, nullptr, -1), 0);
    ASSERT_TRUE(gEventLogPanel.bPlaced);
    const int16_t city = cityOf(1);
    gEventLogPanel.addEvent(2, 0, city, "Varn", g.City[city].nX, g.City[city].nY);
    gEventLogPanel.addEvent(1, 1, 0, "", 10, 10);
    gEventLogPanel.addEvent(25, 2, 3, "", 20, 20);
    gEventLogPanel.draw();
    shot("event-log.bmp");
    const uint8_t* px = platform::display().pixels();
    const auto pitch = static_cast<int>(platform::display().pitch());
    // Counts the different palette colours in the rectangle of one line. A line with nothing on it
    // has a single colour, the background, while a shield and a text bring in several more.
    const auto colours = [&](int line) {
        std::set<uint8_t> seen;
        for (int y = 0; y < gEventLogPanel.nLineHeight; ++y)
            for (int x = 0; x < gEventLogPanel.nWidth; ++x)
                seen.insert(px[(gEventLogPanel.nY + line * gEventLogPanel.nLineHeight + y) * pitch +
                               gEventLogPanel.nX + x]);
        return seen.size();
    };
    for (int line = 0; line < 3; ++line)
        EXPECT_GT(colours(line), 4u) << "a shield and a text on line " << line;
    EXPECT_EQ(colours(3), 1u) << "the lines below the entries are the panel's background";
}

} // namespace

namespace {

// A hero for gold with two allies: the player picks the other gender, which names him anew, and
// accepts; he joins at the city with his allies and is paid for.
TEST_F(WarWindows, AHeroOfferedForGoldJoinsWithHisAlliesWhenAccepted) {
    const int16_t city = cityOf(0);
    ASSERT_GE(city, 0);
    g.Side[0].nGold = 2000;
    g.nAllyTypes[0] = 1;
    HeroOfferRec offer{};
    offer.nSide = 0;
    offer.nCity = city;
    // The builder fills in a complete offer for the side and city. The price, allies and hero id
    // are set afterwards, so the values the test checks are its own and not those that were drawn.
    buildHeroOffer(&offer);
    offer.nPrice = 1200;
    offer.nAllies = 2;
    offer.nAllyType = 8;
    offer.nHeroId = 77;
    noteHeroOffer(offer); // the host decided it
    ASSERT_TRUE(heroOfferWindowOpen(offer));
    ASSERT_EQ(gDialogStack.xGetCurrentId(), uint32_t(kHeroOfferList));
    EXPECT_TRUE(enabled(17)) << "a paid hero may be declined";
    EXPECT_TRUE(enabled(19)) << "his allies can be read of";
    EXPECT_NE(label(11).find(formatMoney(1200)), std::string::npos) << label(11);
    // Button 14 is for gender 0 and button 15 for gender 1. Subtracting the offered gender from 15
    // gives the button of the other one: an offer of 0 leads to 15 and an offer of 1 to 14.
    clickControl(15 - offer.nGender);
    shot("hero_offer.bmp");
    const int armies = g.nArmy;
    clickControl(16);
    EXPECT_NE(gDialogStack.xGetCurrentId(), uint32_t(kHeroOfferList));
    EXPECT_EQ(g.Side[0].nGold, 800);
    EXPECT_GE(g.nArmy, armies + 3) << "the hero and two allies";
    int joined = -1;
    for (int h = 0; h < kMaxHeroes; ++h)
        if (heroInUse(g.Hero[h]) && g.Hero[h].nHeroId == 77) joined = h;
    ASSERT_GE(joined, 0);
    EXPECT_EQ(heroFemale(g.Hero[joined]), 1u - offer.nGender) << "the gender the player chose";
}

// On a guest the turn start asks the host for its side's offer and waits; the host's answer opens
// the offer window on the host's hero, price and allies.
TEST_F(WarWindows, AGuestsHeroOfferWindowShowsTheHostsDraw) {
    gNet.bSolo = 0;
    gNet.nLocalPlayer = 1;
    gNet.nPlayers = 2;
    g.Side[0].nPlayer = 1;
    g.Side[0].nGold = 5000;
    gTurnSequencer.nSide = 0;
    gTurnSequencer.nTurn = 3;
    forgetHostRequests();
    HeroOfferRec mine{};
    ASSERT_EQ(drawHeroOffer(&mine), HeroOfferDraw::Asked) << "not the guest's to draw";
    ASSERT_TRUE(heroOfferAwaited());
    EXPECT_EQ(drawHeroOffer(&mine), HeroOfferDraw::Asked) << "asked once, still waited for";

    HeroOfferMsg answer{};
    answer.nSide = 0;
    answer.bOffered = 1;
    answer.Offer.nSide = 0;
    answer.Offer.nCity = cityOf(0);
    // Here the test plays the host and builds the hero itself. The price of 1433 is then set by
    // hand, so finding it in the window shows that the host's values were used and none drawn on
    // the guest.
    buildHeroOffer(&answer.Offer);
    answer.Offer.nPrice = 1433;
    answer.Offer.nAllies = 1;
    answer.Offer.nAllyType = 8;
    GameMsgRec rec{};
    rec.nId = MSG_HERO_OFFER;
    rec.nPlayer = 0;
    std::memcpy(rec.abPayload, &answer, sizeof answer);
    ASSERT_EQ(dispatchMessage(&rec, sizeof answer), MsgVerdict::Apply);
    EXPECT_FALSE(heroOfferAwaited());
    ASSERT_EQ(gDialogStack.xGetCurrentId(), uint32_t(kHeroOfferList));
    EXPECT_NE(label(11).find(formatMoney(1433)), std::string::npos) << label(11);
    EXPECT_TRUE(enabled(19)) << "an ally comes along";
    shot("hero_offer_guest.bmp");
}

// A hero who knows nine spells sees the first eight; one in force cannot be cast again, one dearer
// than the side's mana cannot be chosen, and Cast casts the chosen one at its cost.
TEST_F(WarWindows, TheSpellWindowListsEightSpellsAndCastsTheChosenOne) {
    g.Options.byRules = 0x80; // spells on
    int16_t hero = 0;
    for (int16_t i = 1; i < g.nArmy && !hero; ++i)
        if (armyInUse(g.Army[i]) && armySlot(g.Army[i]) == kHeroSlot && armySide(g.Army[i]) == 0) hero = i;
    ASSERT_NE(hero, 0);
    HeroRec& h = g.Hero[armyHeroIndex(g.Army[hero])];
    const char* files[] = {"RIFTFIRE", "STONSKIN", "FARSIGHT", "SWIFTWND", "COURAGE",
                           "MENDRAIN", "VEIL",     "SKYWINGS", "WOLFCALL"};
    for (int i = 0; i < 9; ++i) {
        // The nine spells go into bonus places 1 to 9, which leaves the hero's first bonus alone.
        // The window has eight rows, so the last of them must not appear.
        h.Bonus[i + 1] = BonusRec{BONUS_SPELL, 1, 0, {}};
        std::strncpy(h.Bonus[i + 1].szName, files[i], sizeof h.Bonus[i + 1].szName);
    }
    g.Spell[0] = SpellRec{};
    g.Spell[0].bActive = 1;
    g.Spell[0].nCaster = hero;
    g.Spell[0].nUpkeep = 5;
    // The name differs from the one the window shows in its capitals, and the spell must still be
    // recognised as being in force.
    std::strcpy(g.Spell[0].szName, "STONE SKIN");
    // With 7 mana the first spell can be paid for, and casting it leaves 1, so it costs 6. The
    // eighth costs 8, one more than the side has.
    g.Side[0].nMana = 7;
    g.Side[0].nManaMax = 40;
    spellCastOpen(hero);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 62u);
    EXPECT_EQ(spellCastRows(), kSpellRows);
    EXPECT_EQ(label(7), std::string(h.szName) + " knows 8 spells");
    EXPECT_EQ(label(8 + 7), "Sky Wings");
    EXPECT_EQ(label(16 + 7), "8 mana");
    EXPECT_FALSE(enabled(24 + 7)) << "8 mana is more than the side has";
    EXPECT_FALSE(enabled(2)) << "nothing chosen";
    clickControl(24 + 1);
    EXPECT_EQ(label(6), "Stone Skin");
    // A spell in force can still be chosen, so that it can be read about, but Cast stays disabled
    // for it.
    EXPECT_FALSE(enabled(2)) << "in force already";
    clickControl(24 + 0);
    EXPECT_TRUE(enabled(2));
    shot("spell_cast.bmp");
    clickControl(2);
    EXPECT_NE(gDialogStack.xGetCurrentId(), 62u);
    EXPECT_EQ(g.Side[0].nMana, 1);
    // Place 0 of the spell table holds the spell that was already in force, so the new one goes
    // into the next place.
    EXPECT_TRUE(g.Spell[1].bActive);
    EXPECT_STREQ(g.Spell[1].szName, "Rift Fire");
}

} // namespace

namespace {

class ItemWindows : public WarWindows {
protected:
    void SetUp() override {
        WarWindows::SetUp();
        hero = heroOf(0);
        ASSERT_GT(hero, 0);
        ASSERT_GE(g.nItem, 4);
        // Items placed by the scenario are taken away first, so the lists hold nothing but what a
        // test gives or lays down.
        for (int i = 0; i < g.nItem; ++i) itemState.set(g.Item[i], ITEM_UNPLACED);
        msgSelectStack(0, hero, false, false, false, true);
    }
    // Items name their holder by the number of the hero's record, while selections and offers name
    // him by his army. The two numbers are not interchangeable.
    int16_t heroIndex() const { return int16_t(armyHeroIndex(g.Army[hero])); }
    void lay(int item) {
        itemState.set(g.Item[item], ITEM_ON_MAP);
        g.Item[item].nX = g.Army[hero].nX;
        g.Item[item].nY = g.Army[hero].nY;
    }
    void give(int item) {
        itemState.set(g.Item[item], ITEM_CARRIED);
        g.Item[item].nHolder = heroIndex();
    }
    // A row of an owner-drawn list pressed, and double-clicked when `activate`.
    void pressRow(int32_t list, int row, bool activate) {
        const auto* l = dynamic_cast<const xcListBox*>(gDialogStack.xFindControl(list));
        ASSERT_NE(l, nullptr) << list;
        // The view hands a press over a list to the list router, as here.
        int32_t x = l->x1 + 20, y = l->y1 + 1 + row * l->nRowHeight + l->nRowHeight / 2;
        screen(x, y);
        xOnListPress(x, y, false, false);
        pump();
        ASSERT_EQ(xGetListSelection(list), row);
        if (!activate) return;
        xOnListPress(x, y, true, false);
        pump();
    }
    static int rows(int32_t list) {
        const auto* l = dynamic_cast<const xcListBox*>(gDialogStack.xFindControl(list));
        // A missing list gives -1, which cannot be confused with an empty one.
        return l ? l->nCount : -1;
    }
    int16_t hero = 0;
};

// The inventory lists what the hero carries and what lies under him; a double click takes an item
// up, another drops it again.
TEST_F(ItemWindows, TheInventoryTakesAndDropsTheHerosItems) {
    lay(0);
    give(1);
    give(2);
    heroInventoryOpen();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), uint32_t(kHeroInventoryList));
    EXPECT_EQ(label(1), std::string(g.Hero[heroIndex()].szName));
    EXPECT_EQ(rows(10), 2);
    EXPECT_EQ(rows(11), 1);
    EXPECT_TRUE(enabled(26)) << "the hero's own cell";
    EXPECT_FALSE(enabled(35)) << "one hero: nobody to step to";
    shot("hero_inventory.bmp");
    pressRow(11, 0, true);
    // Item 0 joins items 1 and 2, and the list of carried items follows the item numbers. Row 1 is
    // therefore item 1, which the next double click drops.
    EXPECT_TRUE(carriedBy(0, heroIndex()));
    EXPECT_EQ(rows(10), 3);
    EXPECT_EQ(rows(11), 0);
    pressRow(10, 1, true);
    EXPECT_EQ(itemState(g.Item[1]), ITEM_ON_MAP) << "the second row is the second item carried";
    EXPECT_EQ(rows(11), 1);
    clickControl(34);
    EXPECT_NE(gDialogStack.xGetCurrentId(), uint32_t(kHeroInventoryList));

    // A battle elsewhere leaves it open; one on the hero's cell closes it.
    heroInventoryOpen();
    broadcastTileChanged(int16_t(g.Army[hero].nX + 5), g.Army[hero].nY);
    EXPECT_EQ(gDialogStack.xGetCurrentId(), uint32_t(kHeroInventoryList));
    broadcastTileChanged(g.Army[hero].nX, g.Army[hero].nY);
    EXPECT_NE(gDialogStack.xGetCurrentId(), uint32_t(kHeroInventoryList));
}

// The width of a window's picture control: the dialog mini-map's is 200.
int32_t miniMapWidth(int32_t id) {
    const xcControl* c = gDialogStack.xFindControl(id);
    return c ? c->nWidth : -1;
}

TEST_F(ItemWindows, TheSaleSellsTheChosenItemForHalfItsValue) {
    give(1);
    give(3);
    // The odd value shows how the half is rounded: 75 brings 37. Row 1 is the second item carried,
    // number 3, so the sale also shows that the row leads to the right item.
    g.Item[3].nValue = 75;
    const int32_t gold = g.Side[0].nGold;
    itemSaleOpen();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), uint32_t(kItemSaleList));
    EXPECT_EQ(label(4), "Hero 1 of 1");
    EXPECT_EQ(label(8), std::string("You have ") + formatMoney(gold));
    EXPECT_FALSE(enabled(9)) << "nothing chosen, nothing to sell";
    EXPECT_EQ(miniMapWidth(11), 200) << "the heroes on the dialog mini-map";
    pressRow(10, 1, false);
    EXPECT_TRUE(enabled(9));
    shot("item_sale.bmp");
    clickControl(9);
    EXPECT_EQ(g.Side[0].nGold, gold + 37);
    EXPECT_EQ(itemState(g.Item[3]), ITEM_UNPLACED);
    EXPECT_EQ(rows(10), 1);
    EXPECT_FALSE(enabled(9)) << "the sale clears the choice";
}

TEST_F(ItemWindows, AnOfferBoughtIsPaidForAndTheItemListShowsEveryItem) {
    g.Side[0].nGold = 1000;
    g.Item[2].nValue = 300;
    noteTurnStart(0); // the offer came with side 0's turn start
    // The offer names item 2, its price and the army of the hero who would carry it. The price
    // differs from the item's value of 300, so the 650 gold left afterwards prove that the price
    // was paid.
    const ItemOfferRec offer{2, 350, uint16_t(hero)};
    ASSERT_TRUE(itemOfferWindowOpen(offer));
    ASSERT_EQ(gDialogStack.xGetCurrentId(), uint32_t(kItemOfferList));
    EXPECT_NE(label(10).find(formatMoney(350)), std::string::npos) << label(10);
    EXPECT_NE(label(7).find(g.Item[2].szName), std::string::npos) << label(7);
    EXPECT_EQ(miniMapWidth(4), 200) << "the buyer on the dialog mini-map";
    shot("item_offer.bmp");
    clickControl(2);
    EXPECT_NE(gDialogStack.xGetCurrentId(), uint32_t(kItemOfferList));
    EXPECT_EQ(g.Side[0].nGold, 650);
    EXPECT_TRUE(carriedBy(2, heroIndex()));

    itemListOpen();
    EXPECT_EQ(rows(4), g.nItem);
    EXPECT_EQ(label(3), std::to_string(g.nItem) + " items in the game");
    shot("item_list.bmp");
}

} // namespace

namespace {

// Side 0's hero has the experience of two new levels.
class HeroLevelWindows : public WarWindows {
protected:
    void SetUp() override {
        WarWindows::SetUp();
        army = heroOf(0);
        ASSERT_GT(army, 0);
        HeroRec& h = hero();
        const HeroClassRec& c = g.HeroClass[0][heroClass(h)];
        h.nExp = levelUpExp(c, 1); // level 0 reaches level 2
        h.nPoints = 0;
        // The climb passes through two levels, and the points of both are added up. With the
        // experience set just above, the scan has to find this hero and prepare both levels as one
        // notice.
        points = int16_t(levelUpPoints(c, 0) + levelUpPoints(c, 1));
        beginLevelUpScan(0);
        ASSERT_TRUE(findNextLevelUp());
    }
    HeroRec& hero() { return g.Hero[armyHeroIndex(g.Army[army])]; }
    int16_t army = 0, points = 0;
};

TEST_F(HeroLevelWindows, NewLevelTellsOfTheClimbAndItsOkOpensTheAbilityPoints) {
    heroNewLevelOpen();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), uint32_t(kNewLevelList));
    const HeroClassRec& c = g.HeroClass[0][heroClass(hero())];
    EXPECT_EQ(label(3), std::string(hero().szName) + " the " + c.szName);
    // Levels are counted from 0 in the record and from 1 in the text, so level 2 is told as level
    // 3 and its title is entry 2 of the class.
    EXPECT_NE(label(5).find("level 3, " + std::string(c.szLevelTitle[2])), std::string::npos) << label(5);
    EXPECT_NE(label(8).find(std::to_string(points) + " ability points"), std::string::npos) << label(8);
    shot("hero_new_level.bmp");
    EXPECT_EQ(heroLevel(hero()), 0u) << "nothing changes before OK";
    clickControl(9);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), uint32_t(kAbilitiesList));
    EXPECT_EQ(heroLevel(hero()), 2u);
    EXPECT_EQ(hero().nPoints, points);

    // The rows are the choices the hero can gain, in class order.
    int offered = 0;
    for (int i = 0; i < kHeroChoices; ++i)
        offered += canGainAbility(army, c.Choice[i], int16_t(c.nChoiceCost[i]));
    for (int i = 0; i < kHeroChoices; ++i) EXPECT_EQ(enabled(32 + i), i < offered) << i;
    EXPECT_NE(label(2).find(std::to_string(points)), std::string::npos) << label(2);
    shot("hero_abilities.bmp");
    // The cost of the first row is read before the click, because the window shows its rows anew
    // after the purchase and another ability may then stand there.
    const std::string cost = label(18);
    clickControl(32);
    EXPECT_EQ(hero().nPoints, points - std::stoi(cost));
    EXPECT_NE(label(2).find(std::to_string(hero().nPoints)), std::string::npos) << "shown again";
    clickControl(42);
    EXPECT_NE(gDialogStack.xGetCurrentId(), uint32_t(kAbilitiesList));
}

TEST_F(HeroLevelWindows, OnePointIsToldInTheSingularAndANonHeroOpensNothing) {
    // Overwrites what the scan in SetUp found, since the wording for a single point depends on
    // this number alone.
    gLevelUp.nPoints = 1;
    heroNewLevelOpen();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), uint32_t(kNewLevelList));
    EXPECT_NE(label(8).find("1 ability point to spend"), std::string::npos) << label(8);
    gDialogStack.xCloseDialog();
    int16_t other = 0;
    for (int16_t i = 1; i < g.nArmy && !other; ++i)
        if (armyInUse(g.Army[i]) && armySlot(g.Army[i]) != kHeroSlot) other = i;
    ASSERT_GT(other, 0);
    heroAbilitiesOpen(other, 1);
    EXPECT_NE(gDialogStack.xGetCurrentId(), uint32_t(kAbilitiesList));
}

} // namespace

namespace {

// Side 2's hero, the computer's, knows Swift Wind, whose group move the computer puts no worth on.
TEST_F(WarWindows, AComputerHeroCastsNoSpellWorthNothingNorAtTheLowestLevelNorWithSpellsOff) {
    const int16_t caster = heroOf(2);
    ASSERT_GT(caster, 0);
    BonusRec& known = g.Hero[armyHeroIndex(g.Army[caster])].Bonus[0];
    known = BonusRec{BONUS_SPELL, 1, 0, {}};
    std::memcpy(known.szName, "SWIFTWND", 8);
    g.Side[2].nMana = 200;
    // In each case one condition differs and must be enough by itself to prevent the cast. The
    // side has 200 mana in all of them, so a lack of mana is not the reason.
    struct Case {
        const char* what;
        bool spells;
        uint16_t controller;
    } const cases[] = {
        {"spells off", false, 2}, {"the lowest computer level", true, 0}, {"no worth", true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets or clears the bit for spells and leaves the other rules in the same byte unchanged.
        g.Options.byRules = uint8_t(c.spells ? g.Options.byRules | 0x80 : g.Options.byRules & ~0x80);
        g.Side[2].nController = c.controller;
        EXPECT_FALSE(aiCastHeroSpells(2));
        // The refusal is checked twice, by the return value and by the spell table, in which no
        // spell may have become active for any side.
        for (const SpellRec& s : g.Spell) EXPECT_FALSE(s.bActive);
    }
}

} // namespace
