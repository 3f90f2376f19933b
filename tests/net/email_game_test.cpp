// Play by e-mail without windows: the turn registry's two files, the side passwords, the checks of
// a received turn file and the text files left for the players.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/text_table.h"
#include "net/email_game.h"
#include "net/email_registry.h"
#include "net/email_send.h"
#include "net/email_turn_file.h"
#include "net/game_results.h"
#include "tests/support/temp_folder.h"
#include "tests/world/game_builder.h"
#include "world/save_game.h"
#include "world/save_image.h"

namespace {

// Plays e-mail turns through files in a temporary game folder and compares what the calls leave in
// DATA, PICTS and EMAIL. Counters are bumped in two registry files at once. Turn files are written
// by msgSaveGame from the global game state and come back through readEmailTurnInfo, whose result
// feeds the password check; an accepted password then reaches the game through gPbemOpening and
// storePbemPassword. Tests therefore set the game name, number and side in the globals before they
// save. The text tests also need the built game data, because their wording comes from the text
// table.
constexpr const char* kReg = "DATA\\DRV3.REG";
// The game's paths use backslashes, while the tests reach the same files through the folder with
// forward slashes. Naming one path lets readRegistryCounter look at a single file, where
// readEmailCounter weighs both.
constexpr const char* kPicts = "PICTS\\PICTS.DAT";

class EmailGame : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* f : {"DATA", "PICTS", "EMAIL", "SAVES"}) folder.makeFolders(f);
        testgame::build();
        gSaveHeader.nMode = SAVE_MODE_EMAIL;
        testgame::setText(g.szEmailGame, "Duel");
        g.dwEmailGameId = 77;
        // Side 1 must be a person's, or a turn file with that side to move would be refused.
        g.Side[1].nController = kControllerPerson;
        // A global outlives a test, so an opening armed earlier is cleared here.
        gPbemOpening = {};
    }
    // Copies the record out, because the string's bytes need not be aligned for the struct. There
    // is no bounds check: callers first assert that the file holds index + 1 whole records.
    static EmailRegistryRec record(const std::string& bytes, std::size_t index) {
        EmailRegistryRec r{};
        std::memcpy(&r, bytes.data() + index * sizeof r, sizeof r);
        return r;
    }
    TempGameFolder folder;
};

TEST_F(EmailGame, TheRegistryCountsInBothFilesAndTheLargerWins) {
    // The last argument picks the counter, 0 for nCountA and 1 for nCountB. Side 1 of game 77 thus
    // reaches 2 and 1.
    bumpEmailCounter("Duel", 77, 1, 0);
    bumpEmailCounter("Duel", 77, 1, 0);
    bumpEmailCounter("Duel", 77, 1, 1);
    bumpEmailCounter("Duel", 78, 1, 0); // another game of that name: a record of its own
    EXPECT_EQ(readEmailCounter("Duel", 77, 1, 0), 2);
    EXPECT_EQ(readEmailCounter("Duel", 77, 1, 1), 1);
    EXPECT_EQ(readEmailCounter("duel", 77, 1, 0), 0) << "names match with their case";
    EXPECT_EQ(readEmailCounter("Duel", 78, 1, 0), 1);
    EXPECT_EQ(folder.read("DATA/DRV3.REG"), folder.read("PICTS/PICTS.DAT"));
    // Two records of 48 bytes: the three bumps of game 77 share one and game 78 has the other.
    EXPECT_EQ(folder.read("DATA/DRV3.REG").size(), 96u);
    // The last bump was for game 78, so the row holds its 1 and not the 2 of game 77, although g
    // is game 77.
    EXPECT_EQ(g.nEmailCodeA[1], 1) << "the game's own row follows the last bump";

    // Removing one file lowers nothing, and the next bump writes it again with the counts so far.
    std::filesystem::remove(folder.host("DATA/DRV3.REG"));
    EXPECT_EQ(readEmailCounter("Duel", 77, 1, 0), 2);
    // The row still holds the counts of game 78, so it is put back to the 2 and 1 of game 77
    // before the bump.
    g.nEmailCodeA[1] = 2;
    g.nEmailCodeB[1] = 1;
    bumpEmailCounter("Duel", 77, 1, 0);
    EXPECT_EQ(readRegistryCounter(kReg, "Duel", 77, 1, 0), 3);
    // The recreated file also has the counter that was not bumped, so the whole record was
    // restored.
    EXPECT_EQ(readRegistryCounter(kReg, "Duel", 77, 1, 1), 1);
    EXPECT_EQ(readRegistryCounter(kPicts, "Duel", 77, 1, 0), 3);
}

