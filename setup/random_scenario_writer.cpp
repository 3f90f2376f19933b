/*
 * Builds a whole scenario folder from a few chosen values: it copies a template set, generates
 * terrain, places cities, ruins, sites and areas, lays roads, then writes the map and renders its
 * strategic images. The steps hand their work on through the globals gScenario, gMapHeader,
 * gMapCell and g, and through the terrain categories the generator fills, so their order matters.
 * A failure once the folder exists returns false and leaves the files written so far.
 * clampRandomMapParams is separate: writeRandomScenario checks only the names and does not clamp
 * the values itself.
 */
#include "setup/random_scenario_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/dice.h"
#include "engine/file.h"
#include "engine/text_table.h"
#include "setup/random_areas.h"
#include "setup/random_places.h"
#include "setup/random_roads.h"
#include "setup/strat_map_images.h"
#include "setup/terrain_generator.h"
#include "setup/terrain_work.h"
#include "world/current_scenario.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/scenario_writer.h"
#include "world/terrain_tiler.h"

namespace {
constexpr std::size_t kScenarioFileSize = 376;
constexpr uint16_t kTitleGroup = 202;
constexpr uint16_t kDescriptionGroup = 203;

void post(const RandomMapProgress& progress, uint16_t percent) {
    if (progress) progress(percent);
}

// Copies at most room - 1 bytes without a terminator, so the field must already be zeroed: a
// 12-byte field takes 11 characters. A null text leaves the field as it is.
void putText(std::vector<uint8_t>& out, std::size_t at, std::size_t room, const char* text) {
    if (text == nullptr) return;
    const std::size_t n = std::min(std::strlen(text), room - 1);
    std::memcpy(&out[at], text, n);
}

void writeScenarioFile(const std::string& folder, const char* name) {
    std::vector<uint8_t> bytes(kScenarioFileSize, 0);
    putText(bytes, 44, 12, name);
    putText(bytes, 56, 32, name);
    putText(bytes, 88, 32, gTextTable.xGetString(kTitleGroup, 0));
    // The description gets the rest of the record, 376 - 120 = 256 bytes, so a longer text is cut
    // at 255 characters.
    putText(bytes, 120, kScenarioFileSize - 120, gTextTable.xGetString(kDescriptionGroup, 0));
    writeGameFile((folder + "\\SCENARIO.DAT").c_str(), 0, bytes.data(), bytes.size());
}

// `from` must end in a backslash, since the names are appended to it directly, while `to` must
// not, as the separator is added here. A file the set does not have is skipped without failing the
// copy.
void copyTemplate(const std::string& from, const std::string& to) {
    std::vector<std::string> names = {"ITEM.DAT",    "MISC.DAT",    "SIDES.DAT",
                                      "TERRAIN.DAT", "TERRCOL.DAT", "STRAT_L.BMP",
                                      "STRAT_S.BMP", "HeroNmM.Dat", "HeroNmF.Dat"};
    for (int i = 0; i < 8; ++i) {
        names.push_back("HeroNmM" + std::to_string(i) + ".Dat");
        names.push_back("HeroNmF" + std::to_string(i) + ".Dat");
    }
    for (const std::string& n : names) {
        std::string target = to;
        target.append("\\").append(n);
        xcFile source((from + n).c_str(), xcFile::kRead, 0);
        if (source.xExists()) source.xCopyTo(target.c_str());
    }
}

void writeRandomMapFile(const std::string& folder) {
    std::vector<uint8_t> bytes(sizeof(MapHeaderRec));
    std::memcpy(bytes.data(), &gMapHeader, sizeof(MapHeaderRec));
    // The stride, not the width, gives the cells per row, so the file keeps the rows spaced as
    // they are in memory. The count is capped at kMapMaxCells below.
    const std::size_t cells = static_cast<std::size_t>(gMapHeader.nStride) * gMapHeader.nHeight;
    const auto* p = reinterpret_cast<const uint8_t*>(gMapCell);
    bytes.insert(bytes.end(), p, p + std::min<std::size_t>(cells, kMapMaxCells) * sizeof(MapCell));
    writeGameFile((folder + "\\MAP.DAT").c_str(), 0, bytes.data(), bytes.size());
    xcFile area((folder + "\\AREA.DAT").c_str(), xcFile::kRead, 0);
    if (area.xExists()) area.xCopyTo("AREA.DAT");
}
} // namespace

