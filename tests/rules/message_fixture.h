// A game with no transport: every post is dispatched here at once. The session's player index and
// count can be set to play a machine of a network game; received messages are handed to the
// dispatcher as the session would, with the sender's slot in the header.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/debug_log.h"
#include "engine/dice.h"
#include "engine/net_session.h"
#include "rules/dispatcher.h"
#include "rules/host_requests.h"
#include "tests/support/test_globals.h"
#include "world/game_messages.h"
#include "world/game_state.h"
#include "world/turn_sequencer.h"

struct AppliedMsg {
    int16_t id;
    int16_t sender;
    std::vector<uint8_t> payload;
};

inline std::vector<AppliedMsg> gApplied;

inline void recordApplied(const MsgIn& in) {
    gApplied.push_back({in.nId, in.nSender, {in.abPayload, in.abPayload + in.nSize}});
}

// The payloads of the applied messages `id` of exactly T's size, in the order they were applied.
template <typename T>
std::vector<T> appliedAs(int16_t id) {
    std::vector<T> out;
    for (const AppliedMsg& m : gApplied)
        if (m.id == id && m.payload.size() == sizeof(T)) {
            T r{};
            std::memcpy(&r, m.payload.data(), sizeof r);
            out.push_back(r);
        }
    return out;
}

template <typename T>
std::vector<uint8_t> bytesOf(const T& t) {
    const auto* p = reinterpret_cast<const uint8_t*>(&t);
    return {p, p + sizeof t};
}

class MessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetTestGlobals();
        forgetHostRequests();
        gNet = xcNet();
        gNet.xUseSolo();
        gNet.pfnMessageHandler = dispatchGameMessage;
        gApplied.clear();
        setMessageAppliedHook(recordApplied);
        xSetRandomSeed(1234);
    }
    void TearDown() override {
        setMessageAppliedHook(nullptr);
        gNet = xcNet();
    }

    // This machine as player `local` of a network game of `players` (nothing is sent anywhere).
    static void playAs(int16_t local, int16_t players) {
        gNet.bSolo = 0;
        gNet.nLocalPlayer = local;
        gNet.nPlayers = players;
    }
    static void personSide(int16_t side, uint8_t player) {
        SideRec& s = g.Side[side];
        s.bInGame = s.bAlive = 1;
        s.nController = kControllerPerson;
        s.nPlayer = player;
    }
    static void computerSide(int16_t side) {
        SideRec& s = g.Side[side];
        s.bInGame = s.bAlive = 1;
        s.nController = 1;
        s.nPlayer = 0;
    }
    // A message received from player `sender` (the slot the session stamps).
    static MsgVerdict receive(int16_t id, int16_t sender, const std::vector<uint8_t>& payload) {
        GameMsgRec rec{};
        rec.nId = id;
        rec.nPlayer = static_cast<uint16_t>(sender);
        if (!payload.empty())
            std::memcpy(rec.abPayload, payload.data(),
                        std::min<size_t>(payload.size(), sizeof rec.abPayload));
        return dispatchMessage(&rec, static_cast<uint16_t>(payload.size()));
    }
    static int appliedCount(int16_t id) {
        int n = 0;
        for (const AppliedMsg& m : gApplied) n += m.id == id;
        return n;
    }

    xcDebugCapture log;
};
