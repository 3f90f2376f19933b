/*
 * Plays a text script as if its commands came from mouse and keyboard. xLoad checks and stores the
 * lines; after that the main loop calls xStep, which starts at most one new line per call through
 * xRun. Commands that act put events into the platform's input queue, so they take the same path
 * through the shell as a person's input. A wait is only armed by xRun, and later steps ask
 * xWaitDone until it holds or its time is up. A line that fails while running goes to xFail, which
 * drops the rest of the script and posts the quit.
 */
#include "shell/input_script.h"

#include "engine/anim_cursor.h"
#include "engine/application.h"
#include "engine/control_base.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/label.h"
#include "engine/list_control.h"
#include "engine/net_session.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/screen_mutex.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

xcInputScript gInputScript;
// These three stay null until installed, so callers test them first: without them click-cell fails
// at once, while wait-army and wait-seen run until their limit.
bool (*gScriptCellToScreen)(int32_t, int32_t, int32_t*, int32_t*) = nullptr;
int32_t (*gScriptCellArmySide)(int32_t, int32_t) = nullptr;
bool (*gScriptCellSeen)(int32_t, int32_t) = nullptr;

namespace {

// A click right after another one would be taken for a double click.
constexpr uint32_t kClickGapMs = 450;
constexpr uint32_t kDefaultWaitMs = 10000;
// Once this many are held, further labels are dropped until the next action empties the list.
constexpr size_t kClosedLabelsKept = 256;

// Takes the whole string or nothing: "12" gives 12, while "12ms" stops at the m and fails, and ""
// fails as well. out is written even on failure, and a minus sign is accepted, so ranges are the
// caller's business.
bool number(const std::string& s, long& out) {
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, 10);
    return !s.empty() && *end == 0;
}

// Tries the names, then F1 to F12, then a plain number. "F5" gives k::F1 + 4; "F13" is out of
// range there and, not being a number, is refused.
bool keyCode(const std::string& name, uint32_t& vk) {
    namespace k = platform::vk;
    static const std::map<std::string, uint32_t> names = {
        {"Return", k::Return}, {"Escape", k::Escape}, {"Tab", k::Tab},      {"Back", k::Back},
        {"Up", k::Up},         {"Down", k::Down},     {"Left", k::Left},    {"Right", k::Right},
        {"Home", k::Home},     {"End", k::End},       {"Delete", k::Delete}};
    if (auto it = names.find(name); it != names.end()) {
        vk = it->second;
        return true;
    }
    long n = 0;
    if (name.size() >= 2 && name[0] == 'F' && number(name.substr(1), n) && n >= 1 && n <= 12) {
        vk = k::F1 + static_cast<uint32_t>(n - 1);
        return true;
    }
    // The number is the virtual key itself, not a digit to type: "13" means key code 13.
    if (number(name, n) && n > 0 && n < 256) {
        vk = static_cast<uint32_t>(n);
        return true;
    }
    return false;
}

// Only queues the event; the main loop polls and handles it on a later pass, so nothing has
// happened yet when this returns.
void inject(platform::InputKind kind, int32_t x = 0, int32_t y = 0, uint32_t code = 0, uint32_t flags = 0) {
    platform::InputEvent ev;
    ev.kind = kind;
    ev.x = x;
    ev.y = y;
    ev.code = code;
    ev.flags = flags;
    platform::input().inject(ev);
}

// The move comes first so that the pointer is already at the point when the button goes down. The
// press carries its button's flag and the release carries none.
void clickAt(int32_t x, int32_t y, bool right) {
    using K = platform::InputKind;
    inject(K::MouseMove, x, y);
    inject(right ? K::RButtonDown : K::LButtonDown, x, y, 0,
           right ? platform::kMkRButton : platform::kMkLButton);
    inject(right ? K::RButtonUp : K::LButtonUp, x, y);
}

// The limit of a wait-label given as its second word, "600000ms"; false when that word is text.
bool labelLimit(const xcInputScript::Line& line, long& ms) {
    // The first word is the label's ID. "600000ms" gives 600000, but "ms" and "0ms" count as text;
    // ms is written only on success, so the caller's default survives.
    if (line.args.size() < 2) return false;
    const std::string& word = line.args[1];
    if (word.size() < 3 || word.compare(word.size() - 2, 2, "ms") != 0) return false;
    long n = 0;
    if (!number(word.substr(0, word.size() - 2), n) || n <= 0) return false;
    ms = n;
    return true;
}

