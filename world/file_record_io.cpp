/*
 * Checks names, codes and presence odds from scenario records. A bad file name goes through
 * refuseFile, which logs the reason and stores it for lastGameFileError, while bonusesValid only
 * returns false and reports nothing itself.
 */
#include "world/file_record_io.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/debug_log.h"
#include "engine/dice.h"
#include "platform/file_system.h"
#include "world/game_file_error.h"

namespace {

bool printable(unsigned char c) {
    return c >= 0x20 && c < 0x7F;
}

} // namespace

int refuseFile(const char* format, ...) {
    // Longer messages are cut to 239 bytes before escaping, which can lengthen them again.
    char raw[240];
    va_list args;
    va_start(args, format);
    std::vsnprintf(raw, sizeof raw, format, args);
    va_end(args);
    std::string text;
    for (const char* c = raw; *c; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (printable(byte)) {
            text += *c;
        } else {
            // Four characters and the terminator: byte 0x0A becomes \x0A.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            text += escaped;
        }
    }
    xDebugLog(0, "Scenario file refused: %s\n", text.c_str());
    setGameFileError(text);
    return 0;
}

bool presenceKept(int16_t percent) {
    // At 30, rolls 1 to 30 keep the record; at 0 the dice still roll but nothing is kept.
    return percent >= 100 || xRollDice(1, 100, 0) <= percent;
}

bool typeFileName(std::string& out, const char* base, const char* ext, const char* from) {
    bool plain = base && platform::isPlainName(base);
    // A null base leaves plain false, so it is never dereferenced here.
    for (const char* c = base; plain && *c; ++c) plain = printable(static_cast<unsigned char>(*c));
    if (!plain) {
        if (from)
            refuseFile("%s is damaged: it names the file \"%s%s\"", from, base ? base : "", ext);
        else
            refuseFile("\"%s%s\" is not a plain file name", base ? base : "", ext);
        return false;
    }
    out = std::string(base) + ext;
    return true;
}

bool bonusesValid(BonusRec* bonuses, int count) {
    bool valid = true;
    for (int i = 0; i < count; ++i) {
        terminateField(bonuses[i].szName);
        // No early exit: later names still need their terminator.
        if (bonuses[i].nCode < 0 || bonuses[i].nCode >= kBonusCodes) valid = false;
    }
    return valid;
}
