#pragma once
// The main screen's status bar: the current side's gold, mana and selected stack.

#include <cstdint>

class StatusBar {
public:
    void init(int16_t x, int16_t y, int16_t w, int16_t h);
    void update(int16_t mode); // 1 after a stack was selected or moved, 0 after it was deselected
    void invalidate();
    void draw();

    int16_t nShowMode = 0; // 1 while it shows the selected stack
};

extern StatusBar gStatusBar;
