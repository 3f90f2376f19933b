/*
 * Puts a message on the standard error and, on the SDL backend, into a window with its own event
 * loop that blocks the caller until the box is closed. SDL events are translated into BoxInput
 * values and fed to MessageBoxInput, whose answer ends the loop or keeps it going; signals reach
 * it by a flag instead of the event queue. The pixels are drawn as palette indices in memory and
 * copied to the window afterwards. The global window id ties pushed test input to the box that is
 * up.
 */
#include "platform/message_box.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <vector>

#include "platform/display.h"
#include "platform/message_font.h"

namespace platform {
namespace {

constexpr int kFontScale = 2, kMaxTextWidth = 560;

void (*gShownHook)(const MessageBoxLayout&) = nullptr;
// Zero while no box is up, which is no valid SDL window id, so mouse input pushed then matches no
// box.
uint32_t gBoxWindowId = 0;
volatile std::sig_atomic_t gSignalled = 0;

extern "C" void onBoxSignal(int) {
    gSignalled = 1;
}

// SIGINT and SIGTERM close the box while it is up; the handlers before are put back after.
class BoxSignals {
public:
    BoxSignals() {
        // Cleared before the handlers go in, so a signal left over from an earlier box cannot
        // close this one.
        gSignalled = 0;
        struct sigaction sa {};
        sa.sa_handler = onBoxSignal;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGINT, &sa, &mOldInt);
        sigaction(SIGTERM, &sa, &mOldTerm);
    }
    ~BoxSignals() {
        sigaction(SIGINT, &mOldInt, nullptr);
        sigaction(SIGTERM, &mOldTerm, nullptr);
    }
    BoxSignals(const BoxSignals&) = delete;
    BoxSignals& operator=(const BoxSignals&) = delete;

private:
    struct sigaction mOldInt {};
    struct sigaction mOldTerm {};
};

// The box's input from one window system event; false for events the box does not read.
bool boxInputOf(const SDL_Event& e, uint32_t window, BoxInput& in, int& x, int& y) {
    switch (e.type) {
    case SDL_QUIT:
        in = BoxInput::Quit;
        return true;
    case SDL_WINDOWEVENT:
        if (e.window.event != SDL_WINDOWEVENT_CLOSE) return false;
        in = BoxInput::CloseButton; // the box's own or the game's window: either way the player wants out
        return true;
    case SDL_KEYDOWN:
        if (e.key.repeat) return false; // a key held from before the box came up
        if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
            in = BoxInput::Enter;
        else if (e.key.keysym.sym == SDLK_ESCAPE)
            in = BoxInput::Escape;
        else
            in = BoxInput::OtherKey;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Mouse positions are relative to the window they occurred in, so those of another window
        // would be tested against the OK button wrongly.
        if (e.button.windowID != window || e.button.button != SDL_BUTTON_LEFT) return false;
        in = e.type == SDL_MOUSEBUTTONDOWN ? BoxInput::Press : BoxInput::Release;
        x = e.button.x;
        y = e.button.y;
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.windowID != window) return false;
        in = BoxInput::Move;
        x = e.motion.x;
        y = e.motion.y;
        return true;
    default:
        return false;
    }
}

class SdlBox {
public:
    SdlBox(const char* caption, const MessageBoxLayout& layout)
        : mPixels(static_cast<size_t>(layout.width) * layout.height) {
        // The box draws into the window's own surface: no GPU driver (or its threads) is needed for
        // a message that may be about a start that failed.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        mWindow = SDL_CreateWindow(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, layout.width,
                                   layout.height, SDL_WINDOW_ALWAYS_ON_TOP);
        // The surface borrows mPixels and does not own it, so the vector must outlive it and not
        // be resized. One byte a pixel makes the pitch equal to the width: a 600-pixel row takes
        // 600 bytes.
        mSource = SDL_CreateRGBSurfaceWithFormatFrom(mPixels.data(), layout.width, layout.height, 8,
                                                     layout.width, SDL_PIXELFORMAT_INDEX8);
        // Either may have failed; ok() then reports false and the destructor releases whichever
        // was made.
        if (!mWindow || !mSource) return;
        SDL_Color colours[kMessageBoxPalette.size()];
        for (size_t i = 0; i < kMessageBoxPalette.size(); ++i)
            colours[i] = {kMessageBoxPalette[i].r, kMessageBoxPalette[i].g, kMessageBoxPalette[i].b, 255};
        SDL_SetPaletteColors(mSource->format->palette, colours, 0,
                             static_cast<int>(kMessageBoxPalette.size()));
        SDL_RaiseWindow(mWindow);
    }
    ~SdlBox() {
        if (mSource) SDL_FreeSurface(mSource);
        if (mWindow) SDL_DestroyWindow(mWindow);
    }
    SdlBox(const SdlBox&) = delete;
    SdlBox& operator=(const SdlBox&) = delete;

    bool ok() const { return mWindow && mSource; }
    uint32_t id() const { return SDL_GetWindowID(mWindow); }
    Surface8 surface() { return {mPixels.data(), mSource->w, mSource->w, mSource->h}; }
    void present() {
        // Asked for anew on each call, since SDL may replace a window's surface. The blit turns
        // palette indices into the window's own pixel format.
        SDL_Surface* out = SDL_GetWindowSurface(mWindow);
        if (!out) return;
        SDL_BlitSurface(mSource, nullptr, out, nullptr);
        SDL_UpdateWindowSurface(mWindow);
    }

