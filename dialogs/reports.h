#pragma once
// The reports of the reports menu.

#include <cstdint>

inline constexpr int32_t kSpellsReportWindow = 58;
inline constexpr int32_t kCityReportWindow = 63;
inline constexpr int32_t kProductionReportWindow = 67;
inline constexpr int32_t kEventsReportWindow = 68;
inline constexpr int32_t kKillsReportWindow = 69;

void armyReportOpen();
void cityReportOpen();
void goldReportOpen();
void killsReportOpen();
void productionReportOpen();
void eventsReportOpen();
void manaReportOpen();
void spellsReportOpen();
void sitesReportOpen(int16_t x, int16_t y); // negative: no site picked
void rankingOpen();
// A city changed hands: the open ranking or city report reads its histories again, at once when
// on top, else when uncovered.
void rankingReload();
void cityReportOnCityChanged(int16_t city);
