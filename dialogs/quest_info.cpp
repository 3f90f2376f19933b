// The Show Quest window (window 41): the current side's quest, its kind and the map.
#include "dialogs/info_popups.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/text_table.h"
#include "rules/quest_generation.h"
#include "rules/war_window_kit.h"
#include "world/game_state.h"

namespace {

enum : int32_t { kQuestWindow = 41, kText = 2, kMiniMap = 3, kKind = 4, kClose = 5 };
constexpr int32_t kMiniW = 200, kMiniH = 250;

// Only the mini-map is painted here; the text and kind are ordinary controls filled in
// questInfoOpen.
void paint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id == kMiniMap) drawDialogMiniMap(x, y, kMiniW, kMiniH, kMiniMapQuest, -1);
}

} // namespace

// Opens nothing unless the current side is a playing side with an active quest. The texts are set
// after the popup opens because the controls that take them belong to it; the quest's category
// picks its line in text group 22.
void questInfoOpen() {
    const int16_t side = g.nCurSide;
    if (side < 0 || side >= kPlayingSides || !g.Quest[side].bActive) return;
    if (!openClosablePopup(kQuestWindow, kClose, paint)) return;
    const QuestRec& quest = g.Quest[side];
    char text[256] = {};
    describeQuestFull(&quest, text, sizeof text);
    xSetTextBoxText(kText, text);
    xSetLabelText(kKind, gTextTable.xGetString(22, quest.nCategory));
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}
