#include "world/data_drive.h"

char gDataDrive = 'E';
uint8_t gDataDriveReady = 0;
