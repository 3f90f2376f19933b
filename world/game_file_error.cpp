/*
 * Keeps one shared reason; a returned reference shows later sets and clears.
 */
#include "world/game_file_error.h"

namespace {
std::string gReason;
}

const std::string& lastGameFileError() {
    return gReason;
}

void clearGameFileError() {
    gReason.clear();
}

void setGameFileError(const std::string& reason) {
    gReason = reason;
}
