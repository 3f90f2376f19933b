#include "tools/sim/sim_boxes.h"

#include <string>

#include "dialogs/common_dialogs.h"
#include "engine/debug_log.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/label.h"
#include "world/game_state.h"

namespace dv3sim {

namespace {

constexpr int32_t kOkButton = 3; // the message box's only button
constexpr int32_t kNoButton = 3; // the question box's No

struct BoxKind {
    xOnEventFn onEvent;
    const char* name;
    int32_t button;
    const char* answer;
    int32_t labels[5]; // title and text lines, 0 ends
};

const BoxKind kBoxes[] = {
    {messageBoxOnEvent, "message box", kOkButton, "OK", {1, 4, 2, 0}},
    {confirmBoxOnEvent, "question box", kNoButton, "No", {1, 4, 5, 6, 7}},
};

const BoxKind* boxOnTop() {
    if (gDialogStack.nCount <= 0) return nullptr;
    const xOnEventFn onEvent = gDialogStack.aDialogs[gDialogStack.nCount - 1].onEvent;
    for (const BoxKind& box : kBoxes)
        if (box.onEvent == onEvent) return &box;
    return nullptr;
}

// The texts the box shows, quoted one after another.
std::string shownTexts(const BoxKind& box) {
    std::string texts;
    for (int32_t id : box.labels) {
        if (id == 0) break;
        const auto* label = dynamic_cast<const xcLabel*>(gDialogStack.xFindControl(id));
        if (!label || !label->szText[0]) continue;
        texts += (texts.empty() ? "\"" : " \"") + std::string(label->szText) + '"';
    }
    return texts;
}

// An activation for the window on top waits in the queue already.
bool answerWaits() {
    const uint32_t top = gDialogStack.xGetCurrentId();
    for (int i = gEventRing.nRead; i != gEventRing.nWrite; i = (i + 1) % xcEventRing::kSize)
        if (gEventRing.aEvents[i].nType == xk_EV_ACTIVATED && gEventRing.aEvents[i].dwWindow == top)
            return true;
    return false;
}

} // namespace

bool answerBoxOnTop() {
    const BoxKind* box = boxOnTop();
    if (!box || answerWaits()) return false;
    xDebugLog(0, "dv3-sim: side %d: %s %s answered %s\n", g.nCurSide, box->name, shownTexts(*box).c_str(),
              box->answer);
    xcEvent press;
    press.xSet(xk_EV_ACTIVATED, box->button, 0, -1, -1, -1, -1); // as from the keyboard
    press.xPost();
    return true;
}

void answerOpenBoxes() {
    // A box takes its answer within a ring's worth of events.
    for (int left = xcEventRing::kSize * xcDialogStack::kMaxDialogs; boxOnTop() && left > 0; --left) {
        answerBoxOnTop();
        xDispatchEvent();
    }
}

} // namespace dv3sim
