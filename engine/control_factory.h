// The classes behind the control types of a control list, and the hooks the controls give the
// window machinery: the loader's factory, the slider and list routers of the view, the slider keys
// and the cancel of a slider drag when windows change.
#pragma once
#include <cstdint>

class xcControl;

// The object of a control type, or null for the placeholders and unknown types.
xcControl* xMakeControl(uint32_t type);
// Installs the factory and the hooks; the engine's start-up calls it.
void xInstallControls();
