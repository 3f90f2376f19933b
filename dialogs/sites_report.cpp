// The sites report (window 65): the seen site nearest a map point beside the mini-map of the sites,
// where a press picks another.
#include "dialogs/dialog_conventions.h"
#include "dialogs/report_minimap.h"
#include "dialogs/reports.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/rect.h"
#include "engine/text_table.h"
#include "mapscreen/map_action_targets.h"
#include "rules/ability_texts.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/state_queries.h"

namespace {

enum : int32_t {
    kMiniMap = 2,
    kPicture = 3,
    kName = 4,
    kBonus = 5,
    kDesc = 6,
    kClose = 7,
    kMenu = 8,
    kPick = 9,
    kRazed = 10
};
constexpr int16_t kSitesMode = 15;
constexpr int32_t kSiteSheet = 80, kCell = 48, kRazedRow = 192;
constexpr uint16_t kRazedGroup = 115;
// The values double as text indexes in kRazedGroup, so their numbers must match the order of the
// texts there.
enum : int16_t { kRazedVariant = 0, kStandingVariant = 1, kNotRazableVariant = 2 };

int16_t gSite = -1;

// Gives null for no site, for an index past the game's site count and for one past the array, so
// callers test only the pointer.
const SiteRec* shownSite() {
    return gSite >= 0 && gSite < g.nSite && gSite < kMaxSites ? &g.Site[gSite] : nullptr;
}

// Razability is tested first: a type that can't be razed reports that whatever its bRazed flag
// says.
int16_t razedVariant(const SiteRec& site) {
    if (!g.SiteType[site.nType % kSiteTypes].bRazable) return kNotRazableVariant;
    return site.bRazed ? kRazedVariant : kStandingVariant;
}

void fill() {
    xMarkControlDirty(kMiniMap);
    xMarkControlDirty(kPicture);
    const SiteRec* s = shownSite();
    // Without a site the texts are blanked, or those of the site shown before would remain.
    if (!s) {
        for (int32_t id : {kName, kBonus, kRazed}) xSetLabelText(id, "");
        xSetTextBoxText(kDesc, "");
        return;
    }
    const SiteTypeRec& type = g.SiteType[s->nType % kSiteTypes];
    xSetLabelText(kName, FieldText(s->szName).c_str());
    char bonus[kAbilityText];
    formatAbility(type.Bonus, true, bonus, sizeof bonus);
    xSetLabelText(kBonus, bonus);
    const char* razed = gTextTable.xGetString(kRazedGroup, razedVariant(*s));
    xSetLabelText(kRazed, razed ? razed : "");
    xSetTextBoxText(kDesc, FieldText(s->szDesc).c_str());
}

// Ties the shared place-report code to this window. It gets the address of gSite, so the selection
// it works on is the one fill() and paint() read.
const PlaceReport kReport{kPick, kMenu, kClose, kSitesMode, nearestSite, fill, &gSite};

void refresh() {
    placeReportRefresh(kReport);
}

int16_t onEvent(const xcEvent& ev) {
    return placeReportEvent(kReport, ev);
}

void onHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y);
}

// Serves both painted controls; the picture is skipped when no site is shown.
void paint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id == kMiniMap) drawReportMiniMap(x, y);
    const SiteRec* s = shownSite();
    if (id != kPicture || !s) return;
    const xcRect cell{x, y, x + kCell, y + kCell};
    // The background goes down first, so nothing of the previous site's picture is left around the
    // new one.
    gDialogStack.xRepaintBackground(&cell);
    // The column follows the type and the row the razed state: type 3 is cut at x = 144, and at y
    // = 192 when razed, otherwise at y = 0.
    xTransScrId(kSiteSheet, kCell * (s->nType % kSiteTypes), s->bRazed ? kRazedRow : 0, kCell, kCell, x, y);
}

} // namespace

void sitesReportOpen(int16_t x, int16_t y) {
    if (!canOpenDialog()) return;
    reportPointOrViewCentre(&x, &y);
    // The site is chosen before the mini-map is placed, which needs it as its marked entry.
    gSite = nearestSite(x, y, true);
    placeReportMiniMap(kSitesMode, gSite);
    if (gDialogStack.xOpenDialog(kSiteReportWindow, onEvent, refresh, onHover, dialogStandardNotify, paint,
                                 -1, -1, -1, true) != 0)
        return;
    fill();
    refresh();
}
