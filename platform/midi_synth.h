// MIDI music through the FluidSynth synthesiser with a General MIDI soundfont: one file plays at a
// time into the music output; the data compiler renders files to sound files with the same synthesiser.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The soundfont to play with: the largest .sf2 or .sf3 file in the folders (an installed full
// General MIDI set outweighs Debian's small one); nullopt when there is none.
std::optional<std::string> chooseSoundFont(const std::vector<std::string>& folders);
// chooseSoundFont over the system's soundfont folders.
std::optional<std::string> systemSoundFont();

// Plays the MIDI file from its start in place of any other. False, with the reason, when there is
// no soundfont or the file is not a MIDI file the synthesiser takes. Without a music output the
// file is taken and plays silently.
bool playMidi(const std::string& hostPath, std::string& error);
void stopMidi();
void pauseMidi();
void resumeMidi();
// Nothing plays, or the file has played to its end; a paused file has not stopped.
bool midiStopped();

// Adds the next `count` stereo frames of the synthesiser to `mix`; under musicLock.
void mixMidi(int32_t* mix, int count);

// Renders the MIDI file at kMusicRate, at most maxSeconds long, into interleaved stereo frames (full
// scale 1.0). False with the reason.
bool renderMidi(const std::string& midiPath, const std::string& soundFont, int maxSeconds,
                std::vector<float>& frames, std::string& error);
// renderMidi into a sound file whose kind follows the extension of `out` (".ogg" Ogg Vorbis, else WAV).
bool renderMidiFile(const std::string& midiPath, const std::string& out, const std::string& soundFont,
                    int maxSeconds, std::string& error);

} // namespace platform
