#pragma once
// The computer player's posts applied here at once, as on a lone host, for the fixture's life.

#include "engine/net_session.h"
#include "rules/dispatcher.h"

struct AiDispatchHere {
    AiDispatchHere() : previous(gNet.pfnMessageHandler) { gNet.pfnMessageHandler = dispatchGameMessage; }
    ~AiDispatchHere() { gNet.pfnMessageHandler = previous; }
    AiDispatchHere(const AiDispatchHere&) = delete;
    AiDispatchHere& operator=(const AiDispatchHere&) = delete;
    xcNet::MessageHandler previous;
};
