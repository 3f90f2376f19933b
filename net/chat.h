#pragma once
// Chats between the players.

#include <cstdint>

void chatReset();        // a game starts: all recipients on, history empty
void pregameChatReset(); // the main menu opens: the pre-game room starts empty
void msgChatToSides(int16_t side, const uint8_t to[8], const char* text);
void msgChatToAll(const char* line, const char* name, int16_t player);

void chatOpen();      // the chat window
void chatEntryOpen(); // the one-line chat entry
