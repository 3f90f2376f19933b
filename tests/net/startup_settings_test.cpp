// The start-up window's settings files.
#include "net/startup_settings.h"

#include "engine/application.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

// The mode is matched at the start of the file's text, and whatever matches none of the three, a
// missing or empty file included, reads as the 640 choice. Each row gets its own folder, so no
// file from the row before is left to be read.
TEST(StartupSettings, ScreenChoiceReadsTheModeAtTheStart) {
    struct Case {
        std::optional<std::string> file;
        uint16_t choice;
    };
    // "102 768 8" must not pass as a shortened 1024, and "1280 1024 8" has 1024 in it but not at
    // its start, so both fall back to 640.
    const Case cases[] = {
        {std::nullopt, kScreenChoice640}, {"640 480 8 ", kScreenChoice640},
        {"800 600 8 ", kScreenChoice800}, {"1024 768 8", kScreenChoice1024},
        {"102 768 8", kScreenChoice640},  {"1280 1024 8", kScreenChoice640},
        {"", kScreenChoice640},
    };
    for (const Case& c : cases) {
        TempGameFolder folder;
        if (c.file) folder.write("SCREEN.INI", *c.file);
        EXPECT_EQ(readScreenChoice(), c.choice) << c.file.value_or("(no file)");
    }
}

TEST(StartupSettings, WritingTheScreenChoiceReReadsIt) {
    TempGameFolder folder;
    // The file goes in with CRLF line ends and comes out with bare LF: only the first line is
    // replaced, while the window line is carried over.
    folder.write("SCREEN.INI", "640 480 8\r\nwindow\r\n");
    ASSERT_TRUE(writeScreenChoice(kScreenChoice1024));
    EXPECT_EQ(folder.read("SCREEN.INI"), "1024 768 8 \nwindow\n") << "a windowed setting is kept";
    // Nothing calls readScreenChoice before these checks, so the write itself must have refreshed
    // the globals.
    EXPECT_EQ(gScreenWidth, 1024);
    EXPECT_EQ(gScreenHeight, 768);
    EXPECT_EQ(gScreenWindowed, 1);

    ASSERT_TRUE(writeScreenChoice(kScreenChoice800));
    EXPECT_EQ(readScreenChoice(), kScreenChoice800);
    EXPECT_EQ(gScreenWidth, 800);
    EXPECT_FALSE(writeScreenChoice(3));

    // With no second line to keep, the result is the mode alone, with its trailing space and no
    // line end.
    folder.write("SCREEN.INI", "");
    ASSERT_TRUE(writeScreenChoice(kScreenChoice640));
    EXPECT_EQ(folder.read("SCREEN.INI"), "640 480 8 ");
}

TEST(StartupSettings, VideoChoiceRoundTrips) {
    TempGameFolder folder;
    EXPECT_EQ(readVideoChoice(), 2) << "no file: full videos";
    for (uint16_t choice : {0, 1, 2}) {
        ASSERT_TRUE(writeVideoChoice(choice));
        // The file holds one digit and a space, so choice 1 gives "1 ".
        EXPECT_EQ(folder.read("VIDEO.INI"), std::string(1, static_cast<char>('0' + choice)) + " ");
        EXPECT_EQ(readVideoChoice(), choice);
    }
    EXPECT_FALSE(writeVideoChoice(3));
    folder.write("VIDEO.INI", "x");
    EXPECT_EQ(readVideoChoice(), 2);
}

TEST(StartupSettings, NetIniLosesOnlyItsLineEnds) {
    struct Case {
        std::optional<std::string> file;
        std::string game, player;
    };
    // The names are lines two and three. A missing line gives the default, but an empty one stays
    // empty. The 300-letter name is cut to leave room for the terminator, and the rest of its line
    // is dropped, so Anna is still found on the third.
    const Case cases[] = {
        {std::nullopt, "Your Game", "Your Name"},
        {"NET\nHarbour\nAnna\n", "Harbour", "Anna"},
        {"NET\r\nHarbour\r\nAnna\r\n", "Harbour", "Anna"},
        {"NET\r\nHarbour\r\nAnna", "Harbour", "Anna"},
        {"NET\nHarbour", "Harbour", "Your Name"},
        {"NET\n\nAnna B\n", "", "Anna B"},
        {"NET\n" + std::string(300, 'g') + "\nAnna\n", std::string(kStartupNameSize - 1, 'g'), "Anna"},
    };
    for (const Case& c : cases) {
        TempGameFolder folder;
        if (c.file) folder.write("NET.INI", *c.file);
        // The buffers start uninitialised, so readNetIni has to fill both even when there is no
        // file.
        char game[kStartupNameSize], player[kStartupNameSize];
        readNetIni(game, player);
        EXPECT_EQ(game, c.game) << c.file.value_or("(no file)");
        EXPECT_EQ(player, c.player) << c.file.value_or("(no file)");
    }
}

TEST(StartupSettings, NetIniRoundTrips) {
    TempGameFolder folder;
    ASSERT_TRUE(writeNetIni("Harbour", "Anna"));
    EXPECT_EQ(folder.read("NET.INI"), "NET\r\nHarbour\r\nAnna\r\n");
    char game[kStartupNameSize], player[kStartupNameSize];
    readNetIni(game, player);
    EXPECT_STREQ(game, "Harbour");
    EXPECT_STREQ(player, "Anna");
}
