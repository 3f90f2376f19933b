// Input dispatch: turns the mouse, key and timer messages the view passes on into control states
// and engine events for the window on top. It keeps the highlighted control, the one held down with
// the left or the right button, the hold area being held (auto-repeat, drag) and the focused edit
// field, and runs Enter for the default button and the controls' hotkeys.
#pragma once
#include <cstdint>

class xcActiveControl;

// The controls that take the mouse before the input dispatch (the sliders, then the lists) install a
// router here; the view offers each message to them in that order. Points in view coordinates.
struct xcMouseRouter {
    bool (*pfnPress)(int32_t x, int32_t y, bool doubleClick, bool right) = nullptr;
    bool (*pfnRelease)(int32_t x, int32_t y, bool right) = nullptr;
    bool (*pfnMove)(int32_t x, int32_t y) = nullptr;
    bool (*pfnTick)() = nullptr; // the sliders' auto-repeat on the 100 ms tick; true when it acted
};
extern xcMouseRouter gSliderRouter;
extern xcMouseRouter gListRouter;

class xcInput {
public:
    xcActiveControl* pHover = nullptr;
    xcActiveControl* pPressed = nullptr;
    xcActiveControl* pRightPressed = nullptr;
    xcActiveControl* pHeld = nullptr;    // a hold area, held with either button
    xcActiveControl* pFocused = nullptr; // the edit field that has the keyboard
    uint32_t bLeftDown = 0, bRightDown = 0;
    int16_t nPressModifiers = 0;      // 1 when the held control was pressed with the right button
    int32_t nPressX = 0, nPressY = 0; // the held control's press, moved along by drags (window point)
    int32_t nLastX = 0, nLastY = 0;   // the last mouse point passed in (view coordinates)
    uint32_t dwHoverWindow = 0, dwPressWindow = 0;
    int16_t nLabelTextStyle = 2;
    int16_t nLabelTextOffset = -2;
    int16_t nCaretCounter = 0, nRepeatCounter = 0;

    // Installed by the sliders: their keys after the controls' (true when used).
    bool (*pfnSliderKey)(int32_t key) = nullptr;

    // Points in the view's coordinates, flags the view's mouse flags; true when the message was taken.
    bool xOnMouseMove(int32_t x, int32_t y, uint32_t flags);
    bool xOnLButtonDown(int32_t x, int32_t y, uint32_t flags);
    bool xOnLButtonDblClk(int32_t x, int32_t y, uint32_t flags);
    bool xOnLButtonUp(int32_t x, int32_t y, uint32_t flags);
    bool xOnRButtonDown(int32_t x, int32_t y, uint32_t flags);
    bool xOnRButtonUp(int32_t x, int32_t y, uint32_t flags);
    // Every 100 ms tick; true when it posted an auto-repeat event.
    bool xOnTimerTick(uint32_t flags);
    // True when a control used the key.
    bool xOnKey(int32_t key);
    // The view's entry for keys: the controls, then the slider keys, else event 5.
    void xRouteKey(int32_t key);

    // The first active control of the top window at a window point that is shown and whose state the
    // mode allows (0 any, 1 normal or highlighted, 2 also pressed); or null.
    xcActiveControl* xHitTestControls(int32_t x, int32_t y, int mode);
    // The view's flags (4 shift, 8 control) as engine modifier bits (4 shift, 2 control).
    static int32_t xGetModifiers(uint32_t flags);

    void xReset();
    void xSetFocus(xcActiveControl* field) { pFocused = field; }
    void xClearFocus() { pFocused = nullptr; }
    void xDropFocus();
    void xSelectRadioById(int32_t id);
    void xUncheckRadioGroup(int32_t group);

private:
    void xDropStale(bool keepStates);
    void xPost(int16_t type, int32_t a, int32_t b, int32_t x, int32_t y, const xcActiveControl* inside);
    void xPostKeyEvent(int16_t type, int32_t a, int32_t b);
    void xFlash(xcActiveControl* c);
    // A hold area becomes the held control, pressed with the left (0) or the right (1) button.
    void xHold(xcActiveControl* c, int16_t pressModifiers, int32_t mods, int32_t x, int32_t y);
    // A release on the pressed control, or its key: check boxes flip (17), radio buttons select (18),
    // the others are activated (3).
    void xActivate(xcActiveControl* c, int32_t mods, int32_t x, int32_t y, bool byMouse);
    bool xActivateByKey(xcActiveControl* c);
};

extern xcInput gInput;
