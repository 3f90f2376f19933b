// The engine on the headless display, as the game starts it, for the scenario loader: the resource
// container, the palette and a 640 x 480 screen nobody sees.
#pragma once
#include <string>

namespace dv3sim {

bool openHeadlessEngine(std::string& error);
void closeHeadlessEngine();

} // namespace dv3sim
