/*
 * Finds a Smacker video, places it and plays it on the 8-bit screen. playVideo turns a name into
 * an open source and a position, and playSmk runs the loop: when a frame is due it is decoded, its
 * palette set and its pixels shown, either directly or composed with a backdrop, and between
 * frames the engine's pump runs so input can end it. The game's palette and the animated cursor
 * are put aside at the start and restored on the way out, so every exit from the loop must pass
 * through the code after it.
 */
#include "dialogs/video_play.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/video_header.h"
#include "engine/anim_cursor.h"
#include "engine/application.h"
#include "engine/bitmap.h"
#include "engine/bitmap_list.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/draw.h"
#include "engine/event.h"
#include "engine/palette.h"
#include "engine/screen.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/video_source.h"
#include "platform/video_stream.h"
#include "world/video_choice.h"

namespace {

constexpr size_t kFirstVideoColour = 10, kVideoColours = 236; // entries 10-245
constexpr uint8_t kEscape = 27;

// A key or press the flags stop on, among the events that wait; the rest are thrown away.
bool stopAsked(uint16_t flags) {
    bool stop = false;
    // The queue is emptied even once a stop is found, so input given during the video does not
    // reach the dialog below afterwards.
    while (const xcEvent* ev = xGetNextEvent()) {
        if (ev->nType == xk_EV_KEY && ev->a == kEscape && (flags & kVideoEscapeStops)) stop = true;
        const bool press =
            ev->nType == xk_EV_HELDPRESS || ev->nType == xk_EV_LBUTTON || ev->nType == xk_EV_RBUTTON;
        if (press && ev->a != 0 && (flags & kVideoPressStops)) stop = true;
    }
    return stop;
}

// The rectangle (x, y, w, h) where two frames differ; all of it when there is no previous frame.
std::array<int32_t, 4> changedRect(const uint8_t* now, const std::vector<uint8_t>& before, int32_t w,
                                   int32_t h) {
    if (before.empty()) return {0, 0, w, h};
    // Starts inside out: right stays -1 when no pixel differs, which gives the empty rectangle.
    // Differences from column 3 to 7 give a width of 7 - 3 + 1 = 5.
    int32_t left = w, top = h, right = -1, bottom = -1;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
            if (now[i] == before[i]) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (right < 0) return {0, 0, 0, 0};
    return {left, top, right - left + 1, bottom - top + 1};
}

// Straight onto the screen at a point of the top window; a frame off the screen is not drawn.
void frameToScreen(const platform::VideoSource& source, int32_t x, int32_t y) {
    // Turns the window's coordinates into screen ones in place, as the screen access needs them.
    xToScreen(&x, &y);
    const xcScreenAccess screen(x, y, source.width(), source.height());
    if (!screen) return;
    // Row by row, because the source packs its rows tightly while the screen supplies its own
    // address for each.
    for (int32_t r = 0; r < source.height(); ++r)
        std::memcpy(screen.xRow(r), source.pixels() + static_cast<ptrdiff_t>(r) * source.width(),
                    static_cast<size_t>(source.width()));
}

// Composed in the work bitmap under the backdrop's keyed pixels; only what changed goes out.
bool frameOverBackdrop(const platform::VideoSource& source, xcBmap& work, xcBmap& backdrop,
                       const std::array<int32_t, 4>& changed, int32_t x, int32_t y) {
    int32_t pitch = 0, flag = 0;
    uint8_t* out = work.xLock(&pitch, &flag, nullptr);
    if (!out) return false;
    // The bitmap's rows are pitch bytes apart, which need not equal the video's width.
    for (int32_t r = 0; r < source.height(); ++r)
        std::memcpy(out + static_cast<ptrdiff_t>(r) * pitch,
                    source.pixels() + static_cast<ptrdiff_t>(r) * source.width(),
                    static_cast<size_t>(source.width()));
    work.xUnlock();
    backdrop.xTransBlit(0, 0, std::min(work.nWidth, backdrop.nWidth),
                        std::min(work.nHeight, backdrop.nHeight), &work, 0, 0);
    const auto [rx, ry, rw, rh] = changed;
    // The rectangle is relative to the frame, so the video's position is added for the target. An
    // unchanged frame sends nothing out but still counts as shown.
    if (rw > 0 && rh > 0) work.xTransScr(rx, ry, rw, rh, x + rx, y + ry);
    return true;
}

std::optional<VideoSize> headerOf(const std::string& hostPath) {
    uint8_t head[24] = {};
    std::ifstream in(hostPath, std::ios::binary);
    in.read(reinterpret_cast<char*>(head), sizeof head);
    // gcount gives the bytes really read: a short file passes a smaller size, and one that did not
    // open passes 0, which readSmkHeader turns down.
    return readSmkHeader(head, static_cast<size_t>(in.gcount()));
}

} // namespace

