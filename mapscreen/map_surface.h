#pragma once
// Raw copies between the map's sheets and its work bitmap, clipped to a rectangle of the
// destination (a tile, or the whole work bitmap) and to both surfaces. The renderer resolves its
// bitmaps once a frame and paints through these, so a frame costs little more than its pixels.

#include <cstdint>
#include <vector>

class xcBmap;

struct MapSurface {
    uint8_t* px = nullptr;
    int32_t pitch = 0, w = 0, h = 0;
    explicit operator bool() const { return px != nullptr; }
};

// The loaded pixels of a bitmap of the bitmap list (loading it on demand); empty when missing.
MapSurface mapSurfaceOf(int32_t id);
MapSurface mapSurfaceOf(xcBmap* bitmap);

struct MapClip {
    int32_t x0, y0, x1, y1; // right and bottom exclusive
};

enum class MapCopy { Opaque, Keyed, Shadow, Dim };

void mapCopy(const MapSurface& src, int32_t sx, int32_t sy, int32_t w, int32_t h, const MapSurface& dst,
             int32_t dx, int32_t dy, const MapClip& clip, MapCopy mode);
// Darkens the destination wherever the mask's pixel is not the transparent colour.
void mapShadowUnderMask(const MapSurface& mask, int32_t sx, int32_t sy, int32_t w, int32_t h,
                        const MapSurface& dst, int32_t dx, int32_t dy, const MapClip& clip);
void mapFill(const MapSurface& dst, const MapClip& rect, uint8_t colour);

// A colour-keyed picture copied whole again and again (a frame piece): its opaque runs are found
// once and then copied plainly. A copy of its pixels tells when they change and the runs are found again.
class MapKeyedPicture {
public:
    // The whole of src at (dx, dy), which must lie wholly inside dst.
    void copy(const MapSurface& src, const MapSurface& dst, int32_t dx, int32_t dy);

private:
    struct Run {
        int32_t row, x, len;
    };
    void findRuns(const MapSurface& src);

    std::vector<uint8_t> pixels; // the picture's rows at its pitch, as the runs were found
    int32_t w = 0, h = 0, pitch = 0;
    std::vector<Run> runs;
};
