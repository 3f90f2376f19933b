// Every bit field of the packed records: its place in its word, masking and clamping.
#include <gtest/gtest.h>

#include <cstring>

#include "world/army_records.h"
#include "world/hero_records.h"
#include "world/item_records.h"
#include "world/map_records.h"
#include "world/options_records.h"

namespace {

// The largest value lights exactly the field's bits in a clean record; 0 clears exactly those bits
// in an all-ones record; values past either end clamp and never reach the neighbours.
template <typename Field>
void expectField(const char* name, Field field, unsigned expectedBits) {
    // Names the field in any failure below, since all fields run through the same lines.
    SCOPED_TRACE(name);
    using Rec = typename Field::Record;
    using Word = typename Field::WordType;
    Rec r{};
    field.set(r, Field::kMax);
    EXPECT_EQ(Field::word(r), Word(expectedBits));
    EXPECT_EQ(field(r), Field::kMax);
    // Tells clamping from masking. For a five-bit field the value is 31 + 5 = 36: masking would
    // store 4, clamping stores 31.
    field.set(r, long(Field::kMax) + 5);
    EXPECT_EQ(Field::word(r), Word(expectedBits));
    // A negative value has to become 0 and not wrap round to large bits.
    field.set(r, -3);
    EXPECT_EQ(Field::word(r), 0);

    // Starting from all ones shows any neighbour bit that a write clears by mistake, which the
    // zeroed record above could not show.
    std::memset(&r, 0xFF, sizeof r);
    field.set(r, 0);
    // The complement is computed in a wider type, so the cast cuts it back to the word. For a byte
    // field with mask 0x02 the result is 0xFD.
    EXPECT_EQ(Field::word(r), Word(~expectedBits));
    // 1 fits even a one-bit field, and reading it back as 1 shows that the getter shifts the value
    // down.
    field.set(r, 1);
    EXPECT_EQ(field(r), 1u);
}

// Passes the field's own name as text too, so the trace always matches the field tested.
#define EXPECT_FIELD(field, bits) expectField(#field, field, bits)

} // namespace

// Masks are relative to the field's own word, so a list that drops back to the low bits has moved
// on to another word. The first four masks, 0x001F, 0x01E0, 0x1E00 and 0xE000, together fill 16
// bits without overlap.
TEST(PackedBits, ArmyWords) {
    EXPECT_FIELD(armySlot, 0x001F);
    EXPECT_FIELD(armySide, 0x01E0);
    EXPECT_FIELD(armyStrength, 0x1E00);
    EXPECT_FIELD(armyHits, 0xE000);
    EXPECT_FIELD(armyVisited, 0x0001);
    EXPECT_FIELD(armyViewBonus, 0x000E);
    EXPECT_FIELD(armyUpkeep, 0x00F0);
    EXPECT_FIELD(armyMovesLeft, 0x7F00);
    EXPECT_FIELD(armyWantsOrders, 0x8000);
    EXPECT_FIELD(armyMaxMoves, 0x007F);
    EXPECT_FIELD(armySkip, 0x0080);
    EXPECT_FIELD(armyHeroIndex, 0x3F00);
    EXPECT_FIELD(armyInUse, 0x4000);
    EXPECT_FIELD(armyCaster, 0x8000);
    EXPECT_FIELD(armyMedals, 0x0007);
    EXPECT_FIELD(armyAboard, 0x0008);
    EXPECT_FIELD(armyMovedAll, 0x0400);
    EXPECT_FIELD(armyPoisoned, 0x0800);
    EXPECT_FIELD(armyDiseased, 0x1000);
    EXPECT_FIELD(armyBlessed, 0x2000);
    EXPECT_FIELD(armyInvisible, 0x4000);
    EXPECT_FIELD(armyAiMoved, 0x02);
}

// The city, ruin, site and road masks overlap because they are different readings of a cell, and
// which one applies depends on the cell's feature. cellArea and cellFeature do not overlap, so an
// area number survives when a feature is stamped.
TEST(PackedBits, MapCellWords) {
    EXPECT_FIELD(cellTerrain, 0x001F);
    EXPECT_FIELD(cellVariant, 0x03E0);
    EXPECT_FIELD(cellOwner, 0x3C00);
    EXPECT_FIELD(cellPort, 0x4000);
    EXPECT_FIELD(cellArmy, 0x8000);
    EXPECT_FIELD(cellArea, 0x00FF);
    EXPECT_FIELD(cellFeature, 0x0700);
    EXPECT_FIELD(cellExplored, 0x0800);
    EXPECT_FIELD(cellViewExplored, 0x1000);
    EXPECT_FIELD(cellFog, 0x2000);
    EXPECT_FIELD(cellHasOverlay, 0x4000);
    EXPECT_FIELD(cellOverlay, 0x0007);
    EXPECT_FIELD(cellOverlayColumn, 0x0038);
    EXPECT_FIELD(cellOverlayRow, 0x00C0);
    EXPECT_FIELD(cityCellCorner, 0x0007);
    EXPECT_FIELD(cityCellOwner, 0x0078);
    EXPECT_FIELD(cityCellRazed, 0x0080);
    EXPECT_FIELD(cityCellLevel, 0x0300);
    EXPECT_FIELD(cityCellSet, 0x0C00);
    EXPECT_FIELD(ruinCellKnownBy, 0x00FF);
    EXPECT_FIELD(ruinCellExplored, 0x0100);
    EXPECT_FIELD(ruinCellType, 0x0E00);
    EXPECT_FIELD(siteCellType, 0x0007);
    EXPECT_FIELD(siteCellRazed, 0x0008);
    EXPECT_FIELD(siteCellFlag4, 0x0010);
    EXPECT_FIELD(siteCellFlag5, 0x0020);
    EXPECT_FIELD(roadCellTileSet, 0x000F);
    EXPECT_FIELD(roadCellBridge, 0x0010);
    EXPECT_FIELD(roadCellTile, 0x03E0);
}

