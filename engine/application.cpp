/*
 * Starts the engine in numbered steps through a table of replaceable function pointers, then pumps
 * messages, ticks and events until a quit is posted. xOpen needs a host set beforehand and copies
 * the screen settings that xReadScreenIni fills. xRunModal and xPumpOnce share one order: a window
 * message first, and only when none waits an idle tick and an event dispatch. A quit is merely
 * recorded in the object, for the loops to notice.
 */
#include "engine/application.h"

#include "engine/anim_cursor.h"
#include "engine/bitmap_list.h"
#include "engine/control_factory.h"
#include "engine/event.h"
#include "engine/file.h"
#include "engine/font.h"
#include "engine/media_list.h"
#include "engine/palette.h"
#include "engine/path_prefix.h"
#include "engine/pictures.h"
#include "engine/res_file.h"
#include "engine/result_codes.h"
#include "engine/screen.h"
#include "engine/state_guard.h"
#include "engine/timer.h"
#include "platform/clock.h"
#include "platform/music_output.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

int16_t gScreenWidth = 640;
int16_t gScreenHeight = 480;
int16_t gScreenDepth = 8;
uint8_t gScreenWindowed = 0;

xcVorn gVorn;

namespace {

constexpr int16_t kDefaultWidth = 640, kDefaultHeight = 480, kDefaultDepth = 8;

// Taking the array by reference ties the size to 36: longer titles are cut to 35 characters and
// terminated, and null becomes an empty title.
void copyTitle(char (&dest)[36], const char* title) {
    std::snprintf(dest, sizeof dest, "%s", title ? title : "");
}

} // namespace

bool xParseScreenIni(const char* text, int16_t& width, int16_t& height, int16_t& depth) {
    // Three decimal numbers separated by white space, as "%d %d %d" reads them (strtol: no overflow).
    long v[3] = {};
    int got = 0;
    for (const char* p = text; p && got < 3; ++got) {
        char* end = nullptr;
        v[got] = std::strtol(p, &end, 10);
        // Leaves before got is incremented: "800 600" ends with got at 2, so the mode is refused.
        if (end == p) break;
        p = end;
    }
    long w = v[0], h = v[1], d = v[2];
    // Compared as long, before narrowing, because 66176 cast to int16_t would pass for 640. One
    // bad value discards all three: "800 600 16" gives 640 480 8.
    bool known =
        got == 3 && d == 8 && ((w == 640 && h == 480) || (w == 800 && h == 600) || (w == 1024 && h == 768));
    width = known ? static_cast<int16_t>(w) : kDefaultWidth;
    height = known ? static_cast<int16_t>(h) : kDefaultHeight;
    depth = known ? static_cast<int16_t>(d) : kDefaultDepth;
    return known;
}

bool xScreenIniAsksWindow(const char* text) {
    if (!text) return false;
    const char* line = std::strchr(text, '\n');
    while (line) {
        ++line;
        const char* end = line + std::strcspn(line, "\r\n");
        const char* first = line;
        while (first < end && std::isspace(static_cast<unsigned char>(*first))) ++first;
        const char* last = end;
        while (last > first && std::isspace(static_cast<unsigned char>(last[-1]))) --last;
        // The length must match too, so "windowed" does not count, while "  Window  " does after
        // trimming.
        if (last - first == 6 && strncasecmp(first, "window", 6) == 0) return true;
        // With CR LF line ends, end rests on the CR and the search finds the LF after it; at the
        // end of the text it gives null and the loop stops.
        line = std::strchr(end, '\n');
    }
    return false;
}

void xReadScreenIni() {
    // Room for 80 bytes and the terminator. Text beyond the first 80 bytes is not looked at, so a
    // "window" line must lie within them.
    char text[81] = {};
    xcFile file;
    if (file.xOpen("SCREEN.INI", 1, 0)) {
        uint32_t got = file.xRead(text, 80);
        text[got < 80 ? got : 80] = 0;
        file.xClose();
    }
    xParseScreenIni(text[0] ? text : nullptr, gScreenWidth, gScreenHeight, gScreenDepth);
    gScreenWindowed = xScreenIniAsksWindow(text) ? 1 : 0;
}

