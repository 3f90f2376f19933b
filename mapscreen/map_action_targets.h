#pragma once
// The windows a map click opens that belong to other screens: popups and menus at the pointer,
// reports of a ruin or a site (the sites report is opened through dialogs/reports.h).

#include <cstdint>

inline constexpr int32_t kRuinReportWindow = 64;
inline constexpr int32_t kSiteReportWindow = 65;

void stackPopupOpen(int16_t sx, int16_t sy, int16_t x, int16_t y); // or the map information popup
void ruinReportOpen(int16_t x, int16_t y);
void attackReportsOpen();
