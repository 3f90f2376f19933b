#pragma once
// Writing the scenario and type files in the layouts their readers take (the data compiler and the
// test fixtures use it).

#include <cstddef>
#include <cstdint>
#include <vector>

// Writes the bytes as the file of a file kind (its folder and the folders above it are made when
// missing); false when it cannot be written.
bool writeGameFile(const char* name, int32_t kind, const void* data, std::size_t size);

// One record as the whole file.
template <typename Rec>
bool writeRecordFile(const char* name, int32_t kind, const Rec& rec) {
    return writeGameFile(name, kind, &rec, sizeof rec);
}

// A u16 count and the records, as one section of a file.
template <typename Rec>
void appendCountedSection(std::vector<uint8_t>& out, const std::vector<Rec>& records) {
    const auto count = static_cast<uint16_t>(records.size());
    const auto* c = reinterpret_cast<const uint8_t*>(&count);
    out.insert(out.end(), c, c + sizeof count);
    const auto* r = reinterpret_cast<const uint8_t*>(records.data());
    out.insert(out.end(), r, r + records.size() * sizeof(Rec));
}

// A file of one counted section (CITY.DAT, RUIN.DAT, SITE.DAT, HERO.INI, ARMY.INI, DIPLOM.INI,
// ITEM.INI).
template <typename Rec>
bool writeCountedFile(const char* name, int32_t kind, const std::vector<Rec>& records) {
    std::vector<uint8_t> bytes;
    appendCountedSection(bytes, records);
    return writeGameFile(name, kind, bytes.data(), bytes.size());
}
