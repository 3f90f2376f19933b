// A small complete scenario, "TEST", with every type file and picture it names, written into the
// current working folder (a TempGameFolder in tests, a scratch folder in the fuzz target). Tests
// change the records before write() to build broken files.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "engine/bitmap_list.h"
#include "engine/file.h"
#include "engine/path_prefix.h"
#include "platform/bmp_writer.h"
#include "world/campaign_state.h"
#include "world/current_scenario.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/hero_offer_record.h"
#include "world/map_records.h"
#include "world/scenario_file_records.h"
#include "world/scenario_load_services.h"
#include "world/scenario_writer.h"

namespace fixture {

// Clears the field before copying, so a shorter text leaves no old bytes in a record that goes to
// disk; at most N - 1 characters are copied, so the last byte is a zero.
template <std::size_t N>
void setText(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::strncpy(field, text, N - 1);
}

// An 8-bit picture of one colour as a BMP file of a file kind.
inline void writePicture(const std::string& name, int32_t kind, int w, int h, uint8_t colour) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(w) * h, colour);
    const platform::Rgb palette[256] = {};
    const std::vector<uint8_t> bmp = platform::encodeBmp8(pixels.data(), w, w, h, palette);
    writeGameFile((name + ".BMP").c_str(), kind, bmp.data(), bmp.size());
}

// Colour of the picture of an army type or hero class, so the unit sheet can be checked.
inline uint8_t unitColour(int n) {
    // write() passes the index in armyTypes, so PIKE gets 20, KNIGHT 21, ORC 22 and WOLF 23; the
    // two hero pictures use 60 and 61.
    return static_cast<uint8_t>(20 + n);
}

inline ArmyTypeRec armyType(const char* file, uint8_t strength, uint8_t turns) {
    ArmyTypeRec t{};
    setText(t.szName, file);
    setText(t.szFile, file);
    t.nStrength = strength;
    t.nMoves = 12;
    t.nHits = 2;
    t.nTurns = turns;
    t.nUpkeep = 1;
    t.nView = 1;
    return t;
}

inline TerrainRec terrainRecord(const char* name, const char* image, uint16_t cost) {
    TerrainRec t{};
    setText(t.szName, name);
    setText(t.szImage, image);
    t.nMoveCost = cost;
    return t;
}

inline CityFileRec city(const char* name, int16_t x, int16_t y, uint8_t level, const char* p0,
                        const char* p1) {
    CityFileRec c{};
    setText(c.szName, name);
    c.nPresence = 100;
    c.nX = x;
    c.nY = y;
    c.nLevel = level;
    c.nIncome = 10;
    setText(c.szProd[0], p0);
    setText(c.szProd[1], p1);
    return c;
}

inline CityIniRec cityIni(int16_t side, const char* name) {
    CityIniRec c{};
    c.nPresence = 100;
    c.nSide = side;
    setText(c.szName, name);
    return c;
}

inline RuinFileRec ruin(const char* name, int16_t x, int16_t y) {
    RuinFileRec r{};
    setText(r.szName, name);
    r.nPresence = 100;
    r.nX = x;
    r.nY = y;
    r.nGuardian = -1;
    r.bGold = r.bItem = 1;
    return r;
}

} // namespace fixture

// Holds the scenario as plain records: the constructor fills a complete set, a test changes
// fields, write() turns them into files and applySetup() copies the set-up's part into g. Changes
// made after write() do not reach the files until it is called again, and write() checks nothing,
// so broken records are written as they stand.
struct ScenarioFixture {
    static constexpr int kWidth = 16;
    static constexpr int kHeight = 16;

    // The new-game set-up's part.
    SideRec sides[kSides] = {};
    OptionsRec options = {};

