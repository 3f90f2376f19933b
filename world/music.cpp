#include "world/music.h"

#include <algorithm>
#include <iterator>

#include "engine/dice.h"
#include "engine/media_list.h"
#include "world/data_drive.h"
#include "world/preferences.h"

int32_t gMusicPlaying = 0;
uint16_t gMusicMood = 0;

namespace {

constexpr int32_t kMoodOneTracks[] = {7, 8, 9, 11, 13, 14, 15, 17, 16};
constexpr int32_t kMoodTwoTracks[] = {6, 10, 12, 16};

// The variant clamped to 0 .. count - 1, or a roll when it is negative. Which track plays is only for
// show: the roll comes from this machine's own generator, never the shared dice.
int pick(int16_t variant, int count) {
    if (variant < 0) return xCosmeticRandom(static_cast<uint16_t>(count));
    return std::min<int>(variant, count - 1);
}

template <size_t N>
int32_t fromTable(const int32_t (&table)[N], int16_t variant) {
    return table[pick(variant, static_cast<int>(N))];
}

// The media id of the mood's track under the switches, 0 for none.
int32_t chooseTrack(uint16_t mood, int16_t variant) {
    const bool second = gPrefs.byFlags & 0x01, music = gPrefs.byFlags & 0x02;
    switch (mood) {
    case 0:
        return music ? 1 : 0;
    case 1:
        return music ? fromTable(kMoodOneTracks, variant) : 0;
    case 2:
        return music ? fromTable(kMoodTwoTracks, variant) : 0;
    case 3:
        return music ? 18 : second ? 21 : 0;
    case 4:
        return music || second ? 22 : 0;
    case 5: {
        constexpr int32_t kTracks[] = {14, 6, 18};
        return music ? kTracks[std::clamp<int>(variant, 0, 2)] : 0;
    }
    case 6:
        return pick(variant, 2) == 1 ? 21 : 20;
    case 7:
        return music || second ? 20 : 0;
    case 8:
        return second ? 19 : 0;
    default:
        return 0;
    }
}

} // namespace

void playMusic(uint16_t mood, int16_t variant, bool force) {
    if (!gDataDriveReady) return;
    xcMediaItem* current = gMusicPlaying ? gMediaList.xFind(gMusicPlaying) : nullptr;
    if (current && current->bPlaying && mood == gMusicMood && !force) return;
    gMusicMood = mood;
    const int32_t id = chooseTrack(mood, variant);
    xcMediaItem* track = id ? gMediaList.xFind(id) : nullptr;
    if (!track) return;
    // Pieces of different kinds (MIDI, CD audio) would sound together: one music at a time.
    if (current && current != track && current->bPlaying) current->xStop();
    track->xPlay();
    gMusicPlaying = id;
}

void stopMusic() {
    if (!gDataDriveReady) return;
    if (gMusicPlaying)
        if (xcMediaItem* track = gMediaList.xFind(gMusicPlaying); track && track->bPlaying) track->xStop();
    gMusicPlaying = 0;
}
