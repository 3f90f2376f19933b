/*
 * Hands the state hash's byte writer and difference finder to the engine's state guard, and reads
 * DV3_STATE_GUARD to decide whether to install it and whether computer turns are covered.
 */
#include "rules/shared_state_guard.h"

#include <cstdlib>
#include <cstring>

#include "engine/state_guard.h"
#include "rules/state_hash.h"

void installSharedStateGuard(void (*fail)(const std::string& message)) {
    xcStateGuardHooks hooks;
    hooks.pfnSnapshot = gameStateBytes;
    hooks.pfnDescribe = gameStateDifference;
    hooks.pfnFail = fail;
    xInstallStateGuard(hooks);
}

bool installSharedStateGuardIfAsked() {
    const char* asked = std::getenv("DV3_STATE_GUARD");
    // The whole text must match: unset, empty, "0" and "10" all count as not asked.
    if (!asked || (std::strcmp(asked, "1") != 0 && std::strcmp(asked, "2") != 0)) return false;
    if (xStateGuardInstalled()) return true; // a test's own reporter stays
    installSharedStateGuard(nullptr);
    return true;
}

bool sharedStateGuardCoversComputerPlayer() {
    const char* asked = std::getenv("DV3_STATE_GUARD");
    return asked && std::strcmp(asked, "2") == 0;
}
