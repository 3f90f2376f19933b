// Ruin searches: the chance to beat the guardian, what each prize draws, what the result does on
// every machine, what the host grants, and what a Sage's visit may give.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rules/ruin_search.h"
#include "rules/sage_gifts.h"
#include "rules/war_services.h"
#include "tests/rules/message_fixture.h"
#include "tests/rules/war_map_fixture.h"
#include "world/economy.h"
#include "world/map_records.h"
#include "world/turn_sequencer.h"

using namespace war_test;

namespace {

// Experience granted through the replaced service, summed over calls; set to 0 before whatever a
// test wants to measure.
int gExperience = 0;

// World for the searches: a plain 40 x 40 map on turn 1, with side 0's hero selected and standing
// on ruin 0 at 10, 10. That ruin holds gold and has no guardian, so a test changes only what it is
// about.
class RuinSearch : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        buildPlainMap(40, 40);
        prepareWar();
        personSide(0, 0);
        gTurnSequencer.nTurn = 1;
        hero = addHero(0, 10, 10, 3, 3, 10, "Avel");
        selectStack(0, hero);
        g.nRuin = 1;
        ruin(0, 10, 10, PRIZE_GOLD);
        gExperience = 0;
        // Stands in for the real experience rule and ignores which hero is named; only the amount
        // is counted.
        gWarServices.addHeroExperience = [](int16_t, int16_t amount) { gExperience += amount; };
    }
    // The service hook is global and would go on counting in later tests, so it is cleared before
    // the base class tears down.
    void TearDown() override {
        gWarServices.addHeroExperience = nullptr;
        MessageTest::TearDown();
    }
    // Starts from a fresh record, so a reused slot is unexplored, not rich and without a prize
    // argument. It does not raise g.nRuin; the caller keeps the count. The reference returned lets
    // a caller set further fields in place.
    static RuinRec& ruin(int i, int x, int y, uint8_t prize, int16_t guardian = kNoGuardian) {
        RuinRec& r = g.Ruin[i];
        r = RuinRec{};
        r.nX = int16_t(x);
        r.nY = int16_t(y);
        std::snprintf(r.szName, sizeof r.szName, "Ruin %d", i);
        r.nPrize = prize;
        r.nGuardian = guardian;
        return r;
    }
    // The draws of seeds 1 to 60.
    static std::vector<RuinSearchRec> draws() {
        // Each search leaves its result in the global gRuinSearch, so it is copied out before the
        // next seed overwrites it. Fixed seeds make the sixty draws the same on each run.
        std::vector<RuinSearchRec> out;
        for (int seed = 1; seed <= 60; ++seed) {
            xSetRandomSeed(uint32_t(seed));
            rollRuinSearch(0);
            out.push_back(gRuinSearch);
        }
        return out;
    }
    static std::vector<uint8_t> request(const RuinSearchRec& r) { return bytesOf(r); }
    int16_t hero = 0;
};

// The guarded rows fit 100 + 5 x (hero + armies - guardian) before turn 5, and 85 plus the same
// term from turn 5 on. So 1 + 1 - 9 = -7 gives 85 - 35 = 50 on turn 9, and 1 + 1 - 30 = -28 gives
// 100 - 140 = -40 on turn 1. The result is not raised to zero.
TEST_F(RuinSearch, TheChanceFollowsStrengthsArmiesAndTheTurn) {
    struct Case {
        int hero, guardian, armies, turn;
        bool guarded;
        int chance;
    } cases[] = {
        {3, 9, 1, 1, false, 100}, // no guardian: always won
        {5, 6, 1, 4, true, 100},  // hero plus armies equal the guardian before turn 5
        {5, 6, 1, 5, true, 85},   // and from turn 5 on
        {5, 6, 4, 5, true, 100},  // every army of the cell adds 5
        {1, 9, 1, 9, true, 50},   {1, 30, 1, 1, true, -40}, // never won
    };
    for (const Case& c : cases)
        EXPECT_EQ(ruinSearchChance(c.hero, c.guardian, c.armies, c.turn, c.guarded), c.chance)
            << c.hero << " v " << c.guardian << " +" << c.armies << " turn " << c.turn;
}

