#pragma once
// After a person's stack takes a city, the capture choice: occupy it, pillage it (the production it
// cannot use, for a third of its cost), sack it (all production, half the cost of what it can use)
// or raze it. Pillage, sack and raze are messages applied on every machine; the main screen razes
// cities and sites through the same messages.

#include <cstddef>
#include <cstdint>

#include "rules/battle_resolution.h"

enum CaptureChoice : int16_t {
    CAPTURE_AS_ENTER = -1,
    CAPTURE_OCCUPY = 0,
    CAPTURE_PILLAGE = 1,
    CAPTURE_SACK = 2,
    CAPTURE_RAZE = 3
};

// Quest hints: which choice serves the stack hero's quest.
inline constexpr int16_t kHintNone = -1;
inline constexpr int16_t kHintOccupy = 0;
inline constexpr int16_t kHintPlunder = 1; // pillage or sack
inline constexpr int16_t kHintRaze = 3;

#pragma pack(push, 1)
struct CaptureResultRec { // what the pillage and sack result window shows
    uint16_t nKind;       // 1 pillage, 2 sack
    uint16_t nCity;
    uint16_t nGold;
    uint16_t nSide;
    uint16_t nSlotGold[4]; // gold of each lost slot
    uint16_t nLost;
    uint16_t nKept;
    char szLost[4][9]; // army type files of the lost slots
};
#pragma pack(pop)
static_assert(sizeof(CaptureResultRec) == 56);
static_assert(offsetof(CaptureResultRec, szLost) == 20);

// At the end of the presentation of a person's won city battle.
void cityCapturedOpen(const BattleRec& battle, const BattleLogRec& log);

// Gold a pillage or a sack would bring (at most 32,000): each slot's cost divided before summing.
uint16_t calcPillageGold(int16_t city);
uint16_t calcSackGold(int16_t city);
// The cost of the army type file "%s.ARM" (the army folder); 0 when the name is not a plain base
// name or the file does not open.
uint16_t readArmyTypeCost(const char* fileName);
int16_t captureQuestHint(int16_t side, int16_t city);

// Window 27's buttons: Occupy always, Pillage and Sack when they bring gold, Raze when the rules
// allow razing. Enter takes the hinted choice when its button is enabled, else Occupy.
bool captureChoiceEnabled(int16_t choice, uint16_t pillageGold, uint16_t sackGold);
int16_t captureChoiceForEnter(int16_t hint, uint16_t pillageGold, uint16_t sackGold);
// The choice the capture window makes next (the headless driver and tests); CAPTURE_AS_ENTER: as
// Enter would.
void setNextCaptureChoice(int16_t choice);
// Carries out an enabled choice once the window has closed.
void applyCaptureChoice(int16_t choice, const BattleRec& battle, int16_t city);

// Handlers on every machine. A choice is applied only while the side still holds the city and the
// city stands; otherwise nothing changes and the choosing machine says why.
void msgRazeCity(int16_t city, int16_t side);
void msgPillageCity(int16_t city, int16_t side);
void msgSackCity(int16_t city, int16_t side);
void msgRazeSite(int16_t site, int16_t side);

// The pillage or sack result window for the person who chose it.
void pillageResultOpen(const CaptureResultRec& result);
// The result window last opened on this machine.
const CaptureResultRec& lastCaptureResult();
