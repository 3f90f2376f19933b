/*
 * Saves and loads games in a temporary folder and checks that a load either restores everything or
 * changes nothing. A test builds a game, saves it, alters the globals or the bytes of the file,
 * loads it and compares snapshots of the global blocks. Since saving itself updates the save
 * header, the reference snapshot is taken after the save. The history and area files live on disk,
 * outside the snapshot, and are compared separately. Further cases cover failed writes, two
 * processes sharing one folder and a table of damaged files.
 */
#include "world/save_game.h"

#include "engine/bitmap_list.h"
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "engine/application.h"
#include "engine/bitmap_list.h"
#include "engine/debug_log.h"
#include "engine/dice.h"
#include "engine/net_session.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "tests/support/scenario_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/world/game_builder.h"
#include "tests/world/save_game_fixture.h"
#include "world/save_image.h"
#include "world/scenario_load_services.h"
#include "world/scenario_loader.h"

namespace {

// The length is passed explicitly, so zero bytes inside a block do not end the string.
std::string bytesOf(const void* p, std::size_t n) {
    return std::string(static_cast<const char*>(p), n);
}

// Everything a save holds, as bytes, to compare a game before and after a round trip.
struct Snapshot {
    std::string header, gfx, scenario, mapHeader, cells, terrain, game, sequencer, events, campaign;
    static Snapshot take() {
        return {bytesOf(&gSaveHeader, sizeof gSaveHeader),
                bytesOf(gGfxSet, sizeof gGfxSet),
                bytesOf(gScenario, sizeof gScenario),
                bytesOf(&gMapHeader, sizeof gMapHeader),
                bytesOf(gMapCell, sizeof gMapCell),
                bytesOf(&gTerrainSet, sizeof gTerrainSet),
                bytesOf(&g, sizeof g),
                bytesOf(&gTurnSequencer, sizeof gTurnSequencer),
                bytesOf(gHistoryEvent, sizeof gHistoryEvent),
                bytesOf(&gCampaignState, sizeof gCampaignState)};
    }
    // Compares every block byte by byte, padding included, so a difference in a field no other
    // check reads still counts.
    bool operator==(const Snapshot&) const = default;
};

TEST_F(SaveGameTest, RoundTripRestoresEveryBlockAndTheHistory) {
    play();
    const std::string history = file("HISTORY.DAT");
    ASSERT_EQ(history.size(), 72u + 4u);
    ASSERT_TRUE(msgSaveGame("First Game", 0));
    const Snapshot saved = Snapshot::take();
    const std::string save = file("SAVES/First Game.SAV");
    EXPECT_EQ(save.size(), kSaveBaseBytes + history.size());
    EXPECT_EQ(std::string(gSaveHeader.szFile), "First Game.SAV");
    EXPECT_EQ(gSaveHeader.bSaved, 1);

    // A map of another size, another seed and no history file: whatever the load fails to restore
    // now differs from the snapshot.
    testgame::build({12, 10, 1, 1});
    gSaveHeader.dwSeed = 99;
    std::filesystem::remove(folder.host("HISTORY.DAT"));
    ASSERT_TRUE(msgLoadGame("First Game", LOAD_KIND_SINGLE));
    EXPECT_EQ(Snapshot::take(), saved);
    EXPECT_EQ(file("HISTORY.DAT"), history);
    // Saved again, the view blocks and everything else come out as they went in.
    std::filesystem::remove(folder.host("SAVES/First Game.SAV"));
    ASSERT_TRUE(msgSaveGame("First Game", 0));
    EXPECT_TRUE(file("SAVES/First Game.SAV") == save);
}

// g goes into the file raw at its offset and comes back raw: bytes no check reads (type records,
// names, reserved and unused bytes, computer-player notes) travel untouched.
TEST_F(SaveGameTest, GameBlockIsStoredAndLoadedByteForByte) {
    auto fill = [](void* p, std::size_t n, unsigned seed) {
        auto* b = static_cast<unsigned char*>(p);
        // Values run from 1 to 251 and are never 0, so a byte lost as zero shows up. With seed 1,
        // bytes 0, 1 and 2 become 2, 133 and 13. The text fields filled this way have no
        // terminator, so they must travel as raw bytes.
        for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>((i * 131 + seed) % 251 + 1);
    };
    fill(g.ArmyType, sizeof g.ArmyType, 1);
    fill(g.HeroClass, sizeof g.HeroClass, 2);
    fill(g.Hero[5].szName, sizeof g.Hero[5].szName, 3);
    fill(g.AiSide[3].nCityRole, sizeof g.AiSide[3].nCityRole * 6, 4);
    fill(g.szPassword, sizeof g.szPassword, 5);
    g.byUnused151447 = 0xA5;
    g.byUnused152235 = 0x5A;
    for (AiSideRec& rec : g.AiSide) rec.bInit = 1; // else the loaded game's graph build sets them up
    ASSERT_TRUE(msgSaveGame("Raw", 0));
    const std::string game = bytesOf(&g, sizeof g);
    const std::string save = file("SAVES/Raw.SAV");
    // The offset is the sum behind kGameAt: 88 + 9 + 12 + 18 + 204800 + 2710 = 207,637. The size
    // is asserted first because compare throws when its start lies past the end of the string.
    ASSERT_GE(save.size(), 207637 + sizeof g);
    EXPECT_TRUE(save.compare(207637, sizeof g, game) == 0) << "g lies raw at offset 207,637";

    resetGameState();
    // Flipping the lowest bit gives a different seed whatever the old one was, so the loader sees
    // another game in memory.
    gSaveHeader.dwSeed ^= 1;
    ASSERT_TRUE(msgLoadGame("Raw", LOAD_KIND_SINGLE));
    const std::string loaded = bytesOf(&g, sizeof g);
    ASSERT_EQ(loaded.size(), game.size());
    // Going byte by byte names the first offset that differs, which can be traced to a member of
    // g. The size check above keeps the index in range.
    for (std::size_t i = 0; i < game.size(); ++i) ASSERT_EQ(loaded[i], game[i]) << "byte " << i << " of g";
}

// A game as the scenario loader leaves it passes every check of the reader.
TEST_F(SaveGameTest, LoadedScenarioRoundTrips) {
    gScreenWidth = 640;
    ScenarioFixture fx;
    prepareScenario(fx);
    xSetRandomSeed(1234);
    ASSERT_EQ(loadScenario(), 1);
    FakeRules::uninstall();
    g.Side[0].nGold += 250;
    for (int i = 1; i < g.nArmy; ++i)
        if (armyInUse(g.Army[i])) g.Army[i].nX = static_cast<int16_t>(g.Army[i].nX + 1);
    ASSERT_TRUE(msgSaveGame("Fixture", 0));
    const Snapshot saved = Snapshot::take();
    // Saving leaves the game in memory, so without this change a load that did nothing could still
    // match the snapshot.
    g.Side[0].nGold = 0;
    gSaveHeader.dwSeed ^= 1; // another game in memory: the pictures are bound again
    ASSERT_TRUE(msgLoadGame("Fixture", LOAD_KIND_SINGLE));
    EXPECT_TRUE(Snapshot::take() == saved);
}

// Whichever way a game is loaded, it is as ready to play as a new one: with no main screen up yet
// its views are laid out, and the movement starts (the host's movement timer, no reserved cells).
TEST_F(SaveGameTest, EveryLoadStartsTheMovement) {
    // Static because the lambda below captures nothing and could not reach an ordinary local. It
    // is set back to 0 before each load, so every case counts its own starts.
    static int started = 0;
    const ScenarioLoadServices saved = gScenarioLoadServices;
    gScenarioLoadServices.startMovement = [] { ++started; };
    const struct {
        const char* what;
        uint16_t mode, kind;
        bool sameGame;
        int players;
    } cases[] = {
        {"another game", SAVE_MODE_SINGLE, LOAD_KIND_SINGLE, false, 1},
        {"the same game", SAVE_MODE_SINGLE, LOAD_KIND_SINGLE, true, 1},
        {"an e-mail turn", SAVE_MODE_EMAIL, LOAD_KIND_EMAIL, false, 1},
        {"a network game", SAVE_MODE_NETWORK, LOAD_KIND_NETWORK, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testgame::build();
        gSaveHeader.nMode = c.mode;
        ASSERT_TRUE(msgSaveGame("Ready", 0));
        // The seed tells the loader whether the game in memory is the one in the file. Leaving it
        // alone covers the path for the same game, which must start the movement too.
        if (!c.sameGame) gSaveHeader.dwSeed ^= 1;
        gNet.nPlayers = static_cast<int16_t>(c.players);
        started = 0;
        EXPECT_TRUE(msgLoadGame("Ready", c.kind));
        // Back to one player at once, so the network case does not leak into whatever runs next.
        gNet.nPlayers = 1;
        EXPECT_EQ(started, 1);
    }
    gScenarioLoadServices = saved;
}

TEST_F(SaveGameTest, CampaignSaveCarriesTheCampaignBlocks) {
    gSaveHeader.nMode = SAVE_MODE_CAMPAIGN;
    testgame::setText(gCampaign, "QUEST");
    testgame::setText(g.szCampaign, "QUEST");
    auto* state = reinterpret_cast<unsigned char*>(&gCampaignState);
    // Each byte holds its index modulo 256, so a shifted or cut block does not match.
    for (std::size_t i = 0; i < sizeof gCampaignState; ++i) state[i] = static_cast<unsigned char>(i);
    ASSERT_TRUE(msgSaveGame("Camp", 1));
    // The campaign blocks add 2,276 bytes to the base size. There is no history here, so nothing
    // else adds to it.
    EXPECT_EQ(file("SAVES/Camp.SAV").size(), kSaveBaseBytes + 2276);
    const Snapshot saved = Snapshot::take();
    std::memset(&gCampaignState, 0, sizeof gCampaignState);
    ASSERT_TRUE(msgLoadGame("Camp", LOAD_KIND_SINGLE));
    EXPECT_EQ(Snapshot::take(), saved);
    EXPECT_EQ(gSaveHeader.bCampaign, 1);
}

TEST_F(SaveGameTest, NetworkAutosaveNamesTheFileButKeepsTheGameName) {
    gSaveHeader.nMode = SAVE_MODE_NETWORK;
    testgame::setText(gSaveHeader.szGame, "Battle");
    ASSERT_TRUE(msgSaveGame("Battle_7", 0));
    EXPECT_STREQ(gSaveHeader.szGame, "Battle");
    const std::string save = file("NETSAVES/Battle_7.SAV");
    ASSERT_EQ(save.size(), kSaveBaseBytes);
    // c_str() stops at the first zero byte, so this reads the text at the very start of the file.
    // It is the name passed to the save, while the header in memory still says Battle.
    EXPECT_STREQ(save.c_str(), "Battle_7");

    // With another name in memory, the Battle found after the load must come from loading the
    // file, although the file begins with Battle_7.
    testgame::setText(gSaveHeader.szGame, "Other");
    ASSERT_TRUE(msgLoadGame("Battle_7", LOAD_KIND_NETWORK));
    EXPECT_STREQ(gSaveHeader.szGame, "Battle");
}

TEST_F(SaveGameTest, LongNameKeepsTheFileNameAndTheCreatedFileAlike) {
    // The 39 characters are cut twice, to different lengths: kMaxSaveBaseName for the file and 31
    // for the game's name. The load succeeds with the full name because it arrives at the same
    // file name as the save.
    const std::string name(39, 'N');
    ASSERT_TRUE(msgSaveGame(name.c_str(), 0));
    const std::string base(kMaxSaveBaseName, 'N');
    EXPECT_EQ(std::string(gSaveHeader.szFile), base + ".SAV");
    EXPECT_TRUE(folder.exists("SAVES/" + base + ".SAV"));
    EXPECT_EQ(std::string(gSaveHeader.szGame), std::string(31, 'N'));
    EXPECT_TRUE(msgLoadGame(name.c_str(), LOAD_KIND_SINGLE));
}

TEST_F(SaveGameTest, FailedWriteReportsAndKeepsTheOldFile) {
    ASSERT_TRUE(msgSaveGame("Keep", 0));
    const std::string before = file("SAVES/Keep.SAV");
    const SaveHeaderRec header = gSaveHeader;
    // The game now differs from the file, so a write that got through despite the fault would
    // change the bytes compared below.
    g.Side[0].nGold = 999;

    xcDebugCapture log;
    xDebugSettings settings = xGetDebugSettings();
    settings.nLevelLimit = 1;
    xSetDebugSettings(settings);
    platform::setWriteFaultForTest(true);
    EXPECT_FALSE(msgSaveGame("Keep", 0));
    platform::setWriteFaultForTest(false);
    EXPECT_NE(log.xText().find("could not be saved"), std::string::npos);
    EXPECT_EQ(file("SAVES/Keep.SAV"), before);

    // A folder that cannot take the file: the game is not marked saved under the new name.
    gSaveHeader.bSaved = 0;
    std::filesystem::remove_all(folder.host("SAVES"));
    // A plain file now has the folder's name, so no path below it can be created.
    folder.write("SAVES", "not a folder");
    EXPECT_FALSE(msgSaveGame("Fresh", 0));
    EXPECT_EQ(gSaveHeader.bSaved, 0);
    EXPECT_STREQ(gSaveHeader.szGame, header.szGame);
    xResetDebugSettings();
    for (const auto& entry : std::filesystem::directory_iterator(folder.root()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << "no temporary file is left";
}

// Two processes saving one game in one folder at once, as a host and a joiner on one machine do:
// whenever one looks, the save is one of the two whole files.
TEST_F(SaveGameTest, TwoMachinesSavingInOneFolderNeverLeaveACutSave) {
    constexpr int kRounds = 12;
    // The child starts with a copy of the built game, and its different gold makes the two
    // processes write different contents to the same path.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        g.Side[0].nGold = 111;
        bool ok = true;
        // The save stands before && ok, so it runs in every round even after an earlier one
        // failed.
        for (int i = 0; i < kRounds; ++i) ok = msgSaveGame("Shared", 0) && ok;
        // _exit ends the child without running destructors or the rest of the test program. A
        // normal return would let it tear down the folder the parent is still using.
        _exit(ok ? 0 : 1);
    }
    int loadable = 0;
    for (int i = 0; i < kRounds; ++i) {
        EXPECT_TRUE(msgSaveGame("Shared", 0));
        // The file read here may be the parent's or the child's, so the test asks only that it is
        // complete and passes the reader's checks.
        const std::string bytes = file("SAVES/Shared.SAV");
        std::string why;
        if (readSaveImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), why))
            ++loadable;
        else
            ADD_FAILURE() << "round " << i << ": " << why;
    }
    int status = 0;
    // The child must have finished before the folder is counted, as a save still under way could
    // have a temporary file there.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(loadable, kRounds);
    ASSERT_TRUE(msgLoadGame("Shared", LOAD_KIND_SINGLE));
    EXPECT_EQ(platform::findEntries("SAVES\\*").size(), 1u) << "no temporary file is left";
}

// Offsets inside a non-campaign save of the built game.
constexpr std::size_t kMapHeaderAt = 88 + 9 + 12;
constexpr std::size_t kGameAt = kMapHeaderAt + 18 + 204800 + 2710;
constexpr std::size_t kSequencerAt = kGameAt + sizeof(GameRec);
// Holds the history's length as 4 bytes, which the last two damage cases overwrite.
constexpr std::size_t kHistoryAt = kSequencerAt + 62 + 44 + 16;

// Overwrites sizeof(T) bytes in place, so at + sizeof(T) must lie within the string. Copying with
// memcpy allows odd offsets such as 109. Callers name T explicitly: a plain 81 would be deduced as
// int and overwrite the next field as well.
template <typename T>
void poke(std::string& bytes, std::size_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
}

// One way to spoil a good save, with the text the refusal must log. Checking the text shows that
// the intended rule refused the file and not some other one.
struct Damage {
    const char* what;
    void (*apply)(std::string& bytes);
    const char* reason; // part of the message
};

// Each entry starts from a valid save and breaks one rule, often by one step: a map width of 129,
// 1001 armies, 41 items. The capital entry adds no offset for the side table, so it relies on Side
// being the first member of GameRec.
const Damage kDamages[] = {
    {"short", [](std::string& b) { b.resize(b.size() - 1); }, "short"},
    {"header only", [](std::string& b) { b.resize(88); }, "shorter"},
    {"longer", [](std::string& b) { b += "x"; }, "longer"},
    {"unknown kind", [](std::string& b) { poke<uint16_t>(b, 72, 9); }, "kind of game"},
    {"too many cities", [](std::string& b) { poke<int16_t>(b, kGameAt + offsetof(GameRec, nCity), 81); },
     "cities"},
    {"army count past the table",
     [](std::string& b) { poke<int16_t>(b, kGameAt + offsetof(GameRec, nArmy), 1001); }, "army count"},
    {"too many items", [](std::string& b) { poke<int16_t>(b, kGameAt + offsetof(GameRec, nItem), 41); },
     "items"},
    {"map wider than the table", [](std::string& b) { poke<int16_t>(b, kMapHeaderAt, 129); }, "map of"},
    {"stride not a power of two", [](std::string& b) { poke<int16_t>(b, kMapHeaderAt + 4, 24); }, "map of"},
    {"capital past the cities",
     [](std::string& b) { poke<int16_t>(b, kGameAt + offsetof(SideRec, nCapital), 4); }, "capital"},
    {"current side past the sides",
     [](std::string& b) { poke<int16_t>(b, kGameAt + offsetof(GameRec, nCurSide), 12); }, "current side"},
    {"hero index past the heroes",
     [](std::string& b) {
         const std::size_t state =
             kGameAt + offsetof(GameRec, Army) + sizeof(ArmyRec) + offsetof(ArmyRec, wState);
         uint16_t w;
         std::memcpy(&w, b.data() + state, 2);
         // The hero index sits in bits 8 to 13 of wState. They are cleared first, then 50 is put
         // in as 0x3200, and the other bits stay as they were.
         poke<uint16_t>(b, state, static_cast<uint16_t>((w & ~0x3F00) | (50 << 8)));
     },
     "hero"},
    {"army side past the sides",
     [](std::string& b) {
         const std::size_t type =
             kGameAt + offsetof(GameRec, Army) + 2 * sizeof(ArmyRec) + offsetof(ArmyRec, wType);
         uint16_t w;
         std::memcpy(&w, b.data() + type, 2);
         // Four bits starting at bit 5 hold the side. Since 15 sets all four, OR gives 15 whatever
         // was there and no clearing is needed.
         poke<uint16_t>(b, type, static_cast<uint16_t>(w | (15 << 5)));
     },
     "side"},
    {"item carried by no hero",
     [](std::string& b) {
         // Item 0 is the first record of its table, so no record size is added to the offset.
         poke<int16_t>(b, kGameAt + offsetof(GameRec, Item) + offsetof(ItemRec, nHolder), 40);
     },
     "item 0"},
    {"production past the army types",
     [](std::string& b) {
         poke<int8_t>(b, kGameAt + offsetof(GameRec, City) + offsetof(CityRec, nCurSlot), 16);
     },
     "army type"},
    {"turn order past the sides", [](std::string& b) { poke<int16_t>(b, kSequencerAt + 2, 9); },
     "turn order"},
    {"huge history", [](std::string& b) { poke<uint32_t>(b, kHistoryAt, 0xFFFFFFF0u); }, "turn history"},
    {"history past the end", [](std::string& b) { poke<uint32_t>(b, kHistoryAt, 1000); }, "turn history"},
};

TEST_F(SaveGameTest, DamagedSavesAreRefusedAndChangeNothing) {
    ASSERT_TRUE(msgSaveGame("Good", 0));
    const std::string good = file("SAVES/Good.SAV");
    // The game in memory differs from the saved one, so any block a refused load had already
    // copied would show in the snapshot.
    testgame::build({12, 10, 2, 3});
    g.Side[0].nGold = 77;
    std::filesystem::remove(folder.host("HISTORY.DAT"));
    ASSERT_TRUE(appendHistoryRecord());
    const Snapshot before = Snapshot::take();
    const std::string history = file("HISTORY.DAT");

    xDebugSettings settings = xGetDebugSettings();
    settings.nLevelLimit = 1;
    xSetDebugSettings(settings);
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.what);
        // Every case damages a fresh copy, so the faults do not add up.
        std::string bytes = good;
        d.apply(bytes);
        folder.write("SAVES/Bad.SAV", bytes);
        // A new capture for each case keeps an earlier message from satisfying this one.
        xcDebugCapture log;
        EXPECT_FALSE(msgLoadGame("Bad", LOAD_KIND_SINGLE));
        EXPECT_NE(log.xText().find(d.reason), std::string::npos) << log.xText();
        EXPECT_TRUE(Snapshot::take() == before);
        EXPECT_EQ(file("HISTORY.DAT"), history);
    }
    xcDebugCapture log;
    EXPECT_FALSE(msgLoadGame("Missing", LOAD_KIND_SINGLE));
    EXPECT_NE(log.xText().find("cannot be opened"), std::string::npos);
    xResetDebugSettings();
}

