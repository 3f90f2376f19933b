/*
 * Holds the shared service table and the message box's log fallback.
 */
#include "world/world_services.h"

#include "engine/debug_log.h"

WorldServices gWorldServices;

void worldMessageBox(const char* title, const char* text) {
    if (gWorldServices.messageBox) return gWorldServices.messageBox(title, text);
    // Passing null to %s is undefined, hence the empty strings.
    xDebugLog(1, "Message box: %s %s\n", title ? title : "", text ? text : "");
}
