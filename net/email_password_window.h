#pragma once
// The e-mail password window (76): a received turn file opens only with the password of the side
// whose turn it holds; the first opener of a side chooses it.

#include <cstdint>

class xcEvent;

inline constexpr int32_t kPbemPasswordWindow = 76;

// Checks the turn file "EMAIL\<name>.EML" and opens the window; a file that does not check out is
// refused with its reason and no window.
void pbemPasswordOpen(const char* name);
int16_t pbemPasswordOnEvent(const xcEvent& ev);
