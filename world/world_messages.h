#pragma once
// Posting a game message from a world module (ids and payloads: rules/game_messages.h).

#include <cstdint>

// Through the network session: handled here at once, and on every other machine of a network
// game; false when the session refused it.
bool postWorldMessage(int16_t id, const void* payload, int size);
