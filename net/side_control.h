#pragma once
// Side control: who plays each side, person or computer, and whose moves this machine shows. The
// window (109) changes nothing itself: its OK posts the changes, which every machine applies.

#include <cstdint>

class xcEvent;

inline constexpr int32_t kSideControlWindow = 109;

void msgSetSideHuman(int16_t side, int16_t on); // a person, else computer level 3
void msgSetSideWatch(int16_t side, int16_t on);

void sideControlOpen(); // the side control window
int16_t sideControlOnEvent(const xcEvent& ev);
