/*
 * Shows the armies on a map square in a popup and lets the current side select them.
 * stackPopupOpen first asks whether the stack may be shown and otherwise opens the map
 * information; it then records square, click point and owner in gStackPopup, which the window's
 * callbacks read. The armies themselves are looked up on the square at each paint. A button press
 * ends in runStackPopupCommand, which repeats the permission test, closes the popup and posts the
 * selection or opens the map information.
 */
#include "mapscreen/stack_popup.h"

#include <algorithm>
#include <cstdio>

#include "dialogs/dialog_conventions.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "mapscreen/map_action_targets.h"
#include "mapscreen/map_info_popup.h"
#include "mapscreen/map_paint.h"
#include "mapscreen/pointer_popup.h"
#include "mapscreen/stack_panel.h"
#include "rules/message_senders.h"
#include "world/army_records.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/options_records.h"
#include "world/stack_primitives.h"
#include "world/state_queries.h"
#include "world/turn_sequencer.h"

namespace {

enum : int32_t {
    kSelect = 9,
    kSelectGroup = 10,
    kMapInfo = 11,
    kHelpLine = 13,
    kEmblemLeft = 14,
    kEmblemRight = 15,
    kOwnerName = 16,
    kStatusLine = 17
};
// The closing 0 ends the list for the loop in stackPopupOnRefresh.
constexpr int32_t kButtons[] = {kSelect, kSelectGroup, kMapInfo, 0};
constexpr int32_t kIcons[] = {2, 16, 15}; // of buttons 9-11
constexpr int32_t kArmyMenuTemplate = 36, kEmblem = 105, kSlotBackground = 34;
constexpr uint16_t kRatingText = 172;
constexpr int16_t kRatingColour[3] = {59, 43, 70};

// nX and nY are the map square, nScreenX and nScreenY the point the popup was opened at, kept so
// that the map information can open at the same place.
struct StackPopupState {
    PointerPopup popup;
    int16_t nX = 0, nY = 0, nScreenX = -1, nScreenY = -1;
    int16_t nOwner = -1;
    bool bForeign = false;
};
StackPopupState gStackPopup;

// The owner of the square's stack, -1 without armies.
int16_t ownerAt(int16_t x, int16_t y) {
    int16_t count = 0;
    const uint16_t leader = stackLeaderAt(x, y, &count);
    // A leader number outside g.Army is treated like an empty square.
    if (count <= 0 || !leader || leader >= kMaxArmies) return -1;
    return static_cast<int16_t>(armySide(g.Army[leader]));
}

// Serves both the button states and the run command, so the two cannot disagree. Map information
// stays open to use on a foreign stack or while the sequencer waits; selecting does not.
bool mayAct(int32_t button) {
    if (button == kMapInfo) return true;
    return (button == kSelect || button == kSelectGroup) && !gTurnSequencer.isWaiting() &&
           !gStackPopup.bForeign;
}

void stackPopupOnRefresh() {
    for (const int32_t* b = kButtons; *b; ++b)
        xSetControlState(*b, mayAct(*b) ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    gDialogStack.xDrawDirty();
}

void stackPopupOnPaint(int32_t control, int32_t x, int32_t y, int32_t) {
    // Controls 1 to 8 are the army slots, control 1 showing the first army found. Slots without an
    // army get just the background.
    if (control >= 1 && control <= 8) {
        uint16_t armies[kStackMembers] = {};
        armiesAt(gStackPopup.nX, gStackPopup.nY, armies);
        const uint16_t army = armies[control - 1];
        // The background follows the owner: side 3 uses picture 37. An owner of -1 is raised to 0
        // so the picture number stays in the row.
        const int16_t background =
            static_cast<int16_t>(kSlotBackground + std::max<int16_t>(gStackPopup.nOwner, 0));
        if (army)
            drawArmyIcon(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(army), 0xFFFF,
                         background, 0, -1);
        else
            xDrawPicture(background, x, y);
    } else if (control >= kSelect && control <= kMapInfo) {
        drawPopupIcon(gStackPopup.popup, control, kIcons[control - kSelect], x, y);
    }
}

void stackPopupOnHover(int32_t x, int32_t y, int32_t) {
    pointerPopupHover(gStackPopup.popup, x, y, kButtons, kHelpLine);
}

int16_t stackPopupOnEvent(const xcEvent& ev) {
    pointerPopupEvent(gStackPopup.popup, ev);
    return 0;
}

void fill() {
    const SideRec& owner = g.Side[gStackPopup.nOwner % kSides];
    xSetPicture(kEmblemLeft, kEmblem + gStackPopup.nOwner);
    xSetPicture(kEmblemRight, kEmblem + gStackPopup.nOwner);
    xSetLabelText(kOwnerName, owner.szName);
    xSetLabelColours(kOwnerName, static_cast<int16_t>(owner.nColour), static_cast<int16_t>(owner.nColour2),
                     0);
    int16_t colour = 0;
    xSetLabelText(kStatusLine, stackPopupStatusLine(gStackPopup.nX, gStackPopup.nY, &colour).c_str());
    xSetLabelColours(kStatusLine, colour, 10, 0);
}

} // namespace

bool stackPopupShowsStack(int16_t x, int16_t y) {
    const MapCell* cell = mapCellAt(x, y);
    const int16_t owner = cell ? ownerAt(x, y) : int16_t(-1);
    if (owner < 0) return false;
    if (owner == g.nCurSide) return true;
    // Bit 0 permits looking at foreign stacks and bit 1 extends that to cities. A value of 1 shows
    // a foreign stack in the field but not in a city, 3 shows both, and 2 alone shows neither.
    const uint32_t options = optStackPopups(g.Options);
    if (!(options & 1)) return false;
    return cellFeature(*cell) != FEATURE_CITY || (options & 2) != 0;
}

std::string stackPopupStatusLine(int16_t x, int16_t y, int16_t* colour) {
    const int16_t owner = ownerAt(x, y);
    const int16_t side = g.nCurSide;
    char text[64];
    // The rating is given only for another side's stack seen by a playing side; other cases fall
    // through to the group move.
    if (owner >= 0 && owner != side && side >= 0 && side < kPlayingSides && owner < kSides) {
        // The state is capped for the colour table alone: a state of 3 takes the third colour,
        // while the text is fetched with 3 itself.
        const uint8_t state = g.Diplomacy[side].nState[owner];
        *colour = kRatingColour[std::min<uint8_t>(state, 2)];
        std::snprintf(text, sizeof text, "Diplomatic Rating: %s", gTextTable.xGetString(kRatingText, state));
        return text;
    }
    uint16_t armies[kStackMembers] = {};
    const int16_t n = armiesAt(x, y, armies);
    // A group goes as far as its slowest army, so 12, 7 and 20 moves left give 7. The start value
    // 100 is also the most the line can show.
    int moves = 100;
    for (int i = 0; i < n && i < kStackMembers; ++i)
        moves = std::min(moves, static_cast<int>(armyMovesLeft(g.Army[armies[i]])));
    *colour = 15;
    std::snprintf(text, sizeof text, "Group Move: %d", moves);
    return text;
}

void stackPopupOpen(int16_t sx, int16_t sy, int16_t x, int16_t y) {
    if (!stackPopupShowsStack(x, y)) {
        mapInfoOpen(sx, sy, x, y);
        return;
    }
    if (!canOpenDialog()) return;
    // The state is complete before the window opens because the refresh and paint callbacks depend
    // on it. Ownership is fixed here, against the side current at opening.
    gStackPopup = StackPopupState{};
    gStackPopup.popup.arming.nTicksNeeded = 0;
    gStackPopup.popup.pfnEnabled = mayAct;
    gStackPopup.popup.pfnRun = runStackPopupCommand;
    gStackPopup.nX = x;
    gStackPopup.nY = y;
    gStackPopup.nScreenX = sx;
    gStackPopup.nScreenY = sy;
    gStackPopup.nOwner = ownerAt(x, y);
    gStackPopup.bForeign = gStackPopup.nOwner != g.nCurSide;
    int32_t px = -1, py = -1;
    if (sx >= 0 && sy >= 0) xPlaceDialogAt(kArmyMenuTemplate, sx, sy, &px, &py);
    if (gDialogStack.xOpenDialog(kStackPopupWindow, stackPopupOnEvent, stackPopupOnRefresh, stackPopupOnHover,
                                 dialogStandardNotify, stackPopupOnPaint, px, py, -1, false) != 0)
        return;
    // The labels and emblems are filled only once the window is known to have opened.
    fill();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

void runStackPopupCommand(int32_t button) {
    if (!mayAct(button)) return;
    closePointerPopup();
    // A copy, so the square and the click point stay the same throughout the calls below.
    const StackPopupState s = gStackPopup;
    if (button == kMapInfo) {
        mapInfoOpen(s.nScreenX, s.nScreenY, s.nX, s.nY);
        return;
    }
    // The leader is looked up anew because the stack may have changed or left while the popup was
    // open; an empty square selects nothing.
    const uint16_t leader = stackLeaderAt(s.nX, s.nY, nullptr);
    if (!leader) return;
    postSelectStack(g.nCurSide, static_cast<int16_t>(leader));
    // Both select buttons post the selection; this one also asks for the armies to be joined,
    // which groupStackArmies skips if they already form one group.
    if (button == kSelectGroup) groupStackArmies(1, 0);
}
