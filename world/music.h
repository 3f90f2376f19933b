#pragma once
// Music by mood: MIDI or the music disc's tracks.

#include <cstdint>

// A track of the mood (variant -1: one at random); nothing when that mood already plays, unless forced.
void playMusic(uint16_t mood, int16_t variant, bool force);
void stopMusic();
