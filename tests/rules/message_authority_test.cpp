#include "rules/message_authority.h"

#include <set>
#include <string>

#include "rules/state_hash.h"
#include "tests/rules/message_fixture.h"

namespace {

// The host of three players: sides 0, 1 and 2 are the players' own, side 3 the computer's.
class MessageAuthority : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        playAs(0, 3);
        for (int16_t s = 0; s < 3; ++s) personSide(s, static_cast<uint8_t>(s));
        computerSide(3);
        for (int16_t s = 0; s < 4; ++s) {
            ArmyRec& a = g.Army[s + 1];
            armyInUse.set(a, 1);
            armySide.set(a, s);
            g.City[s].nOwner = static_cast<uint8_t>(s);
            g.City[s].nLevel = 1;
        }
        g.nArmy = 5;
        g.nCity = 4;
    }
};

std::vector<uint8_t> words(std::initializer_list<uint16_t> w) {
    std::vector<uint8_t> b;
    for (uint16_t v : w) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    }
    return b;
}

struct Case {
    const char* what;
    int16_t id;
    int16_t sender;
    std::vector<uint8_t> payload;
    MsgVerdict verdict;
};

TEST_F(MessageAuthority, EachIdTakesItsSizeAndSenderOnly) {
    const std::vector<Case> cases = {
        {"gold for one's own side", MSG_ADD_GOLD, 1, words({1, 50}), MsgVerdict::Apply},
        {"gold for another player's side", MSG_ADD_GOLD, 2, words({1, 50}), MsgVerdict::Reject},
        {"gold for the computer's side from a guest", MSG_ADD_GOLD, 1, words({3, 50}), MsgVerdict::Reject},
        {"gold for the computer's side from the host", MSG_ADD_GOLD, 0, words({3, 50}), MsgVerdict::Apply},
        {"gold for no side", MSG_ADD_GOLD, 0, words({9, 50}), MsgVerdict::Reject},
        {"a short payload", MSG_ADD_GOLD, 1, {1, 0, 50}, MsgVerdict::Reject},
        {"a long payload", MSG_ADD_GOLD, 1, words({1, 50, 0}), MsgVerdict::Reject},
        {"a sender outside the session", MSG_ADD_GOLD, 5, words({1, 50}), MsgVerdict::Reject},
        {"a host broadcast from a guest", MSG_SIDE_PRODUCTION, 1, words({1}), MsgVerdict::Reject},
        {"the end of the round from a guest", MSG_ALL_ENDED_TURN, 2, words({1, 2}), MsgVerdict::Reject},
        {"a record copy at the host, which copies nothing", MSG_SYNC_CITY, 1, std::vector<uint8_t>(222),
         MsgVerdict::Pass},
        {"a request for another player's side", MSG_RESIGN_REQUEST, 1, words({0, 0}), MsgVerdict::Reject},
        {"another side's army", MSG_DISBAND_ARMY_REQUEST, 2, words({2}), MsgVerdict::Reject},
        {"one's own army", MSG_DISBAND_ARMY_REQUEST, 2, words({3}), MsgVerdict::Apply},
        {"a free army record", MSG_DISBAND_ARMY_REQUEST, 0, words({9}), MsgVerdict::Reject},
        {"another side's city", MSG_CITY_PRODUCTION, 1, words({2, 0}), MsgVerdict::Reject},
        {"one's own city", MSG_CITY_PRODUCTION, 1, words({1, 0xFFFF}), MsgVerdict::Apply},
        {"move steps whose count fits", MSG_MOVE_STEPS, 0,
         [] {
             std::vector<uint8_t> b = words({1});
             b.resize(12);
             return b;
         }(),
         MsgVerdict::Apply},
        {"move steps whose count does not fit", MSG_MOVE_STEPS, 0,
         [] {
             std::vector<uint8_t> b = words({2});
             b.resize(12);
             return b;
         }(),
         MsgVerdict::Reject},
        {"nine move steps", MSG_MOVE_STEPS, 0,
         [] {
             std::vector<uint8_t> b = words({9});
             b.resize(92);
             return b;
         }(),
         MsgVerdict::Reject},
        {"a load query without its end", MSG_LOAD_QUERY, 0, {'A', 'B', 'C'}, MsgVerdict::Reject},
        {"the end of a turn without a side", MSG_END_TURN, 2, words({0xFFFF}), MsgVerdict::Apply},
        {"the end of another player's turn", MSG_END_TURN, 2, words({0}), MsgVerdict::Reject},
        {"a war state of one's own", MSG_DIPLOMACY_STATE, 1, words({0, 1, 2, 0}), MsgVerdict::Apply},
        {"a war state between others", MSG_DIPLOMACY_STATE, 1, words({0, 2, 2, 0}), MsgVerdict::Reject},
        {"a side another player has taken", MSG_SIDE_CONTROLLER, 2, words({1, 0}), MsgVerdict::Reject},
        {"a computer's side at set-up", MSG_SIDE_CONTROLLER, 2, words({3, 0xFFFF}), MsgVerdict::Apply},
        {"a chat line in another's name", MSG_CHAT_TO_ALL, 1,
         [] {
             std::vector<uint8_t> b(106);
             b[0] = 2;
             return b;
         }(),
         MsgVerdict::Reject},
        {"a claim for oneself", MSG_CLAIM_SIDE, 1, words({1, 3, 1}), MsgVerdict::Apply},
        {"a message longer than any", MSG_SIDE_SETUP, 0, std::vector<uint8_t>(353), MsgVerdict::Reject},
        {"a save ordered by a guest", MSG_SAVE_GAME, 1, std::vector<uint8_t>(41, 'A'), MsgVerdict::Reject},
        {"a new game ordered by a guest", MSG_NEW_GAME, 2, {}, MsgVerdict::Reject},
        {"a gift from the giver's side", MSG_GOLD_GIFT, 1, words({1, 2, 50}), MsgVerdict::Apply},
        {"a gift claimed by the receiver's side", MSG_GOLD_GIFT, 2, words({1, 2, 50}), MsgVerdict::Reject},
        // Last: the host passes it on and side 1 leaves the game.
        {"a request for one's own side", MSG_RESIGN_REQUEST, 1, words({1, 0}), MsgVerdict::Apply},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gApplied.clear();
        log.xClear();
        const uint64_t before = gameStateHash();
        EXPECT_EQ(receive(c.id, c.sender, c.payload), c.verdict);
        if (c.verdict == MsgVerdict::Reject) {
            EXPECT_TRUE(gApplied.empty());
            EXPECT_EQ(gameStateHash(), before) << "a refused message changes nothing";
            EXPECT_NE(log.xText().find("refused"), std::string::npos) << "and is logged";
        } else {
            EXPECT_EQ(gApplied.empty(), c.verdict == MsgVerdict::Pass);
        }
    }
}

