#pragma once
// The combat view (window 25): the replay of a battle that every machine has already fought and
// applied, for the machine whose current side attacked. It reads the battle, its log and bonuses
// and changes nothing shared; its end leads on to the capture choice or the attack result.

#include <cstdint>

struct BattleRec;
struct BattleLogRec;
struct BattleBonusRec;
struct BattleModRec;
class CombatReplay;

inline constexpr int32_t kCombatViewDialog = 25;
inline constexpr uint32_t kCombatViewList = 125;

// Opens the view of the side's battle, or ends the presentation at once when the options hide the
// matchup, the viewer has not explored the cell, or no window can open here. The ready barrier
// has been passed.
void combatViewOpen(int16_t side, const BattleRec& battle, const BattleLogRec& log,
                    const BattleBonusRec& attackerBonus, const BattleBonusRec& defenderBonus,
                    const BattleModRec& mods);
// Whether the side's battle would be shown on this machine.
bool combatViewWanted(const BattleRec& battle);

// The open view's replay (tests and the pointer help read it); null when none is open.
const CombatReplay* combatViewReplay();
