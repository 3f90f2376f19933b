/*
 * Joins the lines in memory and hands the whole text to a single atomic write.
 */
#include "net/mail_text_file.h"

#include "engine/file.h"

bool writeMailTextFile(const char* path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        // Cuts at 80 bytes without wrapping: of a 100-byte line the last 20 are dropped, and CR LF
        // follows the 80.
        text.append(line, 0, kMailLineMax);
        text += "\r\n";
    }
    return xWriteFileAtomic(path, 0, text.data(), static_cast<uint32_t>(text.size()));
}
