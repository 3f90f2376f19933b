// The engine on the headless display, as the game starts it, for the scenario loader: the resource
// container, the palette and a screen nobody sees (640 x 480 unless asked).
#pragma once
#include <cstdint>
#include <string>

namespace dv3sim {

// The window the driver runs in instead of one on the screen: each pump of the engine is one tick
// of its timer, so the host's movement timer decides the move steps on every machine's loop, and
// the answer to a box on top of the windows (sim_boxes.h).
void installHeadlessHost();
bool openHeadlessEngine(std::string& error, int16_t width = 640, int16_t height = 480);
void closeHeadlessEngine();

} // namespace dv3sim