TEST_F(EmailGame, ARegistryRecordIsWrittenWholeAndAGarbledTailCountsAsTheEnd) {
    writeRegistryCounter(kReg, "ABCDEFGHI", 5, 2, 0, 4); // nine characters fit the field
    std::string bytes = folder.read("DATA/DRV3.REG");
    ASSERT_EQ(bytes.size(), 48u);
    EXPECT_STREQ(record(bytes, 0).szGame, "ABCDEFGHI");
    folder.write("DATA/DRV3.REG", bytes + std::string(20, 'x'));
    EXPECT_EQ(readRegistryCounter(kReg, "ABCDEFGHI", 5, 2, 0), 4);
    // Four 'x' bytes read as a number are 0x78787878, so this asks for the very record the tail
    // would spell if it were taken for one.
    EXPECT_EQ(readRegistryCounter(kReg, "xxxxxxxxxxx", 0x78787878, 2, 0), 0);

    ASSERT_TRUE(writeRegistryCounter(kReg, "Other", 6, 3, 1, 9));
    bytes = folder.read("DATA/DRV3.REG");
    // 48 + 48 bytes; appending after the tail would have given 116.
    ASSERT_EQ(bytes.size(), 96u) << "the new record takes the garbled tail's place";
    // Counts are indexed by side, here side 2 with counter 0; the record below has side 3 with
    // counter 1.
    EXPECT_EQ(record(bytes, 0).nCountA[2], 4) << "the first record is untouched";
    EXPECT_EQ(record(bytes, 1).nCountB[3], 9);
    ASSERT_TRUE(writeRegistryCounter(kReg, "ABCDEFGHI", 5, 2, 0, 5));
    EXPECT_EQ(folder.read("DATA/DRV3.REG").size(), 96u) << "an update rewrites its record in place";
    EXPECT_EQ(readRegistryCounter(kReg, "ABCDEFGHI", 5, 2, 0), 5);
    EXPECT_EQ(readRegistryCounter(kReg, "Other", 6, 3, 1), 9);
    // Sides run from 0 to 7; the values just outside must be refused before they index the count
    // arrays.
    for (int16_t side : {-1, 8}) EXPECT_FALSE(writeRegistryCounter(kReg, "Other", 6, side, 0, 1));
}

TEST_F(EmailGame, APasswordDigestIsSaltedByGameAndSideAndNeverLooksEmpty) {
    PasswordDigest a, b;
    // An empty password succeeds and gives the empty digest, which is how a side without a
    // password is told apart.
    ASSERT_TRUE(makePasswordDigest("", "Duel", 77, 0, a));
    EXPECT_TRUE(a.empty()) << "no password";
    ASSERT_TRUE(makePasswordDigest("secret", "Duel", 77, 0, a));
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.bytes), 6).find("secret"), std::string::npos);
    // Each case but the first changes one input of the digest in a, so a mismatch is due to that
    // input alone.
    const struct {
        const char* what;
        const char* password;
        const char* game;
        uint32_t number;
        int16_t side;
        bool same;
    } cases[] = {
        {"the same password again", "secret", "Duel", 77, 0, true},
        {"another password", "Secret", "Duel", 77, 0, false},
        {"another side", "secret", "Duel", 77, 1, false},
        {"another game number", "secret", "Duel", 78, 0, false},
        {"another game name", "secret", "Duet", 77, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(makePasswordDigest(c.password, c.game, c.number, c.side, b));
        EXPECT_EQ(a == b, c.same);
    }
}

