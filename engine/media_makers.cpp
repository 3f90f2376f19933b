/*
 * Turns a catalogue kind into a new player object, which the caller then owns; a null result makes
 * xcMediaList::xInit skip the record and go on.
 */
#include "engine/avi_player.h"
#include "engine/cd_audio.h"
#include "engine/digi.h"
#include "engine/flc_player.h"
#include "engine/media_list.h"
#include "engine/midi_player.h"

xcMediaItem* xMakeMediaItem(uint16_t kind) {
    switch (kind) {
    case xk_MEDIA_MIDI:
        return new xcMidi;
    case xk_MEDIA_WAV:
        return new xcDigi;
    case xk_MEDIA_CDAUDIO:
        return new xcCdAudio;
    case xk_MEDIA_AVI:
        return new xcAvi;
    case xk_MEDIA_FLC:
        return new xcFlic;
    default:
        return nullptr; // no player of that kind in this build
    }
}
