// Drive letters as the game sees them (configured in platform/file_system.h).
#pragma once
#include <cstdint>

enum : int32_t {
    xk_DRIVE_NONE = 0,
    xk_DRIVE_REMOVABLE = 1,
    xk_DRIVE_REMOTE = 2,
    xk_DRIVE_FIXED = 3,
    xk_DRIVE_CDROM = 4,
    xk_DRIVE_RAMDISK = 5,
};

// Mask bits of xFindDriveWithFile.
enum : uint32_t {
    xk_DRIVEMASK_CDROM = 1,
    xk_DRIVEMASK_REMOTE = 2,
    xk_DRIVEMASK_FIXED = 4,
    xk_DRIVEMASK_REMOVABLE = 8,
    xk_DRIVEMASK_RAMDISK = 16,
};

// The kind of the drive (letter in either case), 0 when it is not there.
int32_t xGetDriveKind(char letter);
// The first letter A to Z whose kind the mask selects and on which "%c:%s" is a file; 0 for none.
char xFindDriveWithFile(const char* path, uint32_t mask);
