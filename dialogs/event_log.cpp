// Stand-in until the event-log panel is built: the panel is never placed, so events are dropped.
#include "dialogs/event_log.h"

EventLogPanel gEventLogPanel;

void EventLogPanel::addEvent(int16_t, int16_t, int16_t, const char*, int16_t, int16_t) {}
void EventLogPanel::clear() {}
void EventLogPanel::redrawIfDirty() {}
