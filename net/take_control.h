#pragma once
// The take-control window (100): no person plays on this machine any more. The player may take
// sides over, start a new game, watch on or quit.

#include <cstdint>

class xcEvent;

inline constexpr int32_t kTakeControlWindow = 100;

void takeControlOpen();
int16_t takeControlOnEvent(const xcEvent& ev);
