/*
 * Builds a container in memory: a list writer packs controls, the container writer appends each
 * chunk's header and data to one body, and xBuild puts the magic in front. Bytes are copied during
 * each call, so the caller's buffers need not outlive it. Only xSave touches the disk.
 */
#include "engine/res_writer.h"

#include "engine/window_template.h"
#include "platform/file_system.h"

#include <cstring>

namespace {
void append(std::vector<uint8_t>& out, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    out.insert(out.end(), p, p + size);
}
} // namespace

bool xcControlListWriter::xAdd(uint32_t type, const void* record, uint32_t size) {
    int32_t expected = xControlRecordSize(type);
    // The negative test comes before the cast, which would turn it into a large size. No length is
    // stored per control, so a record of the wrong size would shift every type word after it.
    if (expected < 0 || static_cast<uint32_t>(expected) != size) return false;
    append(data, &type, sizeof type);
    if (size) append(data, record, size);
    ++dwCount;
    return true;
}

void xcResWriter::xAddChunk(uint32_t type, uint32_t id, uint32_t count, uint32_t recordSize, const void* data,
                            uint32_t length) {
    xcChunkHeader h{type, id, count, recordSize, length};
    append(body, &h, sizeof h);
    if (length) append(body, data, length);
}

void xcResWriter::xAddControlList(int32_t listId, const xcControlListWriter& list) {
    // The record size is 0 because controls differ in size; the count and total length describe
    // the list.
    xAddChunk(xk_CHUNK_CONTROLLIST, static_cast<uint32_t>(listId), list.xCount(), 0, list.xData().data(),
              static_cast<uint32_t>(list.xData().size()));
}

std::vector<uint8_t> xcResWriter::xBuild() const {
    std::vector<uint8_t> out(kResMagicSize + body.size());
    std::memcpy(out.data(), kResMagic, kResMagicSize);
    if (!body.empty()) std::memcpy(out.data() + kResMagicSize, body.data(), body.size());
    return out;
}

bool xcResWriter::xSave(const std::string& path) const {
    return platform::writeFileAtomic(path, xBuild());
}
