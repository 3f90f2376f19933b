// Windows on the headless display for the engine's tests: a container built through the engine's
// own writer, controls of a test class made from control-list records, and callbacks that log.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/bitmap_list.h"
#include "engine/control_base.h"
#include "engine/control_records.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/file.h"
#include "engine/input_dispatch.h"
#include "engine/layout_override.h"
#include "engine/palette.h"
#include "engine/res_file.h"
#include "engine/res_writer.h"
#include "engine/screen.h"
#include "engine/window_template.h"
#include "platform/display.h"
#include "tests/support/temp_folder.h"

// Every call a window or control makes, in order ("event 3 12", "notify 2", "draw 100", ...).
inline std::vector<std::string>& windowLog() {
    // The log lives in a function-local static of an inline function, so all source files that
    // include this header share one list, created on first use.
    static std::vector<std::string> log;
    return log;
}
inline void logLine(const std::string& s) {
    windowLog().push_back(s);
}

// A control that keeps what the input dispatch asks of it: the click-taking types read their
// records' geometry, default flag, hotkey and group.
class TestControl : public xcActiveControl {
public:
    // nGroup stays -1 for all kinds but radio buttons, as xLoad fills it in the radio case alone.
    int32_t nChecked = 0, nGroup = -1, nDraws = 0;
    bool bFocused = false;

    // Reads one record whose size follows from nType, so nType must be set before the call. An
    // unknown size (zero or less) or a short read returns false before any field is changed. The
    // buffer starts zeroed, so a field past the end of a shorter record reads as 0.
    bool xLoad(xcFile& file) override {
        uint8_t rec[172] = {};
        int32_t size = xControlRecordSize(static_cast<uint32_t>(nType));
        if (size <= 0 || file.xRead(rec, static_cast<uint32_t>(size)) != static_cast<uint32_t>(size))
            return false;
        // Takes a byte offset from the record's start; memcpy avoids reading an int32_t through a
        // misaligned pointer.
        auto at = [&](size_t off) {
            int32_t v;
            std::memcpy(&v, rec + off, 4);
            return v;
        };
        // The id, position and visible flag are read at the same offsets for all kinds, so each
        // record type must begin with these four 32-bit fields.
        nId = at(0);
        x1 = at(4);
        y1 = at(8);
        bVisible = bShown = at(12) != 0;
        switch (nType) {
        case xk_CTL_BITMAPBUTTON:
        case xk_CTL_LABELBUTTON:
            nWidth = at(offsetof(xcBitmapButtonRec, nWidth));
            nHeight = at(offsetof(xcBitmapButtonRec, nHeight));
            bDefault = at(offsetof(xcBitmapButtonRec, nDefault));
            nHotkey = static_cast<uint16_t>(at(offsetof(xcBitmapButtonRec, nHotkey)));
            break;
        case xk_CTL_TEXTBUTTON:
            nWidth = at(offsetof(xcTextButtonRec, nWidth));
            nHeight = at(offsetof(xcTextButtonRec, nHeight));
            bDefault = at(offsetof(xcTextButtonRec, nDefault));
            nHotkey = static_cast<uint16_t>(at(offsetof(xcTextButtonRec, nHotkey)));
            break;
        case xk_CTL_HOLDAREA:
            nWidth = at(offsetof(xcHoldAreaRec, nWidth));
            nHeight = at(offsetof(xcHoldAreaRec, nHeight));
            break;
        case xk_CTL_RADIO:
            // Only the group is read here. The rest falls through to the checkbox case, which
            // relies on radio records keeping width, height and hotkey at the offsets of
            // xcCheckBoxRec.
            nGroup = at(offsetof(xcRadioButtonRec, nGroup));
            [[fallthrough]];
        case xk_CTL_CHECKBOX:
            nWidth = at(offsetof(xcCheckBoxRec, nWidth));
            nHeight = at(offsetof(xcCheckBoxRec, nHeight));
            nHotkey = static_cast<uint16_t>(at(offsetof(xcCheckBoxRec, nHotkey)));
            break;
        default: // edit fields and the passive kinds: width and height at 16 and 20
            nWidth = at(16);
            nHeight = at(20);
            break;
        }
        // The corner is inclusive: x1 = 10 with a width of 40 gives x2 = 49.
        x2 = x1 + nWidth - 1;
        y2 = y1 + nHeight - 1;
        nState = xk_STATE_UNSET;
        // Overrides come last so that they replace the values from the record. Position, corner
        // and size are passed separately, and nothing is recomputed afterwards: a moved x1 does
        // not move x2. The first call that returns false ends the chain and makes the load fail.
        return xApplyLayoutPos(nId, &x1, &y1) && xApplyLayoutCorner(nId, &x2, &y2) &&
               xApplyLayoutSize(nId, &nWidth, &nHeight);
    }
    void xDraw() override {
        bDirty = 0;
        ++nDraws;
        logLine("draw " + std::to_string(nId));
    }
    int32_t xGetChecked() const override { return nChecked; }
    void xSetChecked(int32_t v) override {
        // Clears the group only when this button is being checked, and before nChecked is set, so
        // the button ends up checked even if the group call reaches it too.
        if (v && nType == static_cast<int32_t>(xk_CTL_RADIO)) gInput.xUncheckRadioGroup(nGroup);
        nChecked = v;
        bDirty = 1;
    }
    int32_t xGetGroup() const override { return nGroup; }
    // A control that already has the focus does nothing. Otherwise the old focus is dropped before
    // this control registers itself; in the other order the drop would hit the new holder.
    void xFocus() override {
        if (bFocused) return;
        gInput.xDropFocus();
        bFocused = true;
        gInput.xSetFocus(this);
    }
    void xUnfocus() override {
        bFocused = false;
        gInput.xClearFocus();
    }
    bool xOnKey(int32_t key) override { return key >= 'a' && key <= 'z'; }
    void xDrawCaret(bool) override { logLine("caret " + std::to_string(nId)); }
};

