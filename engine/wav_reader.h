// The RIFF WAVE reader of the digital sound: the format chunk, then the "data" chunk read in pieces.
// Every size a file gives is bounded by the file itself: a chunk that claims more than its parent
// holds is cut to what is there, so nothing is allocated or read beyond the file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Results besides 0.
enum : int32_t {
    xk_WAV_NO_MEMORY = 57344,   // the format copy cannot be allocated
    xk_WAV_CANNOT_OPEN = 57600, // the file cannot be opened
    xk_WAV_NOT_WAVE = 57601,    // not a RIFF WAVE file, or a bad or missing format or data chunk
    xk_WAV_BAD_FORMAT = 57602,  // the format cannot be read
    xk_WAV_DATA_SHORT = 57603,  // the file ends before the data it promised
};

// The file's format (WAVEFORMATEX), with the extra bytes of formats other than PCM.
struct xWaveFormat {
    uint16_t wFormatTag = 0;
    uint16_t nChannels = 0;
    uint32_t nSamplesPerSec = 0;
    uint32_t nAvgBytesPerSec = 0;
    uint16_t nBlockAlign = 0;
    uint16_t wBitsPerSample = 0;
    std::vector<uint8_t> extra;
};

// Where the bytes come from: a game file, or memory (fuzzing, tests).
class xcRiffSource {
public:
    virtual ~xcRiffSource() = default;
    virtual uint32_t xRead(void* buffer, uint32_t count) = 0; // bytes read
    virtual bool xSeekTo(uint32_t offset) = 0;
    virtual uint32_t xSize() const = 0;
};

class xcWavReader {
public:
    // Opens and reads the format: 0, or 57600, 57601, 57602 or 57344; on failure nothing stays open.
    int32_t xOpenFile(const char* name, int32_t kind);
    int32_t xOpenMemory(const uint8_t* data, size_t size);
    // To the start of the "data" chunk, with all of it unread: 0 or 57601.
    int32_t xStartData();
    // Up to `count` bytes, never beyond the data chunk: 0, or 57603 when the file ran out first.
    int32_t xReadData(void* buffer, uint32_t count, uint32_t& got);
    void xClose();

    bool xIsOpen() const { return pSource != nullptr; }
    const xWaveFormat& xFormat() const { return format; }
    uint32_t xDataSize() const { return nDataSize; } // after xStartData
    uint32_t xDataLeft() const { return nDataLeft; }

private:
    struct Chunk {
        uint32_t start = 0; // first byte after the chunk's header
        uint32_t size = 0;  // bounded by its parent
    };
    int32_t xOpen(std::unique_ptr<xcRiffSource> source);
    int32_t xReadFormat();
    // The chunk with this id among those from `from` to `end`; false when there is none.
    bool xFind(const char id[4], uint32_t from, uint32_t end, Chunk& out);

    std::unique_ptr<xcRiffSource> pSource;
    xWaveFormat format;
    Chunk riff;
    uint32_t nDataSize = 0;
    uint32_t nDataLeft = 0;
};
