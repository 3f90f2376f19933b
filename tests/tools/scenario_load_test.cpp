// The game folder dv3-data builds, loaded headless the way the game does it: the engine starts on the
// folder's palette and resource container, the side records are taken as the new-game set-up takes
// them, and the scenario loader reads KALDMERE. What it loaded is checked against its sources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/application.h"
#include "engine/bitmap_list.h"
#include "engine/bmp_file.h"
#include "engine/debug_log.h"
#include "engine/dice.h"
#include "engine/font.h"
#include "engine/palette.h"
#include "rules/economy_services.h"
#include "rules/turn_services.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/game_folder_build.h"
#include "tests/tools/headless_game.h"
#include "tools/data/source_parser.h"
#include "tools/sim/sim_engine.h"
#include "tools/sim/sim_sides.h"
#include "world/army_type_records.h"
#include "world/current_scenario.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/rule_services.h"
#include "world/scenario_load_services.h"
#include "world/scenario_loader.h"
#include "world/state_queries.h"

namespace {

namespace fs = std::filesystem;
using dv3data::SourceFile;
using dv3data::SourceRecord;

// A source file of the scenario, read as the compiler reads it.
SourceFile scenarioSource(const char* name) {
    const fs::path data = fs::path(DV3_SOURCE_DIR) / "data";
    SourceFile file;
    // An EXPECT, since an ASSERT cannot stand in a function that returns a value: after a failed
    // read the caller goes on with whatever records the file holds.
    EXPECT_TRUE(dv3data::readSourceFile(data, data / "scenarios" / "kaldmere" / name, file)) << name;
    return file;
}

// The value of a key as text. Callers take an empty result to mean that the record does not give
// the key.
std::string field(const SourceFile& file, const SourceRecord& rec, const char* key) {
    return dv3data::FieldReader(file, rec).value(key, false);
}
std::vector<std::string> listField(const SourceFile& file, const SourceRecord& rec, const char* key) {
    return dv3data::splitList(field(file, rec, key));
}
// An absent key gives the fallback; a value that does not begin with a number makes stoi throw,
// which fails the test.
int numberField(const SourceFile& file, const SourceRecord& rec, const char* key, int fallback = -1) {
    const std::string v = field(file, rec, key);
    return v.empty() ? fallback : std::stoi(v);
}
// Splits "at" into x and y. Any other number of parts gives {-1, -1}, which then shows up as a
// mismatch in the comparisons.
std::pair<int, int> cellField(const SourceFile& file, const SourceRecord& rec) {
    const std::vector<std::string> at = listField(file, rec, "at");
    return at.size() == 2 ? std::pair{std::stoi(at[0]), std::stoi(at[1])} : std::pair{-1, -1};
}
// Turns a name into its position in a list, the form in which the loaded records refer to city
// sets, ruin types and guardians. The first of equal names wins; -1 means not found.
int indexIn(const std::vector<std::string>& names, const std::string& name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

// A name may fill its whole array and leave no room for a terminator, so the length is bounded by
// N instead of trusting strlen.
template <size_t N>
std::string text(const char (&f)[N]) {
    return std::string(f, strnlen(f, N));
}

// One load serves the whole suite: the results sit in static members and in the game's globals,
// and the tests read them without changing them. A test that altered the game state would disturb
// those that run after it.
class KaldmereLoad : public testing::Test {
protected:
    // A failure here cannot stop the suite by itself. Each early return leaves engineError filled,
    // and SetUp then fails every test with that text.
    static void SetUpTestSuite() {
        folder = new TempGameFolder;
        // The engine's start-up on the headless display, then the new-game set-up: the scenario's
        // sides, options with diplomacy on.
        engineError = engine.open(folder->root(), 640, 480);
        if (!engineError.empty()) return;
        resetGameState();
        // The name goes in through the global because neither takeScenarioSides nor loadScenario
        // takes it as an argument; it has to be set before both.
        std::strcpy(gScenario, "KALDMERE");
        if (!dv3sim::takeScenarioSides(engineError)) return;
        g.Options = OptionsRec{};
        optDiplomacy.set(g.Options, 1);
        // The load draws prizes, guardians, hatred and bias at random. A fixed seed makes a
        // failure repeatable, while the checks accept any value within the allowed range instead
        // of the draws of this seed.
        xSetRandomSeed(4711);
        // The capture has to be in place before the load for its messages to be caught; SetUp
        // searches them for "refused".
        xcDebugCapture log;
        loaded = loadScenario();
        loadLog = log.xText();
    }
    // The engine was opened on this folder, so it is closed before the folder is deleted.
    static void TearDownTestSuite() {
        engine.close();
        delete folder;
    }
    // Runs before each test, so a failed load is reported as such and not as a long run of
    // mismatches. A load that returns 1 still fails if its log holds a refusal.
    void SetUp() override {
        ASSERT_TRUE(engineError.empty()) << engineError;
        ASSERT_EQ(loaded, 1) << "loadScenario";
        ASSERT_EQ(loadLog.find("refused"), std::string::npos) << loadLog;
    }

    static std::string game(const std::string& rel) { return folder->host(rel); }

    // A pointer, so that the folder is made when the suite starts and removed when it ends, not
    // with the program's statics.
    static inline TempGameFolder* folder = nullptr;
    static inline std::string engineError;
    static inline int loaded = 0;
    static inline std::string loadLog;
    static inline HeadlessGame engine;
};

// Works out from the source texts what the game state should hold, then compares. Names are
// asserted before the other fields of a record, since source and state are paired by position and
// a shift would make every later check meaningless.
TEST_F(KaldmereLoad, WhatTheLoaderReadIsWhatTheSourcesSay) {
    const SourceFile sides = scenarioSource("sides.txt");
    const SourceFile scenario = scenarioSource("scenario.txt");
    const SourceFile cities = scenarioSource("cities.txt");
    const SourceFile ruins = scenarioSource("ruins.txt");
    const SourceFile items = scenarioSource("items.txt");
    const SourceFile armies = scenarioSource("armies.txt");
    const SourceFile heroes = scenarioSource("heroes.txt");
    const SourceFile diplomacy = scenarioSource("diplomacy.txt");

    // Sides in play, and the army type slot of a type name by the side's lists.
    bool inPlay[kSides] = {};
    // Keyed by side and type name, because the same type may sit in different slots for different
    // sides. Each list numbers its names from its group's first slot: the second of the "ally
    // types" is kFirstAllySlot + 1.
    std::map<std::pair<int, std::string>, int> slotOf;
    for (const SourceRecord& r : sides.records) {
        const int s = std::stoi(r.id);
        inPlay[s] = true;
        EXPECT_EQ(text(g.Side[s].szName), field(sides, r, "name")) << s;
        const std::pair<const char*, int> groups[] = {{"army types", 0},
                                                      {"ally types", kFirstAllySlot},
                                                      {"special types", kFirstSpecialSlot},
                                                      {"extra type", kExtraSlot}};
        for (const auto& [key, first] : groups) {
            const std::vector<std::string> names = listField(sides, r, key);
            for (size_t i = 0; i < names.size(); ++i) slotOf[{s, names[i]}] = first + static_cast<int>(i);
        }
        EXPECT_EQ(g.nStdTypes[s], listField(sides, r, "army types").size()) << s;
    }
    // Goes over every side, so one that sides.txt leaves out must be neither in the game nor
    // alive.
    for (int s = 0; s < kSides; ++s) {
        EXPECT_EQ(g.Side[s].bInGame != 0, inPlay[s]) << s;
        EXPECT_EQ(g.Side[s].bAlive != 0, inPlay[s]) << s;
    }

    // The first record carries the lists whose order numbers the city sets and ruin types.
    const SourceRecord& head = scenario.records.front();
    const std::vector<std::string> citySets = listField(scenario, head, "city sets");
    const std::vector<std::string> ruinTypes = listField(scenario, head, "ruin types");
    // Other kinds of record are skipped, so a guardian's number is its place among the guardians,
    // not among all records.
    std::vector<std::string> guardians;
    for (const SourceRecord& r : scenario.records)
        if (r.kind == "guardian") guardians.push_back(r.id);

    // Cities with their owners stamped into their four cells; capitals.
    ASSERT_EQ(g.nCity, static_cast<int16_t>(cities.records.size()));
    // Gathered before the cities are walked, since each city's expected garrison depends on
    // whether a starting stack stands in it.
    std::vector<std::pair<int, int>> stackCells;
    for (const SourceRecord& r : armies.records) stackCells.push_back(cellField(armies, r));
    // Counts armies by key and is filled in three steps: garrisons of unmanned cities, starting
    // stacks, heroes. It is compared as a whole at the end, so an army too many fails as surely as
    // one missing.
    std::map<std::tuple<int, int, int, int>, int> expectedArmies; // side, slot, x, y
    for (int i = 0; i < g.nCity; ++i) {
        const SourceRecord& r = cities.records[i];
        const CityRec& c = g.City[i];
        ASSERT_EQ(text(c.szName), r.id);
        const auto [x, y] = cellField(cities, r);
        EXPECT_EQ(std::pair(int(c.nX), int(c.nY)), std::pair(x, y)) << r.id;
        const int capital = numberField(cities, r, "capital");
        // A capital belongs to the side it is the capital of, whatever "starts with" says; a city
        // with neither key is neutral.
        const int owner = capital >= 0 ? capital : numberField(cities, r, "starts with", kNeutralSide);
        EXPECT_EQ(c.nOwner, owner) << r.id;
        if (capital >= 0) {
            EXPECT_EQ(g.Side[capital].nCapital, i) << r.id;
            EXPECT_EQ(g.Side[capital].nHomeCity, i) << r.id;
        }
        const int level = numberField(cities, r, "level");
        const int set = indexIn(citySets, field(cities, r, "set"));
        for (int corner = 0; corner < 4; ++corner) {
            // The corner number runs along the top row, then the bottom one: corner 1 is (x+1, y),
            // corner 2 is (x, y+1), corner 3 is (x+1, y+1).
            const MapCell* cell =
                mapCellAt(static_cast<int16_t>(x + corner % 2), static_cast<int16_t>(y + corner / 2));
            ASSERT_NE(cell, nullptr) << r.id;
            EXPECT_EQ(cellFeature(*cell), FEATURE_CITY) << r.id;
            EXPECT_EQ(cityCellCorner(*cell), unsigned(corner)) << r.id;
            EXPECT_EQ(cityCellOwner(*cell), unsigned(owner)) << r.id;
            EXPECT_EQ(cellOwner(*cell), unsigned(owner)) << r.id;
            EXPECT_EQ(cityCellLevel(*cell), unsigned(level)) << r.id;
            EXPECT_EQ(cityCellSet(*cell), unsigned(set)) << r.id;
        }
        // A city no starting stack stands in gets one army of its first production slot.
        bool manned = false;
        // A city at (10, 20) covers x 10 to 11 and y 20 to 21, and a stack on any of these cells
        // mans it. Heroes are not in stackCells, so a city with just a hero in it still expects
        // its garrison.
        for (const auto& [sx, sy] : stackCells) manned |= sx >= x && sx <= x + 1 && sy >= y && sy <= y + 1;
        if (!manned) {
            ASSERT_GT(c.nSlots, 0) << r.id;
            // The garrison belongs to the city's owner, neutral included, and stands in the top
            // left cell. The map starts a new key at zero, so the increment makes it one.
            ++expectedArmies[{owner, c.nSlotType[0], x, y}];
        }
    }

    // Ruins with their guardians and prizes; ITEM.INI may have put an item in one.
    std::map<std::string, std::string> itemInRuin;
    // From ruin name to item file, to be looked up while the ruins are walked.
    for (const SourceRecord& r : items.records)
        if (r.kind == "place" && !field(items, r, "in ruin").empty())
            itemInRuin[field(items, r, "in ruin")] = r.id;
    ASSERT_EQ(g.nRuin, static_cast<int16_t>(ruins.records.size()));
    const std::map<std::string, int> prizeKinds = {
        {"mana", PRIZE_MANA},     {"gold", PRIZE_GOLD},       {"item", PRIZE_ITEM},      {"sage", PRIZE_SAGE},
        {"allies", PRIZE_ALLIES}, {"nothing", PRIZE_NOTHING}, {"unusual", PRIZE_UNUSUAL}};
    for (int i = 0; i < g.nRuin; ++i) {
        const SourceRecord& r = ruins.records[i];
        const RuinRec& ruin = g.Ruin[i];
        ASSERT_EQ(text(ruin.szName), r.id);
        EXPECT_EQ(std::pair(int(ruin.nX), int(ruin.nY)), cellField(ruins, r)) << r.id;
        EXPECT_EQ(ruin.nType, indexIn(ruinTypes, field(ruins, r, "type"))) << r.id;
        EXPECT_EQ(cellFeature(*mapCellAt(ruin.nX, ruin.nY)), FEATURE_RUIN) << r.id;
        // A placed item takes the place of the ruin's own prize list, so that list is consulted
        // just for the other ruins.
        if (itemInRuin.count(r.id)) {
            EXPECT_EQ(ruin.nPrize, PRIZE_ITEM) << r.id;
            EXPECT_EQ(text(g.Item[ruin.nPrizeArg].szFile), itemInRuin[r.id]) << r.id;
        } else {
            std::vector<int> allowed;
            for (const std::string& p : listField(ruins, r, "prizes")) allowed.push_back(prizeKinds.at(p));
            // A drawn item prize can turn into gold, so a ruin listing "mana, item" may end up
            // with mana, an item or gold.
            if (indexIn(listField(ruins, r, "prizes"), "item") >= 0)
                allowed.push_back(PRIZE_GOLD); // no item left
            EXPECT_NE(std::find(allowed.begin(), allowed.end(), ruin.nPrize), allowed.end()) << r.id;
        }
        // The prize is tested first: a sage or allies set their own guardian value whatever the
        // source names. After that "none" has its fixed value, "random" is held to the valid
        // range, and a name must match its number exactly.
        const std::string guardian = field(ruins, r, "guardian");
        if (ruin.nPrize == PRIZE_SAGE || ruin.nPrize == PRIZE_ALLIES)
            EXPECT_EQ(ruin.nGuardian, kNoGuardianSageOrAllies) << r.id;
        else if (guardian == "none")
            EXPECT_EQ(ruin.nGuardian, kNoGuardian) << r.id;
        else if (guardian == "random")
            EXPECT_TRUE(ruin.nGuardian >= 0 && ruin.nGuardian < kGuardians) << r.id;
        else
            EXPECT_EQ(ruin.nGuardian, indexIn(guardians, guardian)) << r.id;
    }

    // Starting stacks, then the heroes, each where its source puts it; nothing else stands anywhere.
    for (const SourceRecord& r : armies.records) {
        const int side = numberField(armies, r, "side");
        const auto [x, y] = cellField(armies, r);
        // Checked before the lookup below, because operator[] would quietly insert slot 0 for an
        // unknown type name.
        ASSERT_TRUE(slotOf.count({side, field(armies, r, "type")})) << r.id;
        // Added, not assigned: two records may put the same type of the same side on one cell.
        expectedArmies[{side, slotOf[{side, field(armies, r, "type")}], x, y}] +=
            numberField(armies, r, "count");
    }
    // Heroes are entered twice: here by name, to show who stands where, and in expectedArmies by
    // slot, to show that each takes up one army there.
    std::map<std::string, std::tuple<int, int, int>> expectedHeroes; // name: side, x, y
    for (const SourceRecord& r : heroes.records) {
        const int side = numberField(heroes, r, "side");
        const auto [x, y] = cellField(heroes, r);
        expectedHeroes[r.id] = {side, x, y};
        ++expectedArmies[{side, kHeroSlot, x, y}];
    }
    std::map<std::tuple<int, int, int, int>, int> placed;
    std::map<std::string, std::tuple<int, int, int>> joined;
    // Entry 0 is left out of the walk, and entries not in use are passed over, so the index says
    // nothing about how many armies stand on the map.
    for (int a = 1; a < g.nArmy; ++a) {
        const ArmyRec& army = g.Army[a];
        if (!armyInUse(army)) continue;
        const int side = static_cast<int>(armySide(army));
        ++placed[{side, static_cast<int>(armySlot(army)), army.nX, army.nY}];
        if (armySlot(army) == kHeroSlot)
            joined[text(g.Hero[armyHeroIndex(army)].szName)] = {side, army.nX, army.nY};
    }
    EXPECT_EQ(placed, expectedArmies);
    EXPECT_EQ(joined, expectedHeroes);

    // Items ITEM.INI lays on the map or gives to a starting hero (the one in a ruin is above).
    for (const SourceRecord& r : items.records) {
        if (r.kind != "place") continue;
        const ItemRec* item = nullptr;
        for (int i = 0; i < g.nItem; ++i)
            if (text(g.Item[i].szFile) == r.id) item = &g.Item[i];
        // Without this stop, an item the loader did not take in would be dereferenced as null
        // below.
        ASSERT_NE(item, nullptr) << r.id;
        const std::vector<std::string> onMap = listField(items, r, "on map");
        if (onMap.size() == 2) {
            EXPECT_EQ(itemState(*item), ITEM_ON_MAP) << r.id;
            EXPECT_EQ(std::pair(int(item->nX), int(item->nY)),
                      std::pair(std::stoi(onMap[0]), std::stoi(onMap[1])));
        } else if (!field(items, r, "carried by").empty()) {
            EXPECT_EQ(itemState(*item), ITEM_CARRIED) << r.id;
            EXPECT_EQ(text(g.Hero[item->nHolder].szName), field(items, r, "carried by"));
        }
    }

    // Diplomacy: peace with small random hatred and bias, then the relations of the sources; war
    // towards the neutral side.
    struct Relation {
        int state, proposal, hatred, bias;
    };
    // Indexed by the position of the state's name in the list searched below. "war" and "deep war"
    // are the same state and differ in feeling: hatred 20 and bias 20 against 50 and 40.
    const Relation byState[] = {{DIPLO_ALLIED, DIPLO_ALLIED, 0, -25},
                                {DIPLO_PEACE, DIPLO_PEACE, 5, -5},
                                {DIPLO_WAR, DIPLO_WAR, 20, 20},
                                {DIPLO_WAR, DIPLO_WAR, 50, 40}};
    std::map<std::pair<int, int>, Relation> given;
    // Kept apart from the relations, since a record may give a bias with or without a state.
    std::map<std::pair<int, int>, int> biasOnly;
    for (const SourceRecord& r : diplomacy.records) {
        const std::vector<std::string> pair = listField(diplomacy, r, "sides");
        const int a = std::stoi(pair.at(0)), b = std::stoi(pair.at(1));
        const int state = indexIn({"allied", "peace", "war", "deep war"}, field(diplomacy, r, "state"));
        // A record names its pair once but holds both ways, so it is entered for a towards b and
        // for b towards a. A later record for the same pair replaces the earlier value.
        for (const auto& key : {std::pair(a, b), std::pair(b, a)}) {
            if (state >= 0) given[key] = byState[state];
            if (!field(diplomacy, r, "bias").empty()) biasOnly[key] = numberField(diplomacy, r, "bias");
        }
    }
    // The neutral side has a column but no row here. A side's entry towards itself is not skipped:
    // it is held to the same default of peace.
    for (int row = 0; row < kPlayingSides; ++row)
        for (int col = 0; col < kSides; ++col) {
            const DiplomacyRec& d = g.Diplomacy[row];
            const std::string at = std::to_string(row) + "/" + std::to_string(col);
            if (col == kNeutralSide) {
                EXPECT_EQ(d.nState[col], DIPLO_WAR) << at;
                EXPECT_EQ(d.nProposal[col], DIPLO_WAR) << at;
                EXPECT_EQ(d.nHatred[col], 0) << at;
                continue;
            }
            // An explicit relation fixes state, proposal and hatred exactly; without one the state
            // is peace and the random hatred is at most 9.
            const auto it = given.find({row, col});
            if (it != given.end()) {
                EXPECT_EQ(d.nState[col], it->second.state) << at;
                EXPECT_EQ(d.nProposal[col], it->second.proposal) << at;
                EXPECT_EQ(d.nHatred[col], it->second.hatred) << at;
            } else {
                EXPECT_EQ(d.nState[col], DIPLO_PEACE) << at;
                EXPECT_LE(d.nHatred[col], 9) << at;
            }
            // A bias of its own wins over the one that comes with the state: a pair with state
            // "war" and bias 10 expects hatred 20 but bias 10. With neither, the random bias lies
            // from -1 to 6.
            const auto bias = biasOnly.find({row, col});
            if (bias != biasOnly.end())
                EXPECT_EQ(d.nBias[col], bias->second) << at;
            else if (it != given.end())
                EXPECT_EQ(d.nBias[col], it->second.bias) << at;
            else
                EXPECT_TRUE(d.nBias[col] >= -1 && d.nBias[col] <= 6) << at;
        }
}

// Every playing side may hire allies, and ruins, quests and heroes bring them: each side has an ally
// type that flies, else such a prize comes to nothing and the highest computer level never forms
// its flying strike force from allies.
TEST_F(KaldmereLoad, EveryPlayingSideHasAFlyingAllyType) {
    for (int s = 0; s < kPlayingSides; ++s) {
        if (!g.Side[s].bInGame) continue;
        EXPECT_TRUE(g.Side[s].bHireAllies) << s;
        // No more than four ally slots are looked at, even if the count is higher, so a flying
        // type beyond the fourth would not count.
        const int types = std::min<int>(g.nAllyTypes[s], 4);
        bool flies = false;
        for (int k = 0; k < types; ++k)
            flies = flies || g.ArmyType[s][kFirstAllySlot + k].nMoveKind == MOVE_KIND_FLY;
        EXPECT_TRUE(flies) << s;
    }
}

// The directory's sheets are large enough for every picture the loader copies into them: a copy
// that does not fit is dropped without a word, so a short sheet would only show on the map.
TEST_F(KaldmereLoad, TheSheetsHoldEveryPictureTheLoaderCopied) {
    // Decodes a picture of the built folder afresh, as the reference for what the loader left in
    // memory.
    auto picture = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        xcImage img;
        EXPECT_EQ(xDecodeBmp(bytes.data(), bytes.size(), img), 0) << path;
        return img;
    };
    // One expected copy: the w by h rectangle at (sx, sy) of the file should stand at (dx, dy) of
    // the sheet.
    struct Copy {
        int32_t sheet;
        int dx, dy;
        std::string file;
        int sx, sy, w, h;
    };
    const std::string ship = text(g.Side[kNeutralSide].szExtraType);
    const std::string lastRuin = text(g.RuinType[5].szPicture);
    const std::string lastSite = text(g.SiteType[7].szName);
    const TerrainSetRec& t = gTerrainSet;
    // Chosen to reach far into the sheets, where a short one would lose a picture. Army and hero
    // cells are 48 pixels wide, twelve to a row: cell 23 is column 11 of the second row, at (528,
    // 48), and slot 15 is column 3, at (144, 48). The ruin with index 5 starts at x = 87 * 5 + 1 =
    // 436, the site with index 7 at 336.
    const std::vector<Copy> copies = {
        {47, 0, 0, "ARMY/" + text(g.Side[0].szArmyType[0]) + ".BMP", 1, 161, 48, 48},
        {47, 11 * 48, 48, "HERO/" + text(g.HeroClass[0][3].szPicture[1]) + ".BMP", 1, 161, 48, 48}, // cell 23
        {55, 3 * 48, 48, "ARMY/" + ship + ".BMP", 1, 161, 48, 48},                                  // slot 15
        {79, 87 * 5 + 1, 179, "RUINS/" + lastRuin + ".BMP", 175, 1, 86, 88},
        {80, 48 * 7, 192, "SITES/" + lastSite + ".BMP", 48, 0, 48, 192},
        {56, 64, 0, "TERRAIN/BONUS/" + text(t.szBonusTerrain[2]) + ".BMP", 0, 0, 32, 10},
        {56, 96, 0, "TERRAIN/BONUS/" + text(t.szIcon[0]) + ".BMP", 0, 0, 48, 24},
    };
    for (const Copy& c : copies) {
        SCOPED_TRACE(c.file);
        xcBmap* sheet = gBmapList.xFind(c.sheet);
        ASSERT_TRUE(sheet && sheet->xIsLoaded());
        const xcImage img = picture(game(c.file));
        // Both rectangles must lie within their images before the pixels are compared, or the
        // loops would read past the buffers.
        ASSERT_GE(img.nWidth, c.sx + c.w);
        ASSERT_GE(img.nHeight, c.sy + c.h);
        ASSERT_GE(sheet->nWidth, c.dx + c.w);
        ASSERT_GE(sheet->nHeight, c.dy + c.h);
        // Differences are counted and checked once, so a wrong picture gives one failure instead
        // of up to thousands. Rows are pitch bytes apart in the sheet but nWidth apart in the
        // decoded image.
        int differ = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                differ += sheet->xPixels()[(c.dy + y) * sheet->xPitch() + c.dx + x] !=
                          img.pixels[(c.sy + y) * img.nWidth + c.sx + x];
        EXPECT_EQ(differ, 0);
    }

    // Pictures loaded whole under their own ids: terrain tiles and the side flags.
    for (int i = 0; i < t.nTerrain; ++i) {
        // Terrain i has bitmap id 11 + i, so the first three are 11, 12 and 13. The stored name
        // shows that the right file went in under the id.
        const xcBmap* tile = gBmapList.xFind(11 + i);
        ASSERT_TRUE(tile && tile->xIsLoaded()) << i;
        EXPECT_EQ(text(tile->szName), text(t.Terrain[i].szImage));
    }
    for (int s = 0; s < kSides; ++s) {
        if (!g.Side[s].bInGame) continue;
        // Flags have the ids from 95 up by side number, so a side out of the game leaves a gap
        // instead of moving the later ones down. The width is compared with the file's, not the
        // pixels.
        const xcBmap* flag = gBmapList.xFind(95 + s);
        ASSERT_TRUE(flag && flag->xIsLoaded()) << s;
        EXPECT_EQ(flag->nWidth, picture(game("FLAGS/" + text(g.Side[s].szFlag) + ".BMP")).nWidth) << s;
    }
}

} // namespace