private:
    std::vector<uint8_t> mPixels;
    SDL_Window* mWindow = nullptr;
    SDL_Surface* mSource = nullptr;
};

// Returns NotShown unless the box came up. The inner block makes the signal handlers, the surface
// and the window go, in that order, before the video subsystem is shut down.
BoxClose runSdlBox(const char* caption, const char* text) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return BoxClose::NotShown;
    BoxClose result = BoxClose::NotShown;
    {
        const auto font = messageFont(kFontScale);
        const MessageBoxLayout layout = layoutMessageBox(*font, text, kMaxTextWidth);
        SdlBox box(caption, layout);
        if (box.ok()) {
            BoxSignals signals;
            MessageBoxInput input(layout.ok);
            bool held = false;
            drawMessageBox(box.surface(), *font, layout, held);
            box.present();
            // Keys and clicks from before the box came up are not meant for it; a quit request is.
            SDL_PumpEvents();
            // The range takes in keyboard, text and mouse events; quit and window events have
            // lower numbers and stay queued.
            SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
            // Set before the hook runs, so the hook can already push input that reaches this box.
            gBoxWindowId = box.id();
            if (gShownHook) gShownHook(layout);
            result = BoxClose::Open;
            while (result == BoxClose::Open) {
                SDL_Event e{};
                BoxInput in{};
                int x = 0, y = 0;
                // The short timeout bounds how long a signal goes unnoticed, as the handler only
                // sets a flag and queues no event to end the wait.
                if (SDL_WaitEventTimeout(&e, 50)) {
                    if (boxInputOf(e, box.id(), in, x, y))
                        result = input.feed(in, x, y);
                    else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED)
                        box.present();
                }
                // A signal is taken once the events queued before it are read.
                if (result == BoxClose::Open && gSignalled && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
                    result = input.feed(BoxInput::Signal);
                // Redrawn only when the pressed look changes: pressing on OK, dragging off it and
                // back on gives three redraws, however many moves lie between.
                if (input.okHeld() != held) {
                    held = input.okHeld();
                    drawMessageBox(box.surface(), *font, layout, held);
                    box.present();
                }
            }
            gBoxWindowId = 0;
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return result;
}

} // namespace

BoxClose showMessageBox(const char* caption, const char* text) {
    caption = caption ? caption : "";
    text = text ? text : "";
    std::fprintf(stderr, "%s: %s\n", caption, text);
    if (currentBackend() != Backend::Sdl) return BoxClose::NotShown;
    return runSdlBox(caption, text);
}

void setMessageBoxShownHook(void (*hook)(const MessageBoxLayout&)) {
    gShownHook = hook;
}

bool pushMessageBoxInput(BoxInput input, int x, int y) {
    // Zeroed, so a pushed key has no repeat mark and passes the repeat test in boxInputOf.
    SDL_Event e{};
    switch (input) {
    case BoxInput::Enter:
    case BoxInput::Escape:
    case BoxInput::OtherKey:
        e.type = SDL_KEYDOWN;
        e.key.windowID = gBoxWindowId;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = input == BoxInput::Enter    ? SDLK_RETURN
                           : input == BoxInput::Escape ? SDLK_ESCAPE
                                                       : SDLK_a;
        break;
    case BoxInput::CloseButton:
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = gBoxWindowId;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        break;
    case BoxInput::Quit:
        e.type = SDL_QUIT;
        break;
    case BoxInput::Signal:
        // Goes through the real handler, not the queue, so the loop acts on it only after events
        // pushed earlier. With no box up, whatever SIGTERM handling is in place takes it.
        return std::raise(SIGTERM) == 0;
    case BoxInput::Press:
    case BoxInput::Release:
        e.type = input == BoxInput::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = gBoxWindowId;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = input == BoxInput::Press ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        break;
    case BoxInput::Move:
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = gBoxWindowId;
        e.motion.x = x;
        e.motion.y = y;
        break;
    }
    // SDL_PushEvent gives 1 when queued, 0 when an event filter dropped it and a negative number
    // on failure.
    return SDL_PushEvent(&e) == 1;
}

} // namespace platform
