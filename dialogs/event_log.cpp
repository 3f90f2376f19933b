/*
 * Keeps the latest game events in a fixed number of lines and paints them on the main screen.
 * setRect allocates the lines and sets bPlaced; until it succeeds, adding, clearing and drawing do
 * nothing. addEvent filters and stores an entry and sets bDirty, and redrawIfDirty later leads to
 * draw, which clears the flag if it could paint. Entries hold numbers and a short text, and
 * formatEntry looks the names up at each drawing, so a line shows the names of that moment.
 * Presses go through lineAt to an entry and on to the map view.
 */
#include "dialogs/event_log.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/draw.h"
#include "engine/font.h"
#include "engine/pictures.h"
#include "engine/text_format.h"
#include "engine/text_table.h"
#include "mapscreen/map_view.h"
#include "mapscreen/strategic_map.h"
#include "world/economy.h"
#include "world/game_state.h"
#include "world/map_records.h"
#include "world/preferences.h"
#include "world/scenario_text.h"
#include "world/state_queries.h"
#include "world/turn_sequencer.h"

EventLogPanel gEventLogPanel;

namespace {

constexpr uint32_t kMainScreenList = 10;
// The side is added to this number: side 3's shield is picture 108.
constexpr int16_t kShieldPicture = 105;
constexpr int16_t kShieldWidth = 16;
constexpr uint16_t kPersonController = 0xFFFF;

// The panel is drawn only while the main screen is open with no dialog over it.
bool mainScreenOnTop() {
    return gDialogStack.bMainOpen && gDialogStack.nCount == 0 &&
           gDialogStack.xGetCurrentId() == kMainScreenList;
}

// A position without a map cell counts as unexplored.
bool exploredInView(int16_t x, int16_t y) {
    const MapCell* cell = mapCellAt(x, y);
    return cell && cellViewExplored(*cell);
}

// Names of records the entry numbers; "" for an index out of range (a hero in no city).
std::string cityName(int16_t city) {
    // The index is held against both the live count and the array's capacity, so a count that is
    // too large cannot lead past the array.
    if (city < 0 || city >= g.nCity || city >= kMaxCities) return "";
    // strnlen stops at the field's size, so a name that fills the field without a NUL is still
    // read correctly.
    return std::string(g.City[city].szName, strnlen(g.City[city].szName, sizeof g.City[city].szName));
}
std::string sideName(int16_t side) {
    if (side < 0 || side >= kSides) return "";
    return std::string(g.Side[side].szName, strnlen(g.Side[side].szName, sizeof g.Side[side].szName));
}
std::string siteName(int16_t site) {
    if (site < 0 || site >= g.nSite || site >= kMaxSites) return "";
    return std::string(g.Site[site].szName, strnlen(g.Site[site].szName, sizeof g.Site[site].szName));
}
std::string itemName(int16_t item) {
    if (item < 0 || item >= g.nItem || item >= kMaxItems) return "";
    return std::string(g.Item[item].szName, strnlen(g.Item[item].szName, sizeof g.Item[item].szName));
}
std::string areaName(int16_t area) {
    if (area < 0 || area >= kMaxAreaRecords) return "";
    // The record starts zeroed, so the name comes out empty if the read puts nothing in it.
    AreaRec rec{};
    readAreaRecord(area, &rec);
    return std::string(rec.szName, strnlen(rec.szName, sizeof rec.szName));
}

// Picks the singular text for exactly 1; 0 takes the plural like larger numbers.
uint16_t variantByCount(int16_t value) {
    return value == 1 ? 0 : 1;
}

} // namespace

EventLogPanel::~EventLogPanel() {
    freeEntries();
}

// bPlaced and the counts are reset together with the pointer, because the other methods rely on
// them before touching pEntries. Calling it twice does no harm, as deleting a null pointer does
// nothing.
void EventLogPanel::freeEntries() {
    delete[] pEntries;
    pEntries = nullptr;
    bPlaced = 0;
    nCapacity = 0;
    nCount = 0;
}

bool EventLogPanel::setRect(int16_t x, int16_t y, int16_t width, int16_t height) {
    // The old lines go first, so a failure below leaves the panel unplaced and not half set up.
    freeEntries();
    nX = x;
    nY = y;
    nWidth = width;
    nHeight = height;
    // A height of 100 with lines of 15 gives 6 lines, and 400 gives 26, cut to 20. The test on
    // nLineHeight avoids a division by zero.
    const int lines = nLineHeight > 0 ? std::min(height / nLineHeight, kEventLogMaxLines) : 0;
    if (lines < 1) return false;
    // The nothrow form returns null when memory runs out, which ends in a false result and not an
    // exception.
    pEntries = new (std::nothrow) EventLogEntry[static_cast<size_t>(lines)];
    if (!pEntries) return false;
    nCapacity = static_cast<int16_t>(lines);
    // This has to precede clear, which returns at once while the panel is unplaced.
    bPlaced = 1;
    clear();
    return true;
}