TEST_F(RuinSearch, EachPrizeDrawsFromItsRangeAndARichRuinFromTheLargerOne) {
    // Ally slots start at 8, so two types fill 8 and 9 and slot 11 is out of range. Only the
    // allies prize lowers the argument: mana and items pass 11 on as it is, while gold, the Sage
    // and an empty ruin give 0.
    g.nAllyTypes[0] = 2;
    g.Ruin[0].nPrizeArg = 11; // an ally slot past the side's two: lowered to its last, 9
    struct Case {
        uint8_t prize;
        bool rich;
        int amountLow, amountHigh, arg;
    } cases[] = {
        {PRIZE_GOLD, false, 503, 2000, 0}, {PRIZE_GOLD, true, 1003, 4000, 0}, {PRIZE_MANA, false, 1, 4, 11},
        {PRIZE_MANA, true, 3, 10, 11},     {PRIZE_ALLIES, false, 2, 4, 9},    {PRIZE_ALLIES, true, 2, 5, 9},
        {PRIZE_ITEM, false, 0, 0, 11},     {PRIZE_SAGE, false, 701, 1500, 0}, {PRIZE_NOTHING, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        g.Ruin[0].nPrize = c.prize;
        // bHidden is what makes a ruin rich: gold drawn from 503 to 2000 then comes from 1003 to
        // 4000.
        g.Ruin[0].bHidden = c.rich;
        for (const RuinSearchRec& r : draws()) {
            EXPECT_EQ(r.bLost, 0);
            EXPECT_EQ(r.nRuin, 0);
            EXPECT_EQ(r.nHeroArmy, hero);
            EXPECT_EQ(r.nPrize, c.prize);
            EXPECT_EQ(r.nArg, c.arg) << int(c.prize);
            EXPECT_GE(r.nAmount, c.amountLow) << int(c.prize) << " rich " << c.rich;
            EXPECT_LE(r.nAmount, c.amountHigh) << int(c.prize) << " rich " << c.rich;
        }
    }
}

TEST_F(RuinSearch, AlliesWithoutAllyTypesAreNothingAndEachSearchStartsFromAZeroRecord) {
    RuinRec& r = g.Ruin[0];
    r.nPrize = PRIZE_UNUSUAL;
    // Nine letters copied without their terminator: the longest name that still leaves the tenth
    // byte for it.
    std::memcpy(r.szPrize, "KINGSOATH", 9);
    r.nPrizeData = BonusRec{BONUS_LEADERSHIP, 1, 0, {}};
    rollRuinSearch(0);
    EXPECT_STREQ(gRuinSearch.szPrize, "KINGSOATH") << "terminated in its ten bytes";
    EXPECT_EQ(gRuinSearch.Bonus.nCode, BONUS_LEADERSHIP);
    // Slot 8 is the first ally slot, but with no ally types there is no last slot to lower it to,
    // so the prize turns into nothing.
    r.nPrize = PRIZE_ALLIES;
    r.nPrizeArg = 8;
    g.nAllyTypes[0] = 0;
    rollRuinSearch(0);
    // Apart from the hero's two numbers the record must be zero. The comparison covers each byte,
    // so a name or bonus left over from the search before would show. The hero index is copied
    // from the result because it is not what is tested.
    RuinSearchRec expected{};
    expected.nHeroArmy = uint16_t(hero);
    expected.nHero = gRuinSearch.nHero;
    EXPECT_EQ(std::memcmp(&gRuinSearch, &expected, sizeof expected), 0)
        << "no prize, and nothing the unusual prize left behind";
}

TEST_F(RuinSearch, AStrongGuardianSlaysTheHeroAndTheRuinKeepsItsPrize) {
    g.Guardian[0] = GuardianRec{"Wyrm", 30};
    // nGuardian is an index into g.Guardian, so 0 means the first guardian; a ruin without one
    // holds kNoGuardian. No seed is set, so the guardian must be strong enough for a loss that
    // does not hang on the draw.
    g.Ruin[0].nGuardian = 0;
    rollRuinSearch(0);
    ASSERT_EQ(gRuinSearch.bLost, 1);
    EXPECT_EQ(gRuinSearch.nPrize, 0) << "a lost fight draws no prize";
    // Applying the loss removes the hero but leaves the ruin unexplored, so its gold is still
    // there for another hero to win.
    msgRuinSearch(gRuinSearch);
    EXPECT_FALSE(armyInUse(g.Army[hero]));
    EXPECT_EQ(g.Ruin[0].bExplored, 0);
    EXPECT_EQ(g.Ruin[0].nPrize, PRIZE_GOLD);
    EXPECT_EQ(gExperience, 0);
}

TEST_F(RuinSearch, AWonSearchExploresTheRuinAndGivesThePrize) {
    g.Side[0].nGold = 100;
    g.nAllyTypes[0] = 1;
    // Slot 8 is the first ally slot and matches the argument of the allies case below.
    defineArmyType(0, 8, {"Griffin", 4, 2, 12});
    g.nItem = 1;
    std::strcpy(g.Item[0].szName, "Crown");
    struct Case {
        uint8_t prize;
        uint16_t arg, amount;
    } cases[] = {{PRIZE_GOLD, 0, 1200}, {PRIZE_MANA, 0, 3}, {PRIZE_ITEM, 0, 0}, {PRIZE_ALLIES, 8, 2}};
    for (const Case& c : cases) {
        // A won search marks the ruin explored, so the mark is taken off before the next prize is
        // applied to the same ruin. The records are written by hand, which keeps random draws out
        // of the sums below.
        g.Ruin[0].bExplored = 0;
        RuinSearchRec rec{
            0, uint16_t(hero), uint16_t(armyHeroIndex(g.Army[hero])), 0, 0, c.prize, c.arg, c.amount, {}, {}};
        gExperience = 0;
        msgRuinSearch(rec);
        EXPECT_EQ(g.Ruin[0].bExplored, 1);
        EXPECT_EQ(ruinCellExplored(*mapCellAt(10, 10)), 1u);
        EXPECT_EQ(gExperience, 3);
    }
    // The sums run over the whole loop: 100 + 1200 gold makes 1300, and the 3 mana raise both the
    // store and its maximum.
    EXPECT_EQ(g.Side[0].nGold, 1300);
    EXPECT_EQ(g.Side[0].nMana, 3);
    EXPECT_EQ(g.Side[0].nManaMax, 3);
    EXPECT_EQ(itemState(g.Item[0]), ITEM_CARRIED);
    // The holder is the hero's index, not the number of the army he stands in.
    EXPECT_EQ(g.Item[0].nHolder, int16_t(armyHeroIndex(g.Army[hero])));
    uint16_t list[8] = {};
    EXPECT_EQ(armiesAt(10, 10, list), 3) << "the hero and two griffins";
}

// The host grants the search of the sender's hero standing on the unexplored ruin, draws the result
// itself, and grants it once.
TEST_F(RuinSearch, TheHostDrawsTheResultOfAnEarnedSearchOnly) {
    playAs(0, 2);
    personSide(1, 1);
    const int16_t guest = addHero(1, 20, 20, 3, 3, 10, "Morr");
    selectStack(1, guest);
    ruin(0, 20, 20, PRIZE_GOLD);
    // The request is shaped like a result and claims 30000 gold. Of it, the host may use only who
    // searches and where.
    RuinSearchRec forged{
        0, uint16_t(guest), uint16_t(armyHeroIndex(g.Army[guest])), 0, 0, PRIZE_GOLD, 0, 30000, {}, {}};
    // From here each request breaks one condition, which is put back before the next, so each
    // refusal has a single cause and the final request meets them all.
    EXPECT_EQ(receive(MSG_RUIN_SEARCH_REQUEST, 0, request(forged)), MsgVerdict::Reject)
        << "another player's hero";
    g.Side[1].bAlive = 0;
    EXPECT_EQ(receive(MSG_RUIN_SEARCH_REQUEST, 1, request(forged)), MsgVerdict::Reject) << "a beaten side";
    g.Side[1].bAlive = 1;
    g.nCurSide = 0; // the host plays its own side meanwhile: sides of a network game move at once
    g.Ruin[0].bExplored = 1;
    EXPECT_EQ(receive(MSG_RUIN_SEARCH_REQUEST, 1, request(forged)), MsgVerdict::Reject) << "explored";
    g.Ruin[0].bExplored = 0;
    g.Army[guest].nX = 21;
    EXPECT_EQ(receive(MSG_RUIN_SEARCH_REQUEST, 1, request(forged)), MsgVerdict::Reject) << "not on the ruin";
    g.Army[guest].nX = 20;
    gSelection[1].nMovesLeft = 0;
    EXPECT_EQ(receive(MSG_RUIN_SEARCH_REQUEST, 1, request(forged)), MsgVerdict::Reject) << "no movement left";
    // Selecting the stack again gives back the movement that was set to 0 above.
    selectStack(1, guest);

    const int32_t gold = g.Side[1].nGold;
    EXPECT_EQ(receive(MSG_RUIN_SEARCH_REQUEST, 1, request(forged)), MsgVerdict::Apply);
    ASSERT_EQ(appliedCount(MSG_RUIN_SEARCH), 1);
    // Accepting the request makes the host apply a result message of its own. The log is searched
    // for it; the count of 1 asserted above makes the match unique.
    RuinSearchRec applied{};
    for (const AppliedMsg& m : gApplied)
        if (m.id == MSG_RUIN_SEARCH) std::memcpy(&applied, m.payload.data(), sizeof applied);
    EXPECT_EQ(applied.nPrize, PRIZE_GOLD);
    EXPECT_GE(applied.nAmount, 503);
    EXPECT_LE(applied.nAmount, 2000) << "the host's own draw, not the 30000 asked for";
    EXPECT_EQ(g.Side[1].nGold, gold + applied.nAmount);
    EXPECT_EQ(g.Ruin[0].bExplored, 1);
    EXPECT_EQ(receive(MSG_RUIN_SEARCH_REQUEST, 1, request(forged)), MsgVerdict::Reject) << "searched once";
}

// A guest's machine takes the Sage's gem only as the host drew it, once.
TEST_F(RuinSearch, TheSagesGoldIsTheGemTheHostDrewAndNothingElse) {
    // This machine is now player 1, a guest, and the messages for side 0 come from player 0, the
    // host.
    playAs(1, 2);
    g.Ruin[0].nPrize = PRIZE_SAGE;
    g.Side[0].nGold = 0;
    RuinSearchRec rec{0, uint16_t(hero), uint16_t(armyHeroIndex(g.Army[hero])), 0, 0, PRIZE_SAGE, 0, 900, {},
                      {}};
    personSide(0, 0);
    computerSide(1);
    EXPECT_EQ(receive(MSG_RUIN_SEARCH, 0, request(rec)), MsgVerdict::Apply);
    // The search itself pays nothing; it only notes a gem of 900 for the side. Gold is then taken
    // against that note: a refused amount leaves it standing, and the accepted one clears it, so
    // the gift cannot be taken twice.
    EXPECT_EQ(sageGemOf(0), 900);
    EXPECT_EQ(receive(MSG_ADD_GOLD, 0, bytesOf(AddGoldMsg{0, 30000})), MsgVerdict::Reject);
    EXPECT_EQ(g.Side[0].nGold, 0) << "more than the gem is not taken";
    EXPECT_EQ(receive(MSG_ADD_GOLD, 0, bytesOf(AddGoldMsg{0, 900})), MsgVerdict::Apply);
    EXPECT_EQ(g.Side[0].nGold, 900);
    EXPECT_EQ(sageGemOf(0), 0) << "the visit ended with its gift";
}

// Reuses the ruin-search world under a suite name of its own.
class SageGifts : public RuinSearch {};

TEST_F(SageGifts, TheSageKnowsRichUnexploredRuinsNearerThan25Cells) {
    // Counting restarts at 0, so the visited ruin is number 0 and the cases below become ruins 1
    // to 9 in order. The limit is tried along both axes: 54 - 30 = 24 is near enough, 55 - 30 = 25
    // is not.
    g.nRuin = 0;
    ruin(g.nRuin++, 30, 30, PRIZE_SAGE);
    struct Case {
        int x, y;
        uint8_t prize;
        bool rich, explored, listed;
    } cases[] = {
        {54, 30, PRIZE_GOLD, true, false, true},     {55, 30, PRIZE_GOLD, true, false, false},
        {30, 6, PRIZE_MANA, true, false, true},      {30, 5, PRIZE_MANA, true, false, false},
        {31, 31, PRIZE_NOTHING, true, false, false}, {31, 31, PRIZE_SAGE, true, false, false},
        {31, 31, PRIZE_ITEM, false, false, false},   {31, 31, PRIZE_ITEM, true, true, false},
        {31, 31, PRIZE_UNUSUAL, true, false, true},
    };
    for (const Case& c : cases) {
        RuinRec& r = ruin(g.nRuin++, c.x, c.y, c.prize);
        r.bHidden = c.rich;
        r.bExplored = c.explored;
    }
    SageRuinList list{};
    buildSageRuinList(0, list);
    std::vector<int> listed;
    listed.reserve(list.nCount);
    for (int i = 0; i < list.nCount; ++i) listed.push_back(list.Entry[i].nRuin);
    EXPECT_EQ(listed, (std::vector<int>{1, 3, 9}));
    // Twenty more rich ruins, numbers 10 to 29, compete for the places left. The list fills in
    // ruin order and then stops: 3 already listed plus 13 new ones reach ruin 22 in entry 15, and
    // later ruins are dropped however near they are.
    for (int i = 0; i < 20; ++i) ruin(g.nRuin++, 32, 32, PRIZE_GOLD).bHidden = 1;
    buildSageRuinList(0, list);
    EXPECT_EQ(list.nCount, kSageRuins) << "at most sixteen";
    EXPECT_EQ(list.Entry[15].nRuin, 22);
}

TEST_F(SageGifts, ARegionIsARectangleAroundItsCentreSizedByTheMap) {
    struct Case {
        // w and h are the region's base size, and the centres lie at halves or quarters of the
        // map: 120 wide puts the right column at 90 and the left at 30, and 150 high puts the top
        // row at 37, rounded down.
        int width, height, row, centreX, centreY, w, h;
    } cases[] = {
        {40, 40, 0, 20, 20, 4, 5}, // small maps raise the size to 4 x 5
        {120, 150, 0, 60, 75, 8, 10},
        {120, 150, 2, 90, 37, 8, 10},  // top right
        {120, 150, 6, 30, 112, 8, 10}, // lower left
    };
    for (const Case& c : cases) {
        setMapSize(c.width, c.height);
        int minX = 9999, maxX = -9999, minW = 9999, maxW = 0;
        // The corner and width checks below ask for the exact least and greatest values, so both
        // ends must turn up within these seeds. Heights are only held within their bounds.
        for (int seed = 1; seed <= 300; ++seed) {
            xSetRandomSeed(uint32_t(seed));
            const RevealArea a = sageRegionArea(int16_t(c.row));
            minX = std::min<int>(minX, a.nX), maxX = std::max<int>(maxX, a.nX);
            minW = std::min<int>(minW, a.nWidth), maxW = std::max<int>(maxW, a.nWidth);
            EXPECT_GE(a.nHeight, 2 * c.h + 1);
            EXPECT_LE(a.nHeight, 4 * c.h);
        }
        // The centre moves by 1 - w/2 to w - w/2; the corner lies w + 1 to 2w left of it.
        EXPECT_EQ(minX, c.centreX + 1 - c.w / 2 - 2 * c.w) << c.width << " row " << c.row;
        // For the 40 x 40 map, centre 20 and w 4 put the corner between 20 - 1 - 8 = 11 and 20 + 2
        // - 5 = 17, with widths from 9 to 16.
        EXPECT_EQ(maxX, c.centreX + c.w - c.w / 2 - c.w - 1) << c.width << " row " << c.row;
        EXPECT_EQ(minW, 2 * c.w + 1);
        EXPECT_EQ(maxW, 4 * c.w);
    }
}

TEST_F(SageGifts, EachGiftPostsItsMessageForTheVisitingSide) {
    g.nRuin = 2;
    ruin(1, 12, 12, PRIZE_MANA).bHidden = 1;
    SageVisit visit;
    visit.nSide = 0;
    visit.nGem = 777;
    buildSageRuinList(0, visit.List);
    ASSERT_EQ(visit.List.nCount, 1);
    // The visit must be noted before a choice is applied, since the note is what entitles the side
    // to a gift. The kind is still at its default here, which takes the gem as gold.
    noteSageVisit(0, uint16_t(hero), 0, 777);
    g.Side[0].nGold = 0;
    applySageChoice(visit);
    EXPECT_EQ(g.Side[0].nGold, 777);
    // Each visit gives one gift: the next ones come with visits of their own.
    noteSageVisit(0, uint16_t(hero), 0, 777);
    visit.nKind = SAGE_RUIN;
    visit.nRow = -1;
    applySageChoice(visit);
    EXPECT_EQ(appliedCount(MSG_RUIN_KNOWN), 0) << "no row chosen, nothing told";
    // The choice without a row did not use up the visit, so this one needs no new note.
    visit.nRow = 0;
    char line[64];
    sageRuinLine(visit.List.Entry[0], line, sizeof line);
    EXPECT_STREQ(line, "Seek magic in Ruin 1");
    applySageChoice(visit);
    EXPECT_EQ(appliedCount(MSG_RUIN_KNOWN), 1);
    noteSageVisit(0, uint16_t(hero), 0, 777);
    // Row 0, left from the ruin choice, now picks the region.
    visit.nKind = SAGE_REGION;
    applySageChoice(visit);
    EXPECT_EQ(appliedCount(MSG_REVEAL_RECT), 1);
}

} // namespace
