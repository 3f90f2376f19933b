#pragma once
// The WAV media item of a media id, for the sound effects.

#include <cstdint>

class xcDigi;

// The media list's WAV item of the media id, or null when it has none of that kind.
xcDigi* findSoundItem(int32_t mediaId);
