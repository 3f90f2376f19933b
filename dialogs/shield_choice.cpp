/*
 * Lets the player put a side's shield together from three layers. Opening copies the side's layer
 * names into gWork and loads the matching lists; the sliders move the first visible entry of a
 * layer, and the buttons choose among the three on show. Cells and preview are custom-painted from
 * gWork, so a change marks the controls concerned dirty and then has them drawn. OK posts the
 * chosen names as a message and does not write to g.Side; closing the window empties gWork.
 */
#include "dialogs/shield_choice.h"

#include <cstring>

#include "dialogs/dialog_conventions.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/draw.h"
#include "engine/event.h"
#include "engine/file.h"
#include "mapscreen/minimap_sprites.h"
#include "rules/message_senders.h"
#include "setup/shield_list.h"
#include "world/file_folders.h"
#include "world/game_state.h"

namespace {

// Cells and buttons run in threes, layer by layer: cells 17 to 25 and buttons 26 to 34. The
// sliders have one id per layer from 8.
enum : int32_t { kPreview = 3, kSideName = 4, kFirstSlider = 8, kFirstCell = 17, kFirstButton = 26 };
enum : int32_t { kOk = 36, kCancel = 37, kEmptyPicture = 26 };
constexpr int32_t kCellW = 31, kCellH = 36, kCellFill = 10, kSelectedFrame = 103, kShadow = 10;

// One shield choice at a time, alive while the window is open.
struct ShieldChoiceWork {
    // names holds what OK will send, while lists.selected holds the index that is framed and
    // previewed; choose changes both together.
    int16_t side = 0;
    char names[kShieldLayers][9] = {};
    ShieldLists lists;
};
ShieldChoiceWork gWork;

// A layer picture's rectangle (1, 1, 31 x 36) colour-keyed at (x, y).
void drawLayerPicture(const char* picture, int32_t x, int32_t y) {
    namespace ms = minisprite;
    // A layer with no picture, or whose name is not a plain file name, draws nothing.
    if (!picture[0] || !xIsPlainName(picture)) return;
    xSetBitmapFile(ms::kShieldLayer, picture, FILE_KIND_SHIELD);
    if (!xLoadBitmap(ms::kShieldLayer)) return;
    xTransScrId(ms::kShieldLayer, 1, 1, kCellW, kCellH, x, y);
    // All layers share this one sprite slot, so it is freed before the next picture is loaded into
    // it.
    xUnloadBitmap(ms::kShieldLayer);
}

// Null for an index outside the list, which covers a layer with nothing selected (a negative
// index) and cells past the end of a short list.
const ShieldEntry* entryAt(int layer, int index) {
    const auto& entries = gWork.lists.entries[layer];
    return index >= 0 && static_cast<size_t>(index) < entries.size() ? &entries[static_cast<size_t>(index)]
                                                                     : nullptr;
}

// Layers are drawn from 0 upwards at the same point, so later ones lie over earlier ones.
void drawPreview(int32_t x, int32_t y) {
    for (int l = 0; l < kShieldLayers; ++l)
        if (const ShieldEntry* e = entryAt(l, gWork.lists.selected[l])) drawLayerPicture(e->szPicture, x, y);
}

// Cell 21 gives (21 - 17) / 3 = layer 1 and position 1; with first[1] at 4 it shows entry 5. The
// background is filled first, so a cell without an entry is left blank, and the frame comes last
// to lie over the picture.
void drawCell(int32_t id, int32_t x, int32_t y) {
    const int layer = (id - kFirstCell) / 3, position = (id - kFirstCell) % 3;
    xFill(x, y, kCellW, kCellH, kCellFill);
    const int index = gWork.lists.first[layer] + position;
    const ShieldEntry* e = entryAt(layer, index);
    if (!e) return;
    if (e->szPicture[0])
        drawLayerPicture(e->szPicture, x, y);
    else
        xDrawPicture(kEmptyPicture, x + 1, y + 10);
    if (index == gWork.lists.selected[layer]) xRect(x, y, kCellW, kCellH, kSelectedFrame);
}

void onPaint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id == kPreview)
        drawPreview(x, y);
    else if (id >= kFirstCell && id < kFirstCell + 9)
        drawCell(id, x, y);
}

void markLayer(int layer) {
    for (int p = 0; p < 3; ++p) xMarkControlDirty(kFirstCell + 3 * layer + p);
}

