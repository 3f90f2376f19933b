#pragma once
// The saved games of one kind as the load browser lists them: each row keeps the save's real file
// name beside the name it shows, so Load and Delete find the file on a case-sensitive disk.

#include <cstdint>
#include <string>
#include <vector>

enum SaveListKind : uint16_t { SAVES_SINGLE = 0, SAVES_NETWORK = 1, SAVES_EMAIL = 2 };

struct SaveRow {
    std::string shown; // the header's game name when it is the file's name ignoring case, else the file's
    std::string file;  // the file name without its extension, as the folder spells it
};

struct SaveListing {
    std::vector<SaveRow> rows; // in name order
    int selected = -1;         // the current game's save, else the first row; -1 when empty
};

// The saves of the kind that open and hold a whole header; `current` is the running game's name
// (empty when none runs).
SaveListing listSaves(uint16_t kind, const char* current);
// Deletes the row's save: its ".SAV", or for e-mail its ".EML" and ".TXT". False when nothing went.
bool deleteSave(uint16_t kind, const SaveRow& row);
// The load kind of msgLoadGame for a browser kind.
uint16_t saveLoadKind(uint16_t kind);