// Installed by SetUp as the control factory. It sets nType because xLoad chooses the record size
// and layout from it. The object comes from new and is handed to the caller.
inline xcControl* makeTestControl(uint32_t type) {
    auto* c = new TestControl;
    c->nType = static_cast<int32_t>(type);
    return c;
}

// A control record of the click-taking kinds with its geometry.
template <class Rec>
Rec controlRec(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
    // Value initialisation zeroes the fields not set below, such as the default flag and hotkey; a
    // test that needs them sets them on the returned record.
    Rec r{};
    r.nId = id;
    r.x = x;
    r.y = y;
    r.nVisible = 1;
    r.nWidth = w;
    r.nHeight = h;
    return r;
}
inline xcBitmapButtonRec buttonRec(int32_t id, int32_t x, int32_t y, int32_t w = 40, int32_t h = 20) {
    return controlRec<xcBitmapButtonRec>(id, x, y, w, h);
}

inline xcTemplateRec templateRec(int32_t listId, int32_t w, int32_t h, int32_t x = 0, int32_t y = 0) {
    xcTemplateRec t{};
    t.nListId = listId;
    t.nWidth = w;
    t.nHeight = h;
    t.nX = x;
    t.nY = y;
    return t;
}

// Logging callbacks, told apart by a window tag.
template <int Tag>
struct LoggingWindow {
    // Prefixes each log line, so tag 2 gives "w2 event 3 12" for an event of type 3 with a = 12.
    static std::string tag() { return "w" + std::to_string(Tag) + " "; }
    static int16_t onEvent(const xcEvent& ev) {
        logLine(tag() + "event " + std::to_string(ev.nType) + " " + std::to_string(ev.a));
        return 0;
    }
    static void onRefresh() { logLine(tag() + "refresh"); }
    static void onHover(int32_t, int32_t, int32_t) { logLine(tag() + "hover"); }
    static void onNotify(int32_t code) { logLine(tag() + "notify " + std::to_string(code)); }
    static void onPaint(int32_t a, int32_t, int32_t, int32_t) {
        logLine(tag() + "paint " + std::to_string(a));
    }
};

