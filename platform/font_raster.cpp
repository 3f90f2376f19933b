/*
 * Turns a face name and a pixel height into a table of 256 monochrome glyphs, then measures and
 * draws byte strings with that table. openFont picks the source: the built-in block font, or a
 * font file found through the face map and rendered by FreeType. The face map is one process-wide
 * list that loadFaceMap, setFaceFile and clearFaceMap change, so it must be filled before openFont
 * can serve a face other than the built-in one. A finished FontRaster owns copies of its bitmaps
 * and no longer needs FreeType or the map.
 */
#include "platform/font_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>

#include "platform/file_system.h"

namespace platform {

namespace {

// 0x80-0x9F of Windows-1252; 0 where the code page defines nothing.
constexpr char32_t k1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Characters with a glyph: printable ASCII and the defined upper half.
bool drawable(unsigned char c) {
    // Zero in the table marks an undefined byte, so 0x81 is refused while 0x80, the euro sign,
    // passes.
    return c >= 32 && c != 127 && unicodeOf1252(c) != 0;
}

bool sameFace(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // Only ASCII letters fold; bytes from 0x80 up must match exactly.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch + 32) : ch; };
               return lower(x) == lower(y);
           });
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::vector<std::pair<std::string, std::string>>& faceMap() {
    // Order matters: the first entry is the substitute for unknown faces.
    static std::vector<std::pair<std::string, std::string>> map; // face, host path
    return map;
}

class FreeTypeLibrary {
public:
    FreeTypeLibrary() {
        if (FT_Init_FreeType(&lib)) lib = nullptr;
    }
    ~FreeTypeLibrary() {
        if (lib) FT_Done_FreeType(lib);
    }
    FT_Library get() const { return lib; }

private:
    FT_Library lib = nullptr;
};

// Started on first use and kept until the program ends; null when FreeType failed to start, which
// makes rasterise return null.
FT_Library freeType() {
    static FreeTypeLibrary library;
    return library.get();
}

// Every visible character is the same solid box. At h = 16 the advance is 8, the ascent 12, the
// descent 4, and the box 7 x 14 starting one row down, which leaves a gap between neighbours and
// between lines. The max calls keep the sizes at 1 or more for tiny heights.
std::unique_ptr<FontRaster> builtinFixed(int h) {
    const int advance = std::max(1, h / 2);
    auto font = std::make_unique<FontRaster>(h - h / 4, h / 4);
    const int boxTop = h >= 3 ? 1 : 0;
    const int boxW = std::max(1, advance - 1), boxH = std::max(1, h - 2 * boxTop);
    for (int c = 32; c < 256; ++c) {
        if (!drawable(static_cast<unsigned char>(c))) continue;
        FontRaster::Glyph g;
        g.advance = static_cast<int16_t>(advance);
        // Space and no-break space keep their advance but have no pixels.
        if (c != ' ' && c != 0xA0) {
            g.top = static_cast<int16_t>(boxTop);
            g.width = static_cast<int16_t>(boxW);
            g.height = static_cast<int16_t>(boxH);
            g.bits.assign(static_cast<size_t>(boxW) * static_cast<size_t>(boxH), 1);
        }
        font->setGlyph(static_cast<unsigned char>(c), std::move(g));
    }
    return font;
}

// Null when the file cannot be opened or sized. A single glyph that fails to load or render is
// skipped: it keeps the empty default with advance 0, and the rest of the font is still returned.
std::unique_ptr<FontRaster> rasterise(const std::string& path, int h) {
    FT_Library lib = freeType();
    FT_Face face = nullptr;
    if (!lib || FT_New_Face(lib, path.c_str(), 0, &face)) return nullptr;
    std::unique_ptr<FontRaster> font;
    if (!FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(h))) {
        const FT_Size_Metrics& m = face->size->metrics;
        // FreeType metrics are in 1/64 pixel. Adding 63 before the shift rounds up so the cell
        // does not cut glyphs off: 650 becomes 713 >> 6 = 11. The descender is negative below the
        // baseline, hence the sign change.
        const int ascent = static_cast<int>((m.ascender + 63) >> 6);
        const int descent = static_cast<int>((-m.descender + 63) >> 6);
        font = std::make_unique<FontRaster>(ascent, std::max(0, descent));
        for (int c = 32; c < 256; ++c) {
            const auto ch = static_cast<unsigned char>(c);
            if (!drawable(ch)) continue;
            // Index 0 means the font lacks the character; its missing-glyph shape is then loaded.
            FT_UInt index = FT_Get_Char_Index(face, unicodeOf1252(ch));
            if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) ||
                FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO))
                continue;
            // The slot belongs to the face and is overwritten by the next load, so everything
            // needed is copied out in this pass.
            const FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bm = slot->bitmap;
            FontRaster::Glyph g;
            // Rounded to the nearest pixel: 420 / 64 is about 6.6 and gives 452 >> 6 = 7.
            g.advance = static_cast<int16_t>((slot->advance.x + 32) >> 6);
            g.left = static_cast<int16_t>(slot->bitmap_left);
            // bitmap_top counts up from the baseline, top counts down from the cell's top: ascent
            // 12 and bitmap_top 9 give row 3.
            g.top = static_cast<int16_t>(ascent - slot->bitmap_top);
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO && bm.buffer) {
                g.width = static_cast<int16_t>(bm.width);
                g.height = static_cast<int16_t>(bm.rows);
                g.bits.resize(static_cast<size_t>(bm.width) * bm.rows);
                for (unsigned row = 0; row < bm.rows; ++row) {
                    const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
                    // Eight pixels are packed in a byte, leftmost in the highest bit, and unpacked
                    // to one byte each. Column 10 is byte 1, shifted right by 5.
                    for (unsigned col = 0; col < bm.width; ++col)
                        g.bits[row * bm.width + col] = (src[col >> 3] >> (7 - (col & 7))) & 1;
                }
            }
            font->setGlyph(ch, std::move(g));
        }
    }
    FT_Done_Face(face);
    return font;
}

} // namespace