// Saves hold maps to the scenario loader's rule: the stride's padding is no part of the map, a
// cell inside it is checked.
TEST_F(SaveGameTest, MapCellsFollowTheLoadersRule) {
    testgame::build({12, 10, 2, 3}); // a stride of 16: columns 12-15 are padding
    // Row 3, column 13 is cell (3 << 4) + 13 = 61. The width is 12, so the odd values here and in
    // row 4, column 15 lie in the padding and the load accepts them.
    cellFeature.set(gMapCell[(3 << gMapHeader.nShift) + 13], 7);
    cellOwner.set(gMapCell[(4 << gMapHeader.nShift) + 15], 15);
    ASSERT_TRUE(msgSaveGame("Padded", 0));
    EXPECT_TRUE(msgLoadGame("Padded", LOAD_KIND_SINGLE));

    // This is the last column and last row of the 12 by 10 map, so it is still checked. Saving
    // accepts the bad owner; the rule is applied when the game is loaded.
    cellOwner.set(*mapCellAt(11, 9), 9);
    ASSERT_TRUE(msgSaveGame("Owned", 0));
    xDebugSettings settings = xGetDebugSettings();
    settings.nLevelLimit = 1;
    xSetDebugSettings(settings);
    xcDebugCapture log;
    EXPECT_FALSE(msgLoadGame("Owned", LOAD_KIND_SINGLE));
    xResetDebugSettings();
    EXPECT_NE(log.xText().find("map cell 11, 9 has an owner past the sides"), std::string::npos)
        << log.xText();
}

