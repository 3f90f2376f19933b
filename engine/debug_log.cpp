/*
 * Filters, formats and sends out log messages under one mutex, which also guards the settings and
 * the chain of captures. A message passes the level limit, is formatted once, and then goes piece
 * by piece (stamp, indent, text) to the print function, while the same pieces gather in one string
 * for the file. A capture works by putting its own print function into the settings.
 */
#include "engine/debug_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/clock.h"
#include "platform/file_system.h"

namespace {

// Recursive because the print and special-line functions run with the lock held: one that logs or
// reads the settings on the same thread would otherwise deadlock.
std::recursive_mutex gLogMutex;
xDebugSettings gSettings;
xcDebugCapture* gCapture = nullptr;

void printToStdout(const char* text) {
    std::fputs(text, stdout);
}

} // namespace

void xDebugLog(int32_t level, const char* format, ...) {
    std::lock_guard lock(gLogMutex);
    if (level > gSettings.nLevelLimit || !format) return;
    xDebugPrintFn print = gSettings.pfnPrint ? gSettings.pfnPrint : printToStdout;

    char line[256];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    // A negative result means formatting failed, so the message prints as empty. A cut message
    // keeps 255 characters and loses its line end.
    if (n < 0) line[0] = '\0';

    std::string fileText;
    if (gSettings.bTimeStamp) {
        // 3725004 ms after the start gives "01:02:05.004: ".
        uint32_t t = platform::msElapsed(platform::msClock(), gSettings.nStartTime);
        char stamp[40];
        std::snprintf(stamp, sizeof stamp,
                      "%02lu:%02lu:%02lu.%03lu: ", static_cast<unsigned long>(t / 3600000),
                      static_cast<unsigned long>((t / 60000) % 60),
                      static_cast<unsigned long>((t / 1000) % 60), static_cast<unsigned long>(t % 1000));
        fileText += stamp;
        print(stamp);
    }
    if (level > 0) {
        // Level 2 is indented by 2 spaces in print and by 8 in the file.
        print(std::string(static_cast<size_t>(level), ' ').c_str());
        fileText.append(static_cast<size_t>(level) * 4, ' ');
    }

    const char* text = line;
    // A lone "@" is printed as it stands.
    if (line[0] == '@' && line[1] != '\0') {
        text = line + 1;
        if (gSettings.pfnSpecialLine) gSettings.pfnSpecialLine(text);
    }
    print(text);

    if (gSettings.bLogToFile && !gSettings.sLogFile.empty()) {
        fileText += text;
        platform::FileHandle file;
        if (file.open(gSettings.sLogFile, platform::OpenMode::Append))
            file.write(fileText.data(), fileText.size());
    }
}

xDebugSettings xGetDebugSettings() {
    std::lock_guard lock(gLogMutex);
    return gSettings;
}

namespace {
// Leaves out untouched on refusal; "12x" and "100" are refused.
bool levelValue(const char* text, int32_t& out) {
    if (!text || !*text) return false;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (*end != '\0' || n < 0 || n > 99) return false;
    out = static_cast<int32_t>(n);
    return true;
}
} // namespace

int32_t xLogLevelOption(int argc, const char* const* argv, int32_t fallback) {
    constexpr const char* kOption = "--log-level";
    const size_t length = std::strlen(kOption);
    int32_t level = fallback;
    bool given = false;
    for (int i = 1; i < argc && argv; ++i) {
        const char* arg = argv[i];
        if (!arg || std::strncmp(arg, kOption, length) != 0) continue;
        if (arg[length] == '=')
            given |= levelValue(arg + length + 1, level);
        else if (arg[length] == '\0' && i + 1 < argc)
            given |= levelValue(argv[++i], level);
    }
    // The last valid option wins. Options with bad values do not count as given, so the
    // environment is still asked.
    if (!given) levelValue(std::getenv("DV3_LOG_LEVEL"), level);
    return level;
}

// Replaces pfnPrint too: default settings set during a capture stop its collecting.
void xSetDebugSettings(const xDebugSettings& settings) {
    std::lock_guard lock(gLogMutex);
    gSettings = settings;
}

void xResetDebugSettings() {
    xSetDebugSettings(xDebugSettings{});
}

// Captures nest, and the innermost alone collects. They must be destroyed in reverse order, since
// each puts back what it found.
xcDebugCapture::xcDebugCapture() {
    std::lock_guard lock(gLogMutex);
    pfnPrevious = gSettings.pfnPrint;
    pPreviousCapture = gCapture;
    gCapture = this;
    gSettings.pfnPrint = xCapturePrint;
}

xcDebugCapture::~xcDebugCapture() {
    std::lock_guard lock(gLogMutex);
    gCapture = pPreviousCapture;
    gSettings.pfnPrint = pfnPrevious;
}

void xcDebugCapture::xCapturePrint(const char* text) {
    if (gCapture) gCapture->sText += text;
}
