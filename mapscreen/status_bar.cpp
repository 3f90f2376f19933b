// Stand-in until the status bar is built: draws nothing, keeps what it would show.
#include "mapscreen/status_bar.h"

StatusBar gStatusBar;

void StatusBar::init(int16_t, int16_t, int16_t, int16_t) {}
void StatusBar::update(int16_t mode) {
    nShowMode = mode;
}
void StatusBar::invalidate() {}
void StatusBar::draw() {}
