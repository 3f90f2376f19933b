// The side designer's points: slot costs, penalties, and the limit a design must keep to save.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "setup/side_profile.h"

namespace {

// Zeroing the record and copying one byte less than each field keeps both strings terminated,
// whatever the length of the argument.
TypeChoiceRec choice(const char* file, uint16_t cost) {
    TypeChoiceRec c{};
    std::strncpy(c.szFile, file, sizeof c.szFile - 1);
    std::strncpy(c.szName, file, sizeof c.szName - 1);
    c.nCost = cost;
    return c;
}

// The starting point of every case, worth 35 points with its slots empty. The army costs are
// spread on purpose: 10 is ordinary, 100 is dear enough to raise the special and ally charges, and
// 0 tests the minimum charge.
SideDesignWork baseDesign() {
    SideDesignWork w;
    w.armies = {choice("PIKE", 10), choice("DRAKE", 100), choice("RAT", 0)};
    w.ships = {choice("GALLEY", 7)};
    w.heroes = {choice("MAGE", 9)};
    w.profile.nStackMax = 4; // 0 points
    w.profile.nManaKind = 0; // 35 points
    return w;
}

// The expected points are written as sums so that each part can be traced. The limit is inclusive:
// 35 + 965 gold makes 1000 and still saves, 966 gold makes 1001 and does not.
TEST(SideDesignPoints, TotalsAndTheSavingLimit) {
    struct Case {
        const char* name;
        std::function<void(SideDesignWork&)> edit;
        int32_t points;
    } cases[] = {
        {"nothing chosen", [](SideDesignWork&) {}, 35},
        {"exactly the limit", [](SideDesignWork& w) { w.profile.nGold = 965; }, 1000},
        {"one over", [](SideDesignWork& w) { w.profile.nGold = 966; }, 1001},
        {"gold past 16 bits signed", [](SideDesignWork& w) { w.profile.nGold = 40000; }, 40035},
        {"gold of 65,536", [](SideDesignWork& w) { w.profile.nGold = 65536; }, 65571},
        {"standard and extra slots at cost, a cost below 2 as 1",
         [](SideDesignWork& w) {
             w.standard[0] = 0;
             // Army 2 costs 0 but is charged 1, so the three slots add 10 + 1 + 7 to the base 35,
             // 53 in all.
             w.standard[1] = 2;
             w.extra = 0;
         },
         35 + 10 + 1 + 7},
        {"special slot 0 and two penalties of 25", [](SideDesignWork& w) { w.special[0] = 0; },
         35 + 20 + 25 + 25},
        {"special slot 0 over its threshold", [](SideDesignWork& w) { w.special[0] = 1; },
         35 + 600 + 600 + 600},
        {"ally slot 0 and three penalties of 50", [](SideDesignWork& w) { w.ally[0] = 0; }, 35 + 20 + 150},
        {"a penalty after a dearer filled slot",
         [](SideDesignWork& w) {
             w.ally[0] = 0;
             // The army of cost 100 is charged 200 as an ally, and the two slots left empty after
             // it rise from 50 to 200 each: 35 + 20 + 600 = 655.
             w.ally[1] = 1;
         },
         35 + 20 + 200 + 200 + 200},
        {"hero slots by their denominators",
         [](SideDesignWork& w) {
             // The same hero of cost 9 counts 9, 9, 3 and 1 in the four slots, so the design comes
             // to 57.
             for (int16_t& h : w.hero) h = 0;
         },
         35 + 9 + 9 + 3 + 1},
        {"stack, mana and privileges",
         [](SideDesignWork& w) {
             w.profile.nStackMax = 8;
             // Another mana kind replaces the 35 points of kind 0, which is why the base 35 is
             // absent from this sum of 485.
             w.profile.nManaKind = 2;
             w.profile.nManaMax = 30;
             w.profile.nMana = 30;
             w.profile.bHireAllies = w.profile.bSellItems = 1;
         },
         120 + 80 + 180 + 30 + 65 + 10},
    };
    for (const Case& c : cases) {
        // A fresh design for each case, so that no edit carries over into the next.
        SideDesignWork w = baseDesign();
        c.edit(w);
        EXPECT_EQ(sideDesignPoints(w), c.points) << c.name;
        EXPECT_EQ(sideDesignSaves(w), c.points <= 1000) << c.name;
    }
}

// The penalty flag tells a charge for an empty slot from the cost of a filled one: with slot 0
// filled, the empty slot 1 costs 25 and is flagged, slot 0 is not.
TEST(SideDesignPoints, PenaltiesAreMarkedAndNeverCompared) {
    SideDesignWork w = baseDesign();
    w.special[0] = 0;
    EXPECT_EQ(specialSlotPoints(w, 1).points, 25);
    EXPECT_TRUE(specialSlotPoints(w, 1).penalty);
    EXPECT_FALSE(specialSlotPoints(w, 0).penalty);
    w.special[0] = -1;
    EXPECT_EQ(specialSlotPoints(w, 1).points, 0); // no filled first slot: no penalty
    // An index outside the lists counts as an empty slot.
    w.standard[0] = 99;
    // With special slot 0 emptied above, the total must fall back to the base 35, so neither bad
    // index may add a cost or a penalty.
    w.hero[0] = -7;
    EXPECT_EQ(sideDesignPoints(w), 35);
}

// Filling every byte with 'A' leaves no zero anywhere in the record, so each length shows where a
// terminator was written: at index 31 of the profile name and index 8 of the file names.
TEST(SideProfile, StringsReadFromAFileAreTerminated) {
    SideProfileRec p;
    std::memset(&p, 'A', sizeof p);
    terminateProfileStrings(p);
    EXPECT_EQ(std::strlen(p.szProfile), 31u);
    EXPECT_EQ(std::strlen(p.szStandard[7]), 8u);
    EXPECT_EQ(std::strlen(p.szExtra), 8u);
    EXPECT_EQ(std::strlen(p.szHero[3]), 8u);
}

} // namespace
