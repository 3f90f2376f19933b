/*
 * Turns the six --random values into one set of map parameters and uses it in two ways: written as
 * a scenario on this machine, or posted as a series of messages that ends with Generate. Both
 * paths build the parameters through simRandomParams, so the clamping and the rule for zero cities
 * are the same in each.
 */
#include "tools/sim/sim_random.h"

#include <cstring>

#include "engine/state_guard.h"
#include "rules/message_senders.h"
#include "setup/random_scenario_writer.h"

namespace dv3sim {

namespace {

RandomMapParams simRandomParams(const SimOptions& opt) {
    RandomMapParams p{};
    std::strcpy(p.szName, kRandomScenario);
    p.nSize = opt.randomValues[0];
    p.nSeed = opt.randomValues[1];
    p.nCities = opt.randomValues[2];
    p.nRuins = opt.randomValues[3];
    p.nSites = opt.randomValues[4];
    p.nLandmasses = opt.randomValues[5];
    clampRandomMapParams(p);
    // Zero is read from the option itself, as the clamp may already have changed p.nCities. The
    // lookup follows the clamp because p.nSize indexes the table.
    if (opt.randomValues[2] == 0) p.nCities = gRandomMapRanges[p.nSize].cities.nMax;
    return p;
}

} // namespace

bool writeSimRandomMap(const SimOptions& opt, std::string& error) {
    const RandomMapParams p = simRandomParams(opt);
    const xcSharedStateWriter setUp("the driver's random map");
    const RandomTerrainSetRec& set = gRandomTerrainSets[p.nTerrainSet];
    if (!writeRandomScenario(p, set.nId, set.szName)) {
        error = "the random map could not be written";
        return false;
    }
    return true;
}

void postSimRandomMap(const SimOptions& opt) {
    const RandomMapParams p = simRandomParams(opt);
    postRandomMapName(p.szName);
    postRandomMapSeed(p.nSeed);
    postRandomMapTerrain(p.nTerrainSet);
    postRandomMapSize(p.nSize); // before the counts: a new size clamps them into its ranges
    postRandomMapCities(p.nCities);
    postRandomMapRuins(p.nRuins);
    postRandomMapSites(p.nSites);
    postRandomMapLayout(p.nLandmasses);
    postRandomMapPreview(0);
    postRandomMapHidden(0);
    postGenerateRandomMap();
}

} // namespace dv3sim
