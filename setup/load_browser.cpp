// Stand-in until the saved-game browser is built: no save is chosen.
#include "setup/load_browser.h"

void loadGameBrowserOpen() {}
void loadGameBrowserPlayerLeft(int16_t) {}
void msgLoadQuery(const char*) {}
void msgLoadAnswer(int16_t, int16_t) {}
