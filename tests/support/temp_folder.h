// A fresh temporary folder that is the game's working folder while the object lives.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/file_system.h"

class TempGameFolder {
public:
    TempGameFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dv3-test-XXXXXX").string();
        root_ = mkdtemp(pattern.data()) ? pattern : std::string();
        previous_ = platform::workingFolder();
        platform::setWorkingFolder(root_);
    }
    ~TempGameFolder() {
        platform::setWorkingFolder(previous_);
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }
    TempGameFolder(const TempGameFolder&) = delete;
    TempGameFolder& operator=(const TempGameFolder&) = delete;

    const std::string& root() const { return root_; }
    // Host path of a file below the folder ("data/DRV3.RES").
    std::string host(std::string_view relative) const { return root_ + "/" + std::string(relative); }

    // Writes a file below the folder (host spelling, "/" separators), making its folders.
    void write(std::string_view relative, std::string_view bytes) const {
        std::filesystem::path path = host(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string read(std::string_view relative) const {
        std::ifstream in(host(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool exists(std::string_view relative) const { return std::filesystem::exists(host(relative)); }
    void makeFolders(std::string_view relative) const { std::filesystem::create_directories(host(relative)); }

private:
    std::string root_;
    std::string previous_;
};

#ifdef DV3_GAME_DIR
// The built game folder copied into `folder` as the data compiler wrote it, without what a game
// played there left (make run, dv3-sim --root build/game): saves, history and this machine's
// settings. False when the copy fails.
inline bool copyBuiltGameFolder(const TempGameFolder& folder) {
    std::error_code ec;
    std::filesystem::copy(DV3_GAME_DIR, folder.root(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing |
                              std::filesystem::copy_options::skip_symlinks, // not the program
                          ec);
    for (const char* made :
         {"SAVES", "NETSAVES", "EMAIL", "RANDSCEN", "HISTORY.DAT", "DATA/PREF.DAT", "DATA/COMBAT.DAT"})
        std::filesystem::remove_all(folder.host(made));
    return !ec;
}
#endif
