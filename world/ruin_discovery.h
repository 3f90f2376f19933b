#pragma once
// Ruins becoming known to a side: by the ruin-known message, and by stacks passing near them.

#include <cstdint>

inline constexpr int kRuinKnownTextMax = 63; // the message's text field holds 63 characters

// Handler of the ruin-known message (also called directly): the side knows the ruin; with the
// hidden map it has seen the 3 x 3 cells around it; the side shown here is told (mode 2: an
// on-map message; other modes but 0: the ruin notice, for a person's side). Out-of-table sides
// and ruins are ignored; the text is cut to 63 characters.
void msgRuinKnown(int16_t side, int16_t ruin, int16_t mode, const char* text);

// Called for every move step on every machine: with both discovery options on, a stack of radius r
// may discover, on r of every 10 calls, the first ruin the side does not know within r cells
// (|dx| + |dy|). True when a ruin was discovered.
bool discoverNearbyRuin(int16_t side, int16_t x, int16_t y, int16_t radius);
// Sets the call counter of discoverNearbyRuin back to 0. Every machine must do so at each game
// start and load, or their discoveries drift apart: the scenario loader and the save loader call it.
void resetRuinDiscovery();
