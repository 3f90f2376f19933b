// A taken city: the capture choice after the battle, and pillage, sack and raze as every machine
// applies them.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "rules/city_capture.h"
#include "rules/city_owner.h"
#include "rules/message_senders.h"
#include "tests/rules/war_game_fixture.h"
#include "tests/support/temp_folder.h"
#include "world/file_folders.h"

using namespace war_test;

namespace {

// Checks what a captured city yields and what each choice does to it. The fixture writes army
// files with known costs, starts a game on a small map and gives side 0 a level 3 city. Tests then
// set the production slots, post a pillage, sack or raze, and compare the city's level, owner and
// slots and the side's gold. The last test goes the whole way, from an attack through the capture
// choice to the sack.
class CityCapture : public SoloWarGame {
protected:
    void SetUp() override {
        SoloWarGame::SetUp();
        writeArmyFile("CHEAP", 5);
        writeArmyFile("DEAR", 10);
        writeArmyFile("CAVALRY", 60);
        installFileFolders();
        startGame({"......", "......", "......", "......"});
        city = placeCity(2, 1, 0, 3, "Harrow");
        // The setting lies above bit 0. With the whole byte at zero razing is not offered, as the
        // test of the Enter key relies on.
        g.Options.byRules = 2 << 1; // razing at any time
    }

    void writeArmyFile(const char* name, uint16_t cost) {
        std::string rec(250, '\0');
        // The cost is a 16-bit value at byte 224, low byte first.
        rec[224] = static_cast<char>(cost & 0xFF);
        rec[225] = static_cast<char>(cost >> 8);
        folder.write(std::string("ARMY/") + name + ".ARM", rec);
    }

    // Production names, each with its resolved flag.
    void setProduction(std::initializer_list<std::pair<const char*, bool>> slots) {
        // All slots are cleared first, so a shorter list leaves none from an earlier call. The
        // list must not have more names than the city has slots, as the loop does not check.
        CityRec& c = g.City[city];
        std::memset(c.szProd, 0, sizeof c.szProd);
        std::memset(c.bProdFlag, 0, sizeof c.bProdFlag);
        int i = 0;
        for (auto [name, resolved] : slots) {
            std::snprintf(c.szProd[i], sizeof c.szProd[i], "%s", name);
            c.bProdFlag[i] = resolved;
            ++i;
        }
    }

    TempGameFolder folder;
    int16_t city = 0;
};

TEST_F(CityCapture, GoldIsDividedPerSlotBeforeSumming) {
    // An unresolved slot pays a third of its cost and a resolved one half, each rounded down on
    // its own. Pillage takes only the unresolved ones, 1 + 1, while sack adds 10 / 2 = 5.
    setProduction({{"CHEAP", false}, {"CHEAP", false}, {"DEAR", true}});
    EXPECT_EQ(calcPillageGold(city), 2) << "5 / 3 twice, not 10 / 3";
    EXPECT_EQ(calcSackGold(city), 1 + 1 + 5);
    // With no unresolved slot pillage would bring 0 gold, so its button is disabled while sack
    // still pays 5.
    setProduction({{"DEAR", true}});
    EXPECT_FALSE(captureChoiceEnabled(CAPTURE_PILLAGE, calcPillageGold(city), calcSackGold(city)));
    EXPECT_TRUE(captureChoiceEnabled(CAPTURE_SACK, calcPillageGold(city), calcSackGold(city)));
}

TEST_F(CityCapture, ArmyFileNamesMustBePlainBaseNames) {
    EXPECT_EQ(readArmyTypeCost("DEAR"), 10);
    // Separators, a drive, an extension, an empty name and nine letters are refused for their
    // form; MISSING is well formed but has no file. Each costs 0.
    for (const char* name : {"..\\DEAR", "ARMY/DEAR", "C:DEAR", "DEAR.ARM", "", "NINECHARS", "MISSING"})
        EXPECT_EQ(readArmyTypeCost(name), 0) << name;
}

// The level is the one before the choice; level2, owner2 and gold are what must remain after it,
// with gold counted from a start of 100.
struct ChoiceCase {
    const char* name;
    int16_t level;
    int16_t choice;
    int16_t level2, owner2;
    int32_t gold;
};

// The fixture is already a googletest Test, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class CaptureChoices : public CityCapture, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(CaptureChoices, ChangeOwnerGoldAndLevel) {
    const ChoiceCase& c = GetParam();
    g.City[city].nLevel = static_cast<uint8_t>(c.level);
    setProduction({{"CAVALRY", false}, {"DEAR", true}});
    g.Side[0].nGold = 100;
    switch (c.choice) {
    case CAPTURE_PILLAGE:
        postPillageCity(city, 0);
        break;
    case CAPTURE_SACK:
        postSackCity(city, 0);
        break;
    default:
        postRazeCity(city, 0, 1);
        break;
    }
    EXPECT_EQ(+g.City[city].nLevel, c.level2);
    EXPECT_EQ(+g.City[city].nOwner, c.owner2);
    // The map keeps its own owner per cell, so the city's far corner must agree with the city
    // record.
    EXPECT_EQ(cellOwner(cell(3, 2)), unsigned(c.owner2));
    EXPECT_EQ(+g.Side[0].nGold, c.gold);
}

