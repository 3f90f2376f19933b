// The sound effects the data compiler synthesises: every catalogue entry of
// data/media/sound_effects.txt is a WAV in its folder that loads whole, and the game's lookup of a
// media id finds the same entry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/digi.h"
#include "engine/path_prefix.h"
#include "engine/sound_channels.h"
#include "platform/audio_device.h"
#include "tests/support/temp_folder.h"
#include "tools/data/compiler_steps.h"
#include "tools/data/source_parser.h"
#include "world/file_folders.h"
#include "world/sound_items.h"

namespace {

bool runStep(const char* name, const std::filesystem::path& out) {
    dv3data::DataContext ctx;
    ctx.source = std::filesystem::path(DV3_SOURCE_DIR) / "data";
    ctx.out = out;
    for (const dv3data::NamedStep& step : dv3data::compilerSteps())
        if (std::strcmp(step.name, name) == 0) return step.run(ctx);
    return false;
}

std::string field(const dv3data::SourceRecord& r, const char* key) {
    for (const auto& f : r.fields)
        if (f.key == key) return f.value;
    return {};
}

} // namespace

TEST(SoundEffectsData, EveryEntryIsASmallWavItsLookupFinds) {
    TempGameFolder dir;
    ASSERT_TRUE(runStep("sound effects", dir.root()));
    dv3data::SourceFile file;
    const std::filesystem::path data = std::filesystem::path(DV3_SOURCE_DIR) / "data";
    ASSERT_TRUE(dv3data::readSourceFile(data, data / "media" / "sound_effects.txt", file));
    ASSERT_GE(file.records.size(), 29u);

    installFileFolders();
    platform::selectAudioBackend(platform::AudioBackend::Null);
    gSoundChannels = xcSoundChannels{};
    ASSERT_EQ(gSoundChannels.xOpen(), 0);
    for (const dv3data::SourceRecord& r : file.records) {
        const int32_t id = std::stoi(r.id);
        xcDigi* item = findSoundItem(id);
        ASSERT_NE(item, nullptr) << "media " << id;
        EXPECT_EQ(item->szName, field(r, "name")) << "media " << id;
        EXPECT_EQ(item->nLocation, std::stoul(field(r, "location"))) << "media " << id;
        EXPECT_EQ(item->bPreload, field(r, "preload") == "1") << "media " << id;
        EXPECT_EQ(item->bLoop, field(r, "loop") == "1") << "media " << id;
        if (field(r, "sound") == "none") continue;
        ASSERT_EQ(item->xLoadWav(true), 0) << "media " << id;
        EXPECT_TRUE(item->bOpen && !item->bStreamed && item->bPreload) << "media " << id << " loads whole";
        EXPECT_GT(item->nBufferSize, 1000u) << "media " << id;
        item->xClose();
    }
    EXPECT_EQ(findSoundItem(44), nullptr);
    platform::audio().close();
    gSoundChannels = xcSoundChannels{};
    xSetPathCallback(nullptr);
}
