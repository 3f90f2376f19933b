#pragma once
// The text viewers: the paged viewer (window 48), the illustrated viewer of campaign briefings
// (window 91, a picture of its own beside every page) and the modal tutorial tip (window 95). The
// text box formats and paginates the file; the viewers only page through it. A close callback runs
// once the window is gone.

#include <cstdint>
#include <string>

using TextViewerClosed = void (*)();

// False when the window cannot open (the callback is then never called).
bool textViewerOpen(const char* title, const char* fileName, int32_t kind, TextViewerClosed closed = nullptr);
bool briefingViewerOpen(const char* title, const char* fileName, int32_t kind,
                        TextViewerClosed closed = nullptr);
// Modal; returns -2 after the callback ran. Where no window can open the callback runs at once.
int16_t tipWindowOpen(const char* title, const char* fileName, int32_t kind, TextViewerClosed closed);

// The illustrated viewer's picture of a page (from 0): the file name without its extension, then
// the page ("B3.txt", 1 gives "B31").
std::string briefingPictureName(const char* fileName, int32_t page);
