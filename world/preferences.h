// Stand-in until the preferences are built: only the switches the music reads, at their defaults.
#pragma once
#include <cstdint>

struct PrefsRec {
    uint8_t byFlags = 191; // bit 0 the second music, bit 1 the music
};
extern PrefsRec gPrefs;
