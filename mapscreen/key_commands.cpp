/*
 * Decides whether a main-screen command can run now, and runs it. doKeyCommand builds a KeyContext
 * of the current side, network, stack, hero and report conditions, finds the command bound to the
 * key and, when available agrees, calls it through gKeyCommandRunner. available and runKeyCommand
 * are two switches over the same command numbers, so renumbering a command means changing both,
 * and the order of lines in the key file with them. runKeyCommand does not consult available; a
 * caller that needs the condition asks keyCommandAvailable first.
 */
#include "mapscreen/key_commands.h"

#include "dialogs/about_game.h"
#include "dialogs/build_city.h"
#include "dialogs/diplomacy_panel.h"
#include "dialogs/fight_order.h"
#include "dialogs/game_options_window.h"
#include "dialogs/get_quest.h"
#include "dialogs/hero_level_up.h"
#include "dialogs/hero_windows.h"
#include "dialogs/info_popups.h"
#include "dialogs/info_windows.h"
#include "dialogs/preferences_window.h"
#include "dialogs/production_screen.h"
#include "dialogs/reports.h"
#include "dialogs/ruin_search_window.h"
#include "dialogs/scenario_info.h"
#include "dialogs/stack_dialog.h"
#include "dialogs/text_viewers.h"
#include "engine/application.h"
#include "engine/text_format.h"
#include "engine/text_table.h"
#include "mapscreen/game_menu.h"
#include "mapscreen/key_bindings.h"
#include "mapscreen/map_action_targets.h"
#include "mapscreen/map_messages.h"
#include "mapscreen/map_view.h"
#include "mapscreen/move_undo.h"
#include "mapscreen/stack_commands.h"
#include "mapscreen/stack_panel.h"
#include "mapscreen/strategic_map.h"
#include "mapscreen/turn_loop.h"
#include "net/chat.h"
#include "net/email_stats.h"
#include "net/side_control.h"
#include "rules/message_senders.h"
#include "rules/movement.h"
#include "rules/session_events.h"
#include "rules/turn_sides.h"
#include "rules/vector_group.h"
#include "rules/vectoring_window.h"
#include "rules/war_armies.h"
#include "setup/campaign.h"
#include "setup/save_commands.h"
#include "world/economy.h"
#include "world/selection.h"
#include "world/stack_primitives.h"
#include "world/state_queries.h"
#include "world/turn_sequencer.h"

void (*gKeyCommandRunner)(int16_t command) = runKeyCommand;

