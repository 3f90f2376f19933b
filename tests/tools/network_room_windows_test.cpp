// The network rooms and side control over the first scenario: the waiting room (6), the chats (103,
// 113, 115) and side control (109), what a player sees and what their controls send.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/control_calls.h"
#include "engine/edit_field.h"
#include "engine/picture_control.h"
#include "mapscreen/map_messages.h"
#include "net/chat.h"
#include "net/chat_windows.h"
#include "net/lobby_names.h"
#include "net/side_control.h"
#include "net/waiting_room.h"
#include "tests/tools/popup_screen_fixture.h"

namespace {

// Each test starts with empty chats and no watched side. Since the tests set gNet's player count
// and local player directly, TearDown has to put both back.
class NetworkRoomWindows : public PopupScreen {
protected:
    void SetUp() override {
        PopupScreen::SetUp();
        chatReset();
        pregameChatReset();
        clearChatLines();
        // The side control test expects bWatch to be 0 after Cancel and 1 after OK, so it must
        // start from a known 0 whatever the scenario holds.
        for (int16_t s = 0; s < kPlayingSides; ++s) g.Side[s].bWatch = 0;
    }
    // gNet and gLobbyNames are globals that outlive the fixture. Left as they are, the next test
    // would start with several players and their names. The base TearDown comes last because it
    // closes the windows and takes the screen down.
    void TearDown() override {
        gNet.nPlayers = 1;
        gNet.nLocalPlayer = 0;
        std::memset(gLobbyNames, 0, sizeof gLobbyNames);
        PopupScreen::TearDown();
    }
    // Only the current window is compared, so this is also false for a list that is still open
    // beneath another one.
    static bool onTop(int32_t list) { return gDialogStack.xGetCurrentId() == static_cast<uint32_t>(list); }
    // dynamic_cast turns a missing control and one of another kind alike into null, so both give
    // -1, which no test expects as a picture.
    static int32_t picture(int32_t id) {
        const auto* p = dynamic_cast<const xcPictureControl*>(gDialogStack.xFindControl(id));
        return p ? p->nPicture : -1;
    }
    // Characters and control codes take the same path: the tests pass letters as well as 13 for
    // Enter, 8 for Backspace and 27 for Esc.
    static void key(int32_t code) {
        xcEvent ev;
        ev.xSet(xk_EV_KEY, code, 0, -1, -1, -1, -1);
        gDialogStack.xSendEvent(ev);
    }
    // The box's own state is set first and the event then reports the same value, so the control
    // and the window's handler agree.
    static void check(int32_t id, int32_t on) {
        xSetCheck(id, on);
        xcEvent ev;
        ev.xSet(xk_EV_CHECKED, id, on, 0, 0, 0, 0);
        gDialogStack.xSendEvent(ev);
    }
    // Three sides played by persons on players 0-2 (the first two alive), the rest by the computer.
    static void personSides() {
        for (int16_t s = 0; s < kPlayingSides; ++s) {
            SideRec& side = g.Side[s];
            side.nController = s < 3 ? kControllerPerson : 1;
            // Side 2 gets player 2, but side 5 gets player 0 with controller 1. Player 0 thus
            // stands on the computer's sides too, and only nController tells whether a person
            // plays a side.
            side.nPlayer = static_cast<uint8_t>(s < 3 ? s : 0);
        }
    }
};

// Played as the host, player 0. Rows run in player order: player n has name label 16 + n, version
// label 25 + n and result picture 1 + n. Label 24 gives the verdict for the whole room and button
// 35 starts the game.
TEST_F(NetworkRoomWindows, TheWaitingRoomComparesVersionsOnTheirFirstThreeCharacters) {
    netWaitingRoomOpen();
    EXPECT_FALSE(onTop(kWaitingRoomList)) << "with one player the room never opens";

    gNet.nPlayers = 3;
    std::strcpy(gLobbyNames[0], "Anna");
    std::strcpy(gLobbyNames[1], "Bo");
    std::strcpy(gLobbyNames[2], "Cai");
    netWaitingRoomOpen();
    ASSERT_TRUE(onTop(kWaitingRoomList));
    EXPECT_EQ(label(16), "1. Anna (me)");
    EXPECT_EQ(label(17), "2. Bo");
    EXPECT_EQ(label(33), "Player 1 of 3");
    EXPECT_EQ(label(25), "1.02d") << "its own version went out and came back";
    EXPECT_EQ(label(24), "Waiting...");
    EXPECT_TRUE(enabled(44) && enabled(45));
    const auto* third = dynamic_cast<const xcActiveControl*>(gDialogStack.xFindControl(46));
    EXPECT_TRUE(third && !third->bShown) << "one removal button per other player";

    // Compared on three characters, "1.1" differs from the host's "1.0" and gives picture 29.
    // Below, "1.02x" against "1.02d" is "1.0" on both sides and gives 28.
    msgPlayerVersion(2, "1.13zz-long");
    EXPECT_EQ(label(27), "1.13z") << "shown cut to five characters";
    EXPECT_EQ(picture(3), 29);
    EXPECT_EQ(label(24), "Waiting...") << "player 2 has not reported";
    msgPlayerVersion(1, "1.02x");
    EXPECT_EQ(picture(2), 28) << "it differs only after the third character";
    // The mismatch of player 2 was known one message earlier, but the verdict falls only when the
    // last of the three has reported.
    EXPECT_EQ(label(24), "Incompatible Versions!");
    EXPECT_FALSE(enabled(35));
    shot("waiting_room.bmp");

    // The player with the other version leaves: the table closes up and the room agrees.
    gNet.nPlayers = 2;
    // The player count is lowered before the call, and the argument is the leaver's old index. The
    // versions left are 1.02d and 1.02x, equal in their first three characters, so the verdict
    // turns and the start button comes on.
    netWaitingRoomRemovePlayer(2);
    EXPECT_EQ(label(18), "");
    EXPECT_EQ(label(24), "Verified!");
    EXPECT_TRUE(enabled(35));
    event(xk_EV_ACTIVATED, 35);
    EXPECT_FALSE(onTop(kWaitingRoomList)) << "the host's start closes the room";
}

// Seen from player 1 of three. The versions by index are 1.02d, 1.02d (its own) and 9.99; when
// index 0 leaves, each later one moves down a place, so 9.99 goes from index 2 to index 1 and
// shows in label 26.
TEST_F(NetworkRoomWindows, ALeavingPlayerMovesTheLaterVersionsDownAndAGuestCannotStart) {
    gNet.nPlayers = 3;
    gNet.nLocalPlayer = 1;
    netWaitingRoomOpen();
    ASSERT_TRUE(onTop(kWaitingRoomList));
    EXPECT_EQ(label(17), "Player 2 (me)") << "a guest knows no names";
    msgPlayerVersion(0, "1.02d");
    msgPlayerVersion(2, "9.99");
    gNet.nPlayers = 2;
    netWaitingRoomRemovePlayer(0);
    EXPECT_EQ(label(25), "1.02d") << "player 2's report was this machine's own";
    EXPECT_EQ(label(26), "9.99");
    EXPECT_EQ(label(24), "Incompatible Versions!");
    EXPECT_FALSE(enabled(35));
    const auto* kick = dynamic_cast<const xcActiveControl*>(gDialogStack.xFindControl(44));
    EXPECT_TRUE(kick && !kick->bShown) << "a guest removes nobody";
    // Whatever opened over the room closes with it.
    pregameChatOpen();
    ASSERT_TRUE(onTop(kPregameChatList));
    netWaitingRoomClose();
    // The fixture's main screen was opened in SetUp, so a count of 0 covers only the windows
    // opened over it: both the chat and the room are gone.
    EXPECT_EQ(gDialogStack.nCount, 0);
}

// Control ids are a base plus the side's index: 12 for the name, 22 for watching, 30 for a person
// playing the side. So 33 makes side 3 a person's and 24 watches side 2. Button 2 is OK and 3 is
// Cancel.
TEST_F(NetworkRoomWindows, SideControlSendsItsChoicesOnOkAndNothingOnCancel) {
    personSides();
    // Must come before the window opens, as the rows checked below are those it shows on opening:
    // side 1 gets an empty name and its controls 31 and 39 are disabled.
    g.Side[1].bAlive = 0;
    sideControlOpen();
    ASSERT_TRUE(onTop(kSideControlWindow));
    EXPECT_EQ(label(12), g.Side[0].szName);
    EXPECT_EQ(label(13), "") << "a side out of play is not listed";
    EXPECT_EQ(picture(5), 159);
    EXPECT_TRUE(checked(30));
    EXPECT_FALSE(checked(33));
    EXPECT_FALSE(enabled(31) || enabled(39));
    shot("side_control.bmp");
    check(33, 1);
    check(24, 1);
    event(xk_EV_ACTIVATED, 3);
    EXPECT_EQ(g.Side[3].nController, 1) << "cancel keeps every side";
    EXPECT_EQ(g.Side[2].bWatch, 0);

    sideControlOpen();
    EXPECT_FALSE(checked(33)) << "the working copy starts again";
    check(33, 1);
    // Side 2 was a person's, and no computer level is picked after this box is cleared; the window
    // itself supplies the level that OK then stores as controller 2.
    check(32, 0);
    check(24, 1);
    event(xk_EV_ACTIVATED, 2);
    EXPECT_FALSE(onTop(kSideControlWindow));
    EXPECT_EQ(g.Side[3].nController, kControllerPerson);
    EXPECT_EQ(g.Side[2].nController, 2) << "computer level 3";
    EXPECT_EQ(g.Side[2].bWatch, 1);

    // In a network game nobody changes who plays a side here.
    gNet.nPlayers = 2;
    sideControlOpen();
    // 22 is side 0's watch box, while 30 and 32 are the person boxes of sides 0 and 2. Control 38
    // in the same row as 22 and 30 stays usable.
    for (int32_t id : {22, 30, 32}) EXPECT_FALSE(enabled(id)) << id;
    EXPECT_TRUE(enabled(38));
}

// The local player has side 0. Side s uses picture 4 + s, recipient mark 11 + s and button 18 + s,
// so side 1 has 5, 12 and 19, and side 3 has 7 and 21.
TEST_F(NetworkRoomWindows, TheChatListsPersonSidesAndKeepsTheNewestNineLines) {
    personSides();
    g.nCurSide = 0;
    chatOpen();
    ASSERT_TRUE(onTop(kChatList));
    EXPECT_EQ(picture(5), 18) << "side 1 in the first slot";
    EXPECT_EQ(picture(12), 28);
    EXPECT_EQ(picture(7), 159) << "side 3 is the computer's";
    EXPECT_FALSE(enabled(21));
    // The button switches side 1 off as a recipient: abTo[1] drops to 0 and its mark goes from
    // picture 28 to 0.
    event(xk_EV_ACTIVATED, 19);
    EXPECT_EQ(gChat.abTo[1], 0);
    EXPECT_EQ(picture(12), 0);
    const uint8_t all[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    for (int i = 0; i < 10; ++i)
        msgChatToSides(static_cast<int16_t>(i % 3), all, ("line " + std::to_string(i)).c_str());
    EXPECT_EQ(label(36), "line 1") << "the tenth pushed the first out";
    EXPECT_EQ(label(44), "line 9");
    EXPECT_EQ(picture(35), 105);
    EXPECT_STREQ(gChatLine[0], "") << "with the window open nothing goes on the map";
    xSetEditText(4, "to Side 3");
    shot("chat.bmp");
    key(13);
    EXPECT_EQ(label(44), "to Side 3") << "this machine's own player is among the recipients";
    // Index 8 is the newest of the nine kept lines; its sender is side 0, the current side.
    EXPECT_EQ(gChat.abLineSide[8], 0);
    event(xk_EV_ACTIVATED, 2);
    ASSERT_FALSE(onTop(kChatList));

    msgChatToSides(2, all, "now on the map");
    // Lines on the map are stored by sending side, so side 2's goes to gChatLine[2]. The text is
    // searched for within the line, so anything put around it does not matter.
    EXPECT_NE(std::string(gChatLine[2]).find("now on the map"), std::string::npos);
    clearChatLines();
    gChat.bIgnore = 1;
    msgChatToSides(1, all, "ignored");
    EXPECT_STREQ(gChatLine[1], "");
    EXPECT_STRNE(gChat.aszLines[8], "ignored");
    gChat.bIgnore = 0;
    // The flags are indexed by side: only sides 1 and 2 are addressed, which belong to players 1
    // and 2, so a machine playing as player 0 shows nothing.
    const uint8_t others[8] = {0, 1, 1, 0, 0, 0, 0, 0};
    msgChatToSides(1, others, "not for us");
    EXPECT_STREQ(gChatLine[1], "");
}

TEST_F(NetworkRoomWindows, TheOneLineEntryTypesAtMost63CharactersAndSendsOnEnter) {
    personSides();
    g.nCurSide = 0;
    chatEntryOpen();
    ASSERT_TRUE(onTop(kChatEntryList));
    EXPECT_EQ(label(1), "-");
    for (int i = 0; i < 70; ++i) key('a');
    EXPECT_EQ(label(1).size(), 63u);
    // Exactly as many Backspaces as characters kept. Had the entry stored any of the seven surplus
    // ones out of sight, the text typed next would not stand alone.
    for (int i = 0; i < 63; ++i) key(8);
    for (char c : std::string("#1 hi")) key(c);
    EXPECT_EQ(label(1), "#1 hi");
    shot("chat_entry.bmp");
    key(13);
    EXPECT_FALSE(onTop(kChatEntryList));
    // The prefix counts sides from 1, so "#1" means g.Side[0]. Only those two characters are cut
    // off, and the space after them stays in the line.
    EXPECT_STREQ(gChat.aszLines[0], " hi") << "addressed to side 1: to this machine";
    chatEntryOpen();
    key('x');
    key(27);
    EXPECT_FALSE(onTop(kChatEntryList));
    // The sent line took index 0, so index 1 would be the next filled; it still holds the mark for
    // no side.
    EXPECT_EQ(gChat.abLineSide[1], kChatNoSide) << "Esc sends nothing";
}

// Seven rows: the texts are labels 5 to 11 and the senders' names 13 to 19. The colour follows the
// player index, 13 for player 1 and 15 for player 0.
TEST_F(NetworkRoomWindows, ThePregameChatOpensByItselfAndColoursEachSender) {
    msgChatToAll("hello", "Bo", 1);
    ASSERT_TRUE(onTop(kPregameChatList)) << "a line opens the closed room";
    EXPECT_EQ(label(5), "hello");
    EXPECT_EQ(label(13), "Bo:");
    EXPECT_EQ(labelColour(13), 13);
    for (int i = 0; i < 7; ++i) msgChatToAll(("more " + std::to_string(i)).c_str(), "Anna", 0);
    EXPECT_EQ(label(5), "more 0") << "the eighth line pushed the first out";
    EXPECT_EQ(label(11), "more 6");
    EXPECT_EQ(labelColour(19), 15);
    shot("pregame_chat.bmp");
    // Box 4 mutes the room: a line that arrives while it is set is dropped, and clearing the box
    // does not bring it back.
    check(4, 1);
    msgChatToAll("unheard", "Bo", 1);
    EXPECT_EQ(label(11), "more 6");
    check(4, 0);
    xSetEditText(3, "my line");
    key(13);
    EXPECT_EQ(label(11), "my line");
    const auto* field = dynamic_cast<const xcEditField*>(gDialogStack.xFindControl(3));
    ASSERT_TRUE(field);
    EXPECT_STREQ(field->xGetText(), "") << "the field empties after sending";
    msgChatToAll("bad index", "Zed", 9);
    EXPECT_EQ(label(11), "my line") << "a player index off the table is dropped";
}

} // namespace
