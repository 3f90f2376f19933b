#pragma once
// The strategic mini-map: a small picture of the whole map with the markers of a display mode,
// the outline of what the map view shows and, with the hidden map, the unexplored cells painted
// over. gStrategicMap stands on the main screen; gDialogStrategicMap is shared by the reports.

#include <cstddef>
#include <cstdint>

class xcFile;
class MapView;

// Called after the mini-map picture changed: (bitmap id, dx, dy, x, y, w, h); x, y, w, h of -1
// mean the whole picture.
using StratRedrawFn = void (*)(int16_t bitmap, int16_t dx, int16_t dy, int16_t x, int16_t y, int16_t w,
                               int16_t h);

inline constexpr int kStrategicMapSaveWords = 8; // the mini-map's block of a save game: 16 bytes
inline constexpr int kModeStackDepth = 8;

// Pictures of the bitmap list.
inline constexpr int32_t kStratWorkBitmap = 40;     // base, markers and unexplored cells
inline constexpr int32_t kStratBaseBitmap = 45;     // the terrain, never drawn on
inline constexpr int32_t kStratUnfoggedBitmap = 73; // the work picture without unexplored cells
inline constexpr int32_t kStratDialogBitmap = 106;
inline constexpr int16_t kStratBlankColour = 10, kStratOutlineColour = 15;

// Display modes chosen by more than one window. Mode 1's item is always a city: the hero inventory
// takes it with item -1 (the cities, no frame) under its own hero marks, and a window that shows
// one army takes kMiniModeArmy with the army's index.
inline constexpr int16_t kMiniModeCityFrame = 1;
inline constexpr int16_t kMiniModeArmy = 20;
inline constexpr int16_t kMiniModeMain = 22;

// "STRAT_S" for the 100-pixel-wide mini-map, else "STRAT_L".
const char* stratPictureName(int16_t width);

class StrategicMap {
public:
    StrategicMap() = default;
    virtual ~StrategicMap() = default;
    StrategicMap(const StrategicMap&) = delete;
    StrategicMap& operator=(const StrategicMap&) = delete;

    // A null view means gMapView; false when a picture cannot be loaded.
    virtual bool init(int16_t x, int16_t y, int16_t w, int16_t h, MapView* view, StratRedrawFn redraw);
    virtual void draw(int16_t outline, int16_t x, int16_t y); // x, y of -1: the own position
    virtual void setModeIfChanged(int16_t mode, int16_t item);
    virtual void setMode(int16_t mode, int16_t item); // mode 22, item -1: the main screen's view
    virtual void drawOverlay(int32_t target);         // the markers of nMode (minimap_modes.cpp)
    virtual void popMode();
    virtual void pushMode();
    virtual int16_t getMode() const { return nMode; }
    virtual int16_t getModeItem() const { return nItem; }
    // The map cell and pixel offset under a screen point of the mini-map; false outside it (a
    // drag that leaves the mini-map is clamped to its edge by the caller).
    virtual bool screenToMap(int16_t sx, int16_t sy, int16_t* tx, int16_t* ty, int16_t* px,
                             int16_t* py) const;
    virtual bool localToMap(int16_t lx, int16_t ly, int16_t* tx, int16_t* ty, int16_t* px, int16_t* py) const;
    virtual void mapToLocal(int16_t tx, int16_t ty, int16_t* lx, int16_t* ly) const;
    virtual void drawFog(int32_t target); // 0: the work picture
    virtual void uncoverArea(int16_t x, int16_t y, int16_t r);

    void save(xcFile& file); // writes exactly kStrategicMapSaveWords words
    void load(xcFile& file); // reads them, then places the mini-map again for the screen width

    StratRedrawFn pfnRedraw = nullptr;
    uint32_t bLoaded = 0;
    uint32_t bRedraw = 1;
    uint32_t bBlank = 0;
    int16_t nMode = 0;
    int16_t nItem = -1;
    int16_t nMarkerX = 0, nMarkerY = 0;
    int16_t nX = 0, nY = 0, nW = 0, nH = 0;
    int16_t nRectX = 0, nRectY = 0, nRectW = 0, nRectH = 0;
    MapView* pView = nullptr;
    int16_t nStackTop = -1;
    int16_t nModeStack[kModeStackDepth] = {};
    int16_t nItemStack[kModeStackDepth] = {};

protected:
    // The picture the markers go into (40 here, 106 in dialogs).
    virtual int32_t workBitmap() const { return kStratWorkBitmap; }
    void resetMode(int16_t x, int16_t y, int16_t w, int16_t h, MapView* view);
    bool loadNamedPicture(int32_t id, const char* name);

private:
    // What the loaded pictures were made from (scenario, size, map): a load of the same game keeps them.
    size_t nPictureKey = 0;
};

class DialogStrategicMap : public StrategicMap {
public:
    void draw(int16_t outline, int16_t x, int16_t y) override;
    void setModeIfChanged(int16_t mode, int16_t item) override;
    void setMode(int16_t mode, int16_t item) override;
    virtual bool initInDialog(int16_t x, int16_t y, int16_t w, int16_t h, MapView* view, uint8_t framed);

    uint8_t bFresh = 0;  // picture 106 was just loaded and carries no markers yet
    uint8_t bFramed = 0; // drawn through frame picture 126

protected:
    int32_t workBitmap() const override { return kStratDialogBitmap; }
};

// Marker offset by the map width in cells, for the main (dialog false) or the dialog mini-map.
int16_t stratMarkerOffset(int16_t mapWidth, bool dialog);

// Pixels per map row (or column) by the accumulator rule: cells pixels spread over count cells,
// the first `index`; start is the first pixel of cell `index`, the result its pixel count.
int16_t stratCellSpan(int16_t pixels, int16_t count, int16_t index, int16_t* start);

extern StrategicMap gStrategicMap;
extern DialogStrategicMap gDialogStrategicMap;
