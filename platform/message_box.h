// A message the player must see before the game can go on (start-up errors): always a line on the
// standard error and, on the SDL backend, a box of our own with the text and an OK button. The box
// closes on OK, Enter, Esc, its window's close button, a quit request or SIGINT/SIGTERM; while it
// is up those two signals close it instead of ending the program.
#pragma once
#include "platform/message_box_view.h"

namespace platform {

// How the box was closed; NotShown when there was no box (headless, or no window could open).
BoxClose showMessageBox(const char* caption, const char* text);

// For tests of the SDL box: called once the box is on screen and reading input, with its layout
// in window pixels; and an input sent to the box through the window system's event queue.
void setMessageBoxShownHook(void (*hook)(const MessageBoxLayout&));
bool pushMessageBoxInput(BoxInput input, int x = 0, int y = 0);

} // namespace platform
