// FLC animations on generated files: every chunk kind, the colours matched once, the ring frame
// never decoded, damaged files, and the player's placement and looping.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/flc_decoder.h"
#include "engine/flc_player.h"
#include "engine/flc_writer.h"
#include "engine/media_list.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "tests/engine/screen_fixture.h"

namespace {

using Pixels = std::vector<uint8_t>;

// File colours 1-4 and the game palette entries 40-43 that hold exactly them.
const uint8_t kFileColours[5][3] = {{0, 0, 0}, {200, 80, 40}, {40, 180, 80}, {80, 40, 200}, {220, 220, 120}};
// Position i holds the game palette index that file colour i must be matched to.
constexpr uint8_t kGameIndex[5] = {0, 40, 41, 42, 43};

// Gives the tests a palette with known matches, a clock they move themselves, and helpers that
// turn pictures into FLC content and files. Pictures hold file colours 0 to 4; what the decoder
// shows is compared after mapped() has turned them into game indices.
class FlcTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        uint8_t colours[236][3];
        // The filler is a green that no file colour equals, so each of the colours 1 to 4 has one
        // exact match.
        for (auto& c : colours) c[0] = 0, c[1] = 32, c[2] = 0;
        // The array starts at palette entry 10, so file colour 1 goes to place 30, which is entry
        // 40. Shifting by 2 turns 8-bit values into the palette's 6-bit ones, 200 into 50; nothing
        // is lost, as every value divides by 4.
        for (int i = 1; i < 5; ++i)
            for (int k = 0; k < 3; ++k)
                colours[40 - 10 + i - 1][k] = static_cast<uint8_t>(kFileColours[i][k] >> 2);
        gPalette.xSetEntries(10, 236, &colours[0][0]);
        // Frame times are checked to the millisecond, so real time must not pass during a test.
        platform::setVirtualClock(true, 1000);
    }
    void TearDown() override {
        platform::setVirtualClock(false);
        ScreenTest::TearDown();
    }

    // Builds the pixels row by row from the top, without padding.
    static Pixels picture(int w, int h, const std::function<uint8_t(int, int)>& f) {
        Pixels p(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) p[static_cast<size_t>(y) * w + x] = f(x, y);
        return p;
    }
    // Pixels index a table of five, so a picture may hold values 0 to 4 and nothing higher.
    static Pixels mapped(const Pixels& p) {
        Pixels out = p;
        for (uint8_t& v : out) v = kGameIndex[v];
        return out;
    }
    static xcFlicChunk colourChunk() { return xFlicColourChunk(kFileColours, 0, 5); }

    // Frames given as pictures: colours and a byte run first, then deltas; the ring frame goes back.
    static xcFlicContent animation(int w, int h, const std::vector<Pixels>& pictures) {
        // Needs at least one picture. Each delta is made against the picture before it, so the
        // frames decode correctly only in sequence; the ring delta leads from the last picture
        // back to the first.
        xcFlicContent content;
        content.nWidth = w;
        content.nHeight = h;
        content.frames.push_back({colourChunk(), xFlicByteRunChunk(pictures[0].data(), w, h)});
        for (size_t i = 1; i < pictures.size(); ++i)
            content.frames.push_back({xFlicDeltaChunk(pictures[i - 1].data(), pictures[i].data(), w, h)});
        content.ring = {xFlicDeltaChunk(pictures.back().data(), pictures[0].data(), w, h)};
        return content;
    }
    std::string write(const char* name, const xcFlicContent& content) const {
        const std::vector<uint8_t> bytes = xWriteFlic(content);
        folder.write(name, std::string(bytes.begin(), bytes.end()));
        return name;
    }
    // Takes a copy, as the decoder changes its buffer with each frame.
    static Pixels buffer(const xcFlicDecoder& d) {
        return Pixels(d.xFrameBuffer(), d.xFrameBuffer() + static_cast<size_t>(d.xWidth()) * d.xHeight());
    }
};

