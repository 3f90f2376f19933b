#pragma once
// The senders' shared packing helpers (for the sender files only).

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "rules/message_senders.h"

template <typename T>
void postRecord(int16_t id, const T& payload) {
    postMessage(id, &payload, static_cast<int>(sizeof payload));
}

inline void postBare(int16_t id) {
    postMessage(id, nullptr, 0);
}

inline void postWord(int16_t id, int16_t value) {
    postRecord(id, ValueMsg{static_cast<uint16_t>(value)});
}

inline void postWords(int16_t id, int16_t a, int16_t b) {
    postRecord(id, SideValueMsg{static_cast<uint16_t>(a), static_cast<uint16_t>(b)});
}

// The empty flush right after a message, then whatever the others have sent meanwhile.
inline void postFlush() {
    postBare(MSG_FLUSH);
    pollNetwork();
}

// At most N - 1 characters of the text, terminated, the rest of the field zeros; null is empty.
template <std::size_t N>
void copyText(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    if (text) std::memcpy(field, text, strnlen(text, N - 1));
}
