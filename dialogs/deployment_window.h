#pragma once
// The purchase and placement window (window 10): the deploying side's budget, its eight standard
// types with their prices, a map view and mini-map of its land, remove mode, Done and Auto.

#include <cstdint>

inline constexpr int32_t kDeploymentWindow = 10;
inline constexpr uint32_t kDeploymentList = 13;

// Centres on the side's home city and shows the window (opening it when it is not on top);
// false when it cannot open.
bool deploymentWindowShow();
bool deploymentWindowOnTop();
void deploymentWindowClose();
// After a placement or removal: the labels, the type pictures and the map again, when on top.
void deploymentWindowChanged(int16_t x, int16_t y);
