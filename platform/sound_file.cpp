/*
 * Moves sound between files and interleaved stereo float samples through libsndfile. Reading
 * accepts mono or stereo and always delivers two channels, so callers handle one layout; writing
 * expects that same layout and picks the format from the file name. Both close the file on every
 * path and return false with a message on failure.
 */
#include "platform/sound_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

bool endsWithOgg(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    // Taken as unsigned char because tolower is undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".ogg";
}

} // namespace

bool readSoundFile(const std::string& hostPath, std::vector<float>& frames, uint32_t& rate,
                   std::string& error) {
    SF_INFO info{};
    SNDFILE* file = sf_open(hostPath.c_str(), SFM_READ, &info);
    // The outputs are left untouched when the file is refused.
    if (!file || info.channels < 1 || info.channels > 2 || info.samplerate < 1000 ||
        info.samplerate > 384000 || info.frames < 0) {
        error = hostPath + " is not a sound file of one or two channels";
        if (file) sf_close(file);
        return false;
    }
    std::vector<float> read(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t got = sf_readf_float(file, read.data(), info.frames);
    sf_close(file);
    // Cuts the buffer to the frames really read, which may be fewer than the header promised; a
    // negative count becomes none.
    read.resize(static_cast<size_t>(std::max<sf_count_t>(got, 0)) * static_cast<size_t>(info.channels));
    if (info.channels == 2) {
        frames = std::move(read);
    } else {
        frames.resize(read.size() * 2);
        // Mono goes to both sides: a, b becomes a, a, b, b.
        for (size_t i = 0; i < read.size(); ++i) frames[2 * i] = frames[2 * i + 1] = read[i];
    }
    rate = static_cast<uint32_t>(info.samplerate);
    return true;
}

bool writeSoundFile(const std::string& hostPath, const std::vector<float>& frames, uint32_t rate,
                    std::string& error) {
    SF_INFO info{};
    info.samplerate = static_cast<int>(rate);
    info.channels = 2;
    info.format = endsWithOgg(hostPath) ? SF_FORMAT_OGG | SF_FORMAT_VORBIS : SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(hostPath.c_str(), SFM_WRITE, &info);
    if (!file) {
        error = hostPath + " could not be written";
        return false;
    }
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE); // a float past full scale stays at it
    // One frame is a left and right pair, so 10 floats make 5 frames.
    const auto count = static_cast<sf_count_t>(frames.size() / 2);
    const bool ok = sf_writef_float(file, frames.data(), count) == count;
    // Closing can fail too, since it writes out what is still buffered. It comes first in the test
    // so that the file is closed even after a short write.
    if (sf_close(file) != 0 || !ok) {
        error = hostPath + " could not be written";
        return false;
    }
    return true;
}

} // namespace platform