    // Scenario folder files; the optional ones are written when their flag is set.
    MiscFileRec misc = {};
    TerrainFileRec terrain = {};
    MapHeaderRec mapHeader = {};
    // Row by row, so cell x,y is at y * kWidth + x. write() takes the amount of cell data from
    // this vector and the header from mapHeader, so changing one alone makes a map file whose two
    // parts disagree.
    std::vector<MapCell> cells;
    std::vector<CityFileRec> cities;
    std::vector<CityIniRec> capitals, startingCities;
    std::vector<RuinFileRec> ruins;
    std::vector<SiteFileRec> sites;
    std::vector<ArmyIniRec> armies;
    std::vector<HeroIniRec> heroes;
    std::vector<DiplomIniRec> diplomacy;
    ItemListRec itemList = {};
    std::vector<ItemIniRec> itemPlaces;
    bool withCityIni = true, withRuins = true, withSites = true, withArmyIni = true, withHeroIni = true,
         withDiplomacy = true, withItems = true, withItemIni = true;

    // Type files.
    std::vector<ArmyTypeRec> armyTypes;
    HeroClassRec heroClass = {};
    // Must keep this order and hold at most seven entries: write() takes each file name by
    // position from its own fixed list.
    std::vector<TerrainRec> terrains; // GRASS, WATER, HILLS, FOREST, ROAD, BRIDGE, REEF
    std::vector<ItemRec> items;

    ScenarioFixture() {
        using namespace fixture;
        const char* names[3] = {"Avel", "Borun", "Neutral"};
        for (int s : {0, 1, kNeutralSide}) {
            SideRec& side = sides[s];
            side.bInGame = side.bAlive = 1;
            side.nController = s == 0 ? kControllerPerson : 0;
            setText(side.szName, names[s == kNeutralSide ? 2 : s]);
            side.nStackMax = 8;
            setText(side.szArmyType[0], "PIKE");
            setText(side.szArmyType[1], "KNIGHT");
            setText(side.szFlag, s == kNeutralSide ? "FLAGN" : (s == 0 ? "FLAG0" : "FLAG1"));
            if (s != kNeutralSide) setText(side.szHeroClass[0], "WIZARD");
        }
        // Only the neutral side gets ally types, which is why ORC and WOLF need type files though
        // no side lists them among its army types.
        setText(sides[kNeutralSide].szAllyType[0], "ORC");
        setText(sides[kNeutralSide].szAllyType[1], "WOLF");
        options.byRules = 0x08; // diplomacy

        setText(misc.szMoneySuffix, "gp");
        misc.nBonusCap = 3;
        setText(misc.szRuinType[0], "TOMB");
        setText(misc.szSiteType[0], "PORT");
        for (int i = 0; i < 8; ++i) {
            setText(misc.Guardian[i].szName, ("Guard" + std::to_string(i)).c_str());
            misc.Guardian[i].nStrength = static_cast<uint16_t>(i + 1);
        }
        setText(misc.szCitySet[0], "STONE");

        // The counts say how many names below are in use: 4 + 2 + 1 makes the seven terrains that
        // write() gives a .TER file.
        terrain.nTerrain = 4;
        terrain.nExtra = 2;
        terrain.nOverlay = 1;
        const char* terrainFiles[4] = {"GRASS", "WATER", "HILLS", "FOREST"};
        for (int i = 0; i < 4; ++i) setText(terrain.szTerrain[i], terrainFiles[i]);
        terrain.nClass[1] = 1;
        terrain.nClass[2] = 4; // forced cost 0
        terrain.nClass[3] = 5; // forced cost 7
        setText(terrain.szExtra[0], "ROAD");
        setText(terrain.szExtra[1], "BRIDGE");
        setText(terrain.szOverlay[0], "REEF");
        setText(terrain.szBonusTerrain[0], "HILLS");
        // MARSH and DUNES are no terrains of this scenario; they exist only as bonus pictures,
        // which write() makes for all six bonus and icon names.
        setText(terrain.szBonusTerrain[1], "MARSH");
        setText(terrain.szBonusTerrain[2], "DUNES");
        setText(terrain.szIcon[0], "ICONA");
        setText(terrain.szIcon[1], "ICONB");
        setText(terrain.szIcon[2], "ICONC");
        terrain.bWoodsFirst = 1;
        // The second text names the picture, not the type file: GRASS.TER points to TGRASS.BMP.
        terrains = {terrainRecord("Grass", "TGRASS", 2), terrainRecord("Water", "TWATER", 4),
                    terrainRecord("Hills", "THILLS", 5), terrainRecord("Forest", "TFOREST", 3),
                    terrainRecord("Road", "TROAD", 1),   terrainRecord("Bridge", "TBRIDGE", 1),
                    terrainRecord("Reef", "TREEF", 6)};

        mapHeader = {kWidth, kHeight, kWidth, 4, kWidth * kHeight, 100, 125, {0, 0}};
        cells.assign(kWidth * kHeight, MapCell{});
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                MapCell& cell = cells[y * kWidth + x];
                // Column 0 is water; elsewhere each fourth diagonal is forest and the rest grass,
                // so 1,2 is forest (sum 3) and 2,2 is grass (sum 4). Hills is declared but covers
                // no cell.
                cellTerrain.set(cell, x == 0 ? 1 : (x + y) % 4 == 3 ? 3 : 0);
                // The map splits into two halves at x 8, so Ashford and Coldmere lie in area 1,
                // Brightwater and Dunmore in area 2.
                cellArea.set(cell, x < 8 ? 1 : 2);
            }

