// CD audio as a disc folder: a drive of kind cdrom is a disc whose folder holds numbered track files,
// TRACK02.WAV or TRACK02.OGG upwards (track 1 is the data track, never a file).
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The letters of the drives of kind cdrom, A to Z: the CD-audio devices in their order.
std::vector<char> cdAudioDrives();

// The disc's number of tracks: 1 (the data track) plus the track files found from TRACK02 up without
// a gap; nullopt when the drive has no folder (no disc).
std::optional<int> discTrackCount(char drive);

// The host path of the track's file (WAV before OGG), nullopt when the disc has no such file.
std::optional<std::string> discTrackFile(char drive, int track);

// "TRACK02.OGG" and the like: the name the data compiler gives a rendered track.
std::string discTrackName(int track, const char* extension);

} // namespace platform
