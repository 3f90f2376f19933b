/*
 * Hands built messages to the dispatcher under a chosen sender slot and checks the verdict, the
 * log and the state hash taken before. The game has three players and is played first as the host
 * and then as a guest, since a city copy from a guest passes without effect on the one and is
 * refused on the other. Two more tests question the control rule and the rule table without
 * sending anything. The case lists run against one game, so what an applied case changes stays for
 * the cases after it.
 */
#include "rules/message_authority.h"

#include <cstring>
#include <set>
#include <string>

#include "rules/ai_side_copy.h"
#include "rules/message_senders.h"
#include "rules/state_hash.h"
#include "tests/rules/message_fixture.h"

namespace {

// The host of three players: sides 0, 1 and 2 are the players' own, side 3 the computer's.
class MessageAuthority : public MessageTest {
protected:
    // The role is set after the base set-up, which puts the session in solo mode and would undo
    // it.
    void SetUp() override {
        MessageTest::SetUp();
        playAs(0, 3);
        for (int16_t s = 0; s < 3; ++s) personSide(s, static_cast<uint8_t>(s));
        computerSide(3);
        for (int16_t s = 0; s < 4; ++s) {
            // Army records are shifted by one against sides, cities are not: side 2 holds army 3
            // and city 2. The cases count on this, as when sender 2 may disband army 3 but not
            // army 2.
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

// Writes each value low byte first. A negative amount is given as its two's complement: 0xFFCE
// goes out as CE FF and stands for -50.
std::vector<uint8_t> words(std::initializer_list<uint16_t> w) {
    std::vector<uint8_t> b;
    for (uint16_t v : w) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    }
    return b;
}

// The sender is the player slot of the header, not a side. The payload names the side or record
// acted on, and many refusals come from the two not matching.
struct Case {
    const char* what;
    int16_t id;
    int16_t sender;
    std::vector<uint8_t> payload;
    MsgVerdict verdict;
};

// Cases often differ in one thing, so that a verdict points to one rule: the gift of 50 from side
// 1 to side 2 is applied when player 1 sends it and refused when player 2 does.
TEST_F(MessageAuthority, EachIdTakesItsSizeAndSenderOnly) {
    const std::vector<Case> cases = {
        {"a payment of one's own side", MSG_ADD_GOLD, 1, words({1, 0xFFCE}), MsgVerdict::Apply},
        {"gold for another player's side", MSG_ADD_GOLD, 2, words({1, 50}), MsgVerdict::Reject},
        {"gold for the computer's side from a guest", MSG_ADD_GOLD, 1, words({3, 50}), MsgVerdict::Reject},
        {"a payment of the computer's side from the host", MSG_ADD_GOLD, 0, words({3, 0xFFCE}),
         MsgVerdict::Apply},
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
             // One step of 10 bytes behind the 2-byte count: 2 + 1 x 10 = 12.
             std::vector<uint8_t> b = words({1});
             b.resize(12);
             return b;
         }(),
         MsgVerdict::Apply},
        {"move steps whose count does not fit", MSG_MOVE_STEPS, 0,
         [] {
             // Two steps would need 2 + 2 x 10 = 22 bytes; only 12 are there.
             std::vector<uint8_t> b = words({2});
             b.resize(12);
             return b;
         }(),
         MsgVerdict::Reject},
        {"nine move steps", MSG_MOVE_STEPS, 0,
         [] {
             // Here the size agrees with the count, 2 + 9 x 10 = 92, so the refusal rests on the
             // count alone: eight steps are the most a message carries.
             std::vector<uint8_t> b = words({9});
             b.resize(92);
             return b;
         }(),
         MsgVerdict::Reject},
        {"a load query without its end", MSG_LOAD_QUERY, 0, {'A', 'B', 'C'}, MsgVerdict::Reject},
        {"the end of a turn without a side", MSG_END_TURN, 2, words({0xFFFF}), MsgVerdict::Apply},
        {"the end of another player's turn", MSG_END_TURN, 2, words({0}), MsgVerdict::Reject},
        {"a state row of one's own pair", MSG_DIPLOMACY_STATE, 1, words({0, 1, DIPLO_ALLIED, 0}),
         MsgVerdict::Apply},
        {"a war state between others", MSG_DIPLOMACY_STATE, 1, words({0, 2, 2, 0}), MsgVerdict::Reject},
        {"a side another player has taken", MSG_SIDE_CONTROLLER, 2, words({1, 0}), MsgVerdict::Reject},
        {"a computer's side at set-up", MSG_SIDE_CONTROLLER, 2, words({3, 0xFFFF}), MsgVerdict::Apply},
        {"a chat line in another's name", MSG_CHAT_TO_ALL, 1,
         [] {
             // 2 bytes of number, 64 of text and 40 of name make 106, so the size is right. Only
             // byte 0 is wrong: it says 2 while the message comes from player 1.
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
        // Records and log are emptied before each case, or an earlier applied message or refusal
        // would answer for this one.
        gApplied.clear();
        log.xClear();
        resetRefusalLog(); // each case the first refusal of its second, which is always logged
        const uint64_t before = gameStateHash();
        EXPECT_EQ(receive(c.id, c.sender, c.payload), c.verdict);
        if (c.verdict == MsgVerdict::Reject) {
            EXPECT_TRUE(gApplied.empty());
            EXPECT_EQ(gameStateHash(), before) << "a refused message changes nothing";
            EXPECT_NE(log.xText().find("refused"), std::string::npos) << "and is logged";
        } else {
            // An applied message must reach the hook; a passed one must not, though it is no
            // refusal either.
            EXPECT_EQ(gApplied.empty(), c.verdict == MsgVerdict::Pass);
        }
    }
}

// In a solo game slot 0 may act for sides 0, 3 and 8 alike, whatever player or controller their
// records name. Side 9 is out of range and slot 1 is outside a session of one, so both fail.
TEST_F(MessageAuthority, AloneEverySideIsThePlayers) {
    gNet.xUseSolo();
    for (int16_t side : {0, 3, 8}) EXPECT_TRUE(senderControlsSide(0, side, 1));
    EXPECT_FALSE(senderControlsSide(0, 9, 1));
    EXPECT_FALSE(senderControlsSide(1, 0, 1));
}

TEST_F(MessageAuthority, TheTableCoversEveryIdOnce) {
    // Ids inside the range that have no rule; the lookup must give null for them and not a
    // neighbour's rule.
    const std::set<int16_t> unused = {314, 317, 338, 351};
    // This check goes one way: an id in the set must be host-only, but a host-only rule that is
    // not in the set does not fail. A new host-only id is guarded only once it is added here.
    const std::set<int16_t> hostOnly = {313, 315, 323, 324, 325, 356, 358, 367, 403, 409, 414, 417,
                                        418, 419, 426, 427, 428, 429, 430, 431, 432, 433, 434, 435,
                                        444, 445, 449, 451, 452, 453, 454, 455, 457, 458, 459, 460};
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
        // A request is answered under another id, which must be the host's alone; otherwise a
        // guest could send the answer itself and pass over the host's decision. Both must take the
        // same sizes.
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

// Player 1 of the same game: what the host's computer player sends is taken from the host only,
// what acts for a person's side only from that person's machine.
class GuestAuthority : public MessageAuthority {
protected:
    // The base set-up builds the game as the host; only the role changes here, so sides, armies
    // and cities keep their owners.
    void SetUp() override {
        MessageAuthority::SetUp();
        playAs(1, 3);
        // All rows start at peace, so that a declared war shows as a change.
        for (int16_t s = 0; s < 4; ++s)
            for (int16_t o = 0; o < kSides; ++o)
                g.Diplomacy[s].nState[o] = g.Diplomacy[s].nProposal[o] = DIPLO_PEACE;
    }
};

// The slot decides between like cases: the row of side 1 at war with side 3 is refused from player
// 2 and applied from the host. The host speaks for side 3, and its computer player may also
// disband a person's army.
TEST_F(GuestAuthority, TheComputersMessagesComeFromTheHostAndAPersonsFromHisMachine) {
    const std::vector<Case> cases = {
        {"an army copy from a guest", MSG_SYNC_ARMY, 2, std::vector<uint8_t>(30), MsgVerdict::Reject},
        {"a city copy from a guest", MSG_SYNC_CITY, 2, std::vector<uint8_t>(222), MsgVerdict::Reject},
        {"a selection copy from a guest", MSG_SYNC_SELECTION, 2, std::vector<uint8_t>(44),
         MsgVerdict::Reject},
        {"computer notes from a guest", MSG_AI_SIDE_STATE, 2, words({3, 0}), MsgVerdict::Reject},
        {"the computer's progress from a guest", MSG_AI_PROGRESS, 2, words({50, 0, 100}), MsgVerdict::Reject},
        {"a computer's disbanding of one's own army", MSG_AI_DISBAND_ARMY, 1, words({2, 0}),
         MsgVerdict::Reject},
        {"a computer's razing from a guest", MSG_RAZE_CITY, 2, words({3, 3, 0}), MsgVerdict::Reject},
        {"a computer's pillage from a guest", MSG_PILLAGE_CITY, 1, words({3, 3}), MsgVerdict::Reject},
        {"a razing for another player's side", MSG_RAZE_CITY, 1, words({2, 2, 0}), MsgVerdict::Reject},
        {"the computer's war from a guest", MSG_DECLARE_WAR, 2, words({3, 1}), MsgVerdict::Reject},
        {"another player's war", MSG_DECLARE_WAR, 1, words({2, 0}), MsgVerdict::Reject},
        {"the computer's row from a guest", MSG_DIPLOMACY_STATE, 1, words({3, 1, DIPLO_WAR, 1}),
         MsgVerdict::Reject},
        {"a victim's row from a third player", MSG_DIPLOMACY_STATE, 2, words({1, 3, DIPLO_WAR, 0}),
         MsgVerdict::Reject},
        // The host's computer player: its copies, its disbanding of any army, the victim's row of
        // its war; and a person's own war.
        {"an army copy from the host", MSG_SYNC_ARMY, 0, std::vector<uint8_t>(30), MsgVerdict::Apply},
        {"a disbanding by the host", MSG_AI_DISBAND_ARMY, 0, words({3, 0}), MsgVerdict::Apply},
        {"the computer's war on side 1 from the host", MSG_DECLARE_WAR, 0, words({3, 1}), MsgVerdict::Apply},
        {"the victim's row from the host", MSG_DIPLOMACY_STATE, 0, words({1, 3, DIPLO_WAR, 0}),
         MsgVerdict::Apply},
        {"the computer's war from the host", MSG_DECLARE_WAR, 0, words({3, 2}), MsgVerdict::Apply},
        {"one's own war", MSG_DECLARE_WAR, 1, words({1, 0}), MsgVerdict::Apply},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> payload = c.payload;
        // The list gives only the first words of this message. Zeros fill it to its full size, so
        // that the refusal comes from the sender and not from a short payload.
        if (c.id == MSG_AI_SIDE_STATE) payload.resize(sizeof(AiSideStateMsg));
        log.xClear();
        const uint64_t before = gameStateHash();
        EXPECT_EQ(receive(c.id, c.sender, payload), c.verdict);
        if (c.verdict == MsgVerdict::Reject) {
            EXPECT_EQ(gameStateHash(), before) << "a refused message changes nothing";
            EXPECT_NE(log.xText().find("refused"), std::string::npos);
        }
    }
    EXPECT_FALSE(armyInUse(g.Army[3])) << "the host's computer player disbanded side 2's army";
}

// The declaration alone puts both rows at war, announced once; a war on oneself is refused.
TEST_F(GuestAuthority, AWarDeclarationPutsBothRowsAtWar) {
    ASSERT_EQ(receive(MSG_DECLARE_WAR, 0, words({3, 1})), MsgVerdict::Apply);
    EXPECT_EQ(g.Diplomacy[3].nState[1], DIPLO_WAR);
    EXPECT_EQ(g.Diplomacy[1].nState[3], DIPLO_WAR);
    // The two state messages that follow change nothing more.
    const uint64_t atWar = gameStateHash();
    receive(MSG_DIPLOMACY_STATE, 0, words({3, 1, DIPLO_WAR, 1}));
    receive(MSG_DIPLOMACY_STATE, 0, words({1, 3, DIPLO_WAR, 0}));
    EXPECT_EQ(gameStateHash(), atWar);

    // Emptied so that the refusal found below can only be that of side 1's war on itself.
    log.xClear();
    receive(MSG_DECLARE_WAR, 1, words({1, 1}));
    EXPECT_EQ(g.Diplomacy[1].nState[1], DIPLO_PEACE);
    EXPECT_NE(log.xText().find("refused"), std::string::npos);
}

// What the host sends at the end of a computer turn: the side's record and hatred row, byte for byte.
TEST_F(GuestAuthority, TheHostsNotesOfAComputerSideReachEveryMachineWhole) {
    // One process plays both machines: the notes are posted and caught as the host, then wiped,
    // then received as a guest. Without the wipe the comparison would pass even if nothing
    // arrived.
    playAs(0, 3);
    // A reference into the game state, not a copy, so filling, wiping and comparing through it act
    // on the live record.
    AiSideRec& rec = g.AiSide[3];
    auto* bytes = reinterpret_cast<uint8_t*>(&rec);
    // Neighbouring bytes differ, 3, 10, 17 and so on, and the pattern repeats only after 256
    // bytes, so a part written a few bytes off would show.
    for (size_t i = 0; i < sizeof rec; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
    for (int o = 0; o < 9; ++o) g.Diplomacy[3].nHatred[o] = static_cast<uint16_t>(o * 11);
    const AiSideRec sent = rec;
    // Static, so that the lambda can use it without a capture. It outlives the test, hence the
    // clearing.
    static std::vector<std::vector<uint8_t>> posted;
    posted.clear();
    gNet.pfnMessageHandler = [](const GameMsgRec* msg, uint16_t size) {
        if (msg->nId == MSG_AI_SIDE_STATE) posted.emplace_back(msg->abPayload, msg->abPayload + size);
        dispatchGameMessage(msg, size);
    };
    postAiSideState(3);
    gNet.pfnMessageHandler = dispatchGameMessage;
    ASSERT_EQ(posted.size(), 2u);

    // On a guest, whose notes were never written.
    playAs(1, 3);
    rec = AiSideRec{};
    std::fill(std::begin(g.Diplomacy[3].nHatred), std::end(g.Diplomacy[3].nHatred), uint16_t{0});
    for (const auto& p : posted) EXPECT_EQ(receive(MSG_AI_SIDE_STATE, 0, p), MsgVerdict::Apply);
    EXPECT_EQ(std::memcmp(&rec, &sent, sizeof rec), 0);
    EXPECT_EQ(g.Diplomacy[3].nHatred[8], 88);

    // Halves that name no side or part, or a hatred out of range, change nothing.
    const AiSideRec kept = rec;
    // The handler is called directly, past the dispatcher's checks, so the refusals here are its
    // own. Side 9 is one past the last side, and part 2 one past the two halves.
    AiSideStateMsg bad{9, 0, {}};
    EXPECT_FALSE(msgAiSideState(static_cast<int16_t>(bad.nSide), bad.nPart, bad.abBytes));
    bad = {3, 2, {}};
    EXPECT_FALSE(msgAiSideState(static_cast<int16_t>(bad.nSide), bad.nPart, bad.abBytes));
    // Packed from the good state, so that the one field changed below is the only thing wrong.
    packAiSideState(3, 1, bad.abBytes);
    bad.nPart = 1;
    // The field is 16 bits wide, low byte first. It held 88, so its high byte is 0 and the value
    // becomes 101.
    bad.abBytes[kAiSideStatePartBytes - 2] = 101; // the hatred towards side 8
    EXPECT_FALSE(msgAiSideState(3, 1, bad.abBytes));
    EXPECT_EQ(std::memcmp(&rec, &kept, sizeof rec), 0);
    EXPECT_EQ(g.Diplomacy[3].nHatred[8], 88);
}

} // namespace