// CAVALRY gives 60 / 3 = 20 and DEAR 10 / 2 = 5. Pillage lowers the level by one but not below 1,
// sack drops it straight to 1, and raze pays nothing and leaves a neutral city of level 0.
INSTANTIATE_TEST_SUITE_P(Choices, CaptureChoices,
                         ::testing::Values(ChoiceCase{"PillageLevel3", 3, CAPTURE_PILLAGE, 2, 0, 100 + 20},
                                           ChoiceCase{"PillageLevel1", 1, CAPTURE_PILLAGE, 1, 0, 100 + 20},
                                           ChoiceCase{"Sack", 3, CAPTURE_SACK, 1, 0, 100 + 20 + 5},
                                           ChoiceCase{"Raze", 2, CAPTURE_RAZE, 0, kNeutralSide, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CityCapture, PillageLosesTheUnusableSlotsOnly) {
    setProduction({{"CAVALRY", false}, {"DEAR", true}});
    g.Side[0].nController = kControllerPerson;
    postPillageCity(city, 0);
    // The lost slot is emptied in place; DEAR is not moved up to fill it.
    EXPECT_EQ(g.City[city].szProd[0][0], 0);
    EXPECT_STREQ(g.City[city].szProd[1], "DEAR");
    const CaptureResultRec& r = lastCaptureResult();
    EXPECT_EQ(+r.nKind, 1);
    EXPECT_EQ(+r.nLost, 1);
    EXPECT_EQ(+r.nKept, 1);
    EXPECT_EQ(+r.nSlotGold[0], 20);
    EXPECT_STREQ(r.szLost[0], "CAVALRY");
}

TEST_F(CityCapture, LateChoicesAreRefusedOnEveryMachine) {
    setProduction({{"CAVALRY", false}});
    g.City[city].nOwner = 1; // taken back meanwhile
    postSackCity(city, 0);
    postRazeCity(city, 0, 1);
    EXPECT_EQ(+g.City[city].nLevel, 3);
    EXPECT_EQ(+g.City[city].nOwner, 1);
    g.City[city].nOwner = 0;
    g.City[city].nLevel = 0; // razed meanwhile
    postPillageCity(city, 0);
    EXPECT_STREQ(g.City[city].szProd[0], "CAVALRY");
    // Nothing is compared here: the call only has to return without touching a city record.
    postRazeCity(99, 0, 1); // no such city
}

TEST_F(CityCapture, EnterTakesTheHintedChoiceOnlyWhenItsButtonIsEnabled) {
    EXPECT_EQ(captureChoiceForEnter(kHintPlunder, 5, 5), CAPTURE_PILLAGE);
    // Without pillage gold Enter falls back to occupying, not to sack, even though sack would pay.
    EXPECT_EQ(captureChoiceForEnter(kHintPlunder, 0, 5), CAPTURE_OCCUPY);
    EXPECT_EQ(captureChoiceForEnter(kHintRaze, 0, 0), CAPTURE_RAZE);
    g.Options.byRules = 0;
    EXPECT_EQ(captureChoiceForEnter(kHintRaze, 0, 0), CAPTURE_OCCUPY);
    EXPECT_EQ(captureChoiceForEnter(kHintNone, 5, 5), CAPTURE_OCCUPY);
}

TEST_F(CityCapture, APersonTakesACityAndSacksIt) {
    g.Side[0].nController = kControllerPerson;
    setCityOwner(city, 1);
    setProduction({{"CAVALRY", false}, {"DEAR", true}});
    defineArmyType(0, 0, {"Blades", 9, 4, 12});
    const int16_t a = addArmy(0, 0, 1, 1);
    selectStack(0, a);
    g.Side[0].nGold = 0;
    g.Side[1].nGold = 400;
    // The choice must be set before the attack, because the capture is settled inside
    // executeAttack.
    setNextCaptureChoice(CAPTURE_SACK);
    EXPECT_EQ(executeAttack(0, 2, 1), 1);
    EXPECT_EQ(+g.City[city].nOwner, 0);
    EXPECT_EQ(+g.City[city].nLevel, 1);
    EXPECT_EQ(+g.Side[1].nGold, 200) << "half of a one-city side's gold taken";
    // DEAR was marked resolved above but pays 10 / 3 = 3, so the flags are worked out again for
    // the new owner. The other 100 does not come from the slots.
    EXPECT_EQ(+g.Side[0].nGold, 100 + 20 + 3) << "the new owner can build neither type";
    EXPECT_EQ(getTileReservation(2, 1), 0) << "closing the choice ended the attack";
}

} // namespace
