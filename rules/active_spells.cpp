/*
 * Changes the spell table g.Spell by casting and ending, and answers questions about effects by
 * scanning it. Ending a spell clears its bActive and leaves the record in its slot, and both
 * casting and ending finish with markArmiesWithSpells so that the marks follow the table. The
 * value searches take the largest match and do not add, so two spells with the same code do not
 * stack. A cast request passes acceptCastSpellRequest, which puts a rebuilt message in the payload
 * in the form msgCastSpell takes.
 */
#include "rules/active_spells.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "rules/message_table.h"
#include "rules/spell_effects.h"
#include "rules/war_armies.h"
#include "world/economy.h"
#include "world/game_messages.h"
#include "world/item_records.h"
#include "world/rule_services.h"
#include "world/spell_files.h"
#include "world/state_queries.h"

namespace {

bool isGroupCode(int16_t code) {
    return code == BONUS_GROUP_HITS || code == BONUS_GROUP_VIEW;
}

// The army itself, or an army of its side standing on (x, y).
bool sharesCell(int16_t army, int16_t other, int16_t x, int16_t y) {
    // The army counts for itself whatever x and y are, even when its own record places it
    // elsewhere.
    if (other == army) return true;
    if (!isArmyIndex(other)) return false;
    const ArmyRec& o = g.Army[other];
    return armyInUse(o) && sideOfArmy(o) == sideOfArmy(g.Army[army]) && o.nX == x && o.nY == y;
}

// The callback chooses which spells take part and ctx is handed to it as it is, so one scan serves
// both the caster and the cell searches. The best starts at 0: effects of -2 and -1 give 0, the
// same as no effect at all.
int16_t largestOfSpells(int16_t code, bool (*counts)(const SpellRec&, const void*), const void* ctx) {
    int16_t best = 0;
    for (const SpellRec& s : g.Spell) {
        if (!s.bActive || !counts(s, ctx)) continue;
        for (const BonusRec& e : s.Effect)
            if (e.nCode == code) best = std::max(best, e.nValue);
    }
    return best;
}

bool castBy(const SpellRec& s, const void* army) {
    return s.nCaster == *static_cast<const int16_t*>(army);
}

struct CellOf {
    int16_t nArmy, nX, nY;
};

bool castOnCell(const SpellRec& s, const void* ctx) {
    const auto* c = static_cast<const CellOf*>(ctx);
    return sharesCell(c->nArmy, s.nCaster, c->nX, c->nY);
}

} // namespace

void msgCastSpell(int16_t army, const CastSpellMsg& spell) {
    if (!isLiveHero(army)) return;
    // Mana is paid by adding a negative amount, so a cost of 12 adds -12. The marks are refreshed
    // only after applySpell has run, or they would miss the new spell.
    msgAddMana(sideOfArmy(g.Army[army]), static_cast<int16_t>(-static_cast<int>(spell.nCost)), 0);
    applySpell(army, spell);
    markArmiesWithSpells();
}

void msgEndSpell(int16_t slot) {
    if (slot < 0 || slot >= kMaxSpells) return;
    g.Spell[slot].bActive = 0;
    markArmiesWithSpells();
}

void msgEndSideSpells(int16_t side, int16_t amount) {
    int sum = 0;
    // The sum is tested before each slot, so the spell that reaches the amount is the last to end:
    // upkeeps 3, 4 and 5 against an amount of 6 end the first two. An amount of 0 or less ends
    // none.
    for (int i = 0; i < kMaxSpells && sum < amount; ++i) {
        const SpellRec& s = g.Spell[i];
        // The caster's index is checked before it is used to find the side in g.Army.
        if (!s.bActive || !isArmyIndex(s.nCaster) || sideOfArmy(g.Army[s.nCaster]) != side) continue;
        sum += s.nUpkeep;
        msgEndSpell(static_cast<int16_t>(i));
    }
}

void endSpellsOfArmy(int16_t army) {
    // Ending a spell does not move the other slots, so the table can be walked while spells end.
    for (int i = 0; i < kMaxSpells; ++i)
        if (g.Spell[i].bActive && g.Spell[i].nCaster == army) msgEndSpell(static_cast<int16_t>(i));
}

int16_t getCasterSpellEffect(int16_t army, int16_t code) {
    if (!isArmyIndex(army) || !isHeroArmy(g.Army[army])) return 0;
    return largestOfSpells(code, castBy, &army);
}

// Tells whether the code is present at all, so an effect with value 0 or below counts here
// although getCasterSpellEffect gives 0 for it.
bool casterHasSpellEffect(int16_t army, int16_t code) {
    if (!isArmyIndex(army) || !isHeroArmy(g.Army[army])) return false;
    for (const SpellRec& s : g.Spell)
        if (s.bActive && s.nCaster == army)
            for (const BonusRec& e : s.Effect)
                if (e.nCode == code) return true;
    return false;
}

