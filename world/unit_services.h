#pragma once
// Services the computer player drives stacks with (through the same selection a person uses), army
// tasks, distances, and the host's copies of records to the other machines.

#include <cstdint>

#include "world/army_records.h"
#include "world/city_records.h"
#include "world/game_messages.h"
#include "world/selection.h"

extern int16_t gAiCurSide; // the side the computer player is playing, set by the computer turn

// The selection's fields from the leader through the invisibility mark, in record order and
// little-endian, one by one (they sit at odd offsets): what MSG_SYNC_SELECTION carries after the side.
void packSelectionFields(const SelectionRec& sel, uint8_t (&out)[kSelectionSyncBytes]);

bool isFlyingArmy(int16_t army, int16_t side);
void aiSelectArmy(uint16_t army);
void aiSelectTaskGroup(int16_t army);
// The non-zero entries become the computer side's stack; the highest type slot leads.
void aiSelectStack(const uint16_t (&list)[kStackMembers]);
void aiDeselectStack();
// Per cent of 40 trial battles the computer side's stack wins at the cell.
int16_t aiWinPercent(uint16_t x, uint16_t y);
void aiSetStackTask(uint8_t task, uint8_t a, uint8_t b, uint8_t c);
void aiClearTask(uint16_t army);
// Straight-line distance, truncated.
int16_t tileDistance(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void aiAssignHomeCities();
int16_t nearestCityEuclid(uint16_t x, uint16_t y, bool includeRazed); // -1 none
int16_t cityAtTile(uint16_t x, int16_t y, bool includeRazed);         // -1 none
int16_t aiFloodFromStack(uint32_t budget);
bool isProductionUnderway(uint16_t city);
// Moves a city's top-left cell to the cell of its 2 x 2 block nearest to (x, y).
void nearestFootprintTile(int16_t x, int16_t y, uint16_t* cx, uint16_t* cy);

// The host sends a record to the other machines when more than one plays. Nothing waits after it:
// the session sends each message on at once, and every machine applies one sender's messages in
// the order he posted them, after whatever he had applied before posting.
void broadcastArmy(uint16_t army);
// The computer player's plan for an army (its place, destination, cities and task): every machine,
// this one too, applies it in its handler.
void postArmyPlan(uint16_t army, const ArmyRec& planned);
void broadcastCity(uint16_t city);
void broadcastSelection();

// Host copies, applied on every machine but the host. A record outside its table, or whose fields
// are not those of a valid record, is refused.
void msgSyncArmy(int16_t army, const ArmyRec& record);
// The computer side's stack of the armies listed (0 for none), selected on every machine.
void msgAiSelectStack(uint16_t side, const uint16_t (&list)[kStackMembers]);
void msgSyncCity(int16_t city, const CityRec& record);
void msgSyncSelection(const uint8_t (&fields)[kSelectionSyncBytes], uint16_t side);
