/*
 * Fills g.Options from a preset table, a file or a received block, and finds out which preset the
 * block now equals. One table of bit positions serves both writing and comparing, so the two
 * cannot disagree about where a field lies. Loading prefers the file and falls back to a preset; a
 * network host then posts the result, and the message handlers store what arrives and refresh the
 * set-up page.
 */
#include "setup/game_options.h"

#include "dialogs/game_options_window.h"

#include <cstring>

#include "engine/control_calls.h"
#include "engine/file.h"
#include "rules/message_senders.h"
#include "setup/game_setup.h"
#include "world/game_state.h"
#include "world/options_records.h"

namespace {

constexpr const char* kLocalFile = "DATA\\OPTIONS.DAT";
constexpr const char* kNetworkFile = "DATA\\OPTIONS.NET";

// Where preset field k goes: a bit range of one byte of the block.
struct PresetBits {
    // A field lies within one byte, so first + width must not exceed 8.
    uint8_t offset, first, width;
};
// Entry k belongs to field[k] of a Preset, so both tables must change order together. Entry 7, {4,
// 3, 5}, is the upper five bits of byte 4: its preset value 20 is stored as 20 << 3 = 160.
constexpr PresetBits kFieldBits[20] = {
    {2, 0, 1}, {2, 1, 1}, {2, 2, 1}, {2, 4, 1}, {2, 5, 1},            // byView
    {3, 1, 1},                                                        // byTurn: random turn order
    {4, 0, 1}, {4, 3, 5},                                             // byCombat
    {5, 0, 3}, {5, 3, 3},                                             // bySetup
    {6, 0, 1}, {6, 1, 2},                                             // byNeutral
    {7, 1, 2}, {7, 3, 1}, {7, 4, 1}, {7, 5, 1}, {7, 6, 1}, {7, 7, 1}, // byRules
    {8, 0, 1}, {8, 1, 1},                                             // byRules2
};

struct Preset {
    uint8_t field[20];
    uint8_t sideA, sideB;
};
constexpr Preset kPresets[kOptionsPresets] = {
    {{0, 1, 1, 0, 0, 0, 0, 20, 1, 2, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0}, 1, 0},
    {{0, 1, 1, 0, 0, 0, 0, 20, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1}, 1, 0},
    {{0, 0, 1, 0, 0, 0, 1, 20, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1, 0},
    {{0, 0, 0, 1, 1, 0, 0, 20, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1, 0},
    {{0, 0, 0, 0, 0, 0, 1, 20, 2, 3, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1}, 2, 1},
};
constexpr uint16_t kPresetBudget = 500;

uint8_t& byteOf(OptionsRec& o, uint8_t offset) {
    return reinterpret_cast<uint8_t*>(&o)[offset];
}

unsigned fieldOf(const OptionsRec& o, const PresetBits& b) {
    const unsigned v = reinterpret_cast<const uint8_t*>(&o)[b.offset];
    return (v >> b.first) & ((1u << b.width) - 1);
}

// Replaces the field's own bits and keeps the rest of the byte; a value too wide is cut by the
// mask. For {5, 3, 3} and v = 2 the mask is 0x38 and the bits written are 0x10.
void setField(OptionsRec& o, const PresetBits& b, unsigned v) {
    const unsigned mask = ((1u << b.width) - 1) << b.first;
    uint8_t& byte = byteOf(o, b.offset);
    byte = static_cast<uint8_t>((byte & ~mask) | ((v << b.first) & mask));
}

bool networkGame() {
    return xGetNetPlayerCount() > 1;
}

// Bits a network game never keeps: one machine's view and a turn order the host alone would draw.
void clearNetworkBits() {
    optRandomTurnOrder.set(g.Options, 0);
    optHotSeatView.set(g.Options, 0);
}

// The 42 bytes of the file into g.Options; false (g.Options untouched) when it is missing or short.
bool readOptions(const char* name) {
    xcFile file;
    OptionsRec block{};
    if (!file.xOpen(name, xcFile::kRead, 0) || file.xRead(&block, sizeof block) != sizeof block) return false;
    g.Options = block;
    return true;
}

} // namespace

void applyOptionsPreset(int16_t preset) {
    if (preset < 0 || preset >= kOptionsPresets) return;
    const Preset& p = kPresets[preset];
    g.Options.nPreset = static_cast<uint8_t>(preset);
    for (int k = 0; k < 20; ++k) setField(g.Options, kFieldBits[k], p.field[k]);
    for (int s = 0; s < 8; ++s) {
        g.Options.nSideA[s] = p.sideA;
        g.Options.bSideB[s] = p.sideB;
        g.Options.nBuyBudget[s] = kPresetBudget;
    }
    if (networkGame()) clearNetworkBits();
}

// Compares the values themselves, because nPreset is not updated when a single option changes.
// Bits outside kFieldBits are ignored and do not prevent a match.
uint16_t findOptionsPreset() {
    for (int16_t n = 0; n < kOptionsPresets; ++n) {
        const Preset& p = kPresets[n];
        bool same = true;
        for (int k = 0; k < 20 && same; ++k) same = fieldOf(g.Options, kFieldBits[k]) == p.field[k];
        for (int s = 0; s < 8 && same; ++s)
            same = g.Options.nSideA[s] == p.sideA && g.Options.bSideB[s] == p.sideB &&
                   g.Options.nBuyBudget[s] == kPresetBudget;
        if (same) return static_cast<uint16_t>(n);
    }
    return kNoOptionsPreset;
}

void loadOptionsFile() {
    if (!networkGame()) {
        if (!readOptions(kLocalFile)) applyOptionsPreset(0);
        return;
    }
    if (xGetNetPlayerIndex() == 0) {
        if (!readOptions(kNetworkFile)) applyOptionsPreset(1);
        optPlayByEmail.set(g.Options, 0);
        clearNetworkBits();
        // Posted after the clearing above, so guests receive the same block the host keeps.
        postGameOptions(g.Options);
    }
    // Guests change only this flag here; their block arrives later through msgGameOptions.
    optPlayByEmail.set(g.Options, 0);
}

bool saveOptionsFile() {
    return xWriteFileAtomic(networkGame() ? kNetworkFile : kLocalFile, 0, &g.Options, sizeof g.Options);
}

void msgGameOptions(const OptionsRec& block) {
    g.Options = block;
    if (networkGame()) clearNetworkBits();
    gameSetupDataChanged();
    gameOptionsViewRefresh();
}

// A number out of range leaves the options alone, yet the page is still refilled.
void msgOptionsPreset(int16_t preset) {
    applyOptionsPreset(preset);
    gameSetupDataChanged();
}

void msgTurnTimer(int16_t halfMinutes) {
    optTurnTimer.set(g.Options, halfMinutes);
    gameSetupDataChanged();
}
