/*
 * Holds the lobby's player names, zeroed at start so that each row begins as an empty string.
 */
#include "net/lobby_names.h"

char gLobbyNames[kLobbyRows][kLobbyNameSize] = {};