namespace {

constexpr int32_t kFileKindGame = 0;
constexpr int kNameBytes = 32;

// What the conditions read, worked out once per key.
struct KeyContext {
    int16_t side = -1;
    bool waiting = false;
    bool onePlayer = true;
    bool email = false;
    bool host = true;
    bool ownCities = false;
    StackCommandFlags s{};
    bool h[11] = {};
    bool r[12] = {};
};

// Guards the arrays indexed by playing side; -1 and sides from kPlayingSides up fail.
bool inSide(int16_t side) {
    return side >= 0 && side < kPlayingSides;
}

// Index 0 stands for no army, so an empty selection gives null, as does a record no longer in use.
const ArmyRec* armyAt(uint16_t army) {
    return army > 0 && army < kMaxArmies && armyInUse(g.Army[army]) ? &g.Army[army] : nullptr;
}

bool sideHasHero(int16_t side) {
    // nArmy is an exclusive bound here, and the scan starts at 1 because record 0 is not an army.
    for (int16_t i = 1; i < g.nArmy && i < kMaxArmies; ++i) {
        const ArmyRec& a = g.Army[i];
        if (armyInUse(a) && isHeroArmy(a) && sideOfArmy(a) == side) return true;
    }
    return false;
}

// Each early return leaves the later flags false. Flags 4, 5 and 8 need no valid side, 6 and 7
// need one, 9 also needs the side not to be waiting, and 10, 0 and 1 need a hero army in the
// selection. Moving a line across a return changes when its command is available.
void heroFlags(KeyContext& c) {
    bool* h = c.h;
    h[4] = h[5] = true;
    h[8] = optSpells(g.Options) != 0;
    if (!inSide(c.side)) return;
    const bool quest = g.Quest[c.side].bActive != 0;
    const bool hasHero = sideHasHero(c.side);
    h[6] = quest;
    h[7] = hasHero;
    if (c.waiting) return;
    h[9] = hasHero && g.Side[c.side].bHeroCommand != 0;
    const SelectionRec& sel = gSelection[c.side];
    const ArmyRec* leader = armyAt(sel.nLeader);
    const ArmyRec* hero = armyAt(sel.nHeroArmy);
    if (!hero || !isHeroArmy(*hero)) return;
    h[10] = heroOfArmy(*hero).nPoints > 0;
    if (leader) {
        const int16_t ruin = ruinAt(leader->nX, leader->nY);
        // The shift binds tighter than the &, so for side 3 this tests bit 3 of byKnownBy. The
        // ruin must be known to the side, unexplored, and under the leader, not under the hero.
        h[0] =
            ruin >= 0 && ruin < g.nRuin && (g.Ruin[ruin].byKnownBy >> c.side & 1) && !g.Ruin[ruin].bExplored;
    }
    const int16_t city = cityAt(hero->nX, hero->nY);
    // A new quest needs the quest option, no quest already active, and the hero standing in a city
    // whose level is above 0.
    h[1] = optQuests(g.Options) && !quest && city >= 0 && city < g.nCity && g.City[city].nLevel > 0;
}

void reportFlags(KeyContext& c) {
    bool* r = c.r;
    r[0] = r[1] = r[3] = r[4] = r[6] = r[10] = true;
    r[2] = optDiplomacy(g.Options) != 0;
    r[5] = r[9] = optSpells(g.Options) != 0;
    r[7] = g.nRuin > 0;
    r[8] = g.nSite > 0;
    // The events report opens from turn 2 on; on turn 1 the command is refused.
    r[11] = gTurnSequencer.turnNumber() >= 2;
}

// The order matters: heroFlags reads side and waiting, so they are set before it runs, and
// gSideCities is read right after countCitiesPerSide has recounted it.
KeyContext currentContext() {
    KeyContext c;
    c.side = static_cast<int16_t>(gTurnSequencer.currentSide());
    c.waiting = gTurnSequencer.isWaiting();
    c.onePlayer = gNet.nPlayers <= 1;
    c.email = optPlayByEmail(g.Options) != 0;
    c.host = gNet.nLocalPlayer == 0;
    getStackCommandStates(c.s);
    heroFlags(c);
    reportFlags(c);
    countCitiesPerSide();
    c.ownCities = inSide(c.side) && gSideCities[c.side] > 0;
    return c;
}

// Checks nCapital against the city count as well as the side, so a true result means g.City can be
// indexed with it.
bool hasCapital(int16_t side) {
    return inSide(side) && g.Side[side].nCapital >= 0 && g.Side[side].nCapital < g.nCity;
}

// Outside a campaign the && stops before the names are read and the buffers stay as passed.
// Callers hand in zeroed buffers, so scenario[0] is then 0.
bool campaignNames(char* campaign, char* scenario) {
    return g.bCampaign && readCampaignNames(campaign, scenario);
}

// Stricter than overviewAvailable: the campaign must also name a scenario.
bool briefingAvailable() {
    char campaign[kNameBytes] = {}, scenario[kNameBytes] = {};
    return campaignNames(campaign, scenario) && scenario[0];
}

bool overviewAvailable() {
    char campaign[kNameBytes] = {}, scenario[kNameBytes] = {};
    return campaignNames(campaign, scenario);
}

// The indices into s follow the order of getStackCommandStates, not the command numbers: command 3
// reads s[4] and command 4 reads s[14]. The h and r indices are those set in heroFlags and
// reportFlags.
bool available(int16_t command, const KeyContext& c) {
    const auto& s = c.s.f;
    const bool person = isPersonSide(c.side);
    const bool free = !c.waiting;
    switch (command) {
    case 0:
    case 1:
        return s[1];
    case 2:
        return s[2];
    case 3:
        return s[4];
    case 4:
        return s[14];
    case 5:
        return s[3];
    case 6:
        return s[6];
    case 7:
        return free;
    case 8:
        return s[16];
    case 9:
        return hasCapital(c.side);
    case 19:
        return s[13];
    case 20:
        return s[5];
    case 21:
        return s[7];
    case 22:
        return s[8];
    case 23:
    case 69:
        return s[10];
    case 24:
        return c.h[0];
    case 25:
        return c.h[1];
    case 26:
        return c.h[7];
    case 27:
        return c.h[4];
    case 28:
        return c.h[5];
    case 29:
        return c.h[8];
    case 30:
        return c.h[9];
    case 31:
        return c.h[6];
    case 32:
        return c.r[0];
    case 33:
        return c.r[1];
    case 34:
        return c.r[2];
    case 35:
        return c.r[11];
    case 36:
        return c.r[3];
    case 37:
        return c.r[4];
    case 38:
        return c.r[5];
    case 39:
        return c.r[6];
    case 40:
        return c.r[7];
    case 41:
        return c.r[8];
    case 42:
        return c.r[9];
    case 43:
        return c.r[10];
    case 48:
        return briefingAvailable();
    case 49:
        return overviewAvailable();
    case 50:
        return hasIntroText();
    case 52:
    case 68:
        // Both chat commands need a person's turn and more than one player.
        return person && !c.onePlayer;
    case 54:
    case 55:
        return free;
    case 57:
    case 58:
        // Saving is refused while the side waits, with several players and in a play-by-e-mail
        // game.
        return free && c.onePlayer && !c.email;
    case 59:
        // Loading is looser than saving: outside a network game it also works while waiting, and
        // e-mail play does not block it.
        return (free || !gNetworkGame) && c.onePlayer;
    case 60:
        // A local game can be left for a new one at any time; in a network game this takes the
        // host, player 0, and a side that is not waiting.
        return !gNetworkGame || (c.host && free);
    case 62:
        return free && c.host && c.email;
    case 63:
    case 64:
    case 65:
        return free && c.ownCities;
    case 66:
        return c.h[10];
    case 70:
        return free && c.onePlayer;
    case 71:
        return s[11];
    default:
        // Commands with no case of their own have no condition. The range test refuses -1 and
        // numbers from 72 up.
        return command >= 0 && command < kKeyCommands; // 10-18, 44-47, 51, 53, 56, 61, 67
    }
}

void redrawMiniMap() {
    gStrategicMap.draw(1, -1, -1);
}

void centreOn(int16_t x, int16_t y) {
    gMapView.centreOn(x, y, 0, 0);
    redrawMiniMap();
}

// The origin moves by dx and dy while px and py go back unchanged, so the finer part of the
// position is kept. No limit is applied here.
void scrollView(int16_t dx, int16_t dy) {
    int16_t x = 0, y = 0, w = 0, h = 0, px = 0, py = 0;
    gMapView.getVisibleArea(&x, &y, &w, &h, &px, &py);
    gMapView.setOrigin(static_cast<int16_t>(x + dx), static_cast<int16_t>(y + dy), px, py);
    redrawMiniMap();
}

const ArmyRec* selectedLeader(int16_t side) {
    return inSide(side) ? armyAt(gSelection[side].nLeader) : nullptr;
}

// A city under the leader wins over a site. The first argument tells the confirmation which kind
// the index belongs to: 0 for a city, 1 for a site.
void razeAtLeader(int16_t side) {
    const ArmyRec* leader = selectedLeader(side);
    if (!leader) return;
    const int16_t city = cityAt(leader->nX, leader->nY);
    if (city >= 0) {
        razeConfirmOpen(0, city);
        return;
    }
    const int16_t site = siteAt(leader->nX, leader->nY);
    if (site >= 0) razeConfirmOpen(1, site);
}

// The side is checked because it indexes gSelection; the hero army itself is passed on unchecked,
// so h[1] and h[10] in available are what make sure there is one.
void heroCommand(void (*open)(int16_t), int16_t side) {
    if (inSide(side)) open(static_cast<int16_t>(gSelection[side].nHeroArmy));
}

} // namespace

