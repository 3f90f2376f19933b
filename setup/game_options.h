#pragma once
// The game options block g.Options: its five presets, the files that remember the last block
// between runs ("DATA\OPTIONS.DAT" alone, "DATA\OPTIONS.NET" in a network game) and its messages.

#include <cstdint>

struct OptionsRec;

inline constexpr int16_t kOptionsPresets = 5;
inline constexpr uint16_t kNoOptionsPreset = 0xFFFF;

// Writes preset p (0-4) into g.Options; the bits no preset sets are kept. In a network game random
// turn order and the hot-seat view are cleared afterwards.
void applyOptionsPreset(int16_t preset);
// The first preset whose every value equals g.Options, or kNoOptionsPreset.
uint16_t findOptionsPreset();
// The options of the set-up page: alone the file, else preset 0; the host of a network game its
// file, else preset 1, and sends the block to every machine; guests wait for it.
void loadOptionsFile();
// Remembers g.Options in the file of this kind of game; false when it could not be written.
bool saveOptionsFile();

void msgGameOptions(const OptionsRec& block);
void msgOptionsPreset(int16_t preset);
void msgTurnTimer(int16_t halfMinutes);
