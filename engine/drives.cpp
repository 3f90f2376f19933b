/*
 * Looks up drive kinds and searches the letters A to Z in order for a path on a drive the mask
 * admits.
 */
#include "engine/drives.h"

#include <string>

#include "engine/file.h"
#include "platform/file_system.h"

int32_t xGetDriveKind(char letter) {
    return static_cast<int32_t>(platform::driveKind(letter));
}

char xFindDriveWithFile(const char* path, uint32_t mask) {
    // Indexed by kind, as the mask bits are numbered differently: kind 4 (CD-ROM) gives bit 1.
    static const uint32_t kMaskOfKind[] = {0,
                                           xk_DRIVEMASK_REMOVABLE,
                                           xk_DRIVEMASK_REMOTE,
                                           xk_DRIVEMASK_FIXED,
                                           xk_DRIVEMASK_CDROM,
                                           xk_DRIVEMASK_RAMDISK};
    if (!path) return 0;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        int32_t kind = xGetDriveKind(letter);
        // The range test must precede the table lookup.
        if (kind <= 0 || kind > 5 || !(mask & kMaskOfKind[kind])) continue;
        std::string name = std::string(1, letter) + ":" + path;
        if (xFileExists(name.c_str())) return letter;
    }
    return 0;
}
