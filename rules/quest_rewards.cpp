/*
 * Draws a reward for a quest's hero, checks a given reward against the same tables, and hands it
 * out. generateReward picks random rows of the category's table until tryRow can fill one;
 * rewardFits asks rowFits whether any row could have produced a reward. aiQuestReward posts the
 * drawn reward as a request, and msgQuestReward changes the game. gClaims holds one claim for each
 * playing side: noteQuestSet empties it, noteQuestCleared makes it due, msgQuestReward marks it
 * given, and questRewardClaimable answers from it.
 */
#include "rules/quest_rewards.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ai/ai_hero_choices.h"
#include "dialogs/event_log.h"
#include "dialogs/hero_level_up.h"
#include "dialogs/ruin_reports.h"
#include "engine/dialog_stack.h"
#include "engine/dice.h"
#include "engine/net_session.h"
#include "engine/text_format.h"
#include "engine/text_table.h"
#include "mapscreen/map_messages.h"
#include "mapscreen/status_bar.h"
#include "rules/army_production.h"
#include "rules/message_senders.h"
#include "rules/war_services.h"
#include "world/economy.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/history_file.h"
#include "world/map_records.h"
#include "world/selection.h"
#include "world/state_queries.h"

namespace {

constexpr int kTries = 100;
constexpr int16_t kHistoryQuestReward = 4;
constexpr uint32_t kMainScreenList = 10;

// low and high are the ends of what roll can give, and rowFits uses them to check a count without
// rolling. {2, 4, 0} gives 2 to 8, {1, 4, 3} gives 4 to 7, and {0, 0, 1} is a fixed 1.
struct Dice {
    int16_t count = 0, sides = 0, add = 0; // no dice: the count stays as it is
    int low() const { return count + add; }
    int high() const { return count * sides + add; }
    int16_t roll() const { return count ? xRollDice(count, sides, uint16_t(add)) : add; }
};

enum class Items : uint8_t { PowerZero, UpToTwo, TwoOrMore };

// One row of a category's table.
struct RewardDraw {
    uint16_t kind;
    Dice amount; // nCount
    int16_t typeDie =
        0; // allies and special armies: slot = base + min(1d(typeDie), types); 0: the first slot
    Items items = Items::PowerZero;
    int16_t ruinReach = 0; // ruins within this distance of the hero; 0: anywhere
};

constexpr RewardDraw gold(int16_t sides, int16_t add) {
    return {REWARD_GOLD, {1, sides, add}};
}
constexpr RewardDraw allies(Dice count, int16_t die = 0) {
    return {REWARD_ALLIES, count, die};
}
constexpr RewardDraw special(Dice count, int16_t die = 0) {
    return {REWARD_SPECIAL_ARMIES, count, die};
}
constexpr RewardDraw item(Items items) {
    return {REWARD_ITEM, {}, 0, items};
}
constexpr RewardDraw ruin(int16_t reach = 0) {
    return {REWARD_RUIN_MAP, {}, 0, Items::PowerZero, reach};
}
constexpr RewardDraw points(Dice count) {
    return {REWARD_ABILITY_POINTS, count};
}

// Each row is equally likely to be picked, here one in five. gold(100, 100) is one die of 100
// sides plus 100, so 101 to 200, and the special armies number 1 to 3.
constexpr RewardDraw kCategory0[] = {gold(100, 100), item(Items::PowerZero), allies({0, 0, 1}),
                                     special({1, 3, 0}), ruin()};
constexpr RewardDraw kCategory1[] = {
    gold(500, 500), item(Items::UpToTwo), allies({1, 4, 0}, 3), special({2, 4, 0}, 3),
    ruin(20),       points({0, 0, 1})};
constexpr RewardDraw kCategory2[] = {gold(1200, 1200), item(Items::TwoOrMore), allies({1, 4, 3}, 6),
                                     special({3, 6, 0}, 5), points({1, 3, 1})};
// Categories 3-5 roll 1d7 or 1d8 over buckets of rows.
constexpr RewardDraw kCategory3[] = {gold(100, 100),    allies({0, 0, 1}),  allies({0, 0, 1}),
                                     allies({0, 0, 1}), special({1, 3, 0}), special({1, 3, 0}),
                                     special({1, 3, 0})};
// Repeated rows act as weights: of eight rows one is gold, three are allies, three are special
// armies and one is points, so allies come up at 3 in 8. Their count is 1d3 + 2, that is 3 to 5.
constexpr RewardDraw kCategory4[] = {gold(800, 800),        allies({1, 3, 2}, 4),  allies({1, 3, 2}, 4),
                                     allies({1, 3, 2}, 4),  special({2, 6, 0}, 4), special({2, 6, 0}, 4),
                                     special({2, 6, 0}, 4), points({1, 2, 1})};
constexpr RewardDraw kCategory5[] = {gold(1200, 1200),      allies({1, 4, 2}, 5),  allies({1, 4, 2}, 5),
                                     allies({1, 4, 2}, 5),  special({3, 6, 0}, 6), special({3, 6, 0}, 6),
                                     special({3, 6, 0}, 6), points({1, 3, 1})};

struct Table {
    const RewardDraw* rows;
    int16_t count;
};
// The counts are written by hand and must match the arrays. A row beyond the count would never be
// drawn, and a count too high would read past the array.
constexpr Table kTables[6] = {{kCategory0, 5}, {kCategory1, 6}, {kCategory2, 5},
                              {kCategory3, 7}, {kCategory4, 8}, {kCategory5, 8}};

int upTo(int16_t n, int table) {
    return std::clamp<int>(n, 0, table);
}

// The hero of a playing side the reward is for, or null.
const ArmyRec* rewardHero(uint16_t army) {
    if (army == 0 || army >= upTo(g.nArmy, kMaxArmies)) return nullptr;
    const ArmyRec& a = g.Army[army];
    if (!armyInUse(a) || armySlot(a) != kHeroSlot || armySide(a) >= unsigned(kPlayingSides)) return nullptr;
    return &a;
}

// The first slot and the number of the side's types a row of allies or special armies draws from.
struct Slots {
    int first, types;
};
// Allies begin at type slot 8; any other kind is treated as special armies, from slot 12, so this
// suits those two kinds only.
Slots slotsOf(const RewardDraw& d, int side) {
    return d.kind == REWARD_ALLIES ? Slots{8, int(g.nAllyTypes[side])}
                                   : Slots{12, int(g.nSpecialTypes[side])};
}

bool itemFits(const RewardDraw& d, int i) {
    const ItemRec& it = g.Item[i];
    // An item that is already placed or carried is not offered, so one item cannot be in two
    // places.
    if (itemState(it) != ITEM_UNPLACED) return false;
    switch (d.items) {
    case Items::PowerZero:
        return it.nPower == 0;
    case Items::UpToTwo:
        return it.nPower <= 2;
    case Items::TwoOrMore:
        return it.nPower >= 2;
    }
    return false;
}

bool ruinFits(const RewardDraw& d, int r, const ArmyRec& hero, int side) {
    const RuinRec& ruin = g.Ruin[r];
    // byKnownBy has one bit for each side. A ruin this side already knows would make the map
    // worthless.
    if (ruin.bExplored || (ruin.byKnownBy >> side & 1)) return false;
    if (ruin.nPrize == PRIZE_MANA && g.Side[side].nManaKind == 0) return false;
    // Distance is the larger of the two axis differences: with a reach of 20, a ruin 20 across and
    // 5 down fits, one 21 across does not.
    return d.ruinReach == 0 ||
           std::max(std::abs(ruin.nX - hero.nX), std::abs(ruin.nY - hero.nY)) <= d.ruinReach;
}

// Bit 16 of the rules. Without it ruin maps are neither drawn by tryRow nor accepted by rowFits.
bool ruinsMustBeFound() {
    return (g.Options.byRules & 16) != 0;
}

// One try of the row: fills the reward, or answers false.
bool tryRow(const RewardDraw& d, const ArmyRec& hero, int side, QuestRewardRec& r) {
    r.nKind = d.kind;
    switch (d.kind) {
    case REWARD_GOLD:
    case REWARD_ABILITY_POINTS:
        r.nCount = uint16_t(d.amount.roll());
        return true;
    case REWARD_ALLIES:
    case REWARD_SPECIAL_ARMIES: {
        const Slots s = slotsOf(d, side);
        if (s.types <= 0) return false;
        // A roll above the side's number of types is pulled down to the last type. With die 6 and
        // four ally types, a roll of 2 gives slot 8 - 1 + 2 = 9, while 4, 5 and 6 all give slot
        // 11, which makes the last type the likeliest.
        r.nArg =
            uint16_t(d.typeDie ? s.first - 1 + std::min<int>(xRollDice(1, d.typeDie, 0), s.types) : s.first);
        r.nCount = uint16_t(d.amount.roll());
        return hasRoomAround(int16_t(side), hero.nX, hero.nY, int16_t(r.nCount));
    }
    case REWARD_ITEM:
    case REWARD_RUIN_MAP: {
        if (d.kind == REWARD_RUIN_MAP && !ruinsMustBeFound()) return false;
        int16_t candidates[kMaxItems > kMaxRuins ? kMaxItems : kMaxRuins];
        int n = 0;
        if (d.kind == REWARD_ITEM) {
            for (int i = 0; i < upTo(g.nItem, kMaxItems); ++i)
                if (itemFits(d, i)) candidates[n++] = int16_t(i);
        } else {
            for (int i = 0; i < upTo(g.nRuin, kMaxRuins); ++i)
                if (ruinFits(d, i, hero, side)) candidates[n++] = int16_t(i);
        }
        if (n == 0) return false;
        // The addend 65535 acts as -1 in 16 bits, turning a roll of 1 to n into an index of 0 to n
        // - 1. The same form picks the row in generateReward.
        r.nArg = uint16_t(candidates[xRollDice(1, int16_t(n), 65535)]);
        return true;
    }
    default:
        return false;
    }
}

// The counterpart of tryRow without dice: it accepts what that row could yield as the game stands
// now. A change to the limits in one must be made in the other.
bool rowFits(const RewardDraw& d, const ArmyRec& hero, int side, const QuestRewardRec& r) {
    switch (d.kind) {
    case REWARD_GOLD:
    case REWARD_ABILITY_POINTS:
        return r.nArg == 0 && r.nCount >= d.amount.low() && r.nCount <= d.amount.high();
    case REWARD_ALLIES:
    case REWARD_SPECIAL_ARMIES: {
        const Slots s = slotsOf(d, side);
        // The highest slot a roll could reach: die 6 with four ally types ends at slot 11, die 3
        // with five types at slot 10.
        const int last = d.typeDie ? s.first - 1 + std::min<int>(d.typeDie, s.types) : s.first;
        return s.types > 0 && r.nArg >= s.first && r.nArg <= last && r.nCount >= d.amount.low() &&
               r.nCount <= d.amount.high() &&
               hasRoomAround(int16_t(side), hero.nX, hero.nY, int16_t(r.nCount));
    }
    case REWARD_ITEM:
        return r.nArg < upTo(g.nItem, kMaxItems) && itemFits(d, r.nArg);
    case REWARD_RUIN_MAP:
        return ruinsMustBeFound() && r.nArg < upTo(g.nRuin, kMaxRuins) && ruinFits(d, r.nArg, hero, side);
    default:
        return false;
    }
}

bool excluded(uint16_t kind, const int16_t* kinds, int16_t n) {
    for (int i = 0; kinds && i < n; ++i)
        if (kinds[i] == kind) return true;
    return false;
}

// Whether the reward may be claimed for the side's quest (see questRewardClaimable).
enum class Claim : uint8_t { None, Due, Given };
// None leaves the answer to the quest record, Due means a finished quest was cleared and its
// reward is still owed, and Given means it was handed out. army has a meaning only while Due.
struct ClaimRec {
    Claim state = Claim::None;
    uint16_t army = 0;
};
ClaimRec gClaims[kPlayingSides];

std::string heroName(const ArmyRec& a) {
    const unsigned hero = armyHeroIndex(a);
    return hero < kMaxHeroes ? FieldText(g.Hero[hero].szName).c_str() : "";
}

std::string rewardText(uint16_t group, std::initializer_list<xcFormatArg> args) {
    return xFormatString(gTextTable.xGetString(group, 0), args);
}

} // namespace

