/*
 * Turns a control record, a string or a file into a paged text and draws its current page. Both
 * text setters end in xTakeText, which hands the text to the formatter and counts the pages, or in
 * xClear when the input is refused. A change sets bRedraw and calls xDraw, which does nothing
 * while the box is hidden, so the flag waits for a later draw.
 */
#include "engine/text_box.h"

#include <algorithm>
#include <cstring>

#include "engine/control_load.h"
#include "engine/dialog_stack.h"
#include "engine/file.h"
#include "engine/font.h"
#include "engine/window_template.h"

bool xcTextBox::xLoad(xcFile& file) {
    xcTextBoxRec r{};
    // A record that can't be read leaves every member as it was, since r is local.
    if (!xReadControlRecord(file, r)) return false;
    nId = r.nId;
    xSetControlRect(*this, r.x, r.y, r.nWidth, r.nHeight);
    bVisible = r.nVisible != 0;
    nTextColour = static_cast<uint16_t>(r.nTextColour);
    nOutline1 = static_cast<uint16_t>(r.nOutline1);
    nOutline2 = static_cast<uint16_t>(r.nOutline2);
    nFont = r.nFont;
    nStyle = xStyleFromCode(r.nStyleCode);
    nType = xk_CTL_TEXTBOX;
    bRedraw = 1;
    xDraw();
    return xApplyControlLayout(*this);
}

void xcTextBox::xTakeText(std::string text, int32_t fileKind) {
    sText = std::move(text);
    bHasText = true;
    nPage = 0;
    nFileKind = fileKind;
    // The formatter gets the characters of sText, so the move must come first.
    formatter.xInit(x1, y1, nWidth, nHeight, sText.c_str(), nFileKind, nFont, nTextColour, nOutline1,
                    nOutline2, nStyle);
    nPageCount = formatter.xPaginate();
    bRedraw = 1;
    xDraw();
}

void xcTextBox::xSetText(const char* text) {
    if (!text || !*text || std::strlen(text) > kMaxText) return xClear();
    xTakeText(text, 0);
}

void xcTextBox::xSetTextFile(const char* name, int32_t fileKind) {
    if (!name || !*name) return xClear();
    xcFile file;
    if (!file.xOpen(name, xcFile::kRead, fileKind)) return xClear();
    const uint32_t size = file.xGetSize();
    if (size > kMaxText) return xClear();
    std::string text(size, '\0');
    if (size && file.xRead(text.data(), size) != size) return xClear();
    text.resize(std::strlen(text.c_str())); // the text ends at a NUL in the file
    xTakeText(std::move(text), fileKind);
}

void xcTextBox::xClear() {
    nPage = nPageCount = 0;
    sText.clear();
    bHasText = false;
    bRedraw = 1;
    xDraw();
}

void xcTextBox::xSetPage(int32_t page) {
    // The lower bound goes last: with 3 pages, 7 becomes 2; with none, the upper bound is -1 and
    // is raised to 0.
    page = std::max(std::min<int32_t>(page, nPageCount - 1), 0);
    if (page == nPage) return;
    nPage = static_cast<uint16_t>(page);
    bRedraw = 1;
    xDraw();
}

void xcTextBox::xDraw() {
    if (!bVisible || (!bRedraw && !bDirty)) return;
    bRedraw = bDirty = 0;
    gDialogStack.xRepaintArea(x1, y1, nWidth, nHeight);
    if (bHasText) formatter.xRenderPage(nPage);
}