template <int Tag>
int16_t openMain(int32_t templateId, int32_t listId = -1) {
    using W = LoggingWindow<Tag>;
    // The callbacks are static and carry no window pointer, so windows open together need
    // different Tag values to be told apart in the log.
    return gDialogStack.xOpenMainScreen(templateId, W::onEvent, W::onRefresh, W::onHover, W::onNotify,
                                        W::onPaint, listId);
}
template <int Tag>
int16_t openDialog(int32_t templateId, int32_t x = -1, int32_t y = -1, int32_t listId = -1,
                   bool whole = false) {
    using W = LoggingWindow<Tag>;
    return gDialogStack.xOpenDialog(templateId, W::onEvent, W::onRefresh, W::onHover, W::onNotify, W::onPaint,
                                    x, y, listId, whole);
}

// The headless screen at 640 x 480, a container written to DATA\DRV3.RES of a fresh working
// folder, and engine state reset around each test.
class WindowTest : public ::testing::Test {
protected:
    TempGameFolder folder;
    // Both tables start with one zeroed record at index 0, so neither is empty when written, even
    // if a test adds templates to just one.
    std::vector<xcTemplateRec> mains = std::vector<xcTemplateRec>(1), dialogs = std::vector<xcTemplateRec>(1);
    xcResWriter writer;

    // The reset comes first: it sets the screen size used to build gScreen and clears the factory
    // that the last line installs. The palette is created from the new screen, so it must follow
    // it.
    void SetUp() override {
        resetEngine();
        gScreen = new xcScreen(gScreenWidth, gScreenHeight);
        gPalette.xCreate(gScreen);
        xSetControlFactory(makeTestControl);
    }
    // Windows are closed while the screen still exists. The pointer is nulled before resetEngine,
    // which closes the main screen again and must not find a deleted screen.
    void TearDown() override {
        gDialogStack.xCloseMainScreen();
        delete gScreen;
        gScreen = nullptr;
        resetEngine();
    }
    // Runs before and after each test, so it must also work when nothing is open. The log is
    // cleared after the windows close, which drops lines logged by the closing itself.
    static void resetEngine() {
        gDialogStack.xCloseMainScreen();
        gResFile.xClose();
        gEventRing.xClear();
        gInput = xcInput{};
        gLayoutOverride = xcLayoutOverride{};
        gBmapList.xRemoveAll();
        xSetControlFactory(nullptr);
        windowLog().clear();
        gScreenWidth = 640;
        gScreenHeight = 480;
    }

    void mainTemplate(size_t id, const xcTemplateRec& t) { put(mains, id, t); }
    void dialogTemplate(size_t id, const xcTemplateRec& t) { put(dialogs, id, t); }
    // Writes the templates (after any chunks added to the writer) and opens the container.
    void openContainer() {
        // The tables are copied into the writer's container here, so templates must be set before
        // this call. A failed ASSERT leaves only this function; the calling test carries on.
        writer.xAddTable(xk_CHUNK_MAINSCREENS, mains);
        writer.xAddTable(xk_CHUNK_DIALOGS, dialogs);
        folder.makeFolders("DATA");
        ASSERT_TRUE(writer.xSave(folder.host("DATA/DRV3.RES")));
        gResFile.xSetFileName("DATA\\DRV3.RES");
        ASSERT_EQ(gResFile.xOpen(), 0);
    }
    // The cast holds because the factory makes TestControl objects only; a null result stays null.
    static TestControl* control(int32_t id) {
        return static_cast<TestControl*>(gDialogStack.xFindControl(id));
    }
    // The queued events for the top window, as "type a b", emptying the ring.
    static std::vector<std::string> takeEvents() {
        std::vector<std::string> out;
        // Each event is turned into text before the next one is fetched, so no pointer into the
        // ring is kept.
        while (xcEvent* ev = xGetNextEvent())
            out.push_back(std::to_string(ev->nType) + " " + std::to_string(ev->a) + " " +
                          std::to_string(ev->b));
        return out;
    }
    static uint8_t pixel(int x, int y) {
        // Rows are pitch bytes apart, which need not equal the width, with one byte per pixel.
        // There is no range check, so x and y must lie on the display.
        return platform::display().pixels()[y * platform::display().pitch() + x];
    }

private:
    // Grows the table to reach id and leaves zeroed records in the gap: id 3 in a new table gives
    // four records, with 1 and 2 blank. Using an id again replaces its record.
    static void put(std::vector<xcTemplateRec>& v, size_t id, const xcTemplateRec& t) {
        if (v.size() <= id) v.resize(id + 1);
        v[id] = t;
    }
};
