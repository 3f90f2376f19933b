#pragma once
// The vectoring window (lines drawn between the side's cities on the mini-map) and the window that
// sends the selected group to a city picked on the mini-map.

#include <cstdint>

inline constexpr int32_t kVectoringDialog = 23;
inline constexpr uint32_t kVectoringList = 26;
inline constexpr int32_t kVectorGroupDialog = 119;

// False when the window cannot open.
bool vectoringWindowOpen();
bool vectorGroupWindowOpen(int16_t x, int16_t y);
// The mini-map changed (a target or an owner): redrawn at once while the window is on top.
void vectoringWindowMapChanged();
// One line of a clear-all or a move-all changed: shown, then a pause of 100 ms, while the window
// is on top.
void vectoringWindowStepShown();
