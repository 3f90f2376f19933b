#pragma once
// The new-game setup page (main screen 2): the eight sides of the chosen scenario with their
// controllers, names, shields and strength bonus, the options preset, victory condition, game limit
// and turn timer, and the ready protocol that starts the game. Every change is a game message.

#include <cstddef>
#include <cstdint>

inline constexpr int32_t kGameSetupScreen = 2;
inline constexpr int32_t kGameSetupList = 7;

extern uint8_t gSetupReady;     // this machine pressed Ready
extern uint8_t gPlayerReady[8]; // per player index
extern uint8_t gSetupNamed;     // a network game has passed its naming step
extern uint8_t gSetupActive;    // the page is open
extern uint8_t gSetupChanged;   // a handler changed data while the page was covered

void gameSetupOpen();
void gameSetupFill(bool first);
void gameSetupPlayerLeft(int16_t player);

// Side roster from the scenario's SIDES.DAT; true when all nine records were read. A short file
// leaves the later sides as they were.
bool loadSidesFile();
void clearSetupReady();

// The refill rule of every set-up handler: refill and draw the page when it is on top, else mark it
// changed so it refills when uncovered.
void gameSetupDataChanged();

// The controller side i gets from its cycle button on this machine.
uint16_t nextSideController(int16_t side);
// Label texts: the controller of a side as this machine shows it, the game limit, the turn timer.
const char* sideControllerText(int16_t side);
void formatGameLimit(uint16_t kind, uint16_t value, char* out, std::size_t size);
void formatTurnTimer(unsigned halfMinutes, char* out, std::size_t size);

// player is the transport's sender; a person controller makes him the side's player.
void msgSideController(int16_t player, int16_t side, uint16_t controller);
void msgSideBonus(int16_t side, int16_t flag);
void msgSideName(int16_t side, const char* name);
void msgSideShields(int16_t side, const char* shield1, const char* shield2, const char* shield3);
void msgSideSetup(int16_t side, const uint8_t* profile); // the 228-byte side profile
void msgVictoryCondition(int16_t condition);
void msgTimeLimit(int16_t kind, int16_t value);
void msgSetupReady(int16_t player); // -1 re-runs the all-ready test
void msgSetupCancel();
