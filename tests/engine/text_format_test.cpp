/*
 * Formats text from a printf-like pattern and a list of typed values, then checks patterns against
 * declared kinds without formatting. A value of the wrong kind, a missing value or an unsupported
 * conversion puts a marker in the output, and the rest of the pattern still runs. The checker
 * reports the same mistakes beforehand, with a description of the problem.
 */
#include "engine/text_format.h"

#include <gtest/gtest.h>

namespace {

using Kind = xcFormatArg::Kind;

TEST(TextFormatTest, ConversionsTheGameUses) {
    const std::string name = "Ann";
    const struct {
        const char* format;
        std::string expected;
        std::vector<xcFormatArg> args;
    } cases[] = {
        {"Turn %d of %d", "Turn 3 of 40", {3, 40}},
        {"%s (%d)", "Ann (2)", {name, int16_t{2}}},
        {"%02ld:%02ld", "07:05", {7L, 5L}},
        {"%04d", "-012", {-12}},
        {"[%-6s][%3d][%c]", "[Ann   ][  5][x]", {"Ann", 5, 'x'}},
        {"%u", "4294967295", {-1}},
        {"%d%%", "50%", {50}},
        {"no values", "no values", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xFormatString(c.format, xcFormatArgs(c.args)), c.expected) << c.format;
}

TEST(TextFormatTest, MismatchesShowAMarkerInsteadOfReadingOn) {
    const struct {
        const char* format;
        std::string expected;
        std::vector<xcFormatArg> args;
    } cases[] = {
        {"%s wins", "<?> wins", {7}},             // a number for a text
        {"%d gold", "<?> gold", {"many"}},        // a text for a number
        {"%d and %d", "1 and <?>", {1}},          // one value missing
        {"%n%x%f %", "<?><?><?> <?>", {1, 2, 3}}, // conversions the game does not use
        {"%s", "<?>", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xFormatString(c.format, xcFormatArgs(c.args)), c.expected) << c.format;
}

TEST(TextFormatTest, OutputIsCutToTheBuffer) {
    char out[8];
    // Eight bytes hold seven characters and the NUL, and the result counts what was stored, not
    // the eleven characters of the full text.
    EXPECT_EQ(xFormatText(out, sizeof out, "%s!", {"abcdefghij"}), 7u);
    EXPECT_STREQ(out, "abcdefg");
    EXPECT_EQ(xFormatText(out, 0, "%d", {1}), 0u);
}

TEST(TextFormatTest, CheckerMatchesFormatsToDeclaredKinds) {
    const std::vector<Kind> numberText = {Kind::Number, Kind::Text};
    std::string problem;
    EXPECT_TRUE(xCheckFormat("%d men of %s", numberText, &problem));
    EXPECT_TRUE(xCheckFormat("%d men", numberText, &problem)) << "a variant may leave values out";
    EXPECT_TRUE(xCheckFormat("100%%", {}, &problem));
    EXPECT_FALSE(xCheckFormat("%s men", numberText, &problem));
    // The message numbers arguments from 1.
    EXPECT_NE(problem.find("argument 1"), std::string::npos) << problem;
    // The third conversion has no declared kind to match.
    EXPECT_FALSE(xCheckFormat("%d %s %d", numberText, &problem));
    EXPECT_FALSE(xCheckFormat("50%", {}, &problem));
    EXPECT_FALSE(xCheckFormat("%.2f", {}, &problem));
}

} // namespace
