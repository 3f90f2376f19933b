// The SDL2 backend: the 8-bit surface goes through a 256-entry lookup into one streaming
// texture, shown at the largest whole scale that fits the window, centred, nearest-neighbour.
// Where the only renderer is SDL's software one (it would just copy that texture into the window's
// surface), the lookup writes into the window's surface itself.
#include "platform/display_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/screen_mutex.h"
#include "platform/window_icon.h"

namespace platform {
namespace {

// 8-bit rows to 32-bit rows through the lookup, each row also copied into `keep` (same pitch as
// the source) while it is read, which saves a second pass over the frame. Sixteen pixels a step:
// two 8-byte loads, the indices taken from registers, and four 16-byte stores; a gather is slower
// on the processors measured.
void convertFrame(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h,
                  const uint32_t* lut, uint8_t* keep) {
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = src + static_cast<ptrdiff_t>(y) * srcPitch;
        uint8_t* k = keep + static_cast<ptrdiff_t>(y) * srcPitch;
        auto* d = reinterpret_cast<uint32_t*>(dst + static_cast<ptrdiff_t>(y) * dstPitch);
        int x = 0;
#if defined(__SSE2__)
        auto four = [lut](uint64_t p, int at) {
            return _mm_set_epi32(static_cast<int>(lut[(p >> (at + 24)) & 0xFF]),
                                 static_cast<int>(lut[(p >> (at + 16)) & 0xFF]),
                                 static_cast<int>(lut[(p >> (at + 8)) & 0xFF]),
                                 static_cast<int>(lut[(p >> at) & 0xFF]));
        };
        for (; x + 16 <= w; x += 16) {
            uint64_t p, q;
            std::memcpy(&p, s + x, 8);
            std::memcpy(&q, s + x + 8, 8);
            std::memcpy(k + x, &p, 8);
            std::memcpy(k + x + 8, &q, 8);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), four(p, 0));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x + 4), four(p, 32));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x + 8), four(q, 0));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x + 12), four(q, 32));
        }
#endif
        for (; x < w; ++x) {
            k[x] = s[x];
            d[x] = lut[s[x]];
        }
    }
}

