#pragma once
// The city production screen (window 22), and the message that sets what a city builds.

#include <cstdint>

inline constexpr int32_t kProductionDialog = 22;
inline constexpr uint32_t kProductionList = 25;

// Shows the current side's city nearest (x, y) (negative: the middle of the view); its close
// resumes the turn start at stage 1000 when bResume is set. False when no screen opened, so a
// caller that waits for the close goes on at once.
bool productionOpen(int16_t x, int16_t y, int16_t bResume);
// The tutorial tips of the screen, each shown once per game: the first screen's, then the one for
// a side with two cities.
void productionShowTips();
// Whether the city may build type slot `slot`: -1 (nothing) or one of its production slots' types.
bool cityBuildsSlot(int16_t city, int16_t slot);
// The city builds the army type slot (-1: nothing), taking the new army's production time. A city
// out of range or a slot the city cannot build changes nothing. An open screen showing the city
// shows the change.
void msgCityProduction(int16_t city, int16_t slot);
// A city changed hands: the screen showing it closes with two on-map lines, at once when it is on
// top, else when it is uncovered; a screen showing another city redraws its mini-map.
void productionOnCityChanged(int16_t city);