TEST_F(SaveGameTest, RandomMapCarriesItsAreaFileCapped) {
    g.bRandomMap = 1;
    std::string area(3 * 34, 'a');
    folder.write("AREA.DAT", area);
    ASSERT_TRUE(msgSaveGame("Random", 0));
    std::string save = file("SAVES/Random.SAV");
    // The area file follows the base block as a 4-byte length and its bytes, here 4 + 102.
    EXPECT_EQ(save.size(), kSaveBaseBytes + 4 + area.size());
    std::filesystem::remove(folder.host("AREA.DAT"));
    ASSERT_TRUE(msgLoadGame("Random", LOAD_KIND_SINGLE));
    EXPECT_EQ(file("AREA.DAT"), area);

    // A game on a scenario's own map leaves the working folder's AREA.DAT alone.
    g.bRandomMap = 0;
    ASSERT_TRUE(msgSaveGame("Fixed", 0));
    ASSERT_TRUE(msgLoadGame("Fixed", LOAD_KIND_SINGLE));
    EXPECT_EQ(file("AREA.DAT"), area);

    poke<uint32_t>(save, kSaveBaseBytes, 255 * 34 + 1);
    // The cap is 255 * 34 = 8,670 bytes and this area has 8,671. The file is resized to agree with
    // the stated length, so the cap and not a short file is what refuses it.
    save.resize(kSaveBaseBytes + 4 + 255 * 34 + 1, 'a');
    folder.write("SAVES/Huge.SAV", save);
    EXPECT_FALSE(msgLoadGame("Huge", LOAD_KIND_SINGLE));
}

} // namespace
