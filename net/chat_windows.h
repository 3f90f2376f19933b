#pragma once
// The chat windows' refills, called by the chat handlers when a line arrives with a window open.

#include <cstdint>

inline constexpr int32_t kChatWindow = 103, kChatList = 123;
inline constexpr int32_t kChatEntryWindow = 115, kChatEntryList = 116;
inline constexpr int32_t kPregameChatWindow = 113, kPregameChatList = 113;

void chatWindowRefill();
void pregameChatRefill();
