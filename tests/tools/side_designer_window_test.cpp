// The side designer (81) over the built game folder: the offered lists, the slots a profile names,
// the points as the player changes the design, and OK only within the limit.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "dialogs/list_pick.h"
#include "dialogs/side_designer.h"
#include "engine/control_calls.h"
#include "engine/slider.h"
#include "setup/side_profile.h"
#include "tests/tools/popup_screen_fixture.h"

namespace {

// The slots of a group have consecutive ids, so a test adds the slot's index: kSpecialLabel + 1 is
// 18, the label of the second special slot.
enum : int32_t { kOk = 2, kTotal = 16, kSpecialLabel = 17, kHeroLabel = 28, kGoldSlider = 43 };
enum : int32_t { kManaNone = 44, kManaWhite = 45, kManaMaxSlider = 53, kFirstSpecialButton = 63 };
constexpr int32_t kDesignerList = 681, kListPickList = 182;

// Profiles go to and from the PGS folder as the raw bytes of SideProfileRec, so a test can prepare
// a file before the window opens and check what OK wrote after it closes.
class SideDesignerWindow : public PopupScreen {
protected:
    static bool onTop(int32_t list) { return gDialogStack.xGetCurrentId() == static_cast<uint32_t>(list); }
    std::filesystem::path pgs(const char* file) {
        return std::filesystem::path(folder.root()) / "PGS" / file;
    }
    // The record starts zeroed, so a missing or short file reports no error here and leaves zeros
    // in whatever was not read.
    SideProfileRec read(const char* file) {
        SideProfileRec p{};
        std::ifstream(pgs(file), std::ios::binary).read(reinterpret_cast<char*>(&p), sizeof p);
        return p;
    }
    void write(const char* file, const SideProfileRec& p) {
        // The temporary stream closes at the end of the statement, so the whole record is in the
        // file before a window loads it.
        std::ofstream(pgs(file), std::ios::binary).write(reinterpret_cast<const char*>(&p), sizeof p);
    }
    // False also when the id is missing or belongs to another kind of control, so a false answer
    // proves a disabled slider only if the same id answers true at another moment.
    static bool sliderOn(int32_t id) {
        const auto* s = dynamic_cast<const xcSlider*>(gDialogStack.xFindControl(id));
        return s && s->bEnabled;
    }
    static void send(int16_t type, int32_t a, int32_t b) {
        xcEvent ev;
        ev.xSet(type, a, b, 0, 0, 0, 0);
        gDialogStack.xSendEvent(ev);
    }
};

TEST_F(SideDesignerWindow, TheListsComeFromTheTypeFilesAndTheSlotsFromTheProfile) {
    SideProfileRec p = read("ASHEN.PGS");
    std::strcpy(p.szStandard[7], "gone");     // a type no longer there
    std::strcpy(p.szStandard[0], "ashmilit"); // names match whatever their case
    write("ASHEN.PGS", p);
    SideDesignWork w;
    ASSERT_TRUE(loadSideDesigner("PGS\\ASHEN.PGS", w));
    for (const TypeChoiceRec& ship : w.ships)
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder.root()) / "ARMY" /
                                            (std::string(ship.szFile) + ".SHP")))
            << ship.szFile;
    EXPECT_FALSE(w.ships.empty());
    for (size_t i = 1; i < w.armies.size(); ++i)
        EXPECT_LE(std::strcmp(w.armies[i - 1].szName, w.armies[i].szName), 0) << "sorted by name";
    // An index of -1 marks a slot whose type was not found. The assertion stops the test before
    // the cast to size_t would turn that into a huge index.
    ASSERT_GE(w.standard[0], 0);
    EXPECT_STREQ(w.armies[static_cast<size_t>(w.standard[0])].szFile, "ASHMILIT");
    EXPECT_EQ(w.standard[7], -1);
    ASSERT_GE(w.extra, 0);
    EXPECT_STREQ(w.ships[static_cast<size_t>(w.extra)].szFile, "ASHGALEY");
    ASSERT_GE(w.hero[0], 0);
    // The expected cost is 30 * 8 = 240.
    EXPECT_EQ(w.heroes[static_cast<size_t>(w.hero[0])].nCost, 30 * 8) << "second level's experience x 8";

    sideDesignerOpen("PGS\\ASHEN.PGS");
    ASSERT_TRUE(onTop(kDesignerList));
    EXPECT_EQ(label(6), "1. Ember Militia (1)");
    // Labels 6 to 13 are the eight standard slots. The last one names the missing type "gone", so
    // only its number is left.
    EXPECT_EQ(label(13), "8.");
    shot("side_designer.bmp");
    // Closed here so that the check at the end can tell that the short profile opened no designer;
    // this one would still be on top.
    gDialogStack.xCloseDialog();

    EXPECT_FALSE(loadSideDesigner("PGS\\NONE.PGS", w));
    std::ofstream(pgs("SHORT.PGS"), std::ios::binary) << "short";
    EXPECT_FALSE(loadSideDesigner("PGS\\SHORT.PGS", w)) << "only a whole profile loads";
    sideDesignerOpen("PGS\\SHORT.PGS");
    EXPECT_FALSE(onTop(kDesignerList));
}

