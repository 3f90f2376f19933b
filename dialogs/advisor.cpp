/*
 * Judges an attack on a map cell by running a ten-trial battle estimate and turning the number of
 * wins into a sentence. The phrases come from a file named after the current side, and the same
 * base name selects the portrait. advisorOpen reads the phrases before it touches the portrait or
 * the window, so a side without a valid file changes nothing on screen. The estimate runs once the
 * window is open, and the event, refresh and paint handlers then serve the window.
 */
#include "dialogs/advisor.h"

#include <algorithm>
#include <cstring>

#include "dialogs/dialog_conventions.h"
#include "dialogs/framed_pictures.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/dice.h"
#include "engine/event.h"
#include "rules/battle_resolution.h"
#include "rules/war_window_kit.h"
#include "world/file_folders.h"
#include "world/file_names.h"
#include "world/file_record_io.h"
#include "world/game_state.h"

namespace {

enum : int32_t { kPortrait = 2, kClose = 3, kSentence = 4 };
constexpr int32_t kPortraitBitmap = 89, kPortraitPicture = 98;
constexpr int16_t kTrials = 10;

int band(int16_t wins) {
    // 0 wins give band 0, 1-4 band 1, 5-9 band 2 and 10 band 3.
    return wins <= 0 ? 0 : wins < 5 ? 1 : wins < kTrials ? 2 : 3;
}

// A plain file name from the side's base name (scenario data).
std::string baseName(int16_t side) {
    // The extra zero byte ends the name even when the field is filled to its last character.
    char name[sizeof g.Side[0].szBase + 1] = {};
    std::memcpy(name, g.Side[side].szBase, sizeof g.Side[side].szBase);
    sanitiseFileName(name, sizeof name);
    return name;
}

// The estimate rolls the dice ten battles long on this machine alone: the shared seed is put back
// after, so the next roll of the game is the same on every machine.
int16_t estimateKeepingDice(int16_t side, int16_t x, int16_t y) {
    const uint32_t seed = xGetRandomSeed();
    const int16_t wins = estimateWinChance(side, x, y);
    xSetRandomSeed(seed);
    return std::clamp<int16_t>(wins, 0, kTrials);
}

int16_t advisorOnEvent(const xcEvent& ev) {
    if (warWindowStandardEvent(ev)) return 0;
    if (ev.nType == xk_EV_ACTIVATED && ev.a == kClose) gDialogStack.xCloseDialog();
    return 0;
}

void advisorOnRefresh() {
    xSetControlState(kClose, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void advisorOnPaint(int32_t id, int32_t x, int32_t y, int32_t) {
    if (id == kPortrait) drawFramedPicture(kPortraitPicture, x, y);
}

} // namespace

bool readAdvisorPhrases(int16_t side, AdvisorPhrases& out) {
    if (side < 0 || side >= kPlayingSides) return false;
    const std::string name = baseName(side) + ".AVR";
    xcFile file;
    if (!file.xOpen(name.c_str(), xcFile::kRead, FILE_KIND_ADVISOR)) return false;
    char extra = 0;
    // The attempt to read one more byte must return 0; this is how a file longer than the record
    // is refused.
    const bool whole = readRecord(file, out) && file.xRead(&extra, 1) == 0;
    file.xClose();
    if (!whole) return false;
    for (auto& phrase : out.szPhrase) phrase[kAdvisorPhraseSize - 1] = 0;
    return true;
}

std::string advisorSentence(const AdvisorPhrases& phrases, int16_t wins) {
    wins = std::clamp<int16_t>(wins, 0, kTrials);
    const int b = band(wins);
    std::string sentence = phrases.szPhrase[b];
    // Middles start at phrase 4 and closings at 8. With 7 wins the band is 2 and the sentence
    // joins phrases 2, 6 and 15; with 5 wins it joins just 2 and 13.
    if (wins != 5) sentence += std::string(" ") + phrases.szPhrase[4 + b];
    sentence += std::string(" ") + phrases.szPhrase[8 + wins];
    return sentence;
}

void advisorOpen(int16_t x, int16_t y) {
    const int16_t side = g.nCurSide;
    static AdvisorPhrases phrases;
    if (!canOpenDialog() || !readAdvisorPhrases(side, phrases)) return;
    xSetBitmapFile(kPortraitBitmap, baseName(side).c_str(), FILE_KIND_ADVISOR);
    xLoadBitmap(kPortraitBitmap);
    if (gDialogStack.xOpenDialog(kAdvisorWindow, advisorOnEvent, advisorOnRefresh, warWindowHover,
                                 warWindowNotify, advisorOnPaint, -1, -1, -1, false) != 0)
        return;
    xSetTextBoxText(kSentence, advisorSentence(phrases, estimateKeepingDice(side, x, y)).c_str());
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}
