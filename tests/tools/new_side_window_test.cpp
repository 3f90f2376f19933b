// The new side dialog (80) and the side profiles it lists and writes, over the built game folder.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "dialogs/new_side.h"
#include "engine/control_calls.h"
#include "engine/file.h"
#include "tests/tools/popup_screen_fixture.h"

namespace {

// The tests work on real files in the game folder's PGS directory, and the dialog's effects are
// read back from g.
class NewSideWindow : public PopupScreen {
protected:
    static bool onTop(int32_t list) { return gDialogStack.xGetCurrentId() == static_cast<uint32_t>(list); }
    std::filesystem::path pgs(const char* file) {
        return std::filesystem::path(folder.root()) / "PGS" / file;
    }
};

TEST_F(NewSideWindow, ANewProfileHoldsTheStandardTypesByteForByte) {
    const SideProfileBytes p = defaultSideProfile("Hill Folk");
    // Each entry is a byte offset and the bytes expected there, low byte first: {96, 0, 0, 0} at 4
    // is a 32-bit 96. The last entry covers bytes 12 and 13, right up to the name at 14.
    const struct {
        size_t at;
        std::vector<uint8_t> bytes;
    } fields[] = {{0, {8, 0}}, {2, {1}},      {3, {1}},    {4, {96, 0, 0, 0}},
                  {8, {2, 0}}, {10, {10, 0}}, {12, {0, 0}}};
    for (const auto& f : fields)
        EXPECT_EQ(std::vector<uint8_t>(p.begin() + f.at, p.begin() + f.at + f.bytes.size()), f.bytes) << f.at;
    EXPECT_STREQ(reinterpret_cast<const char*>(p.data() + 14), "Hill Folk");
    // The name fills 32 bytes, 14 to 45. Twenty type names follow in 9 bytes each, eight
    // characters and a terminating zero, so number 19 starts at 46 + 171 = 217 and the table ends
    // at 226.
    EXPECT_STREQ(reinterpret_cast<const char*>(p.data() + 46), "SCOUTS");
    EXPECT_STREQ(reinterpret_cast<const char*>(p.data() + 46 + 9 * 15), "GREATSHP");
    EXPECT_STREQ(reinterpret_cast<const char*>(p.data() + 46 + 9 * 19), "WIZARD");
    EXPECT_EQ(p[226], 0);
    // Every type it names is in the game folder.
    for (int i = 0; i < 20; ++i) {
        const std::string type = reinterpret_cast<const char*>(p.data() + 46 + 9 * i);
        // The first sixteen names are armies and the last four heroes: entry 15 is looked up as
        // ARMY/GREATSHP.ARM, entry 19 as HERO/WIZARD.HER.
        const char* folderName = i < 16 ? "ARMY" : "HERO";
        const char* ext = i < 16 ? ".ARM" : ".HER";
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder.root()) / folderName / (type + ext)))
            << type;
    }
}

TEST_F(NewSideWindow, NamesBecomePlainFilesAndOnlyWholeProfilesAreListed) {
    EXPECT_FALSE(createSideProfile("   ")) << "a name of spaces creates nothing";
    // Both dots and the backslash become underscores in the file name only. The profile keeps the
    // name as typed, which is why the list below shows "..\Hill Folk".
    ASSERT_TRUE(createSideProfile("..\\Hill Folk"));
    // This is where the file would land if "..\" were followed out of PGS.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder.root()) / "Hill Folk.PGS"));
    EXPECT_TRUE(std::filesystem::exists(pgs("___Hill Folk.PGS"))) << "kept inside its folder";
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the profiles are listed. Being shorter than a profile, it must not appear.
    std::ofstream(pgs("SHORT.PGS"), std::ios::binary) << "too short";
    SideProfileBytes odd = defaultSideProfile("");
    // All 32 bytes of the name are filled, so no zero ends it before the first type name at 46.
    // The list must stop at 32 characters and not run on into "SCOUTS".
    std::memset(odd.data() + 14, 'A', 32); // a name without its end
    std::ofstream(pgs("ODD.PGS"), std::ios::binary)
        .write(reinterpret_cast<const char*>(odd.data()), odd.size());
    std::vector<std::string> names;
    for (const SideProfileRow& r : listSideProfiles()) names.push_back(r.sName);
    // Sorted so that the comparison does not depend on the order in which the profiles are listed.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"..\\Hill Folk", std::string(32, 'A'), "Standard Host",
                                        "The Ashen Host", "The Conclave's Wards", "The Greywood Kindreds",
                                        "The Hosts of Durnhalt", "The Jarls' Hosts", "The Khans' Riders",
                                        "The League's Companies", "The Tides of the Reef"}));
}

TEST_F(NewSideWindow, OkSendsOnlyWhatChangedAndTheChosenProfile) {
    const std::string before = g.Side[0].szName;
    std::strcpy(g.szPictureSet[0], "Standard Host");
    // Stays -1 if the profile is not listed. That equals an empty selection, so the check that
    // button 10 is enabled also shows that a row was really found.
    int32_t standard = -1;
    const std::vector<SideProfileRow> rows = listSideProfiles();
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].sName == "Standard Host") standard = static_cast<int32_t>(i);
    newSideOpen(0);
    ASSERT_TRUE(onTop(kNewSideList));
    EXPECT_EQ(xGetListSelection(7), standard) << "the side's picture set is chosen";
    EXPECT_TRUE(enabled(10));
    EXPECT_TRUE(enabled(13));
    shot("new_side.bmp");
    event(xk_EV_ACTIVATED, 10);
    EXPECT_EQ(gDialogStack.xGetCurrentId(), 681u) << "Edit opens the chosen profile in the side designer";
    // Closing the designer uncovers the new side dialog, which stayed open beneath it.
    gDialogStack.xCloseDialog();
    ASSERT_TRUE(onTop(kNewSideList));
    // With no profile chosen and the name untouched, OK has nothing to send.
    xSetListSelection(7, -1);
    event(xk_EV_ACTIVATED, 2);
    EXPECT_FALSE(onTop(kNewSideList));
    EXPECT_EQ(g.Side[0].szName, before) << "nothing changed, nothing sent";

    // Emptied so that "Standard Host" found here after OK can only have come from the profile
    // chosen in the dialog.
    std::strcpy(g.szPictureSet[0], "");
    newSideOpen(0);
    xSetEditText(5, "Hill Folk");
    xSetListSelection(7, standard);
    event(xk_EV_ACTIVATED, 2);
    EXPECT_STREQ(g.Side[0].szName, "Hill Folk");
    EXPECT_STREQ(g.szPictureSet[0], "Standard Host");
    // Hero class 3 is the profile's last type name, number 16 + 3 = 19.
    EXPECT_STREQ(g.Side[0].szHeroClass[3], "WIZARD");

    newSideOpen(0);
    xSetListSelection(7, standard);
    event(xk_EV_ACTIVATED, 13);
    EXPECT_FALSE(std::filesystem::exists(pgs("STANDARD.PGS"))) << "deleted without asking";
    EXPECT_EQ(xGetListSelection(7), -1);
    EXPECT_FALSE(enabled(10)) << "no profile chosen to edit";
}

} // namespace
