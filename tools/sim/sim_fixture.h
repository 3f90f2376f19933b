// The built-in test game: four sides with two cities and two armies each and two neutral cities on
// a 32 x 32 map of plain land. It needs no data files, so the driver's tests run before any
// scenario folder exists.
#pragma once

namespace dv3sim {

void buildTestGame();

} // namespace dv3sim
