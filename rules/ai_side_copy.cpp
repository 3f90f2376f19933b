/*
 * Carries a computer side's record and hatred row between machines as one byte image cut into
 * equal parts. Both directions start from the image of the local state, so a received part is laid
 * over the receiver's own bytes and the whole is written back. The parts can therefore come in
 * either order, and the cut may fall inside the record.
 */
#include "rules/ai_side_copy.h"

#include <cstring>

#include "engine/debug_log.h"
#include "world/game_state.h"

namespace {

constexpr int kRecordBytes = sizeof(AiSideRec);
constexpr int kHatredBytes = sizeof(DiplomacyRec::nHatred);
// The parts must cover the image exactly, or the copies would run past its end or leave bytes
// unsent.
static_assert(kRecordBytes + kHatredBytes == kAiSideStateParts * kAiSideStatePartBytes);
constexpr uint16_t kMaxHatred = 100;

// Where a half starts in the image.
std::size_t partStart(uint16_t part) {
    return static_cast<std::size_t>(part) * kAiSideStatePartBytes;
}

// The image of the side's notes; the hatred words follow the record.
void imageOf(int16_t side, uint8_t (&image)[kRecordBytes + kHatredBytes]) {
    std::memcpy(image, &g.AiSide[side], kRecordBytes);
    std::memcpy(image + kRecordBytes, g.Diplomacy[side].nHatred, kHatredBytes);
}

} // namespace

void packAiSideState(int16_t side, uint16_t part, uint8_t (&out)[kAiSideStatePartBytes]) {
    // Cleared first, so a side or part out of range gives zeros and not leftover bytes.
    std::memset(out, 0, sizeof out);
    if (side < 0 || side >= kPlayingSides || part >= kAiSideStateParts) return;
    uint8_t image[kRecordBytes + kHatredBytes];
    imageOf(side, image);
    std::memcpy(out, image + partStart(part), kAiSideStatePartBytes);
}

bool msgAiSideState(int16_t side, uint16_t part, const uint8_t (&bytes)[kAiSideStatePartBytes]) {
    if (side < 0 || side >= kPlayingSides || part >= kAiSideStateParts) {
        xDebugLog(0, "computer side notes of side %d, part %u refused\n", side, part);
        return false;
    }
    uint8_t image[kRecordBytes + kHatredBytes];
    imageOf(side, image);
    std::memcpy(image + partStart(part), bytes, kAiSideStatePartBytes);
    uint16_t hatred[9];
    std::memcpy(hatred, image + kRecordBytes, kHatredBytes);
    // The whole row is checked, whichever part arrived, and before either copy back, so a refusal
    // leaves the record and the row untouched.
    for (uint16_t h : hatred)
        if (h > kMaxHatred) {
            xDebugLog(0, "computer side notes of side %d: a hatred of %u refused\n", side, h);
            return false;
        }
    std::memcpy(&g.AiSide[side], image, kRecordBytes);
    std::memcpy(g.Diplomacy[side].nHatred, hatred, kHatredBytes);
    return true;
}
