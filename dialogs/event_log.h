#pragma once
// The main screen's event-log panel: the latest events of the game, one line each, oldest at the
// top, in the colours of the side each concerns and led by its shield. The rules' handlers add the
// events on every machine; two filters of the preferences (byLogFilter) decide which enter the
// panel: events of every side (else only the viewing side's), and at every place (else only those
// at a cell explored in the view, or with no place).

#include <cstdint>

inline constexpr int kEventLogTextSize = 34; // 33 characters and the NUL
inline constexpr int kEventLogMaxLines = 20;
inline constexpr uint32_t kEventLogDoubleClickMs = 500;

struct EventLogEntry {
    uint8_t bUsed = 0;
    uint16_t nTurn = 0;
    int16_t nSide = -1;       // 0-8, -1 none
    int16_t nX = -1, nY = -1; // the event's cell; -1 without a place
    int16_t nType = 0;        // 1-25
    int16_t nValue = 0;
    char szText[kEventLogTextSize] = {};
};

class EventLogPanel {
public:
    int16_t nX = -1, nY = -1;
    int16_t nWidth = 0, nHeight = 0;
    int16_t nLineHeight = 15;
    uint32_t nFont = 4;
    uint16_t nBackColour = 10;
    uint16_t nTextColour = 10, nOutline1 = 0, nOutline2 = 0;
    uint16_t nStyle = 0;
    int16_t nCapacity = 0;
    int16_t nCount = 0;
    uint8_t bPlaced = 0;
    uint8_t bDirty = 0;

    EventLogPanel() = default;
    ~EventLogPanel();
    EventLogPanel(const EventLogPanel&) = delete;
    EventLogPanel& operator=(const EventLogPanel&) = delete;

    // Places the panel and empties it: min(height / line height, 20) lines. False, and unplaced,
    // when no line fits.
    bool setRect(int16_t x, int16_t y, int16_t width, int16_t height);
    // The line under a screen point (edges inclusive); -1 when unplaced, outside or past the entries.
    int16_t lineAt(int16_t x, int16_t y) const;
    bool contains(int16_t x, int16_t y) const;
    // Centres the map view on the line's event when it has a place explored in the view.
    void centreMapOn(int16_t line);
    // The main screen's press on the panel at a screen point: the second press on a line within
    // 500 ms of the last one centres the map on it. True when the press was on a line.
    bool pressAt(int16_t x, int16_t y, uint32_t nowMs);
    void clear();
    void addEvent(int16_t type, int16_t side, int16_t value, const char* text, int16_t x, int16_t y);
    void redrawIfDirty();
    void draw();
    // The line's text, cut to the buffer's size (at least 1).
    static char* formatEntry(const EventLogEntry& entry, char* buffer, int size);

    const EventLogEntry* entry(int16_t index) const {
        return index >= 0 && index < nCount ? &pEntries[index] : nullptr;
    }

private:
    void freeEntries();

    EventLogEntry* pEntries = nullptr;
    uint32_t nLastPressMs = 0;
    bool bPressSeen = false;
};

extern EventLogPanel gEventLogPanel;
