// Whole sound files in memory: the music disc's tracks as the data compiler renders and checks them.
// Frames are interleaved stereo floats, full scale at 1.0.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Reads a WAV or Ogg Vorbis file of one or two channels (one is spread over both). False with the
// reason when it is no sound file.
bool readSoundFile(const std::string& hostPath, std::vector<float>& frames, uint32_t& rate,
                   std::string& error);
// Writes the frames as Ogg Vorbis when the name ends in .ogg (either case), else as 16-bit WAV.
bool writeSoundFile(const std::string& hostPath, const std::vector<float>& frames, uint32_t rate,
                    std::string& error);

} // namespace platform
