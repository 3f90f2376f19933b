/*
 * Holds the parts of the display that do not depend on a backend, plus the single current pair of
 * display and input. Start-up options pass from parseDisplayOptions to selectBackend, which swaps
 * the pair, and openDisplay then opens it with the stored window mode. Palette and overlay changes
 * just raise a flag; a later presentIfRequested calls the backend's present. Resizing, freeing and
 * saving the surface take gScreenMutex, because other threads draw into it.
 */
#include "platform/display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/bmp_writer.h"
#include "platform/display_sdl.h"
#include "platform/input.h"
#include "platform/screen_mutex.h"
#include "platform/window_icon.h"

namespace platform {

std::unique_ptr<Display> createHeadlessDisplay();
std::unique_ptr<Input> createHeadlessInput();
std::unique_ptr<Input> createSdlInput();

namespace {

// An unknown name leaves `out` untouched, so the choice made before it stands.
bool parseBackendName(const char* s, Backend& out) {
    if (!std::strcmp(s, "sdl"))
        out = Backend::Sdl;
    else if (!std::strcmp(s, "headless"))
        out = Backend::Headless;
    else
        return false;
    return true;
}

struct Current {
    Backend backend = Backend::Headless;
    bool windowed = false;
    std::unique_ptr<Display> display;
    std::unique_ptr<Input> input;
};

// The headless pair is built on the first call, so the pointers are set by the time a caller
// dereferences them.
Current& current() {
    static Current c;
    if (!c.display) {
        c.display = createHeadlessDisplay();
        c.input = createHeadlessInput();
    }
    return c;
}

} // namespace

DisplayOptions parseDisplayOptions(int argc, const char* const* argv, Backend fallback) {
    DisplayOptions o;
    o.backend = fallback;
    // The environment is read before the arguments so that they override it; among the arguments,
    // the last one wins.
    if (const char* env = std::getenv("DV3_DISPLAY")) parseBackendName(env, o.backend);
    // Anything but an empty value or exactly "0" asks for a window, so "no" does too.
    if (const char* env = std::getenv("DV3_WINDOW")) o.windowed = env[0] && std::strcmp(env, "0") != 0;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!std::strncmp(a, "--display=", 10))
            parseBackendName(a + 10, o.backend);
        else if (!std::strcmp(a, "--headless"))
            o.backend = Backend::Headless;
        else if (!std::strcmp(a, "--window") || !std::strcmp(a, "--windowed"))
            o.windowed = true;
        else if (!std::strcmp(a, "--fullscreen"))
            o.windowed = false;
    }
    return o;
}

// For 640x480 in 1920x1080 the scale is min(3, 2) = 2, giving 1280x960 at (320, 60). In 600x480
// the scale is 0 and the width limits: 600x450 at (0, 15).
ViewRect fitView(int ow, int oh, int gw, int gh, bool integerScale) {
    if (ow <= 0 || oh <= 0 || gw <= 0 || gh <= 0) return {0, 0, std::max(gw, 0), std::max(gh, 0)};
    int w, h;
    int scale = std::min(ow / gw, oh / gh);
    if (integerScale && scale >= 1) {
        w = gw * scale;
        h = gh * scale;
    } else if (static_cast<int64_t>(ow) * gh <= static_cast<int64_t>(oh) * gw) {
        w = ow;
        h = static_cast<int>(static_cast<int64_t>(ow) * gh / gw);
    } else {
        h = oh;
        w = static_cast<int>(static_cast<int64_t>(oh) * gw / gh);
    }
    return {(ow - w) / 2, (oh - h) / 2, std::max(w, 1), std::max(h, 1)};
}

void viewToGame(const ViewRect& v, int gw, int gh, int ox, int oy, int& gx, int& gy) {
    auto map = [](int o, int origin, int size, int game) {
        if (size <= 0 || game <= 0) return 0;
        // With a view at 320, 1280 wide, over 640 game pixels, 1000 gives 680 * 640 / 1280 = 340.
        // The 64-bit product cannot overflow here.
        int64_t g = (static_cast<int64_t>(o) - origin) * game;
        // Floor division, so points left of the view land on the left edge.
        int64_t q = g >= 0 ? g / size : -((-g + size - 1) / size);
        return static_cast<int>(std::clamp<int64_t>(q, 0, game - 1));
    };
    gx = map(ox, v.x, v.w, gw);
    gy = map(oy, v.y, v.h, gh);
}

Display::~Display() = default;

