/*
 * Chooses the turn banner's text variant and numbers from the game's limit and the sequencer's
 * clock.
 */
#include "rules/turn_notices.h"

#include "world/game_state.h"
#include "world/turn_sequencer.h"

namespace {

constexpr uint16_t kLimitInMinutes = 1;

} // namespace

TurnBannerText turnBannerText() {
    const int16_t turn = gTurnSequencer.turnNumber();
    if (g.nLimitValue == 0) return {0, turn, 0};
    if (g.nLimitKind != kLimitInMinutes) return {1, turn, gTurnSequencer.nLastTurn};
    const int16_t minutes = gTurnSequencer.minutesLeft();
    // Only exactly 1 takes the singular variant; 0 and 5 both give 3.
    return {static_cast<uint16_t>(minutes == 1 ? 2 : 3), turn, minutes};
}
