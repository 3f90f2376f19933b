// The combat view over the first scenario's map at 1024 x 768: a battle between real armies plays
// event by event to its result and closes on a click, changing nothing of the game; a matchup the
// options hide never opens, and the attack result comes all the same. It saves the screenshot of
// the battle that docs/ shows.
#include "tests/tools/kaldmere_screen_fixture.h"

#include <vector>

#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/net_session.h"
#include "engine/text_table.h"
#include "rules/attack_requests.h"
#include "rules/combat_options.h"
#include "rules/combat_options_window.h"
#include "rules/combat_replay.h"
#include "rules/combat_view.h"
#include "rules/dispatcher.h"
#include "setup/main_menu.h"
#include "world/army_alloc.h"

namespace {

std::vector<int16_t> gAppliedIds;

class CombatViewScreen : public KaldmereScreen {
protected:
    void SetUp() override {
        KaldmereScreen::SetUp();
        if (HasFatalFailure()) return;
        gNet = xcNet();
        gNet.xUseSolo();
        gNet.pfnMessageHandler = dispatchGameMessage;
        gAppliedIds.clear();
        setMessageAppliedHook([](const MsgIn& in) { gAppliedIds.push_back(in.nId); });
        ASSERT_EQ(gDialogStack.xOpenMainScreen(
                      kMainMenuScreen, [](const xcEvent&) -> int16_t { return 0; }, nullptr, nullptr, nullptr,
                      nullptr, -1),
                  0);
        savedOptions = gCombatOptions;
        g.Side[0].nController = kControllerPerson;
        g.nCurSide = 0;
        fillBattle();
    }
    void TearDown() override {
        gDialogStack.xCloseAll();
        gDialogStack.xCloseMainScreen();
        gCombatOptions = savedOptions;
        setMessageAppliedHook(nullptr);
        gNet = xcNet();
        KaldmereScreen::TearDown();
    }

    // Side 0's first armies against side 1's, fought on the defenders' cell in a trial (the game
    // stays as it was); bonuses on both sides so that the table shows them.
    void fillBattle() {
        std::vector<int16_t> own, foe;
        for (int16_t a = 1; a < g.nArmy; ++a) {
            if (!armyInUse(g.Army[a])) continue;
            if (armySide(g.Army[a]) == 0 && own.size() < 6) own.push_back(a);
            if (armySide(g.Army[a]) == 1 && foe.size() < 5) foe.push_back(a);
        }
        ASSERT_FALSE(own.empty());
        ASSERT_FALSE(foe.empty());
        battle = BattleRec{};
        battle.nAttackSide = 0;
        battle.nDefendSide = 1;
        battle.nCity = -1;
        battle.nX = g.Army[foe[0]].nX;
        battle.nY = g.Army[foe[0]].nY;
        for (int16_t a : own) calcFighterStats(a, battle.nX, battle.nY, battle.Attacker[battle.nAttackers++]);
        for (int16_t a : foe) calcFighterStats(a, battle.nX, battle.nY, battle.Defender[battle.nDefenders++]);
        bonus[0] = BattleBonusRec{2, 0, 1, 0, 0, 2, 0};
        bonus[1] = BattleBonusRec{0, 1, 0, 3, 2, 0, 0};
        combineBattleBonuses(bonus[0], bonus[1], mods);
        applyBattleBonuses(battle, mods);
        g.Options.byCombat = 20 << 3; // the 20-sided die of every preset
        xSetRandomSeed(31);
        BattleRec trial = battle;
        simulateBattle(trial, log, true);
        log.nCity = -1;
    }
    void open() { combatViewOpen(0, battle, log, bonus[0], bonus[1], mods); }
    static void send(int16_t type, int32_t a = 0, int32_t b = 0) {
        xcEvent ev;
        ev.xSet(type, a, b, 0, 0, -1, -1);
        gDialogStack.xSendEvent(ev);
    }
    static std::string label(int32_t id) {
        auto* l = dynamic_cast<xcLabel*>(gDialogStack.xFindControl(id));
        return l ? l->szText : "<none>";
    }
    bool onTop() const { return gDialogStack.xGetCurrentId() == kCombatViewList; }
    static bool onTopOf(uint32_t list) { return gDialogStack.xGetCurrentId() == list; }
    static int applied(int16_t id) {
        return static_cast<int>(std::count(gAppliedIds.begin(), gAppliedIds.end(), id));
    }

