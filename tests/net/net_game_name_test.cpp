// The network game's name from the host: cleaned on receipt, into the save header.
#include "net/net_game_name.h"

#include "world/save_header.h"

#include <gtest/gtest.h>

#include <string>

TEST(NetGameName, TheHostsNameIsCleanedIntoTheSaveHeader) {
    struct Case {
        std::string sent, kept;
    };
    const Case cases[] = {
        {"Harbour", "Harbour"}, {"../../etc/x", "______etc_x"},
        {"a:b\\c", "a_b_c"},    {std::string(39, 'n'), std::string(31, 'n')},
        {"", "GAME"},
    };
    for (const Case& c : cases) {
        msgGameName(c.sent.c_str(), 3);
        EXPECT_EQ(std::string(gSaveHeader.szGame), c.kept) << c.sent;
        EXPECT_EQ(gSaveHeader.nKeep, 3) << c.sent;
    }
}