void fill() {
    const SideRec& s = g.Side[gWork.side];
    xSetLabelText(kSideName, s.szName);
    xSetLabelColours(kSideName, static_cast<int16_t>(s.nColour), kShadow, kShadow);
    // A slider is moved only when it disagrees with the first visible entry.
    for (int l = 0; l < kShieldLayers; ++l)
        if (xGetSliderPos(kFirstSlider + l) != gWork.lists.first[l])
            xSetSliderPos(kFirstSlider + l, gWork.lists.first[l]);
}

void refresh() {
    for (int32_t id = kFirstButton; id < kFirstButton + 9; ++id) xSetControlState(id, xk_STATE_NORMAL);
    xSetControlState(kOk, xk_STATE_NORMAL);
    xSetControlState(kCancel, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

// Uses the same arithmetic as drawCell, from the button ids: button 31 is layer 1, position 2. A
// blank cell or the entry already selected changes nothing.
void choose(int32_t button) {
    const int layer = (button - kFirstButton) / 3, position = (button - kFirstButton) % 3;
    const int index = gWork.lists.first[layer] + position;
    const ShieldEntry* e = entryAt(layer, index);
    if (!e || index == gWork.lists.selected[layer]) return;
    gWork.lists.selected[layer] = static_cast<int16_t>(index);
    std::memcpy(gWork.names[layer], e->szName, sizeof gWork.names[layer]);
    xMarkControlDirty(kPreview);
    // The whole row is repainted, because the frame leaves one cell and may appear in another.
    markLayer(layer);
    fill();
    refresh();
}

// The slider's position is the index of the first visible entry. Positions outside the list are
// ignored.
void scroll(int32_t slider, int32_t pos) {
    const int layer = slider - kFirstSlider;
    const int count = static_cast<int>(gWork.lists.entries[layer].size());
    if (pos == gWork.lists.first[layer] || pos < 0 || pos >= count) return;
    gWork.lists.first[layer] = static_cast<int16_t>(pos);
    markLayer(layer);
    gDialogStack.xDrawDirty();
}

int16_t onEvent(const xcEvent& ev) {
    if (dialogStandardEvent(ev)) return 0;
    if (ev.nType == xk_EV_SLIDER && ev.a >= kFirstSlider && ev.a < kFirstSlider + kShieldLayers) {
        scroll(ev.a, ev.b);
    } else if (ev.nType == xk_EV_ACTIVATED) {
        if (ev.a >= kFirstButton && ev.a < kFirstButton + 9) {
            choose(ev.a);
        } else if (ev.a == kOk) {
            // Copied before closing, because the closed notice resets gWork and the message still
            // needs the side and the names.
            const ShieldChoiceWork w = gWork;
            gDialogStack.xCloseDialog();
            postSideShields(w.side, w.names[0], w.names[1], w.names[2]);
        } else if (ev.a == kCancel) {
            gDialogStack.xCloseDialog();
        }
    }
    return 0;
}

void onNotify(int32_t code) {
    if (code == xk_NOTIFY_CLOSED)
        gWork = ShieldChoiceWork{};
    else
        dialogStandardNotify(code);
}

} // namespace

void shieldChoiceOpen(int16_t side) {
    // The side is checked before it indexes g.Side.
    if (side < 0 || side >= kPlayingSides || !canOpenDialog()) return;
    gWork = ShieldChoiceWork{};
    gWork.side = side;
    std::memcpy(gWork.names, g.Side[side].szShield, sizeof gWork.names);
    // Each name is terminated by force, as the copied bytes may fill the whole field.
    for (auto& name : gWork.names) name[sizeof name - 1] = '\0';
    gWork.lists = loadShieldLists(gWork.names);
    if (gDialogStack.xOpenDialog(kShieldChoiceWindow, onEvent, refresh, dialogButtonHover, onNotify, onPaint,
                                 -1, -1, -1, false) != 0)
        return;
    for (int l = 0; l < kShieldLayers; ++l) {
        const int count = static_cast<int>(gWork.lists.entries[l].size());
        // The last position still shows three entries: with 5 entries the range is 0 to 2, and
        // position 2 shows entries 2, 3 and 4. Up to three entries fit without scrolling, so the
        // slider is then disabled.
        xSetSliderRange(kFirstSlider + l, 0, std::max(count - 3, 0));
        if (count >= 4)
            xEnableSlider(kFirstSlider + l);
        else
            xDisableSlider(kFirstSlider + l);
    }
    fill();
    gDialogStack.xRefresh();
    refresh();
}
