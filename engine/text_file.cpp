#include "engine/text_file.h"

#include <cstring>

xcTextFile::xcTextFile(const char* name, uint16_t mode, int32_t kind, uint16_t maxLineLength)
    : xcFile(name, mode, kind), nMaxLineLength(maxLineLength) {}

int32_t xcTextFile::xReadLine(char* buffer, int32_t max) {
    return xReadLineEndingAt(buffer, max, false);
}

int32_t xcTextFile::xReadLineAnyEnd(char* buffer, int32_t max) {
    return xReadLineEndingAt(buffer, max, true);
}

int32_t xcTextFile::xReadLineEndingAt(char* buffer, int32_t max, bool lfEnds) {
    if (!buffer) return -1;
    if (max < 0) max = nMaxLineLength > 0 ? nMaxLineLength - 1 : 0;
    int32_t n = 0;
    bool anyByte = false;
    char c;
    while (n < max && xRead(&c, 1) == 1) {
        anyByte = true;
        if (c == '\n' && lfEnds) break;
        if (c == '\r') {
            char next;
            if (xRead(&next, 1) == 1) {
                if (next == '\n') break;
                xSeek(-1, 1); // not a line end: the byte after the CR belongs to the text
            }
        }
        buffer[n++] = c;
    }
    buffer[n] = '\0';
    return anyByte ? n : -1;
}

int32_t xcTextFile::xWriteLine(const char* text, int32_t length) {
    if (length < 0) length = text ? static_cast<int32_t>(std::strlen(text)) : 0;
    int32_t written = 0;
    if (text && length > 0) written = static_cast<int32_t>(xWrite(text, static_cast<uint32_t>(length)));
    return written + xWriteNewline();
}

int32_t xcTextFile::xWriteNewline() {
    int32_t written = static_cast<int32_t>(xWrite("\r", 1));
    return written + static_cast<int32_t>(xWrite("\n", 1));
}
