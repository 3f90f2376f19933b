/*
 * Runs the engine's data steps in order and stops at the first failure.
 */
#include "tools/data/engine_steps.h"

namespace dv3data {

bool buildEngineData(const DataContext& ctx) {
    return buildFonts(ctx) && buildTexts(ctx) && buildControlArt(ctx) && buildMapArt(ctx) &&
           buildDialogArt(ctx);
}

} // namespace dv3data
