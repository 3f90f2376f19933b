// The frame: the one window of the program. Its close command becomes the engine's quit request,
// and while the program is in the background the engine's drawing and the cursor stop.
#pragma once

class CMainFrame {
public:
    // The window's close button or the system's close command.
    void OnSysCommandClose();
    void OnActivate(bool active);
};
