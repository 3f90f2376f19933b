// Stand-in until video playback is built: an event video plays nothing.
#include "dialogs/video_milestones.h"

void playEventVideo(int16_t) {}
