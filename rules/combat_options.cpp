/*
 * Holds the combat display settings and converts them between fields, the 13-byte file image and
 * the speed settings message. Both directions of the message go through the byte image, so the
 * layout in toBytes and fromBytes must stay in step. Whatever comes in from outside passes through
 * fromBytes, which clamps it.
 */
#include "rules/combat_options.h"

#include <algorithm>
#include <cstring>

#include "engine/control_calls.h"
#include "engine/file.h"
#include "world/game_messages.h"
#include "world/game_state.h"

CombatOptions gCombatOptions;

namespace {

constexpr const char* kCombatFile = "DATA\\COMBAT.DAT";

bool hostOrAlone() {
    return xGetNetPlayerIndex() == 0;
}

bool human(int16_t side) {
    return side >= 0 && side < kSides && g.Side[side].nController == kControllerPerson;
}

// Words are stored low byte first on every machine: 0x0102 becomes 02 01.
void putWord(uint8_t* at, uint16_t w) {
    at[0] = static_cast<uint8_t>(w & 0xFF);
    at[1] = static_cast<uint8_t>(w >> 8);
}
uint16_t getWord(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

} // namespace

// The fields are unsigned, so only the upper limits need enforcing.
void CombatOptions::clampValues() {
    nStartPause = std::min(nStartPause, kCombatPauseMax);
    nEndPause = std::min(nEndPause, kCombatPauseMax);
    nEventDelay = std::min(nEventDelay, kCombatDelayMax);
}

void CombatOptions::toBytes(uint8_t (&out)[kCombatFileSize]) const {
    // This order is the file's bytes 0-6; the three words follow at 7, 9 and 11, unaligned, hence
    // putWord.
    const uint8_t flags[7] = {bFlag0,
                              bShowHumanHuman,
                              bShowHumanComputer,
                              bShowHumanNeutral,
                              bShowComputerHuman,
                              bShowComputerComputer,
                              bShowComputerNeutral};
    std::memcpy(out, flags, sizeof flags);
    putWord(out + 7, nStartPause);
    putWord(out + 9, nEndPause);
    putWord(out + 11, nEventDelay);
}

void CombatOptions::fromBytes(const uint8_t (&in)[kCombatFileSize]) {
    bFlag0 = in[0];
    bShowHumanHuman = in[1];
    bShowHumanComputer = in[2];
    bShowHumanNeutral = in[3];
    bShowComputerHuman = in[4];
    bShowComputerComputer = in[5];
    bShowComputerNeutral = in[6];
    nStartPause = getWord(in + 7);
    nEndPause = getWord(in + 9);
    nEventDelay = getWord(in + 11);
    clampValues();
}

bool CombatOptions::load() {
    if (!hostOrAlone()) return false;
    xcFile file;
    if (!file.xOpen(kCombatFile, xcFile::kRead, 0)) return false;
    uint8_t bytes[kCombatFileSize] = {};
    const uint32_t read = file.xRead(bytes, sizeof bytes);
    // Both sizes are compared because a longer file would still fill the 13-byte buffer and pass
    // the first test alone.
    const bool whole = read == sizeof bytes && file.xGetSize() == sizeof bytes;
    file.xClose();
    if (!whole) return false;
    fromBytes(bytes);
    return true;
}

bool CombatOptions::save() const {
    if (!hostOrAlone()) return false;
    uint8_t bytes[kCombatFileSize];
    toBytes(bytes);
    return xWriteFileAtomic(kCombatFile, 0, bytes, sizeof bytes);
}

bool CombatOptions::shouldShow(int16_t attackerSide, int16_t defenderSide) const {
    const bool humanAttacker = human(attackerSide);
    // Tested before the defender's controller, so a neutral defender never counts as human or
    // computer. An attacker that is not a person uses the computer's flags.
    if (defenderSide >= kPlayingSides) return (humanAttacker ? bShowHumanNeutral : bShowComputerNeutral) != 0;
    const bool humanDefender = human(defenderSide);
    if (!humanAttacker) return (humanDefender ? bShowComputerHuman : bShowComputerComputer) != 0;
    return (humanDefender ? bShowHumanHuman : bShowHumanComputer) != 0;
}

void CombatOptions::toSpeedSettings(SpeedSettingsMsg& msg) const {
    uint8_t bytes[kCombatFileSize];
    toBytes(bytes);
    // Byte 0, bFlag0, is not sent.
    std::memcpy(msg.abCombat, bytes + 1, sizeof msg.abCombat);
    msg.wCombat[0] = nStartPause;
    msg.wCombat[1] = nEndPause;
    msg.wCombat[2] = nEventDelay;
}

void CombatOptions::fromSpeedSettings(const SpeedSettingsMsg& msg) {
    uint8_t bytes[kCombatFileSize];
    // Starting from the current image keeps this machine's own bFlag0; the message then overwrites
    // bytes 1-12.
    toBytes(bytes);
    std::memcpy(bytes + 1, msg.abCombat, sizeof msg.abCombat);
    putWord(bytes + 7, msg.wCombat[0]);
    putWord(bytes + 9, msg.wCombat[1]);
    putWord(bytes + 11, msg.wCombat[2]);
    fromBytes(bytes);
}
