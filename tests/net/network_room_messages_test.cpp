// The messages of side control, the chats and the waiting room from a forged peer over the loopback
// transport: the host takes the sender from the connection, so a guest speaks and writes only as
// himself and never sends what the host alone may.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/chat.h"
#include "net/lobby_names.h"
#include "tests/rules/loopback_fixture.h"

namespace {

class NetworkRoomMessages : public LoopbackGame {
protected:
    void SetUp() override {
        LoopbackGame::SetUp();
        chatReset();
        pregameChatReset();
    }
    void TearDown() override {
        // A test writes a lobby name directly, and the table is global, so it would carry over
        // into later tests.
        std::memset(gLobbyNames, 0, sizeof gLobbyNames);
        LoopbackGame::TearDown();
    }
    // Ten leading bytes with the side first, then 64 bytes of text from offset 10, 74 in all. A
    // text of 64 characters fills its field and leaves no terminator.
    static std::vector<uint8_t> chatToSides(uint8_t side, const char* text) {
        std::vector<uint8_t> b = {side, 0, 1, 1, 1, 1, 1, 1, 1, 1};
        b.resize(74, 0);
        std::memcpy(b.data() + 10, text, std::min<size_t>(std::strlen(text), 64));
        return b;
    }
    // The player number comes first, the line starts at byte 2 and the name at byte 66, in 106
    // bytes. That leaves 64 for the line and 40 for the name; the copies are not bounded, so
    // callers keep within that.
    static std::vector<uint8_t> chatToAll(uint16_t player, const char* line, const char* name) {
        std::vector<uint8_t> b = words({player});
        b.resize(106, 0);
        std::memcpy(b.data() + 2, line, std::strlen(line));
        std::memcpy(b.data() + 66, name, std::strlen(name));
        return b;
    }
};

TEST_F(NetworkRoomMessages, AGuestChangesNoSidesControllerAndSpeaksForNobodyElse) {
    expectRefused({
        {"his own side to a person", MSG_SET_SIDE_HUMAN, words({1, 1}), "only the host sends it"},
        {"the computer's side to a person", MSG_SET_SIDE_HUMAN, words({3, 1}), "only the host sends it"},
        {"whose moves are shown", MSG_SET_SIDE_WATCH, words({1, 1}), "only the host sends it"},
        {"the waiting room closed for all", MSG_CLOSE_WAITING_ROOM, {}, "only the host sends it"},
        {"a line as the host's side", MSG_CHAT_TO_SIDES, chatToSides(0, "I am the host"),
         "names a side the sender does not play"},
        {"a line as the computer's side", MSG_CHAT_TO_SIDES, chatToSides(3, "beep"),
         "names a side the sender does not play"},
        {"a pre-game line as the host", MSG_CHAT_TO_ALL, chatToAll(0, "hello", "Anna"),
         "speaks for another player"},
    });
    // A refusal must also leave no trace: the computer still runs side 3 and both chats are empty.
    EXPECT_EQ(g.Side[3].nController, 1);
    EXPECT_EQ(gChat.abLineSide[0], kChatNoSide);
    EXPECT_EQ(gPregameChat.aszLines[0][0], 0);
}

TEST_F(NetworkRoomMessages, AGuestsOwnLinesArriveTerminatedUnderHisOwnName) {
    // The 64 letters leave no room for a terminator, so the host has to end the text itself and 63
    // remain.
    forge(MSG_CHAT_TO_SIDES, chatToSides(1, std::string(64, 'w').c_str()));
    ASSERT_TRUE(until([] { return gChat.abLineSide[0] == 1; }));
    EXPECT_EQ(std::strlen(gChat.aszLines[0]), 63u) << "a text without its end is cut inside its field";

    // The lobby knows this connection as Bo while the message claims Anna, so the name shown
    // reveals which source was used.
    std::strcpy(gLobbyNames[1], "Bo");
    forge(MSG_CHAT_TO_ALL, chatToAll(1, "hi all", "Anna"));
    ASSERT_TRUE(until([] { return gPregameChat.aszLines[0][0] != 0; }));
    EXPECT_STREQ(gPregameChat.aszLines[0], "hi all");
    EXPECT_STREQ(gPregameChat.aszNames[0], "Bo") << "the name the lobby knew for his connection";
    EXPECT_EQ(gPregameChat.abPlayer[0], 1);
}

} // namespace
