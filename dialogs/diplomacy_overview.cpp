// The diplomacy overview (window 83): the grid of every pair's state and how the others feel about
// the current side.
#include "dialogs/dialog_conventions.h"
#include "dialogs/diplomacy_panel.h"
#include "dialogs/info_popups.h"
#include "dialogs/reports_menu.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/draw.h"
#include "engine/event.h"
#include "world/game_state.h"
#include "world/turn_sequencer.h"

namespace {

// Controls that repeat per row are named by their first id, and row k uses that id plus k, so row
// 2's info button is 23. kShieldPicture and kSideHeader are picture numbers, to which a side is
// added.
enum : int32_t {
    kOverviewWindow = 83,
    kClose = 2,
    kReports = 3,
    kGrid = 4,
    kShield = 5,
    kToPanel = 13,
    kHatred = 14,
    kInfo = 21,
    kShieldPicture = 17,
    kSideHeader = 105,
};

constexpr int kCell = 29;
constexpr int kGridLines = 10;

// The rows as fill last built them. refresh and onEvent turn control ids into sides through this
// copy, so it has to be filled before either can find a row.
DiplomacyRowsRec gRows{};

bool onBoard(int16_t side) {
    return g.Side[side].bInGame && g.Side[side].bAlive;
}

// The loop covers the whole row capacity and not just nCount, because showFeelingRow also blanks
// the rows that have no side.
void fill() {
    gRows = buildDiplomacyRows(static_cast<uint16_t>(g.nCurSide), 1);
    for (int k = 0; k < kDiplomacyRows; ++k)
        showFeelingRow(gRows, k, kShield + k, kShieldPicture, kHatred + k);
}

void refresh() {
    for (int k = 0; k < kDiplomacyRows; ++k)
        xSetControlState(kInfo + k, k < gRows.nCount ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    // The way to the panel is shut while the turn sequencer is waiting; this grid can still be
    // read then.
    xSetControlState(kToPanel, gTurnSequencer.isWaiting() ? xk_STATE_DISABLED : xk_STATE_NORMAL);
    xSetControlState(kClose, xk_STATE_NORMAL);
    xSetControlState(kReports, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

// With three rows, id 23 gives row 2 and id 24 gives -1, so a caller can index gRows.Row with any
// result that is not negative.
int infoRow(int32_t id) {
    const int k = static_cast<int>(id - kInfo);
    return k >= 0 && k < gRows.nCount ? k : -1;
}

int16_t onEvent(const xcEvent& ev) {
    // This comes before dialogStandardEvent, which would take a right press on the info button as
    // a request for its help popup.
    if (ev.nType == xk_EV_RPRESS && infoRow(ev.a) >= 0) {
        sideInfoOpen(static_cast<int16_t>(gRows.Row[infoRow(ev.a)].nSide), ev.c, ev.d);
        return 0;
    }
    if (dialogStandardEvent(ev) || ev.nType != xk_EV_ACTIVATED) return 0;
    if (ev.a == kClose) {
        gDialogStack.xCloseDialog();
    } else if (ev.a == kToPanel) {
        // The overview closes before the panel opens, so the two replace each other and do not
        // pile up on the dialog stack.
        gDialogStack.xCloseDialog();
        diplomacyOpen();
    } else if (ev.a == kReports) {
        reportsMenuOpen(static_cast<int16_t>(ev.c), static_cast<int16_t>(ev.d), 0);
    } else if (const int k = infoRow(ev.a); k >= 0) {
        sideInfoOpen(static_cast<int16_t>(gRows.Row[k].nSide), -1, -1);
    }
    return 0;
}

void paint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id == kGrid) drawDiplomacyGrid(x, y);
}

} // namespace

void drawDiplomacyGrid(int32_t x, int32_t y) {
    // The shadow one pixel down and right, then the lines; the corner cell stays open.
    for (const auto& [shift, colour] : {std::pair{1, int16_t(10)}, {0, int16_t(144)}})
        for (int i = 0; i < kGridLines; ++i) {
            const int at = i * kCell + shift;
            xLine(x + (i == 0 ? kCell : 0) + shift, y + at, x + 261 + shift, y + at, colour);
            xLine(x + at, y + (i == 0 ? kCell : 0) + shift, x + at, y + 260 + shift, colour);
        }
    for (int16_t s = 0; s < kPlayingSides; ++s) {
        // A side that has fallen keeps its headers while bInGame is set, but the loop below draws
        // its states only while it is also alive.
        if (!g.Side[s].bInGame) continue;
        xDrawPicture(kSideHeader + s, x + 39 + kCell * s, y + 8);
        xDrawPicture(kSideHeader + s, x + 10, y + 37 + kCell * s);
    }
    // Rows are the side whose record is read, columns the side it is about. Row 1, column 2 lands
    // at x + 90, y + 63. The diagonal stays empty.
    for (int16_t r = 0; r < kPlayingSides; ++r)
        for (int16_t c = 0; c < kPlayingSides; ++c)
            if (c != r && onBoard(r) && onBoard(c))
                xDrawPicture(diplomacyStatePicture(g.Diplomacy[r].nState[c]), x + 32 + kCell * c,
                             y + 34 + kCell * r);
}

void diplomacyOverviewOpen() {
    if (!canOpenDialog() || g.nCurSide < 0 || g.nCurSide >= kPlayingSides) return;
    if (gDialogStack.xOpenDialog(kOverviewWindow, onEvent, refresh, infoPopupHover, dialogStandardNotify,
                                 paint, -1, -1, kDiplomacyOverviewList, false) != 0)
        return;
    // The controls must exist before fill sets them, and refresh needs the row count that fill
    // produces.
    fill();
    refresh();
    gDialogStack.xDrawDirty();
}
