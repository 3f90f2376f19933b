/*
 * Gives the lock declared in the header its one shared definition.
 */
#include "platform/screen_mutex.h"

std::recursive_mutex gScreenMutex;