// The turn file is read through the save reader; the side to move and the stored digest come from
// its checked parse, and only a typed password of that side opens it.
TEST_F(EmailGame, AReceivedTurnOpensOnlyWithItsSidesPassword) {
    PasswordDigest stored;
    ASSERT_TRUE(makePasswordDigest("oak", "Duel", 77, 1, stored));
    // The digest goes into the game before the save, since the file can only carry what the
    // globals hold at that moment.
    std::memcpy(g.szPassword[1], stored.bytes, sizeof stored.bytes);
    // This is the side to move that the reader must report as info.nSide.
    gTurnSequencer.nSide = 1;
    ASSERT_TRUE(msgSaveGame("Duel_P1_T3", 0));
    EmailTurnInfo info;
    std::string why;
    ASSERT_TRUE(readEmailTurnInfo("Duel_P1_T3", info, why)) << why;
    EXPECT_EQ(info.nSide, 1);
    EXPECT_STREQ(info.szGame, "Duel");
    PasswordDigest typed;
    EXPECT_TRUE(emailPasswordAccepts(info, "oak", typed));
    EXPECT_EQ(typed, stored);
    for (const char* wrong : {"", "Oak", "oak "})
        EXPECT_FALSE(emailPasswordAccepts(info, wrong, typed)) << wrong;

    // The first turn of a side has no password: anything opens it and becomes the side's password.
    std::memset(g.szPassword[1], 0, sizeof g.szPassword[1]);
    // Saving under the same name replaces the first file, so the next read finds no stored digest.
    ASSERT_TRUE(msgSaveGame("Duel_P1_T3", 0));
    ASSERT_TRUE(readEmailTurnInfo("Duel_P1_T3", info, why)) << why;
    EXPECT_TRUE(info.stored.empty());
    // With nothing stored, typed still receives the digest of "elm", which is then kept as the
    // side's password.
    EXPECT_TRUE(emailPasswordAccepts(info, "elm", typed));
    // Armed with the game's name and number, the side and the digest, which storePbemPassword uses
    // for the load that follows.
    gPbemOpening = {true, "Duel", 77, 1, typed};
    g.nCurSide = 1;
    storePbemPassword();
    EXPECT_EQ(std::memcmp(g.szPassword[1], typed.bytes, 16), 0);
    EXPECT_FALSE(gPbemOpening.bArmed) << "used once";
    // A load the window did not ask for keeps what the file holds.
    std::memset(g.szPassword[1], 0, sizeof g.szPassword[1]);
    // The opening was disarmed by the first call, so this one must leave the cleared password as
    // it is.
    storePbemPassword();
    EXPECT_EQ(g.szPassword[1][0], 0);
}

TEST_F(EmailGame, ABrokenTurnFileIsRefusedWithItsReasonAndNothingChanges) {
    gTurnSequencer.nSide = 1;
    ASSERT_TRUE(msgSaveGame("Good", 0));
    const std::string good = folder.read("EMAIL/Good.EML");
    // Overwrites bytes in a copy of the good file without changing its length, so the later fields
    // keep their offsets.
    const auto patched = [&](std::size_t at, const std::string& bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    // Adds up the blocks that precede the game record in a save; a change in the save layout has
    // to be followed here, or the patches hit other fields.
    const std::size_t gAt = sizeof(SaveHeaderRec) + 9 + 12 + sizeof(MapHeaderRec) +
                            sizeof(MapCell) * kMapMaxCells + sizeof(TerrainSetRec);
    const std::size_t sideAt = gAt + sizeof(GameRec) + offsetof(TurnSequencer, nSide);
    std::string flipped = good;
    // Flips a bit in the high byte of the little-endian side: 1 becomes 0x4001, or 16385, far
    // beyond the sides.
    flipped[sideAt + 1] = static_cast<char>(flipped[sideAt + 1] ^ 0x40);
    // The saver accepts this name, so the file is whole and only the reader's check of the name
    // can refuse it. The usual name is put back afterwards.
    testgame::setText(g.szEmailGame, "a/b");
    ASSERT_TRUE(msgSaveGame("Slash", 0));
    testgame::setText(g.szEmailGame, "Duel");
    gSaveHeader.nMode = SAVE_MODE_SINGLE;
    ASSERT_TRUE(msgSaveGame("Single", 0));
    // A single-player save goes to SAVES as .SAV, so it is copied to where the e-mail reader
    // looks.
    folder.write("EMAIL/Single.EML", folder.read("SAVES/Single.SAV"));
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"cut short", good.substr(0, good.size() / 2), ""},
        {"a side index out of range", flipped, "side"},
        {"a side not in the game to move", patched(sideAt, std::string("\2\0", 2)), "no person's side"},
        {"a game name with a path in it", folder.read("EMAIL/Slash.EML"), "not a plain file name"},
        {"no e-mail game", folder.read("EMAIL/Single.EML"), "not a turn of an e-mail game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.write("EMAIL/Bad.EML", c.bytes);
        EmailTurnInfo info;
        std::string why;
        EXPECT_FALSE(readEmailTurnInfo("Bad", info, why));
        EXPECT_FALSE(why.empty());
        // An empty reason is found in any string, so the file cut short only has to give some
        // reason.
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_EQ(folder.read("EMAIL/Bad.EML"), c.bytes);
        // A refused file must not create a registry either.
        EXPECT_FALSE(folder.exists("DATA/DRV3.REG"));
    }
}

