// Stand-in until chats are built: lines are dropped.
#include "net/chat.h"

void chatReset() {}
void pregameChatReset() {}
void msgChatToSides(int16_t, const uint8_t*, const char*) {}
void msgChatToAll(const char*, const char*, int16_t) {}

void chatOpen() {}
void chatEntryOpen() {}
