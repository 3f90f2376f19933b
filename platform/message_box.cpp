#include "platform/message_box.h"

#include "platform/display.h"

#include <SDL.h>
#include <cstdio>

namespace platform {

void showMessageBox(const char* caption, const char* text) {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    if (currentBackend() == Backend::Sdl)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption ? caption : "", text ? text : "",
                                 nullptr);
}

} // namespace platform
