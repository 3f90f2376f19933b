// The save game and fight order windows on the headless screen.
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/event_log.h"
#include "dialogs/event_log_options.h"
#include "dialogs/fight_order.h"
#include "dialogs/save_dialog.h"
#include "dialogs/unit_info.h"
#include "engine/check_box.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/net_session.h"
#include "rules/dispatcher.h"
#include "tests/dialogs/dialog_window_fixture.h"
#include "world/game_file_error.h"
#include "world/game_state.h"
#include "world/preferences.h"
#include "world/save_header.h"

namespace {

// Builds the bytes of a save file with the game name at offset 0, where the save list looks for
// it. Copying strlen bytes leaves the terminator to the zero fill, so a name that fills its field
// completely runs on without one.
std::string saveWithGame(const char* game, size_t size = sizeof(SaveHeaderRec)) {
    std::string bytes(size, '\0');
    std::memcpy(bytes.data(), game, std::min(std::strlen(game), size));
    return bytes;
}

// 0xFFFF stands for an id that is not in the window or is not an active control, so a control that
// has gone missing does not pass for a disabled one.
uint16_t stateOf(int32_t id) {
    auto* c = dynamic_cast<xcActiveControl*>(gDialogStack.xFindControl(id));
    return c ? c->nState : 0xFFFF;
}

// Reads list control 2 from the top and stops at the first empty text, so a blank row would hide
// the rows after it. The limit of 20 ends the loop even if no empty text is returned.
std::vector<std::string> rows() {
    std::vector<std::string> out;
    for (int r = 0; r < 20; ++r) {
        const std::string text = xGetListItemText(2, r);
        if (text.empty()) break;
        out.push_back(text);
    }
    return out;
}

// Goes through the dialog stack as real input does, so the window on top handles the event and may
// be closed or covered when this returns.
void send(int16_t type, int32_t a, int32_t b = 0, int32_t c = 0, int32_t d = 0) {
    xcEvent ev;
    ev.xSet(type, a, b, c, d, 0, 0);
    gDialogStack.xSendEvent(ev);
}

// Fixture for windows that read and write globals: the save header, the game state and the message
// handler are set up before a test and put back after it.
class PlayWindows : public DialogWindowTest {
protected:
    void SetUp() override {
        DialogWindowTest::SetUp();
        // The windows take the starting name and the folder from this header, so a name or mode
        // left by an earlier test would change what they list.
        std::memset(&gSaveHeader, 0, sizeof gSaveHeader);
        gNet.pfnMessageHandler = dispatchGameMessage; // a game of one: messages handled at once
    }
    void TearDown() override {
        // The windows go first, while the header and game state they show are still whole. The
        // base class is torn down last, the reverse of SetUp.
        gDialogStack.xCloseAll();
        std::memset(&gSaveHeader, 0, sizeof gSaveHeader);
        resetGameState();
        gNet.pfnMessageHandler = nullptr;
        DialogWindowTest::TearDown();
    }
    // Fills edit control 5 and then sends the change event that typing would cause; the window
    // updates its buttons in answer to that event.
    void typeName(const char* name) {
        xSetEditText(5, name);
        send(xk_EV_EDITCHANGED, 5);
    }
};

TEST_F(PlayWindows, TheSaveListShowsHeaderNamesOnlyWhenTheyMatchTheFile) {
    // The header and file names differ in case alone, which counts as a match, and the row then
    // takes the header's spelling.
    folder.write("SAVES/MyGame.SAV", saveWithGame("MYGAME"));
    // This header names another game, so the row falls back to the file's own name.
    folder.write("SAVES/autumn.SAV", saveWithGame("Something else"));
    folder.write("SAVES/Broken.SAV", saveWithGame("Broken", 40));               // no whole header
    folder.write("SAVES/Wild.SAV", saveWithGame(std::string(32, 'W').c_str())); // unterminated
    // The list is read from the one folder that goes with the header's mode, so this file must not
    // appear.
    folder.write("NETSAVES/Other.SAV", saveWithGame("Other"));
    std::strcpy(gSaveHeader.szGame, "Kaldmere");
    saveGameOpen(0);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 144u);
    // The order ignores case: by plain character codes "autumn" would come last. Broken is left
    // out entirely because its 40 bytes end before the header does, while Wild is kept under its
    // file name.
    EXPECT_EQ(rows(), (std::vector<std::string>{"autumn", "MYGAME", "Wild"}));
    char field[40] = {};
    xGetEditText(5, field, sizeof field);
    EXPECT_STREQ(field, "Kaldmere");
    EXPECT_EQ(stateOf(6), xk_STATE_NORMAL);
    EXPECT_EQ(stateOf(8), xk_STATE_DISABLED) << "no row chosen: nothing to delete";

