// The text box (type 20): one marked-up text (engine/markup.h), from a string or a file, shown a
// page at a time.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/control_base.h"
#include "engine/markup.h"

#pragma pack(push, 1)
struct xcTextBoxRec {
    int32_t nId, x, y, nWidth, nHeight, nVisible, nTextColour, nOutline1, nOutline2, nFont, nStyleCode;
};
#pragma pack(pop)
static_assert(sizeof(xcTextBoxRec) == 44 && offsetof(xcTextBoxRec, nTextColour) == 24 &&
              offsetof(xcTextBoxRec, nStyleCode) == 40);

class xcTextBox : public xcControl {
public:
    static constexpr size_t kMaxText = 15998; // characters, without the NUL

    uint16_t nStyle = 0;
    uint16_t nTextColour = 10, nOutline1 = 10, nOutline2 = 10;
    int32_t nFont = 0;
    uint32_t bRedraw = 0;
    uint16_t nPage = 0, nPageCount = 0;
    int32_t nFileKind = 0;
    xcFormatter formatter;

    bool xLoad(xcFile& file) override;
    void xDraw() override;

    // An empty, missing or too long text clears the box. Page 0, drawn at once.
    void xSetText(const char* text);
    // The text of a file of a kind; pictures it names are looked up in the same kind.
    void xSetTextFile(const char* name, int32_t fileKind);
    void xClear();
    // Clamped to the pages there are.
    void xSetPage(int32_t page);
    bool xHasText() const { return bHasText; }
    const std::string& xGetText() const { return sText; }

private:
    void xTakeText(std::string text, int32_t fileKind);
    std::string sText;
    bool bHasText = false;
};