// The smallest and largest number of words after the command, both inclusive.
struct Arity {
    size_t nMin, nMax;
};
// Only word counts are checked at load; a word that should be a number is looked at when its line
// runs. A new command needs an entry here and a branch in xRun, where a name without a branch
// falls through to the screenshot code.
const std::map<std::string, Arity> kCommands = {
    {"wait-window", {1, 2}}, {"wait-dialogs", {1, 2}}, {"wait-main", {0, 1}},  {"wait-state", {2, 3}},
    {"wait-army", {3, 4}},   {"press", {1, 1}},        {"press-row", {2, 2}},  {"rpress", {1, 1}},
    {"click", {2, 2}},       {"rclick", {2, 2}},       {"click-cell", {2, 2}}, {"key", {1, 1}},
    {"type", {0, 1000}},     {"close", {0, 0}},        {"sleep", {1, 1}},      {"shot", {1, 1}},
    {"calendar", {1, 1}},    {"answer", {2, 8}},       {"wait-seen", {2, 3}},  {"wait-label", {1, 1000}}};

} // namespace

// The first match wins, with the value as the next word or after "=". Given as the last word with
// nothing behind it, the option is passed over.
std::string xInputScriptOption(int argc, const char* const* argv) {
    const std::string opt = "--input-script";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == opt && i + 1 < argc) return argv[i + 1];
        if (a.rfind(opt + "=", 0) == 0) return a.substr(opt.size() + 1);
    }
    return "";
}

// An unreadable file leaves the loaded script untouched. A bad line stops the load with the lines
// before it already stored, so xActive is true even though the result is false.
bool xcInputScript::xLoad(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    lines.clear();
    answers.clear();
    closedLabels.clear();
    nNext = 0;
    bWaiting = false;
    // The lambda captures nothing and names gInputScript, so closing windows are noted there
    // whichever object did the loading.
    gDialogStack.pfnClosing = [](xcDialog& window) { gInputScript.xNoteClosing(window); };
    int n = 0;
    for (std::string text; std::getline(in, text);) {
        // Counted before blank and comment lines are skipped, so messages give the line's place in
        // the file.
        ++n;
        // getline strips only the newline; the carriage return of a CRLF file would otherwise end
        // up in typed text and label texts.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // A "#" in a line that starts with type is text to be typed. The check looks at the very
        // start of the line, and a wait-label text is cut at "#" like other lines.
        if (size_t hash = text.find('#'); hash != std::string::npos && text.rfind("type", 0) != 0)
            text.erase(hash);
        std::istringstream words(text);
        Line line;
        line.nNumber = n;
        if (!(words >> line.sCommand)) continue;
        for (std::string w; words >> w;) line.args.push_back(w);
        // sRest keeps the spacing that splitting into words loses. For "type  a b", with two
        // spaces, at is 4 and the rest starts at 5, giving " a b" with the second space kept.
        const size_t at = text.find(line.sCommand) + line.sCommand.size();
        line.sRest = at < text.size() ? text.substr(at + 1) : "";
        auto it = kCommands.find(line.sCommand);
        if (it == kCommands.end() || line.args.size() < it->second.nMin ||
            line.args.size() > it->second.nMax) {
            error = path;
            error += ":" + std::to_string(n) + ": '" + text + "' is not a script command";
            return false;
        }
        lines.push_back(line);
    }
    return true;
}

// line refers to an element of lines, so the message is printed before the clear destroys it, and
// callers must not touch line afterwards. Clearing also makes xActive false, which stops the
// stored answers too.
void xcInputScript::xFail(const Line& line, const std::string& why) {
    std::fprintf(stderr, "input script line %d (%s): %s\n", line.nNumber, line.sCommand.c_str(), why.c_str());
    lines.clear();
    nNext = 0;
    bWaiting = false;
    gVorn.xPostQuit(kScriptFailed);
}