TEST_F(FlcTest, EveryChunkKindDecodesThroughTheColourMap) {
    constexpr int w = 9, h = 5; // odd: the delta's last-pixel opcode
    const Pixels a = picture(w, h, [](int x, int y) { return static_cast<uint8_t>(1 + (x + y) % 4); });
    const Pixels b = picture(w, h, [&](int x, int y) {
        if (y == 1) return uint8_t{3};               // a repeated pair run
        if (y == 3 && x == w - 1) return uint8_t{4}; // only the last pixel
        return a[static_cast<size_t>(y) * w + x];
    });
    const Pixels c = picture(w, h, [](int x, int) { return static_cast<uint8_t>(x < 4 ? 2 : 4); });
    xcFlicContent content = animation(w, h, {a, b});
    // A colour chunk after the first frame changes nothing.
    const uint8_t red[1][3] = {{255, 0, 0}};
    // Red would replace file colour 1 if the map were built again. The check at the end of the
    // test shows that its match is still the one from frame 1.
    content.frames[1].insert(content.frames[1].begin(), xFlicColourChunk(red, 1, 1));
    content.frames.push_back({xFlicCopyChunk(c.data(), w, h)});
    content.frames.push_back({{99, {1, 2, 3}}, xFlicBlackChunk()}); // an unknown chunk is skipped
    content.frames.push_back({xFlicByteRunChunk(a.data(), w, h)});
    content.ring = {xFlicCopyChunk(c.data(), w, h)};
    write("ALL.FLC", content);

    xcFlicDecoder d;
    // Opening already decodes frame 1 and draws it at (3, 2), before the play starts.
    ASSERT_TRUE(d.xOpen("ALL.FLC", 3, 2));
    for (int i = 1; i < 5; ++i) EXPECT_EQ(d.xColourMap()[i], kGameIndex[i]) << i;
    EXPECT_EQ(buffer(d), mapped(a));
    const Pixels first = mapped(a);
    EXPECT_EQ(screenRows(3, 2, w, 1)[0], std::string(first.begin(), first.begin() + w)) << "shown";
    ASSERT_TRUE(d.xStart());
    // A black chunk fills with the index matched to file colour 0, so the expected value is read
    // from the map.
    const Pixels black(static_cast<size_t>(w) * h, d.xColourMap()[0]);
    const Pixels expected[] = {mapped(b), mapped(c), black, mapped(a)};
    for (size_t i = 0; i < std::size(expected); ++i) {
        // xAdvance answers whether more frames follow. On frame 5 it returns false, yet that frame
        // has been decoded and its buffer is compared like the others.
        EXPECT_EQ(d.xAdvance(), i + 1 < std::size(expected)) << "frame " << i + 2;
        EXPECT_EQ(buffer(d), expected[i]) << "frame " << i + 2;
    }
    EXPECT_EQ(d.xColourMap()[1], kGameIndex[1]);
}

TEST_F(FlcTest, AllFramesShowAndTheRingFrameIsNeverDecoded) {
    constexpr int w = 8, h = 4;
    // Runs each length twice, the second time with a header that gives 0 as the offset of frame 2,
    // which must not change the result.
    for (bool zeroFrame2 : {false, true}) {
        for (int frames : {1, 2, 10}) {
            std::vector<Pixels> pictures;
            pictures.reserve(static_cast<size_t>(frames));
            for (int f = 0; f < frames; ++f)
                pictures.push_back(
                    picture(w, h, [f](int x, int y) { return static_cast<uint8_t>(1 + (x + y + f) % 4); }));
            xcFlicContent content = animation(w, h, pictures);
            content.bZeroFrame2Offset = zeroFrame2;
            // The ring frame is one flat colour, unlike every picture here, so decoding it would
            // spoil the final comparison.
            const Pixels marker(static_cast<size_t>(w) * h, 4);
            content.ring = {xFlicCopyChunk(marker.data(), w, h)};
            write("RING.FLC", content);
            xcFlicDecoder d;
            ASSERT_TRUE(d.xOpen("RING.FLC", 0, 0));
            ASSERT_TRUE(d.xStart());
            // Counts the calls that return true; the limit of 50 ends the loop if the decoder
            // never reports the end. With 10 frames, opening decodes the first and nine calls
            // decode the rest, the ninth returning false, which leaves 8.
            int advanced = 0;
            while (d.xAdvance() && advanced < 50) ++advanced;
            const std::string what =
                std::to_string(frames) + " frames, frame-2 offset " + (zeroFrame2 ? "0" : "set");
            EXPECT_EQ(advanced, std::max(frames - 2, 0)) << what;
            // One frame is shown again at the start: it is the first and the last.
            EXPECT_EQ(d.xFramesDecoded(), frames == 1 ? 2 : frames) << what;
            EXPECT_EQ(buffer(d), mapped(pictures.back())) << what;
        }
    }
}

