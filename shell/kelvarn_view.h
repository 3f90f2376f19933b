// The view: owns the screen and the 100 ms timer, runs the game's start-up on its first tick,
// and routes mouse, keys, timer ticks and repaints into the engine.
#pragma once
#include "shell/game_hooks.h"

#include <cstdint>

class CKelvarnView {
public:
    static constexpr uint32_t kTimerId = 1;
    static constexpr uint32_t kTimerPeriodMs = 100;

    bool bTimerStarted = false;
    bool bEngineStarted = false;

    explicit CKelvarnView(const xcGameHooks& hooks) : hooks(hooks) {}

    // Creates the screen and starts the timer; false (after telling the player) when no screen.
    bool OnInitialUpdate();

    // Points in window coordinates (the view covers the screen), flags the mouse flags.
    void OnLButtonDown(int32_t x, int32_t y, uint32_t flags);
    void OnLButtonUp(int32_t x, int32_t y, uint32_t flags);
    void OnRButtonDown(int32_t x, int32_t y, uint32_t flags);
    void OnRButtonUp(int32_t x, int32_t y, uint32_t flags);
    void OnMouseMove(int32_t x, int32_t y, uint32_t flags);
    void OnTimer(uint32_t timerId);
    void OnKeyDown(uint32_t virtualKey);
    void OnKeyUp(uint32_t virtualKey);
    void OnChar(uint32_t character);
    void OnPaint();

    // The first left press within 1-399 ms of the previous one is a double click.
    static bool xIsDoubleClick(uint32_t now);

private:
    void xStoreMouse(int32_t x, int32_t y, uint32_t flags);
    void xPostButton(int16_t type, int32_t pressed, int32_t x, int32_t y);
    // A button message through the sliders, the lists and the input dispatch in that order, else
    // the event of a click no control took.
    void xRouteButton(bool right, bool down, int32_t x, int32_t y, uint32_t flags, bool dbl);
    void xStartEngine();

    xcGameHooks hooks;
};
