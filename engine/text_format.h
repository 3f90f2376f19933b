// The checked formatter for texts from the text table and the game's own formats: printf's
// conversions as the game uses them (%d %u %c %s %%, the l length, the - and 0 flags and a width),
// each matched to a typed argument. A conversion whose argument is missing or of the other kind, or
// one the formatter does not know, writes kFormatMismatch in its place: a text from a file can
// never read past the arguments the code passed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <type_traits>

inline constexpr const char* kFormatMismatch = "<?>";

class xcFormatArg {
public:
    enum class Kind : uint8_t { Number, Text };

    template <class T>
    requires std::is_integral_v<T> || std::is_enum_v<T> xcFormatArg(T value)
        : kind(Kind::Number), nValue(static_cast<int64_t>(value)) {}
    xcFormatArg(const char* text) : kind(Kind::Text), pText(text ? text : "") {}
    xcFormatArg(const std::string& text) : kind(Kind::Text), pText(text.c_str()) {}

    Kind kind;
    int64_t nValue = 0;
    const char* pText = "";
};

using xcFormatArgs = std::span<const xcFormatArg>;

// Writes the formatted text into out (always terminated when size > 0, cut to fit); the length
// written without the NUL.
size_t xFormatText(char* out, size_t size, const char* format, xcFormatArgs args);
inline size_t xFormatText(char* out, size_t size, const char* format,
                          std::initializer_list<xcFormatArg> args) {
    return xFormatText(out, size, format, xcFormatArgs(args.begin(), args.size()));
}
std::string xFormatString(const char* format, xcFormatArgs args);
inline std::string xFormatString(const char* format, std::initializer_list<xcFormatArg> args) {
    return xFormatString(format, xcFormatArgs(args.begin(), args.size()));
}

// For the data compiler: true when every conversion of the format is known and takes, in order,
// the kind given; fewer conversions than kinds is fine (a variant may leave a value out). Otherwise
// false and, with `problem`, what is wrong.
bool xCheckFormat(const char* format, std::span<const xcFormatArg::Kind> kinds, std::string* problem);
