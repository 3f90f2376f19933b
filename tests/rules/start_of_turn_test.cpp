/*
 * Builds small positions directly in the global game record g, runs the code that opens a side's
 * turn, and checks the records it leaves and the messages it applied. Moves, invisibility and view
 * mode are tested by calling their functions directly; income, mana, production and handovers
 * between machines go through startTurn, with gApplied showing what was asked for. Tests of
 * startTurn set up the sides, run gTurnSequencer.init(), and then choose the side with advance()
 * or by writing nSide.
 */
#include "rules/start_of_turn.h"

#include <tuple>

#include "rules/message_senders.h"
#include "rules/peer_waits.h"
#include "rules/turn_moves.h"
#include "rules/turn_view_mode.h"
#include "tests/rules/message_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

class StartOfTurn : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        personSide(0, 0);
        // army() takes its indices from this count, so the first army is 1 and record 0 stays
        // unused.
        g.nArmy = 1;
    }
    // Appends to the army table and returns the new index. The slot is not set here: a test that
    // needs a hero or another army type writes it afterwards, since side and slot together pick
    // the ArmyType entry.
    static int16_t army(int16_t side, int16_t x, int16_t y, unsigned maxMoves, unsigned movesLeft) {
        const int16_t i = g.nArmy++;
        ArmyRec& a = g.Army[i];
        a.nX = x;
        a.nY = y;
        a.nDestX = a.nDestY = kNoDestination;
        armyInUse.set(a, 1);
        armySide.set(a, side);
        armyMaxMoves.set(a, maxMoves);
        armyMovesLeft.set(a, movesLeft);
        return i;
    }
    // No moves are left over, so a first refresh shows 16 plus the item bonuses alone. heroIndex
    // is what items name as their holder, not the army index returned.
    static int16_t hero(int16_t side, int16_t x, int16_t y, int16_t heroIndex) {
        const int16_t i = army(side, x, y, 16, 0);
        armySlot.set(g.Army[i], kHeroSlot);
        armyHeroIndex.set(g.Army[i], heroIndex);
        return i;
    }
    // Links the item to a hero through nHolder, which must equal the heroIndex given to hero().
    // Both bonus entries are overwritten, and g.nItem grows only when the item lies beyond the
    // current count, so the order of calls does not matter.
    static void carry(int16_t item, int16_t heroIndex, BonusCode a, int16_t av, BonusCode b, int16_t bv) {
        ItemRec& it = g.Item[item];
        itemState.set(it, ITEM_CARRIED);
        it.nHolder = heroIndex;
        it.Bonus[0].nCode = a;
        it.Bonus[0].nValue = av;
        it.Bonus[1].nCode = b;
        it.Bonus[1].nValue = bv;
        if (g.nItem <= item) g.nItem = static_cast<int16_t>(item + 1);
    }
    static unsigned moves(int16_t a) { return armyMovesLeft(g.Army[a]); }
};

// At most 2 unused moves are carried: 5 left gives 16 + 2 = 18, 1 left gives 17. The off-map army
// and the other side's army must keep the moves they went in with.
TEST_F(StartOfTurn, MovesAreTheMaximumPlusUpToTwoCarried) {
    const int16_t five = army(0, 1, 1, 16, 5), one = army(0, 2, 2, 16, 1), none = army(0, 3, 3, 16, 0);
    const int16_t arrived = army(0, 4, 4, 10, 0);
    g.Army[arrived].nDestX = 4;
    g.Army[arrived].nDestY = 4;
    const int16_t aboard = army(0, 5, 5, 10, 2);
    armyAboard.set(g.Army[aboard], 1);
    // An army aboard starts from this entry's moves instead of its own maximum of 10: 30 + 2
    // carried = 32.
    g.ArmyType[0][kExtraSlot].nMoves = 30;
    const int16_t offMap = army(0, -1, -1, 10, 3);
    const int16_t other = army(1, 1, 1, 12, 0);
    msgRefreshMoves(0);
    EXPECT_EQ(moves(five), 18u);
    EXPECT_EQ(moves(one), 17u);
    EXPECT_EQ(moves(none), 16u);
    EXPECT_EQ(moves(arrived), 10u);
    EXPECT_EQ(g.Army[arrived].nDestX, kNoDestination) << "its destination is reached";
    EXPECT_EQ(moves(aboard), 32u) << "a ship's moves aboard";
    EXPECT_EQ(moves(offMap), 3u);
    EXPECT_EQ(moves(other), 0u);
}

TEST_F(StartOfTurn, ItemBonusesAddUpAndMovesStopAt99) {
    const int16_t h = hero(0, 6, 6, 2);
    const int16_t comrade = army(0, 6, 6, 12, 0);
    carry(0, 2, BONUS_MOVE, 3, BONUS_MOVE, 3);
    msgRefreshMoves(0);
    EXPECT_EQ(moves(h), 16u + 6u) << "Move +3 in both effects";
    EXPECT_EQ(moves(comrade), 12u);

    // The second refresh starts from what the first one left, so both armies now carry 2. The
    // comrade shares the hero's square and gets the group bonuses, 12 + 2 + 12 + 60 = 86, but not
    // the hero's own Move bonus. The hero's sum is 100, one above the cap.
    carry(1, 2, BONUS_SPEED, 0, BONUS_GROUP_MOVE, 60);
    msgRefreshMoves(0);
    EXPECT_EQ(moves(comrade), 12u + 2u + 12u + 60u) << "Speed adds each army's maximum, group Move the value";
    EXPECT_EQ(moves(h), 99u) << "16 + 2 + 6 + 16 + 60 stops at 99";
}

