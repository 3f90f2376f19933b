/*
 * Sets up heroes, armies, side flags and quests at the start of a game. Heroes and armies come
 * from the scenario's files when the start mode asks for them and the files open; otherwise start
 * flags and city production stand in. Old records are marked unused first, since the name and
 * occupancy checks would otherwise see them. Garrisons go in last, because they fill only cities
 * that are still empty. New units are handed to services, and a service that is not set creates
 * nothing.
 */
#include "world/starting_forces.h"

#include <cstring>

#include "engine/dice.h"
#include "world/campaign_state.h"
#include "world/capitals.h"
#include "world/file_folders.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/hero_offer_record.h"
#include "world/map_records.h"
#include "world/picture_binding.h"
#include "world/scenario_file_records.h"
#include "world/scenario_load_services.h"
#include "world/state_queries.h"
#include "world/world_services.h"

namespace {

constexpr int32_t kFirstFlagBitmap = 95;
constexpr int kMaxHeroLevel = kHeroLevels - 1; // the class tables hold ten levels

bool anySideB() {
    for (uint8_t b : g.Options.bSideB)
        if (b) return true;
    return false;
}

bool heroNameInUse(const char (&name)[16]) {
    for (const HeroRec& hero : g.Hero)
        if (heroInUse(hero) && sameText(hero.szName, name)) return true;
    return false;
}

bool heroRecordValid(HeroIniRec& rec) {
    // The class and level are checked here because both later serve as table indexes, and the cell
    // because the hero is placed by it.
    return rec.nClass < kHeroClasses && rec.nLevel <= kMaxHeroLevel && mapInBounds(rec.nX, rec.nY) &&
           bonusesValid(rec.Bonus, 10);
}

void offerHero(const HeroIniRec& rec) {
    HeroOfferRec offer{};
    offer.nSide = static_cast<uint16_t>(rec.nSide);
    // No city: the offer is placed by its cell.
    offer.nCity = -1;
    offer.nX = rec.nX;
    offer.nY = rec.nY;
    copyField(offer.szName, rec.szName);
    offer.nGender = rec.nGender;
    offer.nClass = rec.nClass;
    offer.nLevel = rec.nLevel;
    offer.nExp = rec.nExp;
    offer.bFlies = rec.bFlies;
    offer.bMoveBonus = rec.bMoveBonus;
    std::memcpy(offer.Bonus, rec.Bonus, sizeof offer.Bonus);
    offer.nStrength = rec.nStrength;
    offer.nMoves = rec.nMoves;
    offer.nHits = rec.nHits;
    offer.nView = rec.nView;
    offer.nHeroId = static_cast<uint16_t>(xRollDice(1, 30000, 0));
    if (gScenarioLoadServices.heroJoins) gScenarioLoadServices.heroJoins(offer);
}

void prodArmy(int16_t city, int16_t slot) {
    if (gScenarioLoadServices.prodArmy) gScenarioLoadServices.prodArmy(city, slot, 1, 1);
}

int16_t randomSlot(const CityRec& city) {
    // The roll starts at 1, hence the subtraction: 3 slots give rolls 1-3 and indexes 0-2. Callers
    // must rule out a city with no slots first.
    return city.nSlotType[xRollDice(1, city.nSlots, 0) - 1];
}

int readArmyIni(xcFile& file) {
    return readCountedRecords<ArmyIniRec>(file, "ARMY.INI", [](const ArmyIniRec& rec, uint16_t n) {
        // A side or cell out of range fails the file, while the later tests merely skip a record
        // that does not suit this game.
        if (rec.nSide < 0 || rec.nSide > kNeutralSide || !mapInBounds(rec.nX, rec.nY)) {
            refuseFile("ARMY.INI record %u: side %d or cell (%d, %d) out of range", n, rec.nSide, rec.nX,
                       rec.nY);
            return RecordStep::Fail;
        }
        // The neutral side is exempt from the in-play test.
        if ((rec.nSide < kNeutralSide && !sideInPlay(rec.nSide)) || !presenceKept(rec.nPresence))
            return RecordStep::Next;
        const int16_t slot = findArmyTypeSlot(rec.nSide, FieldText(rec.szType).c_str());
        if (slot < 0) return RecordStep::Next;
        const int16_t city = cityAt(rec.nX, rec.nY);
        // An army is not placed in a city that another side owns.
        if (city >= 0 && g.City[city].nOwner != rec.nSide) return RecordStep::Next;
        if (gScenarioLoadServices.prodArmyXY)
            gScenarioLoadServices.prodArmyXY(rec.nSide, rec.nX, rec.nY, slot, rec.nCount, 1);
        return RecordStep::Next;
    });
}

bool cityHasArmy(const CityRec& c) {
    // A city covers two by two cells from its corner: corner 3 adds 1 to both x and y.
    for (int corner = 0; corner < 4; ++corner)
        if (armiesAt(static_cast<int16_t>(c.nX + corner % 2), static_cast<int16_t>(c.nY + corner / 2),
                     nullptr) > 0)
            return true;
    return false;
}

void placeGarrisons(int startMode) {
    // Strength to reach by city level. A level 2 city needs 4, so two armies of strength 3 end the
    // loop at 6; level 0 gets none, and eight armies is the limit.
    static constexpr int kStrongGarrison[4] = {0, 2, 4, 6};
    const bool strong = optNeutralStrength(g.Options) == 1;
    for (int16_t i = 0; i < g.nCity && i < kMaxCities; ++i) {
        const CityRec& c = g.City[i];
        if (c.nSlots == 0 || cityHasArmy(c)) continue;
        const bool neutral = c.nOwner == kNeutralSide;
        if (neutral && strong) {
            int strength = 0;
            for (int armies = 0; armies < 8 && strength < kStrongGarrison[c.nLevel & 3]; ++armies) {
                const int16_t slot = randomSlot(c);
                prodArmy(i, slot);
                strength += g.ArmyType[kNeutralSide][slot].nStrength;
            }
        } else if (neutral || startMode != START_BUY_ARMIES) {
            // A neutral city gets one army of its first slot. So does a side's city, except in
            // START_BUY_ARMIES, where it stays empty.
            prodArmy(i, c.nSlotType[0]);
        }
    }
}

} // namespace