TEST_F(MessageAuthority, AloneEverySideIsThePlayers) {
    gNet.xUseSolo();
    for (int16_t side : {0, 3, 8}) EXPECT_TRUE(senderControlsSide(0, side, 1));
    EXPECT_FALSE(senderControlsSide(0, 9, 1));
    EXPECT_FALSE(senderControlsSide(1, 0, 1));
}

TEST_F(MessageAuthority, TheTableCoversEveryIdOnce) {
    const std::set<int16_t> unused = {313, 314, 317, 338, 351, 355, 356, 357, 358};
    const std::set<int16_t> hostOnly = {315, 323, 324, 325, 367, 403, 409, 414, 417, 418, 419, 426, 427, 428,
                                        429, 430, 431, 432, 433, 434, 435, 444, 451, 452, 453, 454, 455};
    for (int16_t id = kFirstGameMsg; id <= kLastGameMsg; ++id) {
        SCOPED_TRACE(id);
        const MessageRule* r = findMessageRule(id);
        if (unused.count(id)) {
            EXPECT_EQ(r, nullptr);
            continue;
        }
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->nId, id);
        EXPECT_LE(r->nMinSize, r->nMaxSize);
        EXPECT_LE(r->nMaxSize, kNetMaxPayload);
        if (hostOnly.count(id)) {
            EXPECT_EQ(r->who, MsgWho::Host);
        }
        if (r->act == MsgAct::HostRequest) {
            const MessageRule* answer = findMessageRule(r->nAnswerId);
            ASSERT_NE(answer, nullptr);
            EXPECT_EQ(answer->who, MsgWho::Host);
            EXPECT_EQ(answer->nMinSize, r->nMinSize);
            EXPECT_EQ(answer->nMaxSize, r->nMaxSize);
        } else if (r->act != MsgAct::Ignored) {
            EXPECT_NE(r->pfnHandler, nullptr);
        }
    }
}

} // namespace