    // Setting the selection marks the row; the event with the row number in its second value tells
    // the window about it. Row 1 is MYGAME.
    xSetListSelection(2, 1);
    send(xk_EV_LISTSELECT, 2, 1);
    EXPECT_STREQ(gSaveNameBuffer, "MYGAME");
    EXPECT_EQ(stateOf(8), xk_STATE_NORMAL);
    // An empty name disables Delete as well as Save, although the row in the list was chosen a
    // moment ago.
    typeName("");
    EXPECT_EQ(stateOf(6), xk_STATE_DISABLED);
    EXPECT_EQ(stateOf(8), xk_STATE_DISABLED);
    // The press is sent although the button is disabled, so the window has to withstand the event
    // itself and not just look disabled.
    send(xk_EV_ACTIVATED, 6);
    EXPECT_EQ(gDialogStack.xGetCurrentId(), 144u) << "Save with no name does nothing";
    send(xk_EV_ACTIVATED, 7);
    EXPECT_NE(gDialogStack.xGetCurrentId(), 144u);
}

// Each case writes the files that the deletion must take and files of the same name elsewhere that
// must survive it, so a deletion in the wrong folder fails on both counts.
TEST_F(PlayWindows, DeleteRemovesTheChosenRowsFilesOfTheGamesKind) {
    const struct {
        uint16_t mode;
        std::vector<std::string> files, kept;
    } cases[] = {
        {SAVE_MODE_SINGLE, {"SAVES/Gone.SAV"}, {"NETSAVES/Gone.SAV", "EMAIL/Gone.EML"}},
        {SAVE_MODE_CAMPAIGN, {"SAVES/Gone.SAV"}, {"NETSAVES/Gone.SAV"}},
        {SAVE_MODE_NETWORK, {"NETSAVES/Gone.SAV"}, {"SAVES/Gone.SAV"}},
        {SAVE_MODE_EMAIL, {"EMAIL/Gone.EML", "EMAIL/Gone.TXT"}, {"SAVES/Gone.SAV", "Gone.SAV"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        for (const auto& f : c.files) folder.write(f, saveWithGame("Gone"));
        for (const auto& f : c.kept) folder.write(f, saveWithGame("Gone"));
        // Must be set before the window opens, since the mode decides which folder is listed and
        // which files a deletion removes.
        gSaveHeader.nMode = c.mode;
        saveGameOpen(0);
        // One row, although up to four files named Gone exist: the other folders are not listed,
        // and the EML and TXT files of an e-mail game count as one save.
        ASSERT_EQ(rows(), (std::vector<std::string>{"Gone"}));
        xSetListSelection(2, 0);
        send(xk_EV_LISTSELECT, 2, 0);
        send(xk_EV_ACTIVATED, 8);
        // The window stays open after a deletion and its list is filled again, so the row must be
        // gone without reopening.
        EXPECT_TRUE(rows().empty());
        for (const auto& f : c.files) EXPECT_FALSE(folder.exists(f)) << f;
        for (const auto& f : c.kept) EXPECT_TRUE(folder.exists(f)) << f;
        send(xk_EV_ACTIVATED, 7);
        // Clears the survivors so that the next case starts from empty folders. The path is turned
        // into a host path because std::filesystem works outside the game's own file layer.
        for (const auto& f : c.kept) std::filesystem::remove(folder.host(f));
    }
    gSaveHeader.nMode = 9; // a mode with no folder lists nothing
    // A save is present, so the empty list comes from the mode and not from an empty folder.
    folder.write("SAVES/Gone.SAV", saveWithGame("Gone"));
    saveGameOpen(0);
    EXPECT_TRUE(rows().empty());
}

// The slash and the dot each become an underscore, so "a/b.c" gives the game name "a_b_c". The
// extension is added after that, which keeps its own dot; an unchanged slash would have pointed
// into a subfolder.
TEST_F(PlayWindows, SavingCleansTheTypedNameAndSavesUnderIt) {
    // The folder has to exist before the save is written, as the window is not expected to create
    // it.
    folder.makeFolders("SAVES");
    saveGameOpen(1);
    typeName("a/b.c");
    EXPECT_EQ(stateOf(6), xk_STATE_NORMAL);
    send(xk_EV_ACTIVATED, 6);
    EXPECT_NE(gDialogStack.xGetCurrentId(), 144u);
    // A save also updates the header in memory: the cleaned name, the file name made from it and
    // the saved flag.
    EXPECT_STREQ(gSaveHeader.szGame, "a_b_c");
    EXPECT_STREQ(gSaveHeader.szFile, "a_b_c.SAV");
    EXPECT_EQ(gSaveHeader.bSaved, 1);
    EXPECT_TRUE(folder.exists("SAVES/a_b_c.SAV")) << lastGameFileError();
}

// The twins keep their switches in the preferences, bytes 8-10 the map's and 11-12 the log's, and
// save them on closing.
TEST_F(PlayWindows, TheDisplayOptionsSetTheirPreferenceBytesAndSaveThemOnClosing) {
    folder.makeFolders("DATA");
    // The preferences are global and outlive the test, so a copy is held here and put back at the
    // end.
    const PrefsRec kept = gPrefs;
    // The filter pointers point into gPrefs itself. Assigning a whole record to gPrefs later
    // changes the bytes they see but leaves the pointers valid.
    const struct {
        void (*open)(int32_t, int32_t);
        uint32_t list;
        uint8_t* filters;
        int boxes;
        size_t offset;
    } windows[] = {{mapDisplayOptionsOpen, 217, gPrefs.byMapFilter, 3, 8},
                   {eventLogOptionsOpen, 218, gPrefs.byLogFilter, 2, 11}};
    // Gives -1 when the control is missing or is no check box, which equals neither the checked
    // nor the unchecked value.
    const auto checked = [](int32_t id) {
        auto* c = dynamic_cast<xcCheckBox*>(gDialogStack.xFindControl(id));
        return c ? c->xGetChecked() : -1;
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.list);
        gPrefs = defaultPreferences();
        // With the middle byte cleared and the others at their default of 1, a box tied to the
        // wrong byte shows the wrong state. It must be done before opening, when the boxes take
        // their values.
        w.filters[1] = 0;
        w.open(300, 200);
        ASSERT_EQ(gDialogStack.xGetCurrentId(), w.list);
        for (int i = 0; i < w.boxes; ++i) {
            // Box ids start at 3, so box 3 + i shows filter byte i.
            EXPECT_EQ(stateOf(3 + i), xk_STATE_NORMAL);
            EXPECT_EQ(checked(3 + i), i != 1) << "box " << 3 + i << " shows its byte";
        }
        // The second value is the new state of the box. Both boxes are turned against their
        // starting values, 1 to 0 and 0 to 1, so neither check below can pass without a change.
        send(xk_EV_CHECKED, 3, 0);
        send(xk_EV_CHECKED, 4, 1);
        EXPECT_EQ(w.filters[0], 0);
        EXPECT_EQ(w.filters[1], 1);
        send(xk_EV_ACTIVATED, 2);
        EXPECT_NE(gDialogStack.xGetCurrentId(), w.list);
        const std::string saved = folder.read("DATA/PREF.DAT");
        // Stops the test on a short file before the bytes are indexed. For the map's window bytes
        // 8 and 9 are then read, for the log's 11 and 12.
        ASSERT_EQ(saved.size(), sizeof(PrefsRec));
        EXPECT_EQ(saved[w.offset], 0);
        EXPECT_EQ(saved[w.offset + 1], 1);
    }
    gPrefs = kept;
}

// Side 0 with types in slots 0, 2, 3 and 5 (production time, strength, hits), ordered 5, 0, 3, 2.
class FightOrderTest : public PlayWindows {
protected:
    void SetUp() override {
        PlayWindows::SetUp();
        // Empties the type slots first, so that those not named in the table below have no file
        // and stay out of the list.
        resetGameState();
        const struct {
            int slot, turns, strength, hits;
            uint16_t order;
        } types[] = {{0, 2, 4, 2, 1}, {2, 1, 3, 1, 3}, {3, 2, 4, 2, 2}, {5, 3, 6, 2, 0}};
        for (const auto& t : types) {
            ArmyTypeRec& r = g.ArmyType[0][t.slot];
            // A file name is what makes a slot count as a type in use; the figures alone would not
            // list it.
            std::strcpy(r.szFile, "UNIT");
            r.nTurns = static_cast<uint8_t>(t.turns);
            r.nStrength = static_cast<uint8_t>(t.strength);
            r.nHits = static_cast<uint8_t>(t.hits);
            g.Side[0].nArmyOrder[t.slot] = t.order;
        }
        // Position 0 is also held by slot 5, so a list that took in slot 7 would show a clash at
        // its head.
        g.Side[0].nArmyOrder[7] = 0; // no file: never listed
        g.Side[0].bInGame = g.Side[0].bAlive = 1;
        g.Side[0].nController = kControllerPerson;
    }
    // Copies nCount entries and leaves out the unused tail, so lists of different lengths compare
    // properly.
    static std::vector<int> slots(const FightOrderList& l) {
        return std::vector<int>(l.nSlot, l.nSlot + l.nCount);
    }
};

// One list is carried through the whole test, each step starting where the last ended. nSelected
// holds a position in the list, not a slot number, and -1 means that nothing is selected.
TEST_F(FightOrderTest, PressesSwapTwoDeselectTheSameAndSelectAfterAMove) {
    FightOrderList l = fightOrderList(0);
    EXPECT_EQ(slots(l), (std::vector<int>{5, 0, 3, 2}));
    // Four types fill positions 0 to 3; the first position after them holds the marker for no
    // slot.
    EXPECT_EQ(l.nSlot[4], kNoFightSlot);
    fightOrderPress(l, 0);
    fightOrderPress(l, 0);
    EXPECT_EQ(l.nSelected, -1) << "the same position twice deselects";
    // Positions 1 and 3 hold slots 0 and 2. The second press swaps them, giving 5, 2, 3, 0, and
    // clears the selection.
    fightOrderPress(l, 1);
    fightOrderPress(l, 3);
    EXPECT_EQ(slots(l), (std::vector<int>{5, 2, 3, 0}));
    EXPECT_EQ(l.nSelected, -1);
    fightOrderPress(l, 0);
    // Swaps slot 5 with its right neighbour, and the selection follows it from position 0 to 1, so
    // repeated moves carry the same type along.
    fightOrderMove(l, 1);
    EXPECT_EQ(slots(l), (std::vector<int>{2, 5, 3, 0}));
    EXPECT_EQ(l.nSelected, 1);
    // Position 1 is still selected here, so without the memory of the move this press would swap
    // and give 2, 0, 3, 5.
    fightOrderPress(l, 3);
    EXPECT_EQ(slots(l), (std::vector<int>{2, 5, 3, 0})) << "after a move a press selects";
    EXPECT_EQ(l.nSelected, 3);
    fightOrderMove(l, 1); // already last
    EXPECT_EQ(l.nSelected, 3);
    // Slot 0 goes from position 3 to 2 and the selection goes with it.
    fightOrderMove(l, -1);
    EXPECT_EQ(slots(l), (std::vector<int>{2, 5, 0, 3}));
    // With four types the positions end at 3, so this press is ignored and the selection stays at
    // 2.
    fightOrderPress(l, 4); // past the count
    EXPECT_EQ(l.nSelected, 2);
}

TEST_F(FightOrderTest, TheSortIsStableAndPositionsAreIndexedBySlot) {
    // The list starts as 5, 0, 3, 2. Turns, strength and hits never contradict one another in
    // these types, so the result does not depend on which of them is compared first.
    FightOrderList l = fightOrderList(0);
    sortArmyTypesByStrength(l, 0);
    // 2 (1 turn) first; 0 and 3 are equal and keep their order in the list; then 5.
    EXPECT_EQ(slots(l), (std::vector<int>{2, 0, 3, 5}));
    uint16_t order[kFightOrderTypes];
    fightOrderPositions(l, order);
    // The inverse of the list 2, 0, 3, 5: slot 2 is at 0, slot 0 at 1, slot 3 at 2 and slot 5 at
    // 3. Slots 1 and 4 are not listed and read 0, the same as the first position, so a 0 here does
    // not prove that a slot is listed.
    EXPECT_EQ(std::vector<uint16_t>(order, order + 6), (std::vector<uint16_t>{1, 0, 0, 2, 0, 3}));
    // Does the same sort on the side's own record: slot 5 goes from first to last and slot 2 from
    // last to first.
    initArmyTypeOrder(0);
    EXPECT_EQ(g.Side[0].nArmyOrder[5], 3);
    EXPECT_EQ(g.Side[0].nArmyOrder[2], 0);
}

TEST_F(FightOrderTest, GridPressesCountOnlyInsideTheFiveColumns) {
    FightOrderList l = fightOrderList(0);
    // Cells are 50 by 50, so x 49 is still column 0 and x 50 is column 1. x 200 and y 50 lead to
    // positions 4 and 5, past the four types. A negative offset needs a check of its own, because
    // -1 / 50 is 0 in C++.
    const struct {
        int32_t x, y;
        int16_t pos;
    } cases[] = {{0, 0, 0},    {49, 49, 0}, {50, 0, 1},  {199, 10, 3}, {200, 0, -1},
                 {260, 0, -1}, {-1, 0, -1}, {0, 50, -1}, {0, -5, -1}};
    for (const auto& c : cases) EXPECT_EQ(fightOrderPositionAt(l, c.x, c.y), c.pos) << c.x << "," << c.y;
    // With ten types position 5 exists. Then 255 / 50 = 5 would name the first cell of the second
    // row, which the column limit must refuse.
    for (int i = 0; i < 10; ++i) std::strcpy(g.ArmyType[0][i].szFile, "UNIT");
    // The list is a snapshot of the side's types and does not see the new ones until it is built
    // again.
    l = fightOrderList(0);
    EXPECT_EQ(fightOrderPositionAt(l, 20, 60), 5);
    EXPECT_EQ(fightOrderPositionAt(l, 255, 10), -1) << "right of the grid is not the next row";
}

TEST_F(FightOrderTest, TheWindowSwapsOnPressesAndSendsTheOrderOnOk) {
    // The window shows the order of the current side, so this is set before it opens.
    g.nCurSide = 0;
    fightOrderOpen();
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 204u);
    // Presses are placed from the grid's own corner, wherever the window opens: 5 pixels in is
    // position 0, and 105 pixels in is 105 / 50 = 2.
    const xcControl* grid = gDialogStack.xFindControl(8);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(stateOf(6), xk_STATE_DISABLED);
    EXPECT_EQ(stateOf(7), xk_STATE_DISABLED);
    send(xk_EV_HELDPRESS, 8, 0, grid->xLeft() + 5, grid->xTop() + 5);
    EXPECT_EQ(fightOrderShown().nSelected, 0);
    // The first position has nothing before it, so button 6 stays disabled while button 7 can move
    // the type back in the order.
    EXPECT_EQ(stateOf(6), xk_STATE_DISABLED);
    EXPECT_EQ(stateOf(7), xk_STATE_NORMAL);
    // A right press shows the type's information and leaves the selection alone.
    send(xk_EV_HELDPRESS, 8, 1, grid->xLeft() + 105, grid->xTop() + 5);
    EXPECT_EQ(gDialogStack.xGetCurrentId(), uint32_t(kUnitInfoList));
    EXPECT_EQ(gUnitInfo.nPictureType, fightOrderShown().nSlot[2]);
    // Escape closes the information window and uncovers the fight order window.
    send(xk_EV_KEY, 27);
    ASSERT_EQ(gDialogStack.xGetCurrentId(), 204u);
    EXPECT_EQ(fightOrderShown().nSelected, 0);
    // Position 0 is still selected, so this press swaps positions 0 and 2 and turns 5, 0, 3, 2
    // into 3, 0, 5, 2.
    send(xk_EV_HELDPRESS, 8, 0, grid->xLeft() + 105, grid->xTop() + 5);
    EXPECT_EQ(slots(fightOrderShown()), (std::vector<int>{3, 0, 5, 2}));
    // The order goes out as a message. The fixture's handler carries it out at once, so the side's
    // record can be checked on the next lines.
    send(xk_EV_ACTIVATED, 2);
    EXPECT_NE(gDialogStack.xGetCurrentId(), 204u);
    EXPECT_EQ(g.Side[0].nArmyOrder[3], 0);
    EXPECT_EQ(g.Side[0].nArmyOrder[0], 1);
    EXPECT_EQ(g.Side[0].nArmyOrder[5], 2);
    EXPECT_EQ(g.Side[0].nArmyOrder[2], 3);
}

} // namespace
