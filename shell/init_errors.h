// Start-up errors worded from "data\initerrs.txt": line 1 the caption, line 2 a format with two
// "%s" (the caption, then the result's text), line 2 + N the text of start-up result N.
#pragma once
#include <cstdint>
#include <string>

struct xcInitError {
    std::string sCaption;
    std::string sMessage;
};

// The caption and message for a nonzero start-up result. Only the format's first two "%s" are
// filled; every other character, "%" included, is shown as written. A missing file or line gives
// the built-in English wording.
xcInitError xWordInitError(int16_t result);
// The filling itself.
std::string xFillInitErrorFormat(const std::string& format, const std::string& caption,
                                 const std::string& text);
