#pragma once
// The network waiting room (window 6): over the main menu, once a run, when the session has more
// than one player. Every machine reports its program version; the host starts the game for all once
// every version agrees with his own on its first three characters, and may remove a player.

#include <cstdint>

class xcEvent;

inline constexpr int32_t kWaitingRoomWindow = 6;
inline constexpr int32_t kWaitingRoomList = 8;
inline constexpr int kWaitingRoomPlayers = 8;
inline constexpr int kPeerVersionSize = 6; // five characters are kept
inline constexpr const char* kOwnVersion = "1.02d";

struct WaitingRoomState {
    char aszVersion[kWaitingRoomPlayers][kPeerVersionSize]; // empty: not reported yet
    uint8_t bVersionsAgree;
    int16_t nKickPlayer;
    int16_t nResendTick;
};
extern WaitingRoomState gWaitingRoom;

// The first three characters of the version agree with this program's.
bool versionAgrees(const char* version);

void netWaitingRoomOpen();
void msgPlayerVersion(int16_t player, const char* version);
void netWaitingRoomRemovePlayer(int16_t player);
// Every machine's answer to the host's start: the room closes, with whatever is open over it.
void netWaitingRoomClose();
void kickPlayerIfYes(int16_t yes);

int16_t netWaitingRoomOnEvent(const xcEvent& ev);
