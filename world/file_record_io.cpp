#include "world/file_record_io.h"

#include <cstdarg>
#include <cstdio>

#include "engine/debug_log.h"
#include "engine/dice.h"
#include "platform/file_system.h"
#include "world/game_file_error.h"

int refuseFile(const char* format, ...) {
    char text[240];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    xDebugLog(0, "Scenario file refused: %s\n", text);
    setGameFileError(text);
    return 0;
}

bool presenceKept(int16_t percent) {
    return percent >= 100 || xRollDice(1, 100, 0) <= percent;
}

bool typeFileName(std::string& out, const char* base, const char* ext) {
    if (!base || !platform::isPlainName(base)) {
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
        if (bonuses[i].nCode < 0 || bonuses[i].nCode >= kBonusCodes) valid = false;
    }
    return valid;
}