// Adds up the free places on the hero's cell and its eight neighbours. A cell of the side offers 8
// less the armies on it, an unowned cell outside a city offers 8, and cells of other sides, off
// the map or on the excluded terrain offer none. If the hero stands with 5 armies and two
// neighbours are free, the room is 3 + 16 = 19, enough for 18 new armies; the most possible is 9 *
// 8 = 72.
bool hasRoomAround(int16_t side, int16_t x, int16_t y, int16_t count) {
    static constexpr int8_t kAround[9][2] = {{0, 0}, {0, -1}, {1, -1}, {1, 0},  {1, 1},
                                             {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
    int room = 0;
    for (const auto& d : kAround) {
        const int16_t cx = int16_t(x + d[0]), cy = int16_t(y + d[1]);
        const MapCell* cell = mapCellAt(cx, cy);
        if (!cell) continue;
        const unsigned terrain = cellTerrain(*cell);
        const uint16_t cls =
            terrain < kMaxTerrains ? gTerrainSet.Terrain[terrain].nClass : uint16_t(TERRAIN_WATER);
        if (cls == TERRAIN_WATER || cls == TERRAIN_COST_ZERO || cls == TERRAIN_COST_SEVEN) continue;
        const unsigned owner = cellOwner(*cell);
        if (int(owner) == side)
            room += 8 - armiesAt(cx, cy, nullptr);
        else if (owner == kNoOwner && cellFeature(*cell) != FEATURE_CITY)
            room += 8;
    }
    return count <= room;
}

bool generateReward(uint16_t army, uint16_t category, QuestRewardRec* out, const int16_t* excludedKinds,
                    int16_t nExcluded) {
    const ArmyRec* hero = rewardHero(army);
    if (!hero || category >= 6) return false;
    const Table& t = kTables[category];
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const RewardDraw& d = t.rows[xRollDice(1, t.count, 65535)];
        if (excluded(d.kind, excludedKinds, nExcluded)) continue;
        // A fresh record for each try, since tryRow may have written part of it before it failed.
        // *out is written only on success.
        QuestRewardRec r{REWARD_GOLD, 0, 2, category};
        if (!tryRow(d, *hero, int(armySide(*hero)), r)) continue;
        if (out) *out = r;
        return true;
    }
    return false;
}

bool rewardFits(uint16_t army, const QuestRewardRec& reward) {
    const ArmyRec* hero = rewardHero(army);
    if (!hero || reward.nCategory >= 6) return false;
    // Having no reward is valid for any category, as long as the hero and the category are.
    if (reward.nKind == REWARD_NONE) return true;
    const Table& t = kTables[reward.nCategory];
    for (int i = 0; i < t.count; ++i)
        if (t.rows[i].kind == reward.nKind && rowFits(t.rows[i], *hero, int(armySide(*hero)), reward))
            return true;
    return false;
}

void describeReward(uint16_t variant, const QuestRewardRec* reward, char* out, std::size_t size) {
    // Text groups indexed by reward kind. A new kind needs an entry here and a wider range test
    // below.
    static constexpr uint16_t kGroups[7] = {0, 53, 55, 56, 57, 58, 54};
    if (size == 0) return;
    out[0] = '\0';
    if (!reward || reward->nKind == REWARD_NONE || reward->nKind > REWARD_ITEM) return;
    std::strncpy(out, gTextTable.xGetString(kGroups[reward->nKind], variant), size - 1);
    // strncpy adds no terminator when the text fills the buffer, so the last byte is set by hand.
    out[size - 1] = '\0';
}

void aiQuestReward(int16_t side) {
    if (side < 0 || side >= kPlayingSides) return;
    // The clearing message has been posted by now and may have ended the quest, so bActive is not
    // asked; the hero and the category are still in the record.
    const QuestRec q = g.Quest[side];
    QuestRewardRec reward{};
    if (!generateReward(q.nArmy, q.nCategory, &reward, nullptr, 0)) return;
    uint8_t bytes[8];
    // The request carries the reward as eight raw bytes, which makes the record's layout part of
    // the message format.
    std::memcpy(bytes, &reward, sizeof bytes);
    postQuestRewardRequest(int16_t(q.nArmy), bytes);
}

void msgQuestReward(uint16_t army, const QuestRewardRec& reward) {
    if (army == 0 || army >= kMaxArmies) return;
    const ArmyRec& a = g.Army[army];
    if (!armyInUse(a) || armySlot(a) != kHeroSlot || armyHeroIndex(a) >= kMaxHeroes) return;
    const int16_t side = int16_t(armySide(a));
    if (side >= kPlayingSides) return;
    // Set before the reward itself is looked at, so even one that turns out to be unusable uses up
    // the claim.
    gClaims[side].state = Claim::Given;
    HeroRec& hero = g.Hero[armyHeroIndex(a)];
    const std::string name = heroName(a);
    const int16_t x = a.nX, y = a.nY;
    const bool person = g.Side[side].nController == kControllerPerson;
    const bool shownHere = person && side == g.nViewSide;

    const int16_t experience = reward.nCategory == 0 || reward.nCategory == 3 ? 2
                               : reward.nCategory == 1                        ? 7
                                                                              : 14;
    // Experience, the history entry and the log entry come before the switch, so the hero gets
    // them even when the reward is REWARD_NONE.
    if (gWarServices.addHeroExperience) gWarServices.addHeroExperience(int16_t(army), experience);
    recordHistoryEvent(kHistoryQuestReward, uint16_t(side), 0, name.c_str(), uint16_t(x), uint16_t(y),
                       hero.nHeroId);
    gEventLogPanel.addEvent(kHistoryQuestReward, side, 0, name.c_str(), x, y);

    std::string text;
    switch (reward.nKind) {
    case REWARD_GOLD:
        // The amount passes through a signed 16-bit number; without the cap a large count would
        // turn negative.
        msgAddGold(side, int16_t(std::min<uint16_t>(reward.nCount, 32000)));
        text = rewardText(59, {name, std::string(formatMoney(reward.nCount))});
        break;
    case REWARD_ALLIES:
    case REWARD_SPECIAL_ARMIES: {
        if (reward.nArg >= kArmyTypeSlots) return;
        // 72 is the most that nine cells of eight armies can hold, the limit hasRoomAround can
        // reach.
        msgProdArmyXY(side, x, y, int16_t(reward.nArg), int16_t(std::min<uint16_t>(reward.nCount, 72)), 0);
        const std::string type = FieldText(g.ArmyType[side][reward.nArg].szName).c_str();
        text = rewardText(reward.nKind == REWARD_ALLIES ? 61 : 62, {reward.nCount, type, name});
        if (shownHere && gSelection[side].nLeader)
            msgSelectStack(side, gSelection[side].nLeader, false, false, false, true);
        break;
    }
    case REWARD_RUIN_MAP:
        if (reward.nArg >= upTo(g.nRuin, kMaxRuins)) return;
        g.Ruin[reward.nArg].byKnownBy = uint8_t(g.Ruin[reward.nArg].byKnownBy | 1u << side);
        rebuildMapOccupancy();
        // The ruin's notice tells of it instead of the map lines.
        if (shownHere)
            ruinDiscoveryOpen(
                int16_t(reward.nArg),
                rewardText(63, {name, std::string(FieldText(g.Ruin[reward.nArg].szName).c_str())}).c_str());
        return;
    case REWARD_ABILITY_POINTS:
        // Added as int and then limited, so the sum cannot overflow: 9950 points and a reward of
        // 100 end at 10000. text stays empty here, so no map lines follow.
        hero.nPoints =
            int16_t(std::clamp(hero.nPoints + int(std::min<uint16_t>(reward.nCount, 100)), 0, 10000));
        if (shownHere)
            heroAbilitiesOpen(int16_t(army), 0);
        else if (!person && gNet.nLocalPlayer == 0)
            aiChooseAbilities(int16_t(army)); // once, by the host, which plays the computer's sides

        break;
    case REWARD_ITEM: {
        if (reward.nArg >= upTo(g.nItem, kMaxItems)) return;
        ItemRec& it = g.Item[reward.nArg];
        itemState.set(it, ITEM_CARRIED);
        it.nHolder = int16_t(armyHeroIndex(a));
        text = rewardText(59, {name, std::string(FieldText(it.szName).c_str())});
        break;
    }
    default:
        return;
    }
    if (shownHere && !text.empty()) {
        postMapMessage(gTextTable.xGetString(68, 0), 40);
        postMapMessage(text.c_str(), 55);
    }
    if (person && gDialogStack.xGetCurrentId() == kMainScreenList) {
        gStatusBar.update(1);
        gDialogStack.xDrawDirty();
    }
}

// Works whether the request comes before or after the clearing message. Before it, the quest must
// be active with status 1, done, and belong to this army; after it, the army kept in the due claim
// decides.
bool questRewardClaimable(int16_t side, uint16_t army) {
    if (side < 0 || side >= kPlayingSides) return false;
    const ClaimRec& c = gClaims[side];
    if (c.state == Claim::Given) return false;
    if (c.state == Claim::Due) return c.army == army;
    const QuestRec& q = g.Quest[side];
    return q.bActive && g.nQuestStatus[side] == 1 && q.nArmy == army;
}

void noteQuestSet(int16_t side) {
    if (side >= 0 && side < kPlayingSides) gClaims[side] = ClaimRec{};
}

// A claim already given stays given, so a clearing message that arrives after the reward cannot
// open it again. Otherwise the hero's army number is copied, which frees the claim from later
// changes to the quest record.
void noteQuestCleared(int16_t side, bool done) {
    if (side < 0 || side >= kPlayingSides) return;
    ClaimRec& c = gClaims[side];
    if (c.state == Claim::Given) return;
    c = done ? ClaimRec{Claim::Due, g.Quest[side].nArmy} : ClaimRec{};
}

// Puts every side back to None, where questRewardClaimable goes by the quest record alone.
void forgetQuestClaims() {
    for (auto& c : gClaims) c = ClaimRec{};
}
