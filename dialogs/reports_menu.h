#pragma once
// The reports menu (window 59): twelve reports, worked by press, drag and release like the other
// popup menus. Opened from a report, the report chosen replaces that report.

#include <cstdint>

inline constexpr int32_t kReportsMenuWindow = 59;
inline constexpr int kReports = 12;

// Whether each report can be chosen now, in menu order: army, city, diplomatic, gold, kills, mana,
// production, ruin, sites, spells, winners, events. A report whose window is not built stays off.
void getReportsMenuFlags(bool out[kReports]);

// At the screen point (negative: the screen's middle); fromMainScreen 0 when a report opened it.
void reportsMenuOpen(int16_t x, int16_t y, int16_t fromMainScreen);
