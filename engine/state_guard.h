// A check, in the test build, of the rule that keeps machines in step: shared state changes only in
// message handlers, loaders and set-up. Each window event, idle tick, frame and driver step that
// runs outside those is a guarded step; the shared state is taken before and after it (and around
// each handler, loader or set-up it runs), and a change between is reported with the steps that
// were running. Off (one test of a null pointer per step) until a program installs it.
#pragma once
#include <cstdint>
#include <string>

struct xcStateGuardHooks {
    void (*pfnSnapshot)(std::string& out) = nullptr; // the shared state's bytes
    // Names what differs between two snapshots (the first record and offset).
    std::string (*pfnDescribe)(const std::string& before, const std::string& after) = nullptr;
    void (*pfnFail)(const std::string& message) = nullptr; // null: printed, then abort
};

void xInstallStateGuard(const xcStateGuardHooks& hooks);
void xRemoveStateGuard();
bool xStateGuardInstalled();

// A step outside any handler: what it changes of the shared state is a fault. The numbers name
// it for the reader (-1: not given): the window's control list, the event type (or what the label
// names), the control.
class xcGuardedStep {
public:
    explicit xcGuardedStep(const char* what, int32_t window = -1, int32_t type = -1, int32_t control = -1,
                           const char* typeLabel = "type");
    ~xcGuardedStep();
    xcGuardedStep(const xcGuardedStep&) = delete;
    xcGuardedStep& operator=(const xcGuardedStep&) = delete;

    std::string xDescribe() const;

private:
    const char* szWhat;
    const char* szTypeLabel;
    int32_t nWindow, nType, nControl;
    bool bOpen = false;
};

// A message handler, a loader or the set-up of a game: it may change the shared state.
class xcSharedStateWriter {
public:
    explicit xcSharedStateWriter(const char* why);
    ~xcSharedStateWriter();
    xcSharedStateWriter(const xcSharedStateWriter&) = delete;
    xcSharedStateWriter& operator=(const xcSharedStateWriter&) = delete;

private:
    const char* szWhy;
};
