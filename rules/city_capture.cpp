/*
 * Carries a won city battle from the capture choice to its effect on the city. cityCapturedOpen
 * works out the gold and the quest hint, then leaves the choice to the window or makes it itself;
 * both ways end in applyCaptureChoice. That posts a message for pillage, sack or raze, while
 * occupying just opens the production screen. The handlers check ownership again before they
 * change the city, the map and the gold. The attack result has to be posted before the choice is
 * applied.
 */
#include "rules/city_capture.h"

#include <algorithm>
#include <cstring>

#include "dialogs/event_log.h"
#include "dialogs/production_screen.h"
#include "dialogs/text_viewers.h"
#include "engine/dialog_stack.h"
#include "engine/text_format.h"
#include "mapscreen/map_messages.h"
#include "mapscreen/move_undo.h"
#include "rules/city_capture_window.h"
#include "rules/city_owner.h"
#include "rules/message_senders.h"
#include "rules/path_finding.h"
#include "rules/record_files.h"
#include "rules/war_armies.h"
#include "rules/war_services.h"
#include "rules/war_view.h"
#include "world/economy.h"
#include "world/file_folders.h"
#include "world/selection.h"
#include "world/state_queries.h"

namespace {

constexpr uint16_t kCostOffset = 224; // ArmyTypeRec.nCost in the 250-byte file
constexpr uint8_t kTipVictory = 0x80;
enum EventKind : int16_t { EVENT_RAZED = 19, EVENT_SITE_RAZED = 20, EVENT_PILLAGED = 21, EVENT_SACKED = 22 };
enum QuestEvent : int16_t { QUEST_OCCUPIED = 3, QUEST_RAZED = 4, QUEST_GOLD = 8 };
constexpr int16_t kRazeIncident = 3;
const char kNotYours[] = "You no longer own this city!";
const char kInRuins[] = "This city is already in ruins!";

// Good for one capture: cityCapturedOpen takes it and sets it back to CAPTURE_AS_ENTER.
int16_t gNextChoice = CAPTURE_AS_ENTER;
CaptureResultRec gLastResult;

bool validCity(int16_t city) {
    return city >= 0 && city < kMaxCities && city < g.nCity;
}

bool isPersonsTurn(int16_t side) {
    return side == g.nCurSide && g.Side[side].nController == kControllerPerson;
}

// A production slot's name, terminated.
void slotName(const CityRec& c, int slot, char (&name)[10]) {
    std::memcpy(name, c.szProd[slot], 9);
    name[9] = 0;
}

// A slot the side can use is flagged and brings half its cost in a sack; otherwise a slot brings a
// third. A cost of 100 gives 50 or 33. An empty slot gives 0, and so does one whose file cannot be
// read.
uint16_t slotGold(const CityRec& c, int slot, bool sack) {
    char name[10];
    slotName(c, slot, name);
    if (!name[0]) return 0;
    const uint16_t cost = readArmyTypeCost(name);
    return static_cast<uint16_t>(sack && c.bProdFlag[slot] ? cost / 2 : cost / 3);
}

uint16_t sumGold(int16_t city, bool sack) {
    if (!validCity(city)) return 0;
    const CityRec& c = g.City[city];
    // Summed in 32 bits, since a single slot can bring up to 32767 and four of them would wrap a
    // 16-bit total before the cap is applied.
    uint32_t gold = 0;
    for (int slot = 0; slot < kCityProdSlots; ++slot)
        if (sack || !c.bProdFlag[slot]) gold += slotGold(c, slot, sack);
    return static_cast<uint16_t>(std::min<uint32_t>(gold, kMaxGold));
}

// Every machine refuses a late choice alike; the side's own machine says why.
bool choiceStillValid(int16_t city, int16_t side, bool needsStanding) {
    if (!validCity(city) || side < 0 || side >= kPlayingSides) return false;
    const CityRec& c = g.City[city];
    const char* why = nullptr;
    if (c.nOwner != side)
        why = kNotYours;
    else if (needsStanding && c.nLevel == 0)
        why = kInRuins;
    if (!why) return true;
    if (side == g.nCurSide) postMapMessage(why, 30);
    return false;
}

// Returns 0 when the side's selected stack has no hero, so callers can test the result directly.
// The range check also covers captureQuestHint, which indexes the quests by side only after a hero
// was found.
int16_t stackHero(int16_t side) {
    if (side < 0 || side >= kPlayingSides) return 0;
    const uint16_t hero = gSelection[side].nHeroArmy;
    return isArmyIndex(hero) ? static_cast<int16_t>(hero) : 0;
}

// Shared by pillage and sack: empties the slots taken, lowers the city's level, pays the side and
// fills the record for the result window. A pillage leaves the flagged slots and counts them as
// kept.
void plunder(int16_t city, int16_t side, bool sack) {
    if (!choiceStillValid(city, side, true)) return;
    CityRec& c = g.City[city];
    CaptureResultRec result{};
    result.nKind = sack ? 2 : 1;
    result.nCity = static_cast<uint16_t>(city);
    result.nSide = static_cast<uint16_t>(side);
    // Worked out before the loop below clears the slots, because a cleared name brings no gold.
    result.nGold = sack ? calcSackGold(city) : calcPillageGold(city);
    if (const int16_t hero = stackHero(side))
        checkQuest(QUEST_GOLD, hero, 0, 0, static_cast<int16_t>(result.nGold));
    for (int slot = 0; slot < kCityProdSlots; ++slot) {
        char name[10];
        slotName(c, slot, name);
        if (!name[0]) continue;
        if (!sack && c.bProdFlag[slot]) {
            ++result.nKept;
            continue;
        }
        // The record holds details of four slots; nLost is still counted beyond that, so readers
        // must limit their index.
        if (result.nLost < 4) {
            std::memcpy(result.szLost[result.nLost], name, 9);
            result.nSlotGold[result.nLost] = slotGold(c, slot, sack);
        }
        ++result.nLost;
        // A zeroed name is what marks a slot as empty, so the gold of this slot has to be read
        // before this line.
        std::memset(c.szProd[slot], 0, sizeof c.szProd[slot]);
    }
    // A sack leaves level 1 and a pillage takes one level off, so 3 becomes 2 but 1 stays 1. Level
    // 0 means ruins, which plundering must not cause.
    c.nLevel = sack ? 1 : static_cast<uint8_t>(std::max(c.nLevel - 1, 1));
    setCityOwner(city, c.nOwner);
    rebuildMapOccupancy();
    gEventLogPanel.addEvent(sack ? EVENT_SACKED : EVENT_PILLAGED, side, city, "", c.nX, c.nY);
    msgAddGold(side, static_cast<int16_t>(result.nGold));
    broadcastCityChanged(city);
    // Comes last, because without a result window the production screen opens at once and should
    // show the city as it is now.
    if (isPersonsTurn(side)) pillageResultOpen(result);
}

void announceRuin(const char* name) {
    char text[64];
    postMapMessage("Razed!", 25);
    xFormatText(text, sizeof text, "%s is in ruins!", {name});
    postMapMessage(text, 35);
}

} // namespace

