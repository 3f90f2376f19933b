/*
 * Keeps the installed callback in one atomic pointer shared by the setter, the getter and the
 * prefix lookup.
 */
#include "engine/path_prefix.h"

#include <atomic>

namespace {
std::atomic<xPathCallback> gPathCallback{nullptr};
}

void xSetPathCallback(xPathCallback callback) {
    gPathCallback.store(callback);
}
xPathCallback xGetPathCallback() {
    return gPathCallback.load();
}

std::string xGetPathPrefix(int32_t kind, const char* fileName) {
    // Loaded once, so the null test and the call use the same pointer even if another thread
    // replaces it.
    xPathCallback callback = gPathCallback.load();
    if (kind == 0 || !callback) return {};
    return callback(kind, fileName ? fileName : "");
}
