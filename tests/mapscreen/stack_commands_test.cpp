/*
 * Tests which stack commands are offered for a selection and a place, how the pointer popup turns
 * events into a command, and what the raze commands post. The fixture hooks the network and the
 * quest service, so that commands end up in gPosted and gQuestCall instead of leaving the test.
 * Those records are globals because the hooks are plain function pointers; SetUp empties them. The
 * flag tests fill both the world and gArmyBar, since the group numbers exist only in the bar.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "engine/event.h"
#include "engine/net_session.h"
#include "map_fixture.h"
#include "mapscreen/pointer_popup.h"
#include "mapscreen/stack_commands.h"
#include "world/army_bar.h"
#include "world/game_messages.h"
#include "world/options_records.h"
#include "world/rule_services.h"

namespace {

using namespace mapfix;

struct Posted {
    int16_t id;
    std::vector<uint8_t> payload;
};
std::vector<Posted> gPosted;
// Flush messages are left out so that the size of gPosted counts commands alone. The payload is
// copied, because msg points to a record owned by the sender.
void capture(const GameMsgRec* msg, uint16_t size) {
    if (msg->nId != MSG_FLUSH) gPosted.push_back({msg->nId, {msg->abPayload, msg->abPayload + size}});
}

std::vector<int16_t> gQuestCall;
// Keeps the last call only; an earlier one is overwritten.
void questProgress(int16_t event, int16_t army, int16_t x, int16_t y, int16_t value) {
    gQuestCall = {event, army, x, y, value};
}

class StackCommandsTest : public MapTest {
public:
    using MapTest::addCity;
    // Public like the helpers, because the case table reaches them through a StackCommandsTest&,
    // and a derived test body may not use protected members through a reference to its base.
    void SetUp() override {
        MapTest::SetUp();
        buildMap(20, 20);
        gTurnSequencer.bValid = 1;
        // The bar is global: rows left by an earlier case would otherwise still be there for the
        // case without a stack.
        std::memset(&gArmyBar, 0, sizeof gArmyBar);
        gNet = xcNet();
        gNet.xUseSolo();
        gNet.pfnMessageHandler = capture;
        gPosted.clear();
        gQuestCall.clear();
    }
    void TearDown() override {
        // A fresh xcNet drops the capture hook, so later tests do not post into this file's list.
        gNet = xcNet();
        gWorldRuleServices.checkQuestProgress = nullptr;
        MapTest::TearDown();
    }

    // A selected stack of side 0 at (x, y) whose bar rows carry the given group numbers.
    int16_t stackAt(int x, int y, std::initializer_list<int16_t> groups) {
        int i = 0;
        for (int16_t gr : groups) {
            const int16_t a = addArmy(0, 0, x, y);
            gArmyBar.nArmy[i] = static_cast<uint16_t>(a);
            // The row index advances here, after both of the row's fields are written, so {0, 1}
            // ends with i at 2, which becomes nCount.
            gArmyBar.nGroupNo[i++] = gr;
        }
        gArmyBar.nCount = static_cast<int16_t>(i);
        select(0, static_cast<int16_t>(gArmyBar.nArmy[0]));
        return static_cast<int16_t>(gArmyBar.nArmy[0]);
    }
    static std::set<int> flagsSet() {
        // Zeroed first, so a flag the call does not write counts as off.
        StackCommandFlags f{};
        getStackCommandStates(f);
        std::set<int> on;
        for (int i = 0; i < kStackCommandFlags; ++i)
            if (f.f[i]) on.insert(i);
        return on;
    }
    static void addSite(int x, int y, bool razed) {
        SiteRec& s = g.Site[g.nSite++];
        s.nX = static_cast<int16_t>(x);
        s.nY = static_cast<int16_t>(y);
        s.bRazed = razed ? 1 : 0;
        // The razed state is kept twice, in the site record and in the map cell, and both must
        // agree.
        MapCell& c = *mapCellAt(x, y);
        cellFeature.set(c, FEATURE_SITE);
        siteCellRazed.set(c, razed ? 1u : 0u);
    }
};

TEST_F(StackCommandsTest, FlagsFollowTheSelectionThePlaceAndTheRazeOption) {
    // What a lone army on open ground offers. The cases with more to offer add to this set, while
    // the waiting turn and the missing stack spell out their own.
    const std::set<int> leader = {1, 2, 3, 7, 13, 14, 15, 16};
    const auto with = [&](std::initializer_list<int> more) {
        std::set<int> s = leader;
        s.insert(more.begin(), more.end());
        return s;
    };
    struct Case {
        const char* what;
        void (*setUp)(StackCommandsTest&);
        std::set<int> expected;
    };
    const Case cases[] = {
        {"waiting",
         [](StackCommandsTest& t) {
             t.stackAt(3, 3, {0});
             // A stack is selected here too, so the empty result comes from the waiting turn
             // alone.
             gTurnSequencer.bWaiting = 1;
         },
         {}},
        {"no stack", [](StackCommandsTest&) {}, {14, 15}},
        {"one army on open ground", [](StackCommandsTest& t) { t.stackAt(3, 3, {0}); }, leader},
        {"with a destination",
         [](StackCommandsTest& t) {
             const int16_t a = t.stackAt(3, 3, {0});
             // The 4 and 5 expected below are flag numbers; they have nothing to do with the
             // destination (5, 6).
             g.Army[a].nDestX = 5, g.Army[a].nDestY = 6;
         },
         with({4, 5})},
        {"two groups side by side",
         [](StackCommandsTest& t) {
             t.stackAt(3, 3, {0, 1});
         },
         with({6})},
        {"one group of two",
         [](StackCommandsTest& t) {
             // Differs from the case before only in the group numbers: equal ones bring flag 9,
             // different ones flag 6.
             t.stackAt(3, 3, {0, 0});
         },
         with({9})},
        {"standing city, cities may be razed",
         [](StackCommandsTest& t) {
             StackCommandsTest::addCity(2, 2, 0, 2);
             optRazing.set(g.Options, 2);
             // The city was placed at (2, 2) and the stack stands at (3, 3), so a city must be
             // found from a cell other than the one it was placed with.
             t.stackAt(3, 3, {0});
         },
         with({8, 10, 12})},
        {"standing city, only sites may be razed",
         [](StackCommandsTest& t) {
             StackCommandsTest::addCity(2, 2, 0, 2);
             // Same place as above with a lower razing option: only flag 8 drops out.
             optRazing.set(g.Options, 1);
             t.stackAt(3, 3, {0});
         },
         with({10, 12})},
        {"razed city",
         [](StackCommandsTest& t) {
             StackCommandsTest::addCity(2, 2, 0, 0);
             // The option would allow razing a city, so flag 8 is missing because this one is
             // already razed.
             optRazing.set(g.Options, 2);
             t.stackAt(2, 2, {0});
         },
         with({10, 12})},
        {"intact site, sites may be razed",
         [](StackCommandsTest& t) {
             StackCommandsTest::addSite(5, 5, false);
             optRazing.set(g.Options, 1);
             t.stackAt(5, 5, {0});
         },
         with({8})},
        {"razed site",
         [](StackCommandsTest& t) {
             StackCommandsTest::addSite(5, 5, true);
             optRazing.set(g.Options, 2);
             t.stackAt(5, 5, {0});
         },
         with({12})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework runs SetUp once per test, so each case builds its own fresh world here.
        SetUp();
        c.setUp(*this);
        std::set<int> got = flagsSet();
        got.erase(STACK_NEXT); // whether an army wants orders is the next-stack search's business
        EXPECT_EQ(got, c.expected);
    }
}

// A popup worked by its events alone, counting what it runs.
struct CountingPopup {
    // Static because pfnRun is a plain function pointer. The constructor empties it, so popups in
    // one test have to be finished one after the other: creating the next wipes the record of the
    // last.
    static inline std::vector<int32_t> ran;
    static bool enabled(int32_t id) { return id == 11 || id == 12; }
    static void run(int32_t id) { ran.push_back(id); }
    PointerPopup p;
    CountingPopup() {
        ran.clear();
        p.pfnEnabled = enabled;
        p.pfnRun = run;
        p.pfnMoved = nullptr;
    }
    // The meaning of a depends on the event: the button id for a hover or a held release, 0 for
    // the release of a mouse button, the character for a key.
    void send(int16_t type, int32_t a = 0) {
        xcEvent ev;
        ev.xSet(type, a, 0, 0, 0, 0, 0);
        pointerPopupEvent(p, ev);
    }
};

TEST_F(StackCommandsTest, TheMenuArmsOnlyAfterTwoTicksOrAFirstRelease) {
    CountingPopup m;
    m.send(xk_EV_HOVER, 11);
    m.send(xk_EV_MOUSEMOVE);
    EXPECT_FALSE(m.p.arming.bArmed) << "a move before two ticks does not arm";
    m.send(xk_EV_RBUTTON, 0);
    EXPECT_TRUE(m.ran.empty()) << "the release of the opening click only arms";
    m.send(xk_EV_RBUTTON, 0);
    EXPECT_EQ(m.ran, std::vector<int32_t>{11}) << "the second click chooses";

    CountingPopup held;
    held.send(xk_EV_TIMER);
    held.send(xk_EV_TIMER);
    held.send(xk_EV_HELDDRAG);
    EXPECT_TRUE(held.p.arming.bArmed);
    held.send(xk_EV_HOVER, 13); // disabled
    held.send(xk_EV_LBUTTON, 0);
    EXPECT_TRUE(held.ran.empty()) << "an armed release over a disabled button closes";
    // The held release brings its own button id, so 12 runs although the last hover was over 13.
    held.send(xk_EV_HELDRELEASE, 12);
    EXPECT_EQ(held.ran, std::vector<int32_t>{12});

    CountingPopup key;
    // The hover rests on an enabled button, so an empty record shows that the key did not choose
    // it.
    key.send(xk_EV_HOVER, 11);
    key.send(xk_EV_KEY, 'A');
    EXPECT_TRUE(key.ran.empty()) << "a key closes without a command";
}

TEST_F(StackCommandsTest, RazePayloadsNameTheCurrentSide) {
    g.nCurSide = 2;
    // The hero is stored with side 2's selection, so the quest call can carry 7 only if the
    // current side is used to look it up.
    gSelection[2].nHeroArmy = 7;
    gWorldRuleServices.checkQuestProgress = questProgress;
    doRazeCity(4, 0);
    doRazeCity(5, 1);
    doRazeSite(3);
    ASSERT_EQ(gPosted.size(), 3u);
    RazeCityMsg m{};
    EXPECT_EQ(gPosted[0].id, MSG_RAZE_CITY);
    std::memcpy(&m, gPosted[0].payload.data(), sizeof m);
    EXPECT_EQ(m.nCity, 4);
    EXPECT_EQ(m.nSide, 2);
    EXPECT_EQ(m.nDefender, 2);
    std::memcpy(&m, gPosted[1].payload.data(), sizeof m);
    EXPECT_EQ(m.nDefender, -1) << "any side";
    EXPECT_EQ(gPosted[2].id, MSG_RAZE_SITE);
    // Two 16-bit values with the low byte first: site 3, then side 2.
    EXPECT_EQ(gPosted[2].payload, (std::vector<uint8_t>{3, 0, 2, 0}));
    // Razing site 3 reports event 6 with the hero army 7, no position, and the site number as the
    // value.
    EXPECT_EQ(gQuestCall, (std::vector<int16_t>{6, 7, 0, 0, 3}));
}

} // namespace
