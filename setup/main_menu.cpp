// Stand-in until the main menu is built: opens nothing; a quit is not carried out.
#include "setup/main_menu.h"

void mainMenuOpen() {}
void msgPlayerQuit(int16_t) {}
void msgSideEditMode(int16_t) {}