xcEngineModules xDefaultEngineModules() {
    xcEngineModules m{};
    m.pfnCreateMutex = nullptr; // gScreenMutex exists from the program's start
    m.pfnHasDeviceContext = [] { return gScreen != nullptr && gScreen->xIsValid(); };
    m.pfnAttachScreen = [] {
        gPalette.xCreate(gScreen);
        gBmapList.xSetScreen(gScreen);
        // Made only when there is none, so opening again without xClose keeps the existing pointer
        // and its thread.
        if (!gAnimCursor) gAnimCursor = new xcAnimCursor(64);
        return gAnimCursor != nullptr;
    };
    m.pfnLoadPalette = [](const char* file) { return gPalette.xLoad(file); };
    m.pfnBlackOutPalette = [] { gPalette.xBlackOut(); };
    m.pfnStartTimer = [] { return gTimer.xStart(); };
    m.pfnOpenResources = [] { return gResFile.xOpen(); };
    m.pfnLoadFonts = [] { return gFontManager.xInit(); };
    m.pfnLoadBitmaps = [] { return gBmapList.xInit(); };
    m.pfnLoadMedia = [] {
        const int16_t result = gMediaList.xInit();
        // Hooked up only after a successful start, so the idle tick does not update a list that
        // failed to initialise.
        if (result == xk_OK) gVorn.pfnMediaUpdate = [] { gMediaList.xUpdate(); };
        return result;
    };
    m.pfnLoadPictures = [] { return gPictureList.xInit(); };
    return m;
}

xcEngineModules gEngineModules = xDefaultEngineModules();

xcVorn::xcVorn() {
    xReset();
}

void xcVorn::xReset() {
    // Eight characters and the terminator fill the nine bytes of szBanner exactly.
    std::memcpy(szBanner, "VORN 4.1", sizeof szBanner);
    pHost = nullptr;
    pfnQuitConfirm = nullptr;
    szTitle[0] = 0;
    pfnPathPrefix = nullptr;
    hIcon = 0;
    hWnd = nullptr;
    nScreenWidth = gScreenWidth;
    nScreenHeight = gScreenHeight;
    nScreenDepth = gScreenDepth;
    nScreenOffsetX = nScreenOffsetY = 0;
    pfnMediaUpdate = pfnNetPoll = nullptr;
    bQuitPosted = false;
    nExitCode = 0;
    sStartMissing.clear();
}

// Stops at the first failing step and returns its number; what earlier steps set up stays in
// place. The order matters: the host is checked before the screen is attached, and the resource
// container is opened before fonts, bitmaps, media and pictures.
int16_t xcVorn::xOpen(QuitConfirmFn quitConfirm, const char* title, int32_t icon, const char* paletteFile,
                      PathPrefixFn pathPrefix) {
    const xcEngineModules& m = gEngineModules;
    if (m.pfnCreateMutex && !m.pfnCreateMutex()) return 1;
    pfnQuitConfirm = quitConfirm;
    xSetPathPrefix(pathPrefix);
    hIcon = icon;
    copyTitle(szTitle, title);
    hWnd = pHost;
    if (!hWnd) return 2;
    xInstallControls();
    if (m.pfnHasDeviceContext && !m.pfnHasDeviceContext()) return 3;
    if (m.pfnAttachScreen && !m.pfnAttachScreen()) return 4;
    // Copied again because the constructor may have run before SCREEN.INI was read, when the
    // globals still held their defaults.
    nScreenWidth = gScreenWidth;
    nScreenHeight = gScreenHeight;
    nScreenDepth = gScreenDepth;
    nScreenOffsetX = nScreenOffsetY = 0;
    sStartMissing.clear();
    if (paletteFile) {
        if (m.pfnLoadPalette && m.pfnLoadPalette(paletteFile) != 0) return 5;
    } else if (m.pfnBlackOutPalette) {
        m.pfnBlackOutPalette();
    }
    if (m.pfnStartTimer) m.pfnStartTimer(); // never fails
    std::string folder = platform::workingFolder();
    if (folder.empty()) { // the process's current folder
        // The error_code form does not throw for a file system error, so a failure here cannot
        // break off the start.
        std::error_code ec;
        folder = std::filesystem::current_path(ec).string();
    }
    const std::string lookedIn = " (looked for in " + folder + ")";
    if (m.pfnOpenResources && m.pfnOpenResources() != 0) {
        sStartMissing = gResFile.szFileName + lookedIn;
        return 7;
    }
    if (m.pfnLoadFonts && m.pfnLoadFonts() != 0) {
        // Without the face map no font can be made: name the FONTS folder, not the container.
        constexpr const char* kFaces = "FONTS\\FACES.TXT";
        // The face map is named only when it is really absent; if the fonts fail for another
        // reason the text stays empty.
        if (!platform::fileExists(kFaces)) sStartMissing = kFaces + lookedIn;
        return 8;
    }
    if (m.pfnLoadBitmaps && m.pfnLoadBitmaps() != 0) return 9;
    if (m.pfnLoadMedia && m.pfnLoadMedia() != 0) return 10;
    if (m.pfnLoadPictures && m.pfnLoadPictures() != 0) return 11;
    return 0;
}

