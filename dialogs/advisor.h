#pragma once
// The advisor: a one-sentence judgement of an attack, put together from the side's own phrases.

#include <cstdint>
#include <string>

inline constexpr int32_t kAdvisorWindow = 29;
inline constexpr int32_t kAdvisorList = 629;
inline constexpr int kAdvisorPhrases = 19;
inline constexpr int kAdvisorPhraseSize = 64;

// An ADVISOR\<name>.AVR file: 19 phrases of 64 bytes, openings 0-3 and middles 4-7 by win band,
// closings 8-18 by the exact number of wins.
struct AdvisorPhrases {
    char szPhrase[kAdvisorPhrases][kAdvisorPhraseSize];
};
static_assert(sizeof(AdvisorPhrases) == 1216);

// The side's phrase file, read whole and every phrase terminated; false when missing or not exactly
// 1216 bytes. The side's base name becomes a plain file name first.
bool readAdvisorPhrases(int16_t side, AdvisorPhrases& out);
// The band's opening, its middle unless the wins are 5, the closing of the exact count (0-10).
std::string advisorSentence(const AdvisorPhrases& phrases, int16_t wins);
// The advisor's window on the cell (x, y) for the current side; nothing without its phrase file.
void advisorOpen(int16_t x, int16_t y);
