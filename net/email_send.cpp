/*
 * Tells the player whom to mail the turn file to and where it lies, once in a text file and once
 * in a window. pbemSendOpen cleans the name first and uses it for both, so the paths shown agree
 * with the text file's name. The text file is written before the window is tried and is therefore
 * attempted even when no window can open. OK leads back to the main menu.
 */
#include "net/email_send.h"

#include "dialogs/dialog_conventions.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/text_format.h"
#include "engine/text_table.h"
#include "net/mail_text_file.h"
#include "setup/main_menu.h"
#include "world/file_names.h"
#include "world/file_record_io.h"
#include "world/game_state.h"

namespace {

enum : int32_t { kOk = 2, kPlayer = 5, kAddress = 6, kTurnFile = 8, kInstructions = 10 };
constexpr uint16_t kInstructionTexts = 148;

// A missing text becomes an empty one, because the callers build a std::string from the result and
// a null pointer must not reach it.
const char* text(uint16_t variant) {
    const char* t = gTextTable.xGetString(kInstructionTexts, variant);
    return t ? t : "";
}

std::string shownPath(const char* name, const char* extension) {
    return xFormatString("EMail \\ %s%s", {name, extension});
}

void refresh() {
    xSetControlState(kOk, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void onHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y, false);
}

} // namespace

std::vector<std::string> mailInstructionLines(int16_t side, const char* name) {
    // An invalid side leaves the player and address lines blank, so the list keeps its 11 lines.
    // The FieldText temporaries live until the whole list is built, long enough for their
    // characters to be copied.
    const bool known = side >= 0 && side < kPlayingSides;
    return {text(0),
            "",
            text(1),
            text(2),
            "",
            known ? FieldText(g.szPlayerName[side]).c_str() : "",
            known ? FieldText(g.szEmailAddr[side]).c_str() : "",
            "",
            text(3),
            "",
            shownPath(name, ".EML")};
}

void pbemSendOpen(int16_t side, const char* name) {
    char clean[40] = {};
    copyText(clean, name);
    sanitiseFileName(clean, sizeof clean);
    writeMailTextFile(("EMAIL\\" + std::string(clean) + ".TXT").c_str(), mailInstructionLines(side, clean));
    if (!canOpenDialog()) return;
    if (gDialogStack.xOpenDialog(kPbemSendWindow, pbemSendOnEvent, refresh, onHover, dialogStandardNotify,
                                 nullptr, -1, -1, -1, false) != 0)
        return;
    const bool known = side >= 0 && side < kPlayingSides;
    xSetLabelText(kPlayer, known ? FieldText(g.szPlayerName[side]).c_str() : "");
    xSetLabelText(kAddress, known ? FieldText(g.szEmailAddr[side]).c_str() : "");
    xSetLabelText(kTurnFile, shownPath(clean, ".EML").c_str());
    xSetLabelText(kInstructions, shownPath(clean, ".TXT").c_str());
    refresh();
}

// OK is handled completely here and not passed on to the standard handling; the window closes
// before the menu opens.
int16_t pbemSendOnEvent(const xcEvent& ev) {
    if (ev.nType == xk_EV_ACTIVATED && ev.a == kOk) {
        gDialogStack.xCloseDialog();
        mainMenuOpen();
        return 0;
    }
    dialogStandardEvent(ev);
    return 0;
}
