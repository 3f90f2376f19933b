// The shield files as the choice reads them: the picture name bounded to the layer letter and seven
// characters, names made plain, and the side's current names selected.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "setup/shield_list.h"

namespace {

// Copies with the full field size, so a picture name as long as the field is stored without a
// closing zero. Shorter names are padded with zeros by strncpy.
ShieldFileRec shieldFile(uint8_t layer, const char* picture) {
    ShieldFileRec r{};
    r.nLayer = layer;
    std::strncpy(r.szPicture, picture, sizeof r.szPicture);
    return r;
}

// Each row gives a record, the size passed for it and the file name, then the expected result. The
// entry's name comes from the file name without its extension, the picture from the record behind
// a lower-case layer letter. In "..\\..\\x" the six dots and backslashes each turn into an
// underscore and x stays, giving "o______x".
TEST(ShieldFile, PictureAndNameAreBoundedAndPlain) {
    struct Case {
        const char* what;
        ShieldFileRec rec;
        size_t size;
        const char* file;
        bool read;
        int layer;
        const char* name;
        const char* picture;
    } cases[] = {
        {"a field", shieldFile(0, "RED"), 50, "BRED.SHI", true, 0, "BRED", "bRED"},
        {"a charge", shieldFile(2, "STAR"), 50, "CSTAR.SHI", true, 2, "CSTAR", "cSTAR"},
        {"48 characters of picture name", shieldFile(1, std::string(48, 'X').c_str()), 50, "OLONG.SHI", true,
         1, "OLONG", "oXXXXXXX"},
        {"a name that leaves the folder", shieldFile(1, "..\\..\\x"), 50, "..SHI", true, 1, "_", "o______x"},
        {"layer 3", shieldFile(3, "RED"), 50, "BAD.SHI", false, 0, "", ""},
        {"a short file", shieldFile(0, "RED"), 49, "SHORT.SHI", false, 0, "", ""},
    };
    for (const Case& c : cases) {
        int layer = 0;
        ShieldEntry e;
        EXPECT_EQ(parseShieldFile(&c.rec, c.size, c.file, layer, e), c.read) << c.what;
        // A refused record has no layer or entry to compare; the last three columns of such a row
        // are only fillers.
        if (!c.read) continue;
        EXPECT_EQ(layer, c.layer) << c.what;
        EXPECT_STREQ(e.szName, c.name) << c.what;
        EXPECT_STREQ(e.szPicture, c.picture) << c.what;
    }
    // Without its end in the file the picture name still ends in the entry.
    ShieldFileRec full;
    std::memset(&full, 'A', sizeof full);
    // The fill above also set the layer to 'A', which is 65 and would be refused, so a valid layer
    // is put back.
    full.nLayer = 0;
    int layer = 0;
    ShieldEntry e;
    ASSERT_TRUE(parseShieldFile(&full, sizeof full, std::string(40, 'N').append(".SHI").c_str(), layer, e));
    // The layer letter and seven characters make 8. The name below gets no letter added, so its 8
    // are the first of the forty N.
    EXPECT_EQ(std::strlen(e.szPicture), 8u);
    EXPECT_EQ(std::strlen(e.szName), 8u);
}

// Puts the same text in both fields, so the selection test does not depend on which of them is
// matched.
ShieldEntry entry(const char* name) {
    ShieldEntry e;
    std::strncpy(e.szName, name, sizeof e.szName - 1);
    std::strncpy(e.szPicture, name, sizeof e.szPicture - 1);
    return e;
}

// Three entries are visible at a time: a match at index 4 of five needs the list to begin at 2,
// while index 1 of two entries is in view from 0.
TEST(ShieldFile, TheSidesNamesAreSelectedAndShownFirst) {
    ShieldLists lists;
    lists.entries[0] = {entry("BRED"), entry("BBLUE"), entry("BGREEN"), entry("BGOLD"), entry("BBLACK")};
    lists.entries[1] = {ShieldEntry{}, entry("OCROSS"), entry("OBEND")};
    lists.entries[2] = {ShieldEntry{}, entry("CSTAR")};
    const char current[kShieldLayers][9] = {"bblack", "EMPTY", "CSTAR"};
    selectShieldEntries(lists, current);
    EXPECT_EQ(lists.selected[0], 4) << "matched without case";
    EXPECT_EQ(lists.first[0], 2) << "the last three shown";
    EXPECT_EQ(lists.selected[1], 0) << "EMPTY is the empty entry";
    EXPECT_EQ(lists.selected[2], 1);
    EXPECT_EQ(lists.first[2], 0);
    const char unknown[kShieldLayers][9] = {"NONE", "", "GONE"};
    // Runs on the same lists, so the earlier selections 4 and 1 must be replaced: a name that is
    // not found falls back to entry 0.
    selectShieldEntries(lists, unknown);
    EXPECT_EQ(lists.selected[0], 0);
    EXPECT_EQ(lists.selected[1], 0);
    EXPECT_EQ(lists.selected[2], 0);
}

} // namespace
