#pragma once
// The preferences window (78): sound groups, music, videos, the game speed, two volumes and the
// display switches. Switches and volumes take effect at once, the speed on OK; OK keeps them in
// DATA\PREF.DAT, Cancel puts back what the window opened with. Another machine of a network game
// cannot change the speed, the paced computer moves or the videos: the host decides them.

#include <cstdint>

inline constexpr int32_t kPreferencesWindow = 78;

void preferencesOpen();
