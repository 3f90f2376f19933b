// The scenario's sides as the new-game set-up takes them from "SIDES.DAT" before the loader runs,
// until the set-up page exists.
#pragma once
#include <string>

namespace dv3sim {

// Fills g.Side from the current scenario's SIDES.DAT: nine records, every text ended inside its
// field and every number kept within what the game allows. False with the reason when the file is
// missing or short; g.Side is then left as it was.
bool takeScenarioSides(std::string& error);

} // namespace dv3sim
