#pragma once
// What the scenario selection lists: the worlds, the scenario folders of a world that take the
// session's players, and each scenario's summary.

#include <cstdint>
#include <string>
#include <vector>

#pragma pack(push, 1)
// "WORLD\*.DAT": one world a scenario's "WORLD.DAT" can name.
struct WorldFileRec {
    char szName[12];
    char szDisplay[32];
};
#pragma pack(pop)
static_assert(sizeof(WorldFileRec) == 44);

struct ScenarioSummaryRec {
    char szTitle[32];
    char szDescription[256];
    uint16_t nCities;
    uint16_t nRuins;
    uint16_t nSides; // sides in play
    uint16_t nWidth;
    uint16_t nHeight;
};

struct WorldRow {
    std::string caption; // shown in the list
    std::string match;   // a scenario's world must equal this (ignoring case) to be listed
    std::string name;    // compared with the world to preselect
};
inline constexpr int kDefaultWorldRow = 0;
inline constexpr int kRandomWorldRow = 1;

// Row 0 the default world (text 1), row 1 the random scenarios (text 3, matching text 2), then the
// worlds of "WORLD\" in name order.
std::vector<WorldRow> listWorlds();
// The last row whose name equals the world to preselect (text 1 variant 1) ignoring case; -1 none.
int preselectedWorld(const std::vector<WorldRow>& rows);

struct ScenarioRow {
    std::string folder; // the folder name SCENARIO.DAT stores, equal to its folder
    std::string title;
};
// The scenario folders under "SCENARIO\" (or "RANDSCEN\" for the random row), four levels deep, in
// sorted order, that belong to the row's world and take `players` players. A folder whose stored
// name is not its own is left out: it could not be read by that name.
std::vector<ScenarioRow> listScenarios(int worldRow, const std::vector<WorldRow>& rows, int16_t players);

// The summary of a scenario folder; the fields after a missing file keep what they held (a missing
// RUIN.DAT gives 0 ruins). False when the name is empty or not a plain name.
bool readScenarioSummary(const char* folder, bool random, ScenarioSummaryRec& summary);
