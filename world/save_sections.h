#pragma once
// The blocks of a saved game that belong to the folders above the world. Each owner registers its
// block's writer and reader at start-up; the save walks the slots in the order the file holds them
// (after the turn sequencer: the map view, the mini-map; after the turn history: the turn time
// left), and the layout (each block's size, which games have it) stays the save's. A slot nobody
// registered is written as zeros of its size and skipped on load.

#include <cstdint>

class xcFile;

enum SaveSlot : uint8_t {
    kSaveSlotMapView,      // 44 bytes, every file
    kSaveSlotStrategicMap, // 16 bytes, every file
    kSaveSlotTurnTime,     // 4 bytes, games with a turn time limit
    kSaveSlots
};

struct SaveSection {
    // Writes exactly the slot's bytes; mode is the save header's (an e-mail turn shows its reader
    // something else).
    void (*write)(xcFile& file, uint16_t mode) = nullptr;
    // Reads the block from the file at its offset, once the game is in memory. Null: the save's
    // image reads it (the turn time left goes to the loaded game's screen).
    void (*read)(xcFile& file) = nullptr;
};

void registerSaveSection(SaveSlot slot, const SaveSection& section);
const SaveSection& saveSection(SaveSlot slot);
