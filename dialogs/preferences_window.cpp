/*
 * Edits the live gPrefs directly, with gPrefsBackup as the way back. preferencesOpen takes the
 * backup and fills the controls once; each event then writes its change straight into gPrefs, and
 * Cancel copies the backup over it. Changes only the host may make are guarded twice, by disabled
 * controls in preferencesOnRefresh and by isHost tests in the event handler.
 */
#include "dialogs/preferences_window.h"

#include <algorithm>

#include "dialogs/dialog_conventions.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "rules/combat_options_window.h"
#include "rules/preference_rules.h"
#include "world/data_drive.h"
#include "world/preferences.h"

namespace {

constexpr int32_t kCancel = 1, kCombat = 2, kOk = 14;
// Check boxes and their switches.
constexpr int32_t kPaced = 3, kBattleSounds = 4, kEventSounds = 5, kMoveSounds = 6, kVideos = 7, kMusic = 8,
                  kOccasionMusic = 9, kEdgeScroll = 23, kMapOption = 25;
constexpr int32_t kSpeed = 10; // radio buttons 10-13: speed 0-3
constexpr int32_t kSoundVolume = 15, kMusicVolume = 16;

// Check boxes of byFlags bits 0-5.
constexpr int32_t kFlagBox[6] = {kOccasionMusic, kMusic, kVideos, kBattleSounds, kMoveSounds, kEventSounds};

int flagBit(int32_t id) {
    for (int bit = 0; bit < 6; ++bit)
        if (kFlagBox[bit] == id) return bit;
    return -1;
}

// Points into gPrefs, so writing through the result changes the live preferences; null for an id
// that is not one of these switches.
uint8_t* switchByte(int32_t id) {
    switch (id) {
    case kPaced:
        return &gPrefs.bPacedAiTurns;
    case kEdgeScroll:
        return &gPrefs.bEdgeScroll;
    case kMapOption:
        return &gPrefs.bMapOption;
    default:
        return nullptr;
    }
}

// Player index 0 counts as the host.
bool isHost() {
    return xGetNetPlayerIndex() == 0;
}

// Only the first call fills the controls.
void preferencesShow(bool first) {
    if (!first) return;
    for (int bit = 0; bit < 6; ++bit) xSetCheck(kFlagBox[bit], (gPrefs.byFlags >> bit) & 1);
    xSelectRadio(kSpeed + prefSpeed(gPrefs));
    // Dereferenced without a test because each of these three ids has a case in switchByte.
    for (int32_t id : {kPaced, kEdgeScroll, kMapOption}) xSetCheck(id, *switchByte(id) ? 1 : 0);
    xSetSliderPos(kMusicVolume, gPrefs.nVolumeA);
    xSetSliderPos(kSoundVolume, gPrefs.nVolumeB);
}

int16_t preferencesOnEvent(const xcEvent& ev) {
    if (dialogStandardEvent(ev)) return 0;
    const int32_t id = ev.a;
    switch (ev.nType) {
    case xk_EV_ACTIVATED:
        if (id == kOk) {
            gDialogStack.xCloseDialog();
            // Applied before saving, so the choices hold for this session even when the file
            // cannot be written.
            applyPreferences(&gPrefs);
            savePreferences(); // a file that cannot be written is no error
        } else if (id == kCancel) {
            gDialogStack.xCloseDialog();
            // The backup must be back in gPrefs before it is applied, or the rejected values would
            // be applied again.
            gPrefs = gPrefsBackup;
            applyPreferences(&gPrefs);
        } else if (id == kCombat) {
            combatOptionsOpen();
        }
        break;
    case xk_EV_CHECKED:
        if (const int bit = flagBit(id); bit >= 0) {
            if (id == kVideos && !isHost()) break;
            // Changes one bit and keeps the rest: with flags 0x3F, clearing the videos box (bit 2)
            // gives 0x3B.
            gPrefs.byFlags =
                static_cast<uint8_t>(ev.b ? gPrefs.byFlags | (1 << bit) : gPrefs.byFlags & ~(1 << bit));
            if (id == kMusic) applyPreferences(&gPrefs);
        } else if (uint8_t* b = switchByte(id)) {
            if (id == kPaced && !isHost()) break;
            *b = ev.b ? 1 : 0;
            applyMapSwitches(gPrefs);
        }
        break;
    case xk_EV_RADIO:
        if (isHost() && id >= kSpeed && id < kSpeed + 4) {
            // Button 12 gives speed 2; the range test keeps the stored value within 0-3.
            setPrefSpeed(gPrefs, id - kSpeed);
            gDialogStack.xDrawDirty();
        }
        break;
    case xk_EV_SLIDER:
        if (id == kMusicVolume || id == kSoundVolume) {
            // Clamped before the narrowing cast, so a negative position becomes 0 instead of a
            // large unsigned index.
            const auto index = static_cast<uint16_t>(std::clamp<int32_t>(ev.b, 0, kPrefVolumeSteps - 1));
            (id == kMusicVolume ? gPrefs.nVolumeA : gPrefs.nVolumeB) = index;
            applyPreferences(&gPrefs);
        }
        break;
    default:
        break;
    }
    return 0;
}

// The two music boxes and the music volume depend on gDataDriveReady, while the sound volume is
// always available. Videos, paced turns and the four speed buttons follow isHost.
void preferencesOnRefresh() {
    const uint16_t drive = gDataDriveReady ? xk_STATE_NORMAL : xk_STATE_DISABLED;
    const uint16_t host = isHost() ? xk_STATE_NORMAL : xk_STATE_DISABLED;
    for (int32_t id :
         {kBattleSounds, kEventSounds, kMoveSounds, kEdgeScroll, kMapOption, kOk, kCancel, kCombat})
        xSetControlState(id, xk_STATE_NORMAL);
    for (int32_t id : {kOccasionMusic, kMusic}) xSetControlState(id, drive);
    xEnableSlider(kSoundVolume);
    if (gDataDriveReady)
        xEnableSlider(kMusicVolume);
    else
        xDisableSlider(kMusicVolume);
    for (int32_t id : {kVideos, kPaced, kSpeed, kSpeed + 1, kSpeed + 2, kSpeed + 3})
        xSetControlState(id, host);
    gDialogStack.xDrawDirty();
}

void preferencesOnHover(int32_t x, int32_t y, int32_t) {
    dialogStandardHover(x, y);
}

} // namespace

void preferencesOpen() {
    if (!canOpenDialog()) return;
    // Taken before the window opens, so Cancel has the untouched values to return to.
    gPrefsBackup = gPrefs;
    if (gDialogStack.xOpenDialog(kPreferencesWindow, preferencesOnEvent, preferencesOnRefresh,
                                 preferencesOnHover, dialogStandardNotify, nullptr, -1, -1, -1, false) != 0)
        return;
    preferencesShow(true);
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}