    BattleRec battle{};
    BattleLogRec log{};
    BattleBonusRec bonus[2]{};
    BattleModRec mods{};
    CombatOptions savedOptions;
};

TEST_F(CombatViewScreen, ABattlePlaysToItsResultAndAClickEndsItWithTheGameUnchanged) {
    gCombatOptions.nStartPause = 3; // runs at once
    gCombatOptions.nEndPause = 0;   // the result waits for the player
    gCombatOptions.nEventDelay = 0; // an event a tick, no sounds or animations
    gMapView.centreOn(battle.nX, battle.nY, 0, 0);
    gMapView.invalidateAll();
    gMapView.render();
    const GameRec before = g;
    const uint32_t seed = xGetRandomSeed();
    open();
    ASSERT_TRUE(onTop());
    const CombatReplay* r = combatViewReplay();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->bRunning);
    EXPECT_EQ(label(22), "+2");
    EXPECT_EQ(label(31), "-");
    EXPECT_EQ(label(33), "-2");
    EXPECT_EQ(label(1), std::string(g.Side[0].szName));

    int ticks = 0;
    for (; ticks < 2000 && !r->bFinished; ++ticks) {
        send(xk_EV_TIMER);
        EXPECT_GT(r->nNext, ticks) << "an event every tick";
        if (ticks == 9) {
            const std::filesystem::path dir = std::filesystem::path(DV3_BINARY_DIR) / "screenshots";
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(platform::display().saveScreenshot((dir / "combat-view.bmp").string()));
        }
    }
    ASSERT_TRUE(r->bFinished) << "the replay came to the result";
    EXPECT_EQ(label(34), std::string(gTextTable.xGetString(log.nResult == 1 ? 91 : 92, 0)));
    EXPECT_TRUE(onTop()) << "the result waits for the player";
    EXPECT_EQ(applied(MSG_ATTACK_RESULT), 0);

    send(xk_EV_HELDPRESS, 5, 0);
    EXPECT_FALSE(onTop());
    EXPECT_EQ(combatViewReplay(), nullptr);
    EXPECT_EQ(applied(MSG_ATTACK_RESULT), 1) << "the end of the presentation posts the attack result";
    EXPECT_EQ(xGetRandomSeed(), seed) << "the replay rolls no shared dice";
    EXPECT_EQ(std::memcmp(&before, &g, sizeof g), 0) << "nor changes the game";
}

TEST_F(CombatViewScreen, EscapeClosesAtOnceAndAHiddenMatchupNeverOpens) {
    gCombatOptions.nStartPause = 0; // a person alone: the view waits for a click
    gCombatOptions.nEventDelay = 4;
    open();
    ASSERT_TRUE(onTop());
    const CombatReplay* r = combatViewReplay();
    send(xk_EV_TIMER);
    EXPECT_EQ(r->nNext, 0) << "a waiting view plays nothing";
    send(xk_EV_HELDPRESS, 5, 0);
    EXPECT_TRUE(r->bRunning) << "the click starts it";
    send(xk_EV_KEY, ' ');
    EXPECT_EQ(r->nDelay, 0) << "space plays the rest at once";
    send(xk_EV_KEY, 27);
    EXPECT_FALSE(onTop());
    EXPECT_EQ(applied(MSG_ATTACK_RESULT), 1);

    g.Side[1].nController = kControllerPerson;
    gCombatOptions.bShowHumanHuman = 0;
    open();
    EXPECT_FALSE(onTop());
    EXPECT_EQ(applied(MSG_ATTACK_RESULT), 2) << "the result comes without the view";
}

// The battle is applied before its replay: the fallen are gone from the army records, yet every
// fighter keeps its picture and its side's colours.
TEST_F(CombatViewScreen, TheFallenAreDrawnInTheirSidesColours) {
    gCombatOptions.nStartPause = 0; // waits: nothing is played
    open();
    ASSERT_TRUE(onTop());
    // The panels as the view draws them again when a window over it closes.
    const auto panels = [] {
        send(xk_EV_HELDPRESS, 5, 1); // the options window
        EXPECT_FALSE(onTopOf(kCombatViewList));
        gDialogStack.xCloseDialog();
        EXPECT_TRUE(onTopOf(kCombatViewList));
        std::vector<uint8_t> px;
        const platform::Display& d = platform::display();
        for (int32_t y = 190; y < 190 + 4 * 54; ++y)
            for (int32_t x : {150, 392})
                for (int32_t i = 0; i < 2 * 49; ++i)
                    px.push_back(
                        d.pixels()[(y + gDialogStack.nOriginY) * d.pitch() + x + i + gDialogStack.nOriginX]);
        return px;
    };
    const std::vector<uint8_t> alive = panels();
    for (int i = 0; i < battle.nAttackers; ++i)
        msgRemoveArmy(static_cast<int16_t>(battle.Attacker[i].nArmy), false);
    for (int i = 0; i < battle.nDefenders; ++i)
        msgRemoveArmy(static_cast<int16_t>(battle.Defender[i].nArmy), false);
    EXPECT_TRUE(alive == panels());
    send(xk_EV_KEY, 27);
}