bool EventLogPanel::contains(int16_t x, int16_t y) const {
    return bPlaced && x >= nX && x <= nX + nWidth && y >= nY && y <= nY + nHeight;
}

int16_t EventLogPanel::lineAt(int16_t x, int16_t y) const {
    if (!contains(x, y)) return -1;
    const int line = (y - nY) / nLineHeight;
    return line < nCount ? static_cast<int16_t>(line) : -1;
}

void EventLogPanel::centreMapOn(int16_t line) {
    const EventLogEntry* e = entry(line);
    // Whether the cell is explored is asked at the press, so a line that led nowhere earlier can
    // work once its cell is explored.
    if (!bPlaced || !e || e->nX < 0 || e->nY < 0 || !exploredInView(e->nX, e->nY)) return;
    gMapView.centreOn(e->nX, e->nY, 0, 0);
    gStrategicMap.draw(1, -1, -1);
}

bool EventLogPanel::pressAt(int16_t x, int16_t y, uint32_t nowMs) {
    const int16_t line = lineAt(x, y);
    if (line < 0) return false;
    // The unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFFF0 to
    // 0x10 is 32 ms. The time is kept for the panel as a whole, so two quick presses on different
    // lines centre on the second one's event.
    if (bPressSeen && nowMs - nLastPressMs <= kEventLogDoubleClickMs) centreMapOn(line);
    bPressSeen = true;
    nLastPressMs = nowMs;
    return true;
}

void EventLogPanel::clear() {
    if (!bPlaced) return;
    bDirty = 1;
    nCount = 0;
    for (int i = 0; i < nCapacity; ++i) {
        pEntries[i].bUsed = 0;
        pEntries[i].szText[0] = 0;
    }
}

void EventLogPanel::addEvent(int16_t type, int16_t side, int16_t value, const char* text, int16_t x,
                             int16_t y) {
    if (!bPlaced) return;
    if (!gPrefs.byLogFilter[0] && side != g.nViewSide) return;
    // An event without a place passes this filter, as there is no cell to test.
    if (!gPrefs.byLogFilter[1] && x >= 0 && y >= 0 && !exploredInView(x, y)) return;
    if (nCount < nCapacity) {
        ++nCount;
    } else {
        // When full, the entries move up one place and the oldest is lost. nCount stays at
        // nCapacity, so the index nCount - 1 below is the freed last line in this case and the
        // newly counted one in the other.
        std::move(pEntries + 1, pEntries + nCapacity, pEntries);
    }
    EventLogEntry& e = pEntries[nCount - 1];
    e.nTurn = static_cast<uint16_t>(gTurnSequencer.turnNumber());
    e.nSide = side;
    e.nX = x;
    e.nY = y;
    e.nType = type;
    e.nValue = value;
    const char* from = text ? text : "";
    // At most 33 characters are copied, which leaves room for the NUL; a null text is stored as an
    // empty one.
    const size_t n = strnlen(from, kEventLogTextSize - 1);
    std::memcpy(e.szText, from, n);
    e.szText[n] = 0;
    e.bUsed = 1;
    bDirty = 1;
    const bool computerTurn =
        g.nCurSide >= 0 && g.nCurSide < kSides && g.Side[g.nCurSide].nController != kPersonController;
    // Only during a computer side's turn is the line painted at once. In a person's turn, and for
    // types 1 and 2, the panel just stays dirty until the next redrawIfDirty.
    if (mainScreenOnTop() && computerTurn && type != 1 && type != 2) redrawIfDirty();
}

void EventLogPanel::redrawIfDirty() {
    if (bPlaced && bDirty) draw();
}

