// Builds the resource container DATA/DRV3.RES and the start-up error texts DATA/initerrs.txt.
//
// data/windows/*.txt: one window template per file, then the controls of its control list, in order:
//
//     [main 1]            or [dialog 5]: the window id
//     list = 1            its control list (0: none; controls below need one; a list no file fills
//                         is written empty)
//     bitmap = 0          background bitmap id (0: filled with colour 10)
//     width = 640
//     height = 480
//     x = 0               dialogs: position, below 1 centred
//     y = 0
//     keyed = no          dialogs: the bitmap's colour 11 shapes the dialog
//
//     [bitmap_button 10]  a control of the list above, by kind and control id
//     x = 20
//     ...                 the kind's fields by name (see kControlKinds below)
//     masked = yes        edit fields of passwords: drawn as '*' (a bit of the record's mode word)
//
// data/resources/*.txt: the tables, one record per id: [font N] face, height; [bitmap N] name,
// location, transparent, preload, width, height, group; [picture N] bitmap, transparent,
// custom_draw, x, y, width, height.
//
// data/media/*.txt: the media catalogue, [media N] name, location, preload (0 or 1), loop (0 or 1),
// kind (midi, wav, cd, avi or flc; wav when left out) and, for a sound the compiler synthesises,
// sound (read by the sound effects' step).
//
// data/initerrs.txt: the start-up error texts, line 1 the caption, line 2 the format with two %s,
// line 2 + N the text of start-up result N; at most 80 characters a line; written with CR LF.
#include <climits>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/bitmap_list.h"
#include "engine/control_records.h"
#include "engine/edit_field.h"
#include "engine/label.h"
#include "engine/list_control.h"
#include "engine/picture_control.h"
#include "engine/pictures.h"
#include "engine/res_records.h"
#include "engine/res_writer.h"
#include "engine/shape_controls.h"
#include "engine/slider.h"
#include "engine/text_box.h"
#include "engine/window_template.h"
#include "tools/data/data_step.h"
#include "tools/data/game_output.h"
#include "tools/data/source_parser.h"

