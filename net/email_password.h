#pragma once
// Side passwords of e-mail games. The mailed file holds, in a side's 16-byte password field, a
// slow salted one-way digest of the password (Argon2id), never the password itself; the salt comes
// from the game's name and number and the side, so equal passwords differ between sides and games.
// A first byte of 0 means the side has no password yet. Whoever opens the side's first turn
// chooses it: without a server nothing better can be had, and the file itself can still be edited.

#include <cstdint>

inline constexpr int kPasswordDigestBytes = 16;
inline constexpr int kMaxPasswordLength = 31;

struct PasswordDigest {
    uint8_t bytes[kPasswordDigestBytes] = {};
    bool empty() const { return bytes[0] == 0; }
    bool operator==(const PasswordDigest&) const = default;
};

// The digest of the password for the side of the game; empty for an empty password, and empty
// when the hash cannot be computed (then no password can be checked, which the caller reports).
bool makePasswordDigest(const char* password, const char* game, uint32_t number, int16_t side,
                        PasswordDigest& out);
// Overwrites a typed password so that no copy outlives its window.
void wipePassword(char* text, unsigned size);