// What a damaged file may claim: nothing loops for ever, reads past a chunk or writes past the map.
TEST_F(FlcTest, DamagedFilesFailOrStopAtTheBadFrame) {
    constexpr int w = 8, h = 4;
    const Pixels a = picture(w, h, [](int x, int) { return static_cast<uint8_t>(1 + x % 4); });
    // Every case damages a fresh copy of the same valid file of two equal frames.
    auto base = [&] { return xWriteFlic(animation(w, h, {a, a})); };
    // Writes a 32-bit value with the low byte first, as FLC files store it.
    auto at32 = [](std::vector<uint8_t>& f, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    // The file header takes 128 bytes and a frame header 16, so the first chunk starts at byte
    // 144.
    constexpr size_t frame1 = 128, chunk1 = frame1 + 16;
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        bool opens;
        uint32_t error;
    };
    // A chunk size counts its own 6-byte header, so 0 and 5 are impossible, and 0 would also keep
    // a reader on the same spot. Skipping 254 colours leaves room for two of the five; the surplus
    // is ignored and the file still opens. In the file header, bytes 4, 6, 8 and 10 hold the type,
    // frame count, width and height, and byte 80 the offset of frame 1.
    const Case cases[] = {
        {"a chunk of size 0", [&](auto& f) { at32(f, chunk1, 0); }, false, xk_FLC_BAD_FRAME},
        {"a chunk of size 5", [&](auto& f) { at32(f, chunk1, 5); }, false, xk_FLC_BAD_FRAME},
        {"a chunk past its frame", [&](auto& f) { at32(f, chunk1, 100000); }, false, xk_FLC_BAD_FRAME},
        {"a frame past the file", [&](auto& f) { at32(f, frame1, 100000); }, false, xk_FLC_BAD_FRAME},
        {"a byte run past its chunk", [&](auto& f) { f[chunk1 + 6 + 2 + 2 + 15 + 1] = 100; }, false,
         xk_FLC_BAD_FRAME},
        {"colour packets past 255", [&](auto& f) { f[chunk1 + 6 + 2] = 254; }, true, xk_FLC_OK},
        {"no frames", [&](auto& f) { f[6] = f[7] = 0; }, false, xk_FLC_NO_FRAMES},
        {"a frame too large", [&](auto& f) { f[8] = f[9] = f[10] = f[11] = 0xFF; }, false, xk_FLC_NO_MEMORY},
        {"no width", [&](auto& f) { f[8] = f[9] = 0; }, false, xk_FLC_NO_MEMORY},
        {"not an FLC", [&](auto& f) { f[4] = 0x11; }, false, xk_FLC_NOT_FLC},
        {"a short header", [&](auto& f) { f.resize(100); }, false, xk_FLC_NO_HEADER},
        {"a frame-1 offset past the file", [&](auto& f) { at32(f, 80, 0x7FFFFFF0); }, false,
         xk_FLC_BAD_FRAME},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = base();
        c.damage(file);
        folder.write("BAD.FLC", std::string(file.begin(), file.end()));
        xcFlicDecoder d;
        EXPECT_EQ(d.xOpen("BAD.FLC", 0, 0), c.opens) << c.what;
        EXPECT_EQ(d.nError, c.error) << c.what;
    }
    // A bad second frame stops the play there.
    std::vector<uint8_t> file = base();
    // Frame 1 starts with its size, so adding that gives the start of frame 2. The low 16 bits are
    // enough for a file this small.
    const size_t frame2 = frame1 + (file[frame1] | (file[frame1 + 1] << 8));
    // The damage is in the first chunk of frame 2, so the file opens and the error appears with
    // the first advance.
    at32(file, frame2 + 16, 3);
    folder.write("BAD.FLC", std::string(file.begin(), file.end()));
    xcFlicDecoder d;
    ASSERT_TRUE(d.xOpen("BAD.FLC", 0, 0));
    ASSERT_TRUE(d.xStart());
    EXPECT_FALSE(d.xAdvance());
    EXPECT_EQ(d.nError, xk_FLC_BAD_FRAME);
}

