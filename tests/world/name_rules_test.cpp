/*
 * Checks names generated from rule files. A [RULES] section lists weighted rules, a dice roll
 * picks one, and each section the rule names adds one of its lines to the result. The fixture
 * writes the rule text to a temporary folder, seeds the dice and generates into a shared buffer.
 * The last test goes through generateHeroName, which chooses the file by side.
 */
#include "world/name_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/dice.h"
#include "tests/support/scenario_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

// A seed whose first 1d100 roll gives `value`.
uint32_t seedRolling(int value) {
    // The loop has no upper bound, so value must be one that 1d100 can give, or it never returns.
    // It also leaves the dice used, which is why generate seeds them again.
    for (uint32_t seed = 1;; ++seed) {
        xSetRandomSeed(seed);
        if (xRollDice(1, 100, 0) == value) return seed;
    }
}

class NameRules : public ::testing::Test {
protected:
    std::string rules(const std::string& text) {
        // Each call overwrites the same file, so one test can try several texts in turn.
        folder.write("N.DAT", text);
        return folder.host("N.DAT");
    }
    const char* generate(const std::string& text, uint32_t seed) {
        const std::string path = rules(text);
        xSetRandomSeed(seed);
        return generateNameFromRules(path.c_str(), out, sizeof out);
    }
    TempGameFolder folder;
    char out[32] = {};
};

} // namespace

TEST_F(NameRules, LastRuleCountsAsOneHundred) {
    // Weights are running totals, compared with a roll counted from 0. Seed roll 30 counts as 29,
    // below 30, and gives a. Roll 31 counts as 30 and gives b. Roll 96 counts as 95, past the last
    // weight of 90, and still gives c.
    const std::string text =
        "[RULES]\r\n30 [A]\r\n60 [B]\r\n90 [C]\r\n[A]\r\na\r\n[B]\r\nb\r\n[C]\r\nc\r\n[X]\r\n";
    EXPECT_STREQ(generate(text, seedRolling(96)), "c"); // a roll of 95
    EXPECT_STREQ(generate(text, seedRolling(30)), "a");
    EXPECT_STREQ(generate(text, seedRolling(31)), "b");
}

TEST_F(NameRules, FragmentsJoinWithoutSeparator) {
    // Plain line feeds are used here, where other tests use carriage returns too, and both must be
    // read.
    const std::string text = "[RULES]\n9\n100 [A] [B] [C]\n[A]\nAl\n[B]\n\n[C]\nwen\n[END]\n";
    EXPECT_STREQ(generate(text, 1), "Alwen") << "a line of a weight alone is skipped; [B] has no lines";
}

TEST_F(NameRules, FailuresGiveNull) {
    EXPECT_EQ(generate("[RULES]\r\n100 [A] [MISSING]\r\n[A]\r\nx\r\n", 1), nullptr);
    // A failed generation also leaves the buffer empty, not holding the part made from [A].
    EXPECT_STREQ(out, "");
    EXPECT_EQ(generate("[NAMES]\r\n100 [A]\r\n", 1), nullptr);
    EXPECT_EQ(generate("[RULES]\r\n[A]\r\nx\r\n", 1), nullptr) << "no rule";
    EXPECT_EQ(generateNameFromRules(folder.host("NONE.DAT").c_str(), out, sizeof out), nullptr);
}

TEST_F(NameRules, RulesSectionMayEndTheFile) {
    // The last rule has no line ending, and the section it names comes before [RULES].
    EXPECT_STREQ(generate("[A]\r\nKor\r\n[RULES]\r\n100 [A]", 1), "Kor");
}

// Headers longer than their field and fragments longer than the name are cut, never overflow.
TEST_F(NameRules, WidthsAreBounded) {
    const std::string longHeader = "[" + std::string(60, 'H') + "]";
    const std::string text = "[RULES]\r\n100 " + longHeader + " [B] [B] [B]\r\n" + longHeader +
                             "\r\nx\r\n[B]\r\n" + std::string(200, 'y') + "\r\n[END]\r\n";
    const char* name = generate(text, 1);
    EXPECT_EQ(name, nullptr) << "the cut header names no section";
    // Four fragments of 70 characters ask for far more than the buffer holds. The name stops at 31
    // characters plus the terminator.
    const std::string fragments =
        "[RULES]\r\n100 [B] [B] [B] [B]\r\n[B]\r\n" + std::string(70, 'y') + "\r\n[END]\r\n";
    ASSERT_NE(generate(fragments, 1), nullptr);
    EXPECT_EQ(std::strlen(out), sizeof out - 1);
}

TEST_F(NameRules, HeroNamesBySideThenShared) {
    // The folders and the scenario name must be set before generating, since the name files are
    // looked up under SCENARIO/TEST.
    installFileFolders();
    std::strcpy(gScenario, "TEST");
    g.bRandomMap = 0;
    // No name file exists yet, so there is no name.
    EXPECT_EQ(generateHeroName(2, 1), nullptr);
    folder.write("SCENARIO/TEST/HeroNmF.DAT",
                 "[RULES]\r\n100 [A]\r\n[A]\r\nShared" + std::string(30, 'z') + "\r\n[E]\r\n");
    folder.write("SCENARIO/TEST/HeroNmF2.DAT", "[RULES]\r\n100 [A]\r\n[A]\r\nOwn\r\n[E]\r\n");
    EXPECT_STREQ(generateHeroName(2, 1), "Own");
    // Side 3 has no file of its own and falls back on the one without a number.
    const char* shared = generateHeroName(3, 1);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(std::strlen(shared), sizeof(HeroRec::szName) - 1) << "a hero name fills at most its field";
    // With 0 as the second argument the same side gets no name, although the shared file has just
    // served it for 1.
    EXPECT_EQ(generateHeroName(3, 0), nullptr);
}
