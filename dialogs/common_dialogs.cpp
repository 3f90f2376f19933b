// Stand-in until the common dialogs are built: no window opens; a question gets the set answer.
#include "dialogs/common_dialogs.h"

#include "engine/debug_log.h"

namespace {
int16_t gConfirmAnswer = kConfirmNo;
}

int16_t messageBoxOpen(const char* title, const char* text) {
    xDebugLog(1, "Message box: %s %s\n", title ? title : "", text ? text : "");
    return -1;
}

int16_t confirmBoxOpen(const char*, const char*, const char*, const char*, const char*,
                       ConfirmCallback callback, int16_t answerOnNo, int16_t modal) {
    const bool yes = gConfirmAnswer == kConfirmYes;
    if (callback && (yes || answerOnNo)) callback(yes ? 1 : 0);
    return modal ? gConfirmAnswer : 0;
}

void helpPopupOpen(const char* title, const char* text, int32_t, int32_t) {
    xDebugLog(1, "Help: %s %s\n", title ? title : "", text ? text : "");
}

const char* textInputOpen(const char*, const char*, const char*, const char*, int16_t) {
    return nullptr;
}

bool turnBannerEnabled() {
    return true;
}

void confirmBoxSetAnswer(int16_t answer) {
    gConfirmAnswer = answer == kConfirmYes ? kConfirmYes : kConfirmNo;
}