// The options window over the view: what it changes, Cancel puts back as it was when the window
// opened, with no file to read it from; OK keeps the values in DATA\COMBAT.DAT. Another machine of
// a network game may look but not change.
TEST_F(CombatViewScreen, TheOptionsWindowCancelsWithoutAFileAndKeepsOnOk) {
    ASSERT_FALSE(std::filesystem::exists(folder.host("DATA/COMBAT.DAT")));
    const CombatOptions opened = gCombatOptions;
    auto change = [] {
        send(xk_EV_CHECKED, 15, 0);
        send(xk_EV_CHECKED, 20, 1);
        send(xk_EV_RADIO, 5);
        send(xk_EV_RADIO, 9);
        send(xk_EV_SLIDER, 23, 10);
    };
    combatOptionsOpen();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), static_cast<uint32_t>(kCombatOptionsList));
    change();
    EXPECT_EQ(gCombatOptions.bShowHumanHuman, 0);
    EXPECT_EQ(gCombatOptions.bShowComputerNeutral, 1);
    EXPECT_EQ(gCombatOptions.nStartPause, 3);
    EXPECT_EQ(gCombatOptions.nEndPause, 0);
    EXPECT_EQ(gCombatOptions.nEventDelay, 0) << "the slider shows 10 - delay";
    send(xk_EV_ACTIVATED, 27);
    EXPECT_NE(gDialogStack.xGetCurrentId(), static_cast<uint32_t>(kCombatOptionsList));
    EXPECT_EQ(gCombatOptions, opened) << "Cancel without a file";

    combatOptionsOpen();
    change();
    const CombatOptions chosen = gCombatOptions;
    send(xk_EV_ACTIVATED, 26);
    EXPECT_EQ(gCombatOptions, chosen);
    CombatOptions read;
    ASSERT_TRUE(read.load());
    EXPECT_EQ(read, chosen);

    gNet.bSolo = 0;
    gNet.nPlayers = 2;
    gNet.nLocalPlayer = 1;
    combatOptionsOpen();
    for (int32_t id : {2, 9, 15, 20, 22}) {
        auto* c = dynamic_cast<xcActiveControl*>(gDialogStack.xFindControl(id));
        ASSERT_NE(c, nullptr) << id;
        EXPECT_EQ(c->nState, xk_STATE_DISABLED) << id;
    }
    send(xk_EV_RADIO, 2);
    EXPECT_EQ(gCombatOptions.nStartPause, chosen.nStartPause) << "the host's values stay";
    send(xk_EV_ACTIVATED, 27);
    gNet = xcNet();
    gNet.xUseSolo();
}

TEST_F(CombatViewScreen, AnAttackOnAnEmptyCellShowsNoDefendersAndItsOwnResult) {
    battle.nDefenders = 0;
    log = BattleLogRec{};
    log.nResult = 1;
    log.nCity = -1;
    log.byEvent[0] = BATTLE_ATTACKER_ENTERS;
    log.byEvent[1] = BATTLE_ATTACKER_WINS;
    gCombatOptions.nStartPause = 3;
    gCombatOptions.nEndPause = 0;
    gCombatOptions.nEventDelay = 0;
    open();
    ASSERT_TRUE(onTop());
    send(xk_EV_TIMER);
    send(xk_EV_TIMER);
    EXPECT_TRUE(combatViewReplay()->bFinished);
    EXPECT_EQ(label(34), std::string(gTextTable.xGetString(90, 0)));
    EXPECT_EQ(label(35), "") << "no gold taken";
    send(xk_EV_KEY, ' ');
    EXPECT_FALSE(onTop()) << "space closes a finished view";
}

} // namespace