void applyVideoPalette(const platform::VideoSource& source) {
    std::array<uint8_t, kVideoColours * 3> colours{};
    for (size_t i = 0; i < kVideoColours; ++i) {
        const uint32_t c = source.palette()[kFirstVideoColour + i];
        // Takes the three bytes from bits 16-23 downwards and cuts each from 8 bits to 6: 0xFF8040
        // becomes 63, 32, 16.
        for (size_t k = 0; k < 3; ++k)
            colours[i * 3 + k] = static_cast<uint8_t>(((c >> (16 - 8 * k)) & 0xFF) >> 2);
    }
    gPalette.xSetEntries(static_cast<int32_t>(kFirstVideoColour), static_cast<int32_t>(kVideoColours),
                         colours.data());
}

bool playSmk(platform::VideoSource& source, uint16_t flags, int32_t x, int32_t y, xcBmap* backdrop) {
    const int32_t w = source.width(), h = source.height();
    // The game's colours come back after every video: a video's own palette must not stay on the map.
    std::array<uint8_t, size_t{256} * 3> game{};
    gPalette.xGetEntries(0, 256, game.data());
    const bool full = (flags & kVideoFullScreen) != 0;
    // The area for clearing and repainting. With kVideoFullScreen it is the whole screen, though
    // the frames themselves still go to x, y.
    const int32_t ax = full ? 0 : x, ay = full ? 0 : y;
    const int32_t aw = full ? gScreenWidth : w, ah = full ? gScreenHeight : h;
    if (full) xFill(ax, ay, aw, ah, 0);
    xcBmap work;
    // Needs the flag, a backdrop and a working bitmap; if one is lacking, the frames go straight
    // to the screen instead.
    const bool composed =
        backdrop && (flags & kVideoBackdrop) && work.xCreate(w, h) == 0 && work.xLoad() == 0;
    if (composed) work.xSetColourKey(11);
    if (gAnimCursor) gAnimCursor->xHide();
    platform::openVideoSound(); // the frames' sound goes out as they decode

    std::vector<uint8_t> before;
    uint32_t due = platform::msClock();
    bool playing = true;
    while (playing) {
        if (gVorn.xQuitRequested()) break; // the quit stays posted for the main loop
        if (platform::msReached(platform::msClock(), due)) {
            // Counted from the last due time and not from now, so delays do not add up: with 66 ms
            // a frame, one shown 10 ms late is followed by the next after 56.
            due += static_cast<uint32_t>(source.msPerFrame());
            if (!source.nextFrame()) {
                // At the end, a looping video starts over. An empty before means no frame was ever
                // decoded, and giving up then avoids rewinding for ever.
                if (!(flags & kVideoLoop) || before.empty() || !source.rewind() || !source.nextFrame()) break;
            }
            // The colours go first, so the new pixels do not appear in the previous palette.
            if (source.paletteChanged()) applyVideoPalette(source);
            if (composed)
                playing = frameOverBackdrop(source, work, *backdrop,
                                            changedRect(source.pixels(), before, w, h), x, y);
            else
                frameToScreen(source, x, y);
            // Kept for changedRect; while it is empty, the first frame goes out whole.
            before.assign(source.pixels(), source.pixels() + static_cast<ptrdiff_t>(w) * h);
        }
        // Runs on every pass, whether or not a frame was due, so keys and presses are noticed
        // between frames too.
        gVorn.xPumpOnce(false);
        if (stopAsked(flags)) playing = false;
    }

    platform::closeVideoSound();
    // Cleared before the game's colours return, so the last frame does not flash up in the wrong
    // palette.
    if ((full && (flags & kVideoRepaint)) || (flags & kVideoClear)) xFill(ax, ay, aw, ah, 0);
    gPalette.xSetEntries(0, 256, game.data());
    if (gAnimCursor) gAnimCursor->xShow();
    if (flags & kVideoRepaint) {
        // The corners are inclusive: a 640 wide area at 0 ends at 639.
        const xcRect area{ax, ay, ax + aw - 1, ay + ah - 1};
        gDialogStack.xRepaintBackground(&area);
        gDialogStack.xInvalidate(&area);
    }
    return true;
}

bool playVideo(const char* name, int32_t fileKind, uint16_t flags, int32_t x, int32_t y, int32_t backdropId) {
    if (xGetNetPlayerCount() > 1) return false;
    // An empty name means the setting turns videos off.
    const std::string file = videoFileFor(name, readVideoIni());
    if (file.empty()) return false;
    const std::string gamePath = gVorn.xGetPathPrefix(fileKind, file.c_str()) + file;
    const auto host = platform::fileExists(gamePath) ? platform::hostPath(gamePath) : std::nullopt;
    if (!host) return false;
    // Read separately from the opener because the position is worked out from the size in the
    // header.
    const auto size = headerOf(*host);
    if (!size) return false;
    std::string error;
    auto source = platform::openSmkSource(*host, gScreenWidth, gScreenHeight, error);
    if (!source) return false;
    const VideoPlace at = placeVideo(*size, x, y, gScreenWidth, gScreenHeight);
    xcBmap* backdrop = nullptr;
    if ((flags & kVideoBackdrop) && backdropId) {
        backdrop = gBmapList.xFind(backdropId);
        // A backdrop that cannot be loaded is dropped, and the video plays without it.
        if (backdrop && !backdrop->xIsLoaded() && backdrop->xLoad() != 0) backdrop = nullptr;
    }
    return playSmk(*source, flags, at.x, at.y, backdrop);
}