TEST_F(FlcTest, ThePlayerCentresAdvancesByFrameTimeAndLoops) {
    constexpr int w = 16, h = 8;
    // Each frame is one flat colour, so a single pixel tells which frame is on the screen.
    const Pixels a = picture(w, h, [](int, int) { return uint8_t{1}; });
    const Pixels b = picture(w, h, [](int, int) { return uint8_t{2}; });
    const Pixels c = picture(w, h, [](int, int) { return uint8_t{3}; });
    xcFlicContent content = animation(w, h, {a, b, c});
    content.nSpeed = 250;
    write("ANIM.FLC", content);

    // Without its file the animation reports the same error from opening and playing, and does not
    // count as playing.
    xcFlic missing(7, "NONE", 0, false);
    EXPECT_EQ(missing.xOpen(), xk_MEDIA_NOT_FOUND);
    EXPECT_EQ(missing.xPlay(), xk_MEDIA_NOT_FOUND);
    EXPECT_FALSE(missing.bPlaying);

    for (bool loop : {false, true}) {
        xcFlic flic(8, "ANIM", 0, loop);
        flic.xPlay();
        ASSERT_TRUE(flic.bPlaying);
        EXPECT_EQ(xCurrentFlic(), &flic);
        // Centred on the screen: half the screen less half the picture, 8 pixels across and 4
        // down.
        EXPECT_EQ(flic.nX, kW / 2 - w / 2);
        EXPECT_EQ(flic.nY, kH / 2 - h / 2);
        EXPECT_EQ(flic.nFrameTime, 250u);
        const int x = flic.nX, y = flic.nY;
        auto shown = [&] { return static_cast<int>(px(x, y)); };
        EXPECT_EQ(shown(), kGameIndex[1]);
        // Frame times count from here: the second frame is due at 250 ms and the third at 500.
        const uint32_t start = platform::msClock();
        flic.xTick(start + 249);
        EXPECT_EQ(shown(), kGameIndex[1]) << "before its frame time";
        flic.xTick(start + 250);
        EXPECT_EQ(shown(), kGameIndex[2]);
        // The end is handled in the same tick as the last frame. Without looping, colour 3 stays
        // on the screen; with it, the first frame is back at once.
        flic.xTick(start + 500); // the last frame, and the end
        EXPECT_EQ(flic.bPlaying != 0, loop);
        EXPECT_EQ(shown(), kGameIndex[loop ? 1 : 3]) << (loop ? "played again" : "stopped");
        EXPECT_EQ(xCurrentFlic(), loop ? &flic : nullptr);
        flic.xStop();
        EXPECT_EQ(xCurrentFlic(), nullptr);
    }

    // The media list ticks the FLC that plays at most every 400 ms, whatever its frame time.
    {
        // Empty hooks keep the media list from calling real sound functions; the defaults are put
        // back at the end of the block.
        gSoundHooks = {};
        auto* flic = new xcFlic(11, "ANIM", 0, false);
        // The item is handed to the list and not deleted here, so the pointer must not be used
        // after xFree.
        gMediaList.xAddItem(flic);
        flic->xPlayAt(0, 0);
        EXPECT_EQ(gMediaList.nCurrentFlc, 11);
        int ticks = 0;
        // Time moves in steps of 100 ms. The frames change at 400 and 800 ms, so play ends in the
        // eighth step; at its own 250 ms per frame it would end sooner and the count would be
        // lower.
        for (int ms = 0; ms < 800 && flic->bPlaying; ms += 100, ++ticks) {
            platform::advanceVirtualClock(100);
            gMediaList.xUpdate();
        }
        EXPECT_EQ(px(0, 0), kGameIndex[3]) << "three frames in two steps of 400 ms";
        EXPECT_EQ(ticks, 8);
        EXPECT_FALSE(flic->bPlaying);
        EXPECT_EQ(gMediaList.nCurrentFlc, 0);
        gMediaList.xFree();
        gSoundHooks = xDefaultSoundHooks();
    }

    // A second FLC stops the first.
    xcFlic first(9, "ANIM", 0, false), second(10, "ANIM", 0, false);
    // One FLC is current at a time, so starting the second clears the playing flag of the first.
    first.xPlayAt(0, 0);
    second.xPlayAt(4, 4);
    EXPECT_FALSE(first.bPlaying);
    EXPECT_EQ(xCurrentFlic(), &second);
}

} // namespace