TEST_F(StartOfTurn, InvisibilityComesFromItemsAndArmyTypes) {
    const int16_t h = hero(0, 6, 6, 3);
    const int16_t comrade = army(0, 6, 6, 12, 0);
    const int16_t elsewhere = army(0, 9, 9, 12, 0);
    // This army stands away from the hero's square, so its type's ability has to make it
    // invisible, not the item.
    armySlot.set(g.Army[elsewhere], 2);
    g.ArmyType[0][2].Ability.nCode = BONUS_INVISIBLE;
    armyInvisible.set(g.Army[comrade], 0);
    const int16_t visible = army(1, 1, 1, 12, 0);
    armyInvisible.set(g.Army[visible], 1);
    carry(0, 3, BONUS_NONE, 0, BONUS_INVISIBLE, 1);
    updateInvisibility();
    EXPECT_TRUE(armyInvisible(g.Army[h]));
    EXPECT_TRUE(armyInvisible(g.Army[comrade]));
    EXPECT_TRUE(armyInvisible(g.Army[elsewhere]));
    EXPECT_FALSE(armyInvisible(g.Army[visible])) << "cleared first";
}

TEST_F(StartOfTurn, AShortOfManaSideEndsSpellsAndPaysWhatIsLeft) {
    TempGameFolder folder;
    g.Side[0].nMana = 3;
    g.Side[0].nManaMax = 50;
    g.Side[0].nManaKind = 1;
    g.nCity = 1;
    g.City[0].nLevel = 1;
    g.City[0].nOwner = 0;
    g.City[0].nManaKind = 1;
    g.City[0].nMana = 2;
    const int16_t caster = army(0, 1, 1, 12, 12);
    g.Spell[0].bActive = 1;
    g.Spell[0].nCaster = caster;
    g.Spell[0].nUpkeep = 10;
    gTurnSequencer.init();
    gTurnSequencer.advance();
    startTurn(0);
    EXPECT_EQ(g.nCurSide, 0);
    EXPECT_TRUE(g.bManaShort);
    bool ended = false, paid = false;
    for (const AppliedMsg& m : gApplied) {
        if (m.id == MSG_END_SIDE_SPELLS) ended = m.payload == bytesOf(EndSideSpellsMsg{0, 5});
        // The amount is the city's 2 less the upkeep of 10, so -8; the 3 in store enters only the
        // shortfall above.
        if (m.id == MSG_ADD_MANA) paid = m.payload == bytesOf(AddManaMsg{0, -8, 0});
    }
    EXPECT_TRUE(ended) << "upkeep 10 - mana 3 - income 2";
    EXPECT_TRUE(paid);
    EXPECT_EQ(appliedCount(MSG_REFRESH_MOVES), 1);
}

// The turn start pays the side what its cities bring, once: gold posted beyond it changes nothing.
TEST_F(StartOfTurn, ATurnStartPaysTheSidesIncomeOnceAndNoMore) {
    TempGameFolder folder;
    g.nCity = 1;
    g.City[0].nLevel = 1;
    g.City[0].nOwner = 0;
    g.City[0].nIncome = 50;
    g.Side[0].nGold = 100;
    gTurnSequencer.init();
    gTurnSequencer.advance();
    startTurn(0);
    ASSERT_EQ(appliedCount(MSG_ADD_GOLD), 1);
    EXPECT_EQ(g.Side[0].nGold, 150);
    // The turn start has already granted the city's 50, so a second post of the same amount must
    // be refused and logged.
    postAddGold(0, 50);
    EXPECT_EQ(g.Side[0].nGold, 150) << "gold beyond the turn's income";
    EXPECT_NE(log.xText().find("did not earn"), std::string::npos);
}

TEST_F(StartOfTurn, AComputerSideOffTheHostIsLeftToTheHost) {
    TempGameFolder folder;
    computerSide(0);
    personSide(1, 1);
    playAs(1, 2);
    gTurnSequencer.init();
    // Set directly, because advance() on player 1's machine would stop at his own side 1 before it
    // reached the computer's side 0.
    gTurnSequencer.nSide = 0;
    g.Side[0].nGold = 10;
    // A stack the person here looked at in his turn: the host clears its marks as the computer's
    // turn starts, and so does this machine.
    const int16_t looked = army(1, 3, 3, 12, 12);
    armyVisited.set(g.Army[looked], 1);
    armySkip.set(g.Army[looked], 1);
    startTurn(0);
    EXPECT_TRUE(gApplied.empty()) << "its gold, moves and production come from the host";
    EXPECT_EQ(g.Side[0].nGold, 10);
    EXPECT_EQ(g.nCurSide, 0);
    EXPECT_EQ(armyVisited(g.Army[looked]), 0u);
    EXPECT_EQ(armySkip(g.Army[looked]), 0u);
}

