/*
 * Loads the army types and hero classes named by each side's record into g and puts their pictures
 * on the side's unit sheet. loadSideTypes opens a picture pass, walks the sides through
 * loadSlotGroup and loadHeroClass, and applies campaign bonuses and rules once the types are in.
 * Both loaders read a record, check its ability codes, close its text fields, derive the move kind
 * and bind the pictures; the first failure ends the whole load.
 */
#include "world/side_type_files.h"

#include <string>
#include <vector>

#include "engine/bitmap.h"
#include "engine/bitmap_list.h"
#include "world/campaign_rules.h"
#include "world/file_folders.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/picture_binding.h"
#include "world/world_services.h"

namespace {

bool isWoods(const char (&name)[9]) {
    return textIsNoCase(name, "WOODS") || textIsNoCase(name, "FOREST");
}

// A picture bound whole into a sheet cell during one pass over the sides' types.
struct BoundPicture {
    std::string name;
    int32_t kind, sheet, x, y;
};
// Open while loadSideTypes runs: the sides share most of their types, and a picture read once is
// copied from the first cell it went into. Files do not change during a pass; they may between.
bool gPassOpen = false;
std::vector<BoundPicture> gBound;

// Ties the pass to a scope, so the early failure returns of loadSideTypes also close it and drop
// the bound cells. A copy would end the pass on its own destruction, hence none is allowed.
class PicturePass {
public:
    PicturePass() { gPassOpen = true; }
    ~PicturePass() {
        gPassOpen = false;
        gBound.clear();
    }
    PicturePass(const PicturePass&) = delete;
    PicturePass& operator=(const PicturePass&) = delete;
};

// A sheet reloaded since would be blank: it stands in for nothing.
bool sheetLoaded(int32_t id) {
    const xcBmap* b = gBmapList.xFind(id);
    return b && b->xIsLoaded();
}

// One 48 x 48 picture at (1, 161) of a picture file into a cell of the side's unit sheet.
template <std::size_t N>
bool bindUnitPicture(const char (&name)[N], int32_t kind, int16_t side, int cell) {
    const std::string file = FieldText(name).c_str();
    const int32_t sheet = kFirstUnitSheet + side;
    const int32_t x = (cell % kUnitSheetColumns) * kUnitCell, y = (cell / kUnitSheetColumns) * kUnitCell;
    // A match needs the same file and kind on a sheet still loaded; if the copy out of it fails,
    // the search goes on and finally falls back to reading the file.
    for (const BoundPicture& b : gBound)
        if (b.name == file && b.kind == kind && sheetLoaded(b.sheet) &&
            copyBitmapRect(b.sheet, b.x, b.y, kUnitCell, kUnitCell, sheet, x, y))
            return true;
    // This cell is about to be overwritten, so entries naming it as a source must go, or a later
    // type would copy the wrong image under the old name.
    std::erase_if(gBound, [&](const BoundPicture& b) { return b.sheet == sheet && b.x == x && b.y == y; });
    if (!loadBitmapFile(kUnitScratchBitmap, file.c_str(), kind)) return false;
    // A copy is whole or nothing: only a whole cell stands in for the picture later.
    if (copyBitmapRect(kUnitScratchBitmap, 1, 161, kUnitCell, kUnitCell, sheet, x, y) && gPassOpen)
        gBound.push_back({file, kind, sheet, x, y});
    return true;
}

// Loads the type names of one slot group, the slot advancing with every name, empty or not.
bool loadSlotGroup(int16_t side, int& slot, const char (*names)[9], int count, uint16_t& counter) {
    for (int k = 0; k < count; ++k, ++slot) {
        if (fieldEmpty(names[k])) continue;
        if (!loadArmyType(side, static_cast<int16_t>(slot), FieldText(names[k]).c_str())) return false;
        // Counts loaded types, not slots: names in slots 0 and 3 with gaps between give 2, so the
        // counter is not the highest slot.
        ++counter;
    }
    return true;
}

} // namespace

uint8_t moveKindOf(const char (&terrain)[4][9], bool woodsRule) {
    if (textIs(terrain[0], "FLY")) return MOVE_KIND_FLY;
    const TerrainSetRec& set = gTerrainSet;
    bool first = false;
    bool second = false;
    for (const auto& name : terrain) {
        if (fieldEmpty(name)) continue;
        // Under the woods rule woods count for the kind the set names first; other terrain counts
        // by the set's bonus terrain.
        const bool woods = woodsRule && isWoods(name);
        const bool woodsFirst = woods && set.bWoodsFirst, woodsSecond = woods && set.bWoodsSecond;
        // The set's woods flags outrank its bonus terrain names. With just bWoodsSecond set, woods
        // count as second even when szBonusTerrain[0] is WOODS; with both flags first wins; with
        // neither the names decide, as for other terrain.
        if (woodsFirst || (!woodsSecond && sameTextNoCase(name, set.szBonusTerrain[0])))
            first = true;
        else if (woodsSecond || sameTextNoCase(name, set.szBonusTerrain[1]))
            second = true;
    }
    if (first && second) return MOVE_KIND_BOTH;
    return first ? MOVE_KIND_FIRST : (second ? MOVE_KIND_SECOND : MOVE_KIND_NONE);
}

