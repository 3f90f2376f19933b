// A target's game folder: a fresh temporary folder, the working folder from the first call on and
// removed when the process ends.
#pragma once
#include <cstdlib>
#include <string>

#include "tests/support/temp_folder.h"

inline const std::string& scratchFolder() {
    static const TempGameFolder folder;
    if (folder.root().empty()) std::abort();
    return folder.root();
}
