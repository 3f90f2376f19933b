// The event videos: BYE full screen, the others in the backdrop window over its frame.
#include <string>

#include "dialogs/dialog_conventions.h"
#include "dialogs/video_header.h"
#include "dialogs/video_milestones.h"
#include "dialogs/video_play.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/dice.h"
#include "engine/file.h"
#include "engine/path_prefix.h"
#include "rules/war_window_kit.h"
#include "world/file_folders.h"
#include "world/music.h"
#include "world/preferences.h"
#include "world/video_choice.h"

namespace {

constexpr int32_t kBackdropWindow = 114, kBackdropBitmap = 134;
constexpr int16_t kFarewellVideo = 18;
constexpr uint16_t kFarewellFlags = kVideoEscapeStops | kVideoFullScreen | kVideoKeepPalette | kVideoClear;
constexpr uint16_t kEventFlags = kVideoEscapeStops | kVideoBackdrop;
// Where the picture goes when it plays over the backdrop's frame.
constexpr int32_t kEventX = 8, kEventY = 32;

int16_t videoBackdropOnEvent(const xcEvent&) {
    return 0;
}
void videoBackdropOnRefresh() {}
// The last argument leaves out the countdown cursor while a video is up.
void videoBackdropOnHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y, false);
}

// After a true result the caller has to close the backdrop itself.
bool videoBackdropOpen() {
    return gDialogStack.xOpenDialog(kBackdropWindow, videoBackdropOnEvent, videoBackdropOnRefresh,
                                    videoBackdropOnHover, dialogStandardNotify, nullptr, -1, -1, -1,
                                    false) == 0;
}

} // namespace

// Nothing plays when videos are set to none, with two or more network players, or with the
// preference switched off.
void playEventVideo(int16_t number) {
    // Played on this machine alone: the variant comes from its own generator, never the shared dice.
    if (readVideoIni() == kVideoNone || xGetNetPlayerCount() >= 2 || !(gPrefs.byFlags & kPrefVideos)) return;
    const std::string file =
        eventVideoFile(number, [](int32_t n) { return xCosmeticRandom(static_cast<uint16_t>(n)); });
    // Tested before the music stops, so a video that has no file or cannot open a window leaves
    // the music running.
    if (file.empty() || !warWindowCanOpen()) return;
    stopMusic();
    // The farewell fills the screen and so needs neither the backdrop nor the closing at the end.
    if (number == kFarewellVideo) {
        playVideo(file.c_str(), FILE_KIND_VIDEO, kFarewellFlags, -1, -1, 0);
        return;
    }
    const std::string low = videoFileFor(file, readVideoIni());
    // The file is looked for before the backdrop opens, so a missing one does not flash an empty
    // frame. Both ways out leave no backdrop on the stack.
    if (!xFileExists((xGetPathPrefix(FILE_KIND_VIDEO, low.c_str()) + low).c_str()) || !videoBackdropOpen())
        return;
    playVideo(file.c_str(), FILE_KIND_VIDEO, kEventFlags, kEventX, kEventY, kBackdropBitmap);
    // Takes down the backdrop opened above, whatever playVideo returned.
    gDialogStack.xCloseDialog();
}
