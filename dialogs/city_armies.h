#pragma once
// The armies of a city's owner vectored to it (window 120's rows): at the city (cell x -1) or on
// the way (-2), at most 24 a row, and where each is drawn in its 300-pixel row.

#include <cstdint>

inline constexpr int kCityArmyRowMax = 24;
inline constexpr int16_t kCityArmiesWaiting = -1;
inline constexpr int16_t kCityArmiesOnTheWay = -2;

struct CityArmyRow {
    int nCount;
    uint16_t nArmy[kCityArmyRowMax];
};
CityArmyRow cityArmyRow(int16_t city, int16_t where);
// Up to six centred, 48 pixels apart; more spread over the row, 252 / (count - 1) apart.
int32_t cityArmyOffset(int index, int count);
