#pragma once
// The strategic mini-map of the main screen and its saved block.

#include <cstdint>

class xcFile;
class MapView;

// Called after the mini-map picture changed: (bitmap id, dx, dy, x, y, w, h); x, y, w, h of -1
// mean the whole picture.
using StratRedrawFn = void (*)(int16_t bitmap, int16_t dx, int16_t dy, int16_t x, int16_t y, int16_t w,
                               int16_t h);

inline constexpr int kStrategicMapSaveWords = 8; // the mini-map's block of a save game: 16 bytes

class StrategicMap {
public:
    // A null view means gMapView.
    bool init(int16_t x, int16_t y, int16_t w, int16_t h, MapView* view, StratRedrawFn redraw);
    void draw(int16_t outline, int16_t x, int16_t y);
    void setModeIfChanged(int16_t mode, int16_t item);
    void setMode(int16_t mode, int16_t item); // mode 22, item -1: the main screen's default view
    void save(xcFile& file);                  // writes exactly kStrategicMapSaveWords words
    // The map cell and pixel offset under a screen point of the mini-map; false outside it.
    bool screenToMap(int16_t sx, int16_t sy, int16_t* x, int16_t* y, int16_t* px, int16_t* py) const;
    void load(xcFile& file);

private:
    int16_t nSaved[kStrategicMapSaveWords] = {};
};

extern StrategicMap gStrategicMap;
