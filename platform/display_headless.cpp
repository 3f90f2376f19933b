// The headless backend: the same surface and palette with nothing to show them on. Presents
// are counted; screenshots come from Display::saveScreenshot.
#include <memory>

#include "platform/display.h"
#include "platform/input.h"

namespace platform {
namespace {

class HeadlessDisplay final : public Display {
public:
    ~HeadlessDisplay() override { close(); }
    const char* name() const override { return "headless"; }
    bool open(int width, int height, bool) override {
        if (width <= 0 || height <= 0) return false;
        allocateSurface(width, height);
        mOpen = true;
        return true;
    }
    void close() override {
        releaseSurface();
        mOpen = false;
    }
    bool present() override {
        ++mPresents;
        return mOpen;
    }
};

class HeadlessInput final : public Input {
protected:
    bool pollBackend(InputEvent&) override { return false; }
};

} // namespace

std::unique_ptr<Display> createHeadlessDisplay() {
    return std::make_unique<HeadlessDisplay>();
}
std::unique_ptr<Input> createHeadlessInput() {
    return std::make_unique<HeadlessInput>();
}

} // namespace platform
