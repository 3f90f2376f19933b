/*
 * Holds the game's fonts in a fixed table of slots and draws and measures text with them. xInit
 * fills the table from the resource file; xSelect or xSetStyle then makes one font current, and
 * the draw calls use it with the stored colours and style. Measuring can name another font by id,
 * or take the current one with a negative id. A slot counts only while its abUsed flag is set,
 * whatever its font holds.
 */
#include "engine/font.h"

#include <cstring>

#include "engine/res_file.h"
#include "engine/res_records.h"
#include "engine/result_codes.h"
#include "engine/text_draw.h"

xcFontManager gFontManager;

uint16_t xStyleFromCode(int32_t code) {
    switch (code) {
    case 1:
        return xk_STYLE_SHADOWUP;
    case 2:
        return xk_STYLE_SHADOW;
    case 3:
        return xk_STYLE_EMBOSSED;
    default:
        return xk_STYLE_PLAIN;
    }
}

int16_t xcFont::xCreate(int32_t id, const char* face, int32_t height) {
    xDelete();
    nId = id;
    // strncpy writes no terminator when the name fills the buffer, so a long name is cut and ended
    // by hand.
    std::strncpy(szFace, face ? face : "", sizeof szFace - 1);
    szFace[sizeof szFace - 1] = 0;
    nHeight = static_cast<int16_t>(height);
    hFont = platform::openFont(szFace, height);
    // The id and face are already set here, but bCreated stays 0.
    if (!hFont) return xk_ERROR_FONTCREATE;
    bCreated = 1;
    return xk_OK;
}

void xcFont::xDelete() {
    hFont.reset();
    bCreated = 0;
}

int16_t xcFontManager::xInit() {
    // A game folder without its face map has no faces: every font then fails to be created.
    platform::loadFaceMap("FONTS\\FACES.TXT");
    xcChunkHeader header{};
    if (!gResFile.xFindChunk(xk_CHUNK_FONTS, 0, &header)) return xk_ERROR_NOFONTCHUNK;
    const uint32_t count = header.dwCount < kSlots ? header.dwCount : kSlots;
    // Record 0 is not read. The first failure ends the loading, and fonts added before it stay.
    for (uint32_t i = 1; i < count; ++i) {
        xcFontRec rec{};
        if (!gResFile.xReadRecord(xk_CHUNK_FONTS, 0, i, &rec, sizeof rec)) return xk_ERROR_FONTRECORD;
        rec.szFace[sizeof rec.szFace - 1] = 0;
        if (xAdd(rec.nId, rec.szFace, rec.nHeight) != xk_OK) return xk_ERROR_FONTCREATE;
    }
    return xk_OK;
}

int16_t xcFontManager::xAdd(int32_t id, const char* face, int32_t height) {
    // An id already in the table is a success and keeps its first face and height.
    if (xFind(id) >= 0) return xk_OK;
    for (int16_t i = 0; i < kSlots; ++i) {
        if (abUsed[i]) continue;
        if (aFonts[i].xCreate(id, face, height) != xk_OK) return xk_ERROR_FONTCREATE;
        // Marked after the font is created, so a failed slot is free for the next try.
        abUsed[i] = 1;
        return xk_OK;
    }
    return xk_ERROR_FONTTABLEFULL;
}

int16_t xcFontManager::xFind(int32_t id) const {
    for (int16_t i = 0; i < kSlots; ++i)
        if (abUsed[i] && aFonts[i].nId == id) return i;
    return -1;
}

void xcFontManager::xSelect(int32_t id) {
    // An unknown id leaves -1, and xDraw then draws nothing until another font is selected.
    nCurrent = xFind(id);
}

void xcFontManager::xSetStyle(int32_t id, int16_t colour, int16_t outline1, int16_t outline2,
                              uint16_t style) {
    xSelect(id);
    nStyle = style;
    // The casts here and in xDraw undo each other: -1 is stored as 65535 and comes back as -1.
    nTextColour = static_cast<uint16_t>(colour);
    nOutline1 = static_cast<uint16_t>(outline1);
    nOutline2 = static_cast<uint16_t>(outline2);
}

// The slot keeps ownership of the raster, so the pointer must not be used after that font is
// deleted or the table reset.
const platform::FontRaster* xcFontManager::xRaster(int32_t id) const {
    const int16_t slot = id < 0 ? nCurrent : xFind(id);
    return slot >= 0 && abUsed[slot] ? aFonts[slot].hFont.get() : nullptr;
}

void xcFontManager::xDraw(int32_t x, int32_t y, const char* text, int16_t alignment, xcBmap* bitmap) {
    if (nCurrent < 0) return;
    xDrawText(xRaster(-1), x, y, text, static_cast<int16_t>(nTextColour), static_cast<int16_t>(nOutline1),
              static_cast<int16_t>(nOutline2), nStyle, alignment, bitmap);
}

void xcFontManager::xDrawLeft(int32_t x, int32_t y, const char* text, xcBmap* bitmap) {
    xDraw(x, y, text, xk_ALIGN_LEFT, bitmap);
}
void xcFontManager::xDrawCentred(int32_t x, int32_t y, const char* text, xcBmap* bitmap) {
    xDraw(x, y, text, xk_ALIGN_CENTRE, bitmap);
}
void xcFontManager::xDrawRight(int32_t x, int32_t y, const char* text, xcBmap* bitmap) {
    xDraw(x, y, text, xk_ALIGN_RIGHT, bitmap);
}

int32_t xcFontManager::xTextWidth(const char* text, int32_t id) const {
    const platform::FontRaster* f = xRaster(id);
    return f && text ? f->textWidth(text) : 0;
}

// Cuts text to a width, at the end of a word if possible. "LOAD GAME NOW" is tried as "LOAD GAME"
// and then "LOAD", each with the ellipsis, and after that one character shorter at a time. Without
// a font every width is 0, so the text comes back whole for any width from 0 up.
std::string xcFontManager::xFitText(const char* text, int32_t width, int32_t id) const {
    std::string whole = text ? text : "";
    if (xTextWidth(whole.c_str(), id) <= width) return whole;
    constexpr const char* kEllipsis = "\x85";
    const auto fits = [&](size_t n) {
        return xTextWidth((whole.substr(0, n) + kEllipsis).c_str(), id) <= width;
    };
    // At n equal to the size, whole[n] is the string's terminator, not a space, so the first cut
    // tried lies before a real space. Going from long to short makes the first fit the longest.
    for (size_t n = whole.size(); n > 0; --n)
        if (whole[n - 1] != ' ' && whole[n] == ' ' && fits(n)) return whole.substr(0, n) + kEllipsis;
    for (size_t n = whole.size(); n > 0; --n)
        if (fits(n)) return whole.substr(0, n) + kEllipsis;
    // Returned even when the ellipsis alone is wider than the space.
    return kEllipsis;
}

int32_t xcFontManager::xTextHeight(const char* text, int32_t id) const {
    const platform::FontRaster* f = xRaster(id);
    // The font's cell height, the same for any text; the text only has to be non-null.
    return f && text ? f->cellHeight() : 0;
}

void xcFontManager::xReset() {
    for (int16_t i = 0; i < kSlots; ++i) {
        aFonts[i].xDelete();
        aFonts[i].nId = 0;
        abUsed[i] = 0;
    }
    nCurrent = -1;
    nStyle = xk_STYLE_PLAIN;
    nTextColour = nOutline1 = nOutline2 = 0;
}
