// Stand-in until the mini-map is built: keeps the saved block, draws nothing.
#include "mapscreen/strategic_map.h"

#include "engine/file.h"

StrategicMap gStrategicMap;

bool StrategicMap::init(int16_t, int16_t, int16_t, int16_t, MapView*, StratRedrawFn) {
    return true;
}
void StrategicMap::draw(int16_t, int16_t, int16_t) {}
void StrategicMap::setModeIfChanged(int16_t, int16_t) {}
void StrategicMap::setMode(int16_t, int16_t) {}
bool StrategicMap::screenToMap(int16_t, int16_t, int16_t*, int16_t*, int16_t*, int16_t*) const {
    return false;
}
void StrategicMap::save(xcFile& file) {
    file.xWrite(nSaved, sizeof nSaved);
}

void StrategicMap::load(xcFile& file) {
    int16_t words[kStrategicMapSaveWords] = {};
    if (file.xRead(words, sizeof words) == sizeof words)
        for (int i = 0; i < kStrategicMapSaveWords; ++i) nSaved[i] = words[i];
}
