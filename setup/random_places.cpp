/*
 * Draws random cells, tests them against the terrain and what already stands, and fills g's tables
 * with those that fit; each table is then turned into file records. A search that runs out of
 * draws leaves its place out, so there may be fewer entries than asked for. Ruins keep clear of
 * cities, inland sites of both, and sites are named after the nearest city, so the calls have to
 * run cities, ruins, sites. Positions, levels and types come from xRollDice, so an added, dropped
 * or reordered roll changes what is placed after it for the same seed.
 */
#include "setup/random_places.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "engine/dice.h"
#include "engine/file.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/name_rules.h"
#include "world/scenario_file_records.h"
#include "world/scenario_writer.h"
#include "world/state_queries.h"

namespace {
constexpr int kSideRecordSize = 452;
constexpr int kNeutralRecord = 8;
// Byte offsets inside one side record. The standard list has room for eight 9-byte names (260 to
// 331) and the ally list for four (332 to 367), so the slot tables below stay within 0 to 7 and 0
// to 3.
constexpr int kStandardList = 260;
constexpr int kAllyList = 332;
constexpr int kSpecialList = 368;
constexpr int kNameLength = 9;

// Rows of the city tables, indexed by 1d10 - 1.
constexpr uint8_t kLevel[10] = {1, 1, 1, 2, 2, 2, 2, 2, 3, 3};
constexpr uint8_t kManaKind[10] = {0, 0, 0, 0, 0, 0, 0, 1, 2, 3};
constexpr uint8_t kManaAmount[10] = {1, 1, 1, 1, 1, 1, 2, 2, 3, 4};
constexpr uint8_t kSlot0[10] = {0, 0, 0, 1, 1, 1, 5, 5, 6, 6};
constexpr uint8_t kSlot1[10] = {1, 1, 1, 2, 2, 2, 6, 6, 7, 7};
constexpr uint8_t kSlotSpecial[10] = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2};
constexpr uint8_t kSlotAlly[10] = {0, 0, 0, 1, 1, 1, 2, 2, 3, 3};
// One row for each production slot of a capital. Slot n picks entry 2n or 2n + 1 of the standard
// list, so the four slots never hold the same entry twice.
constexpr uint8_t kCapitalSlot[4][10] = {{0, 0, 0, 0, 0, 0, 1, 1, 1, 1},
                                         {2, 2, 2, 2, 2, 2, 3, 3, 3, 3},
                                         {4, 4, 4, 4, 4, 4, 5, 5, 5, 5},
                                         {6, 6, 6, 6, 6, 6, 6, 7, 7, 7}};

int roll(int count, int sides, int add) {
    // A negative add is passed as unsigned, -1 as 65535. Callers count on getting one less than
    // the dice, so that roll(1, n, -1) serves as an index from 0 to n - 1.
    return xRollDice(static_cast<int16_t>(count), static_cast<int16_t>(sides), static_cast<uint16_t>(add));
}

int tableRoll() {
    return std::clamp(roll(1, 10, -1), 0, 9);
}

int distance(int ax, int ay, int bx, int by) {
    // The larger of the two axis distances, so a diagonal step counts as one: from (0, 0) to (3,
    // 1) is 3. A limit on it describes a square around the cell.
    return std::max(std::abs(ax - bx), std::abs(ay - by));
}

uint16_t categoryAt(const TerrainCategories& categories, int x, int y) {
    const MapCell* c = mapCellAt(x, y);
    return c == nullptr ? 0 : categories[std::min<unsigned>(cellTerrain(*c), kTerrainCategories - 1)];
}

bool forestAt(int x, int y) {
    const MapCell* c = mapCellAt(x, y);
    return c != nullptr && cellHasOverlay(*c) != 0;
}

void clearForest(int x, int y) {
    if (MapCell* c = mapCellAt(x, y)) cellHasOverlay.set(*c, 0);
}

void clearOpenLand(const TerrainCategories& categories, int x, int y) {
    MapCell* c = mapCellAt(x, y);
    if (c != nullptr && categoryAt(categories, x, y) == 2)
        c->wTerrain = static_cast<uint16_t>(c->wTerrain & ~0x3FFu);
}

