// Text rasterising for the 8-bit surfaces: a named face at a pixel height, as monochrome glyphs of
// the game's character set (Windows-1252). Width is the sum of the characters' advances and height
// the cell height (ascent + descent), and drawing advances the pen by the same amounts, so measured
// and drawn text always agree.
//
// Faces name font files through the face map: "FONTS\FACES.TXT" of the game folder, lines
// "Face Name = FILE.TTF" naming files of the same folder ('#' starts a comment). A face the map does
// not know is drawn in the map's first face, as a system substitutes a font it lacks. The face
// kBuiltinFixedFace needs no file: a fixed-metric block font for tests, the same on every machine.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

inline constexpr const char* kBuiltinFixedFace = "Builtin Fixed";

// A rectangle of 8-bit pixels; drawing never writes outside it.
struct Surface8 {
    uint8_t* pixels = nullptr; // the rectangle's first pixel
    int pitch = 0;
    int width = 0, height = 0;
};

class FontRaster {
public:
    struct Glyph {
        int16_t left = 0, top = 0; // of the bitmap, from the pen and the cell's top
        int16_t width = 0, height = 0;
        int16_t advance = 0;
        std::vector<uint8_t> bits; // width x height, 1 where the glyph is set
    };

    FontRaster(int ascent, int descent) : nAscent(ascent), nDescent(descent) {}

    int cellHeight() const { return nAscent + nDescent; }
    int ascent() const { return nAscent; }
    int advance(unsigned char c) const { return glyphs[c].advance; }
    int textWidth(std::string_view text) const;
    // Sets the glyphs' pixels to `colour`, the cell's top-left corner at (x, y) of the surface.
    void draw(const Surface8& surface, int x, int y, std::string_view text, uint8_t colour) const;

    const Glyph& glyph(unsigned char c) const { return glyphs[c]; }
    void setGlyph(unsigned char c, Glyph g) { glyphs[c] = std::move(g); }

private:
    int nAscent = 0, nDescent = 0;
    Glyph glyphs[256];
};

// The face at a character height of `pixelHeight` pixels (1 to 255); null when no font file of the
// face (or of the substitute) can be read.
std::unique_ptr<FontRaster> openFont(std::string_view face, int pixelHeight);

// The face map. Faces may also be given directly with a host path (tests, tools).
// Reads a face map file (a game path); false when it cannot be read. Bad lines are skipped with a
// message on stderr. The map replaces the one before.
bool loadFaceMap(std::string_view gamePath);
void setFaceFile(std::string_view face, const std::string& hostPath);
void clearFaceMap();
// The parse behind loadFaceMap: the (face, file name) pairs of a map's text in order. A line that is
// not "face = file", or whose file is not a plain name, is left out and described in `problems`.
std::vector<std::pair<std::string, std::string>> parseFaceMap(std::string_view text,
                                                              std::vector<std::string>* problems);

// The Unicode character of a Windows-1252 byte; 0 for the five bytes it leaves undefined.
char32_t unicodeOf1252(unsigned char c);

} // namespace platform