        // All four stand on grass. Coldmere's second product is "pike" in lower case although the
        // type is PIKE, so a lookup by name finds it only when it ignores case. Dunmore makes ORC,
        // an ally type of the neutral side.
        cities = {city("Ashford", 2, 2, 2, "PIKE", "KNIGHT"), city("Brightwater", 12, 2, 1, "PIKE", ""),
                  city("Coldmere", 2, 12, 3, "KNIGHT", "pike"), city("Dunmore", 12, 12, 1, "ORC", "PIKE")};
        // Ashford goes to side 0 and Dunmore to side 1; Brightwater is in neither list. The
        // lower-case "ashford" again needs a lookup that ignores case.
        capitals = {cityIni(0, "ashford"), cityIni(1, "Dunmore")};
        startingCities = {cityIni(0, "Coldmere")};

        // Old Tomb is on grass at 6,6 and Sunken Vault on forest at 10,9 (sum 19). The sword below
        // names Old Tomb as its holder.
        ruins = {ruin("Old Tomb", 6, 6), ruin("Sunken Vault", 10, 9)};
        SiteFileRec harbour{};
        setText(harbour.szName, "Harbour");
        harbour.nPresence = 100;
        harbour.nX = 1;
        harbour.nY = 8;
        sites = {harbour};

        ArmyIniRec pikes{100, 3, 4, 2, 0, {}};
        setText(pikes.szType, "PIKE");
        ArmyIniRec knight{100, 13, 5, 1, 1, {}};
        setText(knight.szType, "KNIGHT");
        armies = {pikes, knight};

        HeroIniRec elara{};
        elara.nPresence = 100;
        elara.nX = 4;
        elara.nY = 4;
        elara.nSide = 0;
        setText(elara.szName, "Elara");
        elara.nGender = 1;
        heroes = {elara};

        diplomacy = {DiplomIniRec{100, 0, 1, 0, 2}};

        itemList.nChance = 50;
        // Each list gets one item of its own, so a test can tell from the item which list it came
        // from.
        setText(itemList.szAlways[0], "SWORD");
        setText(itemList.szChance[0], "RING");
        setText(itemList.szReserved[0], "CROWN");
        ItemIniRec swordPlace{};
        setText(swordPlace.szFile, "SWORD");
        swordPlace.bInRuin = 1;
        swordPlace.nPresence = 100;
        setText(swordPlace.szHolder, "Old Tomb");
        itemPlaces = {swordPlace};
        for (const char* name : {"SWORD", "RING", "CROWN"}) {
            ItemRec item{};
            setText(item.szName, name);
            setText(item.szFile, name);
            item.nPower = 1;
            items.push_back(item);
        }

