#pragma once
// On-map messages (four centred lines of at most 63 characters), chat lines (one per side), the
// notices the main screen keeps for its next idle tick, and the Quit and New Game questions.

#include <cstdint>

inline constexpr int kMapMessageLines = 4;
inline constexpr int kMapMessageChars = 64;
inline constexpr int kChatLines = 8;
inline constexpr int kChatLineChars = 96;
inline constexpr int kChatTextChars = 63; // of a peer's text, the rest is cut

extern char gMapMessage[kMapMessageLines][kMapMessageChars];
extern uint32_t gMapMessageExpiry[kMapMessageLines]; // clock ms; 0 free
extern char gChatLine[kChatLines][kChatLineChars];
extern uint32_t gChatExpiry[kChatLines]; // clock ms; while pending the duration
extern uint8_t gChatPending[kChatLines]; // the time starts when the line is first drawn

extern uint8_t gArmyLossPending;
extern int16_t gArmyLossSide, gArmyLossCount, gArmyLossX, gArmyLossY;

// Texts longer than a line are cut. A message is dropped when all four lines are busy.
void postMapMessage(const char* text, int16_t tenths);
// The busy lines centred on (px + cx, py + cy), 22 pixels apart; expired lines are drawn once more.
void drawMapMessages(int16_t bitmap, int16_t px, int16_t py, int16_t cx, int16_t cy);
void dismissMapMessages(); // a press on the map: repaints only when a line was shown
void clearMapMessages();

// "side:  text", both cut to fit. Posted under a dialog the line waits until the map shows it.
void postChatLine(int16_t side, const char* text, int16_t tenths);
void drawChatLines(int16_t bitmap, int16_t px, int16_t py, int16_t cx, int16_t cy);
void clearChatLines();

void deferArmyLossNotice(int16_t side, int16_t count, int16_t x, int16_t y);
// The main screen's idle tick: the kept army-loss notice shown and logged.
void showDeferredArmyLoss();
void followSelectedStack(int16_t tenths); // 0: at once

void confirmQuit();
void quitGameIfYes(int16_t bYes); // leaves the network game and ends the program
void confirmNewGame();            // the host asks; other machines are told only the host may
void newGameIfYes(int16_t bYes);

// The host with no person side left: a key pressed during the computer's play opens the
// take-control window (true); false lets the computer sides play on.
bool offerTakeControlOnKey();
