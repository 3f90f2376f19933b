// The resource container "DATA\DRV3.RES": magic "[VORN40]", then typed chunks back to back, each a
// 20-byte header {type, id, count, record size, data length} and its data. Found by a linear scan
// from the start; the first chunk with the type and id wins.
#pragma once
#include "engine/file.h"

#include <cstddef>
#include <cstdint>

inline constexpr char kResMagic[8] = {'[', 'V', 'O', 'R', 'N', '4', '0', ']'};
inline constexpr uint32_t kResMagicSize = 8;

// Chunk types; tables have id 0 and leave record 0 unused (records are indexed by what they describe).
enum : uint32_t {
    xk_CHUNK_FONTS = 1,       // 40-byte records
    xk_CHUNK_BITMAPS = 2,     // 60-byte records
    xk_CHUNK_MEDIA = 3,       // 52-byte records
    xk_CHUNK_PICTURES = 4,    // 32-byte records
    xk_CHUNK_MAINSCREENS = 5, // 32-byte templates, record = screen id
    xk_CHUNK_DIALOGS = 6,     // 32-byte templates, record = dialog id
    xk_CHUNK_CONTROLLIST = 7, // id = list id, count = controls; each a type word and its record
};

#pragma pack(push, 1)
struct xcChunkHeader {
    uint32_t dwType;
    uint32_t dwId;
    uint32_t dwCount;
    uint32_t dwRecordSize;
    uint32_t dwLength; // bytes of data after the header
};
#pragma pack(pop)
static_assert(sizeof(xcChunkHeader) == 20);
static_assert(offsetof(xcChunkHeader, dwLength) == 16);

struct xcControlListRef {
    int32_t nListId;
    uint32_t dwCount;  // controls in the list
    uint32_t dwLength; // bytes of list data; the file is positioned at its start
};

class xcResFile {
public:
    char szFileName[40];
    xcFile file;

    xcResFile();
    ~xcResFile();

    void xSetFileName(const char* name);
    // 0; 20 when the file cannot be opened for reading; 25 when it is shorter than the magic or the
    // magic differs.
    int16_t xOpen();
    void xClose();
    bool xIsOpen() const { return bOpen; }

    // True when found: the header is copied out and the file is positioned at the chunk's data.
    // A chunk whose data would pass the end of the file ends the scan: the file is damaged there.
    bool xFindChunk(uint32_t type, uint32_t id, xcChunkHeader* header);
    // Reads record `index` of chunk (type, id) whole into a buffer of bufferSize bytes. False when
    // the chunk is missing, the index is not below its count, its record size is not the caller's,
    // or the read comes up short.
    bool xReadRecord(uint32_t type, uint32_t id, uint32_t index, void* buffer, uint32_t bufferSize);
    // For a list id of 1 or more: finds chunk (7, list id), positions the file at its data.
    bool xFindControlList(int32_t listId, xcControlListRef* result);

private:
    bool bOpen = false;
    uint32_t dwFileSize = 0;
};

extern xcResFile gResFile;
