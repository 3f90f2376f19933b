#pragma once
// The WAV media item of a media id, for the sound effects.

#include <cstdint>

class xcDigi;

// The item of the media id, or null when there is none.
xcDigi* findSoundItem(int32_t mediaId);
