/*
 * Turns the words of a key file into 16-bit key codes and answers which command a key runs.
 * loadKeyBindings fills gKeyBinding, one slot per command, by passing the first word of each line
 * through keyCodeForName; findKeyCommand searches the table the other way, from code to command.
 * Before the load the slots hold 0, not kKeyUnbound, so it has to run before any lookup.
 */
#include "mapscreen/key_bindings.h"

#include <cstring>

#include "engine/text_file.h"

uint16_t gKeyBinding[kKeyCommands];

namespace {

constexpr int kHeaderLines = 5;
constexpr int32_t kLineBuffer = 255;

struct NamedKey {
    const char* name;
    uint16_t code;
};
constexpr NamedKey kNamedKeys[] = {
    {"ENTER", KEY_ENTER},
    {"TAB", KEY_TAB},
    {"ESCAPE", KEY_ESCAPE},
    {"SPACE", KEY_SPACE},
    {"BACKSPACE", KEY_BACKSPACE},
    {"UP", KEY_UP},
    {"DOWN", KEY_DOWN},
    {"LEFT", KEY_LEFT},
    {"RIGHT", KEY_RIGHT},
    {"PAGEUP", KEY_PAGEUP},
    {"PAGEDOWN", KEY_PAGEDOWN},
    {"INSERT", KEY_INSERT},
    {"DELETE", KEY_DELETE},
    {"HOME", KEY_HOME},
    {"END", KEY_END},
    {"F1", KEY_F1},
    {"F2", KEY_F1 + 1},
    {"F3", KEY_F1 + 2},
    {"F4", KEY_F1 + 3},
    {"F5", KEY_F1 + 4},
    {"F6", KEY_F1 + 5},
    {"F7", KEY_F1 + 6},
    {"F8", KEY_F1 + 7},
    {"F9", KEY_F1 + 8},
    {"F11", KEY_F11},
    {"F12", KEY_F12},
};

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Reads one whole line into the buffer, dropping what does not fit; false at the end of the file.
bool readWholeLine(xcTextFile& file, char* buffer) {
    int32_t n = file.xReadLineAnyEnd(buffer, kLineBuffer);
    if (n < 0) return false;
    char rest[kLineBuffer + 1];
    // A count of 255 means the buffer was filled, so the tail is read away until a shorter count
    // or an error; otherwise it would pass for the next command's line.
    for (int32_t m = n; m == kLineBuffer;) m = file.xReadLineAnyEnd(rest, kLineBuffer);
    return true;
}

uint16_t firstWordCode(const char* line) {
    while (isBlank(*line)) ++line;
    const char* end = line;
    while (*end && !isBlank(*end)) ++end;
    char word[kLineBuffer + 1];
    const size_t length = static_cast<size_t>(end - line);
    std::memcpy(word, line, length);
    word[length] = 0;
    return keyCodeForName(word);
}

} // namespace

uint16_t keyCodeForName(const char* word) {
    if (!word || !*word) return kKeyUnbound;
    for (const NamedKey& k : kNamedKeys)
        if (std::strcmp(word, k.name) == 0) return k.code;
    if (std::strncmp(word, "CTRL+", 5) == 0 && word[5] && !word[6]) {
        const char c = word[5];
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        if (upper < 'A' || upper > 'Z') return kKeyUnbound; // no Ctrl code outside the letters
        // 'S' is 83, so CTRL+S and CTRL+s both give 19.
        return static_cast<uint16_t>(upper - 64);
    }
    // The cast to an unsigned byte stops sign extension: 0xE9 stays 0x00E9 and does not become
    // 0xFFE9.
    if (!word[1]) return static_cast<uint8_t>(word[0]);
    return kKeyUnbound;
}

void loadKeyBindings() {
    // Clearing first leaves the commands past the end of a short file unbound.
    for (uint16_t& key : gKeyBinding) key = kKeyUnbound;
    xcTextFile file("KEYS.D3", xcFile::kRead, 0, kLineBuffer + 1);
    if (!file.xReopen()) return;
    char line[kLineBuffer + 1];
    for (int i = 0; i < kHeaderLines; ++i)
        if (!readWholeLine(file, line)) return;
    for (uint16_t& key : gKeyBinding) {
        if (!readWholeLine(file, line)) break;
        key = firstWordCode(line);
    }
    file.xClose();
}

int16_t findKeyCommand(uint16_t key) {
    // Without this test the code 0xFFFF would match the first unbound command.
    if (key == kKeyUnbound) return -1;
    for (int16_t i = 0; i < kKeyCommands; ++i)
        if (gKeyBinding[i] == key) return i;
    return -1;
}
