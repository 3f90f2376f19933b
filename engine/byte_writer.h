// Little-endian values appended to, or written into, a file image being built: the writers of the
// engine's file formats share them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

inline void xPut16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void xPut32(std::vector<uint8_t>& out, uint32_t v) {
    xPut16(out, v & 0xFFFF);
    xPut16(out, v >> 16);
}

// A four-character code such as "RIFF".
inline void xPutId(std::vector<uint8_t>& out, const char* id) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(id[i]));
}

inline void xSet16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

inline void xSet32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    xSet16(out, at, v & 0xFFFF);
    xSet16(out, at + 2, v >> 16);
}