char32_t unicodeOf1252(unsigned char c) {
    // Outside 0x80-0x9F a Windows-1252 byte equals its Unicode code point.
    return c >= 0x80 && c < 0xA0 ? k1252High[c - 0x80] : c;
}

int FontRaster::textWidth(std::string_view text) const {
    int w = 0;
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    for (char c : text) w += glyphs[static_cast<unsigned char>(c)].advance;
    return w;
}

// Clips row by row and pixel by pixel, so text may start left of or above the surface. Unset bits
// leave the background as it was.
void FontRaster::draw(const Surface8& s, int x, int y, std::string_view text, uint8_t colour) const {
    if (!s.pixels) return;
    int pen = x;
    for (char ch : text) {
        const Glyph& g = glyphs[static_cast<unsigned char>(ch)];
        for (int row = 0; row < g.height; ++row) {
            const int py = y + g.top + row;
            if (py < 0 || py >= s.height) continue;
            uint8_t* out = s.pixels + static_cast<ptrdiff_t>(py) * s.pitch;
            const uint8_t* bits = g.bits.data() + static_cast<size_t>(row) * g.width;
            for (int col = 0; col < g.width; ++col) {
                const int px = pen + g.left + col;
                if (bits[col] && px >= 0 && px < s.width) out[px] = colour;
            }
        }
        pen += g.advance;
    }
}

std::unique_ptr<FontRaster> openFont(std::string_view face, int pixelHeight) {
    if (pixelHeight < 1 || pixelHeight > 255) return nullptr;
    // Tested before the map, so a map entry of this name has no effect.
    if (sameFace(face, kBuiltinFixedFace)) return builtinFixed(pixelHeight);
    const auto& map = faceMap();
    auto it = std::find_if(map.begin(), map.end(), [&](const auto& e) { return sameFace(e.first, face); });
    // Still end() when the map is empty, which gives null below. The substitute stands in for
    // unknown names only, not for a mapped file that fails to load.
    if (it == map.end()) it = map.begin(); // the substitute
    return it == map.end() ? nullptr : rasterise(it->second, pixelHeight);
}

std::vector<std::pair<std::string, std::string>> parseFaceMap(std::string_view text,
                                                              std::vector<std::string>* problems) {
    std::vector<std::pair<std::string, std::string>> out;
    int lineNo = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before blank and comment lines are skipped, so messages give the real line
        // number.
        ++lineNo;
        // "Title = T.TTF # big" is cut to "Title = T.TTF". Trimming also removes the carriage
        // return of Windows line ends.
        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        const size_t eq = line.find('=');
        std::string_view face = eq == std::string_view::npos ? "" : trim(line.substr(0, eq));
        std::string_view file = eq == std::string_view::npos ? "" : trim(line.substr(eq + 1));
        if (face.empty() || !isPlainName(file)) {
            if (problems)
                problems->push_back("line " + std::to_string(lineNo) + ": expected 'Face Name = FILE.TTF'");
            continue;
        }
        out.emplace_back(std::string(face), std::string(file));
    }
    return out;
}

bool loadFaceMap(std::string_view gamePath) {
    std::vector<uint8_t> bytes;
    const std::optional<std::string> host = hostPath(gamePath);
    if (!host || !readFile(*host, bytes)) return false;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<std::string> problems;
    auto entries = parseFaceMap(text, &problems);
    for (const std::string& p : problems)
        std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(gamePath.size()), gamePath.data(), p.c_str());
    // The files lie beside the map.
    const size_t slash = gamePath.find_last_of("\\/");
    const std::string folder(slash == std::string_view::npos ? "" : gamePath.substr(0, slash + 1));
    // Cleared only after the file was read, so a failed load keeps the previous map.
    clearFaceMap();
    for (auto& [face, file] : entries)
        if (auto path = hostPath(folder + file)) setFaceFile(face, *path);
    return true;
}

// A face already present keeps its place and takes the new path, so the last of duplicate lines
// wins without changing which face is the substitute.
void setFaceFile(std::string_view face, const std::string& hostPath) {
    auto& map = faceMap();
    auto it = std::find_if(map.begin(), map.end(), [&](const auto& e) { return sameFace(e.first, face); });
    if (it != map.end())
        it->second = hostPath;
    else
        map.emplace_back(std::string(face), hostPath);
}

void clearFaceMap() {
    faceMap().clear();
}

} // namespace platform
