#include "net/out_of_step.h"

#include "dialogs/common_dialogs.h"
#include "engine/application.h"
#include "engine/debug_log.h"
#include "engine/net_session.h"

void endOutOfStepGame(int round, int16_t player) {
    xDebugLog(0, "out of step with player %d from round %d: this machine leaves the network game\n", player,
              round);
    // Left first: nothing more of the parted game is taken in while the player reads the box.
    gNet.xLeave();
    messageBoxOpen(kOutOfStepTitle, kOutOfStepText);
    gVorn.xPostQuit(0);
}
