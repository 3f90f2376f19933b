/*
 * Cuts received bytes into frames and unpacks the variable-length ones, checking sizes and counts
 * before copying. nextFrame works on the raw bytes, prefix included; the parsers take a body
 * without it. No state is kept between calls.
 */
#include "platform/net_wire.h"

#include <cstring>

namespace platform::netwire {

bool nameFieldValid(const char (&field)[kNameSize], bool mayBeEmpty) {
    size_t n = 0;
    while (n < kNameSize && field[n] != 0) {
        // Unsigned, so bytes from 0x80 up pass instead of comparing as negative.
        auto c = static_cast<unsigned char>(field[n]);
        if (c < 0x20 || c == 0x7F) return false;
        ++n;
    }
    return n < kNameSize && (mayBeEmpty || n > 0);
}

void setNameField(char (&field)[kNameSize], const char* text) {
    std::memset(field, 0, kNameSize);
    // Reads at most 31 bytes of text, so the last zero from the memset always terminates the
    // field.
    if (text) std::memcpy(field, text, strnlen(text, kNameSize - 1));
}

FrameCut nextFrame(const uint8_t* data, size_t size, size_t maxFrame, uint32_t& length) {
    if (size < kLengthSize) return FrameCut::Partial;
    std::memcpy(&length, data, sizeof length);
    if (length == 0 || length > maxFrame) return FrameCut::Bad;
    // Subtracting the prefix, known to be present, avoids the overflow that adding to length could
    // cause.
    return size - kLengthSize < length ? FrameCut::Partial : FrameCut::Whole;
}

const char* parseData(const uint8_t* body, size_t size, DataFrame& out) {
    DataRec d;
    if (size < sizeof d) return "a short data frame";
    std::memcpy(&d, body, sizeof d);
    // With 2 deps this is 16 bytes, so the payload starts at offset 3 + 16 = 19.
    const size_t depBytes = d.byDeps * sizeof(DepRec);
    if (d.byType != kFrameData || d.byDeps > kMaxDeps || size < sizeof d + depBytes)
        return "a malformed data frame";
    out.flags = d.byFlags;
    out.deps.resize(d.byDeps);
    if (depBytes) std::memcpy(out.deps.data(), body + sizeof d, depBytes);
    // Not copied: valid only while the body's buffer is.
    out.payload = body + sizeof d + depBytes;
    out.payloadSize = size - sizeof d - depBytes;
    return nullptr;
}

const char* parseWelcome(const uint8_t* body, size_t size, WelcomeRec& welcome,
                         std::vector<MemberRec>& members) {
    if (size < sizeof welcome) return "a short welcome";
    std::memcpy(&welcome, body, sizeof welcome);
    // One member needs exactly 50 + 74 = 124 bytes; the count stays below kMaxMembers to leave
    // room for the joiner.
    if (welcome.byType != kFrameWelcome || welcome.byCount == 0 || welcome.byCount >= kMaxMembers ||
        size != sizeof welcome + welcome.byCount * sizeof(MemberRec) ||
        !nameFieldValid(welcome.szSession, true))
        return "an invalid welcome";
    members.resize(welcome.byCount);
    std::memcpy(members.data(), body + sizeof welcome, welcome.byCount * sizeof(MemberRec));
    for (const MemberRec& m : members)
        if (!nameFieldValid(m.szShortName, true) || !nameFieldValid(m.szLongName, true))
            return "an invalid member list";
    return nullptr;
}

} // namespace platform::netwire
