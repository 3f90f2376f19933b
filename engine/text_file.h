// A file of text lines ended by CR LF, read a block at a time. Plain reads, writes and seeks
// through it see the position just after the last line read.
#pragma once
#include <cstdint>

#include "engine/file.h"

class xcTextFile : public xcFile {
public:
    xcTextFile() = default;
    xcTextFile(const char* name, uint16_t mode, int32_t kind, uint16_t maxLineLength);

    // Reads until `max` bytes are stored, a CR LF pair was read, or the file ends. The CR LF that
    // ends the line is removed; a lone CR or a lone LF stays in the text. `max` < 0 means the
    // maximum line length - 1. The buffer needs max + 1 bytes and is NUL-terminated. The number of
    // characters, or -1 when the file ended before the first byte of the line.
    int32_t xReadLine(char* buffer, int32_t max);
    // The same, except that a lone LF also ends the line (its CR, when there is one, is removed):
    // for text files a person may have saved with LF line ends.
    int32_t xReadLineAnyEnd(char* buffer, int32_t max);
    // Writes the text (length < 0: its length, 0 for null) and CR LF; the bytes written.
    int32_t xWriteLine(const char* text, int32_t length = -1);
    int32_t xWriteNewline();

    uint16_t xGetMaxLineLength() const { return nMaxLineLength; }

    uint32_t xRead(void* buffer, uint32_t count) override;
    uint32_t xWrite(const void* buffer, uint32_t count) override;
    uint32_t xSeek(int32_t offset, int32_t origin) override;
    void xClose() override;

protected:
    uint16_t nMaxLineLength = 256;

private:
    int32_t xReadLineEndingAt(char* buffer, int32_t max, bool lfEnds);
    bool xNextByte(char& c);
    // Gives the bytes read ahead back to the file, so its position is the reader's again.
    void xDropBlock();

    char block[512] = {};
    uint32_t nHave = 0, nAt = 0; // bytes in the block, and the next one to give
};
