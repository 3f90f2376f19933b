/*
 * Reads and writes the small text files behind the start-up window's choices. Reads here take only
 * the start of a file and treat a missing one as empty, so the defaults apply; each write builds
 * the full text first and replaces the file at once. The video level is read by readVideoIni, and
 * a new screen choice is also passed on to the engine.
 */
#include "net/startup_settings.h"

#include "engine/application.h"
#include "engine/file.h"
#include "world/video_choice.h"

#include <cstring>
#include <string>

namespace {

constexpr uint32_t kMaxSettingsFile = 4096;
constexpr size_t kNetIniLine = 255;

// The start of a settings file (at most kMaxSettingsFile bytes), empty without the file.
std::string readStart(const char* name) {
    std::string text;
    xcFile file;
    if (!file.xOpen(name, xcFile::kRead, 0)) return text;
    text.resize(kMaxSettingsFile);
    // The text is first made large enough to read into, then cut to the bytes that came: a file of
    // 25 bytes gives 25 characters.
    text.resize(file.xRead(text.data(), kMaxSettingsFile));
    file.xClose();
    return text;
}

bool writeText(const char* name, const std::string& text) {
    return xWriteFileAtomic(name, 0, text.data(), static_cast<uint32_t>(text.size()));
}

void copyName(char (&field)[kStartupNameSize], const std::string& text) {
    // Leaves room for the terminator, so a name of 100 characters keeps its first 79.
    const size_t n = std::min(text.size(), sizeof field - 1);
    std::memcpy(field, text.data(), n);
    field[n] = 0;
}

} // namespace

uint16_t readScreenChoice() {
    const std::string text = readStart("SCREEN.INI");
    if (text.starts_with("1024")) return kScreenChoice1024;
    if (text.starts_with("800")) return kScreenChoice800;
    return kScreenChoice640;
}

bool writeScreenChoice(uint16_t choice) {
    static const char* const kModes[] = {"640 480 8 ", "800 600 8 ", "1024 768 8 "};
    // Keeps the index inside kModes, whose order must follow the screen choice values.
    if (choice > kScreenChoice1024) return false;
    std::string text = kModes[choice];
    // The old file is asked before the write below replaces it; afterwards its window line would
    // be lost.
    if (xScreenIniAsksWindow(readStart("SCREEN.INI").c_str())) text += "\nwindow\n";
    const bool written = writeText("SCREEN.INI", text);
    // The engine reads the file again even when the write failed; the result tells only of the
    // write.
    xReadScreenIni();
    return written;
}

uint16_t readVideoChoice() {
    return static_cast<uint16_t>(readVideoIni());
}

bool writeVideoChoice(uint16_t choice) {
    if (choice > kVideoFull) return false;
    // One digit and a space: choice 1 writes "1 ". This form holds only for choices up to 9.
    return writeText("VIDEO.INI", std::string(1, static_cast<char>('0' + choice)) + " ");
}

void readNetIni(char (&gameName)[kStartupNameSize], char (&playerName)[kStartupNameSize]) {
    // The defaults go in first, so a file that ends early keeps them for the lines it lacks. A
    // second line that is present but empty gives an empty name.
    copyName(gameName, "Your Game");
    copyName(playerName, "Your Name");
    if (!xFileExists("NET.INI")) return;
    const std::string text = readStart("NET.INI");
    // Only the line ends go: a last line without one keeps every character.
    size_t at = 0;
    for (int line = 0; line < 3 && at < text.size(); ++line) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        // A line is cut to 255 characters, but the next one still starts after the real line end.
        std::string value = text.substr(at, std::min(end - at, kNetIniLine));
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
        if (line == 1) copyName(gameName, value);
        if (line == 2) copyName(playerName, value);
        at = end + 1;
    }
}

bool writeNetIni(const char* gameName, const char* playerName) {
    // Both names must be valid strings, not null, as they are joined directly.
    return writeText("NET.INI", std::string("NET\r\n") + gameName + "\r\n" + playerName + "\r\n");
}
