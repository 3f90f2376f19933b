/*
 * Turns a start-up result code into the caption and message of an error box. The texts come from a
 * file whose first line is the caption, the second the message format and the rest one text per
 * code. A missing file, or a missing or empty line, falls back to built-in wording, so there is a
 * message in each case.
 */
#include "shell/init_errors.h"

#include "engine/text_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kMaxLine = 80;
constexpr int32_t kReadLimit = 1024; // a longer line is cut, and does not shift the lines after it
const char kFallbackCaption[] = "Dravans 3";
const char kFallbackFormat[] = "%s could not start.\n\n%s";

std::string fallbackText(int16_t result) {
    return "Start-up step " + std::to_string(result) + " failed. The game folder may be incomplete.";
}

} // namespace

std::string xFillInitErrorFormat(const std::string& format, const std::string& caption,
                                 const std::string& text) {
    std::string out;
    int filled = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        // Only the first two %s are replaced, and inserted text is not scanned again: "%s: %s %s"
        // with A and B gives "A: B %s".
        if (filled < 2 && format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            out += filled++ == 0 ? caption : text;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

xcInitError xWordInitError(int16_t result) {
    std::vector<std::string> lines;
    xcTextFile file;
    if (file.xOpen("data\\initerrs.txt", xcFile::kRead, 0)) {
        std::vector<char> line(kReadLimit + 1);
        // Lines end with CR LF; a person's editor may have left LF alone.
        while (lines.size() < 2u + 64u && file.xReadLineAnyEnd(line.data(), kReadLimit) >= 0)
            lines.emplace_back(line.data(), std::min<size_t>(std::strlen(line.data()), kMaxLine));
        file.xClose();
    }
    auto lineOr = [&](size_t index, const std::string& fallback) {
        return index < lines.size() && !lines[index].empty() ? lines[index] : fallback;
    };
    xcInitError err;
    err.sCaption = lineOr(0, kFallbackCaption);
    // Code 1 reads index 2, the third line. At most 66 lines are loaded, so codes above 64, like
    // those of zero or less, get the fallback.
    std::string text =
        result > 0 ? lineOr(static_cast<size_t>(result) + 1, fallbackText(result)) : fallbackText(result);
    err.sMessage = xFillInitErrorFormat(lineOr(1, kFallbackFormat), err.sCaption, text);
    return err;
}
