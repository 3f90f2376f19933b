// The sound effects the data compiler synthesises: every catalogue entry of
// data/media/sound_effects.txt is a media item of the game folder's catalogue whose WAV loads whole
// at start-up, and the game's lookup of a media id finds it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/digi.h"
#include "engine/media_list.h"
#include "engine/path_prefix.h"
#include "engine/res_file.h"
#include "engine/sound_channels.h"
#include "platform/audio_device.h"
#include "platform/file_system.h"
#include "platform/sound_file.h"
#include "tools/data/source_parser.h"
#include "tools/data/track_mastering.h"
#include "world/file_folders.h"
#include "world/preferences.h"
#include "world/sound_items.h"

namespace {

std::string field(const dv3data::SourceRecord& r, const char* key) {
    for (const auto& f : r.fields)
        if (f.key == key) return f.value;
    return {};
}

} // namespace

TEST(SoundEffectsData, EveryEntryIsASmallWavItsLookupFinds) {
    dv3data::SourceFile file;
    const std::filesystem::path data = std::filesystem::path(DV3_SOURCE_DIR) / "data";
    ASSERT_TRUE(dv3data::readSourceFile(data, data / "media" / "sound_effects.txt", file));
    ASSERT_GE(file.records.size(), 29u);

    platform::setWorkingFolder(DV3_GAME_DIR);
    installFileFolders();
    platform::selectAudioBackend(platform::AudioBackend::Null);
    gSoundChannels = xcSoundChannels{};
    gResFile.xSetFileName("DATA\\DRV3.RES");
    ASSERT_EQ(gResFile.xOpen(), 0);
    ASSERT_EQ(gMediaList.xInit(), 0);
    for (const dv3data::SourceRecord& r : file.records) {
        const int32_t id = std::stoi(r.id);
        xcDigi* item = findSoundItem(id);
        ASSERT_NE(item, nullptr) << "media " << id;
        EXPECT_EQ(item->szName, field(r, "name")) << "media " << id;
        EXPECT_EQ(item->nLocation, std::stoul(field(r, "location"))) << "media " << id;
        EXPECT_EQ(item->bPreload, field(r, "preload") == "1" ? 1u : 0u) << "media " << id;
        EXPECT_EQ(item->bLoop, field(r, "loop") == "1" ? 1u : 0u) << "media " << id;
        if (field(r, "sound") == "none") continue;
        EXPECT_TRUE(item->bOpen && !item->bStreamed) << "media " << id << " loads whole at start-up";
        EXPECT_GT(item->nBufferSize, 1000u) << "media " << id;
    }
    EXPECT_EQ(findSoundItem(44), nullptr);
    EXPECT_EQ(findSoundItem(1), nullptr) << "the main menu's music is no sound";
    gMediaList.xFree();
    gResFile.xClose();
    platform::audio().close();
    gSoundChannels = xcSoundChannels{};
    xSetPathCallback(nullptr);
    platform::setWorkingFolder("");
}

namespace {

// The loudness of a sound file of the game folder, in dB of full scale.
double loudnessOf(const std::filesystem::path& file) {
    std::vector<float> frames;
    uint32_t rate = 0;
    std::string error;
    EXPECT_TRUE(platform::readSoundFile(file.string(), frames, rate, error)) << error;
    return dv3data::measureTrack(frames, rate).loudness;
}

} // namespace

// At the default volumes a battle is heard over the music: its blows and falls above the disc's
// tracks, its din (8 dB under the other effects) no quieter than them by more than a little.
TEST(SoundEffectsData, AtTheDefaultVolumesTheBattleIsHeardOverTheMusic) {
    const std::filesystem::path game = DV3_GAME_DIR;
    const PrefsRec defaults = defaultPreferences();
    const double master = kSoundVolumeTable[defaults.nVolumeB] / 100.0;
    const double music = loudnessOf(game / "DISC" / "TRACK04.OGG") +
                         20 * std::log10(kCdVolumeTable[defaults.nVolumeA] / 65536.0);
    struct Case {
        const char* file;
        double offset; // the effect's own volume, dB
        double over;   // at least this far above the music
    };
    const Case cases[] = {
        {"ATTHIT", 0, 4},  {"DEFHIT", 0, 4},   {"ATTDIES", 0, 4},  {"DEFDIES", 0, 4},
        {"MISSILE", 0, 4}, {"ASSASSIN", 0, 4}, {"BATTLE", -8, -3},
    };
    for (const Case& c : cases) {
        const double level = loudnessOf(game / "FX" / (std::string(c.file) + ".WAV")) + master + c.offset;
        EXPECT_GT(level, music + c.over) << c.file << " at " << level << " dB, the music at " << music;
    }
}
