#pragma once
// The combat view's replay of a battle already fought: which log event plays on which timer tick,
// what it shows (hit points, the fighter in front, a sound, an animation) and the texts of the
// bonus table. It only reads the battle and its log; the window draws what it decides.

#include <array>
#include <cstdint>
#include <string>

#include "rules/battle_resolution.h"
#include "rules/battle_setup.h"

// Frames of the combat sheet (bitmap 86): hits at y 0, three rows of deaths below.
enum CombatAnimKind : int8_t {
    COMBAT_ANIM_NONE = -1,
    COMBAT_ANIM_HIT = 0,
    COMBAT_ANIM_DEATH = 1,
    COMBAT_ANIM_MISSILE_DEATH = 2,
    COMBAT_ANIM_ASSASSINATION = 3,
};

struct CombatAnimPlan {
    int16_t nFrames = 0; // 0: nothing drawn
    int16_t nX = 0, nY = 0;
    int16_t nWidth = 0, nHeight = 0;
    int16_t nFrameMs = 0; // each frame's time
    int16_t frameX(int16_t frame) const { return static_cast<int16_t>(nX + frame * nWidth); }
};
// The frames of an animation kind at an event delay: with delay 0 a hit draws nothing and a death
// one frame.
CombatAnimPlan combatAnimPlan(CombatAnimKind kind, uint16_t delay);

inline constexpr int16_t kCombatSheetBitmap = 86;
inline constexpr int16_t kCombatSheetWidth = 588;
inline constexpr int16_t kCombatSheetHeight = 210;
inline constexpr int16_t kCombatHitFrames = 5;
inline constexpr int16_t kCombatDeathFrames = 12;
inline constexpr int16_t kFighterCellWidth = 49;
inline constexpr int16_t kFighterCellHeight = 54;

// What playing one log event did.
struct CombatStep {
    uint8_t nEvent = 0;
    int16_t nSound = -1; // sound effect, -1 none (no sounds at delay 0)
    CombatAnimKind anim = COMBAT_ANIM_NONE;
    bool bOnAttacker = false; // the cell the event shows is the attacker's (else the defender's)
    int16_t nFighter = -1;    // that fighter's index
    bool bSlide = false;      // a new group of four moves to the front
    bool bEnded = false;      // event 6 or 7: the battle's result
};

class CombatReplay {
public:
    void start(const BattleRec* battle, const BattleLogRec* log, uint16_t delay);
    // One timer tick while running: true with the step when an event played.
    bool tick(CombatStep& step);
    // The next event at once, after the skip rule; false when the log has ended.
    bool playNext(CombatStep& step);

    const BattleRec* pBattle = nullptr;
    const BattleLogRec* pLog = nullptr;
    int16_t nNext = 0;
    int16_t nAttacker = 0, nDefender = 0;         // fighters in front
    int16_t nAttackerHits = 0, nDefenderHits = 0; // their hits as shown
    uint16_t nTick = 0;
    uint16_t nDelay = 0;
    bool bRunning = false;
    bool bFinished = false; // the result is shown
    bool bEnded = false;    // no event left

private:
    int16_t hitsOf(bool attacker, int16_t index) const;
    void advance(bool attacker, CombatStep& step);
};

// Tenths of a second to wait before the replay starts (start) or the view closes; -1 waits for the
// player. A pause is 0-3; alone means a single machine, person that g.nCurSide is a person's side.
int16_t combatPauseTenths(uint16_t pause, bool start, bool alone, bool person);

// The bonus table, labels 20-47 of window 25 (index = control id - 20).
using CombatBonusLabels = std::array<std::string, 28>;
inline constexpr int kCombatFirstBonusLabel = 20;
CombatBonusLabels combatBonusLabels(const BattleBonusRec& attacker, const BattleBonusRec& defender,
                                    const BattleModRec& mods);
// The bonus code a row of the table names (y 190-429, 40 apart): 1, 2, 3, 4, 6, 5; 0 outside it.
int16_t combatBonusCodeAt(int32_t x, int32_t y);

// One fighter cell of a panel: the fighter and where its cell is (row 0-3, column 0-1 from the left).
struct CombatCell {
    int16_t nFighter;
    int16_t nRow, nColumn;
};
struct CombatPanelPage {
    CombatCell cells[8];
    int nCells = 0;
};
// The cells a panel shows with `current` in front of `count` fighters: the page of four that holds
// it and the next, without the fallen. The attackers' front column is the right one.
CombatPanelPage combatPanelPage(int16_t current, int16_t count, bool attackers);