int16_t getBestSpellEffect(int16_t army, int16_t x, int16_t y, int16_t code) {
    if (!isArmyIndex(army)) return 0;
    if (!isGroupCode(code)) return largestOfSpells(code, castBy, &army);
    // The cell comes from the caller and need not be where the army stands now, so a group effect
    // can be asked for a cell the army has yet to enter.
    const CellOf cell{army, x, y};
    return largestOfSpells(code, castOnCell, &cell);
}

int16_t getBestItemEffect(int16_t army, int16_t x, int16_t y, int16_t code) {
    if (!isArmyIndex(army)) return 0;
    const ArmyRec& a = g.Army[army];
    const bool group = isGroupCode(code);
    // An army without a hero can still gain from a group item carried on the cell. The other codes
    // are matched by the army's own hero number, which has a use only for a hero army.
    if (!group && !isHeroArmy(a)) return 0;
    const int hero = static_cast<int>(armyHeroIndex(a));
    int16_t best = 0;
    // The count is held to the table size, so the scan cannot leave g.Item.
    for (int i = 0; i < std::clamp<int>(g.nItem, 0, kMaxItems); ++i) {
        const ItemRec& item = g.Item[i];
        if (itemState(item) != ITEM_CARRIED) continue;
        if (group) {
            // For a group code the first matching bonus of an item stands for the item, while the
            // other branch compares each matching bonus.
            const BonusRec* e = item.Bonus[0].nCode == code   ? &item.Bonus[0]
                                : item.Bonus[1].nCode == code ? &item.Bonus[1]
                                                              : nullptr;
            if (e && sharesCell(army, armyOfHero(item.nHolder), x, y)) best = std::max(best, e->nValue);
        } else if (item.nHolder == hero) {
            for (const BonusRec& e : item.Bonus)
                if (e.nCode == code) best = std::max(best, e.nValue);
        }
    }
    return best;
}

bool findKnownSpell(int16_t army, const char* name, SpellDefRec* out) {
    if (!isLiveHero(army) || !name || !name[0]) return false;
    for (const BonusRec& b : heroOfArmy(g.Army[army]).Bonus) {
        if (b.nCode != BONUS_SPELL) continue;
        // A name may fill its field with no end mark; the extra zero byte ends the copy.
        char file[sizeof b.szName + 1] = {};
        std::copy(b.szName, b.szName + sizeof b.szName, file);
        SpellDefRec spell;
        // An entry with no file name, or whose file does not read, is passed over and the next
        // known spell is tried.
        if (file[0] && readSpellFile(file, &spell) &&
            strncasecmp(spell.szName, name, sizeof spell.szName) == 0) {
            if (out) *out = spell;
            return true;
        }
    }
    return false;
}

const char* acceptCastSpellRequest(MsgIn& in) {
    // The checks work on a copy, so the payload stays as it came when the request is refused. The
    // name is ended before it is compared as text. A refusal returns its reason, and nullptr means
    // accepted.
    CastSpellMsg asked = in.as<CastSpellMsg>();
    terminateText(asked.szName);
    const auto army = static_cast<int16_t>(asked.nCaster);
    if (!isLiveHero(army)) return "casts with no hero";
    if (!optSpells(g.Options)) return "casts a spell in a game without spells";
    SpellDefRec spell;
    if (!findKnownSpell(army, asked.szName, &spell)) return "casts a spell the hero does not know";
    // The sign is tested first because the comparison is unsigned: a file cost of -1 would
    // otherwise equal an asked cost of 65535.
    if (spell.nCost <= 0 || asked.nCost != static_cast<uint16_t>(spell.nCost))
        return "casts a spell at another cost than its own";
    if (g.Side[sideOfArmy(g.Army[army])].nMana < spell.nCost) return "casts a spell without the mana for it";
    // The name matched without regard to case and the sender's effects were not compared, so both
    // are taken from the spell file. Starting from zero keeps anything else the sender wrote out
    // of the message.
    CastSpellMsg rebuilt{};
    rebuilt.nCaster = asked.nCaster;
    std::memcpy(rebuilt.szName, spell.szName, sizeof rebuilt.szName);
    rebuilt.nCost = static_cast<uint16_t>(spell.nCost);
    std::memcpy(rebuilt.Effect, spell.Effect, sizeof rebuilt.Effect);
    std::memcpy(in.abPayload, &rebuilt, sizeof rebuilt);
    return nullptr;
}

void installSpellRuleServices() {
    gWorldRuleServices.getArmyFlight = getArmyFlight;
    gWorldRuleServices.getBestItemEffect = getBestItemEffect;
    gWorldRuleServices.getBestSpellEffect = getBestSpellEffect;
    gWorldRuleServices.endSpellsOfArmy = endSpellsOfArmy;
}
