#pragma once
// The saved-game browser (dialog 45) and the network load agreement: player 0 asks every machine
// whether it holds the network save, and loads it only when all say yes.

#include <cstdint>

inline constexpr int32_t kLoadBrowserDialog = 45;
inline constexpr int32_t kLoadBrowserList = 48;

extern uint16_t gLoadBrowserKind; // SaveListKind
extern uint8_t gLoadQueryPending; // player 0 waits for the answers
extern uint8_t gLoadAnswers[8];   // per player index
extern char gLoadQueryName[40];   // the save asked about

void loadGameBrowserOpen();
void loadGameBrowserFill(bool first);
void loadGameBrowserPlayerLeft(int16_t player);
// A network save's name from player 0: every machine answers whether it holds it. A name that is
// not a plain file name is answered no.
void msgLoadQuery(const char* name);
// Player 0 only, while a query is pending; the player is the transport's sender.
void msgLoadAnswer(int16_t player, int16_t found);
