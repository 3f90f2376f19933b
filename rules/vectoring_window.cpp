/*
 * Turns presses, drags and releases on the mini-map into city-target messages for the current
 * side. gVectorSource holds the pressed city from press to release; in move-all mode gRedirectFrom
 * also remembers the first pressed city until the second press. Targets are not written here: they
 * are posted, and vectoringOnVectorChanged has the map redrawn when a change comes back.
 */
#include "rules/vectoring_window.h"

#include "dialogs/text_viewers.h"
#include "rules/vectoring.h"
#include "rules/vectoring_dialogs.h"
#include "world/game_state.h"
#include "world/state_queries.h"

int16_t gVectorSource = -1;
uint8_t gVectorRedirect = 0;
int16_t gRedirectFrom = -1;
int16_t gRedirectTo = -1;
uint8_t gVectorMapDirty = 0;

namespace {

constexpr uint8_t kVectorTipBit = 2; // of g.byTipShown[1]

bool ownCity(int16_t city) {
    return city >= 0 && city < g.nCity && city < kMaxCities && g.City[city].nOwner == g.nCurSide;
}

int8_t targetOf(int16_t city) {
    return g.City[city].nVectorTo;
}

// Every city of the current side that vectors to `from` vectors to `to` instead (a city never to
// itself).
void redirect(int16_t from, int16_t to) {
    for (int16_t c = 0; c < g.nCity && c < kMaxCities; ++c)
        if (ownCity(c) && targetOf(c) == from) {
            // Example: cities 1 and 2 both vector to 5. Redirecting 5 to 2 gives city 1 the target
            // 2 and city 2 none.
            postCityVector(c, c == to ? -1 : to);
            vectoringWindowStepShown();
        }
}

void resetRedirect() {
    gRedirectFrom = -1;
    gRedirectTo = -1;
}

// Takes the first press as the old target and the second as the new one; pressing the same city
// twice drops the choice but leaves the mode on.
void pressMoveAll(int16_t city) {
    if (gRedirectFrom < 0) {
        gRedirectFrom = city;
        return;
    }
    if (gRedirectTo >= 0 || city == gRedirectFrom) {
        resetRedirect();
        return;
    }
    gRedirectTo = city;
    redirect(gRedirectFrom, gRedirectTo);
    vectoringSetMoveAll(false);
    resetRedirect();
    // The press is used up: its release must not clear the new target's own line.
    gVectorSource = -1;
}

int16_t ownCityCount() {
    int16_t n = 0;
    for (int16_t c = 0; c < g.nCity && c < kMaxCities; ++c) n += ownCity(c) ? 1 : 0;
    return n;
}

} // namespace

void vectoringOpen() {
    // The state is cleared before opening because the window picks its help text from
    // gVectorRedirect.
    gVectorSource = -1;
    gVectorRedirect = 0;
    resetRedirect();
    gVectorMapDirty = 0;
    vectoringWindowOpen(); // the tutorial's tip comes over it
    if (g.bTutorial && !(g.byTipShown[1] & kVectorTipBit) && ownCityCount() >= 2) {
        g.byTipShown[1] |= kVectorTipBit;
        tipWindowOpen("Vectoring", "T_VECTOR.TXT", 1, nullptr);
    }
}

void vectoringOnCityChanged(int16_t) {
    // Raised first: if the window is on top, the call below redraws and lowers it; otherwise it
    // waits for the uncover.
    gVectorMapDirty = 1;
    vectoringWindowMapChanged();
}

void vectoringOnVectorChanged(int16_t city) {
    if (ownCity(city)) vectoringWindowMapChanged();
}

void vectoringPress(int16_t city) {
    gVectorSource = city;
    if (!ownCity(city)) {
        gVectorSource = -1;
        return;
    }
    if (gVectorRedirect)
        pressMoveAll(city);
    else if (targetOf(city) >= 0)
        postCityVector(city, -1);
}

void vectoringDrag(int16_t city) {
    if (!ownCity(gVectorSource) || gVectorRedirect || !ownCity(city)) return;
    // Dragging from 3 over 5 to 7 posts target 5, then target 7, and coming back to 3 clears it.
    // Nothing is posted while the target already matches.
    if (city == gVectorSource) {
        if (targetOf(city) >= 0) postCityVector(city, -1);
    } else if (targetOf(gVectorSource) != city) {
        postCityVector(gVectorSource, city);
    }
}

void vectoringRelease(int16_t city) {
    const int16_t source = gVectorSource;
    gVectorSource = -1;
    if (!ownCity(source) || !ownCity(city)) return;
    if (!gVectorRedirect) {
        if (city == source) {
            if (targetOf(source) >= 0) postCityVector(source, -1);
        } else if (targetOf(source) != city) {
            postCityVector(source, city);
        }
    } else if (city != source) {
        // Pressing one city and releasing on another redirects in a single stroke, without a
        // second press.
        redirect(source, city);
        for (int16_t c = 0; c < g.nCity && c < kMaxCities; ++c)
            if (ownCity(c) && targetOf(c) == c) postCityVector(c, -1);
        gVectorMapDirty = 1;
    }
}

void vectoringSetMoveAll(bool on) {
    gVectorRedirect = on ? 1 : 0;
}

void vectoringClearAll() {
    for (int16_t c = 0; c < g.nCity && c < kMaxCities; ++c)
        if (ownCity(c) && targetOf(c) >= 0) {
            postCityVector(c, -1);
            vectoringWindowStepShown();
        }
}

int16_t countVectoringCities(int16_t side) {
    int16_t n = 0;
    for (int16_t c = 0; c < g.nCity && c < kMaxCities; ++c)
        if (g.City[c].nOwner == side && g.City[c].nVectorTo >= 0) ++n;
    return n;
}

int16_t vectoringCityAt(int16_t x, int16_t y) {
    // The side is checked before the cast, which would turn a negative number into a large
    // unsigned one.
    return g.nCurSide < 0 ? -1 : nearestCity(x, y, static_cast<uint16_t>(g.nCurSide), true);
}
