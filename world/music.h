#pragma once
// Music by mood: the catalogue's MIDI pieces and the music disc's tracks, gated by the preferences'
// two music switches.

#include <cstdint>

extern int32_t gMusicPlaying; // media id of the track started last, 0 none
extern uint16_t gMusicMood;   // the mood of the last request

// A track of the mood (variant -1: one at random); nothing when that mood already plays, unless forced.
void playMusic(uint16_t mood, int16_t variant, bool force);
void stopMusic();
