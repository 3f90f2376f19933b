#pragma once
// The new side dialog (window 80) of the set-up page: a side's name and its army picture set, a
// side profile "PGS\<name>.PGS" listed by the name inside it; New writes a default profile.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t kNewSideWindow = 80;
inline constexpr int32_t kNewSideList = 680; // its id on the dialog stack
inline constexpr int kSideProfileSize = 228;

using SideProfileBytes = std::array<uint8_t, kSideProfileSize>;

// A new profile of that name: the standard sides' eight army types, four allies, three specials,
// the extra ship and four hero classes.
SideProfileBytes defaultSideProfile(const char* name);
// Writes the default profile to "PGS\<name>.PGS", the name made a plain file name first; false
// (nothing written) for a name of spaces only or when the file cannot be written.
bool createSideProfile(const char* name);

// A profile file and the name stored in it (terminated); files that do not read whole are left out.
struct SideProfileRow {
    std::string sFile; // "NAME.PGS"
    std::string sName;
};
std::vector<SideProfileRow> listSideProfiles();

void newSideOpen(int16_t side);
