/*
 * Lets a hero army pick one of its spells and posts the request to cast it. Opening checks the
 * army, resets gWindow and fills the rows from the hero's spell bonuses and their spell files.
 * Choosing a row sets gWindow.selected, after which fill(false) recolours the rows and refresh()
 * decides whether Cast is enabled. A battle reported while another dialog lies on top is
 * remembered in gWindow and handled when this window is uncovered.
 */
#include "dialogs/spell_cast_window.h"

#include <strings.h>

#include <cstring>

#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "mapscreen/map_frame.h"
#include "mapscreen/map_messages.h"
#include "rules/city_owner.h"
#include "rules/message_senders.h"
#include "rules/war_armies.h"
#include "rules/war_services.h"
#include "rules/war_window_kit.h"
#include "world/economy.h"
#include "world/file_record_io.h"
#include "world/spell_files.h"

namespace {

enum : int32_t {
    // kSpellWindow is the number given to xOpenDialog, while kSpellList is the id compared with
    // the current dialog on the stack; they can't be swapped.
    kSpellWindow = 57,
    kSpellList = 62,
    kCast = 2,
    kClose = 3,
    kDescription = 5,
    kChosenName = 6,
    kTitle = 7,
    kFirstName = 8,
    kFirstCost = 16,
    kFirstSelect = 24,
    kFirstMark = 32,
    kManaBadge = 43,
    kIncomeBadge = 44,
    kUpkeepBadge = 45,
};
constexpr int32_t kInForcePicture = 155;
constexpr int16_t kCastSound = 8;
constexpr int16_t kChosenColour = 13, kPlainColour = 27, kTooCostlyColour = 23, kShadowColour = 10;

// State of one opening, replaced as a whole by spellCastOpen. Only the first count entries of rows
// are listed, and selected is -1 until a row is chosen.
struct SpellWindow {
    int16_t caster = 0;
    SpellDefRec rows[kSpellRows] = {};
    int count = 0;
    int selected = -1;
    bool inForce[kSpellRows] = {};
    bool battlePending = false;
    int16_t battleX = 0, battleY = 0;
};
SpellWindow gWindow;

// Gives 0 when the current side isn't a playing one, which keeps the index inside g.Side.
int16_t sideMana() {
    return g.nCurSide >= 0 && g.nCurSide < kPlayingSides ? g.Side[g.nCurSide].nMana : 0;
}

void listSpells() {
    const HeroRec& hero = heroOfArmy(g.Army[gWindow.caster]);
    for (const BonusRec& b : hero.Bonus) {
        if (b.nCode != BONUS_SPELL || gWindow.count >= kSpellRows) continue;
        SpellDefRec& row = gWindow.rows[gWindow.count];
        // The count grows only after a successful read, so a spell whose file can't be read leaves
        // no gap and the next one takes its row.
        if (!readSpellFile(FieldText(b.szName).c_str(), &row)) continue;
        xSetLabelText(kFirstName + gWindow.count, row.szName);
        xSetLabelTextF(kFirstCost + gWindow.count, gTextTable.xGetString(99, 0), {row.nCost});
        ++gWindow.count;
    }
}

// Matches the caster's active spells to the listed rows by name, ignoring case. It depends on
// listSpells having run, since it searches only the first count rows.
void markInForce() {
    for (const SpellRec& s : g.Spell) {
        if (!s.bActive || s.nCaster != gWindow.caster) continue;
        for (int r = 0; r < gWindow.count; ++r)
            if (strncasecmp(s.szName, gWindow.rows[r].szName, sizeof s.szName) == 0) {
                gWindow.inForce[r] = true;
                break;
            }
    }
    // Runs over the unused rows too, so that they get picture 0.
    for (int r = 0; r < kSpellRows; ++r)
        xSetPicture(kFirstMark + r, gWindow.inForce[r] ? kInForcePicture : 0);
}

// A full fill reads the spells and sets title and marks, and is meant for once per opening, as
// listSpells appends to the rows. A partial one updates only the chosen spell's text and the
// colours.
void fill(bool full) {
    if (full) {
        if (optSpells(g.Options) && gWindow.caster) listSpells();
        for (int32_t id : {kManaBadge, kIncomeBadge, kUpkeepBadge}) xMarkControlDirty(id);
        const HeroRec& hero = heroOfArmy(g.Army[gWindow.caster]);
        xSetLabelTextF(kTitle, gTextTable.xGetString(100, gWindow.count == 1 ? 0 : 1),
                       {FieldText(hero.szName).c_str(), gWindow.count});
        markInForce();
    }
    if (gWindow.selected >= 0) {
        xSetLabelText(kChosenName, gWindow.rows[gWindow.selected].szName);
        xSetTextBoxText(kDescription, gWindow.rows[gWindow.selected].szDesc);
    }
    for (int r = 0; r < gWindow.count; ++r) {
        // The first match wins: chosen, then in force, then too costly. With 10 mana, a spell
        // costing 12 gets the too-costly colour, but the plain one if it is already in force.
        const int16_t colour = r == gWindow.selected                ? kChosenColour
                               : gWindow.inForce[r]                 ? kPlainColour
                               : gWindow.rows[r].nCost > sideMana() ? kTooCostlyColour
                                                                    : kPlainColour;
        xSetLabelColours(kFirstName + r, colour, kShadowColour, kShadowColour);
        xSetLabelColours(kFirstCost + r, colour, kShadowColour, kShadowColour);
    }
}

void refresh() {
    for (int r = 0; r < kSpellRows; ++r) {
        // A cost equal to the mana still leaves the row open: 10 mana is enough for a cost of 10.
        const bool open = r < gWindow.count && sideMana() >= gWindow.rows[r].nCost;
        xSetControlState(kFirstSelect + r, open ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    }
    // A spell in force can be chosen to read its description, but Cast stays disabled for it.
    const bool castable = gWindow.selected >= 0 && !gWindow.inForce[gWindow.selected];
    xSetControlState(kCast, castable ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kClose, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void cast() {
    // Copied out first, so the request doesn't depend on gWindow once the window is closed.
    const SpellDefRec spell = gWindow.rows[gWindow.selected];
    gDialogStack.xCloseDialog();
    postCastSpellRequest(gWindow.caster, spell);
    playSoundEffect(kCastSound, gWindow.caster);
}

int16_t event(const xcEvent& ev) {
    if (warWindowStandardEvent(ev) || ev.nType != xk_EV_ACTIVATED) return 0;
    if (ev.a == kCast && gWindow.selected >= 0 && !gWindow.inForce[gWindow.selected]) {
        cast();
    } else if (ev.a == kClose) {
        // Closing this way posts no request.
        gDialogStack.xCloseDialog();
    } else if (ev.a >= kFirstSelect && ev.a < kFirstSelect + gWindow.count) {
        gWindow.selected = static_cast<int>(ev.a - kFirstSelect);
        fill(false);
        refresh();
    }
    return 0;
}

void notify(int32_t state) {
    // The postponed battle is checked again now that this window is on top. That check may close
    // the window, and then neither the refresh nor the standard notification may follow.
    if (state == xk_NOTIFY_UNCOVERED && gWindow.battlePending) {
        spellCastCheckBattle(gWindow.battleX, gWindow.battleY);
        if (gDialogStack.xGetCurrentId() != kSpellList) return;
        refresh();
    }
    warWindowNotify(state);
}

void paint(int32_t id, int32_t x, int32_t y, int32_t) {
    const int side = g.nCurSide >= 0 && g.nCurSide < kPlayingSides ? g.nCurSide : 0;
    int32_t value = 0;
    if (id == kManaBadge)
        value = g.Side[side].nMana;
    else if (id == kIncomeBadge)
        value = gSideManaIncome[side];
    else if (id == kUpkeepBadge)
        value = gSideManaUpkeep[side];
    else
        return;
    drawNumberBadge(static_cast<int16_t>(x), static_cast<int16_t>(y), value, false, false, true);
}

} // namespace

void spellCastOpen(int16_t army) {
    if (!isArmyIndex(army) || !armyInUse(g.Army[army]) || !isHeroArmy(g.Army[army]) || !warWindowCanOpen())
        return;
    // Computed before opening because paint() reads the side's income and upkeep from these
    // results.
    computeManaIncome();
    // Clears rows, marks, selection and a pending battle from the previous opening; fill(true)
    // relies on a count of 0.
    gWindow = SpellWindow{};
    gWindow.caster = army;
    setTileChangedHandler(TILE_CHANGED_SPELLS, spellCastCheckBattle);
    if (gDialogStack.xOpenDialog(kSpellWindow, event, refresh, warWindowHover, notify, paint, -1, -1, -1,
                                 false) != 0)
        return;
    fill(true);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

void spellCastCheckBattle(int16_t x, int16_t y) {
    // Recorded first and cleared only if this window is current, so a battle under another dialog
    // stays pending for notify().
    gWindow.battlePending = true;
    gWindow.battleX = x;
    gWindow.battleY = y;
    if (gDialogStack.xGetCurrentId() != kSpellList) return;
    gWindow.battlePending = false;
    const ArmyRec& a = g.Army[gWindow.caster];
    // Battles on other cells leave the window open; both coordinates have to match the caster's.
    if (a.nX != x || a.nY != y) return;
    gDialogStack.xCloseDialog();
    postMapMessage(gTextTable.xGetString(15, 0), 40);
    postMapMessage(gTextTable.xGetString(15, 1), 50);
}

int spellCastRows() {
    return gDialogStack.xGetCurrentId() == kSpellList ? gWindow.count : 0;
}