        armyTypes = {armyType("PIKE", 2, 1), armyType("KNIGHT", 5, 3), armyType("ORC", 1, 1),
                     armyType("WOLF", 3, 2)};
        setText(heroClass.szName, "Wizard");
        // write() uses the fixed names WIZARD.HER, WIZM and WIZF, so changing these fields makes
        // the class point to files that are not written.
        setText(heroClass.szFile, "WIZARD");
        setText(heroClass.szPicture[0], "WIZM");
        setText(heroClass.szPicture[1], "WIZF");
        heroClass.nStrength = 3;
    }

    // Every file of the scenario, its types and their pictures, into the working folder.
    void write() const {
        using namespace fixture;
        // The file helpers below get a kind and a bare name, not a path, so the folder table and
        // the scenario's name must be in place first.
        installFileFolders();
        std::strcpy(gScenario, "TEST");
        const int32_t scen = FILE_KIND_SCENARIO;
        writeRecordFile("MISC.DAT", scen, misc);
        writeRecordFile("TERRAIN.DAT", scen, terrain);
        // The map file is the header's raw bytes followed directly by the raw cells, so both
        // records must keep the layout that the loader reads.
        std::vector<uint8_t> map(reinterpret_cast<const uint8_t*>(&mapHeader),
                                 reinterpret_cast<const uint8_t*>(&mapHeader) + sizeof mapHeader);
        const auto* c = reinterpret_cast<const uint8_t*>(cells.data());
        map.insert(map.end(), c, c + cells.size() * sizeof(MapCell));
        writeGameFile("MAP.DAT", scen, map.data(), map.size());
        writeCountedFile("CITY.DAT", scen, cities);
        // An optional file left out is also taken away from an earlier write.
        auto optional = [&](bool with, const char* name, auto writeIt) {
            // Deleting takes a full path, put together here from the kind's prefix and the name;
            // its result is not looked at, as on a first write there is no file to delete.
            if (with)
                writeIt(name);
            else
                xDeleteFile((xGetPathPrefix(scen, name) + name).c_str());
        };
        // Two counted sections share this file, so they are joined in memory before the one write:
        // the capitals, then the starting cities.
        optional(withCityIni, "CITY.INI", [&](const char* name) {
            std::vector<uint8_t> ini;
            appendCountedSection(ini, capitals);
            appendCountedSection(ini, startingCities);
            writeGameFile(name, scen, ini.data(), ini.size());
        });
        optional(withRuins, "RUIN.DAT", [&](const char* name) { writeCountedFile(name, scen, ruins); });
        optional(withSites, "SITE.DAT", [&](const char* name) { writeCountedFile(name, scen, sites); });
        optional(withArmyIni, "ARMY.INI", [&](const char* name) { writeCountedFile(name, scen, armies); });
        optional(withHeroIni, "HERO.INI", [&](const char* name) { writeCountedFile(name, scen, heroes); });
        optional(withDiplomacy, "DIPLOM.INI",
                 [&](const char* name) { writeCountedFile(name, scen, diplomacy); });
        optional(withItems, "ITEM.DAT", [&](const char* name) { writeRecordFile(name, scen, itemList); });
        optional(withItemIni, "ITEM.INI",
                 [&](const char* name) { writeCountedFile(name, scen, itemPlaces); });
        const char rules[] =
            "[RULES]\r\n50 [A] [B]\r\n100 [A]\r\n[A]\r\nEl\r\nMor\r\n[B]\r\nwen\r\n[END]\r\n";
        writeGameFile("HeroNmM.DAT", scen, rules, sizeof rules - 1);

        for (std::size_t i = 0; i < armyTypes.size(); ++i) {
            const std::string file = armyTypes[i].szFile;
            writeRecordFile((file + ".ARM").c_str(), FILE_KIND_ARMY, armyTypes[i]);
            writePicture(file, FILE_KIND_ARMY, 49, 209, unitColour(static_cast<int>(i)));
        }
        writeRecordFile("WIZARD.HER", FILE_KIND_HERO, heroClass);
        writePicture("WIZM", FILE_KIND_HERO, 49, 209, 60);
        writePicture("WIZF", FILE_KIND_HERO, 49, 209, 61);
        CitySetFileRec set{};
        for (int level = 0; level < 4; ++level)
            setText(set.szLevel[level], ("Level" + std::to_string(level)).c_str());
        // STONE, TOMB and PORT are the names that misc lists, so a change there needs the same
        // change here.
        writeRecordFile("STONE.CIT", FILE_KIND_CITY, set);
        writePicture("STONE", FILE_KIND_CITY, 8, 8, 30);
        RuinTypeRec tomb{};
        setText(tomb.szPicture, "TOMB");
        writeRecordFile("TOMB.RUI", FILE_KIND_RUINS, tomb);
        writePicture("TOMB", FILE_KIND_RUINS, 261, 268, 40);
        SiteTypeRec port{};
        setText(port.szName, "PORT");
        port.Bonus.nCode = BONUS_PORT;
        port.bCellFlag4 = 1;
        writeRecordFile("PORT.SIT", FILE_KIND_SITES, port);
        writePicture("PORT", FILE_KIND_SITES, 96, 192, 50);
        for (const ItemRec& item : items)
            writeRecordFile((std::string(item.szFile) + ".ITM").c_str(), FILE_KIND_ITEMS, item);
        const char* terrainFiles[7] = {"GRASS", "WATER", "HILLS", "FOREST", "ROAD", "BRIDGE", "REEF"};
        for (std::size_t i = 0; i < terrains.size(); ++i) {
            writeRecordFile((std::string(terrainFiles[i]) + ".TER").c_str(), FILE_KIND_TERRAIN, terrains[i]);
            writePicture(terrains[i].szImage, FILE_KIND_TERRAIN, 8, 8, static_cast<uint8_t>(70 + i));
        }
        for (const char* bonus : {"HILLS", "MARSH", "DUNES", "ICONA", "ICONB", "ICONC"})
            writePicture(bonus, FILE_KIND_TERRAIN_BONUS, 48, 24, 80);
        for (const char* flag : {"FLAG0", "FLAG1", "FLAGN"}) writePicture(flag, FILE_KIND_FLAGS, 8, 8, 90);
    }

    // What the new-game set-up leaves in g before the loader runs.
    void applySetup() const {
        // Copies as many bytes as g.Side has, so sides must stay of the same type and length,
        // kSides.
        std::memcpy(g.Side, sides, sizeof g.Side);
        g.Options = options;
        g.bRandomMap = 0;
        gCampaign[0] = '\0';
        std::strcpy(gScenario, "TEST");
    }

    // The bitmaps the readers bind: sheets are blank of their size, the rest take a picture file.
    static void defineBitmaps() {
        gBmapList.xRemoveAll();
        auto add = [](int32_t id, int32_t w, int32_t h) {
            xcBmapRecord r{};
            r.nId = id;
            r.nWidth = w;
            r.nHeight = h;
            gBmapList.xAdd(r);
        };
        for (int32_t id = 11; id <= 34; ++id) add(id, 0, 0);
        for (int32_t id = 41; id <= 44; ++id) add(id, 0, 0);
        add(46, 0, 0);
        for (int32_t id : {40, 45, 73, 106}) add(id, 200, 250); // the mini-map's pictures
        for (int32_t id = 47; id <= 55; ++id) add(id, 576, 96);
        add(56, 144, 24);
        add(63, 0, 0);
        add(79, 697, 268);
        add(80, 384, 384);
        add(81, 0, 0);
        add(82, 0, 0);
        add(83, 8, 8);
        for (int32_t id : {90, 91, 92, 93, 148, 149, 150, 151, 152, 153, 154, 155}) add(id, 8, 8);
        for (int32_t id = 95; id <= 103; ++id) add(id, 0, 0);
        for (int32_t id = 115; id <= 119; ++id) add(id, 0, 0);
    }
};