bool isRandomMapName(const char* name) {
    if (name == nullptr) return false;
    // Looking at nine bytes at most is enough to tell a name of eight from a longer one:
    // "MAP_0001" gives 8 and passes, anything longer gives 9 and is refused.
    const std::size_t n = strnlen(name, 9);
    if (n == 0 || n > 8) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = name[i];
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

bool writeRandomScenario(const RandomMapParams& params, uint16_t setId, const char* setName,
                         const RandomMapProgress& progress) {
    // Both names become parts of paths, so they are checked before a folder is made or a global is
    // changed.
    if (!isRandomMapName(params.szName) || !isRandomMapName(setName)) return false;
    std::memset(gScenario, 0, sizeof gScenario);
    // No terminator is copied; the zeroes of the memset above end the string.
    std::memcpy(gScenario, params.szName, strnlen(params.szName, 8));
    const std::string folder = std::string("RandScen\\") + gScenario;
    xMakeDir("RandScen");
    xMakeDir(folder.c_str());
    g.bRandomMap = 1;
    writeScenarioFile(folder, gScenario);
    const std::string set = std::string("Random\\") + setName + "\\";
    copyTemplate(set, folder);
    // The seed fills both halves of the word, so 0x1234 becomes 0x12341234. It is set before the
    // generators run, so that the dice they roll repeat for the same seed.
    xSetRandomSeed((static_cast<uint32_t>(params.nSeed) << 16) | params.nSeed);
    setRandomMapHeader(params.nSize, gPreviewOrigin.x, gPreviewOrigin.y);
    g.nSite = 0;
    g.nRuin = 0;
    g.nCity = 0;
    if (setId != 0) return false;
    std::memset(gMapCell, 0, sizeof gMapCell);
    TerrainCategories categories{};
    SiteFormats formats{};
    if (!generateRandomTerrain(params, categories, formats, progress)) return false;
    post(progress, 65);
    writeRandomCities(params.nCities, categories, {folder, set + "CITYNAME.TXT"});
    post(progress, 70);
    writeRandomRuins(params.nRuins, categories, {folder, set + "RUINNAME.TXT"});
    post(progress, 73);
    writeRandomSites(params.nSites, categories, {folder, set + "SITENAME.TXT"}, formats);
    post(progress, 76);
    writeRandomAreas(folder, categories);
    post(progress, 80);
    // This has to follow the writers of cities, ruins and sites, because its path search
    // overwrites parts of g, city owners among them.
    shapeRandomTerrain(categories);
    post(progress, 85);
    // The roads and bridges still change the terrain, so the tiles of the whole map are chosen
    // only after them, and the map is written after the last change to the cells.
    autoTileTerrain(0, 0, gMapHeader.nWidth, gMapHeader.nHeight);
    placeDiagonalRoads();
    post(progress, 90);
    writeRandomMapFile(folder);
    post(progress, 95);
    renderRandomStratImages(gScenario, true);
    post(progress, 100);
    return true;
}

void clampRandomMapParams(RandomMapParams& p) {
    // The size is clamped first because it is the index into gRandomMapRanges for all the counts
    // below.
    p.nSize = std::min<uint16_t>(p.nSize, kRandomMapSizes - 1);
    // Relies on gRandomTerrainSets holding at least one entry.
    p.nTerrainSet = std::min<uint16_t>(p.nTerrainSet, static_cast<uint16_t>(gRandomTerrainSets.size() - 1));
    const RandomMapRangeRec& r = gRandomMapRanges[p.nSize];
    p.nCities = std::clamp(p.nCities, r.cities.nMin, r.cities.nMax);
    p.nRuins = std::clamp(p.nRuins, r.ruins.nMin, r.ruins.nMax);
    p.nSites = std::clamp(p.nSites, r.sites.nMin, r.sites.nMax);
    p.nLandmasses = std::clamp(p.nLandmasses, r.landmasses.nMin, r.landmasses.nMax);
    char name[sizeof p.szName] = {};
    std::size_t n = 0;
    // Each character is tested as a one-letter name, so the allowed set is defined in
    // isRandomMapName alone. Refused characters are dropped and the rest close up: "My Map!"
    // becomes "MyMap".
    for (std::size_t i = 0; i < sizeof p.szName - 1 && p.szName[i] != '\0'; ++i) {
        const char one[2] = {p.szName[i], '\0'};
        if (isRandomMapName(one)) name[n++] = p.szName[i];
    }
    if (n == 0) std::strcpy(name, "Random");
    std::memcpy(p.szName, name, sizeof name);
}
