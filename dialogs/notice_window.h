#pragma once
// Opening a turn notice or offer: centred over the main screen with the shared notify answers.

#include <cstdint>

#include "engine/dialog.h"

// False when no window can open here (see warWindowCanOpen: never under the headless driver); the
// caller then answers its default, as a player pressing the default button would.
bool openNotice(int32_t templateId, xOnEventFn onEvent, xOnRefreshFn onRefresh, xOnHoverFn onHover);
void redrawNotice();
// The time-out countdown pointer first, else cursor 3 over an enabled button and 1 elsewhere.
void noticeHover(int32_t x, int32_t y, int32_t modifiers);
