/*
 * Expands a format by walking it once, with readConversion parsing each '%' and Output collecting
 * the characters. Output counts everything but stores only what fits, which lets xFormatString
 * measure with no buffer and then write. xCheckFormat uses the same parser and the same kindOf
 * test, so a format it accepts meets no mismatch when formatted with arguments of those kinds.
 */
#include "engine/text_format.h"

#include <cstring>

namespace {

struct Conversion {
    bool bValid = false;
    bool bLeft = false, bZero = false;
    int nWidth = 0;
    char cType = 0; // d u c s %
};

constexpr int kMaxWidth = 255;

// Reads the conversion after a '%' at p; p moves past it (at least past the '%').
Conversion readConversion(const char*& p) {
    Conversion c;
    ++p;
    // Flags may come in any order and may repeat.
    for (;; ++p) {
        if (*p == '-')
            c.bLeft = true;
        else if (*p == '0')
            c.bZero = true;
        else
            break;
    }
    while (*p >= '0' && *p <= '9') {
        // The width stops growing once it passes 255, so long digit runs can't overflow: 99999
        // stays at 999 and is refused below, though all its digits are skipped.
        if (c.nWidth <= kMaxWidth) c.nWidth = c.nWidth * 10 + (*p - '0');
        ++p;
    }
    // One l is skipped without effect, as numbers are held in 64 bits. In "%lld" the second l
    // becomes the type and makes the conversion invalid.
    if (*p == 'l') ++p;
    // p stays on the NUL, where the callers' loops stop.
    if (!*p) return c; // the format ends inside the conversion
    c.cType = *p++;
    // strchr would also find the NUL, which the test above has ruled out.
    c.bValid = c.nWidth <= kMaxWidth && std::strchr("ducs%", c.cType) != nullptr;
    return c;
}

xcFormatArg::Kind kindOf(char type) {
    return type == 's' ? xcFormatArg::Kind::Text : xcFormatArg::Kind::Number;
}

class Output {
public:
    Output(char* out, size_t size) : p(out), n(size) {}
    void put(char c) {
        // One byte is kept for the NUL. With n = 0 the test fails for every character, so a null p
        // is never written through.
        if (len + 1 < n) p[len] = c;
        ++len;
    }
    void put(const char* s, size_t count) {
        for (size_t i = 0; i < count; ++i) put(s[i]);
    }
    void padded(const char* s, size_t count, const Conversion& c, bool numeric) {
        const size_t width = static_cast<size_t>(c.nWidth);
        const size_t pad = width > count ? width - count : 0;
        // The left flag wins over the zero flag: 42 with "%-05d" is followed by three blanks.
        if (c.bLeft) {
            put(s, count);
            for (size_t i = 0; i < pad; ++i) put(' ');
            return;
        }
        if (numeric && c.bZero) {
            // Zeros go after the sign.
            size_t sign = count && s[0] == '-' ? 1 : 0;
            // For -42 with "%05d" the pad is 2, which gives "-0042".
            put(s, sign);
            for (size_t i = 0; i < pad; ++i) put('0');
            put(s + sign, count - sign);
            return;
        }
        for (size_t i = 0; i < pad; ++i) put(' ');
        put(s, count);
    }
    // Terminates the output; the length of the whole text, also the part that did not fit.
    size_t finish() {
        // A cut text ends in the last byte: "abcdef" in 4 bytes becomes "abc", and 6 is still
        // returned.
        if (n) p[len < n ? len : n - 1] = 0;
        return len;
    }

private:
    char* p;
    size_t n;
    size_t len = 0;
};

void putNumber(Output& out, const Conversion& c, int64_t value) {
    char digits[24];
    int count = 0;
    bool negative = false;
    uint64_t v;
    if (c.cType == 'u') {
        v = static_cast<uint32_t>(value); // the game's unsigned values are 32-bit
    } else {
        negative = value < 0;
        // Negating as unsigned also handles the lowest int64_t, which has no positive counterpart.
        v = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    }
    char text[24];
    // Runs at least once, so zero prints as "0". Digits come out lowest first and are reversed
    // below.
    do {
        digits[count++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    int len = 0;
    if (negative) text[len++] = '-';
    while (count) text[len++] = digits[--count];
    out.padded(text, static_cast<size_t>(len), c, true);
}

} // namespace

namespace {

size_t formatInto(Output& o, const char* format, xcFormatArgs args) {
    size_t next = 0;
    for (const char* p = format ? format : ""; *p;) {
        if (*p != '%') {
            o.put(*p++);
            continue;
        }
        const Conversion c = readConversion(p);
        if (c.bValid && c.cType == '%') {
            o.put('%');
            continue;
        }
        const xcFormatArg* arg = c.bValid && next < args.size() ? &args[next] : nullptr;
        // An unknown conversion uses up no argument, but one of the wrong kind does: "%x %d" with
        // 5 gives "<?> 5", and "%s %d" with 5 and 7 gives "<?> 7".
        if (c.bValid) ++next;
        if (!arg || arg->kind != kindOf(c.cType)) {
            o.put(kFormatMismatch, std::strlen(kFormatMismatch));
        } else if (c.cType == 's') {
            o.padded(arg->pText, std::strlen(arg->pText), c, false);
        } else if (c.cType == 'c') {
            const char ch = static_cast<char>(arg->nValue);
            o.padded(&ch, 1, c, false);
        } else {
            putNumber(o, c, arg->nValue);
        }
    }
    return o.finish();
}

} // namespace

size_t xFormatText(char* out, size_t size, const char* format, xcFormatArgs args) {
    Output o(out, size);
    const size_t len = formatInto(o, format, args);
    return size == 0 ? 0 : (len < size ? len : size - 1);
}

std::string xFormatString(const char* format, xcFormatArgs args) {
    Output measure(nullptr, 0);
    // The extra byte is for the NUL that finish writes; the resize below drops it again.
    std::string s(formatInto(measure, format, args) + 1, '\0');
    Output o(s.data(), s.size());
    s.resize(formatInto(o, format, args));
    return s;
}

bool xCheckFormat(const char* format, std::span<const xcFormatArg::Kind> kinds, std::string* problem) {
    size_t next = 0;
    auto fail = [&](const std::string& text) {
        if (problem) *problem = text;
        return false;
    };
    for (const char* p = format ? format : ""; *p;) {
        if (*p != '%') {
            ++p;
            continue;
        }
        const char* start = p;
        const Conversion c = readConversion(p);
        const std::string conversion(start, static_cast<size_t>(p - start));
        if (!c.bValid) return fail("'" + conversion + "' is no conversion the game's formatter knows");
        // "%%" takes no argument, so next stays put, as in formatInto.
        if (c.cType == '%') continue;
        if (next >= kinds.size())
            return fail("'" + conversion + "' has no argument: the text is formatted with " +
                        std::to_string(kinds.size()));
        if (kinds[next] != kindOf(c.cType))
            return fail("'" + conversion + "' is argument " + std::to_string(next + 1) + ", which is a " +
                        (kinds[next] == xcFormatArg::Kind::Text ? "text" : "number"));
        ++next;
    }
    return true;
}