void applyCaptureChoice(int16_t choice, const BattleRec& b, int16_t city) {
    const int16_t attacker = b.nAttackSide;
    const int16_t hero = stackHero(g.nCurSide);
    const CityRec& c = g.City[city];
    switch (choice) {
    case CAPTURE_PILLAGE:
        postPillageCity(city, attacker);
        break;
    case CAPTURE_SACK:
        postSackCity(city, attacker);
        break;
    case CAPTURE_RAZE:
        postRazeCity(city, attacker, b.nDefendSide);
        if (hero) checkQuest(QUEST_RAZED, hero, 0, 0, city);
        break;
    // Occupying needs no message, as the city already belongs to the side. The owner is still
    // checked, since the production screen must not open for a city lost meanwhile.
    default:
        if (c.nOwner != g.nCurSide) {
            postMapMessage(kNotYours, 30);
            break;
        }
        productionOpen(c.nX, c.nY, 0);
        if (hero) checkQuest(QUEST_OCCUPIED, hero, 0, 0, city);
        break;
    }
}

uint16_t readArmyTypeCost(const char* fileName) {
    uint8_t record[250];
    if (!readRecordFile(fileName, "ARM", FILE_KIND_ARMY, record, sizeof record)) return 0;
    // The cost is stored low byte first: bytes 44 and 1 give 44 + 256 = 300.
    return static_cast<uint16_t>(record[kCostOffset] | record[kCostOffset + 1] << 8);
}

uint16_t calcPillageGold(int16_t city) {
    return sumGold(city, false);
}

uint16_t calcSackGold(int16_t city) {
    return sumGold(city, true);
}

// A hint is given only when the quest belongs to the hero of the selected stack. Kinds 7 and 8
// also need this very city as their target, while kind 3 is served by any city.
int16_t captureQuestHint(int16_t side, int16_t city) {
    const int16_t hero = stackHero(side);
    if (!hero) return kHintNone;
    const QuestRec& q = g.Quest[side];
    if (!q.bActive || q.nArmy != hero) return kHintNone;
    if (q.nKind == 8 && q.nTarget == city) return kHintRaze;
    if (q.nKind == 3) return kHintPlunder;
    if (q.nKind == 7 && q.nTarget == city) return kHintOccupy;
    return kHintNone;
}

bool captureChoiceEnabled(int16_t choice, uint16_t pillageGold, uint16_t sackGold) {
    switch (choice) {
    case CAPTURE_OCCUPY:
        return true;
    case CAPTURE_PILLAGE:
        return pillageGold >= 1;
    case CAPTURE_SACK:
        return sackGold >= 1;
    case CAPTURE_RAZE:
        return optRazing(g.Options) != 0;
    default:
        return false;
    }
}

