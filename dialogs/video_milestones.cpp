// Stand-in until event videos are built: the records are cleared, no video is ever chosen.
#include "dialogs/video_milestones.h"

#include <cstring>

#include "world/game_state.h"

void resetVideoMilestones() {
    std::memset(g.VideoMilestone, 0, sizeof g.VideoMilestone);
}
bool checkVideoMilestones(int16_t) {
    return false;
}