// These fields live in single bytes. heroLevel, heroInUse, heroFemale and heroClass share one
// fully, and itemState has two bits, which leaves room for at most four states.
TEST(PackedBits, HeroItemAndOptionBytes) {
    EXPECT_FIELD(heroLevel, 0x0F);
    EXPECT_FIELD(heroInUse, 0x10);
    EXPECT_FIELD(heroFemale, 0x20);
    EXPECT_FIELD(heroClass, 0xC0);
    EXPECT_FIELD(heroFlies, 0x01);
    EXPECT_FIELD(heroMoveBonus, 0x02);
    EXPECT_FIELD(itemState, 0x03);
    EXPECT_FIELD(itemIcon, 0xFC);
    EXPECT_FIELD(optHotSeatView, 0x01);
    EXPECT_FIELD(optStackPopups, 0x06);
    EXPECT_FIELD(optHiddenMap, 0x10);
    EXPECT_FIELD(optFogOfWar, 0x20);
    EXPECT_FIELD(optPlayByEmail, 0x01);
    EXPECT_FIELD(optRandomTurnOrder, 0x02);
    EXPECT_FIELD(optTurnTimer, 0xF8);
    EXPECT_FIELD(optCityLosesLevel, 0x01);
    EXPECT_FIELD(optCombatDie, 0xF8);
    EXPECT_FIELD(optStartMode, 0x07);
    EXPECT_FIELD(optCapitalMode, 0x38);
    EXPECT_FIELD(optNeutralProduce, 0x01);
    EXPECT_FIELD(optNeutralStrength, 0x06);
    EXPECT_FIELD(optRazing, 0x06);
    EXPECT_FIELD(optDiplomacy, 0x08);
    EXPECT_FIELD(optRuinsHidden, 0x10);
    EXPECT_FIELD(optRuinsNearby, 0x20);
    EXPECT_FIELD(optQuests, 0x40);
    EXPECT_FIELD(optSpells, 0x80);
    EXPECT_FIELD(optRules2Bit0, 0x01);
    EXPECT_FIELD(optMercenaries, 0x02);
}

// The values the rules push past a field's range: moves after bonuses, upkeep 16, a side index.
TEST(PackedBits, ClampsValuesThatOverflowTheirBits) {
    ArmyRec a{};
    // Side 8 and strength 9 fit their four bits, so they must come back unchanged whatever is
    // written beside them.
    armySide.set(a, 8);
    armyStrength.set(a, 9);
    armyMovesLeft.set(a, 200);
    // The field holds at most 15. Masking 16 would give 0 and make the upkeep free, so the value
    // is clamped to 15.
    armyUpkeep.set(a, 16);
    EXPECT_EQ(armyMovesLeft(a), 127u);
    EXPECT_EQ(armyUpkeep(a), 15u);
    EXPECT_EQ(armySide(a), 8u);
    EXPECT_EQ(armyStrength(a), 9u);
    // 3 - 10 is -7, as when more moves are spent than are left. It must end as 0, not as a large
    // count.
    armyMovesLeft.set(a, 3 - 10);
    EXPECT_EQ(armyMovesLeft(a), 0u);
    EXPECT_EQ(armySide(a), 8u);
    EXPECT_EQ(armyUpkeep(a), 15u);
}

// Words of packed records sit at odd addresses; access must not assume alignment.
TEST(PackedBits, WorksOnUnalignedRecords) {
    // The buffer is aligned to 8 and has one spare byte, so a cell at buf + 1 surely starts at an
    // odd address.
    alignas(8) unsigned char buf[sizeof(MapCell) + 1] = {};
    auto* cell = reinterpret_cast<MapCell*>(buf + 1);
    cellFeature.set(*cell, FEATURE_CITY);
    cellArea.set(*cell, 42);
    EXPECT_EQ(cellFeature(*cell), unsigned(FEATURE_CITY));
    // The word with area and feature starts at byte 2 of the cell, which is buf[3]. The area, 42,
    // fills the low byte, and the feature, 3, sits in the low bits of the high byte, which comes
    // second in little-endian order.
    EXPECT_EQ(buf[3], 42);
    EXPECT_EQ(buf[4], 3);
}

TEST(MapRecords, CellLookupStaysInsideTheTable) {
    gMapHeader = MapHeaderRec{};
    gMapHeader.nWidth = 100;
    gMapHeader.nHeight = 160;
    gMapHeader.nShift = 7;
    // A row takes 1 << 7 = 128 cells although only 100 are in use, so (3, 2) is index 2 * 128 + 3
    // = 259.
    EXPECT_EQ(mapCellAt(3, 2), &gMapCell[2 * 128 + 3]);
    EXPECT_EQ(mapCellAt(99, 159), &gMapCell[159 * 128 + 99]);
    EXPECT_EQ(mapCellAt(100, 0), nullptr);
    EXPECT_EQ(mapCellAt(-1, 0), nullptr);
    EXPECT_EQ(mapCellAt(0, 160), nullptr);
    gMapHeader.nShift = 8; // a header that disagrees with itself
    // Row 100 is within the height, but at 256 cells a row it would start at index 25600, past the
    // 20480 cells a map can have. The lookup therefore needs a bound on the index besides those on
    // width and height.
    EXPECT_EQ(mapCellAt(0, 100), nullptr);
    // The header is global, so it is cleared for whatever test runs next.
    gMapHeader = MapHeaderRec{};
}