// A guest's side whose turn began on his machine (its production granted) passes to the computer
// when he leaves: the host plays the turn on and begins it no second time, asking for no second
// production, income or moves. A computer side's own turn start on the host asks for all of them.
TEST_F(StartOfTurn, TheHostDoesNotBeginAgainATurnItsLeftPlayerBegan) {
    TempGameFolder folder;
    const uint32_t kept = peerWaitTimeoutMs();
    setPeerWaitTimeoutMs(200); // a refused request would be waited for this long
    playAs(0, 2);
    personSide(1, 1);
    computerSide(2);
    gTurnSequencer.init();
    for (const auto& [what, side, leftHisTurn] :
         {std::tuple{"the departed player's side", 1, true}, std::tuple{"a computer side", 2, false}}) {
        SCOPED_TRACE(what);
        gApplied.clear();
        if (leftHisTurn) {
            // The request has to arrive while side 1 is still the guest's, so that its production
            // is granted to him. Only then does the side change hands, and gApplied is emptied to
            // keep the request's messages out of the counts below.
            EXPECT_EQ(receive(MSG_SIDE_PRODUCTION_REQUEST, 1, bytesOf(SideMsg{uint16_t(side)})),
                      MsgVerdict::Apply);
            computerSide(int16_t(side));
            gApplied.clear();
        }
        const uint64_t refused = refusedMessageCount();
        gTurnSequencer.nSide = int16_t(side);
        startTurn(0);
        EXPECT_EQ(refusedMessageCount(), refused) << log.xText();
        const int begins = leftHisTurn ? 0 : 1;
        EXPECT_EQ(appliedCount(MSG_SIDE_PRODUCTION), begins);
        EXPECT_EQ(appliedCount(MSG_ADD_GOLD), begins);
        EXPECT_EQ(appliedCount(MSG_REFRESH_MOVES), begins);
    }
    setPeerWaitTimeoutMs(kept);
}

TEST_F(StartOfTurn, TheViewModeFollowsWhoPlays) {
    struct Case {
        const char* what;
        int players;
        bool personTurn;
        int persons; // live person sides
        bool watch, fog;
        uint8_t view, watchMode;
    };
    // Some rows differ in one option alone: fog turns watch mode 4 into 3 on a network, and watch
    // turns 0 into 4 when alone. In the last row the mode is 0 although watch is set.
    const Case cases[] = {
        {"network, own turn", 2, true, 2, false, false, 0, 2},
        {"network, computer's turn", 2, false, 1, false, false, 0, 4},
        {"network, computer's turn in fog", 2, false, 1, false, true, 0, 3},
        {"alone, nobody plays", 1, false, 0, false, false, 2, 1},
        {"alone, a person's turn", 1, true, 1, false, false, 0, 2},
        {"alone, a watched computer side", 1, false, 1, true, false, 0, 4},
        {"alone, an unwatched computer side", 1, false, 1, false, false, 0, 0},
        {"hot seat, before any person played, in fog", 1, false, 2, true, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetGameState();
        gNet.xUseSolo();
        if (c.players > 1) playAs(0, static_cast<int16_t>(c.players));
        // Persons start at side 1, which leaves side 0 free for the computer; in a person's turn
        // side 1 is simply set a second time.
        for (int16_t s = 0; s < c.persons; ++s) personSide(static_cast<int16_t>(s + 1), 0);
        if (c.personTurn)
            personSide(1, 0);
        else
            computerSide(0);
        g.Side[0].bWatch = c.watch;
        g.Options.byView = c.fog ? 0x20 : 0;
        // A fresh sequencer remembers no earlier player, which the last case depends on.
        gTurnSequencer = TurnSequencer{};
        gTurnSequencer.nSide = c.personTurn ? 1 : 0;
        updateTurnViewMode();
        EXPECT_EQ(g.nViewMode, c.view);
        EXPECT_EQ(g.nWatchMode, c.watchMode);
    }
}

} // namespace

namespace {

// The first turn's production screen at the capital: when none opens the turn start goes on at once.
TEST_F(StartOfTurn, TheFirstTurnGoesOnWhenNoProductionScreenOpens) {
    gTurnSequencer.init();
    gTurnSequencer.nSide = 0;
    gTurnSequencer.nTurn = 1;
    g.bTutorial = 1;
    g.nCity = 1;
    g.City[0].nX = g.City[0].nY = 5;
    g.City[0].nOwner = 0;
    g.City[0].nLevel = 1;
    for (int16_t capital : {int16_t{-1}, int16_t{0}}) {
        g.Side[0].nCapital = capital;
        // Cleared for each capital, none (-1) and city 0, so the bit found afterwards was set by
        // this call and shows that the turn start went on.
        g.byTipShown[0] = g.byTipShown[1] = 0;
        startTurn(kStageTurnTimer);
        EXPECT_EQ(g.byTipShown[0] & 0x08, 0x08) << "capital " << capital << ": the turn's first tip";
    }
}

} // namespace
