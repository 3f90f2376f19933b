#include "rules/turn_notices.h"

#include "engine/event.h"
#include "mapscreen/turn_timer.h"
#include "rules/start_of_turn.h"
#include "rules/turn_sequencer.h"
#include "rules/war_services.h"
#include "world/game_state.h"

namespace {

constexpr uint16_t kLimitInMinutes = 1;
constexpr int16_t kBannerSound = 10;

} // namespace

// The banner window is not built yet: it is answered at once with a key, which starts the turn.
void turnBannerOpen() {
    suspendTurnTimer();
    xFlushEvents();
    playSoundEffect(kBannerSound, -1);
    startTurn(0);
}

// The notice window is not built yet: it has nothing to wait for.
void sideEliminatedOpen(int16_t) {}

TurnBannerText turnBannerText() {
    const int16_t turn = gTurnSequencer.turnNumber();
    if (g.nLimitValue == 0) return {0, turn, 0};
    if (g.nLimitKind != kLimitInMinutes) return {1, turn, gTurnSequencer.nLastTurn};
    const int16_t minutes = gTurnSequencer.minutesLeft();
    return {static_cast<uint16_t>(minutes == 1 ? 2 : 3), turn, minutes};
}
