// Stand-in until the text viewers are built: a tip is closed at once.
#include "dialogs/text_viewers.h"

int16_t tipWindowOpen(const char*, const char*, int32_t, TextViewerClosed callback) {
    if (callback) callback();
    return -2;
}

void textViewerOpen(const char*, const char*, int32_t) {}
void illustratedTextOpen(const char*, const char*, int32_t) {}
