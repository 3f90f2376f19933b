// The CD-audio track player: a disc's track file (WAV or Ogg Vorbis) played from its start to its
// end into the music output, at the CD volume. A track stopped or replaced while it sounds fades out
// over a few tens of milliseconds instead of breaking off with a click.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Plays the file from its start in place of the track that played; false, with the reason, when
// it cannot be read. Without a music output it plays silently and never ends.
bool playCdTrack(const std::string& hostPath, std::string& error);
void stopCdTrack();
// Nothing plays, or the track has played to its end.
bool cdTrackStopped();
// True once after the track has played to its end: the player's notification.
bool takeCdTrackEnd();
// 0 silent to 65,535 full, 32,768 at first.
void setCdVolume(uint16_t volume);

// Adds the next `count` stereo frames of the track to `mix`; under musicLock.
void mixCdTrack(int32_t* mix, int count);

} // namespace platform
