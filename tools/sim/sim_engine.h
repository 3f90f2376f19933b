// The engine on the headless display, as the game starts it, for the scenario loader: the resource
// container, the palette and a 640 x 480 screen nobody sees.
#pragma once
#include <string>

namespace dv3sim {

// The window the driver runs in instead of one on the screen: each pump of the engine is one tick
// of its timer, so the host's movement timer decides the move steps on every machine's loop.
void installHeadlessHost();
bool openHeadlessEngine(std::string& error);
void closeHeadlessEngine();

} // namespace dv3sim
