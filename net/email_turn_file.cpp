/*
 * Loads a received turn into memory, has the save reader parse it and reduces the image to the few
 * values the password step needs. Mode, game name and side to move are checked in that order
 * before a value is copied out, and each check that fails here leaves its reason in the caller's
 * string. The password test later works on the reduced record alone.
 */
#include "net/email_turn_file.h"

#include <cstring>
#include <vector>

#include "engine/file.h"
#include "world/file_names.h"
#include "world/file_record_io.h"
#include "world/save_game.h"
#include "world/save_header.h"
#include "world/save_image.h"

namespace {

bool readAll(const char* path, std::vector<uint8_t>& bytes, std::string& why) {
    xcFile file;
    if (!file.xOpen(path, xcFile::kRead, 0)) {
        why = "the file cannot be opened";
        return false;
    }
    // Tested before the buffer is resized, so an oversized file causes no allocation of its
    // length.
    const uint32_t size = file.xGetSize();
    if (size > kMaxSaveBytes) {
        why = "the file is larger than any saved game";
        return false;
    }
    bytes.resize(size);
    if (file.xRead(bytes.data(), size) != size) {
        why = "the file could not be read";
        return false;
    }
    return true;
}

} // namespace

bool readEmailTurnInfo(const char* name, EmailTurnInfo& out, std::string& why) {
    out = {};
    char path[64];
    saveFilePath(LOAD_KIND_EMAIL, name, path, sizeof path);
    std::vector<uint8_t> bytes;
    if (!readAll(path, bytes, why)) return false;
    // A null image means the reader refused the bytes; the && below keeps it from being
    // dereferenced.
    const std::unique_ptr<SaveImage> image = readSaveImage(bytes.data(), bytes.size(), why);
    return image && emailTurnInfoOf(*image, out, why);
}

bool emailTurnInfoOf(const SaveImage& image, EmailTurnInfo& out, std::string& why) {
    out = {};
    if (image.header.nMode != SAVE_MODE_EMAIL) {
        why = "it is not a turn of an e-mail game";
        return false;
    }
    char game[sizeof out.szGame];
    copyField(game, image.game.szEmailGame);
    char clean[sizeof game];
    // A copy is sanitised and compared with the original: if sanitising changes anything, the turn
    // is refused instead of being taken under another name.
    std::memcpy(clean, game, sizeof clean);
    sanitiseFileName(clean, sizeof clean);
    if (!game[0] || std::strcmp(game, clean) != 0) {
        why = "its game name is not a plain file name";
        return false;
    }
    const uint16_t side = image.sequencer.currentSide();
    // Must come before Side[side] is read, since the number comes from the file.
    if (side >= kPlayingSides) {
        why = "the side to move is out of range";
        return false;
    }
    const SideRec& s = image.game.Side[side];
    if (!s.bInGame || !s.bAlive || s.nController != kControllerPerson) {
        why = "the side to move is no person's side in play";
        return false;
    }
    // Nothing fails from here on, so the caller gets either a full record or the defaults set on
    // entry.
    std::memcpy(out.szGame, game, sizeof out.szGame);
    out.dwGame = image.game.dwEmailGameId;
    out.nSide = static_cast<int16_t>(side);
    out.nTurn = image.sequencer.nTurn;
    out.nPos = image.sequencer.nPos;
    std::memcpy(out.stored.bytes, image.game.szPassword[side], sizeof out.stored.bytes);
    if (out.stored.empty()) out.stored = {};
    return true;
}

// The digest covers the game's name and id and the side as well as the typed text. It is made
// before the comparison, so the caller receives it on a mismatch too. A side with no digest stored
// accepts whatever text yields one.
bool emailPasswordAccepts(const EmailTurnInfo& info, const char* typed, PasswordDigest& digest) {
    if (!makePasswordDigest(typed, info.szGame, info.dwGame, info.nSide, digest)) return false;
    return info.stored.empty() || digest == info.stored;
}