// A design of types, mana and gold: exactly 1000 points saves, 1001 does not; the penalty of an
// empty special slot shows; mana kind 0 clears the mana and disables its sliders.
TEST_F(SideDesignerWindow, PointsFollowTheDesignAndOkKeepsToTheLimit) {
    SideProfileRec p{};
    p.nStackMax = 4;
    std::strcpy(p.szProfile, "Lean Host");
    write("LEAN.PGS", p);
    sideDesignerOpen("PGS\\LEAN.PGS");
    ASSERT_TRUE(onTop(kDesignerList));
    EXPECT_EQ(label(kTotal), "35 / 1000") << "mana kind 0 alone";
    EXPECT_EQ(label(kHeroLabel), "1.");
    EXPECT_FALSE(sliderOn(kManaMaxSlider));
    // Each unit of gold costs one point: 965 and the 35 of mana kind 0 make exactly 1000, and 966
    // goes one over.
    send(xk_EV_SLIDER, kGoldSlider, 965);
    EXPECT_EQ(label(kTotal), "1000 / 1000");
    EXPECT_TRUE(enabled(kOk));
    send(xk_EV_SLIDER, kGoldSlider, 966);
    EXPECT_EQ(label(kTotal), "1001 / 1000");
    EXPECT_FALSE(enabled(kOk));
    // The event is sent although the button is disabled, so this tests that the window itself
    // stays open, not just how the button looks.
    event(xk_EV_ACTIVATED, kOk);
    EXPECT_TRUE(onTop(kDesignerList)) << "a design over the limit does not save";
    // Gold of 900 plus 35 makes 935, which leaves 65 points for the choices that follow; OK must
    // be within the limit at the end.
    send(xk_EV_SLIDER, kGoldSlider, 900);

    // A special type in slot 0 leaves two empty slots at the penalty of 25 each.
    event(xk_EV_ACTIVATED, kFirstSpecialButton);
    ASSERT_TRUE(onTop(kListPickList));
    shot("list_pick.bmp");
    // The row is selected in the list itself, then the event reports it to the dialog. Activating
    // control 1 then takes the choice and brings the designer back on top.
    xSetListSelection(2, 0);
    send(xk_EV_LISTSELECT, 2, 0);
    event(xk_EV_ACTIVATED, 1);
    ASSERT_TRUE(onTop(kDesignerList));
    EXPECT_EQ(label(kSpecialLabel + 1), "2. *Penalty* (25)");
    EXPECT_EQ(label(kSpecialLabel + 2), "3. *Penalty* (25)");

    // Switching to white and back shows that the slider follows the mana kind both ways, and
    // leaves the design at kind 0 before OK.
    send(xk_EV_RADIO, kManaWhite, 1);
    EXPECT_TRUE(sliderOn(kManaMaxSlider));
    send(xk_EV_RADIO, kManaNone, 1);
    EXPECT_FALSE(sliderOn(kManaMaxSlider));
    event(xk_EV_ACTIVATED, kOk);
    EXPECT_FALSE(onTop(kDesignerList));
    // Read back from the file, not from the window, so the checks cover what OK really saved,
    // including the profile name that nothing here changed.
    const SideProfileRec saved = read("LEAN.PGS");
    EXPECT_EQ(saved.nGold, 900u);
    EXPECT_NE(saved.szSpecial[0][0], 0) << "the chosen type by its file name";
    EXPECT_STREQ(saved.szProfile, "Lean Host");
}

} // namespace