bool keyCommandAvailable(int16_t command) {
    return available(command, currentContext());
}

// An unknown number falls to the default and does nothing. The side is read again here because the
// function can be called without a KeyContext.
void runKeyCommand(int16_t command) {
    const int16_t side = static_cast<int16_t>(gTurnSequencer.currentSide());
    switch (command) {
    case 0:
        postNextStackRequest(side);
        break;
    case 1:
        postSkipStackRequest(side);
        break;
    case 2:
        postStackDoneRequest(side);
        break;
    case 3:
        executeMove(side);
        break;
    case 4:
        moveAllStacks();
        break;
    case 5:
        postDeselectStack(side);
        break;
    case 6:
        // The key passes 1 as the first argument where the group button in main_screen.cpp passes
        // 0.
        groupStackArmies(1, 0);
        break;
    case 7:
        endTurn(0);
        break;
    case 8:
        if (const ArmyRec* leader = selectedLeader(side)) centreOn(leader->nX, leader->nY);
        break;
    case 9:
        // Tested again because nCapital indexes g.City and this function may run without
        // available.
        if (hasCapital(side)) centreOn(g.City[g.Side[side].nCapital].nX, g.City[g.Side[side].nCapital].nY);
        break;
    case 10:
        // Commands 10-13 scroll one step left, right, up and down; 14-17 do the same in steps of
        // 5.
        scrollView(-1, 0);
        break;
    case 11:
        scrollView(1, 0);
        break;
    case 12:
        scrollView(0, -1);
        break;
    case 13:
        scrollView(0, 1);
        break;
    case 14:
        scrollView(-5, 0);
        break;
    case 15:
        scrollView(5, 0);
        break;
    case 16:
        scrollView(0, -5);
        break;
    case 17:
        scrollView(0, 5);
        break;
    case 18:
        fightOrderOpen();
        break;
    case 19:
        askDisbandStack();
        break;
    case 20:
        // -1, -1 stands for no destination: the move button counts one only when both coordinates
        // are 0 or more.
        postSetDestination(side, -1, -1);
        break;
    case 21:
        stackDialogOpen();
        break;
    case 22:
        razeAtLeader(side);
        break;
    case 23:
        vectorGroupOpen(-1, -1);
        break;
    case 24:
        searchRuinAtStack();
        break;
    case 25:
        heroCommand(getQuestOpen, side);
        break;
    case 26:
        heroInventoryOpen();
        break;
    case 27:
        heroDeedsOpen();
        break;
    case 28:
        heroLevelsOpen();
        break;
    case 29:
        spellsReportOpen();
        break;
    case 30:
        itemSaleOpen();
        break;
    case 31:
        questInfoOpen();
        break;
    case 32:
        armyReportOpen();
        break;
    case 33:
        cityReportOpen();
        break;
    case 34:
        diplomacyOverviewOpen();
        break;
    case 35:
        eventsReportOpen();
        break;
    case 36:
        goldReportOpen();
        break;
    case 37:
        killsReportOpen();
        break;
    case 38:
        manaReportOpen();
        break;
    case 39:
        productionReportOpen();
        break;
    case 40:
        ruinReportOpen(-1, -1);
        break;
    case 41:
        sitesReportOpen(-1, -1);
        break;
    case 42:
        spellsReportOpen();
        break;
    case 43:
        rankingOpen();
        break;
    case 44:
        aboutScenarioOpen();
        break;
    case 45:
        armyListOpen();
        break;
    case 46:
        heroListOpen();
        break;
    case 47:
        itemListOpen();
        break;
    case 48:
        campaignBriefingOpen();
        break;
    case 49:
        campaignIntroductionOpen();
        break;
    case 50:
        showIntroduction(false);
        break;
    case 51:
        textViewerOpen("Help", "HELP.TXT", kFileKindGame);
        break;
    case 52:
        chatOpen();
        break;
    case 53:
        gameOptionsViewOpen();
        break;
    case 54:
        preferencesOpen();
        break;
    case 55:
        confirmResign();
        break;
    case 56:
        aboutGameOpen();
        break;
    case 57:
        saveGameAs(0);
        break;
    case 58:
        saveCurrentGame(0);
        break;
    case 59:
        chooseGameToLoad();
        break;
    case 60:
        confirmNewGame();
        break;
    case 61:
        confirmQuit();
        break;
    case 62:
        emailStatsOpen();
        break;
    case 63:
        productionOpen(-1, -1, 0);
        break;
    case 64:
        vectoringOpen();
        break;
    case 65:
        buildCityOpen(-1, -1);
        break;
    case 66:
        // heroCommand takes a function with one argument, so a lambda without captures supplies
        // the second one and still converts to a plain function pointer.
        heroCommand([](int16_t army) { heroAbilitiesOpen(army, 0); }, side);
        break;
    case 67:
        sideControlOpen();
        break;
    case 68:
        chatEntryOpen();
        break;
    case 69:
        vectorSelectedStack();
        break;
    case 70:
        gVorn.xMinimise();
        break;
    case 71:
        undoMove();
        break;
    default:
        break;
    }
}

bool doKeyCommand(uint16_t key) {
    const int16_t side = static_cast<int16_t>(gTurnSequencer.currentSide());
    // Reporting the key as taken also keeps the main screen from acting on it, so Ctrl+S saves no
    // screenshot in this state.
    if (gNet.nPlayers > 1 && !isPersonSide(side)) return true; // a computer turn: keys are shut
    const KeyContext context = currentContext();
    const int16_t command = findKeyCommand(key);
    if (command < 0) return false;
    // A bound command that is not available still uses up the key, so it does not fall through to
    // the screen's own handling.
    if (available(command, context)) gKeyCommandRunner(command);
    return true;
}
