/*
 * Turns a side's password into a fixed-size digest that can be stored and compared, and wipes
 * typed text. The salt is computed from the game and side instead of being drawn at random, so the
 * same input gives the same digest again and no salt has to be stored.
 */
#include "net/email_password.h"

#include <sodium.h>

#include <cstring>

namespace {

// Moderate limits: a turn opens well within a second on a modest machine.
constexpr unsigned long long kOpsLimit = 2;
constexpr std::size_t kMemLimit = std::size_t{16} * 1024 * 1024;

void makeSalt(const char* game, uint32_t number, int16_t side,
              unsigned char (&salt)[crypto_pwhash_SALTBYTES]) {
    static constexpr unsigned char kTag[8] = {'D', 'V', '3', ' ', 't', 'u', 'r', 'n'};
    // Tag 8 bytes, name 12, number 4 and side 1 fill 25 of the 32; the other 7 must stay zero for
    // the salt to be repeatable. Changing this layout or the limits above makes stored digests
    // stop matching.
    unsigned char input[32] = {};
    std::memcpy(input, kTag, sizeof kTag);
    std::strncpy(reinterpret_cast<char*>(input) + 8, game ? game : "", 12);
    std::memcpy(input + 20, &number, sizeof number);
    input[24] = static_cast<unsigned char>(side);
    crypto_generichash(salt, sizeof salt, input, sizeof input, nullptr, 0);
}

} // namespace

static_assert(crypto_pwhash_SALTBYTES == 16 && crypto_pwhash_BYTES_MIN <= kPasswordDigestBytes);

bool makePasswordDigest(const char* password, const char* game, uint32_t number, int16_t side,
                        PasswordDigest& out) {
    // An empty digest with true means no password; with false it means the hash failed.
    out = {};
    if (!password || !*password) return true;
    if (sodium_init() < 0) return false;
    unsigned char salt[crypto_pwhash_SALTBYTES];
    makeSalt(game, number, side, salt);
    if (crypto_pwhash(out.bytes, sizeof out.bytes, password, std::strlen(password), salt, kOpsLimit,
                      kMemLimit, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        out = {};
        return false;
    }
    if (out.bytes[0] == 0) out.bytes[0] = 1; // 0 is kept for "no password"
    return true;
}

void wipePassword(char* text, unsigned size) {
    if (text) sodium_memzero(text, size);
}
