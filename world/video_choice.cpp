/*
 * Maps one character of a settings file to a video mode, closing the file before judging what the
 * read returned.
 */
#include "world/video_choice.h"

#include "engine/text_file.h"

int16_t readVideoIni() {
    xcTextFile file("VIDEO.INI", xcFile::kRead, 0, 80);
    if (!file.xOpen("VIDEO.INI", xcFile::kRead, 0)) return kVideoFull;
    char line[80];
    const int32_t n = file.xReadLineAnyEnd(line, -1);
    file.xClose();
    if (n < 0) return kVideoNone;
    if (line[0] == '0') return kVideoNone;
    if (line[0] == '1') return kVideoLow;
    return kVideoFull;
}
