/*
 * Turns the file record of each ruin into a guardian and a prize in g, then works out which sides
 * know the hidden ruins. decideRuinContents goes through the ruins in table order, and the
 * guardian comes before the prize because some prizes replace it. itemUsed is carried from ruin to
 * ruin, so an item goes to one ruin at most. revealHiddenRuinsByArea depends on bHidden, so the
 * contents must be decided before it runs.
 */
#include "world/ruin_contents.h"

#include <cstring>

#include "engine/dice.h"
#include "world/capitals.h"
#include "world/file_folders.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/state_queries.h"

namespace {

// Hidden as a gold or mana prize: rich, or else one time in five (the roll only when not rich).
bool hiddenAsTreasure(bool rich) {
    return rich || xRollDice(1, 100, 0) < 20;
}

void decideGuardian(RuinRec& ruin, const RuinFileRec& rec) {
    if (rec.nGuardian == -1)
        ruin.nGuardian = static_cast<int16_t>(xRollDice(1, kGuardians, 0) - 1);
    else if (rec.nGuardian >= 0 && rec.nGuardian < kGuardians)
        ruin.nGuardian = rec.nGuardian;
    else
        ruin.nGuardian = kNoGuardian; // -2, or a kind past the guardian table: guards nothing
}

void decidePrize(int16_t index, RuinRec& ruin, const RuinFileRec& rec, bool (&itemUsed)[kMaxItems]) {
    // Same order as allowed[] below: the position of a set flag is itself the pick.
    enum Pick { MANA, GOLD, ITEM, SAGE, ALLIES, NOTHING, UNUSUAL };
    const uint8_t allowed[7] = {rec.bMana,   rec.bGold,    rec.bItem,   rec.bSage,
                                rec.bAllies, rec.bNothing, rec.bUnusual};
    // The allowed kinds packed together, so each is equally likely. With only gold and sage
    // allowed, choices holds 1 and 3, count is 2, and a roll of 2 picks choices[1], the sage.
    int choices[7];
    int count = 0;
    for (int kind = 0; kind < 7; ++kind)
        if (allowed[kind]) choices[count++] = kind;
    // A record that allows nothing at all gives gold, without a roll.
    const int pick = count ? choices[xRollDice(1, static_cast<int16_t>(count), 0) - 1] : GOLD;
    const bool rich = rec.bRich != 0;

    switch (pick) {
    case MANA:
        ruin.nPrize = PRIZE_MANA;
        ruin.bHidden = hiddenAsTreasure(rich);
        break;
    case GOLD:
        ruin.nPrize = PRIZE_GOLD;
        ruin.bHidden = hiddenAsTreasure(rich);
        break;
    case ITEM: {
        // Items still free for this ruin; a rich ruin takes only those of power 2 or more.
        int candidates[kMaxItems];
        int n = 0;
        for (int i = 0; i < g.nItem && i < kMaxItems; ++i)
            if (!itemUsed[i] && (!rich || g.Item[i].nPower >= 2)) candidates[n++] = i;
        // With no item left to give, the ruin falls back to gold under gold's own hiding rule.
        if (n == 0) {
            ruin.nPrize = PRIZE_GOLD;
            ruin.bHidden = hiddenAsTreasure(rich);
            break;
        }
        const int item = candidates[xRollDice(1, static_cast<int16_t>(n), 0) - 1];
        ruin.nPrize = PRIZE_ITEM;
        ruin.nPrizeArg = static_cast<uint8_t>(item);
        // Marked at once, so that later ruins of the same pass skip it; the item's state and
        // holder must change along with it.
        itemUsed[item] = true;
        itemState.set(g.Item[item], ITEM_IN_RUIN);
        g.Item[item].nHolder = index;
        // A ruin that is not rich can still draw a strong item, and is then hidden as well.
        if (g.Item[item].nPower >= 2) ruin.bHidden = 1;
        break;
    }
    case SAGE:
        ruin.nPrize = PRIZE_SAGE;
        // Replaces whatever decideGuardian chose a moment earlier.
        ruin.nGuardian = kNoGuardianSageOrAllies;
        break;
    case ALLIES:
        ruin.nPrize = PRIZE_ALLIES;
        ruin.nGuardian = kNoGuardianSageOrAllies;
        // A rich ruin skips the roll and takes slot 10 or 11, hidden; otherwise a roll of 20 or
        // more gives slot 8 or 9, as 8 + 1 - 1 or 8 + 2 - 1.
        if (!rich && xRollDice(1, 100, 0) >= 20) {
            ruin.nPrizeArg = static_cast<uint8_t>(8 + xRollDice(1, 2, 0) - 1);
        } else {
            ruin.bHidden = 1;
            ruin.nPrizeArg = static_cast<uint8_t>(10 + xRollDice(1, 2, 0) - 1);
        }
        break;
    case NOTHING:
        ruin.nPrize = PRIZE_NOTHING;
        break;
    default: // UNUSUAL
        ruin.nPrize = PRIZE_UNUSUAL;
        copyField(ruin.szPrize, rec.szUnusual);
        ruin.nPrizeData = rec.Unusual;
        // A bad ability code costs the prize its effect only; its name stays.
        if (!bonusesValid(&ruin.nPrizeData, 1)) ruin.nPrizeData.nCode = BONUS_NONE;
        ruin.bHidden = rich;
        break;
    }
}

} // namespace