int loadArmyType(int16_t side, int16_t slot, const char* name) {
    if (side < 0 || side >= kSides || slot < 0 || slot >= kArmyTypeSlots) return 0;
    std::string file;
    if (!typeFileName(file, name, ".ARM", "SIDES.DAT")) return 0;
    ArmyTypeRec& type = g.ArmyType[side][slot];
    // The record is read straight into g, so a refusal further down comes after the slot was
    // overwritten; loadSideTypes answers it by ending the load.
    if (!readWholeRecord(file.c_str(), FILE_KIND_ARMY, type))
        return refuseFile("%s missing or short", file.c_str());
    if (!bonusesValid(&type.Ability, 1)) return refuseFile("%s: ability code outside 0-31", file.c_str());
    // The fields are closed before moveKindOf and the picture binding read them.
    terminateField(type.szName);
    terminateField(type.szDesc);
    terminateField(type.szFile);
    terminateField(type.szMoveTerrain);
    terminateField(type.szBonusTerrain);
    type.nMoveKind = moveKindOf(type.szMoveTerrain, true);
    if (!bindArmyTypePicture(side, slot))
        return refuseFile("picture of army type %s does not load", file.c_str());
    return 1;
}

bool bindArmyTypePicture(int16_t side, int16_t slot) {
    if (side < 0 || side >= kSides || slot < 0 || slot >= kArmyTypeSlots) return false;
    return bindUnitPicture(g.ArmyType[side][slot].szFile, FILE_KIND_ARMY, side, slot);
}

int loadHeroClass(int16_t side, int16_t heroClass, const char* name) {
    if (side < 0 || side >= kPlayingSides || heroClass < 0 || heroClass >= kHeroClasses) return 0;
    std::string file;
    if (!typeFileName(file, name, ".HER", "SIDES.DAT")) return 0;
    HeroClassRec& rec = g.HeroClass[side][heroClass];
    if (!readWholeRecord(file.c_str(), FILE_KIND_HERO, rec))
        return refuseFile("%s missing or short", file.c_str());
    if (!bonusesValid(rec.Choice, kHeroChoices))
        return refuseFile("%s: ability code outside 0-31", file.c_str());
    terminateField(rec.szName);
    terminateField(rec.szDesc);
    terminateField(rec.szFile);
    terminateField(rec.szPicture);
    terminateField(rec.szMoveTerrain);
    terminateField(rec.szBonusTerrain);
    terminateField(rec.szLevelTitle);
    terminateField(rec.szHeroName);
    // Woods get no special treatment for heroes: they count only if the terrain set's bonus names
    // list them.
    rec.nMoveKind = moveKindOf(rec.szMoveTerrain, false);
    if (!bindHeroClassPictures(side, heroClass))
        return refuseFile("pictures of hero class %s do not load", file.c_str());
    return 1;
}

bool bindHeroClassPictures(int16_t side, int16_t heroClass) {
    if (side < 0 || side >= kPlayingSides || heroClass < 0 || heroClass >= kHeroClasses) return false;
    const HeroClassRec& rec = g.HeroClass[side][heroClass];
    for (int gender = 0; gender < 2; ++gender)
        if (!bindUnitPicture(rec.szPicture[gender], FILE_KIND_HERO, side, heroClassCell(heroClass, gender)))
            return false;
    return true;
}

int loadSideTypes() {
    const PicturePass pass;
    for (int16_t side = 0; side < kSides; ++side) {
        // Zeroed before the in-game test, so a side that is not playing ends with no types instead
        // of counts from an earlier load.
        g.nStdTypes[side] = g.nSpecialTypes[side] = g.nAllyTypes[side] = g.nExtraTypes[side] = 0;
        if (side < kPlayingSides) g.nHeroClasses[side] = 0;
        const SideRec& s = g.Side[side];
        if (!s.bInGame && side != kNeutralSide) continue;

        // One running slot crosses all four groups: 0-7, 8-11, 12-14, then 15. The calls must keep
        // this order and these sizes, as each group starts where the last stopped.
        int slot = 0;
        if (!loadSlotGroup(side, slot, s.szArmyType, 8, g.nStdTypes[side])) return 0;
        callWorldService(gWorldServices.progressAdvance, int16_t{1});
        if (!loadSlotGroup(side, slot, s.szAllyType, 4, g.nAllyTypes[side])) return 0;
        if (!loadSlotGroup(side, slot, s.szSpecialType, 3, g.nSpecialTypes[side])) return 0;
        callWorldService(gWorldServices.progressAdvance, int16_t{1});
        if (!loadSlotGroup(side, slot, &s.szExtraType, 1, g.nExtraTypes[side])) return 0;

        if (side >= kPlayingSides) continue;
        for (int16_t c = 0; c < kHeroClasses; ++c) {
            if (fieldEmpty(s.szHeroClass[c])) continue;
            if (!loadHeroClass(side, c, FieldText(s.szHeroClass[c]).c_str())) return 0;
            ++g.nHeroClasses[side];
        }
    }
    // An unset service is passed over, whereas one that returns false fails the load.
    if (gWorldServices.applyCampaignArmyBonuses && !gWorldServices.applyCampaignArmyBonuses()) return 0;
    applyCampaignRules();
    // The order set-up comes last, so whatever the bonuses and rules change is already in place.
    for (int16_t side = 0; side < kSides; ++side)
        if (g.Side[side].bInGame || side == kNeutralSide)
            callWorldService(gWorldServices.initArmyTypeOrder, side);
    return 1;
}
