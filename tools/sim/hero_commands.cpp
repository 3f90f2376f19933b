#include "tools/sim/hero_commands.h"

#include <cstring>

#include "ai/ai_hero_choices.h"
#include "engine/debug_log.h"
#include "rules/hero_items.h"
#include "rules/hero_joins.h"
#include "rules/hero_levels.h"
#include "rules/hero_offer.h"
#include "rules/message_senders.h"
#include "rules/quest_generation.h"
#include "world/game_state.h"
#include "world/hero_offer_record.h"
#include "world/selection.h"
#include "world/spell_files.h"

namespace dv3sim {

namespace {

bool isHeroOf(int16_t army, int16_t side) {
    if (army <= 0 || army >= kMaxArmies) return false;
    const ArmyRec& a = g.Army[army];
    return armyInUse(a) && armySlot(a) == kHeroSlot && int(armySide(a)) == side;
}

// The hero of the side's selected stack, else the side's first hero; 0 none.
int16_t sideHero(int16_t side) {
    const int16_t selected = static_cast<int16_t>(gSelection[side].nHeroArmy);
    if (isHeroOf(selected, side)) return selected;
    for (int16_t i = 1; i < g.nArmy && i < kMaxArmies; ++i)
        if (isHeroOf(i, side)) return i;
    return 0;
}

// quest K: the side's hero takes a quest of category K, as the quest choice's first offer.
CommandResult takeQuest(int16_t side, long category) {
    const int16_t hero = sideHero(side);
    QuestRec quest{};
    if (!hero || category < 0 || category >= kQuestCategories ||
        !generateQuest(static_cast<uint16_t>(hero), static_cast<uint16_t>(category), &quest, nullptr, 0)) {
        xDebugLog(0, "dv3-sim: quest %ld for side %d: none to be had\n", category, side);
        return CommandResult::Done;
    }
    postSetQuest(side, quest);
    xDebugLog(0, "dv3-sim: side %d asked for quest kind %u target %u\n", side, quest.nKind, quest.nTarget);
    return CommandResult::Done;
}

// cast K: the side's hero casts the K-th spell it knows (from 0), as the spell window's Cast does.
CommandResult castSpell(int16_t side, long row) {
    const int16_t hero = sideHero(side);
    long seen = 0;
    if (hero)
        for (const BonusRec& b : g.Hero[armyHeroIndex(g.Army[hero])].Bonus) {
            if (b.nCode != BONUS_SPELL || seen++ != row) continue;
            char file[sizeof b.szName + 1] = {};
            std::memcpy(file, b.szName, sizeof b.szName);
            SpellDefRec spell;
            if (!readSpellFile(file, &spell)) break;
            postCastSpellRequest(hero, spell);
            xDebugLog(0, "dv3-sim: side %d's hero %d casts %s\n", side, hero, spell.szName);
            return CommandResult::Done;
        }
    xDebugLog(0, "dv3-sim: cast %ld for side %d: no such spell\n", row, side);
    return CommandResult::Done;
}

// The side's hero and the cell his items are taken from and dropped on; false with a line.
bool heroAndCell(int16_t side, const char* command, int16_t& hero, int16_t& x, int16_t& y) {
    const int16_t army = sideHero(side);
    if (army && heroItemCell(army, &x, &y)) {
        hero = static_cast<int16_t>(armyHeroIndex(g.Army[army]));
        return true;
    }
    xDebugLog(0, "dv3-sim: %s for side %d: no hero\n", command, side);
    return false;
}

// take: the side's hero takes the first item lying on his cell.
CommandResult takeItem(int16_t side, long) {
    int16_t hero = 0, x = 0, y = 0;
    if (!heroAndCell(side, "take", hero, x, y)) return CommandResult::Done;
    for (int16_t i = 0; i < g.nItem && i < kMaxItems; ++i) {
        const ItemRec& it = g.Item[i];
        if (itemState(it) != ITEM_ON_MAP || it.nX != x || it.nY != y) continue;
        xDebugLog(0, "dv3-sim: side %d's hero takes item %d at %d,%d\n", side, i, x, y);
        postTakeItemRequest(hero, i);
        return CommandResult::Done;
    }
    xDebugLog(0, "dv3-sim: take for side %d: no item at %d,%d\n", side, x, y);
    return CommandResult::Done;
}

// drop: the side's hero drops the first item he carries on his cell.
CommandResult dropItem(int16_t side, long) {
    int16_t hero = 0, x = 0, y = 0;
    if (!heroAndCell(side, "drop", hero, x, y)) return CommandResult::Done;
    for (int16_t i = 0; i < g.nItem && i < kMaxItems; ++i) {
        if (!carriedBy(i, hero)) continue;
        xDebugLog(0, "dv3-sim: side %d's hero drops item %d at %d,%d\n", side, i, x, y);
        postDropItemRequest(hero, i, x, y);
        return CommandResult::Done;
    }
    xDebugLog(0, "dv3-sim: drop for side %d: the hero carries nothing\n", side);
    return CommandResult::Done;
}

// hire: the side takes the hero who offered to join it at this turn's start.
CommandResult hire(int16_t side, long) {
    HeroOfferRec offer{};
    if (!takeUnansweredHeroOffer(side, &offer)) {
        xDebugLog(0, "dv3-sim: hire for side %d: no hero offered this turn\n", side);
        return CommandResult::Done;
    }
    postHeroJoinsRequest(offer);
    xDebugLog(0, "dv3-sim: side %d hired a hero for %u\n", side, offer.nPrice);
    return CommandResult::Done;
}

// levelup: the side's heroes take their new levels and spend their points as the computer would.
CommandResult levelUp(int16_t side, long) {
    beginLevelUpScan(side);
    while (findNextLevelUp()) {
        xDebugLog(0, "dv3-sim: hero army %d of side %d rises to level %d\n", gLevelUp.nArmy, side,
                  gLevelUp.nLevel + 1);
        aiHeroLevelUp(gLevelUp);
    }
    for (int16_t i = 1; i < g.nArmy && i < kMaxArmies; ++i)
        if (isHeroOf(i, side)) aiChooseAbilities(i);
    return CommandResult::Done;
}

} // namespace

std::vector<CommandKind> withHeroCommands(std::vector<CommandKind> kinds) {
    kinds.push_back({"quest", true, takeQuest});
    kinds.push_back({"cast", true, castSpell});
    kinds.push_back({"take", false, takeItem});
    kinds.push_back({"drop", false, dropItem});
    kinds.push_back({"hire", false, hire});
    kinds.push_back({"levelup", false, levelUp});
    return kinds;
}

} // namespace dv3sim
