/*
 * Walks a text file forward one line at a time; the file's read position is the only state the
 * functions share. findTextSection leaves it after the header, and counting or fetching then moves
 * it on, so the section must be found again before each further count or fetch.
 */
#include "world/text_sections.h"

#include <cstring>
#include <strings.h>

#include "engine/text_file.h"

int32_t readTextLine(xcTextFile& file, char* buffer, int32_t max) {
    int32_t n = file.xReadLineAnyEnd(buffer, max);
    if (n < 0) return -1;
    if (n == max) { // a full buffer may have cut the line: pass over the rest of it
        char skip[64];
        constexpr int32_t kChunk = sizeof skip - 1;
        // A chunk that fills skip means the line may go on; a shorter one, or the end of the file,
        // stops the loop.
        while (file.xReadLineAnyEnd(skip, kChunk) == kChunk) {
        }
    }
    while (n > 0 && buffer[n - 1] == '\r') buffer[--n] = '\0';
    return n;
}

bool findTextSection(xcTextFile& file, const char* header) {
    file.xRewind();
    char line[kSectionLineMax + 1];
    while (readTextLine(file, line, kSectionLineMax) >= 0)
        if (strcasecmp(line, header) == 0) return true;
    return false;
}

int countSectionLines(xcTextFile& file) {
    char line[kSectionLineMax + 1];
    int count = 0;
    while (readTextLine(file, line, kSectionLineMax) >= 0 && line[0] != '[')
        if (line[0]) ++count;
    return count;
}

void getSectionLine(xcTextFile& file, int n, char* out, std::size_t size) {
    if (size) out[0] = '\0';
    char line[kSectionLineMax + 1];
    int count = 0;
    while (readTextLine(file, line, kSectionLineMax) >= 0 && line[0] != '[') {
        if (!line[0]) continue;
        // A negative n matches no line, so out stays empty.
        if (count++ == n) {
            if (size) {
                std::strncpy(out, line, size - 1);
                out[size - 1] = '\0';
            }
            return;
        }
    }
}
