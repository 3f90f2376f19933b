#pragma once
// Text viewers and tutorial tips.

#include <cstdint>

using TextViewerClosed = void (*)();

// The modal tutorial tip (window 95) on a text file; returns -2.
int16_t tipWindowOpen(const char* title, const char* fileName, int32_t kind, TextViewerClosed callback);

// The text viewer on a text file of the kind, and the illustrated one of a campaign.
void textViewerOpen(const char* title, const char* fileName, int32_t kind);
void illustratedTextOpen(const char* title, const char* fileName, int32_t kind);
