// Scripted input for end-to-end tests and the documentation's screenshots: the program run with
// "--input-script FILE" plays the file's commands as if a person gave them, one at a time, each
// once everything before it has been handled. Lines (# starts a comment):
//
//     wait-window ID [MS]   until the top window's control list is ID, or a window of that list
//                           has opened since the last line that was no wait (default 10000 ms)
//     wait-dialogs N [MS]   until N dialogs are open over the main screen
//     wait-main [MS]        until a main screen is open with no dialog over it
//     wait-state ID S [MS]  until control ID of the top window is in state S (0 normal, 2 disabled)
//     wait-label ID [MSms] TEXT
//                           until label ID of the top window reads TEXT (the rest of the line), or
//                           read it as a window closed since the last line that was no wait
//                           (default 10000 ms; "600000ms" waits longer)
//     press ID              a left click on the middle of control ID of the top window
//     rpress ID             the same with the right button
//     press-row ID ROW      a left click on row ROW (from 0) of list ID, which must be shown
//     click X Y             a left click at a screen point; rclick X Y the same with the right one
//     click-cell X Y        a left click on the middle of map cell (X, Y), which must be in view
//     wait-army X Y S [MS]  until armies of side S stand on map cell (X, Y)
//     wait-seen X Y [MS]    until map cell (X, Y) shows on the map: explored and out of the fog
//     key NAME|CODE         a key pressed and released (Return, Escape, Tab, Back, Up, Down, Left,
//                           Right, Home, End, Delete, F1-F12, or a virtual key number)
//     type TEXT             the characters of the rest of the line
//     close                 the window's close button
//     sleep MS
//     calendar T            the calendar time stands at T (seconds since 1970) from now on: the
//                           game's dice seeds and clock come out the same on every run
//     shot FILE             the screen as an 8-bit BMP (a path of this machine)
//     answer ID CONTROL...  from now on, whenever window ID comes on top, a left click on the first
//                           of its controls that is enabled (for windows the game opens by chance,
//                           as an offer)
//
// A wait that runs out, or a line the player could not have made, ends the program with exit code
// kScriptFailed after a line on the standard error. Without the option nothing of this runs.
// Without a window (the headless backend) the game runs on the virtual clock while a script plays:
// the milliseconds of sleep, of the waits and of the game's own pauses pass as soon as the game has
// nothing else to do. With a network session open a wait runs out only once its time has passed in
// real time as well: what another program does takes real time, however fast this one's clock runs
// while it idles.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class xcDialog;

inline constexpr int32_t kScriptFailed = 3;

class xcInputScript {
public:
    // False (with the reason in error) when the file cannot be read or a line is not understood.
    bool xLoad(const std::string& path, std::string& error);
    bool xActive() const { return nNext < lines.size() || bWaiting; }
    // Runs the next command when the program is idle (no input waiting, no event queued).
    void xStep();
    // Notes what the labels of a window about to close read (the dialog stack's closing hook).
    void xNoteClosing(xcDialog& window);

    struct Line {
        int nNumber = 0;
        std::string sCommand;
        std::vector<std::string> args;
        std::string sRest; // the text after the command, for type
    };

private:
    struct Answer {
        uint32_t nWindow = 0;
        std::vector<int32_t> controls;
    };
    bool xRun(const Line& line);
    bool xPress(int32_t id, bool right);
    bool xWaitDone(const Line& line);
    void xFail(const Line& line, const std::string& why);

    std::vector<Line> lines;
    std::vector<Answer> answers;
    size_t nNext = 0;
    bool bWaiting = false;
    uint32_t dwWaitStart = 0, dwWaitStartReal = 0;
    uint32_t dwOpenedAtAction = 0; // the dialog stack's count of windows opened before the last action
    // What the labels of the windows closed since the last action read as they closed.
    struct ClosedLabel {
        int32_t nId = 0;
        std::string sText;
    };
    std::vector<ClosedLabel> closedLabels;
    uint32_t dwNotBefore = 0;
};

extern xcInputScript gInputScript;
// The screen point of the middle of a map cell in the map view; false when the cell is not in view.
// Installed by the game; without it click-cell fails.
extern bool (*gScriptCellToScreen)(int32_t cellX, int32_t cellY, int32_t* x, int32_t* y);
// The side whose armies stand on a map cell, -1 none; installed by the game.
extern int32_t (*gScriptCellArmySide)(int32_t cellX, int32_t cellY);
// The map cell shows on this machine's map, explored and out of the fog; installed by the game.
extern bool (*gScriptCellSeen)(int32_t cellX, int32_t cellY);
// The option's value from the command line, "" when not given.
std::string xInputScriptOption(int argc, const char* const* argv);