bool cityWithin(int x, int y, int d) {
    for (int i = 0; i < g.nCity; ++i) {
        // Strictly less, so a limit of 4 refuses distance 3 and allows 4. The distance is taken
        // from the city's first cell; as a city is two cells wide, two cities in a row keep at
        // least two cells between them.
        if (distance(g.City[i].nX, g.City[i].nY, x, y) < d) return true;
    }
    return false;
}

bool ruinWithin(int x, int y, int d) {
    for (int i = 0; i < g.nRuin; ++i) {
        if (distance(g.Ruin[i].nX, g.Ruin[i].nY, x, y) < d) return true;
    }
    return false;
}

bool siteWithin(int x, int y, int d) {
    for (int i = 0; i < g.nSite; ++i) {
        if (distance(g.Site[i].nX, g.Site[i].nY, x, y) < d) return true;
    }
    return false;
}

// A forest cell is refused on a 1d4 of 1; the die is rolled only for forest.
bool forestRefuses(int x, int y) {
    return forestAt(x, y) && roll(1, 4, 0) == 1;
}

// A name from the rules, or the fallback when the rules make none; always terminated.
template <std::size_t N>
void nameFromRules(const std::string& rules, char (&out)[N], const char* fallback, int n) {
    char made[4 * 80] = {};
    std::memset(out, 0, N);
    if (generateNameFromRules(rules.c_str(), made, sizeof made) != nullptr && made[0] != '\0') {
        std::memcpy(out, made, std::min(std::strlen(made), N - 1));
    } else {
        std::snprintf(out, N, "%s %d", fallback, n + 1);
    }
}

std::vector<uint8_t> readSides(const std::string& folder) {
    xcFile file;
    std::vector<uint8_t> bytes;
    if (!file.xOpen((folder + "\\SIDES.DAT").c_str(), xcFile::kRead, 0)) return bytes;
    bytes.resize(file.xGetSize());
    // Cut to the bytes really read, so that listName's length check holds after a short read. A
    // file that does not open gives an empty vector.
    bytes.resize(file.xRead(bytes.data(), static_cast<uint32_t>(bytes.size())));
    file.xClose();
    return bytes;
}

// Entry `type` of the list at `list` of side record `side`; empty beyond the file.
void listName(const std::vector<uint8_t>& sides, int side, int list, int type, char (&out)[kNameLength]) {
    std::memset(out, 0, sizeof out);
    // Entry 2 of the standard list in record 8 starts at 8 * 452 + 260 + 2 * 9 = 3894.
    const std::size_t at = static_cast<std::size_t>(side) * kSideRecordSize + list +
                           static_cast<std::size_t>(type) * kNameLength;
    if (at + kNameLength > sides.size()) return;
    // Copies 8 of the 9 bytes; the last stays zero from the memset, so the name is terminated even
    // if the file's entry is not.
    std::memcpy(out, &sides[at], kNameLength - 1);
}

