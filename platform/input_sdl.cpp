// SDL events as the engine's input: Windows-style virtual keys, characters and mouse messages
// in game pixels.
#include <SDL.h>

#include <deque>
#include <memory>

#include "platform/display.h"
#include "platform/input.h"

namespace platform {
namespace {

// Keypad keys mean digits with Num Lock on and navigation keys with it off: keypad 7 is Numpad0 +
// 7 or Home. Returns 0 for a key outside the table; no entry holds 0, so the caller can take it as
// "not a keypad key".
uint32_t keypadKey(SDL_Keycode sym, bool numLock) {
    static const struct {
        SDL_Keycode sym;
        uint32_t nav;
        uint32_t num;
    } kPad[] = {
        {SDLK_KP_0, vk::Insert, vk::Numpad0},      {SDLK_KP_1, vk::End, vk::Numpad0 + 1},
        {SDLK_KP_2, vk::Down, vk::Numpad0 + 2},    {SDLK_KP_3, vk::Next, vk::Numpad0 + 3},
        {SDLK_KP_4, vk::Left, vk::Numpad0 + 4},    {SDLK_KP_5, 0x0C, vk::Numpad0 + 5},
        {SDLK_KP_6, vk::Right, vk::Numpad0 + 6},   {SDLK_KP_7, vk::Home, vk::Numpad0 + 7},
        {SDLK_KP_8, vk::Up, vk::Numpad0 + 8},      {SDLK_KP_9, vk::Prior, vk::Numpad0 + 9},
        {SDLK_KP_PERIOD, vk::Delete, vk::Decimal},
    };
    for (const auto& k : kPad)
        if (k.sym == sym) return numLock ? k.num : k.nav;
    return 0;
}

// Returns 0 for keys without a code here, and translate then drops the event. Left and right
// Shift, Control and Alt share one code each, as do the two Enter keys.
uint32_t virtualKey(const SDL_Keysym& key) {
    SDL_Keycode s = key.sym;
    // SDL names letter keys by their lower-case characters; the offset moves them to the
    // upper-case codes, so 'c' becomes 'A' + 2 = 'C'.
    if (s >= SDLK_a && s <= SDLK_z) return static_cast<uint32_t>('A' + (s - SDLK_a));
    if (s >= SDLK_0 && s <= SDLK_9) return static_cast<uint32_t>('0' + (s - SDLK_0));
    // Both ranges are consecutive: F10 is 0x70 + 9 = 0x79.
    if (s >= SDLK_F1 && s <= SDLK_F12) return vk::F1 + static_cast<uint32_t>(s - SDLK_F1);
    if (uint32_t k = keypadKey(s, (key.mod & KMOD_NUM) != 0)) return k;
    switch (s) {
    case SDLK_BACKSPACE:
        return vk::Back;
    case SDLK_TAB:
        return vk::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return vk::Return;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return vk::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return vk::Control;
    case SDLK_LALT:
    case SDLK_RALT:
        return vk::Menu;
    case SDLK_PAUSE:
        return vk::Pause;
    case SDLK_CAPSLOCK:
        return vk::Capital;
    case SDLK_ESCAPE:
        return vk::Escape;
    case SDLK_SPACE:
        return vk::Space;
    case SDLK_PAGEUP:
        return vk::Prior;
    case SDLK_PAGEDOWN:
        return vk::Next;
    case SDLK_END:
        return vk::End;
    case SDLK_HOME:
        return vk::Home;
    case SDLK_LEFT:
        return vk::Left;
    case SDLK_UP:
        return vk::Up;
    case SDLK_RIGHT:
        return vk::Right;
    case SDLK_DOWN:
        return vk::Down;
    case SDLK_PRINTSCREEN:
        return vk::Snapshot;
    case SDLK_INSERT:
        return vk::Insert;
    case SDLK_DELETE:
        return vk::Delete;
    case SDLK_KP_MULTIPLY:
        return vk::Multiply;
    case SDLK_KP_PLUS:
        return vk::Add;
    case SDLK_KP_MINUS:
        return vk::Subtract;
    case SDLK_KP_DIVIDE:
        return vk::Divide;
    default:
        return 0;
    }
}

// Reads the modifiers at the moment of translation, not those stored in the event.
uint32_t modifierFlags() {
    SDL_Keymod m = SDL_GetModState();
    uint32_t f = 0;
    if (m & KMOD_SHIFT) f |= kMkShift;
    if (m & KMOD_CTRL) f |= kMkControl;
    return f;
}

uint32_t buttonFlags(Uint32 state) {
    uint32_t f = 0;
    if (state & SDL_BUTTON_LMASK) f |= kMkLButton;
    if (state & SDL_BUTTON_RMASK) f |= kMkRButton;
    if (state & SDL_BUTTON_MMASK) f |= kMkMButton;
    return f;
}

// Connects Input to SDL. translate turns one SDL event into at most one returned event and puts
// further ones in the base class's queue, which Input::poll empties before it calls pollBackend
// again. The queue is therefore empty whenever translation starts, and the order of events is
// kept.
class SdlInput final : public Input {
protected:
    bool pollBackend(InputEvent& out) override {
        SDL_Event e;
        // Events that mean nothing to the engine are passed over here. Returning false for one of
        // them would tell the caller that nothing waits while later events are still pending.
        while (SDL_PollEvent(&e))
            if (translate(e, out)) return true;
        return false;
    }
    bool devicePointer(int32_t& x, int32_t& y) override {
        // SDL refreshes its mouse state only while gathering events, so without this call the
        // position would be stale.
        SDL_PumpEvents(); // the events stay queued for the next poll
        int wx = 0, wy = 0;
        SDL_GetMouseState(&wx, &wy);
        display().windowToGame(wx, wy, x, y);
        return true;
    }

private:
    // Builds a mouse event with the position converted from window to game pixels. The buttons
    // come from the caller because SDL events differ in whether they carry them.
    InputEvent mouse(InputKind kind, int wx, int wy, Uint32 buttons) {
        InputEvent ev;
        ev.kind = kind;
        display().windowToGame(wx, wy, ev.x, ev.y);
        ev.flags = buttonFlags(buttons) | modifierFlags();
        return ev;
    }