// Works the words out afresh on each call and tests the condition once. False means either still
// waiting or already failed through xFail, so the caller must return without using line again.
bool xcInputScript::xWaitDone(const Line& line) {
    long want = 0, ms = kDefaultWaitMs;
    const bool main = line.sCommand == "wait-main", state = line.sCommand == "wait-state",
               army = line.sCommand == "wait-army", seen = line.sCommand == "wait-seen",
               label = line.sCommand == "wait-label";
    long wantState = 0, cellX = 0, cellY = 0;
    if (main) {
        if (!line.args.empty()) number(line.args[0], ms);
    } else if (seen) {
        number(line.args[0], cellX);
        number(line.args[1], cellY);
        if (line.args.size() > 2) number(line.args[2], ms);
    } else if (army) {
        number(line.args[0], cellX);
        number(line.args[1], cellY);
        number(line.args[2], want);
        if (line.args.size() > 3) number(line.args[3], ms);
    } else if (label) {
        number(line.args[0], want);
        labelLimit(line, ms);
    } else {
        number(line.args[0], want);
        if (state) number(line.args[1], wantState);
        // The limit sits behind the required words: "wait-window 12 500" has it second,
        // "wait-state 12 2 500" third.
        if (line.args.size() > (state ? 2u : 1u)) number(line.args.back(), ms);
    }
    // A control that is absent or of another type gives null, which counts as not yet rather than
    // as an error, since its window may still open.
    auto* control =
        state ? dynamic_cast<xcActiveControl*>(gDialogStack.xFindControl(static_cast<int32_t>(want)))
              : nullptr;
    const auto* shown =
        label ? dynamic_cast<xcLabel*>(gDialogStack.xFindControl(static_cast<int32_t>(want))) : nullptr;
    // The text starts one character after the last word used up. In "40 5000ms Ready now" that
    // word is "5000ms" at 3, so the text begins at 3 + 6 + 1 = 10: "Ready now". With no text left,
    // the wait is for an empty label.
    std::string wantText;
    if (label) {
        const std::string& last = labelLimit(line, ms) ? line.args[1] : line.args[0];
        const size_t lastAt = line.sRest.find(last, line.sRest.find(line.args[0]));
        const size_t textAt = lastAt + last.size() + 1;
        if (textAt < line.sRest.size()) wantText = line.sRest.substr(textAt);
    }
    auto readAsItClosed = [&] {
        for (const ClosedLabel& c : closedLabels)
            if (c.nId == want && c.sText == wantText) return true;
        return false;
    };
    const bool done =
        label  ? (shown && wantText == shown->szText) || readAsItClosed()
        : seen ? gScriptCellSeen && gScriptCellSeen(static_cast<int32_t>(cellX), static_cast<int32_t>(cellY))
        : army ? gScriptCellArmySide &&
                     gScriptCellArmySide(static_cast<int32_t>(cellX), static_cast<int32_t>(cellY)) == want
        : state ? control && control->nState == wantState
        : main  ? gDialogStack.bMainOpen && gDialogStack.nCount == 0
        // A window that came and went again while this program was busy has come all the same.
        : line.sCommand == "wait-window"
            ? gDialogStack.xGetCurrentId() == static_cast<uint32_t>(want) ||
                  gDialogStack.xOpenedSince(dwOpenedAtAction, static_cast<uint32_t>(want))
            : gDialogStack.nCount == want;
    // Tested before the limit, so a condition that holds at a late check still passes.
    if (done) return true;
    // Another program's part takes real time, whatever this one's clock says.
    const bool realToo = gNetTransport != nullptr;
    if (platform::msElapsed(platform::msClock(), dwWaitStart) >= static_cast<uint32_t>(ms) &&
        (!realToo ||
         platform::msElapsed(platform::msRealClock(), dwWaitStartReal) >= static_cast<uint32_t>(ms)))
        xFail(line, "still waiting after " + std::to_string(ms) + " ms; the top window is " +
                        std::to_string(gDialogStack.xGetCurrentId()) + " with " +
                        std::to_string(gDialogStack.nCount) + " dialogs" +
                        (control ? "; the control is in state " + std::to_string(control->nState) : "") +
                        (shown ? "; the label reads '" + std::string(shown->szText) + "'" : ""));
    return false;
}

