#pragma once
// What the world's records and files ask of the folders built on them (the windows, the map screen,
// the computer player, the set-up, the network): those folders install their functions here at
// start-up (installWorldServices, setup/world_services.h). An entry left empty does nothing, or
// what is noted at it, so the world also works on its own, headless, as its tests run it.

#include <cstdint>

struct WorldServices {
    // Windows. A message box (called through worldMessageBox: empty, the debug log has the line), a
    // confirmation box (its callback gets the answer), a tip window.
    void (*messageBox)(const char* title, const char* text) = nullptr;
    void (*confirmBox)(const char* title, const char* line1, const char* line2, const char* line3,
                       const char* line4, void (*answered)(int16_t), int16_t answerOnNo,
                       int16_t modal) = nullptr;
    void (*tipWindow)(const char* title, const char* fileName) = nullptr;
    void (*ruinDiscovered)(int16_t ruin, const char* text) = nullptr;
    // The progress window of a load.
    void (*progressBegin)(const char* title) = nullptr;
    void (*progressSet)(const char* text, int16_t percent) = nullptr;
    void (*progressAdvance)(int16_t amount) = nullptr;
    void (*progressEnd)() = nullptr;

    // The map screen. A line over the map for tenths of a second; the event log's new line; the
    // status bar drawn again (whole: full 1); the selected stack at (x, y) kept in view, followed
    // after a delay or at once.
    void (*postMapMessage)(const char* text, int16_t tenths) = nullptr;
    void (*deferArmyLossNotice)(int16_t side, int16_t count, int16_t x, int16_t y) = nullptr;
    void (*logEvent)(int16_t type, int16_t side, int16_t value, const char* text, int16_t x,
                     int16_t y) = nullptr;
    void (*updateStatusBar)(int16_t full) = nullptr;
    void (*redrawStatusBar)() = nullptr;
    void (*keepStackInView)(int16_t x, int16_t y, bool delayed) = nullptr;
    void (*followMove)(int16_t side, int16_t x, int16_t y) = nullptr;
    void (*stopMoveAll)() = nullptr;
    void (*discardMoveUndo)() = nullptr;
    void (*playSoundEffect)(int16_t effect, int16_t army) = nullptr;
    // The main screen's views laid out in these rectangles (x, y, width, height). Empty: true.
    bool (*placeViews)(const int16_t* map, const int16_t* strategic, const int16_t* status) = nullptr;
    void (*openMainScreen)(int16_t resume) = nullptr;
    void (*prepareStrategicImages)(bool large) = nullptr;
    void (*suspendTurnTimer)() = nullptr;
    // A loaded game brought up on the screen (its kind, whether its pictures are bound again, the
    // turn time it had left). False when the main screen could not be laid out. Empty: true.
    bool (*showLoadedGame)(uint16_t kind, bool rebind, uint32_t remainingMs) = nullptr;

    // State of a new or loaded game the folders above keep or compute: the side's shield, the
    // cells each side has explored, the kill counts, the narrator's milestones, the army type order.
    void (*composeSideShield)(int16_t side) = nullptr;
    void (*initExploration)() = nullptr;
    void (*clearKillCounts)() = nullptr;
    void (*resetVideoMilestones)() = nullptr;
    void (*initArmyTypeOrder)(int16_t side) = nullptr;
    // The computer player: its records and city graph reset (rebuild, clear); its diplomacy of a
    // new game; its stacks.
    void (*aiReset)(uint16_t rebuild, uint16_t clear) = nullptr;
    void (*aiInitDiplomacy)() = nullptr;
    // Whether the army is a member of the computer side's grade-A stack. Empty: false.
    bool (*aiIsInAGradeStack)(int16_t army) = nullptr;
    // Campaigns: the kept heroes placed at the person's capital, their items, the army bonuses.
    // Empty: none, false and true.
    void (*placeCampaignHeroes)() = nullptr;
    bool (*restoreCampaignHeroItem)(int16_t item) = nullptr;
    bool (*applyCampaignArmyBonuses)() = nullptr;
    // The network and e-mail games: the game's name into the save header, the e-mail counters of
    // a side (which 0 or 1; empty: 0), a loaded e-mail turn's password and counters, the game-over
    // window's figures.
    void (*applyNetGameName)() = nullptr;
    uint16_t (*readEmailCounter)(const char* game, uint32_t number, int16_t side, int16_t which) = nullptr;
    void (*emailTurnLoaded)() = nullptr;
    void (*gameOverUpdate)() = nullptr;
};

extern WorldServices gWorldServices;

// The message box, or the line in the debug log where no window can show it.
void worldMessageBox(const char* title, const char* text);

// Calls of the entries whose fallback is to do nothing.
template <typename F, typename... Args>
void callWorldService(F* f, Args... args) {
    if (f) f(args...);
}
