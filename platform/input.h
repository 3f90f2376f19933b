// Input as the engine expects it: Windows-style virtual key codes, characters (Enter 13,
// Backspace 8, Tab 9, Esc 27, Ctrl+letter 1-26, so Ctrl+S is the screenshot character 19)
// and mouse messages with positions in game pixels. The headless backend takes the same
// events by injection.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>

namespace platform {

// Virtual key codes. Digits and letters are their upper-case ASCII codes ('0'-'9', 'A'-'Z').
namespace vk {
constexpr uint32_t Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12,
                   Pause = 0x13, Capital = 0x14, Escape = 0x1B, Space = 0x20, Prior = 0x21, Next = 0x22,
                   End = 0x23, Home = 0x24, Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28,
                   Snapshot = 0x2C, Insert = 0x2D, Delete = 0x2E, Numpad0 = 0x60, Multiply = 0x6A, Add = 0x6B,
                   Subtract = 0x6D, Decimal = 0x6E, Divide = 0x6F, F1 = 0x70, F10 = 0x79, F12 = 0x7B;
} // namespace vk

// Button and modifier flags of mouse messages, as the Windows messages carry them.
enum : uint32_t {
    kMkLButton = 0x01,
    kMkRButton = 0x02,
    kMkShift = 0x04,
    kMkControl = 0x08,
    kMkMButton = 0x10
};

// Characters with a meaning of their own.
enum : uint32_t { kCharBackspace = 8, kCharTab = 9, kCharEnter = 13, kCharScreenshot = 19, kCharEscape = 27 };

enum class InputKind : uint8_t {
    MouseMove,
    LButtonDown,
    LButtonUp,
    RButtonDown,
    RButtonUp,
    KeyDown,    // code: virtual key
    KeyUp,      // code: virtual key
    Char,       // code: character (Windows-1252)
    Activate,   // the window got the focus
    Deactivate, // the window lost the focus
    Expose,     // the window was uncovered: repaint (the surface is kept, so presenting again is enough)
    Quit,       // the window was closed
};

struct InputEvent {
    InputKind kind = InputKind::MouseMove;
    int32_t x = 0, y = 0; // game pixels, for mouse messages
    uint32_t code = 0;    // virtual key or character
    uint32_t flags = 0;   // kMk* bits at the time of the event
};

class Input {
public:
    virtual ~Input();

    // Main thread: the next event, false when none waits. Injected events come first.
    bool poll(InputEvent& ev);

    // Queues an event as if the user had made it (tests, the headless driver).
    void inject(const InputEvent& ev);

    // Last mouse position in game pixels and the buttons and modifiers held; safe from any thread
    // (the cursor thread follows it).
    void mousePosition(int32_t& x, int32_t& y) const;
    uint32_t flags() const { return mFlags.load(); }
    // Main thread: moves the tracked pointer to where the device has it now, taking no event
    // (waits that handle no messages still let the pointer move).
    void followPointer();

protected:
    // The backend's next event, false when none.
    virtual bool pollBackend(InputEvent& ev) = 0;
    // The device's pointer in game pixels without taking its events; false when it has none.
    virtual bool devicePointer(int32_t&, int32_t&) { return false; }
    // Backends turn one device event into several (key down, then its character).
    void queue(const InputEvent& ev) { mQueued.push_back(ev); }

private:
    void track(const InputEvent& ev);

    std::deque<InputEvent> mInjected;
    std::deque<InputEvent> mQueued;
    std::atomic<int32_t> mMouseX{0}, mMouseY{0};
    std::atomic<uint32_t> mFlags{0};
};

// The character a key gives by itself: Enter, Backspace, Tab and Esc, and with Control held
// the letters as 1-26. 0 for every other key (printable text comes from text input).
uint32_t controlCharacter(uint32_t virtualKey, bool control);

// Appends the Windows-1252 characters of UTF-8 text to `out`; characters with no code are dropped.
void utf8ToWindows1252(const char* text, std::deque<uint32_t>& out);

} // namespace platform
