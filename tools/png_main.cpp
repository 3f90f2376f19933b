// dv3-png: turns the 8-bit BMP screenshots of the headless backend into PNG files for docs/.
//     dv3-png IN.BMP OUT.PNG [SCALE]
// SCALE (1-4, default 1) enlarges every pixel to a square, for a closer look.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is widened first because shifting a value of 128 or more by 24 would overflow a
    // signed int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

// PNG stores its numbers with the highest byte first, unlike BMP: 320 becomes 0, 0, 1, 64.
void be32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    // The length counts the data alone, while the checksum also covers the four letters of the
    // type; this is why both are joined in body first.
    be32(png, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    be32(png, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

int fail(const std::string& why) {
    std::fprintf(stderr, "dv3-png: %s\n", why.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) return fail("usage: dv3-png IN.BMP OUT.PNG [SCALE]");
    // Text that is no number becomes 0 and is refused by the range check.
    const int scale = argc == 4 ? std::atoi(argv[3]) : 1;
    if (scale < 1 || scale > 4) return fail("the scale is 1 to 4");
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<uint8_t> bmp((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 54 bytes are the file header of 14 and the info header of 40, so the fixed fields read below
    // all lie inside. A file that could not be opened arrives here empty and is refused too.
    if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M')
        return fail(std::string(argv[1]) + " is no BMP file");
    const uint32_t offset = le32(bmp, 10), header = le32(bmp, 14);
    const int32_t width = static_cast<int32_t>(le32(bmp, 18)),
                  rawHeight = static_cast<int32_t>(le32(bmp, 22));
    // A negative height means the rows are stored from the top down; otherwise the bottom row
    // comes first.
    const bool topDown = rawHeight < 0;
    const int32_t height = topDown ? -rawHeight : rawHeight;
    if (le16(bmp, 28) != 8 || le32(bmp, 30) != 0 || width <= 0 || height <= 0 || width > 8192 ||
        height > 8192)
        return fail("only uncompressed 8-bit BMP files are read");
    // BMP rows are padded to a multiple of four bytes: a width of 161 takes 164.
    const size_t stride = (static_cast<size_t>(width) + 3) & ~size_t{3};
    uint32_t colours = le32(bmp, 46);
    // Zero colours in the header stands for the full 256 of an 8-bit picture.
    if (colours == 0 || colours > 256) colours = 256;
    if (14 + header + colours * 4 > bmp.size() || offset + stride * height > bmp.size())
        return fail(std::string(argv[1]) + " is cut short");

    std::vector<uint8_t> raw;
    const size_t outW = static_cast<size_t>(width) * scale;
    for (int32_t y = 0; y < height; ++y) {
        // PNG wants the top row first, so in a bottom-up file y 0 reads the last stored row.
        const int32_t row = topDown ? y : height - 1 - y;
        const uint8_t* src = &bmp[offset + stride * row];
        std::vector<uint8_t> line(1 + outW * 3, 0); // filter 0, then RGB
        for (size_t x = 0; x < outW; ++x) {
            // Dividing by the scale repeats each pixel sideways: at scale 3, x 0 to 2 all read
            // pixel 0. Palette entries are four bytes in the order blue, green, red, unused, hence
            // the swap below.
            const uint8_t* bgr = &bmp[14 + header + src[x / scale] * 4u];
            line[1 + x * 3] = bgr[2];
            line[2 + x * 3] = bgr[1];
            line[3 + x * 3] = bgr[0];
        }
        // Repeating the finished line enlarges the picture downwards, and each copy brings its own
        // filter byte.
        for (int s = 0; s < scale; ++s) raw.insert(raw.end(), line.begin(), line.end());
    }
    // compressBound gives the largest size the packed data can need; compress2 then replaces
    // packedSize with the real size, and the buffer is cut to that.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        return fail("compression failed");
    packed.resize(packedSize);

    // The signature comes first, then IHDR with the enlarged size, the packed rows in one IDAT,
    // and an empty IEND to close the file.
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    be32(ihdr, static_cast<uint32_t>(outW));
    be32(ihdr, static_cast<uint32_t>(height * scale));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return out ? 0 : fail(std::string("cannot write ") + argv[2]);
}
