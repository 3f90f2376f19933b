// The city armies popup (window 120): the owner's armies vectored to a city, waiting there and on
// the way, in two rows.
#include "dialogs/city_armies.h"

#include "dialogs/info_popups.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/draw.h"
#include "mapscreen/map_paint.h"
#include "world/file_record_io.h"
#include "world/game_state.h"

namespace {

enum : int32_t { kArmiesWindow = 120, kTitle = 1, kWaiting = 2, kClose = 3, kOnTheWay = 4 };
constexpr int32_t kRowWidth = 300, kRowHeight = 50;

int16_t gCity = 0;

void paint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id != kWaiting && id != kOnTheWay) return;
    // The row is gathered anew at each paint, so it follows the army records without a stored
    // copy.
    const CityArmyRow row = cityArmyRow(gCity, id == kWaiting ? kCityArmiesWaiting : kCityArmiesOnTheWay);
    xFill(x, y, kRowWidth, kRowHeight, 10);
    for (int i = 0; i < row.nCount; ++i)
        drawArmyIcon(static_cast<int16_t>(x + cityArmyOffset(i, row.nCount)), static_cast<int16_t>(y + 1),
                     static_cast<int16_t>(row.nArmy[i]), 0xFFFF, -1, 0, -1);
}

} // namespace

// For these armies nX is compared with a waiting or on-the-way marker, not a map column. Only
// armies of the city's present owner count, and those beyond kCityArmyRowMax are left out.
CityArmyRow cityArmyRow(int16_t city, int16_t where) {
    CityArmyRow row{};
    if (city < 0 || city >= kMaxCities) return row;
    const uint16_t owner = g.City[city].nOwner;
    for (int16_t i = 1; i < g.nArmy && i < kMaxArmies && row.nCount < kCityArmyRowMax; ++i) {
        const ArmyRec& a = g.Army[i];
        if (armyInUse(a) && armySide(a) == owner && a.nToCity == city && a.nX == where)
            row.nArmy[row.nCount++] = static_cast<uint16_t>(i);
    }
    return row;
}

int32_t cityArmyOffset(int index, int count) {
    // Up to six icons stand 48 pixels apart, centred: two start at 102 and 150. More are squeezed
    // together: eight are 252 / 7 = 36 apart, from 1 to 253. This branch also keeps a count of 1
    // from dividing by zero below.
    if (count <= 6) return kRowWidth / 2 - 24 * count + 48 * index;
    return 1 + index * (252 / (count - 1));
}

void cityArmiesOpen(int16_t city) {
    if (city < 0 || city >= kMaxCities) return;
    // Set before the popup opens, because paint reads it.
    gCity = city;
    if (!openClosablePopup(kArmiesWindow, kClose, paint)) return;
    xSetLabelText(kTitle, FieldText(g.City[city].szName).c_str());
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}
