/*
 * Builds the world's files by walking a fixed table of named steps, handing each the same context.
 * The table's order is the order of work, so a step that relies on another's output must stand
 * below it.
 */
#include "tools/data/world_steps.h"

#include <cstdio>

namespace dv3data {

bool buildWorldFiles(const DataContext& ctx) {
    static constexpr NamedStep kSteps[] = {
        {"terrain", buildTerrainFiles},
        {"army types", buildArmyTypeFiles},
        {"hero classes", buildHeroClassFiles},
        {"city sets", buildCitySetFiles},
        {"ruin and site types", buildRuinSiteTypeFiles},
        {"items", buildItemFiles},
        {"spells", buildSpellFiles},
        {"scenarios", buildScenarios},
        {"campaigns", buildCampaigns},
        {"random map templates", buildRandomTemplates},
    };
    // The first failure returns at once, so files written by earlier steps stay in place.
    for (const auto& step : kSteps)
        if (!step.run(ctx)) {
            std::fprintf(stderr, "dv3-data: step '%s' failed\n", step.name);
            return false;
        }
    return true;
}

} // namespace dv3data
