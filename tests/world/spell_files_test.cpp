/*
 * Writes spell files and checks that readSpellFile takes only a complete record with valid effect
 * codes and a name that stays in its folder.
 */
#include "world/spell_files.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/scenario_fixture.h"
#include "tests/support/temp_folder.h"

TEST(SpellFiles, WholeRecordsOnly) {
    TempGameFolder folder;
    installFileFolders();
    SpellDefRec spell{};
    fixture::setText(spell.szName, "Blessing");
    spell.nCost = 12;
    spell.Effect[0].nCode = BONUS_BLESS;
    writeRecordFile("BLESS.SPL", FILE_KIND_SPELL, spell);
    SpellDefRec out;
    ASSERT_TRUE(readSpellFile("BLESS", &out));
    EXPECT_STREQ(out.szName, "Blessing");
    EXPECT_EQ(out.nCost, 12);
    // A null output is allowed, which lets a caller test a file without keeping the record.
    EXPECT_TRUE(readSpellFile("BLESS", nullptr));

    // The fill makes every byte the reader leaves untouched show up in the comparison with zero.
    std::memset(&out, 0x5A, sizeof out);
    writeGameFile("SHORT.SPL", FILE_KIND_SPELL, &spell, 100);
    EXPECT_FALSE(readSpellFile("SHORT", &out));
    const SpellDefRec zero{};
    EXPECT_EQ(std::memcmp(&out, &zero, sizeof out), 0) << "no stale bytes survive";

    // The bad code sits in the fourth effect, so checking the first alone would miss it.
    spell.Effect[3].nCode = 32;
    writeRecordFile("BAD.SPL", FILE_KIND_SPELL, spell);
    EXPECT_FALSE(readSpellFile("BAD", &out));
    EXPECT_FALSE(readSpellFile("NONE", &out));
    EXPECT_FALSE(readSpellFile("..\\BLESS", &out));
}
