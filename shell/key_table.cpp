/*
 * Translates platform virtual keys into the engine's codes for keys without a character, by a
 * switch for scattered keys and by offset for the run F1 to F9.
 */
#include "shell/key_table.h"

#include "platform/input.h"

int32_t xEngineKeyCode(uint32_t vk) {
    namespace k = platform::vk;
    switch (vk) {
    case k::Up:
        return xk_KEY_UP;
    case k::Down:
        return xk_KEY_DOWN;
    case k::Left:
        return xk_KEY_LEFT;
    case k::Right:
        return xk_KEY_RIGHT;
    case k::Prior:
        return xk_KEY_PAGEUP;
    case k::Next:
        return xk_KEY_PAGEDOWN;
    case k::Insert:
        return xk_KEY_INSERT;
    case k::Delete:
        return xk_KEY_DELETE;
    case k::Home:
        return xk_KEY_HOME;
    case k::End:
        return xk_KEY_END;
    case k::F10:
        return 0;
    case k::F10 + 1:
        return xk_KEY_F11;
    case k::F12:
        return xk_KEY_F12;
    default:
        break;
    }
    // F3 gives 0x8A + 2 = 0x8C. This holds only while both the virtual keys and the engine codes
    // of F1 to F9 are consecutive.
    if (vk >= k::F1 && vk < k::F10) return xk_KEY_F1 + static_cast<int32_t>(vk - k::F1);
    return 0;
}
