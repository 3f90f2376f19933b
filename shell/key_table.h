// Keys that have no character: the engine's key codes 0x80 to 0x94.
#pragma once
#include <cstdint>

enum : int32_t {
    xk_KEY_UP = 0x80,
    xk_KEY_DOWN = 0x81,
    xk_KEY_LEFT = 0x82,
    xk_KEY_RIGHT = 0x83,
    xk_KEY_PAGEUP = 0x84,
    xk_KEY_PAGEDOWN = 0x85,
    xk_KEY_INSERT = 0x86,
    xk_KEY_DELETE = 0x87,
    xk_KEY_HOME = 0x88,
    xk_KEY_END = 0x89,
    xk_KEY_F1 = 0x8A, // F1 to F9: 0x8A to 0x92
    xk_KEY_F11 = 0x93,
    xk_KEY_F12 = 0x94,
};

// The engine key code of a virtual key, or 0 (F10 and every key with a character).
int32_t xEngineKeyCode(uint32_t virtualKey);
