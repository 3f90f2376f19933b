// The advisor's sentence from its phrases by the wins of ten trials.
#include "dialogs/advisor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AdvisorSentence, OpeningMiddleAndClosingByTheWins) {
    AdvisorPhrases p{};
    for (int i = 0; i < kAdvisorPhrases; ++i) std::snprintf(p.szPhrase[i], kAdvisorPhraseSize, "p%d", i);
    struct Case {
        int16_t wins;
        const char* sentence;
    } const cases[] = {
        {0, "p0 p4 p8"},  {3, "p1 p5 p11"},  {5, "p2 p13"},
        {9, "p2 p6 p17"}, {10, "p3 p7 p18"}, {14, "p3 p7 p18"},
    };
    for (const Case& c : cases) EXPECT_EQ(advisorSentence(p, c.wins), c.sentence) << c.wins;
}

} // namespace