void xcVorn::xClose() {
    gTimer.xStop();
    gMediaList.xFree();
    platform::stopMusicOutput();
    // The cursor thread must be joined before the globals it draws with are destroyed.
    delete gAnimCursor;
    // Null again, since xOpen creates a pointer only when it finds none.
    gAnimCursor = nullptr;
    gResFile.xClose();
}

int16_t xcVorn::xOpenDefault() {
    return xOpen(nullptr, "VORN4 Application", 0, nullptr, nullptr);
}

void xcVorn::xSetPathPrefix(PathPrefixFn pathPrefix) {
    pfnPathPrefix = pathPrefix;
    xSetPathCallback(pathPrefix);
}

std::string xcVorn::xGetPathPrefix(int32_t kind, const char* fileName) const {
    return ::xGetPathPrefix(kind, fileName);
}

bool xcVorn::xQuit(bool ask) {
    // Without a callback, asking counts as consent and the quit is posted.
    if (ask && pfnQuitConfirm && !pfnQuitConfirm()) return false;
    xPostQuit(0);
    return true;
}

void xcVorn::xPostQuit(int32_t exitCode) {
    if (bQuitPosted) return; // the first quit's code stands
    bQuitPosted = true;
    nExitCode = exitCode;
}

bool xcVorn::xPumpMessage() {
    // A missing host or hook reads as no message waiting, so the loops go on to their idle work.
    return pHost && pHost->pfnPumpMessage && pHost->pfnPumpMessage();
}

void xcVorn::xPumpWaitingMessages() {
    while (xPumpMessage()) {
    }
}

int16_t xcVorn::xRunModal() {
    for (;;) {
        // Tested before each message, so a quit posted by a handler ends the loop before the next
        // one is taken. A result of 0 can only mean a quit, as a zero dispatch result keeps the
        // loop going.
        if (bQuitPosted) return static_cast<int16_t>(nExitCode & 0xFFFF);
        if (xPumpMessage()) continue;
        // Sampled before the dispatch can take an event off the ring: a turn that began with one
        // queued goes round again without sleeping.
        bool idle = gEventRing.xQueued() == 0;
        xTick();
        int16_t result = xDispatchEvent();
        if (result) return result;
        if (idle) platform::sleepMs(1);
    }
}

// A posted quit is not taken here: it stays requested for the outer loop.
int16_t xcVorn::xPumpOnce(bool dispatchEvents) {
    if (xPumpMessage()) return 0;
    // When events are not dispatched, queued ones do not count as work; otherwise a caller waiting
    // this way would spin while they stay in the ring.
    bool idle = !dispatchEvents || gEventRing.xQueued() == 0;
    xTick();
    int16_t result = dispatchEvents ? xDispatchEvent() : 0;
    if (idle) platform::sleepMs(1);
    return result;
}

void xcVorn::xTick() {
    const xcGuardedStep step("idle tick");
    if (pfnMediaUpdate) pfnMediaUpdate();
    if (pfnNetPoll) pfnNetPoll();
}

void xcVorn::xPollNetwork() {
    const xcGuardedStep step("network poll");
    if (pfnNetPoll) pfnNetPoll();
}

void xcVorn::xSetTitle(const char* title) {
    copyTitle(szTitle, title);
    // The host receives the stored copy, so both hold the same shortened text.
    if (pHost && pHost->pfnSetTitle) pHost->pfnSetTitle(szTitle);
}

void xcVorn::xSetIcon(int32_t icon, int8_t large) {
    hIcon = icon;
    if (pHost && pHost->pfnSetIcon) pHost->pfnSetIcon(icon, large);
}

void xcVorn::xMinimise() {
    if (pHost && pHost->pfnMinimise) pHost->pfnMinimise();
}
