/*
 * Finds CD tracks by probing file names on drives of kind cdrom; nothing is cached, so each call
 * sees the folder as it is then.
 */
#include "platform/disc_tracks.h"

#include <cstdio>

#include "platform/file_system.h"

namespace platform {

std::vector<char> cdAudioDrives() {
    std::vector<char> drives;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        if (driveKind(letter) == DriveKind::CdRom) drives.push_back(letter);
    return drives;
}

std::string discTrackName(int track, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "TRACK%02d.%s", track, extension);
    return name;
}

std::optional<std::string> discTrackFile(char drive, int track) {
    // Track 1 has no file, and the names are meant for two digits, so 2 to 99 are looked up.
    if (track < 2 || track > 99 || driveKind(drive) != DriveKind::CdRom) return std::nullopt;
    for (const char* extension : {"WAV", "OGG"}) {
        const std::string path = std::string(1, drive) + ":\\" + discTrackName(track, extension);
        if (fileExists(path)) return hostPath(path);
    }
    return std::nullopt;
}

std::optional<int> discTrackCount(char drive) {
    if (driveKind(drive) != DriveKind::CdRom || !folderExists(std::string(1, drive) + ":\\"))
        return std::nullopt;
    // With tracks 2, 3 and 5 present this gives 3, as the search ends at the missing 4; a folder
    // without track files gives 1.
    int tracks = 1;
    while (tracks < 99 && discTrackFile(drive, tracks + 1)) ++tracks;
    return tracks;
}

} // namespace platform
