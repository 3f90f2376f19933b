#pragma once
// The mini-map's marker sprites: side emblems on the side emblem sheet (bitmap 7, a 53 x 37 cell
// per side) and markers on the mark sheet (bitmap 56). The data compiler draws both sheets from
// this description.

#include <cstdint>

namespace minisprite {

struct Sprite {
    int16_t x, y, w, h;
};

inline constexpr int32_t kEmblemSheet = 7;
inline constexpr int32_t kShieldLayer = 8; // the side's shield layer files load through it
inline constexpr int32_t kMarkSheet = 56;
inline constexpr int kCellW = 53, kCellH = 37;

inline constexpr int16_t cellX(int side) {
    return static_cast<int16_t>(kCellW * (side % 3));
}
inline constexpr int16_t cellY(int side) {
    return static_cast<int16_t>(kCellH * (side / 3));
}
inline constexpr Sprite cityEmblem(int side) {
    return {static_cast<int16_t>(cellX(side) + 33), static_cast<int16_t>(cellY(side) + 27), 8, 8};
}
inline constexpr Sprite largeEmblem(int side) {
    return {static_cast<int16_t>(cellX(side) + 33), static_cast<int16_t>(cellY(side) + 1), 11, 14};
}
inline constexpr Sprite armyEmblem(int side) {
    return {static_cast<int16_t>(cellX(side) + 33), static_cast<int16_t>(cellY(side) + 16), 9, 10};
}

inline constexpr Sprite kRazedCity{150, 32, 8, 8};
inline constexpr Sprite stackMarker(bool chosen) {
    return {static_cast<int16_t>(chosen ? 0 : 13), 32, 13, 15};
}
inline constexpr Sprite kPlaceMarker{26, 32, 14, 14};
inline constexpr Sprite smallRuin(bool explored) {
    return {static_cast<int16_t>(explored ? 117 : 114), 42, 3, 3};
}
inline constexpr Sprite ruin(int row, bool chosen) { // row 0 explored, 1 other, 2 known at start
    return {static_cast<int16_t>(chosen ? 50 : 40), static_cast<int16_t>(22 + 10 * row), 10, 10};
}
inline constexpr Sprite site(int kind, bool chosen) { // kind 0-2
    return {static_cast<int16_t>(chosen ? 154 : 144), static_cast<int16_t>(10 * kind), 10, 10};
}
// Own cities by production: producing or idle, chosen, and sends (row 42) or receives or neither.
enum Vector { kNeither, kSends, kReceives };
inline constexpr Sprite production(bool producing, bool chosen, Vector v) {
    const int x = v == kReceives ? 113 : 77;
    return {static_cast<int16_t>(x + (producing ? 0 : 9) + (chosen ? 18 : 0)),
            static_cast<int16_t>(v == kSends ? 42 : 32), 10, 10};
}
inline constexpr Sprite spell(bool chosen) {
    return chosen ? Sprite{290, 32, 20, 20} : Sprite{276, 32, 14, 14};
}
inline constexpr Sprite battle(bool chosen) {
    return chosen ? Sprite{290, 12, 20, 20} : Sprite{276, 12, 14, 14};
}
inline constexpr Sprite mana(int amount, int kind) { // amount 1-4, kind 1-3
    constexpr int16_t kX[4] = {310, 321, 334, 349};
    const int a = amount < 1 ? 1 : amount > 4 ? 4 : amount;
    const auto size = static_cast<int16_t>(9 + 2 * a);
    return {kX[a - 1], static_cast<int16_t>(17 * (kind - 1)), size, size};
}
inline constexpr int kMarkSheetW = 366, kMarkSheetH = 52;

} // namespace minisprite
