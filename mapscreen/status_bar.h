#pragma once
// The main screen's status bar: the viewed side's gold and mana and, while the current side has a
// selected stack, its armies, movement icon and group move. It keeps what it last drew and repaints
// only what changed.

#include <cstdint>

inline constexpr int kStatusSlots = 8;
inline constexpr uint16_t kStatusEmptyGroup = 8;

// What the bar shows; kept twice, as wanted and as last drawn.
struct StatusBarValues {
    uint16_t nGold = 0, nMana = 0;
    int16_t nCount = 0;
    uint16_t nArmy[kStatusSlots] = {};
    int16_t nMoves[kStatusSlots] = {};
    uint16_t nStrength[kStatusSlots] = {};
    uint16_t nGroup[kStatusSlots] = {}; // display index 0-7, 8 empty
    uint8_t bMarked[kStatusSlots] = {};
    uint16_t nSlotValue[kStatusSlots] = {};
    uint8_t bFlag3[kStatusSlots] = {}; // aboard a ship
    uint8_t bOneGroup = 0;
    uint8_t byMoveFlags = 0;
    uint8_t nMoveMode = 0;
    uint16_t nGroupMove = 0;
};

// Where the bar's drawing goes: the screen, or a recorder in tests. Points are screen points.
class StatusBarPainter {
public:
    virtual ~StatusBarPainter() = default;
    virtual bool canDraw() = 0;                                           // the main screen is on top
    virtual void repaint(int32_t x, int32_t y, int32_t w, int32_t h) = 0; // the screen's background
    virtual void picture(int32_t id, int32_t x, int32_t y) = 0;
    virtual void army(uint16_t army, int32_t x, int32_t y) = 0;
    virtual void refreshControls() = 0;
};
StatusBarPainter& screenStatusBarPainter();

class StatusBar {
public:
    void init(int16_t x, int16_t y, int16_t w, int16_t h);
    void update(int16_t mode); // 1 after a stack was selected or moved, 0 after it was deselected
    void invalidate();
    void draw();
    void redrawAll(); // the bar's background over its whole rectangle

    int16_t nX = 0, nY = 0, nW = 0, nH = 0;
    uint8_t bForceRedraw = 0;
    int16_t bWide = 0;
    int16_t nShowMode = 0; // 0 gold and mana only, 1 also the selected stack
    int16_t nDrawnShowMode = 0;
    StatusBarValues Now, Drawn;
    StatusBarPainter* pPainter = nullptr; // null: the screen

private:
    void drawNumber(int32_t value, int32_t x, int32_t y, int align);
    void drawSlot(int i, bool full);
};

// The slot background for a group: raw ids beyond the eight display indexes show as empty.
int32_t statusGroupPicture(uint16_t group);
// Width in pixels of a number drawn with the digit pictures.
int32_t statusNumberWidth(int32_t value);

extern StatusBar gStatusBar;
