// Stand-in until the progress window is built: shows nothing.
#include "dialogs/progress_window.h"

void progressBegin(const char*) {}
void progressSet(const char*, int16_t) {}
void progressAdvance(int16_t) {}
void progressEnd() {}