void placeRandomCity(const TerrainCategories& categories, const RandomPlaceFiles& files,
                     const std::vector<uint8_t>& sides) {
    const int w = gMapHeader.nWidth;
    const int h = gMapHeader.nHeight;
    int x = 0;
    int y = 0;
    bool found = false;
    for (int t = 0; t < 501 && !found; ++t) {
        // Gives 4 to w - 3, so the city's second column and the ring cleared around it, x - 1 to x
        // + 2, stay on the map. The row works the same way.
        x = roll(1, w - 6, 3);
        y = roll(1, h - 6, 3);
        found = true;
        constexpr int kOffsets[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        for (const auto& o : kOffsets) {
            const uint16_t cat = categoryAt(categories, x + o[0], y + o[1]);
            // The forest die comes last, so it is rolled only for a cell that passes the other
            // tests. Each of the four cells may refuse, so a spot wholly under forest gets through
            // 81 times in 256.
            if (cat == 0 || cat == 1 || cityWithin(x, y, 4) || forestRefuses(x + o[0], y + o[1])) {
                found = false;
                break;
            }
        }
    }
    if (!found) return;
    CityRec& c = g.City[g.nCity];
    c = CityRec{};
    c.nX = static_cast<int16_t>(x);
    c.nY = static_cast<int16_t>(y);
    c.nOwner = 8;
    c.nVectorTo = -1;
    // Named before the count goes up, so the fallback for the first city is "City 1".
    nameFromRules(files.namesFile, c.szName, "City", g.nCity);
    ++g.nCity;
    for (const auto [dx, dy] : {std::array{0, 0}, std::array{1, 0}, std::array{0, 1}, std::array{1, 1}}) {
        clearForest(x + dx, y + dy);
    }
    c.nLevel = kLevel[tableRoll()];
    // Numbers the quarters of the map: the lower half adds 1 and the right half adds 2. On a 100
    // by 100 map a city at (60, 20) gets 0 + 2 = 2.
    c.nCitySet = static_cast<uint8_t>((2 * y / h) + 2 * (2 * x / w));
    // Two eight-sided dice plus 11 at level 1, so 13 to 27; each further level adds 2.
    c.nIncome = static_cast<uint8_t>(roll(2, 8, 2 * c.nLevel + 9));
    c.nManaKind = kManaKind[tableRoll()];
    c.nMana = c.nManaKind != 0 ? kManaAmount[tableRoll()] : 0;
    if (!sides.empty()) {
        // Level 1 fills all four slots, level 2 only slots 2 and 3, and level 3 only slot 3.
        // Without side data none of these dice are rolled, which also shifts the rolls for the
        // cities that follow.
        if (c.nLevel == 1) {
            listName(sides, kNeutralRecord, kStandardList, kSlot0[tableRoll()], c.szProd[0]);
            listName(sides, kNeutralRecord, kStandardList, kSlot1[tableRoll()], c.szProd[1]);
        }
        if (c.nLevel <= 2)
            listName(sides, kNeutralRecord, kSpecialList, kSlotSpecial[tableRoll()], c.szProd[2]);
        listName(sides, kNeutralRecord, kAllyList, kSlotAlly[tableRoll()], c.szProd[3]);
    }
    for (int i = x - 1; i <= x + 2; ++i) {
        for (int j = y - 1; j <= y + 2; ++j) clearOpenLand(categories, i, j);
    }
}

// Spreads the capitals out: side 0 takes city 0, and each later side takes the free city whose
// nearest capital is farthest away. With capitals at columns 0 and 90 of one row, free cities at
// 10 and 50 score 10 and 40, so the one at 50 wins. On a tie the lower index stays.
void chooseCapitals(std::array<int, 8>& capital, const std::vector<uint8_t>& sides) {
    capital.fill(-1);
    for (int s = 0; s < 8; ++s) {
        int chosen = -1;
        if (s == 0) {
            chosen = g.nCity > 0 ? 0 : -1;
        } else {
            int best = -1;
            for (int i = 0; i < g.nCity; ++i) {
                if (std::find(capital.begin(), capital.end(), i) != capital.end()) continue;
                int least = 0x7FFF;
                for (const int k : capital) {
                    if (k >= 0)
                        least =
                            std::min(least, distance(g.City[i].nX, g.City[i].nY, g.City[k].nX, g.City[k].nY));
                }
                if (least > best) {
                    best = least;
                    chosen = i;
                }
            }
        }
        // With fewer than eight cities the sides left over keep -1, which writeCityFiles reads as
        // no capital.
        if (chosen < 0) continue;
        capital[s] = chosen;
        CityRec& c = g.City[chosen];
        c.nLevel = 3;
        c.nIncome = static_cast<uint8_t>(roll(2, 8, 20));
        for (int slot = 0; slot < 4; ++slot) {
            listName(sides, s, kStandardList, kCapitalSlot[slot][tableRoll()], c.szProd[slot]);
        }
    }
}

void writeCityFiles(const std::array<int, 8>& capital, const std::string& folder) {
    std::vector<CityFileRec> cities;
    for (int i = 0; i < g.nCity; ++i) {
        const CityRec& c = g.City[i];
        CityFileRec r{};
        std::memcpy(r.szName, c.szName, sizeof r.szName);
        r.nPresence = 100;
        r.nX = c.nX;
        r.nY = c.nY;
        r.nLevel = c.nLevel;
        r.nIncome = c.nIncome;
        r.nManaKind = c.nManaKind;
        r.nMana = c.nMana;
        std::memcpy(r.szProd, c.szProd, sizeof r.szProd);
        r.nCitySet = c.nCitySet;
        cities.push_back(r);
    }
    writeCountedFile((folder + "\\CITY.DAT").c_str(), 0, cities);
    // Holds eight records whatever happens, one for each side in order. A side without a capital
    // keeps an empty name and a presence of 0.
    std::vector<CityIniRec> capitals;
    for (int s = 0; s < 8; ++s) {
        CityIniRec r{};
        r.nSide = static_cast<int16_t>(s);
        if (capital[s] >= 0) {
            const CityRec& c = g.City[capital[s]];
            r.nPresence = 100;
            std::memcpy(r.szName, c.szName, sizeof r.szName);
            std::memcpy(r.szProd, c.szProd, sizeof r.szProd);
        }
        capitals.push_back(r);
    }
    std::vector<uint8_t> bytes;
    appendCountedSection(bytes, capitals);
    appendCountedSection(bytes, std::vector<CityIniRec>{});
    writeGameFile((folder + "\\CITY.INI").c_str(), 0, bytes.data(), bytes.size());
}

// Up to 501 draws of a land cell (neither unclassed nor water), at least `cityGap` from a city and 3 from a
// ruin, where the forest allows; false when none fits.
bool drawOpenPlace(const TerrainCategories& categories, int cityGap, int& x, int& y) {
    for (int t = 0; t < 501; ++t) {
        x = roll(1, gMapHeader.nWidth - 6, 3);
        y = roll(1, gMapHeader.nHeight - 6, 3);
        const uint16_t cat = categoryAt(categories, x, y);
        // The tests that need no dice come first, so the forest die is rolled only for a cell that
        // is otherwise free.
        if (cat != 0 && cat != 1 && !cityWithin(x, y, cityGap) && !ruinWithin(x, y, 3) &&
            !forestRefuses(x, y))
            return true;
    }
    return false;
}

void placeRandomRuin(const TerrainCategories& categories, const RandomPlaceFiles& files) {
    int x = 0;
    int y = 0;
    if (!drawOpenPlace(categories, 4, x, y)) return;
    RuinRec& r = g.Ruin[g.nRuin];
    r = RuinRec{};
    r.nX = static_cast<int16_t>(x);
    r.nY = static_cast<int16_t>(y);
    nameFromRules(files.namesFile, r.szName, "Ruin", g.nRuin);
    ++g.nRuin;
    clearForest(x, y);
    // The eight-sided die less one gives types 0 to 7.
    r.nType = static_cast<uint8_t>(roll(1, 8, -1) & 7);
    for (int i = x - 1; i <= x + 1; ++i) {
        for (int j = y - 1; j <= y + 1; ++j) clearOpenLand(categories, i, j);
    }
}

void siteName(SiteRec& s, const SiteFormats& formats, int type, int x, int y) {
    const int16_t city = nearestCity(static_cast<int16_t>(x), static_cast<int16_t>(y), kAnyOwner, false);
    const char* base = city >= 0 ? g.City[city].szName : "Lone";
    const std::string& format = std::string(formats[type & 7].data());
    // The format is one of ours with a single %s; the name is cut to the field.
    const auto at = format.find("%s");
    std::string name = at == std::string::npos ? format : format.substr(0, at) + base + format.substr(at + 2);
    std::memset(s.szName, 0, sizeof s.szName);
    name.copy(s.szName, sizeof s.szName - 1);
}

void placePortSites(int n, int limit, const TerrainCategories& categories, const SiteFormats& formats) {
    const int w = gMapHeader.nWidth;
    const int h = gMapHeader.nHeight;
    for (int k = 0; k < n && g.nSite < limit; ++k) {
        for (int t = 0; t < 1001; ++t) {
            // Rolls of 1 to 74 start the scan at any column from 3 to w - 2, the rest at 3 to 14.
            // The scan runs east to the first cell that fits, so the low starts let it cover
            // nearly the whole row.
            const int x0 = roll(1, 100, 0) < 75 ? roll(1, w - 4, 2) : roll(1, 12, 2);
            const int y = roll(1, h - 4, 2);
            int taken = -1;
            for (int x = x0; x < w - 1 && taken < 0; ++x) {
                if (categoryAt(categories, x, y) != 1) continue;
                int water = 0;
                int open = 0;
                for (int dx = -1; dx <= 1; ++dx) {
                    for (int dy = -1; dy <= 1; ++dy) {
                        if (dx == 0 && dy == 0) continue;
                        const uint16_t c = categoryAt(categories, x + dx, y + dy);
                        water += c == 1 ? 1 : 0;
                        open += c == 3 ? 1 : 0;
                    }
                }
                // A port is a water cell on a shore: of its eight neighbours at least three are
                // water and at least two are of category 3. It also keeps 4 cells from other
                // sites, whose table holds just the ports placed so far.
                if (water > 2 && open > 1 && !siteWithin(x, y, 4)) taken = x;
            }
            if (taken < 0) continue;
            SiteRec& s = g.Site[g.nSite++];
            s = SiteRec{};
            s.nX = static_cast<int16_t>(taken);
            s.nY = static_cast<int16_t>(y);
            // The record is left at type 0, and prepareSearch in random_roads.cpp sets the port
            // flags again from the sites of that type.
            if (MapCell* c = mapCellAt(taken, y)) cellPort.set(*c, 1);
            siteName(s, formats, 0, taken, y);
            break;
        }
    }
}

void placeInlandSite(const TerrainCategories& categories, const SiteFormats& formats) {
    int x = 0;
    int y = 0;
    if (!drawOpenPlace(categories, 3, x, y)) return;
    SiteRec& s = g.Site[g.nSite++];
    s = SiteRec{};
    s.nX = static_cast<int16_t>(x);
    s.nY = static_cast<int16_t>(y);
    clearForest(x, y);
    // Gives 1 to 7 and so never 0, the type kept for ports.
    s.nType = static_cast<uint8_t>(roll(1, 7, 0) & 7);
    siteName(s, formats, s.nType, x, y);
    clearOpenLand(categories, x, y);
}
} // namespace

