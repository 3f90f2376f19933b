/*
 * Loads a BMP icon as a palette surface, which the caller must free.
 */
#include "platform/window_icon.h"

namespace platform {
namespace {
constexpr int kMaxIconSide = 256;
constexpr Uint32 kTransparentIndex = 11;
} // namespace

SDL_Surface* loadIconSurface(const std::string& hostPath) {
    SDL_Surface* icon = SDL_LoadBMP(hostPath.c_str());
    if (!icon) return nullptr;
    // The colour key set below is a palette index, which has that meaning only in a palette
    // surface.
    const bool indexed = icon->format && icon->format->BitsPerPixel == 8 && icon->format->palette;
    if (!indexed || icon->w <= 0 || icon->h <= 0 || icon->w > kMaxIconSide || icon->h > kMaxIconSide) {
        SDL_FreeSurface(icon);
        return nullptr;
    }
    SDL_SetColorKey(icon, SDL_TRUE, kTransparentIndex);
    return icon;
}

} // namespace platform