namespace dv3data {
namespace {

// How readControl turns a key's text into bytes of the record. Text fills a character array in
// place; the other kinds each end as one 32-bit word. Key goes through keyCode, and Bit adds to a
// word that an earlier field has already written instead of replacing it.
enum class Field { Number, Flag, Text, Key, Bit };

// One key of a source record and where its value lands. The tables below fill this by position, so
// a new member belongs at the end with a default. Offsets count from the start of the whole
// record, whose first four bytes hold the control id.
struct FieldSpec {
    const char* name;
    size_t offset;
    Field kind;
    // Read for Text fields only; readControl copies four bytes for the other kinds whatever stands
    // here.
    size_t size = 4; // text fields: bytes with the NUL
    bool required = false;
    int32_t bit = 0; // Bit fields: "yes" sets this bit of the word
};

// A section name with the type code and record layout it compiles to. A recordSize of 0 marks a
// control without a record: readControl then skips the header id and the fields. The order of the
// fields is the order in which they are read and written.
struct ControlKind {
    const char* name;
    uint32_t type;
    size_t recordSize;
    std::vector<FieldSpec> fields; // the id comes from the header
};

// The fields every click-taking control shares, at their offsets in each record.
template <class Rec>
std::vector<FieldSpec> commonFields() {
    // The text sizes come from the record's own arrays, so they follow a change of the struct,
    // while a number takes one 4-byte word. Position is required; the rest may be left out.
    return {{"x", offsetof(Rec, x), Field::Number, 4, true},
            {"y", offsetof(Rec, y), Field::Number, 4, true},
            {"visible", offsetof(Rec, nVisible), Field::Flag},
            {"help_title", offsetof(Rec, szHelpTitle), Field::Text, sizeof(Rec::szHelpTitle)},
            {"help_text", offsetof(Rec, szHelpText), Field::Text, sizeof(Rec::szHelpText)}};
}
// Adds the required size to a field list, for records that have nWidth and nHeight. The list is
// taken by value, so the caller's copy keeps its length.
template <class Rec>
std::vector<FieldSpec> sized(std::vector<FieldSpec> fields) {
    fields.push_back({"width", offsetof(Rec, nWidth), Field::Number, 4, true});
    fields.push_back({"height", offsetof(Rec, nHeight), Field::Number, 4, true});
    return fields;
}
// Joins two field lists, a's fields first. The order counts: readControl works through the result
// from front to back, and a Bit field must come after the field that writes its word.
std::vector<FieldSpec> operator+(std::vector<FieldSpec> a, const std::vector<FieldSpec>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The fields of a bitmap button whose record begins base bytes into a larger one. label_button
// uses this list at base 0 on an xcLabelButtonRec, so that record must begin with the same layout
// as xcBitmapButtonRec, or the shared keys would land in the wrong words.
std::vector<FieldSpec> bitmapButtonFields(size_t base) {
    using R = xcBitmapButtonRec;
    std::vector<FieldSpec> f = sized<R>(commonFields<R>()) +
                               std::vector<FieldSpec>{{"transparent", offsetof(R, nTransparent), Field::Flag},
                                                      {"bitmap", offsetof(R, nBitmap), Field::Number},
                                                      {"source_x", offsetof(R, nSourceX), Field::Number},
                                                      {"source_y", offsetof(R, nSourceY), Field::Number},
                                                      {"default", offsetof(R, nDefault), Field::Flag},
                                                      {"hotkey", offsetof(R, nHotkey), Field::Key}};
    // Shifts the common and size fields along with the button's own; shifting only some would
    // split the record.
    for (auto& s : f) s.offset += base;
    return f;
}

// Serves check boxes and radio buttons with one set of keys.
std::vector<FieldSpec> checkFields(bool radio) {
    // The radio record inserts its group after the source point and shifts the rest by 4.
    using C = xcCheckBoxRec;
    using R = xcRadioButtonRec;
    // Everything up to source_y uses the check box's offsets for both kinds. That holds only while
    // the two records agree up to that point; a member added before it in just one of them needs
    // an off() pair here too.
    std::vector<FieldSpec> f = sized<C>(commonFields<C>());
    // Picks the offset from the record actually being built, so the 4-byte shift is never written
    // as a number and follows the structs.
    auto off = [&](size_t check, size_t rad) { return radio ? rad : check; };
    f = f + std::vector<FieldSpec>{
                {"hotkey", offsetof(C, nHotkey), Field::Key},
                {"transparent", offsetof(C, nTransparent), Field::Flag},
                {"bitmap", offsetof(C, nBitmap), Field::Number},
                {"source_x", offsetof(C, nSourceX), Field::Number},
                {"source_y", offsetof(C, nSourceY), Field::Number},
                {"light", off(offsetof(C, nLight), offsetof(R, nLight)), Field::Number},
                {"dark", off(offsetof(C, nDark), offsetof(R, nDark)), Field::Number},
                {"fill", off(offsetof(C, nFill), offsetof(R, nFill)), Field::Number},
                {"text_colour", off(offsetof(C, nText), offsetof(R, nText)), Field::Number},
                {"active_text", off(offsetof(C, nActiveText), offsetof(R, nActiveText)), Field::Number},
                {"font", off(offsetof(C, nFont), offsetof(R, nFont)), Field::Number},
                {"3d", off(offsetof(C, n3D), offsetof(R, n3D)), Field::Flag},
                {"label", off(offsetof(C, szLabel), offsetof(R, szLabel)), Field::Text, 16}};
    // Added for radio buttons only, so the check box's list has no group key.
    if (radio) f.push_back({"group", offsetof(R, nGroup), Field::Number});
    return f;
}

// The controls that take clicks or typing; displayKinds holds the rest, and findKind searches
// both.
const std::vector<ControlKind>& controlKinds() {
    using T = xcTextButtonRec;
    using H = xcHoldAreaRec;
    using E = xcEditFieldRec;
    using L = xcLabelButtonRec;
    // Built on the first call and kept for the whole run, since findKind hands out pointers into
    // it. In edit_field, masked must stay after numeric because both use nNumeric: numeric = yes
    // stores 1, then masked = yes makes it 1 | xk_EDIT_MASKED. The other way round, numeric would
    // overwrite the bit. A label of size 16 holds 15 characters and the NUL.
    static const std::vector<ControlKind> kinds = {
        {"bitmap_button", xk_CTL_BITMAPBUTTON, sizeof(xcBitmapButtonRec), bitmapButtonFields(0)},
        {"text_button", xk_CTL_TEXTBUTTON, sizeof(T),
         sized<T>(commonFields<T>()) +
             std::vector<FieldSpec>{{"default", offsetof(T, nDefault), Field::Flag},
                                    {"hotkey", offsetof(T, nHotkey), Field::Key},
                                    {"light", offsetof(T, nLight), Field::Number},
                                    {"dark", offsetof(T, nDark), Field::Number},
                                    {"fill", offsetof(T, nFill), Field::Number},
                                    {"text_colour", offsetof(T, nText), Field::Number},
                                    {"active_text", offsetof(T, nActiveText), Field::Number},
                                    {"font", offsetof(T, nFont), Field::Number},
                                    {"shadow", offsetof(T, nShadow), Field::Flag},
                                    {"label", offsetof(T, szLabel), Field::Text, 16}}},
        {"hold_area", xk_CTL_HOLDAREA, sizeof(H),
         sized<H>(commonFields<H>()) +
             std::vector<FieldSpec>{{"picture", offsetof(H, nPicture), Field::Number}}},
        {"radio_button", xk_CTL_RADIO, sizeof(xcRadioButtonRec), checkFields(true)},
        {"check_box", xk_CTL_CHECKBOX, sizeof(xcCheckBoxRec), checkFields(false)},
        {"edit_field", xk_CTL_EDITFIELD, sizeof(E),
         sized<E>(commonFields<E>()) +
             std::vector<FieldSpec>{{"tab_order", offsetof(E, nTabOrder), Field::Number},
                                    {"3d", offsetof(E, n3D), Field::Flag},
                                    {"light", offsetof(E, nLight), Field::Number},
                                    {"dark", offsetof(E, nDark), Field::Number},
                                    {"fill", offsetof(E, nFill), Field::Number},
                                    {"frame", offsetof(E, nFrame), Field::Number},
                                    {"text_colour", offsetof(E, nText), Field::Number},
                                    {"caret_a", offsetof(E, nCaretA), Field::Number},
                                    {"caret_b", offsetof(E, nCaretB), Field::Number},
                                    {"font", offsetof(E, nFont), Field::Number},
                                    {"max_length", offsetof(E, nMaxLength), Field::Number},
                                    {"numeric", offsetof(E, nNumeric), Field::Flag},
                                    {"masked", offsetof(E, nNumeric), Field::Bit, 4, false, xk_EDIT_MASKED},
                                    {"min", offsetof(E, nMin), Field::Number},
                                    {"max", offsetof(E, nMax), Field::Number}}},
        {"placeholder", xk_CTL_PLACEHOLDER1, 0, {}},
        {"label_button", xk_CTL_LABELBUTTON, sizeof(L),
         bitmapButtonFields(0) + std::vector<FieldSpec>{{"colour_a", offsetof(L, nColourA), Field::Number},
                                                        {"colour_b", offsetof(L, nColourB), Field::Number},
                                                        {"colour_c", offsetof(L, nColourC), Field::Number},
                                                        {"colour_d", offsetof(L, nColourD), Field::Number},
                                                        {"colour_e", offsetof(L, nColourE), Field::Number},
                                                        {"font", offsetof(L, nFont), Field::Number},
                                                        {"shadow", offsetof(L, nShadow), Field::Flag},
                                                        {"label", offsetof(L, szLabel), Field::Text, 16}}},
    };
    return kinds;
}

// Numbers by name: {"name", offset} pairs of one record.
std::vector<FieldSpec> numbers(std::initializer_list<std::pair<const char*, size_t>> fields,
                               bool required = false) {
    // The required argument holds for the whole list, so a record with both required and optional
    // numbers is put together from several calls joined with +.
    std::vector<FieldSpec> out;
    for (const auto& [name, offset] : fields) out.push_back({name, offset, Field::Number, 4, required});
    return out;
}

// The shapes, lists, sliders, pictures, labels and text boxes.
const std::vector<ControlKind>& displayKinds() {
    using S = xcShapeRec;
    using B = xcBevelFrameRec;
    using Sl = xcSliderRec;
    using TL = xcTextListRec;
    using OL = xcOwnerListRec;
    using P = xcPictureControlRec;
    using Lb = xcLabelRec;
    using TB = xcTextBoxRec;
    // A list of one field, so that it can be joined with + between runs of numbers.
    const auto visible = [](size_t offset) {
        return std::vector<FieldSpec>{{"visible", offset, Field::Flag}};
    };
    // The argument only carries the record type: decltype takes it and the value goes unused. It
    // works for a record with x1, y1, x2, y2 and nVisible, and reads the offsets from that record,
    // so shapes and bevel frames need not share a layout.
    const auto corners = [&](auto rec) {
        using R = decltype(rec);
        return numbers({{"x1", offsetof(R, x1)},
                        {"y1", offsetof(R, y1)},
                        {"x2", offsetof(R, x2)},
                        {"y2", offsetof(R, y2)}},
                       true) +
               visible(offsetof(R, nVisible));
    };
    // Used for line, filled_rect and outline_rect, which share xcShapeRec and differ in their type
    // code alone.
    const auto shape = corners(S{}) + numbers({{"colour", offsetof(S, nColour)}});
    // The counterpart of corners for records placed by position and size; sliders, lists and text
    // boxes start from it.
    const auto box = [&](auto rec) {
        using R = decltype(rec);
        return numbers({{"x", offsetof(R, x)},
                        {"y", offsetof(R, y)},
                        {"width", offsetof(R, nWidth)},
                        {"height", offsetof(R, nHeight)}},
                       true) +
               visible(offsetof(R, nVisible));
    };
    // Both slider directions use this list and the same record; only the type code tells them
    // apart.
    const auto slider = box(Sl{}) +
                        numbers({{"min", offsetof(Sl, nMin)},
                                 {"max", offsetof(Sl, nMax)},
                                 {"plus_normal", offsetof(Sl, nPlusNormal)},
                                 {"plus_pressed", offsetof(Sl, nPlusPressed)},
                                 {"plus_disabled", offsetof(Sl, nPlusDisabled)},
                                 {"minus_normal", offsetof(Sl, nMinusNormal)},
                                 {"minus_pressed", offsetof(Sl, nMinusPressed)},
                                 {"minus_disabled", offsetof(Sl, nMinusDisabled)},
                                 {"track", offsetof(Sl, nTrack)},
                                 {"thumb", offsetof(Sl, nThumb)},
                                 {"fill", offsetof(Sl, nFill)},
                                 {"light", offsetof(Sl, nLight)},
                                 {"dark", offsetof(Sl, nDark)},
                                 {"frame", offsetof(Sl, nFrame)}}) +
                        std::vector<FieldSpec>{{"arrow_keys", offsetof(Sl, nArrowKeys), Field::Flag},
                                               {"page_keys", offsetof(Sl, nPageKeys), Field::Flag},
                                               {"third_flag", offsetof(Sl, nThird), Field::Flag}};
    // What the two list kinds have in common. The text list adds its font and text colours on top,
    // while the owner list has no keys beyond these.
    const auto listFields = [&](auto rec) {
        using R = decltype(rec);
        return box(R{}) + numbers({{"scroll_bar", offsetof(R, nScrollBar)},
                                   {"rows", offsetof(R, nRowsPerPage)},
                                   {"row_height", offsetof(R, nRowHeight)},
                                   {"background", offsetof(R, nBackground)},
                                   {"selection", offsetof(R, nSelection)},
                                   {"frame", offsetof(R, nFrame)}});
    };
    // Shared by label and dynamic_label, though their records differ in size. A dynamic label's
    // record is kDynLabelRecSize bytes, so each offset here plus its four bytes must fit within
    // that size: readControl writes at the offset without comparing it to the record's end. The
    // text key is added for the plain label only.
    const auto labelFields = numbers({{"x", offsetof(Lb, x)}, {"y", offsetof(Lb, y)}}, true) +
                             visible(offsetof(Lb, nVisible)) +
                             numbers({{"text_colour", offsetof(Lb, nTextColour)},
                                      {"outline_1", offsetof(Lb, nOutline1)},
                                      {"outline_2", offsetof(Lb, nOutline2)},
                                      {"font", offsetof(Lb, nFont)},
                                      {"align", offsetof(Lb, nAlign)},
                                      {"style", offsetof(Lb, nStyleCode)}});
    static const std::vector<ControlKind> kinds = {
        {"line", xk_CTL_LINE, sizeof(S), shape},
        {"filled_rect", xk_CTL_FILLEDRECT, sizeof(S), shape},
        {"outline_rect", xk_CTL_OUTLINERECT, sizeof(S), shape},
        {"bevel_frame", xk_CTL_BEVELFRAME, sizeof(B),
         corners(B{}) + numbers({{"light", offsetof(B, nLight)}, {"dark", offsetof(B, nDark)}})},
        {"horizontal_slider", xk_CTL_HSLIDER, sizeof(Sl), slider},
        {"vertical_slider", xk_CTL_VSLIDER, sizeof(Sl), slider},
        {"text_list", xk_CTL_TEXTLIST, sizeof(TL),
         listFields(TL{}) + numbers({{"font", offsetof(TL, nFont)},
                                     {"text_colour", offsetof(TL, nText)},
                                     {"selected_text", offsetof(TL, nSelectedText)}})},
        {"owner_list", xk_CTL_OWNERLIST, sizeof(OL), listFields(OL{})},
        {"picture", xk_CTL_PICTURE, sizeof(P),
         numbers({{"x", offsetof(P, x)}, {"y", offsetof(P, y)}}, true) + visible(offsetof(P, nVisible)) +
             numbers({{"picture", offsetof(P, nPicture)}})},
        {"label", xk_CTL_LABEL, sizeof(Lb),
         labelFields +
             std::vector<FieldSpec>{{"text", offsetof(Lb, szText), Field::Text, sizeof(Lb::szText)}}},
        {"dynamic_label", xk_CTL_DYNLABEL, kDynLabelRecSize, labelFields},
        {"text_box", xk_CTL_TEXTBOX, sizeof(TB),
         box(TB{}) + numbers({{"text_colour", offsetof(TB, nTextColour)},
                              {"outline_1", offsetof(TB, nOutline1)},
                              {"outline_2", offsetof(TB, nOutline2)},
                              {"font", offsetof(TB, nFont)},
                              {"style", offsetof(TB, nStyleCode)}})},
    };
    return kinds;
}

// Returns null for an unknown name. The pointer stays good for the whole run because both tables
// are static. The clickable kinds are searched first, so a name entered in both tables would
// resolve to that one.
const ControlKind* findKind(const std::string& name) {
    for (const ControlKind& k : controlKinds())
        if (name == k.name) return &k;
    for (const ControlKind& k : displayKinds())
        if (name == k.name) return &k;
    return nullptr;
}

// An id from a record header: a whole number from 1 up.
bool headerId(const SourceFile& file, const SourceRecord& rec, int32_t& id) {
    // strtol stops at the first character that is no digit, and end shows where: for [font 12a] it
    // points at the a, so the id is refused instead of being read as 12. Ids start at 1 because
    // byId keeps record 0 of each table empty. The id is set only on success.
    char* end = nullptr;
    long v = std::strtol(rec.id.c_str(), &end, 10);
    if (rec.id.empty() || *end || v < 1 || v > INT32_MAX) {
        reportSourceError(file.name, rec.nLine, "[" + rec.kind + "] needs a whole number id from 1 up");
        return false;
    }
    id = static_cast<int32_t>(v);
    return true;
}

// A hotkey: one character as itself ("q"), or a key code as a number (13 for Enter).
int32_t keyCode(FieldReader& r, const char* key) {
    // 0 stands both for a key left out and for a bad one; a bad one is also marked in the reader
    // through fail, so readControl's finish can tell them apart.
    if (!r.has(key)) return 0;
    std::string v = r.value(key);
    // A single digit is not taken as a character: "q" gives 113, but "5" falls through to the
    // number and gives key code 5. The key for the digit 5 is written as its code, 53. The cast
    // keeps characters above 127 from turning negative.
    if (v.size() == 1 && (v[0] < '0' || v[0] > '9')) return static_cast<unsigned char>(v[0]);
    char* end = nullptr;
    long code = std::strtol(v.c_str(), &end, 10);
    if (v.empty() || *end || code < 1 || code > 0xFFFF) {
        r.fail(key, "a hotkey is one character or a key code from 1 to 65535");
        return 0;
    }
    return static_cast<int32_t>(code);
}

// Compiles one control section and appends it to the list. A control with an error is not
// appended.
bool readControl(const SourceFile& file, const SourceRecord& rec, xcControlListWriter& list) {
    const ControlKind* kind = findKind(rec.kind);
    if (!kind) {
        reportSourceError(file.name, rec.nLine,
                          "'" + rec.kind + "' is no control kind the data compiler knows");
        return false;
    }
    // Starts as zeros, so bytes that no field covers are written as 0 and not as leftovers from
    // memory.
    std::vector<uint8_t> record(kind->recordSize);
    FieldReader r(file, rec);
    // A placeholder has an empty buffer, so even copying the id would write past its end. Its
    // header id is therefore not checked either.
    if (kind->recordSize) {
        int32_t id = 0;
        if (!headerId(file, rec, id)) return false;
        // The id fills bytes 0 to 3 of the record, so no field in the tables may have an offset
        // below 4.
        std::memcpy(record.data(), &id, 4);
        for (const FieldSpec& f : kind->fields) {
            uint8_t* at = record.data() + f.offset;
            if (f.kind == Field::Text) {
                // Written straight into the record; the size passed along is the room in the
                // array, with the NUL counted.
                r.text(f.name, reinterpret_cast<char*>(at), f.size, f.required);
                continue;
            }
            // A Bit field first loads the word as it stands, so the bits set before it survive.
            // For flags, the name "visible" itself decides the third argument of r.flag, so
            // renaming that key in the tables would change how it is read.
            int32_t v = 0;
            if (f.kind == Field::Bit) {
                std::memcpy(&v, at, 4);
                if (r.flag(f.name)) v |= f.bit;
            } else if (f.kind == Field::Flag)
                v = r.flag(f.name, f.required, std::strcmp(f.name, "visible") == 0) ? 1 : 0;
            else if (f.kind == Field::Key)
                v = keyCode(r, f.name);
            else
                v = static_cast<int32_t>(r.number(f.name, INT32_MIN, INT32_MAX, f.required));
            // Copied as bytes because the buffer is raw storage, not an object of the record's
            // type.
            std::memcpy(at, &v, 4);
        }
    }
    // Asked only after all fields have been tried, so a bad field does not keep the later ones
    // from being read.
    if (!r.finish()) return false;
    return list.xAdd(kind->type, record.data(), static_cast<uint32_t>(record.size()));
}

// Files a record under its id and refuses a second one with the same id: emplace leaves the first
// in place, and the line reported is that of the repeat. Ids need to be unique within one table
// only, so [font 3] and [bitmap 3] can stand together.
template <class Rec>
bool putRecord(std::map<int32_t, Rec>& table, int32_t id, const Rec& rec, const SourceFile& file, int line) {
    if (!table.emplace(id, rec).second) {
        reportSourceError(file.name, line, "id " + std::to_string(id) + " is given twice");
        return false;
    }
    return true;
}

// A table chunk's records: record i describes id i, record 0 and the ids not given stay zero.
template <class Rec>
std::vector<Rec> byId(const std::map<int32_t, Rec>& table) {
    // The map is sorted, so its last key is the highest id and sets the length: ids 1 and 4 give
    // five records, with 0, 2 and 3 zero. An empty table still gets record 0. The length follows
    // the highest id, not the number of records, so one large id makes the whole table large.
    std::vector<Rec> out(table.empty() ? 1 : static_cast<size_t>(table.rbegin()->first) + 1, Rec{});
    for (const auto& [id, rec] : table) out[static_cast<size_t>(id)] = rec;
    return out;
}

// Everything read from the sources, collected before the container is built. Windows, tables and
// media go in separately, and the maps keep each kind sorted by id, which byId and the writing of
// the lists use.
struct Tables {
    std::map<int32_t, xcTemplateRec> mains, dialogs;
    std::map<int32_t, xcControlListWriter> lists;
    // Kept apart from lists until all windows are read. If a name alone made an entry in lists, a
    // file that fills the list later would be refused as giving it twice.
    std::set<int32_t> named; // lists windows name; one no file fills is written empty
    std::map<int32_t, xcFontRec> fonts;
    std::map<int32_t, xcBmapRecord> bitmaps;
    std::map<int32_t, xcMediaRec> media;
    std::map<int32_t, xcPictureRecord> pictures;
};

// Reads one window and the controls that follow it. Returns false after any error, but still reads
// the remaining controls once the header is sound.
bool readWindowFile(const SourceFile& file, Tables& t) {
    // Must come before front(), which is undefined on an empty vector.
    if (file.records.empty()) {
        reportSourceError(file.name, 0, "holds no window");
        return false;
    }
    const SourceRecord& head = file.records.front();
    bool dialog = head.kind == "dialog";
    if (!dialog && head.kind != "main") {
        reportSourceError(file.name, head.nLine, "a window file starts with [main N] or [dialog N]");
        return false;
    }
    int32_t id = 0;
    if (!headerId(file, head, id)) return false;
    FieldReader r(file, head);
    // Zeroed, so a main window, for which the position and keyed are not read below, has 0 in
    // those words.
    xcTemplateRec tpl{};
    r.number("word0", tpl.dwWord0, 0, UINT32_MAX, false);
    r.number("bitmap", tpl.nBitmap, 0, INT32_MAX, false);
    r.number("list", tpl.nListId, 0, INT32_MAX, false);
    r.number("width", tpl.nWidth, 1, 1024);
    r.number("height", tpl.nHeight, 1, 768);
    if (dialog) {
        // The limits keep the corner within 1024 x 768, the largest window size accepted above. 0
        // is the value that asks for centring.
        r.number("x", tpl.nX, 0, 1023, false);
        r.number("y", tpl.nY, 0, 767, false);
        tpl.bColourKeyed = r.flag("keyed") ? 1 : 0;
    }
    // Leaves before anything is put into t, so a window with a bad header names no list and its
    // controls are not read.
    if (!r.finish()) return false;

    bool ok = true;
    // Noted even when this file has no controls: the list may be filled by another window's file
    // or by none.
    if (tpl.nListId > 0) t.named.insert(tpl.nListId);
    if (file.records.size() > 1) {
        if (tpl.nListId < 1) {
            reportSourceError(file.name, head.nLine, "controls need a list id from 1 up");
            return false;
        }
        // Several windows may name the same list, but only one file may fill it. Otherwise the
        // controls of two files would run together in the order in which the files were read.
        if (t.lists.count(tpl.nListId)) {
            reportSourceError(file.name, head.nLine,
                              "control list " + std::to_string(tpl.nListId) + " is given twice");
            return false;
        }
        xcControlListWriter& list = t.lists[tpl.nListId];
        // readControl stands before && ok so that it runs for each control even after a failure,
        // and one run shows the errors of the whole file. The controls enter the list in file
        // order.
        for (size_t i = 1; i < file.records.size(); ++i) ok = readControl(file, file.records[i], list) && ok;
    }
    // The window is filed only when all its controls were read. A repeated window id is therefore
    // reported only once the controls have no errors.
    return ok && putRecord(dialog ? t.dialogs : t.mains, id, tpl, file, head.nLine);
}

// Reads one section of a table file. Each kind returns from its own branch when its fields are
// good; falling out of the branches means failure.
bool readTableRecord(const SourceFile& file, const SourceRecord& rec, Tables& t) {
    int32_t id = 0;
    if (!headerId(file, rec, id)) return false;
    FieldReader r(file, rec);
    // Tells a section of an unknown kind from a known one with bad fields. Both reach the end, but
    // only the first should get the message there.
    bool known = true;
    if (rec.kind == "font") {
        xcFontRec f{id, {}, 0};
        r.text("face", f.szFace);
        r.number("height", f.nHeight, 1, 200);
        if (r.finish()) return putRecord(t.fonts, id, f, file, rec.nLine);
    } else if (rec.kind == "bitmap") {
        xcBmapRecord b{};
        b.nId = id;
        r.text("name", b.szName);
        r.number("location", b.nLocation, 0, 21, false);
        b.nTransparent = r.flag("transparent");
        b.nPreload = r.flag("preload");
        // Optional and allowed to be 0, unlike a picture's size below, which must be given and be
        // at least 1.
        r.number("width", b.nWidth, 0, 4096, false);
        r.number("height", b.nHeight, 0, 4096, false);
        r.number("group", b.nGroup, 0, INT32_MAX, false);
        if (r.finish()) return putRecord(t.bitmaps, id, b, file, rec.nLine);
    } else if (rec.kind == "media") {
        xcMediaRec m{};
        m.nId = id;
        r.text("name", m.szName);
        r.number("location", m.nLocation, 0, 21, false);
        r.number("preload", m.nPreload, 0, 1, false);
        r.number("loop", m.nLoop, 0, 1, false);
        // The position in this list is the number stored: midi 0, wav 1, cd 2, avi 3, flc 4, with
        // 1 used when the key is left out. New kinds go at the end, as reordering would change the
        // number of those already there.
        m.nKind = r.choice("kind", {"midi", "wav", "cd", "avi", "flc"}, false, 1);
        // Read and dropped: the name is meant for the sound effects' step and has no place in the
        // record.
        if (r.has("sound")) r.value("sound");
        if (r.finish()) return putRecord(t.media, id, m, file, rec.nLine);
    } else if (rec.kind == "picture") {
        xcPictureRecord p{};
        p.nId = id;
        r.number("bitmap", p.nBitmap, 1, INT32_MAX);
        p.nTransparent = r.flag("transparent");
        p.nCustomDraw = r.flag("custom_draw");
        // Positions end at 4095 and sizes at 4096, because the last pixel of a bitmap 4096 wide
        // has x = 4095.
        r.number("x", p.nSourceX, 0, 4095);
        r.number("y", p.nSourceY, 0, 4095);
        r.number("width", p.nWidth, 1, 4096);
        r.number("height", p.nHeight, 1, 4096);
        if (r.finish()) return putRecord(t.pictures, id, p, file, rec.nLine);
    } else {
        known = false;
    }
    if (!known) reportSourceError(file.name, rec.nLine, "'" + rec.kind + "' is no table of the container");
    return false;
}

// Checks and converts the whole text before writing, so a bad line leaves the output file as it
// was.
bool writeInitErrors(const DataContext& ctx) {
    const std::filesystem::path source = ctx.source / "initerrs.txt";
    // Binary mode passes line ends through unchanged on every platform; the CR is taken off by
    // hand below, so sources with LF or CR LF give the same lines.
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        reportSourceError(sourceName(source), 0, "cannot be read");
        return false;
    }
    std::vector<std::string> lines;
    bool ok = true;
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string game;
        // The length is measured on the converted text, not on the UTF-8 source, where an accented
        // letter takes two bytes.
        if (!gameTextFromUtf8(line, game) || game.size() > 80) {
            reportSourceError(sourceName(source), n, "a line holds at most 80 characters the game can show");
            ok = false;
        }
        // Added even when the line was bad, so the count below stays right and one bad line does
        // not also cause the message about missing texts.
        lines.push_back(game);
    }
    if (lines.size() < 2 + 11) {
        reportSourceError(sourceName(source), 0,
                          "needs a caption, a format and the texts of results 1 to 11");
        ok = false;
    }
    return ok && writeCrLfText(ctx.out / "DATA" / "initerrs.txt", lines);
}

} // namespace

