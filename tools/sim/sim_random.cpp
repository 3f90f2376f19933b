#include "tools/sim/sim_random.h"

#include <cstring>

#include "engine/state_guard.h"
#include "setup/random_scenario_writer.h"

namespace dv3sim {

bool writeSimRandomMap(const SimOptions& opt, std::string& error) {
    RandomMapParams p{};
    std::strcpy(p.szName, kRandomScenario);
    p.nSize = opt.randomValues[0];
    p.nSeed = opt.randomValues[1];
    p.nCities = opt.randomValues[2];
    p.nRuins = opt.randomValues[3];
    p.nSites = opt.randomValues[4];
    p.nLandmasses = opt.randomValues[5];
    clampRandomMapParams(p);
    if (opt.randomValues[2] == 0) p.nCities = gRandomMapRanges[p.nSize].cities.nMax;
    const xcSharedStateWriter setUp("the driver's random map");
    const RandomTerrainSetRec& set = gRandomTerrainSets[p.nTerrainSet];
    if (!writeRandomScenario(p, set.nId, set.szName)) {
        error = "the random map could not be written";
        return false;
    }
    return true;
}

} // namespace dv3sim
