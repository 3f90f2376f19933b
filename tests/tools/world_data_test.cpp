// The world files the data compiler builds from data/: sizes and layouts the readers rely on, the
// scenario's cross references, and the pictures the files name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/bmp_file.h"
#include "mapscreen/map_sheets.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/game_folder_build.h"
#include "tools/data/source_parser.h"
#include "tools/data/world_steps.h"
#include "world/army_type_records.h"
#include "world/hero_class_records.h"
#include "world/map_files.h"
#include "world/scenario_file_records.h"
#include "world/scenario_header_records.h"
#include "world/scenario_text.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as no bytes rather than an error. The fault then shows up in
// the caller, as a failed size check or as the zeroed record that recordAt gives for an empty
// buffer.
std::vector<uint8_t> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Copies the bytes instead of casting the pointer, because an offset such as 2 after a count need
// not suit the alignment of Rec. A record that would run past the end of the buffer comes back
// zeroed, so Rec has to be a plain type that may be copied byte by byte.
template <typename Rec>
Rec recordAt(const std::vector<uint8_t>& bytes, size_t offset) {
    Rec r{};
    if (offset + sizeof r <= bytes.size()) std::memcpy(&r, bytes.data() + offset, sizeof r);
    return r;
}

// A name that fills its whole array has no terminating zero, so the search for the end stops at N.
template <size_t N>
std::string text(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// Counted files: a u16 count, then that many records.
template <typename Rec>
std::vector<Rec> counted(const std::vector<uint8_t>& bytes, size_t& offset) {
    // offset is both input and output: it ends up just past the last record, so a second call with
    // the same variable reads a list that follows directly. An empty file gives a count of zero
    // and so an empty list. If the count promises more than the file holds, the records beyond the
    // end come back zeroed.
    std::vector<Rec> out;
    const uint16_t n = recordAt<uint16_t>(bytes, offset);
    offset += 2;
    for (uint16_t i = 0; i < n; ++i, offset += sizeof(Rec)) out.push_back(recordAt<Rec>(bytes, offset));
    return out;
}

// The game folder is built once for the whole suite: the compiler runs on every build anyway.
class WorldDataTest : public testing::Test {
protected:
    // The outcome of the build is only stored here; SetUp then checks it for each test, so one
    // failed build fails every test of the suite with the same cause.
    static void SetUpTestSuite() {
        folder = new TempGameFolder;
        built = buildGameFolder(folder->root());
    }
    static void TearDownTestSuite() { delete folder; }
    // A fatal failure in SetUp keeps the test body from running, so no test reads a half-built
    // folder.
    void SetUp() override { ASSERT_TRUE(built); }

    static fs::path game(const std::string& rel) { return fs::path(folder->root()) / rel; }
    static fs::path scen(const std::string& file) { return game("SCENARIO/KALDMERE/" + file); }
    // SIDES.DAT has no count in front, so the number of sides follows from the file size: 9 * 452
    // bytes give nine records. Trailing bytes too few for a record are left out.
    static std::vector<SidesFileRec> sides() {
        const auto bytes = readAll(scen("SIDES.DAT"));
        std::vector<SidesFileRec> out;
        for (size_t o = 0; o + sizeof(SidesFileRec) <= bytes.size(); o += sizeof(SidesFileRec))
            out.push_back(recordAt<SidesFileRec>(bytes, o));
        return out;
    }
    // A missing file gives a zeroed record with an empty szFile. Comparing szFile with a name that
    // is not empty therefore proves both that the file exists and that its name has the same upper
    // and lower case, even on a disk that ignores case.
    static ArmyTypeRec armyType(const std::string& file) {
        return recordAt<ArmyTypeRec>(readAll(game("ARMY/" + file + ".ARM")), 0);
    }

    static inline TempGameFolder* folder = nullptr;
    static inline bool built = false;
};

TEST_F(WorldDataTest, EveryTypeFileHasItsRecordSizeAndNamesItself) {
    // Maps an extension to its folder and the exact file size in bytes. The sizes are written as
    // numbers, not as sizeof, so a record struct that changes size cannot change the expectation
    // along with it.
    const std::map<std::string, std::pair<std::string, size_t>> kinds = {
        {"ARM", {"ARMY", 250}},  {"HER", {"HERO", 802}},       {"CIT", {"CITY", 80}},
        {"RUI", {"RUINS", 10}},  {"SIT", {"SITES", 46}},       {"ITM", {"ITEMS", 200}},
        {"SPL", {"SPELL", 210}}, {"TER", {"TERRAIN/DATA", 88}}};
    for (const auto& [ext, where] : kinds) {
        int files = 0;
        for (const auto& e : fs::directory_iterator(game(where.first))) {
            // Other kinds of file share these folders, such as the pictures in ARMY and HERO, and
            // must not be measured as records.
            if (e.path().extension() != "." + ext) continue;
            ++files;
            EXPECT_EQ(fs::file_size(e.path()), where.second) << e.path();
            const auto bytes = readAll(e.path());
            const std::string base = e.path().stem().string();
            if (ext == "ARM") {
                EXPECT_EQ(text(recordAt<ArmyTypeRec>(bytes, 0).szFile), base);
            }
            if (ext == "HER") {
                EXPECT_EQ(text(recordAt<HeroClassRec>(bytes, 0).szFile), base);
            }
            if (ext == "RUI") {
                EXPECT_EQ(text(recordAt<RuinTypeRec>(bytes, 0).szPicture), base);
            }
            if (ext == "SIT") {
                EXPECT_EQ(text(recordAt<SiteTypeRec>(bytes, 0).szName), base);
            }
        }
        // The loop above checks nothing when a folder has no file of its kind, so the count has to
        // be checked as well.
        EXPECT_GT(files, 0) << ext;
    }
}

TEST_F(WorldDataTest, ScenarioFilesHaveTheirLayouts) {
    const std::map<std::string, size_t> fixed = {{"SCENARIO.DAT", 376},
                                                 {"MISC.DAT", 348},
                                                 {"TERRAIN.DAT", 508},
                                                 {"SIDES.DAT", 9 * 452},
                                                 {"ITEM.DAT", 362}};
    for (const auto& [file, size] : fixed) {
        EXPECT_EQ(fs::file_size(scen(file)), size) << file;
    }
    // These files start with a u16 count, followed by records of the given size. A CITY.DAT with
    // 16 cities, for example, has to be 2 + 16 * 208 = 3330 bytes long.
    const std::map<std::string, size_t> records = {{"CITY.DAT", 208}, {"RUIN.DAT", 192}, {"SITE.DAT", 154},
                                                   {"HERO.INI", 202}, {"ARMY.INI", 20},  {"DIPLOM.INI", 10},
                                                   {"ITEM.INI", 34}};
    for (const auto& [file, size] : records) {
        const auto bytes = readAll(scen(file));
        ASSERT_GE(bytes.size(), 2u) << file;
        EXPECT_EQ(bytes.size(), 2 + size * recordAt<uint16_t>(bytes, 0)) << file;
    }
    const auto ini = readAll(scen("CITY.INI"));
    const uint16_t capitals = recordAt<uint16_t>(ini, 0);
    // CITY.INI holds two counted lists back to back, so the place of the second count depends on
    // the first. With four capitals it lies at 2 + 72 * 4 = 290, and the two counts together make
    // up the 4 in the size check below.
    const uint16_t starting = recordAt<uint16_t>(ini, 2 + 72 * capitals);
    EXPECT_EQ(ini.size(), 4 + 72u * (capitals + starting));
    EXPECT_EQ(fs::file_size(scen("AREA.DAT")) % sizeof(AreaRec), 0u);

    const auto scenario = recordAt<ScenarioFileRec>(readAll(scen("SCENARIO.DAT")), 0);
    EXPECT_EQ(text(scenario.szFolder), "KALDMERE");
    EXPECT_FALSE(text(scenario.szTitle).empty());
    EXPECT_FALSE(text(scenario.szDescription).empty());

    // Text files the game reads line by line end every line with CR LF.
    for (const char* file : {"HeroNmM.DAT", "HeroNmF.DAT", "RESIGN.TXT", "INTRO.TXT"}) {
        const auto bytes = readAll(scen(file));
        ASSERT_FALSE(bytes.empty()) << file;
        for (size_t i = 0; i < bytes.size(); ++i)
            if (bytes[i] == '\n') {
                // Testing i > 0 first keeps a file that opens with LF from being read before its
                // start; it fails here like any other bare LF.
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << file << " byte " << i;
            }
        // The loop only looks at the line ends it finds, so a last line without one needs this
        // check.
        EXPECT_EQ(bytes.back(), '\n') << file;
    }
}

// A player meets every item through some scenario's list and every spell through some hero class.
TEST_F(WorldDataTest, EveryItemIsInAScenarioAndEverySpellCanBeLearnt) {
    std::set<std::string> listed;
    for (const auto& dir : fs::directory_iterator(game("SCENARIO"))) {
        const auto list = recordAt<ItemListRec>(readAll(dir.path() / "ITEM.DAT"), 0);
        // An empty slot would add an empty name, which does no harm: the lookups below go from the
        // files to the set, not from the set to the files.
        for (const auto& name : list.szAlways) listed.insert(text(name));
        for (const auto& name : list.szChance) listed.insert(text(name));
    }
    std::set<std::string> learnt;
    for (const auto& e : fs::directory_iterator(game("HERO"))) {
        if (e.path().extension() != ".HER") continue;
        const auto hero = recordAt<HeroClassRec>(readAll(e.path()), 0);
        // szName is taken as a spell only when nCode says so; the names of other bonus kinds must
        // not make a spell count as learnt.
        for (const BonusRec& choice : hero.Choice)
            if (choice.nCode == BONUS_SPELL) learnt.insert(text(choice.szName));
    }
    const struct {
        const char *folder, *ext;
        const std::set<std::string>& known;
    } kinds[] = {{"ITEMS", ".ITM", listed}, {"SPELL", ".SPL", learnt}};
    // The comparison is between file names without extension and names stored in records, so a
    // file whose name differs from the record only in case is reported too.
    for (const auto& k : kinds)
        for (const auto& e : fs::directory_iterator(game(k.folder)))
            if (e.path().extension() == k.ext) {
                EXPECT_TRUE(k.known.count(e.path().stem().string()))
                    << e.path().filename() << " is never met";
            }
}

TEST_F(WorldDataTest, MapIsValidAndHoldsEveryTerrainClass) {
    const auto bytes = readAll(scen("MAP.DAT"));
    const auto header = recordAt<MapHeaderRec>(bytes, 0);
    // Fatal, because the width, height, shift and cell count used below all come from this header.
    ASSERT_TRUE(mapHeaderValid(header));
    EXPECT_GE(header.nWidth, 64);
    EXPECT_GE(header.nHeight, 80);
    ASSERT_EQ(bytes.size(), sizeof header + sizeof(MapCell) * header.nCells);
    const auto terrain = recordAt<TerrainFileRec>(readAll(scen("TERRAIN.DAT")), 0);
    EXPECT_EQ(terrain.nExtra, 2); // both extra records are named: the loader opens a file for each
    EXPECT_TRUE(terrain.szExtra[0][0] && terrain.szExtra[1][0]);
    std::set<unsigned> classes;
    int roads = 0, overlays = 0;
    for (int y = 0; y < header.nHeight; ++y)
        for (int x = 0; x < header.nWidth; ++x) {
            // Rows lie 1 << nShift cells apart, which need not equal nWidth. With a shift of 7,
            // cell (3, 2) has index 2 * 128 + 3 = 259. Stepping by nWidth would read the wrong
            // cells whenever the two differ.
            const auto c = recordAt<MapCell>(bytes, sizeof header +
                                                        sizeof(MapCell) * ((size_t(y) << header.nShift) + x));
            // Has to be fatal: the same number is the index into nClass on the next line.
            ASSERT_LT(cellTerrain(c), unsigned(terrain.nTerrain)) << x << "," << y;
            classes.insert(terrain.nClass[cellTerrain(c)]);
            if (cellHasOverlay(c)) {
                ++overlays;
                ASSERT_LT(cellOverlay(c), unsigned(terrain.nOverlay));
            }
            if (cellFeature(c) == FEATURE_ROAD) {
                ++roads;
                // Roads over water are straight bridges.
                if (terrain.nClass[cellTerrain(c)] == TERRAIN_WATER) {
                    EXPECT_TRUE(roadCellTile(c) == 28 || roadCellTile(c) == 29) << x << "," << y;
                }
            }
            EXPECT_EQ(cellOwner(c), kNoOwner);
        }
    // Comparing whole sets checks two things at once: each class from 0 to 5 occurs somewhere on
    // the map, and no cell has a class outside that range.
    EXPECT_EQ(classes, (std::set<unsigned>{0, 1, 2, 3, 4, 5}));
    EXPECT_GT(roads, 0);
    EXPECT_GT(overlays, 0);
}

TEST_F(WorldDataTest, SidesHaveFullSetsOfTypesAndProductionNamesMatchInExactCase) {
    const auto all = sides();
    // Fatal, since the loop and the later checks index all nine records, with the neutral side at
    // 8.
    ASSERT_EQ(all.size(), 9u);
    int playing = 0;
    for (int s = 0; s < 9; ++s) {
        const SidesFileRec& side = all[s];
        if (!side.bInGame) continue;
        // The neutral side goes through the same checks but is not counted, because the total is
        // compared below with the number of capitals, and only sides 0 to 7 are to have one.
        playing += s < 8;
        for (const auto& t : side.szArmyType) {
            EXPECT_EQ(text(armyType(text(t)).szFile), text(t)) << s;
        }
        for (const auto& t : side.szSpecialType) {
            EXPECT_EQ(text(armyType(text(t)).szFile), text(t)) << s;
        }
        EXPECT_EQ(text(armyType(text(side.szExtraType)).szFile), text(side.szExtraType))
            << "a ship in slot 15";
        // Side 8 is checked for the types in szAllyType, the other sides for the hero classes in
        // szHeroClass, each of which needs its .HER file.
        if (s == 8)
            for (const auto& t : side.szAllyType) {
                EXPECT_EQ(text(armyType(text(t)).szFile), text(t));
            }
        else
            for (const auto& c : side.szHeroClass) {
                EXPECT_TRUE(fs::exists(game("HERO/" + text(c) + ".HER"))) << text(c);
            }
        EXPECT_TRUE(fs::exists(game("FLAGS/" + text(side.szFlag) + ".BMP")));
    }
    EXPECT_GE(playing, 4);
    // The loop passes over sides that are not in play, so without this check a neutral side left
    // out of play would go through untested.
    ASSERT_TRUE(all[8].bInGame);

    // Production resolves case-sensitively against the owner's types: neutral slots 0-14, a side's 0-7.
    auto typesOf = [&](int s, bool neutralSlots) {
        std::set<std::string> names;
        for (const auto& t : all[s].szArmyType) names.insert(text(t));
        if (neutralSlots) {
            for (const auto& t : all[s].szAllyType) names.insert(text(t));
            for (const auto& t : all[s].szSpecialType) names.insert(text(t));
        }
        // Unused slots would otherwise put an empty name among the types.
        names.erase("");
        return names;
    };
    size_t offset = 0;
    const auto cities = counted<CityFileRec>(readAll(scen("CITY.DAT")), offset);
    EXPECT_GE(cities.size(), 16u);
    std::set<int> sets;
    for (const auto& c : cities) {
        sets.insert(c.nCitySet);
        for (const auto& p : c.szProd)
            if (p[0]) {
                // Whatever CITY.DAT lists for a city has to be a type of the neutral side, while
                // the CITY.INI entries further down are checked against the side in their own
                // nSide.
                EXPECT_TRUE(typesOf(8, true).count(text(p))) << text(c.szName) << ": " << text(p);
            }
    }
    EXPECT_GT(sets.size(), 1u);
    offset = 0;
    const auto ini = readAll(scen("CITY.INI"));
    // These two reads must stay in this order: the first leaves offset at the second count, where
    // the list of starting cities begins.
    auto capitals = counted<CityIniRec>(ini, offset);
    const auto starting = counted<CityIniRec>(ini, offset);
    EXPECT_EQ(capitals.size(), size_t(playing));
    // The lists are joined only after the capitals have been counted against the playing sides.
    // From here on both kinds get the same checks: the name must belong to a city in CITY.DAT and
    // the production to the side's own types.
    capitals.insert(capitals.end(), starting.begin(), starting.end());
    for (const auto& c : capitals) {
        bool named = false;
        for (const auto& city : cities) named |= text(city.szName) == text(c.szName);
        EXPECT_TRUE(named) << text(c.szName);
        for (const auto& p : c.szProd)
            if (p[0]) {
                EXPECT_TRUE(typesOf(c.nSide, false).count(text(p))) << text(c.szName) << ": " << text(p);
            }
    }
}

TEST_F(WorldDataTest, RuinsHaveGuardiansAndPrizesAndAPortStands) {
    size_t offset = 0;
    const auto ruins = counted<RuinFileRec>(readAll(scen("RUIN.DAT")), offset);
    ASSERT_FALSE(ruins.empty());
    int guarded = 0;
    for (const auto& r : ruins) {
        // An nGuardian of -2 counts as unguarded. Ruins may be unguarded, but not all of them.
        guarded += r.nGuardian != -2;
        // bNothing counts as an answer too, so a ruin fails only when all seven flags are zero.
        EXPECT_TRUE(r.bMana || r.bGold || r.bItem || r.bSage || r.bAllies || r.bUnusual || r.bNothing)
            << text(r.szName);
        EXPECT_LT(r.nType, 8);
    }
    EXPECT_GT(guarded, 0);
    offset = 0;
    const auto sites = counted<SiteFileRec>(readAll(scen("SITE.DAT")), offset);
    const auto misc = recordAt<MiscFileRec>(readAll(scen("MISC.DAT")), 0);
    bool port = false;
    for (const auto& s : sites) {
        // A site reaches its bonus in three steps: its nType picks a name from szSiteType in
        // MISC.DAT, that name picks the .SIT file, and the record in that file holds the bonus
        // code.
        const auto type =
            recordAt<SiteTypeRec>(readAll(game("SITES/" + text(misc.szSiteType[s.nType]) + ".SIT")), 0);
        port |= type.Bonus.nCode == BONUS_PORT;
    }
    EXPECT_TRUE(port);
}

// Size of a picture and whether it holds only the game's colours (10-245; 11 is transparent).
struct Picture {
    int w = 0, h = 0;
    bool gameColours = false;
};
// A picture that is missing or cannot be decoded comes back as 0 x 0 with gameColours false, so
// the callers' size checks fail without a separate test for decoding.
Picture picture(const fs::path& file) {
    const auto bytes = readAll(file);
    xcImage img;
    Picture p;
    if (xDecodeBmp(bytes.data(), bytes.size(), img) != 0) return p;
    p.w = img.nWidth, p.h = img.nHeight;
    p.gameColours =
        std::all_of(img.pixels.begin(), img.pixels.end(), [](uint8_t i) { return i >= 10 && i <= 245; });
    return p;
}

TEST_F(WorldDataTest, PicturesHaveTheirSizesAndOnlyGameColours) {
    struct Rule {
        std::string folder;
        // The smallest size that still holds the last pixel used. A 48 x 48 cell at (1, 161) needs
        // 1 + 48 = 49 columns and 161 + 48 = 209 rows, and a sheet that reaches pixel (628, 449)
        // needs 629 x 450 because pixels count from 0. Larger pictures pass.
        int minW, minH;
    };
    // Unit pictures hold the 48 x 48 cell at (1, 161); ruins three 86 x 88 frames from x = 1;
    // sites two 48 x 192 strips; flags count badges for eight; city sheets reach (628, 449).
    const std::vector<Rule> rules = {{"ARMY", 49, 209},         {"HERO", 49, 209},  {"RUINS", 261, 89},
                                     {"SITES", 96, 192},        {"FLAGS", 145, 84}, {"CITY", 629, 450},
                                     {"TERRAIN/DATA", 384, 192}};
    for (const auto& r : rules) {
        int n = 0;
        for (const auto& e : fs::directory_iterator(game(r.folder))) {
            if (e.path().extension() != ".BMP") continue;
            ++n;
            const Picture p = picture(e.path());
            EXPECT_GE(p.w, r.minW) << e.path();
            EXPECT_GE(p.h, r.minH) << e.path();
            EXPECT_TRUE(p.gameColours) << e.path();
        }
        EXPECT_GT(n, 0) << r.folder;
    }
    // Every army type's picture holds its unit cell and the selected stack's sheet.
    const Picture unit = picture(game("ARMY/ASHKNGHT.BMP"));
    // An exact match with the map screen's own sheet constants, where the ARMY rule above sets
    // only a minimum.
    EXPECT_EQ(unit.w, mapsheet::kStackSheetW);
    EXPECT_EQ(unit.h, mapsheet::kStackSheetH);
    // The terrain set's bonus pictures are 32 x 10; its icons two of 32 x 10 and one of 48 x 24.
    const auto terrain = recordAt<TerrainFileRec>(readAll(scen("TERRAIN.DAT")), 0);
    for (int i = 0; i < 3; ++i) {
        const Picture bonus = picture(game("TERRAIN/BONUS/" + text(terrain.szBonusTerrain[i]) + ".BMP"));
        EXPECT_EQ(bonus.w, 32);
        EXPECT_EQ(bonus.h, 10);
        const Picture icon = picture(game("TERRAIN/BONUS/" + text(terrain.szIcon[i]) + ".BMP"));
        // The first icon is the large one, 48 x 24; the other two have the size of the bonus
        // pictures.
        EXPECT_EQ(icon.w, i == 0 ? 48 : 32);
        EXPECT_EQ(icon.h, i == 0 ? 24 : 10);
    }
}

// The mini-map's base pictures show the map: its sea corner in the water colours, its inland
// meadow in the grass colours.
TEST_F(WorldDataTest, ScenarioStrategicPicturesShowTheMap) {
    struct Shot {
        const char* file;
        int w, h;
    };
    for (const Shot& p : {Shot{"STRAT_S.BMP", 100, 125}, Shot{"STRAT_L.BMP", 200, 250}}) {
        const auto bytes = readAll(scen(p.file));
        xcImage img;
        ASSERT_EQ(xDecodeBmp(bytes.data(), bytes.size(), img), 0) << p.file;
        ASSERT_EQ(img.nWidth, p.w);
        ASSERT_EQ(img.nHeight, p.h);
        // Pixels are stored row by row, so the exact size checks above also keep this index in
        // range. The checks below scale a map cell by the picture size over 64 x 80, rounding
        // down: cell (30, 46) falls on pixel (46, 71) of the small picture and on (93, 143) of the
        // large one.
        auto at = [&](int x, int y) { return img.pixels[static_cast<std::size_t>(y) * p.w + x]; };
        EXPECT_GE(at(0, 0), 80) << p.file; // water 80-95
        EXPECT_LE(at(0, 0), 95) << p.file;
        // Cell (30, 46) is meadow: grass 28-43.
        EXPECT_GE(at(30 * p.w / 64, 46 * p.h / 80), 28) << p.file;
        EXPECT_LE(at(30 * p.w / 64, 46 * p.h / 80), 43) << p.file;
    }
}

// A bad source fails its step and says where.
TEST(WorldDataSources, BadSourcesAreReportedWithFileAndLine) {
    TempGameFolder folder;
    dv3data::DataContext ctx;
    ctx.source = folder.host("src");
    ctx.out = folder.host("out");
    struct Case {
        std::string source, where;
    };
    const std::vector<Case> cases = {
        {"[army BAD]\nname = Bad\nstrength = 12\n", "data/army/a.txt:3: 'strength' is 12"},
        {"[army BAD]\nname = Bad\nstrenght = 2\n", "data/army/a.txt:3: unknown key 'strenght'"},
        {"[army WAYTOOLONGNAME]\n", "data/army/a.txt:1: an army type is named by its file"},
        {"[army BAD]\nname = A name far too long\n", "data/army/a.txt:2: 'name' is 19 characters"},
        {"strength = 2\n", "data/army/a.txt:1: a field before the first [record] header"},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same file, so the step meets one bad source at a time.
        folder.write("src/army/a.txt", c.source);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(dv3data::buildArmyTypeFiles(ctx)) << c.source;
        const std::string err = testing::internal::GetCapturedStderr();
        // The file is named where it was read, not as if it were the repository's data/.
        EXPECT_NE(err.find(folder.host("src/") + c.where.substr(5)), std::string::npos) << err;
    }
}

// A copy of the sources elsewhere, whose scenario maps the cases edit a row of at a time.
class MapSourceCopy {
public:
    // row counts from 0 at the line after "map". edit gets the untouched row and returns the
    // faulty one. message starts with a colon because it is searched for directly behind the file
    // name and line number.
    struct Case {
        const char* what;
        size_t row;
        std::string (*edit)(const std::string&);
        std::string message;
    };

    explicit MapSourceCopy(const char* scenario)
        : src(folder.host("elsewhere")), mapFile(src / "scenarios" / scenario / "map.txt") {
        std::filesystem::copy(std::filesystem::path(DV3_SOURCE_DIR) / "data", src,
                              std::filesystem::copy_options::recursive);
        std::ifstream in(mapFile);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        // Row 0 is the line after the one that reads exactly "map", so the scenario's file must
        // contain such a line. If it has index 4, first is 5.
        first = std::find(lines.begin(), lines.end(), "map") - lines.begin() + 1;
    }
    // Every line after "map" counts as a row, up to the end of the file.
    size_t rows() const { return lines.size() - first; }
    const std::string& row(size_t r) const { return lines[first + r]; }

    // The compiler fails on the edited map and names the row's line with the case's message.
    void expectFault(const Case& c) {
        // The edit is made on a copy, so lines keeps the original text and each case starts from
        // an intact map, not from the fault of the case before.
        std::vector<std::string> edited = lines;
        edited[first + c.row] = c.edit(edited[first + c.row]);
        {
            // The inner block closes the stream, and so flushes it, before the compiler reads the
            // file.
            std::ofstream out(mapFile, std::ios::binary | std::ios::trunc);
            for (const std::string& l : edited) out << l << '\n';
        }
        dv3data::DataContext ctx;
        ctx.source = src;
        ctx.out = folder.host("out");
        testing::internal::CaptureStderr();
        bool built = true;
        // step.run comes before built in the condition so that later steps still run after one has
        // failed. The other way round, && would skip them and their messages.
        for (const dv3data::NamedStep& step : dv3data::compilerSteps()) built = step.run(ctx) && built;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(built) << c.what;
        const std::string where = mapFile.string() + ":" + std::to_string(first + c.row + 1);
        EXPECT_NE(err.find(where + c.message), std::string::npos) << c.what << "\n" << err;
        // The copy's folder is named "elsewhere" and not "data", which is what lets this check
        // tell the two apart.
        EXPECT_EQ(err.find("data/"), std::string::npos) << "no made-up path: " << err;
    }

private:
    // Must stay ahead of src and mapFile: members are initialised in the order of declaration, src
    // is made from folder, and mapFile from src.
    TempGameFolder folder;
    std::filesystem::path src, mapFile;
    std::vector<std::string> lines;
    size_t first = 0; // the line of row 0
};

// Errors in a copy of the sources elsewhere name that copy's files, and map rows their lines.
TEST(WorldDataSources, ErrorsNameTheFileReadAndTheMapLine) {
    MapSourceCopy copy("tutorial");
    ASSERT_GT(copy.rows(), 3u);
    // The expected width is taken from row 0, which neither case edits. In the messages the column
    // comes before the row, so replacing character 4 of row 2 is reported at 4, 2.
    const std::string width = std::to_string(copy.row(0).size());
    const MapSourceCopy::Case cases[] = {
        {"a cell not in the legend", 2,
         [](const std::string& r) { return std::string(r).replace(4, 1, "?"); },
         ": '?' at 4, 2 is not in the legend"},
        {"a short row", 1, [](const std::string& r) { return r.substr(0, 10); },
         ": map row 1 has 10 cells, not " + width},
    };
    for (const auto& c : cases) copy.expectFault(c);
}

// A river runs one cell wide and ends in the coast's water: Kaldmere's river, its mouth moved off
// the coast or its course widened, is refused at the cell that breaks it.
TEST(WorldDataSources, ARiverWiderThanOneCellOrEndingOnLandIsRefused) {
    MapSourceCopy copy("kaldmere");
    // The edits below rely on these exact cells. If the map is redrawn there, the test stops here
    // instead of failing later with a puzzling message.
    ASSERT_EQ(copy.row(36).substr(4, 3), "~--");
    ASSERT_EQ(copy.row(35).substr(9, 4), "....");
    // The first edit turns column 5 of row 36 from '-' into '~', so the nearest '-' left is at
    // column 6, the cell the message names. The second puts '-' at columns 10 and 11 of row 35,
    // where there was none, and the first of the two is named.
    const MapSourceCopy::Case cases[] = {
        {"the mouth one cell short of the coast", 36,
         [](const std::string& r) { return std::string(r).replace(5, 1, "~"); },
         ": the river at 6, 36 meets the sea across land"},
        {"two cells wide", 35, [](const std::string& r) { return std::string(r).replace(10, 2, "--"); },
         ": the river at 10, 35 is wider than one cell"},
    };
    for (const auto& c : cases) copy.expectFault(c);
}

TEST(WorldDataSources, GameTextsAreWindows1252) {
    std::string out;
    // Two UTF-8 bytes become the single byte E9 and the three bytes of the euro sign become 80, so
    // nine bytes go in and six come out.
    EXPECT_TRUE(dv3data::gameTextFromUtf8("Caf\xC3\xA9 \xE2\x82\xAC", out));
    EXPECT_EQ(out, "Caf\xE9 \x80");
    EXPECT_FALSE(dv3data::gameTextFromUtf8("\xE2\x82", out));     // cut short
    EXPECT_FALSE(dv3data::gameTextFromUtf8("\xE2\x88\x9E", out)); // not in the game's set
    EXPECT_FALSE(dv3data::gameTextFromUtf8("a\x01", out));        // control character
}

} // namespace
