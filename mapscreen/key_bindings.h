#pragma once
// The main screen's key bindings, read from "KEYS.D3": five header lines, then one line per command
// in command order, whose first word names the key.

#include <cstdint>

inline constexpr int kKeyCommands = 72;
inline constexpr uint16_t kKeyUnbound = 0xFFFF;

// Key codes as key events deliver them: typed characters, Ctrl + letter 1-26 and these.
enum KeyCode : uint16_t {
    KEY_BACKSPACE = 8,
    KEY_TAB = 9,
    KEY_ENTER = 13,
    KEY_ESCAPE = 27,
    KEY_SPACE = 32,
    KEY_UP = 0x80,
    KEY_DOWN,
    KEY_LEFT,
    KEY_RIGHT,
    KEY_PAGEUP,
    KEY_PAGEDOWN,
    KEY_INSERT,
    KEY_DELETE,
    KEY_HOME,
    KEY_END,
    KEY_F1, // F1-F9 0x8A-0x92
    KEY_F11 = 0x93,
    KEY_F12 = 0x94,
};

extern uint16_t gKeyBinding[kKeyCommands]; // by command, kKeyUnbound when none

// The code a key name binds; kKeyUnbound for "NONE" and every name it does not know.
uint16_t keyCodeForName(const char* word);
// Fills gKeyBinding from "KEYS.D3" (file kind 0); a missing file leaves every command unbound.
void loadKeyBindings();
// The lowest command bound to the key, -1 when none.
int16_t findKeyCommand(uint16_t key);
