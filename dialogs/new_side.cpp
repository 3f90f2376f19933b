/*
 * Renames a side and gives it the army set stored in a profile, and creates, lists and deletes
 * those profiles on disk. newSideOpen records the side in gSide and fills the controls; after that
 * onEvent drives the work, with gRows mapping each list row to its file. Creating or deleting a
 * profile rebuilds the list and gRows together, so row numbers taken earlier no longer hold. The
 * side itself is left alone until OK, when confirm closes the window and posts the new name and
 * the profile's bytes.
 */
#include "dialogs/new_side.h"

#include <cstring>

#include "dialogs/common_dialogs.h"
#include "dialogs/dialog_conventions.h"
#include "dialogs/side_designer.h"
#include "dialogs/text_input.h"
#include "engine/control_base.h"
#include "engine/control_calls.h"
#include "engine/dialog_stack.h"
#include "engine/event.h"
#include "engine/file.h"
#include "engine/file_search.h"
#include "rules/message_senders.h"
#include "world/file_names.h"
#include "world/game_state.h"

namespace {

enum : int32_t { kOk = 2, kCancel = 3, kName = 5, kList = 7, kNew = 9, kEdit = 10, kPicture = 11 };
enum : int32_t { kPicture2 = 12, kDelete = 13 };
// The name field takes bytes 14-45 and the type names follow from 46 in slots of 9; twenty of them
// end before byte 226, inside the 228 of a profile.
constexpr int32_t kFirstShieldPicture = 17, kNameOffset = 14, kNameSize = 32, kTypesOffset = 46,
                  kTypeSize = 9;
constexpr const char* kDefaultTypes[] = {"SCOUTS",   "LIGHTINF", "HEAVYINF", "LIGHTCAV", "HEAVYCAV",
                                         "CATAPULT", "GRIFFONS", "ELEPHANT", "PEGASI",   "ELEM_AIR",
                                         "FDEMON",   "DRAGON",   "DWARFINF", "PIKEMEN",  "OGRES",
                                         "GREATSHP", "WARRIOR",  "GENERAL",  "PRIEST",   "WIZARD"};

int16_t gSide = 0;
std::vector<SideProfileRow> gRows;

// Copies the value in the machine's own byte order; memcpy also allows offsets not aligned for T.
// Nothing checks the range, so at + sizeof value must stay within the profile.
template <typename T>
void put(SideProfileBytes& p, size_t at, T value) {
    std::memcpy(p.data() + at, &value, sizeof value);
}

std::string profilePath(const std::string& file) {
    return "PGS\\" + file;
}

// A file shorter than a profile gives false but may have filled part of out, so callers use the
// bytes only on true.
bool readProfile(const std::string& file, SideProfileBytes& out) {
    xcFile f;
    if (!f.xOpen(profilePath(file).c_str(), xcFile::kRead, 0)) return false;
    const bool whole = f.xRead(out.data(), kSideProfileSize) == kSideProfileSize;
    f.xClose();
    return whole;
}

// With first false the name box is left alone, so a name being typed survives a rebuild of the
// list after New or Delete.
void fill(bool first) {
    if (first) {
        xSetPicture(kPicture, kFirstShieldPicture + gSide);
        xSetPicture(kPicture2, kFirstShieldPicture + gSide);
        xSetEditText(kName, g.Side[gSide].szName);
    }
    xClearList(kList);
    gRows = listSideProfiles();
    int16_t selection = -1;
    // One byte longer than the field, so a picture set name that fills it completely still ends in
    // a zero.
    char shown[sizeof g.szPictureSet[0] + 1] = {};
    std::memcpy(shown, g.szPictureSet[gSide], sizeof g.szPictureSet[gSide]);
    for (size_t i = 0; i < gRows.size(); ++i) {
        xAddListItem(kList, gRows[i].sName.c_str());
        if (gRows[i].sName == shown) selection = static_cast<int16_t>(i); // the last match
    }
    xSetListSelection(kList, selection);
}

// Edit and Delete act on a row and are enabled only while one is selected; the other controls are
// always usable.
void refresh() {
    const bool selected = xGetListSelection(kList) >= 0;
    xSetControlState(kEdit, selected ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    xSetControlState(kDelete, selected ? xk_STATE_NORMAL : xk_STATE_DISABLED);
    for (const int32_t id : {int32_t{kOk}, int32_t{kCancel}, int32_t{kName}, int32_t{kNew}})
        xSetControlState(id, xk_STATE_NORMAL);
    gDialogStack.xDrawDirty();
}

void redraw() {
    gDialogStack.xRefresh();
    gDialogStack.xDrawDirty();
}

// The row, the name and the file are all read before the window closes, because they come from its
// controls.
void confirm() {
    const int16_t row = xGetListSelection(kList);
    char name[kNameSize] = {};
    xGetEditText(kName, name, sizeof name);
    const int16_t side = gSide;
    // An empty file name stands for no usable selection; the side then keeps its army set.
    const std::string file = row >= 0 && row < static_cast<int16_t>(gRows.size()) ? gRows[row].sFile : "";
    gDialogStack.xCloseDialog();
    if (name[0] && std::strncmp(name, g.Side[side].szName, sizeof g.Side[side].szName) != 0)
        postSideName(side, name);
    uint8_t profile[kSideProfileSize];
    SideProfileBytes bytes{};
    // The profile is read again from disk here, so one deleted or cut short since it was listed
    // posts nothing.
    if (!file.empty() && readProfile(file, bytes)) {
        std::memcpy(profile, bytes.data(), sizeof profile);
        postSideSetup(side, profile);
    }
}

void removeSelected() {
    const int16_t row = xGetListSelection(kList);
    if (row >= 0 && row < static_cast<int16_t>(gRows.size())) {
        xSetListSelection(kList, -1);
        xDeleteFile(profilePath(gRows[row].sFile).c_str());
    }
    // Rebuilds the list from disk, which can select the row matching the side's current picture
    // set. The selection is therefore cleared again below, so a second Delete cannot remove a
    // profile the player did not pick.
    fill(false);
    xSetListSelection(kList, -1);
    redraw();
}

int16_t onEvent(const xcEvent& ev) {
    if (ev.nType == xk_EV_TIMER) return 0;
    if (dialogStandardEvent(ev)) return 0;
    if (ev.nType == xk_EV_LISTSELECT && ev.a == kList) {
        redraw();
    } else if (ev.nType == xk_EV_ACTIVATED) {
        switch (ev.a) {
        case kOk:
            confirm();
            break;
        case kCancel:
            gDialogStack.xCloseDialog();
            break;
        case kNew:
            if (const char* typed =
                    textInputOpen("New Side", "Type in a name for", "this new side", "", 31)) {
                // Copied into its own string before further calls, so the name does not depend on
                // the buffer behind typed.
                const std::string name = typed;
                if (createSideProfile(name.c_str())) {
                    fill(false);
                    redraw();
                }
            }
            break;
        case kDelete:
            removeSelected();
            break;
        case kEdit:
            if (const int16_t row = xGetListSelection(kList);
                row >= 0 && row < static_cast<int16_t>(gRows.size()))
                sideDesignerOpen(profilePath(gRows[row].sFile).c_str());
            break;
        default:
            break;
        }
    }
    return 0;
}

} // namespace

// The array starts zeroed and each strncpy leaves the last byte of its field untouched, so every
// name is terminated: LIGHTINF fills eight bytes of its slot and the ninth stays zero. A null name
// leaves the field empty.
SideProfileBytes defaultSideProfile(const char* name) {
    SideProfileBytes p{};
    put<uint16_t>(p, 0, 8);
    p[2] = 1;
    p[3] = 1;
    put<uint32_t>(p, 4, 96);
    put<uint16_t>(p, 8, 2);
    put<uint16_t>(p, 10, 10);
    put<uint16_t>(p, 12, 0);
    if (name) std::strncpy(reinterpret_cast<char*>(p.data() + kNameOffset), name, kNameSize - 1);
    for (size_t i = 0; i < std::size(kDefaultTypes); ++i)
        std::strncpy(reinterpret_cast<char*>(p.data() + kTypesOffset + kTypeSize * i), kDefaultTypes[i],
                     kTypeSize - 1);
    return p;
}

bool createSideProfile(const char* name) {
    // An empty name is refused too, since both lengths are then 0.
    if (!name || std::strspn(name, " ") == std::strlen(name)) return false;
    char file[kNameSize] = {};
    std::strncpy(file, name, sizeof file - 1);
    // Only the file name is altered; the profile keeps the name as typed, so the list can show
    // something different from the file name.
    sanitiseFileName(file, sizeof file);
    const SideProfileBytes p = defaultSideProfile(name);
    xcFile f;
    if (!f.xOpen(profilePath(std::string(file) + ".PGS").c_str(), xcFile::kReplace, 0)) return false;
    if (f.xWrite(p.data(), kSideProfileSize) != kSideProfileSize) {
        f.xClose();
        return false;
    }
    return f.xCommit();
}

// The search is finished and closed before any profile is opened, so reading the files cannot
// disturb it.
std::vector<SideProfileRow> listSideProfiles() {
    std::vector<std::string> files;
    for (const char* f = xFindFirst("PGS\\*.PGS"); f; f = xFindNext()) files.emplace_back(f);
    xFindClose();
    std::vector<SideProfileRow> rows;
    for (const std::string& file : files) {
        SideProfileBytes p{};
        if (!readProfile(file, p)) continue;
        char name[kNameSize + 1] = {}; // ended here whatever the file holds
        std::memcpy(name, p.data() + kNameOffset, kNameSize);
        rows.push_back({file, name});
    }
    return rows;
}

void newSideOpen(int16_t side) {
    if (side < 0 || side >= kPlayingSides) return;
    // Set before the window opens because fill reads it; the controls are filled only once the
    // open has succeeded.
    gSide = side;
    if (gDialogStack.xOpenDialog(kNewSideWindow, onEvent, refresh, dialogButtonHover, dialogStandardNotify,
                                 nullptr, -1, -1, -1, false) != 0)
        return;
    fill(true);
    redraw();
}
