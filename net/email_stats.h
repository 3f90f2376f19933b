#pragma once
// The e-mail statistics window (77): per person's side the turns opened and the changes of the
// number of person sides, as the game holds them from the turn registry; a side's button shows
// its player's name and address.

#include <cstdint>

class xcEvent;

inline constexpr int32_t kEmailStatsWindow = 77;

void emailStatsOpen();
int16_t emailStatsOnEvent(const xcEvent& ev);
