// The display: one 8-bit surface shown through a 256-entry palette, with an SDL2 backend for the
// game and a headless one for tests. Drawing writes the surface under gScreenMutex from any thread;
// presenting happens on the main thread only.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

enum class Backend { Headless, Sdl };

struct DisplayOptions {
    Backend backend = Backend::Sdl;
    bool windowed = false; // full-screen desktop unless a window is asked for
};

// The backend and window mode from the command line ("--display=sdl", "--display=headless",
// "--headless", "--window") and the environment (DV3_DISPLAY=sdl|headless, DV3_WINDOW=1);
// the command line wins. `fallback` is the backend when neither names one.
DisplayOptions parseDisplayOptions(int argc, const char* const* argv, Backend fallback);

// Where a gw x gh frame is shown inside an ow x oh output: the largest whole scale that fits,
// centred; when even scale 1 does not fit (or integerScale is false), the largest fit keeping the aspect.
struct ViewRect {
    int x, y, w, h;
};
ViewRect fitView(int ow, int oh, int gw, int gh, bool integerScale = true);

// An output point to game pixels through the view, clamped to the frame (the black bars map to its edge).
void viewToGame(const ViewRect& view, int gw, int gh, int ox, int oy, int& gx, int& gy);

class Display {
public:
    virtual ~Display();
    virtual const char* name() const = 0;

    // Creates the surface (cleared to colour 0) and, for a real backend, the window.
    virtual bool open(int width, int height, bool windowed) = 0;
    virtual void close() = 0;
    bool isOpen() const { return mOpen; }

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    int pitch() const { return mPitch; }
    // The surface; touch it only while holding gScreenMutex.
    uint8_t* pixels() { return mPixels.empty() ? nullptr : mPixels.data(); }
    const uint8_t* pixels() const { return mPixels.empty() ? nullptr : mPixels.data(); }

    // Palette entries in 8-bit units; a change shows at the next present.
    void setPalette(int first, int count, const Rgb* colours);
    void getPalette(int first, int count, Rgb* out) const;
    const std::array<Rgb, 256>& palette() const { return mPalette; }

    // The frame changed: safe from any thread (the cursor thread asks this way).
    void requestPresent();
    // Main thread: shows the frame when something asked since the last present. True when shown.
    bool presentIfRequested();
    // Main thread: shows the frame now.
    virtual bool present() = 0;
    uint64_t presentCount() const { return mPresents; }

    // A point in the backend's window units to game pixels, clamped to the frame.
    virtual void windowToGame(int wx, int wy, int& gx, int& gy) const;

    virtual void setSystemCursorVisible(bool) {}
    virtual void setTitle(const char*) {}
    virtual void minimise() {}
    // The window's icon from an 8-bit BMP file (colour 11 transparent); kept for a window opened
    // later. False when the file does not load as a picture.
    virtual bool setIcon(const std::string& hostPath);
    const std::string& iconPath() const { return mIconPath; }

    // A true-colour picture over the 8-bit frame at (x, y) in game pixels, w x h of 0xRRGGBB (a
    // playing video): shown at every present until cleared. Main thread only.
    struct Overlay {
        int x = 0, y = 0, w = 0, h = 0;
        std::vector<uint32_t> rgb;
    };
    void setOverlay(int x, int y, int w, int h, const uint32_t* rgb);
    void clearOverlay();
    bool hasOverlay() const { return !mOverlay.rgb.empty(); }
    const Overlay& overlay() const { return mOverlay; }

    // Writes the surface as an 8-bit BMP with the current palette. False on any failure.
    bool saveScreenshot(const std::string& path) const;

protected:
    void allocateSurface(int width, int height);
    void releaseSurface();

    bool mOpen = false;
    int mWidth = 0, mHeight = 0, mPitch = 0;
    std::vector<uint8_t> mPixels;
    std::array<Rgb, 256> mPalette{};
    uint64_t mPresents = 0;
    std::atomic<bool> mPresentRequested{false};
    Overlay mOverlay;
    std::string mIconPath;
};

class Input;

// The current backend's display and input. Headless until selectBackend picks another,
// so tests need no set-up.
Display& display();
Input& input();
Backend currentBackend();
// Switches both to the chosen backend (the old ones are closed). The window mode is kept for
// the next Display::open through openDisplay. False when the backend cannot start; the old one stays.
bool selectBackend(const DisplayOptions& options);
// Opens the current display at the game's size with the window mode given to selectBackend.
bool openDisplay(int width, int height);
// A window rather than the full screen from the next openDisplay on (the game's settings ask for one).
void requestWindow();

} // namespace platform