// The plunder hint stands for pillage here, never sack: with 0 gold from a pillage and 400 from a
// sack, Enter still occupies.
int16_t captureChoiceForEnter(int16_t hint, uint16_t pillageGold, uint16_t sackGold) {
    int16_t choice = CAPTURE_OCCUPY;
    if (hint == kHintPlunder) choice = CAPTURE_PILLAGE;
    if (hint == kHintRaze) choice = CAPTURE_RAZE;
    return captureChoiceEnabled(choice, pillageGold, sackGold) ? choice : int16_t{CAPTURE_OCCUPY};
}

void setNextCaptureChoice(int16_t choice) {
    gNextChoice = choice;
}

void cityCapturedOpen(const BattleRec& b, const BattleLogRec& log) {
    const int16_t attacker = b.nAttackSide;
    if (!validCity(log.nCity)) {
        // There is no city to choose for, but the battle still has to be finished with its result.
        postAttackResult(attacker);
        return;
    }
    const int16_t city = log.nCity;
    const uint16_t pillage = calcPillageGold(city), sack = calcSackGold(city);
    const int16_t hint = captureQuestHint(attacker, city);
    // A choice set for the window (the headless driver) is taken without it; so is Enter's when
    // the window cannot open. The tutorial's tip comes over the window.
    int16_t choice = gNextChoice;
    gNextChoice = CAPTURE_AS_ENTER;
    // The window is tried only when no choice was set beforehand. Once it is shown, it posts the
    // attack result and applies the choice itself, hence the early return below.
    const bool shown = choice == CAPTURE_AS_ENTER && captureWindowOpen(b, city, pillage, sack, hint);
    if (g.bTutorial && !(g.byTipShown[0] & kTipVictory)) {
        // The bit is set before the tip opens, so the tip comes once.
        g.byTipShown[0] |= kTipVictory;
        tipWindowOpen("Victory!", "T_VICT.TXT", 1, nullptr);
    }
    if (shown) return;
    // CAPTURE_AS_ENTER is not an enabled choice, so it lands here too, together with a preset
    // choice the city does not allow.
    if (!captureChoiceEnabled(choice, pillage, sack)) choice = captureChoiceForEnter(hint, pillage, sack);
    postAttackResult(attacker); // the window closes before its choice is carried out
    applyCaptureChoice(choice, b, city);
}

void msgPillageCity(int16_t city, int16_t side) {
    plunder(city, side, false);
}

void msgSackCity(int16_t city, int16_t side) {
    plunder(city, side, true);
}

// Level 0 makes the city a ruin and its owner becomes neutral; the occupancy is rebuilt after
// both. Move undo is dropped even when the raze is then refused. The path caches are reset at the
// end, as routes found with the old owner may no longer hold.
void msgRazeCity(int16_t city, int16_t side) {
    discardMoveUndo();
    if (!choiceStillValid(city, side, true)) return;
    CityRec& c = g.City[city];
    if (gWarServices.aiRecordIncident) gWarServices.aiRecordIncident(kRazeIncident, side, 0, 0);
    c.nLevel = 0;
    setCityOwner(city, kNeutralSide);
    rebuildMapOccupancy();
    gEventLogPanel.addEvent(EVENT_RAZED, side, city, "", c.nX, c.nY);
    broadcastCityChanged(city);
    if (isPersonsTurn(side)) {
        char name[33] = {};
        std::memcpy(name, c.szName, 32);
        announceRuin(name);
        redrawMiniMap();
    } else if (mapScreenCurrent()) {
        redrawMiniMap();
    }
    resetPathCaches();
}

void msgRazeSite(int16_t site, int16_t side) {
    if (site < 0 || site >= kMaxSites || site >= g.nSite || side < 0 || side >= kPlayingSides) return;
    discardMoveUndo();
    SiteRec& s = g.Site[site];
    // The site is marked before the income is computed again. The map cell carries a razed bit of
    // its own, which has to be kept in step with the record.
    s.bRazed = 1;
    computeGoldIncome();
    if (MapCell* cell = mapCellAt(s.nX, s.nY)) siteCellRazed.set(*cell, 1);
    gEventLogPanel.addEvent(EVENT_SITE_RAZED, side, site, "", s.nX, s.nY);
    if (gWarServices.aiRecordIncident) gWarServices.aiRecordIncident(kRazeIncident, side, 0, 0);
    if (isPersonsTurn(side)) {
        char name[17] = {};
        std::memcpy(name, s.szName, 16);
        announceRuin(name);
        gDialogStack.xRefresh();
    }
    resetPathCaches();
}

// Without the window, straight to the production window of a city the side still holds.
void pillageResultOpen(const CaptureResultRec& result) {
    // Stored before the window is tried, so lastCaptureResult also reports a result that no window
    // could show.
    gLastResult = result;
    if (plunderResultWindowOpen(result)) return;
    const int16_t city = static_cast<int16_t>(result.nCity);
    if (validCity(city) && g.City[city].nOwner == result.nSide)
        productionOpen(g.City[city].nX, g.City[city].nY, 0);
}

const CaptureResultRec& lastCaptureResult() {
    return gLastResult;
}
