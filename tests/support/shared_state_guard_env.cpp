// Every test program runs with the shared-state guard on (but where DV3_STATE_GUARD is 0): a change
// of the shared state outside a handler, loader or set-up fails the running test. The programs a test
// starts inherit it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "rules/shared_state_guard.h"

namespace {

void failTest(const std::string& message) {
    ADD_FAILURE() << message;
}

class SharedStateGuardEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Off where the build asks so (the sanitizers' stage: the plain one runs the guard).
        const char* asked = std::getenv("DV3_STATE_GUARD");
        if (asked && std::strcmp(asked, "0") == 0) return;
        setenv("DV3_STATE_GUARD", "1", 1);
        installSharedStateGuard(failTest);
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SharedStateGuardEnvironment);

} // namespace
