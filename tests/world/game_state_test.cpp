/*
 * Checks the byte layout of the global g and what its two resets clear. Fields are written by name
 * and read back as raw bytes at fixed offsets, because the struct has to match the files byte for
 * byte. The reset tests fill memory with a pattern free of zeros, run the reset and compare with
 * zero or with a copy taken beforehand. Since g is shared by the whole program, the tests that
 * fill it clear it again at the end.
 */
#include "world/game_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "world/map_records.h"

namespace {

// Returns a copy, so the bytes taken before a reset survive it.
std::vector<unsigned char> bytesOf(const void* p, std::size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    return {b, b + n};
}

bool allZero(const void* p, std::size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i)
        if (b[i] != 0) return false;
    return true;
}

void fillPattern(void* p, std::size_t n, unsigned seed) {
    auto* b = static_cast<unsigned char*>(p);
    // The modulo gives 0 to 250 and the 1 lifts that to 1 to 251, so no byte is zero and one that
    // a reset missed shows up.
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>((i * 131 + seed) % 251 + 1);
}

} // namespace

// Fields land on the little-endian bytes the files use.
TEST(GameState, FieldsSitAtTheirFileBytes) {
    resetGameState();
    g.Side[8].nManaTotal = 0x1234;
    g.Army[999].wFlags = 0xBEEF;
    g.AiSide[7].bCityHidden[79] = 0x5A;
    g.Diplomacy[7].nBias[8] = -2;
    const auto* b = reinterpret_cast<const unsigned char*>(&g);
    // A side takes 500 bytes and this field is its last two, so the low byte is at 8 * 500 + 498 =
    // 4498.
    EXPECT_EQ(b[8 * 500 + 498], 0x34);
    EXPECT_EQ(b[8 * 500 + 499], 0x12);
    EXPECT_EQ(b[84222 + 999 * 28 + 18], 0xEF);
    EXPECT_EQ(b[84222 + 999 * 28 + 19], 0xBE);
    // The last element of the last AiSide ends the struct, so this also fixes the total size.
    EXPECT_EQ(b[sizeof g - 1], 0x5A);
    // Row 7 of 56 bytes, with the bias array at 36 and column 8 at 16. As a 16-bit value, -2 is
    // 0xFFFE, low byte first.
    EXPECT_EQ(b[145016 + 7 * 56 + 36 + 16], 0xFE);
    EXPECT_EQ(b[145016 + 7 * 56 + 36 + 17], 0xFF);
    resetGameState();
}

TEST(GameState, ResetClearsTheMapBesideG) {
    fillPattern(&gMapHeader, sizeof gMapHeader, 1);
    fillPattern(gMapCell, sizeof gMapCell, 2);
    fillPattern(&gTerrainSet, sizeof gTerrainSet, 3);
    resetGameState();
    EXPECT_TRUE(allZero(&gMapHeader, sizeof gMapHeader));
    EXPECT_TRUE(allZero(gMapCell, sizeof gMapCell));
    EXPECT_TRUE(allZero(&gTerrainSet, sizeof gTerrainSet));
}

// A new scenario keeps what the set-up chose and nothing of the game before.
TEST(GameState, ScenarioResetKeepsOnlyTheSetUp) {
    fillPattern(&g, sizeof g, 11);
    fillPattern(gMapCell, sizeof gMapCell, 12);
    const std::vector<unsigned char> before = bytesOf(&g, sizeof g);
    resetGameStateForScenario();

    // The nine sides of 500 bytes open the struct, which makes up the 4500 compared here.
    EXPECT_EQ(bytesOf(&g.Side, sizeof g.Side),
              std::vector<unsigned char>(before.begin(), before.begin() + 4500));
    EXPECT_EQ(0, std::memcmp(&g.Options, before.data() + offsetof(GameRec, Options), sizeof g.Options));
    EXPECT_EQ(0,
              std::memcmp(g.szPassword, before.data() + offsetof(GameRec, szPassword), sizeof g.szPassword));
    EXPECT_EQ(0, std::memcmp(&g.nCampaignScenario, before.data() + offsetof(GameRec, nCampaignScenario), 2));
    EXPECT_EQ(g.bRandomMap, before[offsetof(GameRec, bRandomMap)]);
    EXPECT_EQ(g.bTutorial, before[offsetof(GameRec, bTutorial)]);

    // From here on the pattern must be gone, from single flags as well as from whole tables.
    EXPECT_EQ(g.nArrival, 0);
    EXPECT_TRUE(allZero(g.Arrival, sizeof g.Arrival));
    EXPECT_EQ(g.bManaShort, 0);
    EXPECT_EQ(g.bNoMoveAnim, 0);
    EXPECT_TRUE(allZero(g.AiSide, sizeof g.AiSide));
    EXPECT_TRUE(allZero(g.Army, sizeof g.Army));
    EXPECT_EQ(g.byUnused22467, 0);
    EXPECT_TRUE(allZero(gMapCell, sizeof gMapCell));
    resetGameState();
}
