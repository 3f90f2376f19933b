/*
 * Parses RIFF WAVE bytes through one source interface, backed by either a file or a memory block.
 * Opening drops any earlier source, checks the RIFF header and reads the format. xStartData then
 * finds the samples and xReadData consumes them, both sharing the source's position and the count
 * of bytes left. Until xStartData succeeds that count is zero, so reads deliver nothing; calling
 * it again rewinds to the first sample.
 */
#include "engine/wav_reader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/file.h"

namespace {

class xcRiffFile final : public xcRiffSource {
public:
    bool xOpen(const char* name, int32_t kind) {
        if (!file.xOpen(name, xcFile::kRead, kind)) return false;
        nSize = file.xGetSize();
        return true;
    }
    uint32_t xRead(void* buffer, uint32_t count) override { return file.xRead(buffer, count); }
    bool xSeekTo(uint32_t offset) override {
        return offset <= nSize && file.xSeek(static_cast<int32_t>(offset), 0) == offset;
    }
    uint32_t xSize() const override { return nSize; }

private:
    xcFile file;
    uint32_t nSize = 0;
};

class xcRiffMemory final : public xcRiffSource {
public:
    // Keeps the pointer without copying, so the caller's bytes must outlive the open reader.
    xcRiffMemory(const uint8_t* data, size_t size)
        : pData(data), nSize(static_cast<uint32_t>(std::min<size_t>(size, UINT32_MAX))) {}
    uint32_t xRead(void* buffer, uint32_t count) override {
        // The position never passes the size, so the subtraction cannot wrap: at 8 of 10 bytes, a
        // request for 4 gives 2.
        const uint32_t n = std::min(count, nSize - nPos);
        if (n > 0) std::memcpy(buffer, pData + nPos, n);
        nPos += n;
        return n;
    }
    bool xSeekTo(uint32_t offset) override {
        if (offset > nSize) return false;
        nPos = offset;
        return true;
    }
    uint32_t xSize() const override { return nSize; }

private:
    const uint8_t* pData;
    uint32_t nSize;
    uint32_t nPos = 0;
};

uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t le32(const uint8_t* p) {
    // The top byte is widened to unsigned first, because shifting a value of 0x80 or more by 24
    // would overflow int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

int32_t xcWavReader::xOpenFile(const char* name, int32_t kind) {
    xClose();
    auto file = std::make_unique<xcRiffFile>();
    if (!name || !file->xOpen(name, kind)) return xk_WAV_CANNOT_OPEN;
    return xOpen(std::move(file));
}

int32_t xcWavReader::xOpenMemory(const uint8_t* data, size_t size) {
    xClose();
    if (!data) return xk_WAV_CANNOT_OPEN;
    return xOpen(std::make_unique<xcRiffMemory>(data, size));
}

int32_t xcWavReader::xOpen(std::unique_ptr<xcRiffSource> source) {
    pSource = std::move(source);
    const int32_t result = xReadFormat();
    // A failure partway may leave some format fields filled; closing resets them along with the
    // source.
    if (result != 0) xClose();
    return result;
}

void xcWavReader::xClose() {
    pSource.reset();
    format = xWaveFormat{};
    riff = Chunk{};
    nDataSize = nDataLeft = 0;
}

bool xcWavReader::xFind(const char id[4], uint32_t from, uint32_t end, Chunk& out) {
    // 64 bits wide, so that adding a header or a chunk size near the 4 GB limit cannot wrap and
    // restart the walk.
    uint64_t pos = from;
    while (pos + 8 <= end) {
        uint8_t header[8];
        if (!pSource->xSeekTo(static_cast<uint32_t>(pos)) || pSource->xRead(header, 8) != 8) return false;
        const uint32_t start = static_cast<uint32_t>(pos + 8);
        // The loop condition guarantees that start is at most end, so the room left is never
        // negative.
        const uint32_t size = std::min(le32(header + 4), end - start);
        if (std::memcmp(header, id, 4) == 0) {
            out = Chunk{start, size};
            return true;
        }
        // A 5-byte chunk whose header is at 12 starts at 20, and the next header is at 26.
        pos = uint64_t{start} + size + (size & 1); // chunks are padded to even sizes
    }
    return false;
}

int32_t xcWavReader::xReadFormat() {
    const uint32_t fileSize = pSource->xSize();
    uint8_t head[12];
    if (fileSize < 12 || pSource->xRead(head, 12) != 12 || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return xk_WAV_NOT_WAVE;
    // The RIFF size counts from byte 8, so a 100-byte file claiming 1000 is cut to 92.
    riff = Chunk{8, std::min(le32(head + 4), fileSize - 8)};
    // The "WAVE" id takes the first 4 of these bytes, and the chunk searches start after it.
    if (riff.size < 4) return xk_WAV_NOT_WAVE;
    Chunk fmt;
    if (!xFind("fmt ", riff.start + 4, riff.start + riff.size, fmt) || fmt.size < 16) return xk_WAV_NOT_WAVE;
    uint8_t pcm[16];
    if (!pSource->xSeekTo(fmt.start) || pSource->xRead(pcm, 16) != 16) return xk_WAV_BAD_FORMAT;
    format.wFormatTag = le16(pcm);
    format.nChannels = le16(pcm + 2);
    format.nSamplesPerSec = le32(pcm + 4);
    format.nAvgBytesPerSec = le32(pcm + 8);
    format.nBlockAlign = le16(pcm + 12);
    format.wBitsPerSample = le16(pcm + 14);
    // PCM needs only the 16 bytes; anything further in its format chunk is ignored and extra stays
    // empty.
    if (format.wFormatTag == 1) return 0;
    uint8_t extraSize[2];
    // Continues right after the 16 bytes just read, so no seek is needed.
    if (fmt.size < 18 || pSource->xRead(extraSize, 2) != 2) return xk_WAV_BAD_FORMAT;
    const uint16_t extra = le16(extraSize);
    // The extra bytes must lie inside the format chunk, which lies inside the file.
    if (extra > fmt.size - 18) return xk_WAV_BAD_FORMAT;
    try {
        format.extra.resize(extra);
    } catch (const std::bad_alloc&) {
        return xk_WAV_NO_MEMORY;
    }
    if (extra > 0 && pSource->xRead(format.extra.data(), extra) != extra) return xk_WAV_BAD_FORMAT;
    return 0;
}

int32_t xcWavReader::xStartData() {
    nDataSize = nDataLeft = 0;
    if (!pSource) return xk_WAV_CANNOT_OPEN;
    Chunk data;
    if (!xFind("data", riff.start + 4, riff.start + riff.size, data) || !pSource->xSeekTo(data.start))
        return xk_WAV_NOT_WAVE;
    nDataSize = nDataLeft = data.size;
    return 0;
}

int32_t xcWavReader::xReadData(void* buffer, uint32_t count, uint32_t& got) {
    got = 0;
    if (!pSource || !buffer) return xk_WAV_CANNOT_OPEN;
    const uint32_t want = std::min(count, nDataLeft);
    got = want > 0 ? pSource->xRead(buffer, want) : 0;
    // Only bytes that arrived are deducted. Once none are left, a call returns 0 with got at 0,
    // which is how the end shows.
    nDataLeft -= got;
    return got < want ? xk_WAV_DATA_SHORT : 0;
}
