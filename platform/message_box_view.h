// The message box's face and rules apart from any window: where its text and OK button go, how it
// is drawn into an 8-bit surface, and which inputs close it.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/font_raster.h"

namespace platform {

struct BoxRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

struct MessageBoxLayout {
    int width = 0, height = 0;
    std::vector<std::string> lines; // the text broken to fit, one entry a row (empty rows kept)
    int textX = 0, textY = 0, lineHeight = 0;
    BoxRect ok;
};

// Lines break at '\n' and between words so no row is wider than `maxTextWidth` (a word wider than
// that is broken where it must be); '\r' and tabs count as spaces.
MessageBoxLayout layoutMessageBox(const FontRaster& font, std::string_view text, int maxTextWidth);

// The colours drawMessageBox uses, by index.
enum BoxColour : uint8_t { kBoxText, kBoxFace, kBoxShadow, kBoxLight };
inline constexpr std::array<Rgb, 4> kMessageBoxPalette{
    {{0, 0, 0}, {212, 208, 200}, {128, 128, 128}, {255, 255, 255}}};

// Draws the whole box (the surface is layout.width x layout.height); a held OK is drawn pressed in.
void drawMessageBox(const Surface8& surface, const FontRaster& font, const MessageBoxLayout& layout,
                    bool okHeld);

enum class BoxInput { Enter, Escape, OtherKey, CloseButton, Quit, Signal, Press, Release, Move };
enum class BoxClose { Open, OkButton, Key, CloseButton, Quit, Signal, NotShown };

// OK acts as a button: a press on it arms it, and the release closes the box only when it is still
// over the button. Enter and Esc, the window's close button, a quit request and a signal close it
// at once.
class MessageBoxInput {
public:
    explicit MessageBoxInput(BoxRect ok) : rOk(ok) {}
    BoxClose feed(BoxInput in, int x = 0, int y = 0);
    bool okHeld() const { return bArmed && bOver; }

private:
    BoxRect rOk;
    bool bArmed = false, bOver = false;
};

} // namespace platform
