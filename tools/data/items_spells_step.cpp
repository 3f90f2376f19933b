// ITEMS\: one ".ITM" record per [item FILE] of data/items/; SPELL\: one ".SPL" record per
// [spell FILE] of data/spells/.
#include "tools/data/game_output.h"
#include "tools/data/source_values.h"
#include "tools/data/world_steps.h"
#include "world/file_folders.h"
#include "world/item_records.h"
#include "world/scenario_file_records.h"

namespace dv3data {

// Reads each item into a zeroed record and writes its raw bytes as the whole file. The id is both
// stored in the record and used as the file's name.
bool buildItemFiles(const DataContext& ctx) {
    return forEachSourceRecord(ctx, "items", "item", [&](const SourceFile& file, const SourceRecord& r) {
        FieldReader f(file, r);
        ItemRec rec{};
        if (!plainFileName(r.id)) f.failRecord("an item is named by its file: 1-8 letters or digits");
        setField(rec.szFile, r.id);
        f.text("name", rec.szName);
        f.text("desc", rec.szDesc);
        f.number("power", rec.nPower, 0, 9);
        f.number("value", rec.nValue, 0, 5000);
        itemIcon.set(rec, f.number("icon", 0, 63));
        readBonus(f, "effect", rec.Bonus[0], true);
        readBonus(f, "second effect", rec.Bonus[1]);
        // Asked once all fields are read and before the write, so an item with a bad field writes
        // no file.
        if (!f.finish()) return false;
        return writeRecordFile(kindFile(ctx, FILE_KIND_ITEMS, r.id, "ITM"), rec);
    });
}

// Works like buildItemFiles, except that the id only names the file and is not copied into the
// record.
bool buildSpellFiles(const DataContext& ctx) {
    return forEachSourceRecord(ctx, "spells", "spell", [&](const SourceFile& file, const SourceRecord& r) {
        FieldReader f(file, r);
        SpellDefRec rec{};
        if (!plainFileName(r.id)) f.failRecord("a spell is named by its file: 1-8 letters or digits");
        f.text("name", rec.szName);
        f.text("desc", rec.szDesc);
        f.number("cost", rec.nCost, 1, 100);
        // Source keys count from 1 and slots from 0: "effect 1" fills Effect[0], "effect 4" fills
        // Effect[3]. The temporary key string lives until the call ends, so its c_str() stays
        // valid inside readBonus.
        for (int i = 0; i < 4; ++i)
            readBonus(f, ("effect " + std::to_string(i + 1)).c_str(), rec.Effect[i], i == 0);
        if (!f.finish()) return false;
        return writeRecordFile(kindFile(ctx, FILE_KIND_SPELL, r.id, "SPL"), rec);
    });
}

} // namespace dv3data