void readRuinRecord(int16_t index, RuinFileRec& out) {
    const uint8_t spells = optSpells(g.Options) ? 1 : 0;
    std::memset(&out, 0, sizeof out);
    // -1 makes decideGuardian roll for a guardian.
    out.nGuardian = -1;
    out.bMana = spells;
    out.bGold = out.bItem = out.bSage = out.bAllies = 1;
    out.bySpells[0] = out.bySpells[1] = out.bySpells[2] = spells;

    xcFile file;
    if (index < 0 || !file.xOpen("RUIN.DAT", xcFile::kRead, FILE_KIND_SCENARIO)) return;
    uint16_t count;
    if (!readExact(file, &count, sizeof count) || count <= index) return;
    // Filled apart from out, so a failed seek or read leaves the defaults whole.
    RuinFileRec rec;
    // Records follow the 2-byte count, so record 3 starts at 2 + 3 * sizeof rec.
    if (file.xSeek(2 + static_cast<int32_t>(sizeof rec) * index, 0) == 0xFFFFFFFFu || !readRecord(file, rec))
        return;
    out = rec;
}

void decideRuinContents(bool (&itemUsed)[kMaxItems], const bool (&prizeSet)[kMaxRuins]) {
    for (int16_t i = 0; i < g.nRuin && i < kMaxRuins; ++i) {
        RuinRec& ruin = g.Ruin[i];
        RuinFileRec rec;
        // The file position is used, not i: loading drops absent and duplicate records, so the two
        // can differ.
        readRuinRecord(static_cast<int16_t>(ruin.nFileIndex), rec);
        decideGuardian(ruin, rec);
        if (!prizeSet[i]) decidePrize(i, ruin, rec, itemUsed);
    }
}

void revealHiddenRuinsByArea() {
    if (!optRuinsHidden(g.Options)) return;
    // Hidden ruins start known to nobody, and the loop over sides adds bits back; the others keep
    // the bits they have.
    for (int i = 0; i < g.nRuin && i < kMaxRuins; ++i)
        if (g.Ruin[i].bHidden) g.Ruin[i].byKnownBy = 0;
    for (int16_t side = 0; side < kPlayingSides; ++side) {
        const int16_t capital = g.Side[side].nCapital;
        if (!sideInPlay(side) || capital < 0 || capital >= g.nCity || capital >= kMaxCities) continue;
        const MapCell* home = mapCellAt(g.City[capital].nX, g.City[capital].nY);
        // Area 0 is left out, or a capital there would match every hidden ruin whose cell also has
        // area 0.
        if (!home || cellArea(*home) == 0) continue;
        for (int i = 0; i < g.nRuin && i < kMaxRuins; ++i) {
            RuinRec& ruin = g.Ruin[i];
            const MapCell* cell = mapCellAt(ruin.nX, ruin.nY);
            if (ruin.bHidden && cell && cellArea(*cell) == cellArea(*home))
                ruin.byKnownBy = static_cast<uint8_t>(ruin.byKnownBy | (1u << side));
        }
    }
    // Run once, after the last change to byKnownBy.
    rebuildMapOccupancy();
}
