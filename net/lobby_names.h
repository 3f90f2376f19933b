#pragma once
// The start-up window's lobby: the names of the players present.

inline constexpr int kLobbyRows = 16;
inline constexpr int kLobbyNameSize = 41;

extern char gLobbyNames[kLobbyRows][kLobbyNameSize];
