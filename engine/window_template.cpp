/*
 * Answers questions about control types from a size table indexed by type and from the numeric
 * order of the types.
 */
#include "engine/window_template.h"

namespace {
constexpr int32_t kRecordSizes[xk_CTL_LASTTYPE + 1] = {
    -1,  128, 156, 108, 172, 168, 160, 28,  28, 28, 32, // 0-10
    100, 100, 60,  48,  0,   0,   20,  104, 40, 44, 172 // 11-21
};
} // namespace

int32_t xControlRecordSize(uint32_t type) {
    // Type 0 gets its -1 from the table.
    return type <= xk_CTL_LASTTYPE ? kRecordSizes[type] : -1;
}

bool xIsActiveControlType(uint32_t type) {
    return (type >= xk_CTL_BITMAPBUTTON && type <= xk_CTL_EDITFIELD) || type == xk_CTL_LABELBUTTON;
}
