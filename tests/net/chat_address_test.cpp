// Who a chat line goes to: the chat window's recipients, one side by its number after a "#", or the
// sides whose names start with the word after it; this machine's own player always hears his "#" lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/net_session.h"
#include "net/chat.h"
#include "world/game_state.h"

namespace {

class ChatAddress : public ::testing::Test {
protected:
    void SetUp() override {
        resetGameState();
        gNet = xcNet();
        gNet.nPlayers = 4;
        gNet.nLocalPlayer = 1;
        chatReset();
        const char* names[] = {"Riverfolk", "Rimeguard", "Ashen", "Rivals", "Thorn"};
        for (int16_t s = 0; s < 5; ++s) {
            SideRec& side = g.Side[s];
            side.bInGame = side.bAlive = 1;
            side.nController = s == 3 ? 1 : kControllerPerson; // Rivals is the computer's
            side.nPlayer = static_cast<uint8_t>(s == 4 ? 3 : s);
            std::snprintf(side.szName, sizeof side.szName, "%s", names[s]);
        }
    }
    void TearDown() override {
        gNet = xcNet();
        resetGameState();
    }
};

TEST_F(ChatAddress, EachFormOfLineReachesItsPlayers) {
    gChat.abTo[2] = 0;
    struct Case {
        const char* line;
        bool sent;
        std::string to; // a digit per player 0-7 that hears it
        const char* text;
    } cases[] = {
        {"hello", true, "11011111", "hello"},           // the window's recipients, player 2 unticked
        {"#3 hi there", true, "01100000", " hi there"}, // side 3's player and the sender
        {"#4 beep", false, "", ""},                     // a computer side
        {"#9 nobody", false, "", ""},
        {"#ri Hello", true, "11000000", "Hello"}, // Riverfolk and Rimeguard, not the computer's Rivals
        {"#RIVER up", true, "11000000", "up"},    // in any case
        {"#thorn", false, "", ""},                // a word and nothing to say
        {"#zz hi", false, "", ""},
        {"# hi", false, "", ""},
        {"#", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        uint8_t to[kChatPlayers] = {};
        const char* text = nullptr;
        ASSERT_EQ(chatLineAddress(c.line, to, &text), c.sent);
        if (!c.sent) continue;
        std::string heard;
        for (uint8_t t : to) heard += t ? '1' : '0';
        EXPECT_EQ(heard, c.to);
        EXPECT_STREQ(text, c.text);
    }
}

} // namespace
