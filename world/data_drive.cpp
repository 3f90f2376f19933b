/*
 * Searches the drives for the marker file and keeps the letter; the ready flag means searched, not
 * found.
 */
#include "world/data_drive.h"

#include "engine/drives.h"

char gDataDrive = 'E';
uint8_t gDataDriveReady = 0;

bool findDataDrive(char* letter) {
    const char found =
        xFindDriveWithFile("\\D3.DAT", xk_DRIVEMASK_CDROM | xk_DRIVEMASK_REMOTE | xk_DRIVEMASK_FIXED);
    *letter = found ? found : 'E';
    return true;
}

void locateDataDrive() {
    gDataDriveReady = findDataDrive(&gDataDrive) ? 1 : 0;
}
