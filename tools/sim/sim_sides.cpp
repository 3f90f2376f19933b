/*
 * Fills the sides in two steps: all the records are read into a local array, and only after a
 * complete read is each side reset and converted, so no value from before the call remains.
 */
#include "tools/sim/sim_sides.h"

#include "engine/file.h"
#include "world/file_folders.h"
#include "world/game_state.h"
#include "world/scenario_header_records.h"
#include "world/sides_file.h"

namespace dv3sim {

bool takeScenarioSides(std::string& error) {
    xcFile file;
    SidesFileRec recs[kSides];
    if (!file.xOpen("SIDES.DAT", xcFile::kRead, FILE_KIND_SCENARIO) ||
        file.xRead(recs, sizeof recs) != sizeof recs) {
        error = "the scenario's SIDES.DAT is missing or short";
        return false;
    }
    for (int16_t s = 0; s < kSides; ++s) {
        g.Side[s] = SideRec{};
        takeSidesRecord(s, recs[s], g.Side[s]);
    }
    return true;
}

} // namespace dv3sim