// Starts one line. After a false result xFail has emptied lines, and line no longer refers to
// anything.
bool xcInputScript::xRun(const Line& line) {
    const std::string& c = line.sCommand;
    long a = 0, b = 0;
    // Nothing is tested here; both clocks start now and xStep makes the first test on a later
    // call.
    if (c == "wait-main" || c == "wait-state" || c == "wait-army" || c == "wait-seen" || c == "wait-label") {
        bWaiting = true;
        dwWaitStart = platform::msClock();
        dwWaitStartReal = platform::msRealClock();
        return true;
    }
    if (c == "wait-window" || c == "wait-dialogs" || c == "sleep") {
        if (!number(line.args[0], a)) {
            xFail(line, "needs a number");
            return false;
        }
        // A sleep only moves the time before which xStep starts nothing. It returns ahead of the
        // mark below, so windows opened before it still count for a following wait-window.
        if (c == "sleep") {
            dwNotBefore = platform::msClock() + static_cast<uint32_t>(a);
            return true;
        }
        bWaiting = true;
        dwWaitStart = platform::msClock();
        dwWaitStartReal = platform::msRealClock();
        return true;
    }
    // A window an input opens can come and go before the wait after it begins: the click gap
    // alone is longer than some windows stay.
    if (c != "shot" && c != "calendar" && c != "answer") {
        // Taken before any input is queued, so whatever the input opens or closes falls after the
        // mark.
        dwOpenedAtAction = gDialogStack.dwOpened;
        closedLabels.clear();
    }
    if (c == "press-row") {
        auto* list = number(line.args[0], a)
                         ? dynamic_cast<xcListBox*>(gDialogStack.xFindControl(static_cast<int32_t>(a)))
                         : nullptr;
        if (!list || !number(line.args[1], b) || b < 0 || b >= list->nCount) {
            xFail(line, "no list " + line.args[0] + " with a row " + line.args[1] + " on the top window");
            return false;
        }
        // With nTop 5 and 4 visible rows, rows 5 to 8 can be clicked; the script must scroll to
        // others first.
        if (b < list->nTop || b >= list->nTop + list->nVisibleRows) {
            xFail(line, "row " + line.args[1] + " is not shown");
            return false;
        }
        int32_t x = list->xLeft() + 8;
        // The middle of the row, in the window's own coordinates until xToScreen: top 100, nTop 5,
        // row 7 and height 16 give 100 + 1 + 32 + 8 = 141.
        int32_t y =
            list->xTop() + 1 + static_cast<int32_t>(b - list->nTop) * list->nRowHeight + list->nRowHeight / 2;
        gDialogStack.xToScreen(&x, &y);
        clickAt(x, y, false);
        dwNotBefore = platform::msClock() + kClickGapMs;
        return true;
    }
    if (c == "press" || c == "rpress") {
        if (!number(line.args[0], a) || !xPress(static_cast<int32_t>(a), c == "rpress")) {
            xFail(line, "no control " + line.args[0] + " on the top window " +
                            std::to_string(gDialogStack.xGetCurrentId()));
            return false;
        }
        return true;
    }
    // "answer 7 3 4" means window 7 with controls 3 and 4, tried in that order. It is stored only
    // once every word has proved a number.
    if (c == "answer") {
        Answer answer;
        for (size_t i = 0; i < line.args.size(); ++i) {
            if (!number(line.args[i], a)) {
                xFail(line, "needs numbers");
                return false;
            }
            if (i == 0)
                answer.nWindow = static_cast<uint32_t>(a);
            else
                answer.controls.push_back(static_cast<int32_t>(a));
        }
        answers.push_back(answer);
        return true;
    }
    if (c == "click" || c == "rclick") {
        if (!number(line.args[0], a) || !number(line.args[1], b)) {
            xFail(line, "needs two numbers");
            return false;
        }
        clickAt(static_cast<int32_t>(a), static_cast<int32_t>(b), c == "rclick");
        dwNotBefore = platform::msClock() + kClickGapMs;
        return true;
    }
    // The hook fills in a screen point, so unlike a control's position it needs no xToScreen.
    if (c == "click-cell") {
        int32_t x = 0, y = 0;
        if (!number(line.args[0], a) || !number(line.args[1], b) || !gScriptCellToScreen ||
            !gScriptCellToScreen(static_cast<int32_t>(a), static_cast<int32_t>(b), &x, &y)) {
            xFail(line, "no map cell " + line.args[0] + "," + line.args[1] + " in view");
            return false;
        }
        clickAt(x, y, false);
        dwNotBefore = platform::msClock() + kClickGapMs;
        return true;
    }
    if (c == "calendar") {
        if (!number(line.args[0], a) || a <= 0) {
            xFail(line, "needs a time above 0");
            return false;
        }
        platform::setFixedCalendarTime(static_cast<std::time_t>(a));
        return true;
    }
    if (c == "key") {
        uint32_t vk = 0;
        if (!keyCode(line.args[0], vk)) {
            xFail(line, "no key " + line.args[0]);
            return false;
        }
        // Keys and text set no click gap: the next line may run once these events are handled.
        inject(platform::InputKind::KeyDown, 0, 0, vk);
        if (uint32_t ch = platform::controlCharacter(vk, false)) inject(platform::InputKind::Char, 0, 0, ch);
        inject(platform::InputKind::KeyUp, 0, 0, vk);
        return true;
    }
    // Sends characters only, without key presses, each converted from the script's UTF-8 to its
    // Windows-1252 code.
    if (c == "type") {
        std::deque<uint32_t> chars;
        platform::utf8ToWindows1252(line.sRest.c_str(), chars);
        for (uint32_t ch : chars) inject(platform::InputKind::Char, 0, 0, ch);
        return true;
    }
    if (c == "close") {
        inject(platform::InputKind::Quit);
        return true;
    }
    // shot
    if (gAnimCursor) gAnimCursor->xHide();
    // The cursor is hidden to keep it out of the picture, and comes back before a failure is
    // reported.
    bool saved;
    {
        xcScreenMutexLock lock(gScreenMutex);
        saved = platform::display().saveScreenshot(line.args[0]);
    }
    if (gAnimCursor) gAnimCursor->xShow();
    if (!saved) xFail(line, "cannot write " + line.args[0]);
    return saved;
}

