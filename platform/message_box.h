// A message the player must see before the game can go on (start-up errors): a system message box
// on the SDL backend, and always a line on the standard error.
#pragma once

namespace platform {

void showMessageBox(const char* caption, const char* text);

} // namespace platform
