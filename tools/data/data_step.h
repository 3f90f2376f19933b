// One step of the data compiler: reads sources under data/ and writes part of the game folder.
#pragma once
#include <filesystem>
#include <string>

namespace dv3data {

struct DataContext {
    std::filesystem::path source; // the repository's data/ folder
    std::filesystem::path out;    // the game folder being built
    std::filesystem::path disc;   // the music disc's folder; empty: no disc is rendered
};

// A step returns false after printing what went wrong (file and line where it can).
using DataStep = bool (*)(const DataContext&);

struct NamedStep {
    const char* name;
    DataStep run;
};

} // namespace dv3data
