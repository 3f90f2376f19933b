/*
 * Builds one side's cell of the shared emblem bitmap from up to three scenario-named shield files,
 * passing each in turn through a single scratch bitmap that is unloaded before the next.
 */
#include "mapscreen/side_emblems.h"

#include <strings.h>

#include "engine/control_calls.h"
#include "engine/file.h"
#include "mapscreen/minimap_sprites.h"
#include "world/file_folders.h"
#include "world/game_state.h"

void composeSideShield(int16_t side) {
    namespace ms = minisprite;
    if (side < 0 || side >= kSides || !xLoadBitmap(ms::kEmblemSheet)) return;
    const SideRec& s = g.Side[side];
    for (int k = 0; k < 3; ++k) {
        const auto& layer = s.szShield[k];
        // One byte longer than the field and zeroed, so a name that fills all of it still ends in
        // a null.
        char name[sizeof layer + 1] = {};
        for (size_t i = 0; i < sizeof layer && layer[i]; ++i) name[i] = layer[i];
        // The name comes from the scenario: only a plain name inside the shield folder.
        if (!name[0] || strcasecmp(name, "EMPTY") == 0 || !xIsPlainName(name)) continue;
        xSetBitmapFile(ms::kShieldLayer, name, FILE_KIND_SHIELD);
        if (!xLoadBitmap(ms::kShieldLayer)) continue;
        const int x = ms::cellX(side) + 1, y = ms::cellY(side) + 1;
        // Layer 0 overwrites the cell; if it was skipped, later layers land on what the cell
        // already held.
        if (k == 0)
            xBlitId(ms::kShieldLayer, 1, 1, 52, 36, ms::kEmblemSheet, x, y);
        else
            xTransBlitId(ms::kShieldLayer, 1, 1, 52, 36, ms::kEmblemSheet, x, y);
        xUnloadBitmap(ms::kShieldLayer);
    }
}
