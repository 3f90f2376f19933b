#pragma once
// Masked, clamped access to a bit range of one word of a packed record.
//
// Words of packed records can sit at odd addresses, so the word is copied in and out rather
// than referenced. A value stored into a field is clamped to the field's range first: it can
// never spill into the neighbouring bits.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

template <typename Rec, std::size_t Offset, typename Word, unsigned First, unsigned Width>
struct PackedBits {
    static_assert(std::is_unsigned_v<Word>, "bit fields live in unsigned words");
    static_assert(Offset + sizeof(Word) <= sizeof(Rec), "word outside its record");
    static_assert(Width > 0 && First + Width <= 8 * sizeof(Word), "bits outside their word");

    using Record = Rec;
    using WordType = Word;
    static constexpr unsigned kMax = (1u << Width) - 1;
    static constexpr unsigned kMask = kMax << First;

    static Word word(const Rec& r) {
        Word w;
        std::memcpy(&w, reinterpret_cast<const unsigned char*>(&r) + Offset, sizeof w);
        return w;
    }
    static void setWord(Rec& r, Word w) {
        std::memcpy(reinterpret_cast<unsigned char*>(&r) + Offset, &w, sizeof w);
    }

    unsigned operator()(const Rec& r) const { return (unsigned(word(r)) & kMask) >> First; }

    // Stores v clamped to 0..kMax; the other bits of the word are kept.
    void set(Rec& r, long v) const {
        const unsigned u = v < 0 ? 0u : (static_cast<unsigned long>(v) > kMax ? kMax : unsigned(v));
        setWord(r, Word((unsigned(word(r)) & ~kMask) | (u << First)));
    }
};

// DV3_BITS(ArmyRec, wType, 5, 4): bits 5-8 of ArmyRec::wType.
#define DV3_BITS(Rec, field, first, width)                                                                   \
    PackedBits<Rec, offsetof(Rec, field), decltype(Rec::field), first, width> {}
