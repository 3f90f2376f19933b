#pragma once
// Pictures in a decorative frame, drawn straight onto the screen at a point of the top window: the
// small frame (bitmap 125, 142 x 168, picture at (7, 4)) and the large one (bitmap 126, 208 x 274,
// picture at (4, 20)); and the 24 x 24 command icons of the icon strip (bitmap 128). A missing
// picture, bitmap or file draws nothing.

#include <cstdint>

inline constexpr int32_t kSmallFrameBitmap = 125;
inline constexpr int32_t kLargeFrameBitmap = 126;
inline constexpr int32_t kIconStripBitmap = 128;
inline constexpr int32_t kIconSize = 24;
inline constexpr int32_t kIconCount = 25;
inline constexpr int32_t kIconDisabledRow = 2;

struct FrameShape {
    int32_t nBitmap, nWidth, nHeight, nPictureX, nPictureY;
};
inline constexpr FrameShape kSmallFrame{kSmallFrameBitmap, 142, 168, 7, 4};
inline constexpr FrameShape kLargeFrame{kLargeFrameBitmap, 208, 274, 4, 20};

void drawFramedPicture(int32_t picture, int32_t x, int32_t y);
// The picture file (BMP or PCX, name without extension) comes from the folder of the file kind;
// a name with a folder, a drive or ".." in it is refused.
void drawFramedPictureFile(const char* fileName, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x,
                           int32_t y, int32_t fileKind);
void drawLargeFramedPicture(int32_t picture, int32_t x, int32_t y);
void drawLargeFramedBitmap(int32_t bitmap, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x,
                           int32_t y);

// The strip column of an icon 0-24, -1 for any other.
int32_t iconStripColumn(int32_t icon);
// Icon 0-24 from the state row; a given control of the top window that is hidden or disabled
// takes row 2 instead.
void drawButtonIcon(int32_t icon, int32_t x, int32_t y, int32_t row, int32_t controlId);
