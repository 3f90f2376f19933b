// The ruin report (window 64): the known ruin nearest a map point beside the mini-map of the ruins,
// where a press picks another; and the ruin notice (window 53) that a ruin became known.
#include "dialogs/ruin_reports.h"

#include "dialogs/dialog_conventions.h"
#include "dialogs/framed_pictures.h"
#include "dialogs/report_minimap.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "mapscreen/map_action_targets.h"
#include "mapscreen/strategic_map.h"
#include "world/file_folders.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/picture_binding.h"
#include "world/state_queries.h"

namespace {

enum : int32_t {
    kMiniMap = 2,
    kClose = 3,
    kMenu = 4,
    kName = 5,
    kPicture = 6,
    kSearched = 7,
    kDesc = 8,
    kPick = 9
};
enum : int32_t { kNoticeWindow = 53, kNoticeOk = 1, kNoticePicture = 3, kNoticeName = 4, kNoticeText = 5 };
constexpr int16_t kRuinsMode = 2, kRuinPlaceMode = 9;
constexpr int32_t kRuinPicture = 72, kRuinBitmap = 81;
constexpr uint16_t kSearchedGroup = 113, kUnsearchedGroup = 114;

// The ruin shown, or a value isRuin refuses when there is none. kReport holds its address, so
// placeReportEvent changes it directly.
int16_t gRuin = -1;

bool isRuin(int16_t ruin) {
    // Tests the table size as well as the count in play, so a larger count cannot lead past the
    // table.
    return ruin >= 0 && ruin < g.nRuin && ruin < kMaxRuins;
}

// The ruin type's picture through bitmap 81; the name is scenario data and only a plain file name.
bool pointAtPicture(int16_t ruin) {
    // The order matters: the ruin number is checked before it indexes the ruins, and the type
    // before it indexes the ruin types.
    if (!isRuin(ruin) || g.Ruin[ruin].nType >= kRuinTypes) return false;
    return loadBitmapFile(kRuinBitmap, FieldText(g.RuinType[g.Ruin[ruin].nType].szPicture).c_str(),
                          FILE_KIND_RUINS);
}

void fill() {
    // Both pictures are marked before the early return, so they are painted again even when no
    // ruin is shown and the texts are cleared.
    xMarkControlDirty(kMiniMap);
    xMarkControlDirty(kPicture);
    if (!isRuin(gRuin)) {
        for (int32_t id : {kName, kSearched}) xSetLabelText(id, "");
        xSetTextBoxText(kDesc, "");
        return;
    }
    const RuinRec& r = g.Ruin[gRuin];
    xSetLabelText(kName, FieldText(r.szName).c_str());
    xSetTextBoxText(kDesc, FieldText(r.szDesc).c_str());
    const char* searched = gTextTable.xGetString(r.bExplored ? kSearchedGroup : kUnsearchedGroup, 0);
    xSetLabelText(kSearched, searched ? searched : "");
}

// The shared handler reaches this report through these addresses: nearestRuin picks, gRuin
// receives the pick and fill shows it.
const PlaceReport kReport{kPick, kMenu, kClose, kRuinsMode, nearestRuin, fill, &gRuin};

void refresh() {
    placeReportRefresh(kReport);
}

int16_t onEvent(const xcEvent& ev) {
    return placeReportEvent(kReport, ev);
}

void onHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y);
}

void paint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id == kMiniMap) drawReportMiniMap(x, y);
    // Bitmap 81 is also loaded by the notice and by the ruin search, so the picture is loaded
    // again at each paint. When loading fails, nothing is drawn.
    if (id == kPicture && pointAtPicture(gRuin)) drawFramedPicture(kRuinPicture, x, y);
}

int16_t onNoticeEvent(const xcEvent& ev) {
    if (dialogStandardEvent(ev)) return 0;
    if (ev.nType == xk_EV_ACTIVATED && ev.a == kNoticeOk) gDialogStack.xCloseDialog();
    return 0;
}

void noticeRefresh() {
    xSetControlState(kNoticeOk, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void noticeNotify(int32_t code) {
    if (code == xk_NOTIFY_OPENED) gDialogStack.xDrawShadow();
    if (code == xk_NOTIFY_UNCOVERED) noticeRefresh();
}

void noticePaint(int32_t id, int32_t x, int32_t y, int32_t) {
    // The notice's mini-map control has the same id, 2, as the report's, so the constant serves
    // both windows.
    if (id == kMiniMap) drawReportMiniMap(x, y);
    // Relies on ruinDiscoveryOpen having pointed the picture at this ruin before the window
    // opened.
    if (id == kNoticePicture) drawFramedPicture(kRuinPicture, x, y);
}

} // namespace

void ruinReportOpen(int16_t x, int16_t y) {
    if (!canOpenDialog()) return;
    reportPointOrViewCentre(&x, &y);
    // Found before the mini-map is placed and the window opens, since both the map's mark and the
    // paint callback use it. The reports menu passes (-1, -1), which by now has become the centre
    // of the map view.
    gRuin = nearestRuin(x, y, true);
    placeReportMiniMap(kRuinsMode, gRuin);
    if (gDialogStack.xOpenDialog(kRuinReportWindow, onEvent, refresh, onHover, dialogStandardNotify, paint,
                                 -1, -1, -1, true) != 0)
        return;
    // The texts go into the window's controls, so they are set only once it has opened.
    fill();
    refresh();
    gDialogStack.xDrawDirty();
}

void ruinDiscoveryOpen(int16_t ruin, const char* text) {
    if (!canOpenDialog() || !isRuin(ruin)) return;
    pointAtPicture(ruin);
    // The notice and the report drive the same map object in different modes, 9 and 2, so each
    // sets its own mode on opening.
    placeReportMiniMap(kRuinPlaceMode, ruin);
    if (gDialogStack.xOpenDialog(kNoticeWindow, onNoticeEvent, noticeRefresh, onHover, noticeNotify,
                                 noticePaint, -1, -1, -1, false) != 0)
        return;
    xSetLabelText(kNoticeName, FieldText(g.Ruin[ruin].szName).c_str());
    // A null text leaves the line empty.
    xSetLabelText(kNoticeText, text ? text : "");
    noticeRefresh();
}