int loadHeroIni() {
    // Must come before the campaign heroes are placed, so that they survive and their names count
    // as taken when the file is read.
    for (HeroRec& hero : g.Hero) heroInUse.set(hero, 0);
    for (auto& side : g.HeroSummary)
        for (HeroSummaryRec& summary : side) summary.bUsed = 0;
    callWorldService(gWorldServices.placeCampaignHeroes);

    xcFile file;
    if (optStartMode(g.Options) != START_FROM_SCENARIO || anySideB() ||
        !file.xOpen("HERO.INI", xcFile::kRead, FILE_KIND_SCENARIO)) {
        // Outside a campaign each side in play is given a start hero in place of the file's; in a
        // campaign the flags stay as they were.
        if (gCampaign[0] == '\0')
            for (int16_t side = 0; side < kPlayingSides; ++side)
                if (sideInPlay(side)) g.Side[side].bStartHero = 1;
        return 1;
    }
    return readCountedRecords<HeroIniRec>(file, "HERO.INI", [](HeroIniRec& rec, uint16_t n) {
        if (!heroRecordValid(rec)) {
            refuseFile("HERO.INI record %u: class %u, level %u, cell (%d, %d) or an ability out of range", n,
                       rec.nClass, rec.nLevel, rec.nX, rec.nY);
            return RecordStep::Fail;
        }
        // A hero whose name is already in use is skipped, so one placed by the campaign is not
        // offered again.
        if (sideInPlay(rec.nSide) && !heroNameInUse(rec.szName) && presenceKept(rec.nPresence))
            offerHero(rec);
        return RecordStep::Next;
    });
}

int loadArmyIni() {
    g.nArmy = 0;
    for (ArmyRec& army : g.Army) armyInUse.set(army, 0);
    g.bDeployDone = 1;

    const int mode = static_cast<int>(optStartMode(g.Options));
    xcFile file;
    const bool fromFile =
        mode == START_FROM_SCENARIO && file.xOpen("ARMY.INI", xcFile::kRead, FILE_KIND_SCENARIO);
    if (fromFile && !readArmyIni(file)) return 0;
    // A scenario start without an ARMY.INI falls back to one army per owned city;
    // START_SOME_ARMIES rolls 1-4 for each. Neutral cities are left to placeGarrisons().
    if (!fromFile && (mode == START_FROM_SCENARIO || mode == START_ONE_ARMY || mode == START_SOME_ARMIES)) {
        for (int16_t i = 0; i < g.nCity && i < kMaxCities; ++i) {
            const CityRec& c = g.City[i];
            if (c.nOwner >= kNeutralSide || c.nSlots == 0) continue;
            const int armies = mode == START_SOME_ARMIES ? xRollDice(1, 4, 0) : 1;
            for (int a = 0; a < armies; ++a) prodArmy(i, randomSlot(c));
        }
    }
    if (mode == START_BUY_ARMIES) g.bDeployDone = 0;
    // Runs after the armies above, whose cities it must find occupied.
    placeGarrisons(mode);
    return 1;
}

bool bindSideFlags() {
    // The neutral side needs its flag even though bInGame may be 0. A picture that does not load
    // does not stop the loader.
    for (int side = 0; side < kSides; ++side)
        if (g.Side[side].bInGame || side == kNeutralSide)
            loadBitmapFile(kFirstFlagBitmap + side, FieldText(g.Side[side].szFlag).c_str(), FILE_KIND_FLAGS);
    return true;
}

int clearQuests() {
    for (int side = 0; side < kPlayingSides; ++side) {
        g.Quest[side].bActive = 0;
        g.nQuestStatus[side] = 0;
        g.nQuestIdle[side] = 0;
    }
    return 1;
}
