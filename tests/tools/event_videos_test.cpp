// The event videos the data compiler writes: every file the game can ask for is there, and our
// own Smacker reader plays each to its stated frame count at its size.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dialogs/video_milestones.h"
#include "platform/video_source.h"
#include "tests/support/temp_folder.h"
#include "tools/data/data_step.h"

namespace dv3data {
bool buildPalette(const DataContext& ctx);
bool buildEventVideos(const DataContext& ctx);
} // namespace dv3data

namespace {

TEST(EventVideos, EveryEventFileDecodesToItsFramesAndSize) {
    TempGameFolder folder;
    dv3data::DataContext ctx;
    ctx.source = std::string(DV3_SOURCE_DIR) + "/data";
    ctx.out = folder.root();
    ASSERT_TRUE(dv3data::buildPalette(ctx) && dv3data::buildEventVideos(ctx));
    int files = 0;
    for (int16_t number = 2; number <= 19; ++number)
        for (int32_t v = 0; v < 7; ++v) {
            const std::string name = eventVideoFile(number, [&](int32_t n) { return std::min(v, n - 1); });
            if (name.empty()) break;
            for (const auto& [prefix, w, h] : {std::tuple{"", 240, 160}, std::tuple{"lo_", 120, 80}}) {
                std::string error;
                auto src = platform::openSmkSource(folder.host(std::string("VIDEO/") + prefix + name), 640,
                                                   480, error);
                ASSERT_TRUE(src) << prefix << name << ": " << error;
                EXPECT_EQ(src->width(), w) << name;
                EXPECT_EQ(src->height(), h) << name;
                int frames = 0;
                while (src->nextFrame()) ++frames;
                EXPECT_EQ(frames, src->frameCount()) << prefix << name;
                EXPECT_GT(frames, 1) << prefix << name;
                ++files;
            }
        }
    EXPECT_GE(files, 2 * 16);
}

} // namespace
