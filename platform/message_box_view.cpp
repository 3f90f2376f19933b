/*
 * Lays out, draws and judges input for the message box without touching a window. The layout comes
 * from the font's measurements; drawing and hit testing then both work from its OK rectangle, so
 * the picture and the clickable area agree. MessageBoxInput keeps the press state from one input
 * to the next, and its okHeld() result is what the drawing takes to show the button pressed.
 */
#include "platform/message_box_view.h"

#include <algorithm>

namespace platform {
namespace {

constexpr int kMargin = 20, kButtonGap = 16, kMinTextWidth = 200;

// Appends `paragraph` broken into rows no wider than `maxWidth`.
void wrap(const FontRaster& font, std::string_view paragraph, int maxWidth, std::vector<std::string>& out) {
    std::string row;
    auto flush = [&] {
        out.push_back(row);
        row.clear();
    };
    size_t at = 0;
    // Tells an empty or all-space paragraph, which still yields one empty row, from one whose
    // words have been placed.
    bool any = false;
    while (at < paragraph.size()) {
        if (paragraph[at] == ' ') {
            ++at;
            continue;
        }
        size_t end = paragraph.find(' ', at);
        if (end == std::string_view::npos) end = paragraph.size();
        std::string_view word = paragraph.substr(at, end - at);
        at = end;
        any = true;
        const std::string joined = row.empty() ? std::string(word) : row + " " + std::string(word);
        if (font.textWidth(joined) <= maxWidth) {
            row = joined;
            continue;
        }
        if (!row.empty()) flush();
        // A word too wide for a row alone is cut where it must be.
        while (font.textWidth(word) > maxWidth) {
            // At least one character is taken even if it is too wide, so the loop moves on. With
            // 10-pixel characters and maxWidth 35, "abcdefgh" gives rows "abc" and "def", and "gh"
            // starts the next row, which later words may join.
            size_t n = 1;
            while (n < word.size() && font.textWidth(word.substr(0, n + 1)) <= maxWidth) ++n;
            out.emplace_back(word.substr(0, n));
            word.remove_prefix(n);
        }
        row = std::string(word);
    }
    if (!row.empty() || !any) flush();
}

void fill(const Surface8& s, int x, int y, int w, int h, uint8_t colour) {
    // Clipped to the surface. A rectangle wholly past the right edge, say x 120 on a width of 100,
    // leaves x0 120 above x1 100; the max in the loop turns that into an empty range.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(s.width, x + w), y1 = std::min(s.height, y + h);
    for (int py = y0; py < y1; ++py)
        std::fill(s.pixels + static_cast<ptrdiff_t>(py) * s.pitch + x0,
                  s.pixels + static_cast<ptrdiff_t>(py) * s.pitch + std::max(x0, x1), colour);
}

// A raised (or, pressed, sunken) frame one pixel wide.
void bevel(const Surface8& s, const BoxRect& r, bool sunken) {
    const uint8_t topLeft = sunken ? kBoxShadow : kBoxLight, bottomRight = sunken ? kBoxLight : kBoxShadow;
    fill(s, r.x, r.y, r.w, 1, topLeft);
    fill(s, r.x, r.y, 1, r.h, topLeft);
    fill(s, r.x, r.y + r.h - 1, r.w, 1, bottomRight);
    fill(s, r.x + r.w - 1, r.y, 1, r.h, bottomRight);
}

} // namespace

MessageBoxLayout layoutMessageBox(const FontRaster& font, std::string_view text, int maxTextWidth) {
    MessageBoxLayout l;
    maxTextWidth = std::max(maxTextWidth, font.advance('W'));
    std::string clean(text);
    for (char& c : clean)
        if (c == '\r' || c == '\t') c = ' ';
    // A view into `clean`, which must stay unchanged while rows are cut. A text ending in a
    // newline gets an empty last row.
    std::string_view rest = clean;
    while (true) {
        const size_t nl = rest.find('\n');
        wrap(font, rest.substr(0, nl), maxTextWidth, l.lines);
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    int textWidth = kMinTextWidth;
    for (const std::string& row : l.lines) textWidth = std::max(textWidth, font.textWidth(row));
    l.lineHeight = font.cellHeight();
    l.textX = kMargin;
    l.textY = kMargin;
    l.ok.w = std::max(80, font.textWidth("OK") + 2 * kMargin);
    l.ok.h = font.cellHeight() + 10;
    l.width = textWidth + 2 * kMargin;
    l.ok.x = (l.width - l.ok.w) / 2;
    // With three rows of 16 pixels, 20 + 48 + 16 puts the button at 84; it is 26 high, so the box
    // is 84 + 26 + 20 = 130 high.
    l.ok.y = l.textY + static_cast<int>(l.lines.size()) * l.lineHeight + kButtonGap;
    l.height = l.ok.y + l.ok.h + kMargin;
    return l;
}

void drawMessageBox(const Surface8& s, const FontRaster& font, const MessageBoxLayout& l, bool okHeld) {
    if (!s.pixels) return;
    // The whole face is repainted each time, so no trace of the label's earlier position is left
    // when it shifts.
    fill(s, 0, 0, s.width, s.height, kBoxFace);
    for (size_t i = 0; i < l.lines.size(); ++i)
        font.draw(s, l.textX, l.textY + static_cast<int>(i) * l.lineHeight, l.lines[i], kBoxText);
    // The button: a dark outline as the default button, its bevel inside.
    const BoxRect& b = l.ok;
    fill(s, b.x, b.y, b.w, 1, kBoxText);
    fill(s, b.x, b.y + b.h - 1, b.w, 1, kBoxText);
    fill(s, b.x, b.y, 1, b.h, kBoxText);
    fill(s, b.x + b.w - 1, b.y, 1, b.h, kBoxText);
    bevel(s, {b.x + 1, b.y + 1, b.w - 2, b.h - 2}, okHeld);
    const int shift = okHeld ? 1 : 0;
    font.draw(s, b.x + (b.w - font.textWidth("OK")) / 2 + shift, b.y + (b.h - font.cellHeight()) / 2 + shift,
              "OK", kBoxText);
}

BoxClose MessageBoxInput::feed(BoxInput in, int x, int y) {
    switch (in) {
    case BoxInput::Enter:
    case BoxInput::Escape:
        return BoxClose::Key;
    case BoxInput::CloseButton:
        return BoxClose::CloseButton;
    case BoxInput::Quit:
        return BoxClose::Quit;
    case BoxInput::Signal:
        return BoxClose::Signal;
    case BoxInput::OtherKey:
        return BoxClose::Open;
    case BoxInput::Press:
        bArmed = bOver = rOk.contains(x, y);
        return BoxClose::Open;
    case BoxInput::Move:
        bOver = rOk.contains(x, y);
        return BoxClose::Open;
    case BoxInput::Release: {
        // Tested on the release's own position, not bOver, so a move that was never reported does
        // not matter. Both flags are then cleared, and another press is needed.
        const bool hit = bArmed && rOk.contains(x, y);
        bArmed = bOver = false;
        return hit ? BoxClose::OkButton : BoxClose::Open;
    }
    }
    return BoxClose::Open;
}

} // namespace platform