void writeRandomCities(uint16_t count, const TerrainCategories& categories, const RandomPlaceFiles& files) {
    g.nCity = 0;
    const std::vector<uint8_t> sides = readSides(files.folder);
    const int wanted = std::min<int>(count, kMaxCities);
    for (int i = 0; i < wanted; ++i) placeRandomCity(categories, files, sides);
    std::array<int, 8> capital{};
    chooseCapitals(capital, sides);
    // Written last, because chooseCapitals changes the level, income and production of cities
    // already in the table.
    writeCityFiles(capital, files.folder);
}

void writeRandomRuins(uint16_t count, const TerrainCategories& categories, const RandomPlaceFiles& files) {
    g.nRuin = 0;
    const int wanted = std::min<int>(count, kMaxRuins);
    for (int i = 0; i < wanted; ++i) placeRandomRuin(categories, files);
    std::vector<RuinFileRec> ruins;
    for (int i = 0; i < g.nRuin; ++i) {
        RuinFileRec r{};
        std::memcpy(r.szName, g.Ruin[i].szName, sizeof r.szName);
        r.nType = g.Ruin[i].nType;
        r.nPresence = 100;
        r.nX = g.Ruin[i].nX;
        r.nY = g.Ruin[i].nY;
        r.nGuardian = -1;
        r.bMana = r.bGold = r.bItem = r.bSage = 1;
        r.bAllies = 1;
        r.bNothing = 0;
        r.bySpells[0] = r.bySpells[1] = r.bySpells[2] = 1;
        ruins.push_back(r);
    }
    writeCountedFile((files.folder + "\\RUIN.DAT").c_str(), 0, ruins);
}

void writeRandomSites(uint16_t count, const TerrainCategories& categories, const RandomPlaceFiles& files,
                      const SiteFormats& formats) {
    const int limit = std::min<int>(count, std::min(50, kMaxSites));
    g.nSite = 0;
    // With fewer than two cities' worth of sites the count rolls below one: no ports then.
    const int ports = roll(1, limit / 3, -1) + limit / 2;
    if (ports > 0) placePortSites(ports, limit, categories, formats);
    // Counted from the table and not from the ports asked for, so a port that found no shore is
    // made up for by an inland site.
    const int inland = limit - g.nSite;
    for (int i = 0; i < inland; ++i) placeInlandSite(categories, formats);
    std::vector<SiteFileRec> sites;
    for (int i = 0; i < g.nSite; ++i) {
        SiteFileRec r{};
        std::memcpy(r.szName, g.Site[i].szName, sizeof r.szName);
        r.nType = g.Site[i].nType;
        r.nPresence = 100;
        r.nX = g.Site[i].nX;
        r.nY = g.Site[i].nY;
        sites.push_back(r);
    }
    writeCountedFile((files.folder + "\\SITE.DAT").c_str(), 0, sites);
}
