/*
 * Opens the resource container and finds chunks by walking their headers from the start on each
 * call, with no index kept. xOpen has to succeed first: it checks the magic and stores the file
 * size that bounds the walk. Finding a chunk leaves the file positioned at its data, and the
 * record and control list lookups rely on that position.
 */
#include "engine/res_file.h"

#include <cstdio>
#include <cstring>

xcResFile gResFile;

xcResFile::xcResFile() {
    xSetFileName("RESOURCE.RES");
}

xcResFile::~xcResFile() {
    xClose();
}

void xcResFile::xSetFileName(const char* name) {
    std::snprintf(szFileName, sizeof szFileName, "%s", name ? name : "");
}

int16_t xcResFile::xOpen() {
    // Drops any earlier file first, so a failed open leaves the object closed.
    xClose();
    if (!file.xOpen(szFileName, 1, 0)) return 20;
    char magic[kResMagicSize];
    if (file.xRead(magic, kResMagicSize) != kResMagicSize ||
        std::memcmp(magic, kResMagic, kResMagicSize) != 0) {
        file.xClose();
        return 25;
    }
    dwFileSize = file.xGetSize();
    bOpen = true;
    return 0;
}

void xcResFile::xClose() {
    if (bOpen) file.xClose();
    bOpen = false;
    dwFileSize = 0;
}

bool xcResFile::xFindChunk(uint32_t type, uint32_t id, xcChunkHeader* header) {
    if (!bOpen) return false;
    uint64_t pos = kResMagicSize;
    for (;;) {
        xcChunkHeader h;
        if (file.xSeek(static_cast<int32_t>(pos), 0) != pos) return false;
        if (file.xRead(&h, sizeof h) != sizeof h) return false;
        uint64_t data = pos + sizeof h;
        // Added in 64 bits, so a huge length cannot wrap round and pass.
        if (data + h.dwLength > dwFileSize) return false;
        if (h.dwType == type && h.dwId == id) {
            if (header) *header = h;
            return true;
        }
        // Moves on by at least the 20-byte header, so the walk ends even with empty chunks. A
        // chunk at 8 with 100 bytes has its data at 28 and the next header at 128.
        pos = data + h.dwLength;
    }
}

bool xcResFile::xReadRecord(uint32_t type, uint32_t id, uint32_t index, void* buffer, uint32_t bufferSize) {
    xcChunkHeader h;
    if (!xFindChunk(type, id, &h)) return false;
    // The size must match exactly, as the record is read whole into the caller's buffer.
    if (index >= h.dwCount || h.dwRecordSize != bufferSize) return false;
    uint64_t offset = static_cast<uint64_t>(index) * h.dwRecordSize;
    if (offset + h.dwRecordSize > h.dwLength) return false;
    // A relative seek of 0 reads back where xFindChunk left the file. Record 3 of a 32-byte table
    // then lies 96 bytes further on.
    uint32_t start = file.xSeek(0, 1);
    uint64_t at = start + offset;
    if (file.xSeek(static_cast<int32_t>(at), 0) != at) return false;
    return file.xRead(buffer, bufferSize) == bufferSize;
}

bool xcResFile::xFindControlList(int32_t listId, xcControlListRef* result) {
    if (listId < 1) return false;
    xcChunkHeader h;
    if (!xFindChunk(xk_CHUNK_CONTROLLIST, static_cast<uint32_t>(listId), &h)) return false;
    if (result) *result = {listId, h.dwCount, h.dwLength};
    return true;
}
