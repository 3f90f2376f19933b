/*
 * Serves lines byte by byte from a block read ahead, while the base file's position stands at the
 * end of that block. xRead therefore empties the block before it turns to the base file, and
 * xWrite and xSeek first call xDropBlock to move the position back.
 */
#include "engine/text_file.h"

#include <algorithm>
#include <cstring>

xcTextFile::xcTextFile(const char* name, uint16_t mode, int32_t kind, uint16_t maxLineLength)
    : xcFile(name, mode, kind), nMaxLineLength(maxLineLength) {}

int32_t xcTextFile::xReadLine(char* buffer, int32_t max) {
    return xReadLineEndingAt(buffer, max, false);
}

int32_t xcTextFile::xReadLineAnyEnd(char* buffer, int32_t max) {
    return xReadLineEndingAt(buffer, max, true);
}

bool xcTextFile::xNextByte(char& c) {
    if (nAt == nHave) {
        // Calls the base read, since the override would take bytes from this same block.
        nHave = xcFile::xRead(block, sizeof block);
        nAt = 0;
        if (nHave == 0) return false;
    }
    c = block[nAt++];
    return true;
}

void xcTextFile::xDropBlock() {
    // With 512 bytes read and 100 used, this seeks back 412 from the current position.
    if (nAt < nHave) xcFile::xSeek(-static_cast<int32_t>(nHave - nAt), 1);
    nHave = nAt = 0;
}

uint32_t xcTextFile::xRead(void* buffer, uint32_t count) {
    if (!bOpen || !buffer) return 0;
    const uint32_t fromBlock = std::min(count, nHave - nAt);
    std::memcpy(buffer, block + nAt, fromBlock);
    nAt += fromBlock;
    if (fromBlock == count) return count;
    // The block is used up here, so the rest goes straight into the caller's buffer.
    return fromBlock + xcFile::xRead(static_cast<char*>(buffer) + fromBlock, count - fromBlock);
}

uint32_t xcTextFile::xWrite(const void* buffer, uint32_t count) {
    xDropBlock();
    return xcFile::xWrite(buffer, count);
}

uint32_t xcTextFile::xSeek(int32_t offset, int32_t origin) {
    xDropBlock();
    return xcFile::xSeek(offset, origin);
}

void xcTextFile::xClose() {
    nHave = nAt = 0;
    xcFile::xClose();
}

int32_t xcTextFile::xReadLineEndingAt(char* buffer, int32_t max, bool lfEnds) {
    if (!buffer) return -1;
    if (max < 0) max = nMaxLineLength > 0 ? nMaxLineLength - 1 : 0;
    int32_t n = 0;
    bool anyByte = false;
    char c;
    // The count is tested first, so a full buffer takes no further byte. With max 5, "hello" CR LF
    // gives 5, and the next call gives 0 for the CR LF left over.
    while (n < max && xNextByte(c)) {
        anyByte = true;
        if (c == '\n' && lfEnds) break;
        if (c == '\r') {
            char next;
            if (xNextByte(next)) {
                if (next == '\n') break;
                // A successful xNextByte leaves nAt at 1 or more, even after a refill, so this
                // step back stays inside the block.
                --nAt; // not a line end: the byte after the CR belongs to the text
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