bool xcInputScript::xPress(int32_t id, bool right) {
    xcControl* control = gDialogStack.xFindControl(id);
    if (!control) return false;
    // x1 and x2 may come in either order, so the larger is taken as the right edge: left 20 and
    // right 60 give 40.
    int32_t x = (control->xLeft() + std::max(control->x1, control->x2)) / 2;
    int32_t y = (control->xTop() + std::max(control->y1, control->y2)) / 2;
    gDialogStack.xToScreen(&x, &y);
    clickAt(x, y, right);
    // At 450 ms this outlasts the view's 400 ms double-click span.
    dwNotBefore = platform::msClock() + kClickGapMs;
    return true;
}

// The text is copied into a string because a later wait-label may ask for it when the label itself
// is gone.
void xcInputScript::xNoteClosing(xcDialog& window) {
    if (!xActive()) return;
    window.xForEach([&](xcControl* control) {
        const auto* label = dynamic_cast<const xcLabel*>(control);
        if (!label || closedLabels.size() >= kClosedLabelsKept) return;
        closedLabels.push_back({label->nId, label->szText});
    });
}

// Order matters: queued events and the quiet time hold everything back, then answers go first,
// then the pending wait, then the next line. A wait that is met lets the following line run in the
// same call.
void xcInputScript::xStep() {
    if (!xActive()) return;
    if (gEventRing.xQueued() != 0 || !platform::msReached(platform::msClock(), dwNotBefore)) {
        // A wait runs out on its own clock, also while the program takes no events (its window in
        // the background dispatches none): a script that cannot go on ends, never hangs.
        if (bWaiting) xWaitDone(lines[nNext - 1]);
        return;
    }
    // A window the game opens by chance gets its answer whenever it comes on top.
    for (const Answer& answer : answers) {
        // Looked at before the wait, so an unexpected window cannot block it. If none of its
        // controls is shown and enabled, the script goes on as usual.
        if (gDialogStack.xGetCurrentId() != answer.nWindow) continue;
        for (int32_t id : answer.controls) {
            const auto* c = dynamic_cast<const xcActiveControl*>(gDialogStack.xFindControl(id));
            if (c && c->bShown && c->nState != xk_STATE_DISABLED && xPress(id, false)) return;
        }
    }
    if (bWaiting) {
        if (!xWaitDone(lines[nNext - 1])) return;
        bWaiting = false;
    }
    if (nNext >= lines.size()) return;
    // nNext moves on before the line runs, which is why a pending wait is lines[nNext - 1] and why
    // xFail's reset to 0 stands.
    xRun(lines[nNext++]);
}
