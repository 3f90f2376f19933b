/*
 * Fills the four numbered file slots, then checks that a closed or unknown slot reads 0 bytes and
 * that a freed one is used again.
 */
#include "engine/file_slots.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

TEST(FileSlots, FourSlotsByNumber) {
    TempGameFolder dir;
    dir.write("A.DAT", "abc");
    EXPECT_EQ(xOpenFileSlot("MISSING.DAT", 1), -1);
    int32_t slots[4];
    for (int32_t& s : slots) s = xOpenFileSlot("a.dat", 1);
    EXPECT_EQ(slots[0], 0);
    EXPECT_EQ(slots[3], 3);
    EXPECT_EQ(xOpenFileSlot("A.DAT", 1), -1); // all in use
    char buf[4] = {};
    EXPECT_EQ(xReadFileSlot(2, buf, 3), 3u);
    EXPECT_STREQ(buf, "abc");
    xCloseFileSlot(1);
    EXPECT_EQ(xReadFileSlot(1, buf, 3), 0u);
    EXPECT_EQ(xReadFileSlot(7, buf, 3), 0u);
    EXPECT_EQ(xOpenFileSlot("A.DAT", 1), 1); // the freed slot
    // The slots are shared by the whole program, so they are emptied for later tests.
    for (int32_t s = 0; s < 4; ++s) xCloseFileSlot(s);
}
