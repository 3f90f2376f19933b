// Entry points of the SDL2 backend beyond the Display interface: for its own tests and the
// present benchmark. Nothing here names SDL types.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display.h"

namespace platform {

std::unique_ptr<Display> createSdlDisplay();

// After the next present, the frame as drawn into the window (0xRRGGBB per pixel, output size).
// False when the backend is not SDL or nothing was presented since the request.
void requestPresentCapture(Display& sdlDisplay);
bool takePresentCapture(Display& sdlDisplay, std::vector<uint32_t>& rgb, int& width, int& height);

// The same present as Display::present, converting the 8-bit surface with SDL's own surface blit
// instead of our palette lookup: the benchmark's baseline.
bool presentWithSdlConversion(Display& sdlDisplay);

} // namespace platform
