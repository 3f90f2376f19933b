#pragma once
// The capture window (occupy, pillage, sack, raze) and the pillage or sack result window.

#include <cstdint>

#include "rules/city_capture.h"

inline constexpr int32_t kCaptureDialog = 27;
inline constexpr int32_t kPlunderResultDialog = 28;

// False when the window cannot open (no window resources): the caller decides without it.
bool captureWindowOpen(const BattleRec& battle, int16_t city, uint16_t pillageGold, uint16_t sackGold,
                       int16_t hint);
bool plunderResultWindowOpen(const CaptureResultRec& result);

// The name the capture title greets: the last living hero among the attackers, else the side.
void captureWinnerName(const BattleRec& battle, char* out, size_t size);
