#pragma once
// Text viewers and tutorial tips.

#include <cstdint>

using TextViewerClosed = void (*)();

// The modal tutorial tip (window 95) on a text file; returns -2.
int16_t tipWindowOpen(const char* title, const char* fileName, int32_t kind, TextViewerClosed callback);
