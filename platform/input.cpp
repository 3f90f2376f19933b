/*
 * Merges injected, queued and backend events into one stream and remembers where the mouse was
 * last. Each event that poll hands out passes through track, which updates the atomics that other
 * threads read. The key and text helpers at the end are stateless and supply the characters that
 * backends put into Char events.
 */
#include "platform/input.h"

namespace platform {

Input::~Input() = default;

bool Input::poll(InputEvent& ev) {
    if (!mInjected.empty()) {
        ev = mInjected.front();
        mInjected.pop_front();
    } else if (!mQueued.empty()) {
        ev = mQueued.front();
        // Follow-up events go out before the backend is asked again, so a key's character comes
        // right after its key down.
        mQueued.pop_front();
    } else if (!pollBackend(ev)) {
        if (mQueued.empty()) return false;
        ev = mQueued.front();
        mQueued.pop_front();
    }
    track(ev);
    return true;
}

void Input::inject(const InputEvent& ev) {
    mInjected.push_back(ev);
}

void Input::mousePosition(int32_t& x, int32_t& y) const {
    x = mMouseX.load();
    y = mMouseY.load();
}

void Input::followPointer() {
    // A waiting mouse message is where the pointer went last; else ask the device.
    auto isMouse = [](const InputEvent& e) { return e.kind <= InputKind::RButtonUp; };
    // poll empties mInjected before mQueued, so the newest mouse event of mQueued would be
    // delivered last and is looked for first. Each queue is searched from its back.
    for (const auto* q : {&mQueued, &mInjected})
        for (auto it = q->rbegin(); it != q->rend(); ++it)
            if (isMouse(*it)) {
                mMouseX.store(it->x);
                mMouseY.store(it->y);
                return;
            }
    int32_t x = 0, y = 0;
    if (!devicePointer(x, y)) return;
    mMouseX.store(x);
    mMouseY.store(y);
}

void Input::track(const InputEvent& ev) {
    // Other kinds leave x and y at 0; storing them would throw the pointer to the corner.
    switch (ev.kind) {
    case InputKind::MouseMove:
    case InputKind::LButtonDown:
    case InputKind::LButtonUp:
    case InputKind::RButtonDown:
    case InputKind::RButtonUp:
        mMouseX.store(ev.x);
        mMouseY.store(ev.y);
        mFlags.store(ev.flags);
        break;
    default:
        break;
    }
}

uint32_t controlCharacter(uint32_t virtualKey, bool control) {
    switch (virtualKey) {
    case vk::Return:
        return kCharEnter;
    case vk::Back:
        return kCharBackspace;
    case vk::Tab:
        return kCharTab;
    case vk::Escape:
        return kCharEscape;
    default:
        break;
    }
    // Virtual keys of letters are upper-case ASCII, so Ctrl+S gives 'S' - 'A' + 1 = 19.
    if (control && virtualKey >= 'A' && virtualKey <= 'Z') return virtualKey - 'A' + 1;
    return 0;
}

// Decodes one sequence at a time: E2 82 AC gives 0x20AC, entry 0 of the table, and so byte 0x80.
// Control characters match neither the ranges nor the table and are dropped.
void utf8ToWindows1252(const char* text, std::deque<uint32_t>& out) {
    // Code points of Windows-1252's 0x80-0x9F; 0 where the code page has none.
    static const uint16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        uint32_t cp;
        int extra;
        if (*s < 0x80)
            cp = *s, extra = 0;
        else if ((*s & 0xE0) == 0xC0)
            cp = *s & 0x1F, extra = 1;
        else if ((*s & 0xF0) == 0xE0)
            cp = *s & 0x0F, extra = 2;
        else if ((*s & 0xF8) == 0xF0)
            cp = *s & 0x07, extra = 3;
        else {
            // A stray continuation byte or an invalid lead byte is skipped alone.
            ++s;
            continue;
        }
        ++s;
        bool ok = true;
        for (int i = 0; i < extra; ++i, ++s) {
            // The terminating zero fails this test too, so a cut-off sequence cannot run past the
            // end. The offending byte is not consumed and starts the next sequence.
            if ((*s & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (*s & 0x3F);
        }
        if (!ok) continue;
        if ((cp >= 0x20 && cp < 0x7F) || (cp >= 0xA0 && cp <= 0xFF))
            out.push_back(cp);
        else
            for (uint32_t i = 0; i < 32; ++i)
                if (kHigh[i] && kHigh[i] == cp) out.push_back(0x80 + i);
    }
}

} // namespace platform
