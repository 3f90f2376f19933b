#pragma once
// Ids of the game messages the world's modules post or handle (payloads beside their handlers).

#include <cstdint>

enum WorldMessageId : int16_t {
    MSG_NEXT_STACK_REQUEST = 320,
    MSG_SKIP_STACK_REQUEST = 321,
    MSG_STACK_DONE_REQUEST = 322,
    MSG_NEXT_STACK = 323,
    MSG_SKIP_STACK = 324,
    MSG_STACK_DONE = 325,
    MSG_DESELECT_STACK = 326,
    MSG_SELECT_STACK = 327,
    MSG_SET_GROUPS = 329,
    MSG_SET_DESTINATION = 330,
    MSG_ADD_GOLD = 337,
    MSG_CLEAR_SINGLE_GROUPS = 354,
    MSG_SAVE_GAME = 373,
    MSG_LOAD_GAME = 374,
    MSG_REMOVE_ARMY_REQUEST = 391,
    MSG_ADD_MANA = 394,
    MSG_DISBAND_ARMY_REQUEST = 404,
    MSG_SYNC_ARMY = 417,
    MSG_SYNC_CITY = 418,
    MSG_REMOVE_ARMY = 434,
    MSG_SYNC_SELECTION = 444,
    MSG_AI_DISBAND_ARMY = 445,
    MSG_DISBAND_ARMY = 453,
};

// Posts a game message through the network session (handled here at once, and on every other
// machine of a network game); false when the session refused it.
bool postWorldMessage(WorldMessageId id, const void* payload, int size);
