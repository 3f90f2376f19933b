#pragma once
// Every message this machine posts, as the session hands it over, before the dispatcher sees it
// (so also those that then act nowhere here). Install recordAndDispatch as the session's handler.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/net_session.h"
#include "rules/dispatcher.h"

struct PostedMsg {
    int16_t id;
    std::vector<uint8_t> payload;
    uint16_t word(std::size_t at) const { return static_cast<uint16_t>(payload[at] | payload[at + 1] << 8); }
};

inline std::vector<PostedMsg> gPostedMsgs;

inline void recordAndDispatch(const GameMsgRec* msg, uint16_t size) {
    gPostedMsgs.push_back({msg->nId, {msg->abPayload, msg->abPayload + size}});
    dispatchGameMessage(msg, size);
}

inline std::vector<PostedMsg> postedOf(int16_t id) {
    std::vector<PostedMsg> out;
    for (const PostedMsg& p : gPostedMsgs)
        if (p.id == id) out.push_back(p);
    return out;
}
