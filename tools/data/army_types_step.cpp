// ARMY\: one ".ARM" record per [army FILE] of data/army/, its picture ARMY\FILE.BMP, and for a ship
// the marker ARMY\FILE.SHP.
#include "tools/data/art_units.h"
#include "tools/data/game_output.h"
#include "tools/data/source_parser.h"
#include "tools/data/source_values.h"
#include "tools/data/world_steps.h"
#include "world/army_type_records.h"
#include "world/file_folders.h"

namespace dv3data {

namespace {

// Fills the record from one source record. The shape and colour are returned apart, since they
// only steer the picture and the ship marker and are not stored in the record.
bool readArmyType(const SourceFile& file, const SourceRecord& r, ArmyTypeRec& a, int& shape, int& colour) {
    FieldReader f(file, r);
    // The caller's record is uninitialised and is later written out whole, so it is cleared before
    // any field is read.
    a = ArmyTypeRec{};
    // The id becomes the base name of the output files as well as szFile.
    if (!plainFileName(r.id)) f.failRecord("an army type is named by its file: 1-8 letters or digits");
    setField(a.szFile, r.id);
    f.text("name", a.szName);
    f.text("desc", a.szDesc);
    f.number("strength", a.nStrength, 1, 9);
    f.number("moves", a.nMoves, 8, 50);
    f.number("hits", a.nHits, 1, 4);
    f.number("turns", a.nTurns, 1, 5);
    f.number("upkeep", a.nUpkeep, 1, 16);
    f.number("view", a.nView, 1, 7);
    f.textList("move terrain", a.szMoveTerrain, false);
    f.text("bonus terrain", a.szBonusTerrain, false);
    f.number("terrain bonus", a.nTerrainBonus, 0, 5, false);
    // The check runs one way: a terrain with bonus 0 fails, a bonus without a terrain passes here.
    if (a.szBonusTerrain[0] && !a.nTerrainBonus) f.fail("terrain bonus", "a bonus terrain needs its bonus");
    f.number("cost", a.nCost, 1, 5000);
    f.number("buy cost", a.nBuyCost, 1, 5000);
    readBonus(f, "ability", a.Ability);
    f.number("move sound", a.nMoveSound, 0, 9, false);
    f.number("facing", a.nFacing, 0, 7, false);
    // An index into unitShapeNames(), which the caller casts to UnitShape, so the names must stay
    // in the order of the enum.
    shape = f.choice("picture", unitShapeNames());
    colour = f.choice("colour", sideColourNames());
    return f.finish();
}

} // namespace

bool buildArmyTypeFiles(const DataContext& ctx) {
    const ArtPalette palette(ctx.out);
    return forEachSourceRecord(ctx, "army", "army", [&](const SourceFile& file, const SourceRecord& r) {
        ArmyTypeRec a;
        int shape = 0, colour = 0;
        // Comes before any write, so a rejected record leaves no new files.
        if (!readArmyType(file, r, a, shape, colour)) return false;
        // The side designer offers a type marked so as a ship.
        static constexpr char kShipMark[] = "ship";
        // The marker holds the four letters alone, without the ending zero.
        if (unitShapeNames()[static_cast<size_t>(shape)] == kShipMark &&
            !writeGameFile(kindFile(ctx, FILE_KIND_ARMY, r.id, "SHP"), kShipMark, sizeof kShipMark - 1))
            return false;
        return writeRecordFile(kindFile(ctx, FILE_KIND_ARMY, r.id, "ARM"), a) &&
               drawUnitPicture(palette, static_cast<UnitShape>(shape), colour)
                   .save(kindFile(ctx, FILE_KIND_ARMY, r.id, "BMP"));
    });
}

} // namespace dv3data
