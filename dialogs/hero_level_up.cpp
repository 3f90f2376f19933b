/*
 * Takes a hero's new level through two dialogs, first the announcement and then the spending of
 * ability points. heroNewLevelOpen reads the shared gLevelUp record and hands a side not played by
 * a person to the AI; for a person, OK posts the level-up and goes on to heroAbilitiesOpen. That
 * second window works from gAbilities, which is refilled at each opening, and posts a request for
 * a chosen ability, with heroAbilitiesOnChanged showing the outcome. When it was opened with the
 * resume flag, its closing calls startTurn so that the turn start goes on, and so do the paths
 * where a window cannot open.
 */
#include "dialogs/hero_level_up.h"

#include <cstdio>

#include "ai/ai_hero_choices.h"
#include "dialogs/common_dialogs.h"
#include "dialogs/dialog_conventions.h"
#include "dialogs/text_viewers.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_table.h"
#include "mapscreen/map_frame.h"
#include "mapscreen/map_messages.h"
#include "rules/ability_help.h"
#include "rules/ability_texts.h"
#include "rules/city_owner.h"
#include "rules/hero_ability_gain.h"
#include "rules/hero_levels.h"
#include "rules/message_senders.h"
#include "rules/start_of_turn.h"
#include "rules/war_window_kit.h"
#include "world/file_folders.h"
#include "world/file_record_io.h"
#include "world/game_state.h"
#include "world/picture_binding.h"
#include "world/side_type_files.h"

