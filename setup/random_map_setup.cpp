/*
 * Turns clicks, typing and slider moves into posted messages; the event handler itself changes no
 * field of the record. The msg handlers store what arrives in gRandomMapParams, cutting size,
 * terrain and counts to their ranges, and update the controls if the page is on top. Counts are
 * cut to the range of the size held at that moment, so the size has to arrive before them.
 * Generate copies the record, writes the scenario from the copy while the bar is painted, and then
 * opens game setup.
 */
#include "setup/random_map_setup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "dialogs/dialog_conventions.h"
#include "dialogs/progress_window.h"
#include "engine/application.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/dice.h"
#include "engine/event.h"
#include "engine/layout_override.h"
#include "engine/net_session.h"
#include "net/chat.h"
#include "rules/message_senders.h"
#include "setup/game_setup.h"
#include "setup/main_menu.h"
#include "setup/random_scenario_writer.h"
#include "setup/terrain_work.h"

RandomMapParams gRandomMapParams{};
uint8_t gRandomMapBusy = 0;
uint8_t gRandomMapHidden = 0;

namespace {

enum : int32_t {
    kName = 3,
    kSeed = 5,
    kGenerate = 6,
    kCancel = 7,
    kSizeFirst = 9,
    kSizeLast = 14,
    kCountLabelFirst = 19, // cities, ruins, sites, landmasses
    kSliderFirst = 23,
    kSliderLast = 26,
    kBar = 27,
    kPercent = 28,
    kPreview = 30,
    kNewSeed = 31,
    kChat = 32,
    kHidden = 33,
};
constexpr int kCounts = 4;
constexpr int32_t kSeedSides = 30000;

bool isCurrent() {
    return gDialogStack.xGetCurrentId() == kRandomMapList;
}
bool isHost() {
    return xGetNetPlayerIndex() == 0;
}

const RandomMapRangeRec& ranges() {
    return gRandomMapRanges[std::min<uint16_t>(gRandomMapParams.nSize, kRandomMapSizes - 1)];
}
const RandomTerrainSetRec& terrainSet() {
    return gRandomTerrainSets[std::min<size_t>(gRandomMapParams.nTerrainSet, gRandomTerrainSets.size() - 1)];
}

// The four counts in control order with their ranges in the chosen size.
uint16_t* countValue(int k) {
    // The index k is shared with countRange, postCount, the labels and the sliders, so a change of
    // order has to be made in all of them.
    RandomMapParams& p = gRandomMapParams;
    uint16_t* const values[kCounts] = {&p.nCities, &p.nRuins, &p.nSites, &p.nLandmasses};
    return values[k];
}
RandomMapRange countRange(const RandomMapRangeRec& r, int k) {
    const RandomMapRange all[kCounts] = {r.cities, r.ruins, r.sites, r.landmasses};
    return all[k];
}
void postCount(int k, uint16_t value) {
    switch (k) {
    case 0:
        postRandomMapCities(value);
        break;
    case 1:
        postRandomMapRuins(value);
        break;
    case 2:
        postRandomMapSites(value);
        break;
    default:
        postRandomMapLayout(value);
        break;
    }
}

// The rolls are the host's own choice, posted as values: the shared dice stay where they are.
uint16_t rollLocal(uint16_t sides) {
    return static_cast<uint16_t>(xCosmeticRandom(sides) + 1);
}
void rollAndPostCounts(const RandomMapRangeRec& r) {
    for (int k = 0; k < kCounts; ++k) {
        const RandomMapRange range = countRange(r, k);
        // The roll starts at 1, hence the nMin - 1. A range of 10 to 40 has 31 sides: a roll of 1
        // posts 10 and a roll of 31 posts 40.
        postCount(k, static_cast<uint16_t>(range.nMin - 1 + rollLocal(range.nMax - range.nMin + 1)));
    }
}

// Sliders run from 0, so a position is the count less its minimum: for 10 to 40 the slider ends at
// 30, and position 5 means 15. The ranges follow the size in the record, so this has to run again
// after a size change.
void setSliderRanges() {
    for (int k = 0; k < kCounts; ++k) {
        const RandomMapRange range = countRange(ranges(), k);
        xSetSliderRange(kSliderFirst + k, 0, range.nMax - range.nMin);
    }
}

void redraw() {
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

// Shows the values, refreshes and redraws when the page is on top.
void showIfCurrent() {
    if (!isCurrent()) return;
    randomMapSetupShowValues();
    redraw();
}

void showProgress(uint16_t percent) {
    // Stored before the check for the top page, because the paint handler works out the bar's
    // width from the record.
    gRandomMapParams.nProgress = percent;
    if (!isCurrent()) return;
    xSetLabelTextF(kPercent, "%d %%", {static_cast<int>(percent)});
    xMarkControlDirty(kBar);
    redraw();
}

void setState(std::initializer_list<int32_t> ids, uint16_t state) {
    for (int32_t id : ids) xSetControlState(id, state);
}

int16_t randomMapSetupOnEvent(const xcEvent& ev) {
    if (dialogScreenshotKey(ev) || dialogHelpOnRightPress(ev)) return 0;
    switch (ev.nType) {
    case xk_EV_ACTIVATED:
        if (ev.a == kGenerate) postGenerateRandomMap();
        if (ev.a == kCancel) postRandomMapCancel();
        if (ev.a == kChat) pregameChatOpen();
        if (ev.a == kNewSeed) {
            postRandomMapSeed(rollLocal(kSeedSides));
            redraw();
        }
        break;
    case xk_EV_KEY:
        if (ev.a == 24 && xGetNetPlayerCount() <= 1) gVorn.xMinimise();
        break;
    case xk_EV_EDITCHANGED: {
        char text[16] = {};
        xGetEditText(ev.a, text, sizeof text);
        if (ev.a == kName) {
            char name[9] = {};
            std::memcpy(name, text, sizeof name - 1);
            filterRandomMapName(name);
            postRandomMapName(name);
        } else if (ev.a == kSeed) {
            int seed = 0;
            // Text that does not start with a number counts as 0. Other numbers keep their low 16
            // bits, so 65537 becomes 1 and -1 becomes 65535.
            if (std::sscanf(text, "%d", &seed) != 1) seed = 0;
            postRandomMapSeed(static_cast<uint16_t>(seed & 0xFFFF));
        } else {
            break;
        }
        redraw();
        break;
    }
    case xk_EV_SLIDER:
        if (ev.a >= kSliderFirst && ev.a <= kSliderLast) {
            const int k = ev.a - kSliderFirst;
            postCount(k, static_cast<uint16_t>(countRange(ranges(), k).nMin + xGetSliderPos(ev.a)));
        }
        break;
    case xk_EV_CHECKED:
        if (ev.a == kPreview) postRandomMapPreview(ev.b ? 1 : 0);
        if (ev.a == kHidden) {
            postRandomMapHidden(ev.b ? 1 : 0);
            // Hiding rolls a new seed and new counts, so the values seen until then say nothing
            // about the map. Clearing the box rolls nothing and shows the values as they stand.
            if (ev.b) {
                postRandomMapSeed(rollLocal(kSeedSides));
                rollAndPostCounts(ranges());
            }
        }
        break;
    case xk_EV_RADIO:
        if (ev.a >= kSizeFirst && ev.a <= kSizeLast) {
            const auto size = static_cast<uint16_t>(ev.a - kSizeFirst);
            postRandomMapSize(size);
            // Takes the row of the clicked size and not ranges(), so the rolls fit even if the
            // posted size is not yet in the record.
            if (gRandomMapHidden) rollAndPostCounts(gRandomMapRanges[size]);
        }
        break;
    default:
        break;
    }
    return 0;
}

void randomMapSetupOnRefresh() {
    const std::initializer_list<int32_t> choices = {kCancel, kHidden, 9,     10,    11,       12,
                                                    13,      14,      kName, kSeed, kNewSeed, kPreview};
    const bool host = isHost();
    if (host && !gRandomMapBusy) {
        xSetControlState(kGenerate, gRandomMapParams.szName[0] ? xk_STATE_NORMAL : xk_STATE_DISABLED);
        setState(choices, xk_STATE_NORMAL);
    } else {
        xSetControlState(kGenerate, xk_STATE_DISABLED);
        setState(choices, xk_STATE_DISABLED);
    }
    const bool sliders = host && (gRandomMapBusy || !gRandomMapHidden);
    for (int32_t id = kSliderFirst; id <= kSliderLast; ++id) sliders ? xEnableSlider(id) : xDisableSlider(id);
    xSetControlState(kChat, gNet.nPlayers >= 2 && !gRandomMapBusy ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    gDialogStack.xDrawDirty();
}

// The page's one owner-drawn control, the progress bar.
void randomMapSetupOnPaint(int32_t, int32_t x, int32_t y, int32_t) {
    // The filled part is cut from the lower strip of the bitmap and the rest from the upper one,
    // starting at column f, so the two pieces add up to the full width and the picture does not
    // shift.
    const int32_t f = progressFilledWidth(gRandomMapParams.nProgress);
    if (f > 0) xTransScrId(kProgressBitmap, 0, kProgressBarHeight, f, kProgressBarHeight, x, y);
    if (f < kProgressBarWidth)
        xTransScrId(kProgressBitmap, f, 0, kProgressBarWidth - f, kProgressBarHeight, x + f, y);
}

} // namespace

void filterRandomMapName(char (&name)[9]) {
    char kept[9] = {};
    size_t n = 0;
    // Kept characters are packed to the front, so "My Map!" becomes "MyMap". Copying back nine
    // bytes also wipes the old tail. If nothing is kept the name is empty, which disables
    // Generate.
    for (size_t i = 0; i < sizeof name - 1 && name[i] != '\0'; ++i) {
        const char one[2] = {name[i], '\0'};
        if (isRandomMapName(one)) kept[n++] = name[i];
    }
    std::memcpy(name, kept, sizeof kept);
}

void randomMapSetupShowValues() {
    const RandomMapParams& p = gRandomMapParams;
    xSelectRadio(kSizeFirst + std::min<int>(p.nSize, kRandomMapSizes - 1));
    xSetEditText(kName, p.szName);
    char seed[16] = "****";
    if (!gRandomMapHidden) std::snprintf(seed, sizeof seed, "%d", static_cast<int>(p.nSeed));
    xSetEditText(kSeed, seed);
    for (int k = 0; k < kCounts; ++k) {
        char text[16] = "?";
        if (!gRandomMapHidden) {
            // Index 3 is the landmass count. A set without bMultiLand does not use it, and
            // msgGenerateRandomMap passes 0 in its place.
            if (k == 3 && !terrainSet().bMultiLand)
                std::strcpy(text, "-");
            else
                std::snprintf(text, sizeof text, "%d", static_cast<int>(*countValue(k)));
        }
        xSetLabelText(kCountLabelFirst + k, text);
    }
    xSetCheck(kPreview, p.bPreview);
    xSetCheck(kHidden, gRandomMapHidden);
    // Returns before the sliders, whose positions would give away the hidden counts.
    if (gRandomMapHidden) return;
    for (int k = 0; k < kCounts; ++k) {
        const int pos = *countValue(k) - countRange(ranges(), k).nMin;
        if (xGetSliderPos(kSliderFirst + k) != pos) xSetSliderPos(kSliderFirst + k, pos);
    }
}

void randomMapSetupOpen() {
    RandomMapParams& p = gRandomMapParams;
    p.nProgress = 0;
    gRandomMapBusy = 0;
    std::memset(p.szName, 0, sizeof p.szName);
    std::strcpy(p.szName, "Random");
    // Drawn with xRollDice, unlike the new seed button, which uses xCosmeticRandom. The host posts
    // its own value further down, so the machines end up with one seed.
    p.nSeed = static_cast<uint16_t>(xRollDice(1, kSeedSides, 0));
    p.nTerrainSet = 0;
    p.nSize = 3;
    p.nCities = 40;
    p.nRuins = 20;
    p.nSites = 20;
    p.nLandmasses = 1;
    p.bPreview = 0;
    gPreviewScreen = {0, 0};
    if (gScreenWidth == 800) {
        xSetTemplateOverride(144, 800, 600);
        // The offsets centre a 640 by 480 page: (800 - 640) / 2 is 80 and (600 - 480) / 2 is 60.
        // At 1024 by 768 the same sum gives 192 and 144.
        xSetLayoutOffset(80, 60);
        gPreviewScreen = {80, 60};
    } else if (gScreenWidth == 1024) {
        xSetTemplateOverride(145, 1024, 768);
        xSetLayoutOffset(192, 144);
        gPreviewScreen = {192, 144};
    }
    if (gDialogStack.xOpenMainScreen(kRandomMapScreen, randomMapSetupOnEvent, randomMapSetupOnRefresh,
                                     dialogButtonHover, dialogStandardNotify, randomMapSetupOnPaint, -1) != 0)
        return; // no window system: the values stand as set
    randomMapSetupShowValues();
    showProgress(0);
    redraw();
    if (isHost()) {
        postRandomMapName(p.szName);
        postRandomMapSeed(p.nSeed);
        postRandomMapTerrain(p.nTerrainSet);
        // The size goes out before the counts, because storeCount cuts each count to the range of
        // the size held when it arrives.
        postRandomMapSize(p.nSize);
        for (int k = 0; k < kCounts; ++k) postCount(k, *countValue(k));
        postRandomMapPreview(p.bPreview);
    }
    // Needed here because msgRandomMapSize returns early for an unchanged size, as the default
    // just posted is, and then does not reach its own call.
    setSliderRanges();
    gDialogStack.xDrawDirty();
}

void msgOpenRandomMap() {
    randomMapSetupOpen();
}

void msgRandomMapCancel() {
    mainMenuOpen();
}

void msgRandomMapName(const char* name) {
    char kept[9] = {};
    std::strncpy(kept, name, sizeof kept - 1);
    // Filtered on arrival as well as before posting, so the record keeps to the allowed characters
    // whoever sent the name.
    filterRandomMapName(kept);
    std::memcpy(gRandomMapParams.szName, kept, sizeof kept);
    showIfCurrent();
}

void msgRandomMapSeed(uint16_t seed) {
    gRandomMapParams.nSeed = seed;
    showIfCurrent();
}

void msgRandomMapTerrain(uint16_t terrain) {
    gRandomMapParams.nTerrainSet =
        std::min<uint16_t>(terrain, static_cast<uint16_t>(gRandomTerrainSets.size() - 1));
    showIfCurrent();
}

void msgRandomMapSize(uint16_t size) {
    size = std::min<uint16_t>(size, kRandomMapSizes - 1);
    if (size == gRandomMapParams.nSize) return;
    // The counts are fitted to the new row directly, as ranges() still answers for the old size
    // here. A count of 40 under a new maximum of 25 becomes 25; one inside the new range is kept.
    const RandomMapRangeRec& r = gRandomMapRanges[size];
    for (int k = 0; k < kCounts; ++k) {
        const RandomMapRange range = countRange(r, k);
        *countValue(k) = std::clamp(*countValue(k), range.nMin, range.nMax);
    }
    gRandomMapParams.nSize = size;
    if (!isCurrent()) return;
    // The slider ranges change before the positions are shown, since a position is measured from
    // the new minimum.
    setSliderRanges();
    showIfCurrent();
}

namespace {
// A count from a message, kept to the chosen size's range (the tables it fills hold no more).
void storeCount(int k, uint16_t value) {
    const RandomMapRange range = countRange(ranges(), k);
    *countValue(k) = std::clamp(value, range.nMin, range.nMax);
    showIfCurrent();
}
} // namespace

void msgRandomMapCities(uint16_t count) {
    storeCount(0, count);
}
void msgRandomMapRuins(uint16_t count) {
    storeCount(1, count);
}
void msgRandomMapSites(uint16_t count) {
    storeCount(2, count);
}
void msgRandomMapLayout(uint16_t layout) {
    storeCount(3, layout);
}

void msgRandomMapProgress(uint16_t percent) {
    showProgress(std::min<uint16_t>(percent, 100));
}

void msgRandomMapPreview(uint16_t flag) {
    gRandomMapParams.bPreview = flag ? 1 : 0;
    showIfCurrent();
}

void msgRandomMapHidden(uint16_t flag) {
    gRandomMapHidden = flag ? 1 : 0;
    showIfCurrent();
}

void msgGenerateRandomMap() {
    // Open dialogs go first, since one left on top would make isCurrent() false and the busy state
    // would not be set.
    gDialogStack.xCloseAll();
    if (isCurrent()) {
        setCursorType(2);
        gRandomMapBusy = 1;
        redraw();
    }
    // Works on a copy, so zeroing the landmasses and clamping do not alter the values held for the
    // page.
    RandomMapParams p = gRandomMapParams;
    const RandomTerrainSetRec& set = terrainSet();
    if (!set.bMultiLand) p.nLandmasses = 0;
    clampRandomMapParams(p);
    // Each machine shows its own progress; the map it writes is the same everywhere.
    writeRandomScenario(p, set.nId, set.szName, [](uint16_t percent) { showProgress(percent); });
    gRandomMapBusy = 0;
    setCursorType(kCursorPointer);
    gameSetupOpen();
}
