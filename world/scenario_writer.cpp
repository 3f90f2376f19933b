/*
 * Writes a block of bytes as a game file, first making the folders of its kind's prefix from the
 * outermost inward.
 */
#include "world/scenario_writer.h"

#include <string>

#include "engine/file.h"
#include "engine/path_prefix.h"
#include "platform/file_system.h"

bool writeGameFile(const char* name, int32_t kind, const void* data, std::size_t size) {
    if (!name || !*name) return false;
    // Make each folder of the kind's prefix ("SCENARIO\", then "SCENARIO\TEST\").
    const std::string prefix = xGetPathPrefix(kind, name);
    for (std::size_t end = prefix.find('\\'); end != std::string::npos; end = prefix.find('\\', end + 1)) {
        // The cut ends before the backslash, so a last part without one is not made.
        const std::string folder = prefix.substr(0, end);
        if (!platform::folderExists(folder)) platform::makeFolder(folder);
    }
    return xWriteFileAtomic(name, kind, data, static_cast<uint32_t>(size));
}