// Reads all windows, tables and media into t, reporting as many errors as it can, and writes only
// when there were none.
bool buildResources(const DataContext& ctx) {
    Tables t;
    std::vector<SourceFile> files;
    bool ok = readSourceFolder(ctx.source, ctx.source / "windows", files);
    for (const SourceFile& f : files) ok = readWindowFile(f, t) && ok;
    std::vector<SourceFile> tables;
    ok = readSourceFolder(ctx.source, ctx.source / "resources", tables) && ok;
    for (const SourceFile& f : tables)
        for (const SourceRecord& rec : f.records) ok = readTableRecord(f, rec, t) && ok;
    std::vector<SourceFile> media; // a source folder without a catalogue has an empty one
    if (std::filesystem::is_directory(ctx.source / "media"))
        ok = readSourceFolder(ctx.source, ctx.source / "media", media) && ok;
    for (const SourceFile& f : media)
        for (const SourceRecord& rec : f.records) {
            // These land in the same table as any [media N] given in data/resources, so an id used
            // in both folders is reported as given twice.
            if (rec.kind == "media") {
                ok = readTableRecord(f, rec, t) && ok;
            } else {
                reportSourceError(f.name, rec.nLine, "the media catalogue holds [media N] records only");
                ok = false;
            }
        }
    // Nothing has been written up to here, so an error in these sources leaves an earlier
    // container untouched.
    if (!ok) return false;

    xcResWriter w;
    // All six tables are added even when no source gave a record; byId then supplies the single
    // zero record.
    w.xAddTable(xk_CHUNK_FONTS, byId(t.fonts));
    w.xAddTable(xk_CHUNK_BITMAPS, byId(t.bitmaps));
    w.xAddTable(xk_CHUNK_MEDIA, byId(t.media));
    w.xAddTable(xk_CHUNK_PICTURES, byId(t.pictures));
    w.xAddTable(xk_CHUNK_MAINSCREENS, byId(t.mains));
    w.xAddTable(xk_CHUNK_DIALOGS, byId(t.dialogs));
    // The [] makes an empty list where none exists and leaves a filled one alone. It has to run
    // before the next loop, which writes whatever t.lists holds, in order of id.
    for (int32_t id : t.named) t.lists[id];
    for (const auto& [id, list] : t.lists) w.xAddControlList(id, list);
    // The error texts are read only after the container has been written. A fault in initerrs.txt
    // makes the step fail with the new DRV3.RES already in place, and a container that cannot be
    // written skips the texts.
    return writeGameFile(ctx.out / "DATA" / "DRV3.RES", w.xBuild()) && writeInitErrors(ctx);
}

} // namespace dv3data
