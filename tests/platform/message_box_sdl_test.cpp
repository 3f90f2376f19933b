// The message box on a virtual X server: the inputs that must close it do, sent through the window
// system's event queue, and the signal handlers before it are back afterwards.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <vector>

#include "platform/display.h"
#include "platform/message_box.h"
#include "tests/support/virtual_x.h"

#if defined(__SANITIZE_ADDRESS__)
#define DV3_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DV3_LSAN 1
#endif
#endif
#ifdef DV3_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using platform::BoxClose;
using platform::BoxInput;

enum class At { None, OkCentre, OutsideOk };
struct Send {
    BoxInput in;
    At at = At::None;
};

const std::vector<Send>* gScript = nullptr;

void playScript(const platform::MessageBoxLayout& l) {
    for (const Send& s : *gScript) {
        int x = 0, y = 0;
        if (s.at == At::OkCentre) {
            x = l.ok.x + l.ok.w / 2;
            y = l.ok.y + l.ok.h / 2;
        } else if (s.at == At::OutsideOk) {
            x = l.ok.x - 5;
            y = l.ok.y + l.ok.h / 2;
        }
        ASSERT_TRUE(platform::pushMessageBoxInput(s.in, x, y));
    }
}

void ignoreSignal(int) {}

// The system libraries under SDL keep small allocations for the life of the process.
struct SystemLibraryAllocations {
#ifdef DV3_LSAN
    SystemLibraryAllocations() {
        __lsan_disable();
    }
    ~SystemLibraryAllocations() {
        __lsan_enable();
    }
#endif
};

TEST(SdlMessageBox, ClosesOnOkEnterEscCloseButtonQuitAndSignals) {
    [[maybe_unused]] SystemLibraryAllocations quiet;
    VirtualX x;
    if (x.display.empty()) GTEST_SKIP() << "no X server could be started (is Xvfb installed?)";
    ::setenv("DISPLAY", x.display.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    if (!platform::selectBackend({platform::Backend::Sdl, true}))
        GTEST_SKIP() << "SDL video does not start on " << x.display;
    // Each script ends in an input that closes the box some other way, so a box that ignores the
    // input under test returns rather than hangs; a signal is taken after the queued events.
    struct Case {
        const char* what;
        std::vector<Send> script;
        BoxClose result;
    } cases[] = {
        {"Enter", {{BoxInput::Enter}, {BoxInput::Signal}}, BoxClose::Key},
        {"Esc", {{BoxInput::OtherKey}, {BoxInput::Escape}, {BoxInput::Signal}}, BoxClose::Key},
        {"close button", {{BoxInput::CloseButton}, {BoxInput::Signal}}, BoxClose::CloseButton},
        {"quit request", {{BoxInput::Quit}, {BoxInput::Signal}}, BoxClose::Quit},
        {"SIGTERM", {{BoxInput::Signal}}, BoxClose::Signal},
        {"click on OK",
         {{BoxInput::Press, At::OkCentre}, {BoxInput::Release, At::OkCentre}, {BoxInput::Signal}},
         BoxClose::OkButton},
        {"a click beside OK does nothing",
         {{BoxInput::Press, At::OutsideOk}, {BoxInput::Release, At::OutsideOk}, {BoxInput::Signal}},
         BoxClose::Signal},
    };
    struct sigaction mine {
    }, before{}, after{};
    mine.sa_handler = ignoreSignal;
    sigemptyset(&mine.sa_mask);
    ASSERT_EQ(sigaction(SIGTERM, &mine, &before), 0);
    platform::setMessageBoxShownHook(playScript);
    for (const Case& c : cases) {
        gScript = &c.script;
        EXPECT_EQ(platform::showMessageBox("Message...", "Start-up step 7 failed."), c.result) << c.what;
    }
    platform::setMessageBoxShownHook(nullptr);
    ASSERT_EQ(sigaction(SIGTERM, &before, &after), 0);
    EXPECT_EQ(after.sa_handler, ignoreSignal) << "the handler from before the box is back";
    ASSERT_TRUE(platform::selectBackend({platform::Backend::Headless, false}));
}

} // namespace
