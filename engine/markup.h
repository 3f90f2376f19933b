// The markup formatter: lays a text of words and tilde tags out in a rectangle (word wrap, four
// alignments with justify the default, extra line spacing, font and colour changes, pictures the
// text flows around, page breaks), counts its pages and draws one page at a time on the screen.
//
// Tags are words of their own: ~L~ ~R~ ~C~ ~J~ alignment; ~Q~ ~H~ ~B~ a quarter, half or whole
// line of extra space after the line; ~P~ ends a line that holds a word; ~E~ ends the line even
// when empty; ~PAGE~ ends the page after the line; ~F~<n> font; ~COL~<n> text colour; ~S~<n> and
// ~M~<n> are read and ignored; ~GL~ ~GR~ ~GC~ (opaque) and ~TL~ ~TR~ ~TC~ (colour-keyed) place a
// picture left, right or centred, written ~GL~<NAME.BMP><w,h>. A picture names a plain file of
// the text's file kind.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class xcFormatter {
public:
    static constexpr int kTagSlots = 3; // tag entries a word carries

    int32_t nLeft = 0, nTop = 0, nWidth = 0, nHeight = 0; // inner rect
    int32_t nLineLeft = 0, nLineRight = 0;
    int32_t nLeftPictureBottom = -1, nRightPictureBottom = -1;
    int32_t nY = 0;
    uint8_t nAlign = 2; // 0 left, 1 right, 2 justify, 3 centre
    int32_t nFont = 0;
    uint8_t bLineEnded = 0;
    int32_t nColour = 0, nOutline1 = 0, nOutline2 = 0, nStyle = 0;
    uint8_t nSpacing = 0; // after the line: 1 a quarter, 2 half, 3 a whole line, 4 page break
    uint16_t nPageCount = 0, nPage = 0;
    int32_t nDefaultFont = 0, nDefaultColour = 0, nDefaultOutline1 = 0, nDefaultOutline2 = 0,
            nDefaultStyle = 0;
    const char* pText = nullptr; // not owned
    int32_t nPos = 0;
    int32_t nFileKind = 0;
    uint32_t bDrawing = 1;

    // False for a null text. The inner rect is one pixel inside (x, y, w, h).
    bool xInit(int32_t x, int32_t y, int32_t w, int32_t h, const char* text, int32_t fileKind, int32_t font,
               int32_t colour, int32_t outline1, int32_t outline2, int32_t style);
    // Counts the pages (a text that ends on a full page counts one more, empty, page).
    uint16_t xPaginate();
    void xRenderPage(int32_t page);

private:
    struct Entry {
        int32_t nCode = 0, nValue = 0;
    };
    struct Word {
        std::string text;
        int32_t nWidth = 0; // measured, with the gap before it from the second word on
        int32_t nGap = 0;   // the space before it
        Entry entries[kTagSlots];
    };

    // A word carried to the next line, with its tag entries.
    bool bCarried = false;
    std::string sCarried;
    Entry aCarried[kTagSlots];
    // Entries of tags read after the line's last word: they go to the next word.
    Entry aPending[kTagSlots];

    void xRestoreDefaults();
    void xResetLayout();
    void xStartPage();
    bool xReadWord(std::string& word);
    // 1 the page is full, 3 the text ended, 0 neither.
    int xLayoutLine();
    // Applies a tag; the entry it leaves for the next word (code 0: none).
    Entry xApplyTag(int code, const std::string& word);
    void xPlacePicture(int code, const std::string& word);
    void xEndPictures();
    int32_t xLineHeight() const;
    int32_t xWidthOf(const std::string& s, int32_t font) const;
    void xSetTextStyle() const;
    void xLayOutPage();
};

// Draws the first page of a marked-up text in a rectangle.
void xDrawFormattedText(int32_t x, int32_t y, int32_t w, int32_t h, const char* text, int32_t font,
                        int32_t colour, int32_t outline1, int32_t outline2, int32_t style);
