/*
 * Loads one spell definition, handing back either a complete record with ended texts or zeros.
 */
#include "world/spell_files.h"

#include <cstring>
#include <string>

#include "world/file_folders.h"
#include "world/file_record_io.h"

bool readSpellFile(const char* name, SpellDefRec* out) {
    if (out) std::memset(out, 0, sizeof *out);
    std::string fileName;
    if (!typeFileName(fileName, name, ".SPL")) return false;
    xcFile file;
    if (!file.xOpen(fileName.c_str(), xcFile::kRead, FILE_KIND_SPELL)) return false;
    // A null out turns the call into a test that the file opens; its contents stay unchecked.
    if (!out) return true;
    if (!readRecord(file, *out) || !bonusesValid(out->Effect, 4)) {
        // Wipes whatever a failed read left.
        std::memset(out, 0, sizeof *out);
        refuseFile("%s short or holding an effect code outside 0-31", fileName.c_str());
        return false;
    }
    terminateField(out->szName);
    terminateField(out->szDesc);
    return true;
}
