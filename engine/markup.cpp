/*
 * Lays out text with embedded tags as pages of lines and draws one page at a time. xInit stores
 * the box and the default style; xPaginate counts the pages without drawing, and xRenderPage
 * starts from the beginning again, silently up to the page wanted. Both rely on xLayoutLine, which
 * collects words, lets tags change the state, then places the line and moves nY down. Since
 * counting and drawing share this path, whatever takes up room must do so whether or not bDrawing
 * is set.
 */
#include "engine/markup.h"

#include <algorithm>
#include <cstring>

#include "engine/bitmap.h"
#include "engine/file.h"
#include "engine/font.h"

namespace {

// Some values matter: 0 must stay free, as it marks a word that is no tag and an empty Entry slot;
// the quarter, half and blank codes must be consecutive for the subtraction in xApplyTag; and
// xPlacePicture treats codes from kTagKeyedLeft up as keyed pictures.
enum : int {
    kTagLeft = 1,
    kTagRight = 2,
    kTagCentre = 3,
    kTagJustify = 4,
    kTagQuarter = 5,
    kTagHalf = 6,
    kTagBlank = 7,
    kTagParagraph = 8,
    kTagEnd = 9,
    kTagPictureLeft = 10,
    kTagPictureRight = 11,
    kTagFont = 12,
    kTagColour = 13,
    kTagS = 14,
    kTagM = 15,
    kTagPictureCentre = 16,
    kTagKeyedLeft = 17,
    kTagKeyedRight = 18,
    kTagKeyedCentre = 19,
    kTagPage = 21,
};

enum : uint8_t { kAlignLeft = 0, kAlignRight = 1, kAlignJustify = 2, kAlignCentre = 3 };

// Picture sizes and numbers beyond these are typing errors, not layouts.
constexpr int32_t kMaxPictureSize = 4096;
constexpr size_t kMaxPictureName = 64;

struct TagName {
    const char* text;
    int code;
};
// Matched whole.
constexpr TagName kExactTags[] = {{"~L~", kTagLeft},    {"~R~", kTagRight},     {"~C~", kTagCentre},
                                  {"~J~", kTagJustify}, {"~Q~", kTagQuarter},   {"~H~", kTagHalf},
                                  {"~B~", kTagBlank},   {"~P~", kTagParagraph}, {"~E~", kTagEnd}};
// Matched at the start of a word, in this order.
constexpr TagName kPrefixTags[] = {{"~GL~", kTagPictureLeft},
                                   {"~GR~", kTagPictureRight},
                                   {"~GC~", kTagPictureCentre},
                                   {"~TL~", kTagKeyedLeft},
                                   {"~TR~", kTagKeyedRight},
                                   {"~TC~", kTagKeyedCentre},
                                   {"~F~", kTagFont},
                                   {"~COL~", kTagColour},
                                   {"~S~", kTagS},
                                   {"~M~", kTagM},
                                   {"~PAGE~", kTagPage}};

// An exact tag counts only as the whole word: ~L~ is a tag, ~L~Hello is plain text. Prefix tags
// carry their arguments in the same word, so no blank may stand between them.
int tagCode(const std::string& word) {
    if (word.empty() || word[0] != '~') return 0;
    for (const TagName& t : kExactTags)
        if (word == t.text) return t.code;
    for (const TagName& t : kPrefixTags)
        if (word.compare(0, std::strlen(t.text), t.text) == 0) return t.code;
    return 0;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// A whole number ended by `close` at p; p moves past it.
bool readInt(const char*& p, int32_t& value, char close) {
    const bool negative = *p == '-';
    if (negative) ++p;
    int digits = 0;
    int64_t v = 0;
    while (*p >= '0' && *p <= '9') {
        // Nine digits, at most 999999999, fit an int32_t; a longer run is refused instead of
        // overflowing.
        if (++digits > 9) return false;
        v = v * 10 + (*p++ - '0');
    }
    if (!digits || *p != close) return false;
    ++p;
    value = static_cast<int32_t>(negative ? -v : v);
    return true;
}

// "<n>" at p.
bool readNumber(const char* p, int32_t& value) {
    // A wrong first character ends the test before anything behind it is read, so an empty string
    // is fine here.
    return *p++ == '<' && readInt(p, value, '>');
}

// "<name><w,h>" at p.
bool readPicture(const char* p, std::string& name, int32_t& w, int32_t& h) {
    if (*p++ != '<') return false;
    const char* end = std::strchr(p, '>');
    if (!end || end == p || static_cast<size_t>(end - p) > kMaxPictureName) return false;
    name.assign(p, end);
    p = end + 1;
    if (*p != '<') return false;
    ++p;
    if (!readInt(p, w, ',') || !readInt(p, h, '>')) return false;
    // Sizes out of range are pulled in rather than refused: -5 becomes 0 and 5000 becomes 4096.
    w = std::clamp<int32_t>(w, 0, kMaxPictureSize);
    h = std::clamp<int32_t>(h, 0, kMaxPictureSize);
    return true;
}

} // namespace

// Only the pointer to the text is kept, so the text must outlive the later xPaginate and
// xRenderPage calls. The working box is one pixel smaller on each side than the box given. A null
// text is refused before any field changes.
bool xcFormatter::xInit(int32_t x, int32_t y, int32_t w, int32_t h, const char* text, int32_t fileKind,
                        int32_t font, int32_t colour, int32_t outline1, int32_t outline2, int32_t style) {
    if (!text) return false;
    nLeft = x + 1;
    nTop = y + 1;
    nWidth = w - 2;
    nHeight = h - 2;
    nDefaultFont = font;
    nDefaultColour = colour;
    nDefaultOutline1 = outline1;
    nDefaultOutline2 = outline2;
    nDefaultStyle = style;
    xRestoreDefaults();
    xResetLayout();
    pText = text;
    nPos = 0;
    nFileKind = fileKind;
    bDrawing = 1;
    return true;
}

void xcFormatter::xRestoreDefaults() {
    nFont = nDefaultFont;
    nColour = nDefaultColour;
    nOutline1 = nDefaultOutline1;
    nOutline2 = nDefaultOutline2;
    nStyle = nDefaultStyle;
    nAlign = kAlignJustify;
    nSpacing = 0;
}

// Font, colour, alignment, a carried word and the pending entries are left alone, because they run
// on from one page to the next. Pictures do not: the new page has its full width.
void xcFormatter::xStartPage() {
    nY = nTop;
    nLeftPictureBottom = nRightPictureBottom = -1;
    nLineLeft = nLeft;
    nLineRight = nLeft + nWidth - 1;
    bLineEnded = 0;
    nSpacing = 0;
}

// Also drops the carried word and both entry arrays; otherwise leftovers of an earlier run would
// open the next one.
void xcFormatter::xResetLayout() {
    xStartPage();
    bCarried = false;
    sCarried.clear();
    std::fill(std::begin(aCarried), std::end(aCarried), Entry{});
    std::fill(std::begin(aPending), std::end(aPending), Entry{});
}

bool xcFormatter::xReadWord(std::string& word) {
    // A carried word has been read before, so nPos already stands behind it.
    if (bCarried) {
        bCarried = false;
        word = sCarried;
        return true;
    }
    word.clear();
    if (!pText) return false;
    // A run of control characters alone is no word: read on.
    while (word.empty()) {
        while (pText[nPos] && isBlank(pText[nPos])) ++nPos;
        if (!pText[nPos]) return false;
        for (; pText[nPos] && !isBlank(pText[nPos]); ++nPos) {
            // Unsigned, so that characters from 128 up pass the test instead of counting as
            // negative.
            const auto c = static_cast<unsigned char>(pText[nPos]);
            if (c >= 32 && c != 127) word.push_back(static_cast<char>(c));
        }
    }
    return true;
}

int32_t xcFormatter::xWidthOf(const std::string& s, int32_t font) const {
    return gFontManager.xTextWidth(s.c_str(), font);
}

int32_t xcFormatter::xLineHeight() const {
    return gFontManager.xTextHeight("MAgy", nFont);
}

void xcFormatter::xSetTextStyle() const {
    gFontManager.xSetStyle(nFont, static_cast<int16_t>(nColour), static_cast<int16_t>(nOutline1),
                           static_cast<int16_t>(nOutline2), static_cast<uint16_t>(nStyle));
}

// A side is given back once nY has passed the picture's bottom; -1 means no picture stands there.
void xcFormatter::xEndPictures() {
    if (nLeftPictureBottom >= 0 && nLeftPictureBottom < nY) {
        nLineLeft = nLeft;
        nLeftPictureBottom = -1;
    }
    if (nRightPictureBottom >= 0 && nRightPictureBottom < nY) {
        nLineRight = nLeft + nWidth - 1;
        nRightPictureBottom = -1;
    }
}

void xcFormatter::xPlacePicture(int code, const std::string& word) {
    std::string name;
    int32_t w = 0, h = 0;
    // A malformed picture tag is dropped: it takes no room and is not shown as text.
    if (!readPicture(word.c_str() + 4, name, w, h)) return;
    const bool left = code == kTagPictureLeft || code == kTagKeyedLeft;
    const bool right = code == kTagPictureRight || code == kTagKeyedRight;
    const bool keyed = code >= kTagKeyedLeft;
    // Texts come from scenario folders too: a picture is a plain file of the text's own folder.
    if (bDrawing && xIsPlainName(name.c_str()) && xcFile(name.c_str(), xcFile::kRead, nFileKind).xExists()) {
        // Cuts off a four-character ending: logo.bmp becomes logo.
        const std::string base = name.size() >= 4 ? name.substr(0, name.size() - 4) : name;
        xcBmap picture; // the loader adds the extension it finds
        // Strictly shorter than szName, which leaves room for a terminating zero.
        if (base.size() < sizeof picture.szName &&
            picture.xSet(0, base.c_str(), static_cast<uint32_t>(nFileKind), keyed, 0, 0, 0) == 0 &&
            picture.xLoad() == 0) {
            const int32_t x = left    ? nLineLeft
                              : right ? nLineRight - w + 3
                                      : (nLineRight + nLineLeft) / 2 - w / 2;
            if (keyed)
                picture.xTransScr(0, 0, -1, -1, x, nY);
            else
                picture.xBlitScr(0, 0, -1, -1, x, nY);
        }
    }
    // The room comes from the sizes in the tag even when nothing was drawn, so counting and
    // rendering agree. A left picture 100 wide and 50 high at nY 20 moves nLineLeft from 11 to
    // 111, until nY exceeds 70. A centred one pushes the text down instead.
    if (left) {
        nLineLeft += w;
        nLeftPictureBottom = nY + h;
    } else if (right) {
        nLineRight -= w;
        nRightPictureBottom = nY + h;
    } else {
        nY += h;
        xEndPictures();
    }
}

// Alignment and spacing act on the line being collected, since xLayoutLine reads them only after
// its last word. Font and colour come back as an Entry, to take effect at the next word. An empty
// Entry means nothing is left for the caller to do.
xcFormatter::Entry xcFormatter::xApplyTag(int code, const std::string& word) {
    switch (code) {
    case kTagLeft:
        nAlign = kAlignLeft;
        break;
    case kTagRight:
        nAlign = kAlignRight;
        break;
    case kTagCentre:
        nAlign = kAlignCentre;
        break;
    case kTagJustify:
        nAlign = kAlignJustify;
        break;
    case kTagQuarter:
    case kTagHalf:
    case kTagBlank:
        // Quarter, half and blank become 1, 2 and 3, the cases of the spacing switch in
        // xLayoutLine.
        nSpacing = static_cast<uint8_t>(code - kTagQuarter + 1);
        break;
    case kTagPage:
        // Makes xLayoutLine add a whole page height after this line, which ends the page. The
        // Entry returned has no effect when the word is drawn.
        nSpacing = 4;
        return {kTagPage, 0};
    case kTagFont:
    case kTagColour:
    case kTagS:
    case kTagM: {
        const char* p = word.c_str() + (code == kTagColour ? 5 : 3);
        int32_t value = 0;
        // S and M tags are used up here without effect, as are font and colour tags whose number
        // cannot be read.
        if (readNumber(p, value) && (code == kTagFont || code == kTagColour)) return {code, value};
        break;
    }
    default:
        xPlacePicture(code, word);
        break;
    }
    return {};
}

// Works in two passes, because the position of the first word depends on the width of all: words
// are collected until the line is full or ended, then placed. Answers 0 when the page goes on, 1
// when another line has no room and 3 when the text is used up.
int xcFormatter::xLayoutLine() {
    bLineEnded = 0;
    std::vector<Word> line;
    // nFont changes only in the drawing loop, when the tagged word is reached, so widths are
    // measured with this copy, which runs ahead with the font tags.
    int32_t measureFont = nFont;
    int32_t space = xWidthOf(" ", measureFont);
    int32_t wordsWidth = 0, gaps = 0;
    bool endedByTag = false, endOfText = false, readAny = false;
    std::string w;
    for (;;) {
        // Must be asked before xReadWord, which clears the flag; a carried word then gets back the
        // entries it came with.
        const bool carried = bCarried;
        if (!xReadWord(w)) {
            endOfText = true;
            break;
        }
        readAny = true;
        if (carried) std::copy(std::begin(aCarried), std::end(aCarried), aPending);
        // A ~P~ before any word of the line is skipped, so repeated ones add no empty lines; ~E~
        // ends even an empty line.
        if (w == "~E~" || (w == "~P~" && !line.empty())) {
            endedByTag = true;
            break;
        }
        if (w == "~P~") continue;
        if (const int code = tagCode(w)) {
            const Entry e = xApplyTag(code, w);
            if (!e.nCode) continue;
            // Further entries for the same word are lost.
            for (Entry& slot : aPending)
                if (!slot.nCode) {
                    slot = e;
                    break;
                }
            if (e.nCode == kTagFont) {
                measureFont = e.nValue;
                space = xWidthOf(" ", measureFont);
            }
            continue;
        }
        Word word;
        word.text = w;
        std::copy(std::begin(aPending), std::end(aPending), word.entries);
        std::fill(std::begin(aPending), std::end(aPending), Entry{});
        word.nWidth = xWidthOf(w, measureFont);
        word.nGap = line.empty() ? 0 : space;
        // Pictures met on this line narrow it from here on.
        const int32_t avail = nLineRight - nLineLeft + 1;
        const bool narrowed = nLineLeft != nLeft || nLineRight != nLeft + nWidth - 1;
        // With 100 pixels available and 60 used, a gap of 4 and a word of 40 make 104, so the word
        // moves to the next line.
        if (wordsWidth + word.nGap + word.nWidth > avail) {
            if (!line.empty() || (narrowed && word.nWidth <= nWidth)) {
                // On the next line (one left empty beside a picture when only a full line holds it).
                bCarried = true;
                sCarried = w;
                std::copy(std::begin(word.entries), std::end(word.entries), aCarried);
                break;
            }
            // Wider than a whole line: what fits stays here (one character at least), the rest
            // carries on, so the layout always moves forward.
            size_t n = 1;
            while (n < w.size() && xWidthOf(w.substr(0, n + 1), measureFont) <= avail) ++n;
            bCarried = n < w.size();
            sCarried = w.substr(n);
            // The entries stay with the part kept on this line.
            std::fill(std::begin(aCarried), std::end(aCarried), Entry{});
            word.text.resize(n);
            word.nWidth = xWidthOf(word.text, measureFont);
            wordsWidth += word.nWidth;
            line.push_back(std::move(word));
            break;
        }
        if (!line.empty()) ++gaps;
        wordsWidth += word.nGap + word.nWidth;
        line.push_back(std::move(word));
    }
    bLineEnded = endedByTag;

    int32_t perGap = 0, remainder = 0;
    if (nAlign == kAlignJustify && !endedByTag && !endOfText) {
        // The last line of a paragraph is not spread.
        const int32_t extra = nLineRight - nLineLeft - wordsWidth + 1;
        // On a line from 11 to 110 with 89 pixels used and 4 gaps, extra is 11, perGap 2 and
        // remainder 3: the first three gaps grow by 3 pixels, the last by 2. A single word has no
        // gap to divide by.
        perGap = gaps >= 1 ? extra / gaps : 0;
        remainder = gaps >= 1 ? extra - gaps * perGap : 0;
    }
    int32_t x = nLineLeft;
    if (nAlign == kAlignRight)
        x = nLineRight - wordsWidth + 1;
    else if (nAlign == kAlignCentre)
        x = (nLineRight + nLineLeft) / 2 - wordsWidth / 2;

    xSetTextStyle();
    for (size_t i = 0; i < line.size(); ++i) {
        const Word& word = line[i];
        // Font and colour set here stay in force for the following lines and pages, until another
        // entry or xRestoreDefaults changes them.
        for (const Entry& e : word.entries) {
            if (e.nCode == kTagFont)
                nFont = e.nValue;
            else if (e.nCode == kTagColour)
                nColour = e.nValue;
            else
                continue;
            xSetTextStyle();
        }
        if (i > 0) {
            x += word.nGap + perGap + (remainder > 0 ? 1 : 0);
            --remainder;
        }
        if (bDrawing) gFontManager.xDrawLeft(x, nY, word.text.c_str());
        x += word.nWidth;
    }

    // Measured after the loop, so the font of the line's last word sets the step to the next line.
    const int32_t height = xLineHeight();
    nY += height + 2;
    switch (nSpacing) {
    case 1:
        nY += height / 4;
        break;
    case 2:
        nY += height / 2;
        break;
    case 3:
        nY += height;
        break;
    case 4:
        nY += nHeight;
        break;
    default:
        break;
    }
    xEndPictures();
    nSpacing = 0;
    // Once the text is used up a page holds nothing more, even when one line fills it.
    if (endOfText && !readAny) return 3;
    // With nTop 1, nHeight 100 and a height of 12, each line moves nY by 14. After the seventh nY
    // is 99, and 99 + 12 passes the last row, 100.
    if (nY + height > nTop + nHeight - 1) return 1;
    return endOfText ? 3 : 0;
}

void xcFormatter::xLayOutPage() {
    xStartPage();
    while (xLayoutLine() == 0) {
    }
}

uint16_t xcFormatter::xPaginate() {
    nPage = 0;
    nPos = 0;
    bDrawing = 0;
    // Every count and every render starts from the defaults, so a page looks the same whichever
    // page was shown before it.
    xRestoreDefaults();
    xResetLayout();
    uint16_t pages = 0;
    int result = 0;
    do {
        xStartPage();
        do result = xLayoutLine();
        while (result == 0);
        // Counted after the layout, so a text without words still makes one page. The limit keeps
        // the count within uint16_t.
        ++pages;
    } while (result == 1 && pages < UINT16_MAX);
    bDrawing = 1;
    nPageCount = pages;
    return pages;
}

void xcFormatter::xRenderPage(int32_t page) {
    nPos = 0;
    bDrawing = 0;
    xRestoreDefaults();
    xResetLayout();
    // Where a page starts, which word is carried into it and which style is in force are known
    // only by laying out the pages before it: for page 2, pages 0 and 1 run without drawing. A
    // negative page shows the first.
    for (int32_t p = 0; p < page; ++p) xLayOutPage();
    bDrawing = 1;
    nPage = static_cast<uint16_t>(std::max(page, 0));
    xLayOutPage();
}

// Draws the first page only, so text that does not fit the box is left out; a null text draws
// nothing.
void xDrawFormattedText(int32_t x, int32_t y, int32_t w, int32_t h, const char* text, int32_t font,
                        int32_t colour, int32_t outline1, int32_t outline2, int32_t style) {
    xcFormatter f;
    if (!f.xInit(x, y, w, h, text, 0, font, colour, outline1, outline2, style)) return;
    f.xPaginate();
    f.xRenderPage(0);
}