void EventLogPanel::draw() {
    if (!bPlaced) return;
    bDirty = 0;
    if (!mainScreenOnTop()) {
        // The flag is set again when nothing could be painted, so the lines appear on a later
        // redrawIfDirty once the main screen is on top.
        bDirty = 1;
        return;
    }
    for (int i = 0; i < nCount; ++i) {
        const EventLogEntry& e = pEntries[i];
        const int32_t top = nY + i * nLineHeight;
        // The extra 48 characters are for the words and names that the format adds to the stored
        // text; what goes beyond is cut.
        char text[kEventLogTextSize + 48];
        formatEntry(e, text, sizeof text);
        // The line's background is painted first, or the previous text would show through after
        // the entries have moved up.
        xFill(nX, top, nWidth, nLineHeight, static_cast<int16_t>(nBackColour));
        const bool sided = e.nSide >= 0 && e.nSide < kSides;
        if (sided)
            if (const xcPicture* shield = gPictureList.xFind(kShieldPicture + e.nSide))
                shield->xDraw(nX, top + 1, -1);
        // An entry of no side uses the panel's own colours, since there is no side record to read.
        if (sided) {
            const SideRec& s = g.Side[e.nSide];
            xSetTextStyle(static_cast<int32_t>(nFont), static_cast<int16_t>(s.nColour),
                          static_cast<int16_t>(s.nColour2), static_cast<int16_t>(s.nColour2), nStyle);
        } else {
            xSetTextStyle(static_cast<int32_t>(nFont), static_cast<int16_t>(nTextColour),
                          static_cast<int16_t>(nOutline1), static_cast<int16_t>(nOutline2), nStyle);
        }
        // A line too long for the panel ends at a word with an ellipsis, never mid-word at the edge.
        xPutText(nX + kShieldWidth, top,
                 gFontManager.xFitText(text, nWidth - kShieldWidth - 2, nFont).c_str());
    }
    // Clears the lines below the last entry: with 6 lines of 15 and 4 entries, 30 pixels from nY +
    // 60.
    if (nCount < nCapacity)
        xFill(nX, nY + nCount * nLineHeight, nWidth, (nCapacity - nCount) * nLineHeight,
              static_cast<int16_t>(nBackColour));
}

char* EventLogPanel::formatEntry(const EventLogEntry& e, char* buffer, int size) {
    if (!buffer || size < 1) return buffer;
    // An unknown type changes nothing after this, so its line comes out empty.
    buffer[0] = 0;
    const std::string text(e.szText, strnlen(e.szText, sizeof e.szText));
    // The event's own side, used by the types that tell of something done by or to it. What nValue
    // means depends on the type: an area, city, site, item, side, amount or count.
    const std::string own = sideName(e.nSide);
    const auto put = [&](uint16_t group, uint16_t variant, std::initializer_list<xcFormatArg> args) {
        xFormatText(buffer, static_cast<size_t>(size), gTextTable.xGetString(group, variant), args);
    };
    // Types 1 and 2 have a second variant for entries without a text, which takes the place name
    // as its only argument.
    const bool named = !text.empty();
    switch (e.nType) {
    case 1:
        if (named)
            put(225, 1, {text, areaName(e.nValue)});
        else
            put(225, 0, {areaName(e.nValue)});
        break;
    case 2:
        if (named)
            put(226, 1, {text, cityName(e.nValue)});
        else
            put(226, 0, {cityName(e.nValue)});
        break;
    case 3:
        put(227, 0, {text, cityName(e.nValue)});
        break;
    case 4:
        put(228, 0, {text});
        break;
    case 5:
        put(229, variantByCount(e.nValue), {text, e.nValue});
        break;
    case 6:
        put(230, 0, {text, formatMoney(e.nValue)});
        break;
    case 7:
        put(231, 0, {text});
        break;
    case 8:
        put(232, variantByCount(e.nValue), {text, e.nValue});
        break;
    case 9:
        put(233, 0, {text, itemName(e.nValue)});
        break;
    case 10:
        // The stored value counts from 0 and the text from 1, so 0 is shown as 1.
        put(234, 0, {text, e.nValue + 1});
        break;
    case 11:
        put(235, 0, {sideName(e.nValue)});
        break;
    case 12:
        put(236, 0, {sideName(e.nValue)});
        break;
    case 13:
        put(237, 0, {sideName(e.nValue)});
        break;
    case 14: {
        // This type carries no city in nValue; the city is looked up from the event's cell, and an
        // event without a place or city uses the shorter text.
        const int16_t city = e.nX >= 0 && e.nY >= 0 ? cityAt(e.nX, e.nY) : -1;
        if (city >= 0)
            put(238, 1, {text, cityName(city)});
        else
            put(238, 0, {text});
        break;
    }
    case 15:
        put(239, 0, {text});
        break;
    case 16:
        put(241, 0, {own});
        break;
    case 17:
        put(242, 0, {text, own});
        break;
    case 18:
        put(243, 0, {sideName(e.nValue)});
        break;
    case 19:
        put(244, 0, {cityName(e.nValue), own});
        break;
    case 20:
        put(245, 0, {siteName(e.nValue), own});
        break;
    case 21:
        put(246, 0, {cityName(e.nValue), own});
        break;
    case 22:
        put(247, 0, {cityName(e.nValue), own});
        break;
    case 23:
        put(248, 0, {own});
        break;
    // The text group is the type plus 224 up to type 15 and plus 225 from 16 to 23. Type 24 takes
    // the group skipped between them, 240, and 25 takes 249.
    case 24:
        put(240, 0, {text});
        break;
    case 25:
        put(249, variantByCount(e.nValue), {e.nValue});
        break;
    default:
        break;
    }
    return buffer;
}
