// The font manager: up to seven fonts from the resource container's font table (chunk 1, id 0),
// a current font and text style, and the drawing and measuring of text on the screen or into a
// bitmap. Faces come from the game folder's face map ("FONTS\FACES.TXT", platform/font_raster.h).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/font_raster.h"

class xcBmap;

// Text styles.
enum : uint16_t {
    xk_STYLE_PLAIN = 0,
    xk_STYLE_SHADOW = 1,    // outline colour 1 one pixel down and right
    xk_STYLE_SHADOWUP = 2,  // outline colour 1 one pixel up and left
    xk_STYLE_EMBOSSED = 32, // outline 1 above and up-left, outline 2 below and down-right
};

// Alignments of the drawing calls: x is the left edge, the centre or the right edge.
enum : int16_t { xk_ALIGN_LEFT = 0, xk_ALIGN_CENTRE = 1, xk_ALIGN_RIGHT = 2 };

// The style code of label and text box records: 0 plain, 1 shadow up-left, 2 shadow down-right,
// 3 embossed; other codes are plain.
uint16_t xStyleFromCode(int32_t code);

class xcFont {
public:
    int32_t nId = 0;
    char szFace[32] = {};
    int16_t nHeight = 0;
    std::unique_ptr<platform::FontRaster> hFont;
    uint32_t bCreated = 0;

    // 0, or 7 when the face cannot be had at that height.
    int16_t xCreate(int32_t id, const char* face, int32_t height);
    void xDelete();
};

class xcFontManager {
public:
    static constexpr int16_t kSlots = 8;

    xcFont aFonts[kSlots];
    uint32_t abUsed[kSlots] = {};
    int16_t nCurrent = -1;
    uint16_t nStyle = xk_STYLE_PLAIN;
    uint16_t nTextColour = 0, nOutline1 = 0, nOutline2 = 0;

    // Loads the face map, then records 1 to min(count, 8) - 1 of the font chunk: 0, 26 (no chunk),
    // 27 (a record unreadable) or 7 (a font that cannot be added).
    int16_t xInit();
    // 0 (also when a slot holds the id already), 6 (no free slot) or 7 (not created).
    int16_t xAdd(int32_t id, const char* face, int32_t height);
    int16_t xFind(int32_t id) const;
    void xSelect(int32_t id);
    void xSetStyle(int32_t id, int16_t colour, int16_t outline1, int16_t outline2, uint16_t style);

    // At window coordinates on the screen, or at bitmap coordinates into a bitmap; y is the top of
    // the text. Nothing while no font is current.
    void xDrawLeft(int32_t x, int32_t y, const char* text, xcBmap* bitmap = nullptr);
    void xDrawCentred(int32_t x, int32_t y, const char* text, xcBmap* bitmap = nullptr);
    void xDrawRight(int32_t x, int32_t y, const char* text, xcBmap* bitmap = nullptr);

    // The extent in the font with that id (negative: the current one); 0 when there is none.
    int32_t xTextWidth(const char* text, int32_t id = -1) const;
    int32_t xTextHeight(const char* text, int32_t id = -1) const;
    // The text as it fits the width in the font: whole, else cut after the last word that leaves room
    // for an ellipsis, else (one long word) after the last letter that does.
    std::string xFitText(const char* text, int32_t width, int32_t id = -1) const;

    // Every font released, no font current (tests, a second start).
    void xReset();

private:
    const platform::FontRaster* xRaster(int32_t id) const;
    void xDraw(int32_t x, int32_t y, const char* text, int16_t alignment, xcBmap* bitmap);
};

extern xcFontManager gFontManager;