void Display::setPalette(int first, int count, const Rgb* colours) {
    if (first < 0 || count <= 0 || first >= 256) return;
    // Cuts the range at the table's end: first 250 with count 10 copies 6 entries.
    count = std::min(count, 256 - first);
    std::copy(colours, colours + count, mPalette.begin() + first);
    requestPresent();
}

void Display::getPalette(int first, int count, Rgb* out) const {
    if (first < 0 || count <= 0 || first >= 256) return;
    count = std::min(count, 256 - first);
    std::copy(mPalette.begin() + first, mPalette.begin() + first + count, out);
}

void Display::setOverlay(int x, int y, int w, int h, const uint32_t* rgb) {
    if (w <= 0 || h <= 0 || !rgb) return clearOverlay();
    mOverlay.x = x;
    mOverlay.y = y;
    mOverlay.w = w;
    mOverlay.h = h;
    // The pixels are copied, so the caller may reuse its buffer at once.
    mOverlay.rgb.assign(rgb, rgb + static_cast<size_t>(w) * h);
    requestPresent();
}

void Display::clearOverlay() {
    if (mOverlay.rgb.empty()) return;
    mOverlay = Overlay{};
    requestPresent();
}

void Display::requestPresent() {
    mPresentRequested.store(true);
}

bool Display::presentIfRequested() {
    // The flag is cleared before drawing, so a request arriving during present() stays set for the
    // next call.
    if (!mPresentRequested.exchange(false)) return false;
    return present();
}

void Display::windowToGame(int wx, int wy, int& gx, int& gy) const {
    // The inner max keeps the upper bound from falling to -1 while no surface exists, since
    // std::clamp needs ordered bounds.
    gx = std::clamp(wx, 0, std::max(mWidth - 1, 0));
    gy = std::clamp(wy, 0, std::max(mHeight - 1, 0));
}

bool Display::setIcon(const std::string& hostPath) {
    // Loaded here just to prove the file is usable; the path is what is kept, and a failure leaves
    // the earlier one.
    SDL_Surface* icon = loadIconSurface(hostPath);
    if (!icon) return false;
    SDL_FreeSurface(icon);
    mIconPath = hostPath;
    return true;
}

bool Display::saveScreenshot(const std::string& path) const {
    std::vector<uint8_t> bytes;
    {
        // The lock covers the encoding but not the file writing, so drawing threads do not wait
        // for the disk.
        xcScreenMutexLock lock(gScreenMutex);
        if (mPixels.empty()) return false;
        bytes = encodeBmp8(mPixels.data(), mPitch, mWidth, mHeight, mPalette.data());
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the expression so that it runs even after a short write; it can also
    // report buffered data that failed to reach the file.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) std::remove(path.c_str());
    return ok;
}

void Display::allocateSurface(int width, int height) {
    xcScreenMutexLock lock(gScreenMutex);
    mWidth = width;
    mHeight = height;
    // Rounds up to a multiple of 16: 640 stays 640, 650 becomes 656. Row offsets must therefore
    // use mPitch, not mWidth.
    mPitch = (width + 15) & ~15; // rows a little wider than the frame, as video surfaces are
    mPixels.assign(static_cast<size_t>(mPitch) * height, 0);
}

void Display::releaseSurface() {
    xcScreenMutexLock lock(gScreenMutex);
    mPixels.clear();
    mPixels.shrink_to_fit();
    mWidth = mHeight = mPitch = 0;
}

Display& display() {
    return *current().display;
}
Input& input() {
    return *current().input;
}
Backend currentBackend() {
    return current().backend;
}

bool selectBackend(const DisplayOptions& options) {
    Current& c = current();
    c.windowed = options.windowed;
    // An open display is left as it is; the new window mode waits for the next openDisplay.
    if (options.backend == c.backend) return true;
    std::unique_ptr<Display> d;
    std::unique_ptr<Input> in;
    if (options.backend == Backend::Sdl) {
        // The new display is made before the old one is touched, so a failure leaves the current
        // pair working.
        d = createSdlDisplay();
        if (!d) return false;
        in = createSdlInput();
    } else {
        d = createHeadlessDisplay();
        in = createHeadlessInput();
    }
    c.display->close();
    // Destroys the old display, so references obtained earlier from display() must not be used
    // afterwards; the same goes for input() below.
    c.display = std::move(d);
    c.input = std::move(in);
    c.backend = options.backend;
    return true;
}

bool openDisplay(int width, int height) {
    Current& c = current();
    return c.display->open(width, height, c.windowed);
}

void requestWindow() {
    current().windowed = true;
}

} // namespace platform
