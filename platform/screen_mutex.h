// The one lock over the display surface: the main thread's drawing and the cursor thread's
// both hold it while they touch pixels, and presenting holds it while it reads them.
// Recursive, because a drawing operation that holds it redraws the pointer, which takes it again.
#pragma once
#include <mutex>

extern std::recursive_mutex gScreenMutex;

using xcScreenMutexLock = std::lock_guard<std::recursive_mutex>;
