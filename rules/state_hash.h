#pragma once
// A hash of the game state every machine of a game shares: g, the map cells, the turn sequencer's
// order and turn. The dice are left out: the host alone rolls some (army advancement) and sends
// the outcome, so the others' dice stay behind until the next seed. What each machine keeps for
// itself (its current and viewed side, its view modes and display bits of the map, the tips it
// showed, its own computer players' notes and reports, neutral armies' homes) is left out too, so
// machines in step give the same hash. The dump lists the same bytes record by record, so the
// dumps of two machines diff to the first record and offset that differ.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

uint64_t gameStateHash();

// The bytes the hash is taken over, in the same order (the test build's guard compares them).
void gameStateBytes(std::string& out);
// The first record and offset where two such byte strings differ, as "name[index]@offset".
std::string gameStateDifference(const std::string& before, const std::string& after);

// Lines "name[index]@offset hex bytes", 16 bytes a line, in a fixed order.
std::vector<std::string> gameStateDump();

// One member of g as the hash sees it.
struct StateMember {
    const char* szName;
    size_t nOffset;
    size_t nElementSize;
    size_t nCount;
    bool bLocal; // this machine's own: not hashed
};
// Every member of g in record order (their sizes add up to the whole block).
const std::vector<StateMember>& gameStateMembers();