TEST_F(EmailGame, TheTurnFileNameIsAPlainFileNameWhateverTheGameIsCalled) {
    char name[40];
    testgame::setText(g.szEmailGame, "..\\x/y");
    makePbemFileName(2, 14, name, sizeof name);
    // Both dots, the backslash and the slash each become an underscore, which leaves "___x_y"
    // before the side and turn.
    EXPECT_STREQ(name, "___x_y_P2_T14");
    std::memset(g.szEmailGame, 'Z', sizeof g.szEmailGame); // no terminator in the field
    makePbemFileName(0, 1, name, sizeof name);
    // Eight letters are taken; reading on to a terminator would run into the fields behind the
    // name.
    EXPECT_STREQ(name, "ZZZZZZZZ_P0_T1");
}

class EmailTexts : public EmailGame {
protected:
    void SetUp() override {
        EmailGame::SetUp();
        // A fatal failure in SetUp keeps the test body from running without its data.
        ASSERT_TRUE(copyBuiltGameFolder(folder));
        folder.makeFolders("EMAIL");
        // Must follow the copy, since the table is loaded from the files just placed in the
        // folder.
        gTextTable.xLoad();
    }
};

TEST_F(EmailTexts, TheInstructionsHaveEveryLineEvenWithoutAName) {
    testgame::setText(g.szPlayerName[1], "Mira");
    testgame::setText(g.szEmailAddr[1], "mira@example.org");
    for (bool named : {true, false}) {
        SCOPED_TRACE(named ? "named" : "no name");
        // Clears the name and address for the second round, where their lines must stay as empty
        // lines.
        if (!named) std::memset(g.szPlayerName[1], 0, 32), std::memset(g.szEmailAddr[1], 0, 64);
        // Both rounds write the same file, so the exact comparison also shows that the text is
        // replaced, not appended.
        pbemSendOpen(1, "Duel_P1_T2");
        const std::string expected = std::string(gTextTable.xGetString(148, 0)) + "\r\n\r\n" +
                                     gTextTable.xGetString(148, 1) + "\r\n" + gTextTable.xGetString(148, 2) +
                                     "\r\n\r\n" + (named ? "Mira" : "") + "\r\n" +
                                     (named ? "mira@example.org" : "") + "\r\n\r\n" +
                                     gTextTable.xGetString(148, 3) + "\r\n\r\nEMail \\ Duel_P1_T2.EML\r\n";
        EXPECT_EQ(folder.read("EMAIL/Duel_P1_T2.TXT"), expected);
    }
}

// Two sides of equal score share the second place: the second has no number, the next is third.
TEST_F(EmailTexts, TheResultsRankTheSidesAndShareEqualPlaces) {
    for (int16_t s : {2, 3}) {
        g.Side[s].bInGame = g.Side[s].bAlive = 1;
        g.Side[s].nController = 0;
        testgame::setText(g.Side[s].szName, s == 2 ? "Cair" : "Dol");
    }
    g.nCity = 0; // no city counts: the scores are the gold's
    // By gold the order is side 1 with 300, sides 2 and 3 with 200 each, then side 0 with 100.
    const int32_t gold[4] = {100, 300, 200, 200};
    for (int16_t s = 0; s < 4; ++s) g.Side[s].nGold = gold[s];
    testgame::setText(g.szPlayerName[0], "Ann");
    testgame::setText(g.szEmailAddr[0], "ann@example.org");
    testgame::setText(g.szPlayerName[1], "Bo");
    g.nVictoryCond = 3;
    g.nLimitKind = 0;
    g.nLimitValue = 20;
    const std::vector<GameResultRow> rows = rankGameResults();
    ASSERT_EQ(rows.size(), 4u);
    // Place 0 marks a side that shares the place above it. Side 0 gets 4 because three sides stand
    // before it.
    const int16_t sides[4] = {1, 2, 3, 0}, places[4] = {1, 2, 0, 4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i].nSide, sides[i]) << i;
        EXPECT_EQ(rows[i].nPlace, places[i]) << i;
    }
    const std::vector<std::string> lines = gameResultLines(rows);
    // Counted from the end, so the ranking is found however many lines precede it.
    const std::vector<std::string> tail(lines.end() - 6, lines.end());
    EXPECT_EQ(lines[4], "   Ann <ann@example.org>") << "only a side with an address is listed";
    // Side 1 has a name but no address, so the list stops after one player.
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[7], "The game ended after 20 turns.");
    EXPECT_EQ(tail[1].substr(0, 11), "1. Borun (B");
    EXPECT_EQ(tail[2].substr(0, 14), "2. Cair (the c");
    // Three blanks stand where the number would be, which keeps the names in line.
    EXPECT_EQ(tail[3].substr(0, 9), "   Dol (t");
    EXPECT_EQ(tail[4].substr(0, 11), "4. Avel (An");
    EXPECT_EQ(tail[5], "");
}

} // namespace