// The 32-bit layouts the lookup writes (0x??RRGGBB).
bool lutLayout(Uint32 format) {
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

class SdlDisplay final : public Display {
public:
    ~SdlDisplay() override {
        close();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    const char* name() const override { return "sdl"; }

    bool open(int width, int height, bool windowed) override {
        close();
        if (width <= 0 || height <= 0) return false;
        Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
        int wx = SDL_WINDOWPOS_CENTERED, wy = SDL_WINDOWPOS_CENTERED, ww = width, wh = height;
        if (windowed) {
            SDL_Rect usable;
            if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
                int k = std::max(1, std::min(usable.w / width, usable.h / height));
                ww = width * k;
                wh = height * k;
            }
            flags |= SDL_WINDOW_RESIZABLE;
        } else {
            // The window itself covers the display, borderless: without a window manager to make it
            // full screen, a window of the game's size would stay that size in the middle while the
            // picture is laid out for the whole display (shown offset and cut).
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(0, &bounds) == 0) {
                wx = bounds.x;
                wy = bounds.y;
                ww = bounds.w;
                wh = bounds.h;
            }
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        }
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        mWindow = SDL_CreateWindow("Dravans 3", wx, wy, ww, wh, flags);
        if (!mWindow) return fail("window");
        applyIcon();
        mRenderer = SDL_CreateRenderer(mWindow, -1, 0);
        if (!mRenderer) return fail("renderer");
        SDL_RendererInfo info;
        mOutputKept = SDL_GetRendererInfo(mRenderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        mKeptW = mKeptH = 0;
        mKeptSurface = nullptr;
        if (mOutputKept) {
            SDL_DestroyRenderer(mRenderer);
            mRenderer = nullptr;
            const SDL_Surface* out = SDL_GetWindowSurface(mWindow);
            if (out && lutLayout(out->format->format)) return openedAt(width, height);
            mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
            if (!mRenderer) return fail("renderer");
        }
        // The frame is opaque. In the window's own 32-bit layout without alpha the software renderer
        // copies rows; from an alpha format it would convert every pixel.
        mTextureFormat = SDL_GetWindowPixelFormat(mWindow) == SDL_PIXELFORMAT_RGB888
                             ? SDL_PIXELFORMAT_RGB888
                             : SDL_PIXELFORMAT_ARGB8888;
        mTexture = SDL_CreateTexture(mRenderer, mTextureFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!mTexture) return fail("texture");
        SDL_SetTextureBlendMode(mTexture, SDL_BLENDMODE_NONE);
        return openedAt(width, height);
    }

    // The window and its output are made: the frame's surface, and its first present.
    bool openedAt(int width, int height) {
        allocateSurface(width, height);
        mLutValid = false;
        mShownValid = false;
        mOpen = true;
        SDL_StartTextInput();
        present();
        return true;
    }

    void close() override {
        if (mSdlSource) SDL_FreeSurface(mSdlSource);
        if (mTexture) SDL_DestroyTexture(mTexture);
        if (mRenderer) SDL_DestroyRenderer(mRenderer);
        if (mWindow) SDL_DestroyWindow(mWindow);
        mSdlSource = nullptr;
        mTexture = nullptr;
        mRenderer = nullptr;
        mWindow = nullptr;
        releaseSurface();
        mOpen = false;
    }

    bool present() override { return presentWith(false); }

    bool presentWith(bool sdlConversion) {
        if (!mOpen) return false;
        if (!mRenderer) return presentToSurface(sdlConversion);
        if (!(sdlConversion ? uploadWithSdl() : uploadWithLut())) return false;
        int ow, oh;
        SDL_GetRendererOutputSize(mRenderer, &ow, &oh);
        ViewRect v = fitView(ow, oh, mWidth, mHeight);
        SDL_Rect dst{v.x, v.y, v.w, v.h};
        const bool bars = v.x > 0 || v.y > 0 || v.w < ow || v.h < oh;
        // The software renderer draws into the window's own surface, which keeps what was drawn:
        // at a whole scale that covers the output, only the uploaded band is copied again.
        const int scale = v.h % mHeight == 0 && v.w == mWidth * (v.h / mHeight) ? v.h / mHeight : 0;
        if (!bars && scale > 0 && mOutputKept && ow == mKeptW && oh == mKeptH) {
            if (mBandRows > 0) {
                const SDL_Rect src{0, mBandTop, mWidth, mBandRows};
                const SDL_Rect band{v.x, v.y + mBandTop * scale, v.w, mBandRows * scale};
                SDL_RenderCopy(mRenderer, mTexture, &src, &band);
            }
        } else {
            // Black bars only where the frame leaves some of the output uncovered.
            if (bars) {
                SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
                SDL_RenderClear(mRenderer);
            }
            SDL_RenderCopy(mRenderer, mTexture, nullptr, &dst);
        }
        mKeptW = ow;
        mKeptH = oh;
        if (mCaptureRequested) {
            mCapture.assign(static_cast<size_t>(ow) * oh, 0);
            if (SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, mCapture.data(), ow * 4) ==
                0) {
                mCaptureW = ow;
                mCaptureH = oh;
                mCaptureReady = true;
            }
            mCaptureRequested = false;
        }
        SDL_RenderPresent(mRenderer);
        ++mPresents;
        return true;
    }

    void windowToGame(int wx, int wy, int& gx, int& gy) const override {
        int winW = 0, winH = 0, ow = mKeptW, oh = mKeptH;
        if (!mWindow || (!mRenderer && (ow <= 0 || oh <= 0))) return Display::windowToGame(wx, wy, gx, gy);
        SDL_GetWindowSize(mWindow, &winW, &winH);
        if (mRenderer) SDL_GetRendererOutputSize(mRenderer, &ow, &oh);
        // Window units to output pixels (they differ on high-density screens).
        int ox = winW > 0 ? static_cast<int>(static_cast<int64_t>(wx) * ow / winW) : wx;
        int oy = winH > 0 ? static_cast<int>(static_cast<int64_t>(wy) * oh / winH) : wy;
        viewToGame(fitView(ow, oh, mWidth, mHeight), mWidth, mHeight, ox, oy, gx, gy);
    }

    void setSystemCursorVisible(bool visible) override { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }
    void setTitle(const char* title) override {
        if (mWindow) SDL_SetWindowTitle(mWindow, title);
    }
    void minimise() override {
        if (mWindow) SDL_MinimizeWindow(mWindow);
    }
    bool setIcon(const std::string& hostPath) override {
        if (!Display::setIcon(hostPath)) return false;
        applyIcon();
        return true;
    }

    bool mCaptureRequested = false;
    bool mCaptureReady = false;
    std::vector<uint32_t> mCapture;
    int mCaptureW = 0, mCaptureH = 0;

private:
    void applyIcon() {
        if (!mWindow || mIconPath.empty()) return;
        if (SDL_Surface* icon = loadIconSurface(mIconPath)) {
            SDL_SetWindowIcon(mWindow, icon);
            SDL_FreeSurface(icon);
        }
    }

    bool fail(const char* what) {
        std::fprintf(stderr, "display: cannot create the %s: %s\n", what, SDL_GetError());
        close();
        return false;
    }

    // A playing video's picture over the converted frame, cut to the frame.
    void composeOverlay(uint8_t* texels, int texPitch) const {
        const Overlay& o = mOverlay;
        if (o.rgb.empty()) return;
        const int x0 = std::max(o.x, 0), x1 = std::min(o.x + o.w, mWidth);
        const int y0 = std::max(o.y, 0), y1 = std::min(o.y + o.h, mHeight);
        for (int y = y0; y < y1; ++y) {
            auto* d = reinterpret_cast<uint32_t*>(texels + static_cast<ptrdiff_t>(y) * texPitch);
            const uint32_t* s = o.rgb.data() + static_cast<size_t>(y - o.y) * o.w - o.x;
            for (int x = x0; x < x1; ++x) d[x] = 0xFF000000u | s[x];
        }
    }

    void refreshLut() {
        if (mLutValid && mLutPalette == mPalette) return;
        for (int i = 0; i < 256; ++i)
            mLut[i] = 0xFF000000u | (uint32_t{mPalette[i].r} << 16) | (uint32_t{mPalette[i].g} << 8) |
                      mPalette[i].b;
        mLutPalette = mPalette;
        mLutValid = true;
        mShownValid = false;
    }

    // The rows from the first to the last that changed since the last upload (all of them after a
    // palette change, around a video's picture, or when the output's content is not ours). False
    // when the output already shows this frame. Under the screen mutex.
    bool changedBand(int& top, int& rows) const {
        const size_t rowBytes = static_cast<size_t>(mWidth);
        auto rowChanged = [&](int y) {
            const size_t at = static_cast<size_t>(y) * mPitch;
            return std::memcmp(mPixels.data() + at, mShown.data() + at, rowBytes) != 0;
        };
        int first = 0, bottom = mHeight;
        if (mShownValid && !hasOverlay()) {
            while (first < mHeight && !rowChanged(first)) ++first;
            if (first == mHeight) return false;
            while (bottom > first + 1 && !rowChanged(bottom - 1)) --bottom;
        }
        top = first;
        rows = bottom - first;
        return true;
    }

    // Where the conversion copies the band's 8-bit rows: what the output will show of them.
    uint8_t* shownRows(int top) {
        mShown.resize(mPixels.size());
        return mShown.data() + static_cast<size_t>(top) * mPitch;
    }

    // The output now shows the band (its rows are in mShown unless `copy` asks for them here).
    void keepShown(int top, int rows, bool copy) {
        if (copy) {
            const size_t from = static_cast<size_t>(top) * mPitch;
            std::memcpy(shownRows(top), mPixels.data() + from, static_cast<size_t>(rows) * mPitch);
        }
        mShownValid = !hasOverlay(); // the picture's pixels stay in the output until redrawn
        mBandTop = top;
        mBandRows = rows;
    }

    // Converts and uploads the changed rows into the texture.
    bool uploadWithLut() {
        refreshLut();
        xcScreenMutexLock lock(gScreenMutex);
        int top = 0, rows = 0;
        if (!changedBand(top, rows)) { // the texture already shows this frame
            mBandRows = 0;
            return true;
        }
        // A locked rectangle's old content is not kept: every row of the band is written.
        const SDL_Rect band{0, top, mWidth, rows};
        void* texels;
        int texPitch;
        if (SDL_LockTexture(mTexture, &band, &texels, &texPitch) != 0) return false;
        convertFrame(mPixels.data() + static_cast<size_t>(top) * mPitch, mPitch,
                     static_cast<uint8_t*>(texels), texPitch, mWidth, rows, mLut, shownRows(top));
        composeOverlay(static_cast<uint8_t*>(texels), texPitch); // with a picture the band is the frame
        SDL_UnlockTexture(mTexture);
        keepShown(top, rows, false);
        return true;
    }

    // The window-surface path. At scale 1 the rows are converted where they are shown; at other
    // scales they go through a 32-bit frame that is then enlarged (or fitted) into the surface.
    bool presentToSurface(bool sdlConversion) {
        SDL_Surface* out = SDL_GetWindowSurface(mWindow);
        if (!out || !lutLayout(out->format->format)) return false;
        const int ow = out->w, oh = out->h;
        const ViewRect v = fitView(ow, oh, mWidth, mHeight);
        const int scale =
            v.w % mWidth == 0 && v.h % mHeight == 0 && v.w / mWidth == v.h / mHeight ? v.w / mWidth : 0;
        if (out != mKeptSurface || ow != mKeptW || oh != mKeptH) {
            SDL_FillRect(out, nullptr, 0); // a new surface holds nothing of ours; bars stay black
            mShownValid = false;
            mKeptSurface = out;
            mKeptW = ow;
            mKeptH = oh;
        }
        if (sdlConversion) mShownValid = false;
        refreshLut();
        if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return false;
        bool ok = true;
        {
            xcScreenMutexLock lock(gScreenMutex);
            int top = 0, rows = 0;
            if (changedBand(top, rows)) {
                auto* shown = static_cast<uint8_t*>(out->pixels) + static_cast<ptrdiff_t>(v.y) * out->pitch +
                              static_cast<ptrdiff_t>(v.x) * 4;
                uint8_t* frame = shown;
                int framePitch = out->pitch;
                if (scale != 1) {
                    mFrame32.resize(static_cast<size_t>(mWidth) * mHeight);
                    frame = reinterpret_cast<uint8_t*>(mFrame32.data());
                    framePitch = mWidth * 4;
                }
                if (sdlConversion) {
                    ok = convertWithSdl(frame, framePitch, out->format->format);
                } else {
                    convertFrame(mPixels.data() + static_cast<size_t>(top) * mPitch, mPitch,
                                 frame + static_cast<ptrdiff_t>(top) * framePitch, framePitch, mWidth, rows,
                                 mLut, shownRows(top));
                }
                composeOverlay(frame, framePitch);
                if (scale > 1) enlargeRows(top, rows, scale, shown, out->pitch);
                keepShown(top, rows, sdlConversion);
                if (sdlConversion) mShownValid = false; // as after a texture filled by SDL
                if (scale == 0) ok = ok && fitFrame(out, v);
            } else {
                mBandRows = 0;
            }
        }
        if (mCaptureRequested) captureSurface(out);
        if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
        // The whole surface goes out, as the software renderer sends it: an uncovered window needs
        // it even when nothing changed.
        SDL_UpdateWindowSurface(mWindow);
        ++mPresents;
        return ok;
    }

    // Rows of the 32-bit frame into the surface, each pixel a scale x scale block.
    void enlargeRows(int top, int rows, int scale, uint8_t* shown, int pitch) const {
        for (int y = top; y < top + rows; ++y) {
            const uint32_t* s = mFrame32.data() + static_cast<size_t>(y) * mWidth;
            uint8_t* first = shown + static_cast<ptrdiff_t>(y) * scale * pitch;
            auto* d = reinterpret_cast<uint32_t*>(first);
            for (int x = 0; x < mWidth; ++x)
                for (int k = 0; k < scale; ++k) *d++ = s[x];
            for (int k = 1; k < scale; ++k)
                std::memcpy(first + static_cast<ptrdiff_t>(k) * pitch, first,
                            static_cast<size_t>(mWidth) * scale * 4);
        }
    }

    // An output smaller than the frame: the whole frame fitted by SDL, nearest-neighbour.
    bool fitFrame(SDL_Surface* out, const ViewRect& v) {
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(mFrame32.data(), mWidth, mHeight, 32,
                                                                mWidth * 4, out->format->format);
        if (!frame) return false;
        SDL_Rect dst{v.x, v.y, v.w, v.h};
        const bool ok = SDL_BlitScaled(frame, nullptr, out, &dst) == 0;
        SDL_FreeSurface(frame);
        return ok;
    }

    void captureSurface(const SDL_Surface* out) {
        mCapture.resize(static_cast<size_t>(out->w) * out->h);
        for (int y = 0; y < out->h; ++y)
            std::memcpy(mCapture.data() + static_cast<size_t>(y) * out->w,
                        static_cast<const uint8_t*>(out->pixels) + static_cast<ptrdiff_t>(y) * out->pitch,
                        static_cast<size_t>(out->w) * 4);
        mCaptureW = out->w;
        mCaptureH = out->h;
        mCaptureReady = true;
        mCaptureRequested = false;
    }

    bool uploadWithSdl() {
        void* texels;
        int texPitch;
        if (SDL_LockTexture(mTexture, nullptr, &texels, &texPitch) != 0) return false;
        const bool converted = convertWithSdl(static_cast<uint8_t*>(texels), texPitch, mTextureFormat);
        if (converted) composeOverlay(static_cast<uint8_t*>(texels), texPitch);
        SDL_UnlockTexture(mTexture);
        mShownValid = false;
        mBandTop = 0;
        mBandRows = mHeight;
        return converted;
    }

    bool convertWithSdl(uint8_t* texels, int texPitch, Uint32 format) {
        if (!mSdlSource) {
            mSdlSource = SDL_CreateRGBSurfaceWithFormatFrom(mPixels.data(), mWidth, mHeight, 8, mPitch,
                                                            SDL_PIXELFORMAT_INDEX8);
            if (!mSdlSource) return false;
            mSdlPaletteValid = false;
        }
        if (!mSdlPaletteValid || mSdlPalette != mPalette) {
            SDL_Color colours[256];
            for (int i = 0; i < 256; ++i) colours[i] = {mPalette[i].r, mPalette[i].g, mPalette[i].b, 255};
            SDL_SetPaletteColors(mSdlSource->format->palette, colours, 0, 256);
            mSdlPalette = mPalette;
            mSdlPaletteValid = true;
        }
        SDL_Surface* target =
            SDL_CreateRGBSurfaceWithFormatFrom(texels, mWidth, mHeight, 32, texPitch, format);
        if (!target) return false;
        xcScreenMutexLock lock(gScreenMutex);
        bool ok = SDL_BlitSurface(mSdlSource, nullptr, target, nullptr) == 0;
        SDL_FreeSurface(target);
        return ok;
    }

    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Texture* mTexture = nullptr;
    Uint32 mTextureFormat = SDL_PIXELFORMAT_ARGB8888; // both lay out 0x??RRGGBB
    uint32_t mLut[256] = {};
    std::array<Rgb, 256> mLutPalette{};
    bool mLutValid = false;
    std::vector<uint8_t> mShown; // the 8-bit frame the texture holds
    bool mShownValid = false;
    int mBandTop = 0, mBandRows = 0;           // the rows of the last upload
    bool mOutputKept = false;                  // the renderer's output keeps its pixels between presents
    int mKeptW = 0, mKeptH = 0;                // the output size at the last present
    const SDL_Surface* mKeptSurface = nullptr; // the window surface last drawn into (no renderer)
    std::vector<uint32_t> mFrame32;            // the converted frame where the surface's scale is not 1
    SDL_Surface* mSdlSource = nullptr;
    std::array<Rgb, 256> mSdlPalette{};
    bool mSdlPaletteValid = false;
};

SdlDisplay* asSdl(Display& d) {
    return dynamic_cast<SdlDisplay*>(&d);
}

} // namespace

std::unique_ptr<Display> createSdlDisplay() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "display: SDL cannot start its video: %s\n", SDL_GetError());
        return nullptr;
    }
    return std::make_unique<SdlDisplay>();
}

void requestPresentCapture(Display& d) {
    if (SdlDisplay* s = asSdl(d)) {
        s->mCaptureRequested = true;
        s->mCaptureReady = false;
    }
}

bool takePresentCapture(Display& d, std::vector<uint32_t>& rgb, int& width, int& height) {
    SdlDisplay* s = asSdl(d);
    if (!s || !s->mCaptureReady) return false;
    rgb.resize(s->mCapture.size());
    std::transform(s->mCapture.begin(), s->mCapture.end(), rgb.begin(),
                   [](uint32_t p) { return p & 0xFFFFFFu; });
    width = s->mCaptureW;
    height = s->mCaptureH;
    s->mCaptureReady = false;
    return true;
}

bool presentWithSdlConversion(Display& d) {
    SdlDisplay* s = asSdl(d);
    return s && s->presentWith(true);
}

} // namespace platform
