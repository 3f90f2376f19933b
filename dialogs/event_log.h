#pragma once
// The main screen's event-log panel.

#include <cstdint>

class EventLogPanel {
public:
    void addEvent(int16_t type, int16_t side, int16_t value, const char* text, int16_t x, int16_t y);
    void clear();
    void redrawIfDirty();
};

extern EventLogPanel gEventLogPanel;
