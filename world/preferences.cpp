/*
 * Holds the settings in gPrefs and moves them as one whole record between memory and the
 * preferences file. Loading builds a local record from the defaults, the file and the volume
 * clamp, and only then replaces gPrefs. Saving writes gPrefs as it stands.
 */
#include "world/preferences.h"

#include <algorithm>
#include <cstring>

#include "engine/file.h"
#include "world/scenario_load_services.h"

namespace {

constexpr const char* kPrefsFile = "DATA\\PREF.DAT";

} // namespace

PrefsRec gPrefs = defaultPreferences();
PrefsRec gPrefsBackup = defaultPreferences();

const uint16_t kCdVolumeTable[kPrefVolumeSteps] = {0,     8192,  10240, 12288, 16384, 20480, 24576, 28672,
                                                   32768, 36864, 40960, 45056, 49152, 53248, 57344, 61440};
const int16_t kSoundVolumeTable[kPrefVolumeSteps] = {-10000, -8000, -6000, -5000, -4000, -3000, -2600, -2300,
                                                     -2000,  -1600, -1250, -1000, -800,  -500,  -200,  0};

PrefsRec defaultPreferences() {
    PrefsRec p{};
    // Sets bits 0-5 (63); setPrefSpeed keeps them and puts 2 into bits 6-7, adding 128 for 191.
    p.byFlags = 0x3F;
    setPrefSpeed(p, 2);
    p.nVolumeA = 6;
    p.nVolumeB = 9;
    p.bPacedAiTurns = p.bEdgeScroll = p.bMapOption = 1;
    std::fill(std::begin(p.byMapFilter), std::end(p.byMapFilter), 1);
    std::fill(std::begin(p.byLogFilter), std::end(p.byLogFilter), 1);
    return p;
}

void loadPreferences() {
    PrefsRec p = defaultPreferences();
    xcFile file(kPrefsFile, xcFile::kRead, 0);
    if (file.xOpen(kPrefsFile, xcFile::kRead, 0)) {
        // Read into a separate record, so that a short read of, say, 10 bytes leaves the defaults
        // in p untouched.
        PrefsRec read;
        if (file.xRead(&read, sizeof read) == sizeof read) p = read;
        file.xClose();
    }
    // The indexes pick table entries: a damaged file must not reach past them.
    p.nVolumeA = std::min<uint16_t>(p.nVolumeA, kPrefVolumeSteps - 1);
    p.nVolumeB = std::min<uint16_t>(p.nVolumeB, kPrefVolumeSteps - 1);
    gPrefs = p;
    // The service takes no argument, so gPrefs must be set before it runs; an unset service is
    // skipped.
    if (gScenarioLoadServices.applyStoredPreferences) gScenarioLoadServices.applyStoredPreferences();
}

bool savePreferences() {
    return xWriteFileAtomic(kPrefsFile, 0, &gPrefs, sizeof gPrefs);
}
