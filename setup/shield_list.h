#pragma once
// The shield choices: each "SHIELD\*.SHI" file gives one picture of one of a shield's three layers
// (field, ordinary, charge); a side's shield names one file of each layer.

#include <cstddef>
#include <cstdint>
#include <vector>

inline constexpr int kShieldLayers = 3;
inline constexpr size_t kShieldEntriesMax = 1024; // per layer; further files are left out
inline constexpr char kShieldLayerLetter[kShieldLayers] = {'b', 'o', 'c'};

#pragma pack(push, 1)
struct ShieldFileRec {
    uint8_t nLayer;     // 0, 1 or 2
    char szPicture[49]; // the picture's name after the layer letter
};
#pragma pack(pop)
static_assert(sizeof(ShieldFileRec) == 50);

// One choice: the name a side stores ("" for a layer's empty entry) and its picture's file name
// in "SHIELD\" ("" for none).
struct ShieldEntry {
    char szName[9] = {};
    char szPicture[9] = {};
};

// A shield file's entry from its first bytes and file name; false (nothing taken) for a short file
// or a layer other than 0-2. The picture is the layer letter and at most 7 characters of the
// picture name; both names are made plain file names.
bool parseShieldFile(const void* bytes, size_t size, const char* fileName, int& layer, ShieldEntry& out);

struct ShieldLists {
    std::vector<ShieldEntry> entries[kShieldLayers];
    int16_t selected[kShieldLayers] = {};
    int16_t first[kShieldLayers] = {}; // the first of the three shown
};

// Every shield file in directory order, layers 1 and 2 after their empty entry, each layer's
// entry named by the side's current names selected and shown first.
ShieldLists loadShieldLists(const char (&current)[kShieldLayers][9]);
// The same from entries already read (the headless core of the above).
void selectShieldEntries(ShieldLists& lists, const char (&current)[kShieldLayers][9]);