// Rules that only record: armies and heroes are put straight into g, on the named cell.
struct FakeRules {
    // One request as it came in: a call for five armies is one entry with count 5, while g
    // receives up to five armies.
    struct Made {
        int16_t side, x, y, slot, count;
    };
    static inline std::vector<Made> armies;
    static inline std::vector<HeroOfferRec> heroes;

    static void makeArmy(int16_t side, int16_t x, int16_t y, int16_t slot) {
        // Entry 0 is left unused: the first army goes to 1 and nArmy becomes 2. nArmy is therefore
        // the next free index, and once it reaches kMaxArmies further armies are dropped without a
        // sign.
        if (g.nArmy == 0) g.nArmy = 1;
        if (g.nArmy >= kMaxArmies) return;
        ArmyRec& a = g.Army[g.nArmy++];
        a = ArmyRec{};
        a.nX = x;
        a.nY = y;
        armySlot.set(a, slot);
        armySide.set(a, side);
        armyInUse.set(a, 1);
    }
    static void prodArmy(int16_t city, int16_t slot, int16_t count, int8_t) {
        const CityRec& c = g.City[city];
        // The side is the city's owner at the time of the call. The request is logged before the
        // armies are made, so it is there in full even when the table has no room.
        armies.push_back({static_cast<int16_t>(c.nOwner), c.nX, c.nY, slot, count});
        for (int i = 0; i < count; ++i) makeArmy(c.nOwner, c.nX, c.nY, slot);
    }
    static void prodArmyXY(int16_t side, int16_t x, int16_t y, int16_t slot, int16_t count, int8_t) {
        armies.push_back({side, x, y, slot, count});
        for (int i = 0; i < count; ++i) makeArmy(side, x, y, slot);
    }
    static void heroJoins(const HeroOfferRec& offer) {
        heroes.push_back(offer);
        for (int16_t h = 0; h < kMaxHeroes; ++h) {
            // The first free entry is taken and the function returns after it. With no free entry
            // the offer is logged but neither hero nor army appears.
            HeroRec& hero = g.Hero[h];
            if (heroInUse(hero)) continue;
            hero = HeroRec{};
            std::memcpy(hero.szName, offer.szName, sizeof hero.szName);
            heroInUse.set(hero, 1);
            hero.nHeroId = offer.nHeroId;
            makeArmy(static_cast<int16_t>(offer.nSide), offer.nX, offer.nY, kHeroSlot);
            // makeArmy appends, so the army it has just added for the hero is nArmy - 1; this
            // needs room in the army table.
            armyHeroIndex.set(g.Army[g.nArmy - 1], h);
            return;
        }
    }
    static void install() {
        armies.clear();
        heroes.clear();
        // Set back to the defaults first, so services that an earlier test put in do not remain;
        // only the three below are then replaced.
        gScenarioLoadServices = ScenarioLoadServices{};
        gScenarioLoadServices.prodArmy = prodArmy;
        gScenarioLoadServices.prodArmyXY = prodArmyXY;
        gScenarioLoadServices.heroJoins = heroJoins;
    }
    // prepareScenario installs the rules but does not take them out, so the caller does that here;
    // the logs stay readable until the next install().
    static void uninstall() { gScenarioLoadServices = ScenarioLoadServices{}; }
};

// A fresh game in memory with the fixture's files written, its bitmaps defined, the fake rules in
// place and the set-up applied: what the loader starts from.
inline void prepareScenario(const ScenarioFixture& fx) {
    // The reset has to come first, since applySetup() writes into g and a later reset would wipe
    // that; running the loader itself is left to the caller.
    resetGameState();
    fx.write();
    ScenarioFixture::defineBitmaps();
    FakeRules::install();
    fx.applySetup();
}
