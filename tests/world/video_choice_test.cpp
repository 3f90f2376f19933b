// VIDEO.INI: how this machine plays videos.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/temp_folder.h"
#include "world/video_choice.h"

namespace {

TEST(VideoChoiceTest, TheFirstCharacterOfTheFirstLineDecides) {
    struct Case {
        std::optional<std::string> file;
        int16_t expected;
    };
    // A missing file and an empty one differ: full against none. An empty first line or a leading
    // space also gives full, as neither is skipped, and in "1\n0\n" the second line does not
    // count.
    const Case cases[] = {
        {std::nullopt, kVideoFull}, {"0\r\n", kVideoNone},  {"1\r\n", kVideoLow},
        {"2", kVideoFull},          {" 0\r\n", kVideoFull}, {"", kVideoNone},
        {"\r\n", kVideoFull},       {"0", kVideoNone},      {"1\n0\n", kVideoLow},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps the previous VIDEO.INI out of the no-file case.
        TempGameFolder folder;
        if (c.file) folder.write("VIDEO.INI", *c.file);
        EXPECT_EQ(readVideoIni(), c.expected) << (c.file ? "'" + *c.file + "'" : "no file");
    }
}

} // namespace
