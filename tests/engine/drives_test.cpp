/*
 * Checks that a drive table set from one text answers by kind and by file search, using temporary
 * host folders as drives.
 */
#include "engine/drives.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

TEST(Drives, KindsAndTheScanForAFile) {
    TempGameFolder dir;
    dir.write("c/D3.DAT", "");
    dir.write("d/d3.dat", "");
    dir.write("n/D3.DAT", "");
    ASSERT_TRUE(platform::configureDrives("C=" + dir.host("c") + ";D=" + dir.host("d") + ":cdrom;N=" +
                                          dir.host("n") + ":remote;R=" + dir.host("r") + ":ramdisk"));
    EXPECT_EQ(xGetDriveKind('c'), xk_DRIVE_FIXED);
    EXPECT_EQ(xGetDriveKind('D'), xk_DRIVE_CDROM);
    EXPECT_EQ(xGetDriveKind('R'), xk_DRIVE_RAMDISK);
    EXPECT_EQ(xGetDriveKind('Q'), xk_DRIVE_NONE);
    EXPECT_EQ(xGetDriveKind('?'), xk_DRIVE_NONE);

    struct Case {
        uint32_t mask;
        char drive;
    };
    // Drives C, D and N each hold the file, so the mask decides which one is found. R is
    // configured but its folder gets no file, hence 0.
    for (Case c : {Case{7, 'C'}, Case{xk_DRIVEMASK_CDROM, 'D'}, Case{xk_DRIVEMASK_REMOTE, 'N'},
                   Case{xk_DRIVEMASK_REMOVABLE, 0}, Case{xk_DRIVEMASK_RAMDISK, 0}, Case{0, 0}})
        EXPECT_EQ(xFindDriveWithFile("\\D3.DAT", c.mask), c.drive) << c.mask;
    EXPECT_EQ(xFindDriveWithFile("\\NONE.DAT", 31), 0);
    platform::clearDrives();
}