namespace {

// Two windows share this enum, so ids repeat: 1 is the picture in New Level and the hero's name in
// Ability Points.
enum : int32_t {
    kPicture = 1,
    kNewLevelFirstLine = 3, // 3-8
    kNewLevelOk = 9,
    kHeroName = 1,
    kPointsLine = 2,
    kFirstOption = 8, // 8-17 their texts, 18-27 their costs
    kFirstCost = 18,
    kFirstTake = 32, // 32-41
    kClose = 42,
    kStrength = 43,   // 43 strength, 44 hits, 45 moves, 46 view
    kLeadership = 51, // 51 Leadership, 52 Morale, 53 Chaos, 54 Fear
};
constexpr uint16_t kPointsText = 76, kPronounText = 260, kLevelText = 261, kPointsLeftText = 262;
constexpr int16_t kSpellColour = 103, kAbilityColour = 43, kShadowColour = 10;

// The Ability Points window's record, while it is open.
struct AbilitiesRec {
    // option, cost and index are parallel, with the first count entries in use. index keeps an
    // option's place among the class's choices, which is the number postHeroAbility takes. resume
    // tells whether closing continues the turn start.
    int16_t army = 0;
    int16_t hero = 0;
    int16_t points = 0;
    int16_t count = 0;
    BonusRec option[kHeroChoices] = {};
    uint16_t cost[kHeroChoices] = {};
    uint16_t index[kHeroChoices] = {};
    bool resume = false;
    bool tilePending = false;
    int16_t tileX = 0, tileY = 0;
};
AbilitiesRec gAbilities;

// Packs the choices the hero can gain now into the first rows. If only choices 0, 2 and 5 pass,
// index holds 0, 2, 5, and taking row 1 posts choice 2. An army without a hero class leaves no
// options.
void buildAbilityOptions() {
    gAbilities.count = 0;
    const HeroClassRec* c = classOfHeroArmy(gAbilities.army);
    if (!c) return;
    for (uint16_t i = 0; i < kHeroChoices; ++i) {
        if (!canGainAbility(gAbilities.army, c->Choice[i], static_cast<int16_t>(c->nChoiceCost[i]))) continue;
        gAbilities.option[gAbilities.count] = c->Choice[i];
        gAbilities.cost[gAbilities.count] = c->nChoiceCost[i];
        gAbilities.index[gAbilities.count] = i;
        ++gAbilities.count;
    }
}

const char* pronoun(const HeroRec& hero) {
    return gTextTable.xGetString(kPronounText, heroFemale(hero) ? 1 : 0);
}

// The hero's picture of his class and gender into the scratch bitmap.
void loadHeroPicture(int16_t army) {
    const HeroRec* hero = heroOfHeroArmy(army);
    const HeroClassRec* c = classOfHeroArmy(army);
    if (hero && c)
        loadBitmapFile(kUnitScratchBitmap, FieldText(c->szPicture[heroFemale(*hero)]).c_str(),
                       FILE_KIND_HERO);
}

// --- New Level (17)

void newLevelFill() {
    // The remainders here and on the title keep an index that is too large inside its array.
    const HeroRec& hero = g.Hero[gLevelUp.nHero % kMaxHeroes];
    const HeroClassRec& c = *classOfHeroArmy(gLevelUp.nArmy);
    const std::string name = FieldText(hero.szName).c_str(), cls = FieldText(c.szName).c_str();
    const std::string title = FieldText(c.szLevelTitle[gLevelUp.nLevel % kHeroLevels]).c_str();
    // Levels are stored from 0 and shown from 1: an nLevel of 3 is announced as level 4.
    const int level = gLevelUp.nLevel + 1, next = gLevelUp.nNextLevel + 1;
    const bool more = gLevelUp.nNextLevel < kHeroLevels;
    xSetLabelTextF(3, gTextTable.xGetString(kLevelText, 0), {name, cls});
    xSetLabelText(4, gTextTable.xGetString(kLevelText, 1));
    xSetLabelTextF(5, gTextTable.xGetString(kLevelText, 2), {std::string(pronoun(hero)), level, title});
    if (more)
        xSetLabelTextF(6, gTextTable.xGetString(kLevelText, 3), {gLevelUp.nNextExp - int(hero.nExp)});
    else
        xSetLabelText(6, gTextTable.xGetString(kLevelText, 5));
    if (more)
        xSetLabelTextF(7, gTextTable.xGetString(kLevelText, 4), {next});
    else
        xSetLabelText(7, gTextTable.xGetString(kLevelText, 6));
    // The text table holds the singular first: exactly 1 point takes string 0, while 0 or several
    // take string 1.
    xSetLabelTextF(8, gTextTable.xGetString(kPointsLeftText, gLevelUp.nPoints == 1 ? 0 : 1),
                   {std::string(pronoun(hero)), int(gLevelUp.nPoints)});
}

int16_t newLevelEvent(const xcEvent& ev) {
    if (dialogScreenshotKey(ev) || dialogHelpOnRightPress(ev)) return 0;
    if (ev.nType == xk_EV_ACTIVATED && ev.a == kNewLevelOk) {
        // Copied first, so that the post and the next window use this hero's values whatever
        // closing the dialog does to gLevelUp.
        const LevelUpRec up = gLevelUp;
        gDialogStack.xCloseDialog();
        postHeroLevelUp(up.nArmy, up.nLevel, up.nPoints);
        // The second window reads the hero's points as it opens. Should the posted level-up be
        // applied only later, heroAbilitiesOnChanged brings the new figure in. The 1 makes its
        // closing resume the turn start.
        heroAbilitiesOpen(up.nArmy, 1);
    }
    return 0;
}

void newLevelRefresh() {
    xSetControlState(kNewLevelOk, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void newLevelHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y, false);
}

void pictureOnly(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id == kPicture) drawLoadedTypePicture(x, y);
}

// --- Ability Points (18)

void abilitiesFill() {
    const HeroRec& hero = g.Hero[gAbilities.hero % kMaxHeroes];
    xSetLabelText(kHeroName, FieldText(hero.szName).c_str());
    xSetLabelTextF(kPointsLine, gTextTable.xGetString(kPointsText, 0), {int(gAbilities.points)});
    // Runs over every row, not just the used ones: rows past count get empty texts, which wipes
    // what a longer list left there after an ability was taken.
    for (int i = 0; i < kHeroChoices; ++i) {
        char text[kAbilityText] = "", cost[8] = "";
        if (i < gAbilities.count) {
            formatAbility(gAbilities.option[i], false, text);
            // A cost is 16 bits unsigned, so at most 65535: five digits and the end mark fit in
            // the eight bytes.
            std::snprintf(cost, sizeof cost, "%d", int(gAbilities.cost[i]));
            const int16_t colour = gAbilities.option[i].nCode == BONUS_SPELL ? kSpellColour : kAbilityColour;
            xSetLabelColours(kFirstOption + i, colour, kShadowColour, kShadowColour);
            xSetLabelColours(kFirstCost + i, colour, kShadowColour, kShadowColour);
        }
        xSetLabelText(kFirstOption + i, text);
        xSetLabelText(kFirstCost + i, cost);
    }
}

