/*
 * Forwards world modules' messages unchanged to gNet and returns its answer.
 */
#include "world/world_messages.h"

#include "engine/net_session.h"

bool postWorldMessage(int16_t id, const void* payload, int size) {
    return gNet.xSend(id, payload, size);
}
