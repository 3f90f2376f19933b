// Stand-in until the computer player is built: plays nothing, keeps no city graph.
#include "ai/ai_turn.h"

#include "world/game_state.h"

void aiRunTurn() {}

void aiReset(uint16_t, uint16_t clear) {
    if (clear)
        for (AiSideRec& rec : g.AiSide) rec.bInit = 0;
}
