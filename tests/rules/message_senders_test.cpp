/*
 * Calls the posting functions and compares what they hand to the session, byte for byte and in
 * order. A recording handler stands in front of the dispatcher, so a post is seen even if the
 * dispatcher then ignores it. The session is solo throughout, which is why some copies must not be
 * posted at all.
 */
#include "rules/message_senders.h"

#include <functional>
#include <string>

#include "tests/rules/message_fixture.h"

namespace {

struct Posted {
    int16_t id;
    std::vector<uint8_t> payload;
};
// At file level because the handler is a plain function and has no fixture to store into.
std::vector<Posted> gPosted;

// What the session hands over: every post, also those the dispatcher then ignores.
void recordPost(const GameMsgRec* msg, uint16_t size) {
    // Recorded before it is dispatched, so that posts made while handling it come behind it in the
    // list.
    gPosted.push_back({msg->nId, {msg->abPayload, msg->abPayload + size}});
    dispatchGameMessage(msg, size);
}

class MessageSenders : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        gNet.pfnMessageHandler = recordPost;
        gPosted.clear();
        // The progress last shown is a global that the senders compare with, so a value left by
        // another test would change what gets posted.
        gAiProgress = 0;
    }
    std::vector<int16_t> ids() const {
        std::vector<int16_t> v;
        for (const Posted& p : gPosted) v.push_back(p.id);
        return v;
    }
};

std::vector<uint8_t> le(std::initializer_list<int> bytes) {
    return {bytes.begin(), bytes.end()};
}

// A fixed field padded with zeros, with the last byte kept for the end: in a field of 20 the long
// side name is cut to 19 characters, "Dominion of the Nor".
std::vector<uint8_t> text(const char* s, size_t field) {
    std::vector<uint8_t> b(field, 0);
    std::memcpy(b.data(), s, std::min(std::strlen(s), field - 1));
    return b;
}

std::vector<uint8_t> cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(MessageSenders, PayloadsAreByteExact) {
    const uint8_t steps[9][kMoveStepSize] = {};
    struct Case {
        const char* what;
        std::function<void()> post;
        int16_t id;
        std::vector<uint8_t> payload;
    };
    // Numbers go low byte first: -300 is 0xFED4 and is sent as D4 FE. Text fields go out at full
    // length even when empty, so a ruin notice without a text still carries 65 zeros.
    const std::vector<Case> cases = {
        {"a side's name cut to its field", [] { postSideName(3, "Dominion of the Northern Reach"); },
         MSG_SIDE_NAME, cat(le({3, 0}), text("Dominion of the Northern Reach", 20))},
        {"gold, signed", [] { postAddGold(2, -300); }, MSG_ADD_GOLD, le({2, 0, 0xD4, 0xFE})},
        {"no move steps: the count alone", [&] { postMoveSteps(0, steps); }, MSG_MOVE_STEPS, le({0, 0})},
        {"too many move steps: eight go", [&] { postMoveSteps(9, steps); }, MSG_MOVE_STEPS,
         cat(le({8, 0}), std::vector<uint8_t>(80))},
        {"a load query: the name and its end", [] { postLoadQuery("GAME1"); }, MSG_LOAD_QUERY,
         le({'G', 'A', 'M', 'E', '1', 0})},
        {"a ruin notice without a text", [] { postRuinKnown(1, 7, 2, nullptr); }, MSG_RUIN_KNOWN,
         cat(le({1, 0, 7, 0, 2}), std::vector<uint8_t>(65))},
        {"a time limit", [] { postTimeLimit(1, 6); }, MSG_TIME_LIMIT, le({1, 0, 6, 0})},
        {"three shield names", [] { postSideShields(4, "AB", "CD", "EF"); }, MSG_SIDE_SHIELDS,
         cat(cat(cat(cat(le({4, 0}), text("AB", 9)), text("CD", 9)), text("EF", 9)), le({0}))},
        {"a chat to all", [] { postChatToAll("hello", "Ann", 0); }, MSG_CHAT_TO_ALL,
         cat(cat(le({0, 0}), text("hello", 64)), text("Ann", 40))},
        {"a scenario check, low byte of found", [] { postScenarioCheck(0x0101, 0x04030201); },
         MSG_SCENARIO_CHECK, le({1, 0, 0, 0, 1, 2, 3, 4})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gPosted.clear();
        c.post();
        ASSERT_FALSE(gPosted.empty());
        // Only the first post is compared, as a flush or a follow-up may stand behind it.
        EXPECT_EQ(gPosted[0].id, c.id);
        EXPECT_EQ(gPosted[0].payload, c.payload);
    }
}

TEST_F(MessageSenders, FlushingSendersPostTheEmptyFlushBehind) {
    personSide(1, 0);
    postRazeCity(2, 1, 5);
    postHeroAbility(3, 1);
    EXPECT_EQ(ids(), (std::vector<int16_t>{MSG_RAZE_CITY, MSG_FLUSH, MSG_HERO_ABILITY, MSG_FLUSH}));
}

TEST_F(MessageSenders, CopiesGoOutOnlyWithOtherPlayers) {
    // With nobody else in the session the army and city copies are dropped before posting, while
    // the selection copy is posted all the same.
    postSyncArmy(3, g.Army[3]);
    postSyncCity(2, g.City[2]);
    EXPECT_TRUE(gPosted.empty());
    postSyncSelection(gSelection[1], 1);
    EXPECT_EQ(ids(), (std::vector<int16_t>{MSG_SYNC_SELECTION}));
    EXPECT_TRUE(gApplied.empty()) << "and the host ignores it";
}

TEST_F(MessageSenders, TheProgressBarNeverGoesBackExceptToZero) {
    struct Case {
        int16_t shown, value, relative, maximum;
        bool posted;
    };
    // A plain value must reach the one shown or be 0: 30 after 45 is dropped. A relative one is
    // added and must stay within the maximum: 89 + 1 = 90 goes out, 90 + 1 = 91 does not.
    for (const Case& c : {Case{45, 30, 0, 0, false}, Case{45, 45, 0, 0, true}, Case{45, 0, 0, 0, true},
                          Case{89, 1, 1, 90, true}, Case{90, 1, 1, 90, false}}) {
        SCOPED_TRACE(::testing::Message()
                     << c.shown << " shown, " << c.value << "/" << c.relative << "/" << c.maximum);
        gPosted.clear();
        gAiProgress = c.shown;
        postAiProgress(c.value, c.relative, c.maximum);
        EXPECT_EQ(!gPosted.empty(), c.posted);
    }
}

} // namespace