    // Returns true when `out` holds an event for the engine. False means go on with the next SDL
    // event, even if this one had an effect, such as the repaint request after a size change.
    bool translate(const SDL_Event& e, InputEvent& out) {
        switch (e.type) {
        case SDL_QUIT:
            out = {};
            out.kind = InputKind::Quit;
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                out = {}, out.kind = InputKind::Activate;
                return true;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                out = {}, out.kind = InputKind::Deactivate;
                return true;
            case SDL_WINDOWEVENT_EXPOSED:
                // The display is asked to show its picture again, and the engine is told as well.
                display().requestPresent();
                out = {}, out.kind = InputKind::Expose;
                return true;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // The surface is ours and never lost: showing it again at the new size is enough.
                display().requestPresent();
                return false;
            default:
                return false;
            }
        case SDL_MOUSEMOTION:
            // A motion event carries the buttons held at that time, so they are taken from it.
            out = mouse(InputKind::MouseMove, e.motion.x, e.motion.y, e.motion.state);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            InputKind kind;
            if (e.button.button == SDL_BUTTON_LEFT)
                kind = down ? InputKind::LButtonDown : InputKind::LButtonUp;
            else if (e.button.button == SDL_BUTTON_RIGHT)
                kind = down ? InputKind::RButtonDown : InputKind::RButtonUp;
            else
                return false;
            // A button event names only the button that changed, so the full set of held buttons
            // is asked from SDL.
            out = mouse(kind, e.button.x, e.button.y, SDL_GetMouseState(nullptr, nullptr));
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            uint32_t key = virtualKey(e.key.keysym);
            if (!key) return false;
            // Resets the position and whatever the caller's event held before.
            out = {};
            out.kind = e.type == SDL_KEYDOWN ? InputKind::KeyDown : InputKind::KeyUp;
            out.code = key;
            out.flags = modifierFlags();
            if (e.type == SDL_KEYDOWN) {
                // Keys that give a character by themselves (text input leaves them out).
                if (uint32_t ch = controlCharacter(key, (e.key.keysym.mod & KMOD_CTRL) != 0)) {
                    // The key down is returned now and its character waits in the queue. Ctrl+S
                    // gives KeyDown with code 83, then Char with code 19, both with the same
                    // flags. Releasing a key gives no character.
                    InputEvent c = out;
                    c.kind = InputKind::Char;
                    c.code = ch;
                    queue(c);
                }
            }
            return true;
        }
        case SDL_TEXTINPUT: {
            // One text event can hold several characters. The first is returned and the others are
            // queued in order, so "ab" arrives as two Char events. Text without any Windows-1252
            // character produces no event.
            std::deque<uint32_t> chars;
            utf8ToWindows1252(e.text.text, chars);
            if (chars.empty()) return false;
            out = {};
            out.kind = InputKind::Char;
            out.code = chars.front();
            for (size_t i = 1; i < chars.size(); ++i) {
                InputEvent c = out;
                c.code = chars[i];
                queue(c);
            }
            return true;
        }
        default:
            return false;
        }
    }
};

} // namespace

// The caller owns the result and may delete it through Input, whose destructor is virtual.
std::unique_ptr<Input> createSdlInput() {
    return std::make_unique<SdlInput>();
}

} // namespace platform