void abilitiesRefresh() {
    for (int i = 0; i < kHeroChoices; ++i)
        xSetControlState(kFirstTake + i, i < gAbilities.count ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kClose, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

// The flag is read before the dialog closes, and startTurn comes last because it may lead to
// another hero's level-up, which would refill gAbilities.
void abilitiesClose() {
    const bool resume = gAbilities.resume;
    gDialogStack.xCloseDialog();
    if (resume) startTurn(kStageLevelUp);
}

int16_t abilitiesEvent(const xcEvent& ev) {
    // Negative for ids below the option texts, which the range test then rejects.
    const int option = ev.a - kFirstOption;
    // Taken before warWindowStandardEvent, so that a right press on an option gives its
    // description and not the window's standard response.
    if (ev.nType == xk_EV_RPRESS && option >= 0 && option < gAbilities.count &&
        gAbilities.option[option].nCode != BONUS_NONE) {
        char title[kAbilityText], text[256];
        describeAbility(gAbilities.option[option], title, sizeof title, text, sizeof text);
        textPopupOpen(title, text, ev.c, ev.d);
        return 0;
    }
    if (warWindowStandardEvent(ev) || ev.nType != xk_EV_ACTIVATED) return 0;
    if (ev.a >= kFirstTake && ev.a < kFirstTake + gAbilities.count)
        postHeroAbility(gAbilities.army, static_cast<int16_t>(gAbilities.index[ev.a - kFirstTake]));
    else if (ev.a == kClose)
        abilitiesClose();
    return 0;
}

// Waits until the window is on top, then closes it if the army is gone or stands on the reported
// cell. With the hero at 12,7 a report for 12,7 closes it, while one for 3,4 leaves it open.
void runTileChange() {
    if (!gAbilities.tilePending || gDialogStack.xGetCurrentId() != kAbilitiesList) return;
    gAbilities.tilePending = false;
    const ArmyRec& a = g.Army[gAbilities.army];
    if (armyInUse(a) && (a.nX != gAbilities.tileX || a.nY != gAbilities.tileY)) return;
    abilitiesClose();
    postMapMessage(gTextTable.xGetString(15, 0), 40);
    postMapMessage(gTextTable.xGetString(15, 1), 50);
}

void abilitiesNotify(int32_t state) {
    // With count at 0 no option row or take button passes the range tests in abilitiesEvent any
    // more.
    if (state == xk_NOTIFY_CLOSED) gAbilities.count = 0;
    if (state == xk_NOTIFY_UNCOVERED) {
        runTileChange();
        // runTileChange may have closed this window; the controls must then be left alone, and the
        // uncovered notice goes no further.
        if (gDialogStack.xGetCurrentId() != kAbilitiesList) return;
        abilitiesRefresh();
    }
    warWindowNotify(state);
}

// Looks just at the hero's own Bonus entries and returns the first with this code, or 0 if he has
// none.
int16_t ownAbility(const HeroRec& hero, int16_t code) {
    for (const BonusRec& b : hero.Bonus)
        if (b.nCode == code) return b.nValue;
    return 0;
}

void abilitiesPaint(int32_t id, int32_t x, int32_t y, int32_t) {
    const ArmyRec& a = g.Army[gAbilities.army];
    const HeroRec& hero = g.Hero[gAbilities.hero % kMaxHeroes];
    const auto badge = [&](int32_t value, bool isSigned) {
        drawNumberBadge(static_cast<int16_t>(x), static_cast<int16_t>(y), value, false, isSigned, true);
    };
    // In the order of the controls 51 to 54, because the id less kLeadership is the index: control
    // 53 shows Chaos.
    static constexpr int16_t kSignedCodes[] = {BONUS_LEADERSHIP, BONUS_MORALE, BONUS_CHAOS, BONUS_FEAR};
    switch (id) {
    case kStrength:
        return badge(armyStrength(a), false);
    case kStrength + 1:
        return badge(armyHits(a), false);
    case kStrength + 2:
        return badge(armyMaxMoves(a), false);
    case kStrength + 3:
        return badge(armyViewBonus(a), false);
    default:
        if (id >= kLeadership && id < kLeadership + 4)
            badge(ownAbility(hero, kSignedCodes[id - kLeadership]), true);
        return;
    }
}

// Used where a window cannot be shown, since no closing would come to continue the turn start.
void resumeTurnStart(bool resume) {
    if (resume) startTurn(kStageLevelUp);
}

} // namespace

void heroNewLevelOpen() {
    const int16_t side = gLevelUp.nSide;
    if (side < 0 || side >= kPlayingSides || !heroOfHeroArmy(gLevelUp.nArmy)) return;
    // The AI settles the level-up itself, so no window opens and neither post is made from here.
    if (g.Side[side].nController != kControllerPerson) {
        aiHeroLevelUp(gLevelUp);
        return;
    }
    // Nobody here to take it: the level waits for a later turn start.
    if (!warWindowCanOpen()) return resumeTurnStart(true);
    // The picture has to be in the scratch bitmap before the dialog opens, as pictureOnly draws
    // whatever is loaded there.
    loadHeroPicture(gLevelUp.nArmy);
    if (gDialogStack.xOpenDialog(kNewLevelWindow, newLevelEvent, newLevelRefresh, newLevelHover,
                                 warWindowNotify, pictureOnly, -1, -1, -1, false) != 0)
        return resumeTurnStart(true);
    newLevelFill();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
    // Bit 0x10 records that this tip was shown, so the tutorial gives it once; the Ability Points
    // window uses 0x20 in the same byte.
    if (g.bTutorial && !(g.byTipShown[1] & 0x10)) {
        g.byTipShown[1] = static_cast<uint8_t>(g.byTipShown[1] | 0x10);
        tipWindowOpen("New Level", "T_HLEVEL.TXT", 1, nullptr);
    }
}

void heroAbilitiesOpen(int16_t army, int16_t bResume) {
    // The fresh record also drops a tile report left over from before. resume is stored ahead of
    // the checks, which may leave early.
    gAbilities = AbilitiesRec{};
    gAbilities.resume = bResume != 0;
    const HeroRec* hero = heroOfHeroArmy(army);
    if (!hero || !warWindowCanOpen()) return resumeTurnStart(bResume != 0);
    gAbilities.army = army;
    gAbilities.hero = static_cast<int16_t>(armyHeroIndex(g.Army[army]));
    gAbilities.points = hero->nPoints;
    gAbilities.tileX = g.Army[army].nX;
    gAbilities.tileY = g.Army[army].nY;
    // Built before the dialog opens because abilitiesRefresh enables the take buttons by count.
    // The labels are filled afterwards, when their controls exist.
    buildAbilityOptions();
    setTileChangedHandler(TILE_CHANGED_HERO_ABILITIES, heroAbilitiesOnTileChanged);
    if (gDialogStack.xOpenDialog(kAbilitiesWindow, abilitiesEvent, abilitiesRefresh, warWindowHover,
                                 abilitiesNotify, abilitiesPaint, -1, -1, -1, false) != 0)
        return resumeTurnStart(bResume != 0);
    abilitiesFill();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
    xFlushEvents();
    if (g.bTutorial && hero->nPoints > 0 && !(g.byTipShown[1] & 0x20)) {
        g.byTipShown[1] = static_cast<uint8_t>(g.byTipShown[1] | 0x20);
        tipWindowOpen("Abilities", "T_HABIL.TXT", 1, nullptr);
    }
}

void heroAbilitiesOnChanged(int16_t army) {
    // Ignored unless the window is on top and shows this army.
    if (gDialogStack.xGetCurrentId() != kAbilitiesList || gAbilities.army != army) return;
    const HeroRec* hero = heroOfHeroArmy(army);
    if (!hero) return;
    gAbilities.points = hero->nPoints;
    // The options are worked out anew, since what the hero can gain may differ after an ability is
    // taken or his points change.
    buildAbilityOptions();
    abilitiesFill();
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

// With the window covered, the report stays pending until abilitiesNotify hears that it is
// uncovered.
void heroAbilitiesOnTileChanged(int16_t x, int16_t y) {
    gAbilities.tilePending = true;
    gAbilities.tileX = x;
    gAbilities.tileY = y;
    runTileChange();
}
