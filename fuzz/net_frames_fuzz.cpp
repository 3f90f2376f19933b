// The transport's frame parser on arbitrary bytes from a peer: it must cut frames at their lengths,
// refuse bad lengths, and take data frames, welcomes and the fixed records apart without reading
// past the body, whatever the counts they claim.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/net_wire.h"

using namespace platform::netwire;

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

void parseBody(const uint8_t* body, size_t size) {
    DataFrame d;
    if (!parseData(body, size, d)) {
        check(d.deps.size() <= kMaxDeps);
        check(d.payload >= body && d.payload + d.payloadSize == body + size);
    }
    WelcomeRec w;
    std::vector<MemberRec> members;
    if (!parseWelcome(body, size, w, members)) {
        check(!members.empty() && members.size() < static_cast<size_t>(kMaxMembers));
        check(nameFieldValid(w.szSession, true));
    }
    HelloRec h;
    if (readRecord(body, size, h)) {
        (void)nameFieldValid(h.szApplication, false);
        (void)nameFieldValid(h.szShortName, true);
    }
    AnnounceRec a;
    if (readRecord(body, size, a)) (void)nameFieldValid(a.member.szLongName, true);
    BaselineRec b;
    (void)readRecord(body, size, b);
    ProbeReplyRec r;
    (void)readRecord(body, size, r);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks the frame limit, so that small inputs reach the limit too.
    const size_t maxFrame = 1 + data[0] * 16u;
    ++data;
    --size;
    size_t pos = 0;
    for (;;) {
        uint32_t length = 0;
        const FrameCut cut = nextFrame(data + pos, size - pos, maxFrame, length);
        if (cut != FrameCut::Whole) break;
        check(length > 0 && length <= maxFrame && pos + kLengthSize + length <= size);
        parseBody(data + pos + kLengthSize, length);
        pos += kLengthSize + length;
    }
    return 0;
}
