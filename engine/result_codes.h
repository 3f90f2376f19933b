// Engine result codes: every engine operation answers a 16-bit code, 0 for success.
// xcVorn::xOpen answers 1 to 11, the number of the start-up step that failed.
#pragma once
#include <cstdint>

enum : int16_t {
    xk_OK = 0,
    xk_ERROR_PALETTECREATE = 5,   // the palette could not be created
    xk_ERROR_FONTTABLEFULL = 6,   // the font table is full
    xk_ERROR_FONTCREATE = 7,      // a font could not be created
    xk_ERROR_CURSORBMAP = 12,     // the cursor's bitmap is not known
    xk_ERROR_PALETTEFILE = 19,    // the palette file could not be read
    xk_ERROR_FILEOPEN = 20,       // a file could not be opened
    xk_ERROR_BADIMAGE = 21,       // a BMP or PCX file is not valid
    xk_ERROR_BMAPKIND = 22,       // unknown bitmap kind
    xk_ERROR_SURFACE = 23,        // a surface could not be created
    xk_ERROR_NOMEMORY = 24,       // out of memory, or the cursor table is full
    xk_ERROR_RESMAGIC = 25,       // the resource container is shorter than its magic or its magic differs
    xk_ERROR_NOFONTCHUNK = 26,    // font chunk missing
    xk_ERROR_FONTRECORD = 27,     // font record unreadable
    xk_ERROR_NOBMAPCHUNK = 28,    // no bitmap directory chunk
    xk_ERROR_BMAPNOTFOUND = 29,   // a bitmap directory record could not be read
    xk_ERROR_NOMEDIACHUNK = 30,   // media chunk missing
    xk_ERROR_MEDIARECORD = 31,    // media record unreadable
    xk_ERROR_NOSOUND = 32,        // no sound device
    xk_ERROR_SOUNDBUFFER = 33,    // a sound buffer could not be made
    xk_ERROR_NOPICTCHUNK = 34,    // picture chunk missing
    xk_ERROR_PICTRECORD = 35,     // picture record unreadable
    xk_ERROR_NOMAINTEMPLATE = 36, // the main-screen template record could not be read
    xk_ERROR_NODLGTEMPLATE = 37,  // the dialog template record could not be read
    xk_ERROR_NOCONTROLLIST = 38,  // the control list was not found
    xk_ERROR_STACKFULL = 39,      // the dialog stack is full (four dialogs open)
    xk_ERROR_SURFACELOST = 41,    // colour key or palette set on a lost surface
};

// Sound file errors (16-bit codes above the others).
enum : uint16_t {
    xk_ERROR_SOUNDMEMORY = 57344,  // no memory for the sound format
    xk_ERROR_SOUNDOPEN = 57600,    // the sound file cannot be opened
    xk_ERROR_SOUNDFORMAT = 57601,  // not a WAVE file, or a bad format chunk
    xk_ERROR_SOUNDFMTREAD = 57602, // the format cannot be read
    xk_ERROR_SOUNDDATA = 57603,    // the sound data ends early
};
