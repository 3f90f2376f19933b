#pragma once
// Saving the running game to one file and loading it back.

#include <cstddef>
#include <cstdint>

enum LoadKind : uint16_t {
    LOAD_KIND_SINGLE = 0,  // "SAVES\"
    LOAD_KIND_EMAIL = 1,   // "EMAIL\", an e-mail turn file
    LOAD_KIND_NETWORK = 2, // "NETSAVES\", every machine its own copy
};

#pragma pack(push, 1)
struct SaveGameMsg { // MSG_SAVE_GAME
    char szName[40];
    uint8_t bFlag; // a campaign save made between two scenarios
};
struct LoadGameMsg { // MSG_LOAD_GAME
    char szName[40];
    uint16_t nKind; // LoadKind
};
#pragma pack(pop)
static_assert(sizeof(SaveGameMsg) == 41);
static_assert(sizeof(LoadGameMsg) == 42);

// Longest name part of a save's file name, so that the name and ".SAV" fit SaveHeaderRec.szFile.
inline constexpr std::size_t kMaxSaveBaseName = 35;

// Writes the game under the cleaned name into the folder of its kind (single and campaign games
// "SAVES\%s.SAV", e-mail "EMAIL\%s.EML", network "NETSAVES\%s.SAV"). The file is written whole
// into a temporary file of its own beside the old one and replaces it only when complete and
// flushed. Only then do the header's name, file name and saved flag change; a failure is reported
// to the player and returns false, with the reason in lastGameFileError().
bool msgSaveGame(const char* name, uint8_t flag);
// A network game's autosave "NETSAVES\%s.SAV" of the name, whatever the kind of game; the game in
// memory keeps its own name, so the next autosave's name is made from it again.
bool saveNetAutosave(const char* name);

// Replaces the running game by the saved one of that kind. The whole file is read and checked
// first; a file that cannot be read or does not check out is refused with a message and changes
// nothing (the reason, which block, count or index, is also in lastGameFileError()). A loaded game
// is as ready to play as a new one: the main screen's views laid out and the movement started.
// True when the game was loaded.
bool msgLoadGame(const char* name, uint16_t kind);

// The path a save of that kind and name lives at, with the name cleaned and cut as msgSaveGame
// does: "SAVES\name.SAV" and so on.
void saveFilePath(uint16_t kind, const char* name, char* out, std::size_t size);
