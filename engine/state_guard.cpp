/*
 * Detects changes to shared state by code that must not make them, comparing snapshots supplied by
 * hooks. An xcGuardedStep marks code that has to leave the state alone, an xcSharedStateWriter
 * code that may change it. Both are scope objects on one shared Guard: steps check against the
 * baseline when they nest and end, and while a writer is open no new step is recorded. The
 * baseline moves on at each of these borders, so a change is charged to the step that was running.
 */
#include "engine/state_guard.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Guard {
    xcStateGuardHooks hooks;
    bool bInstalled = false;
    int nWriters = 0;                        // open handlers, loaders and set-ups
    std::vector<const xcGuardedStep*> steps; // the guarded steps open outside them, innermost last
    std::string sBaseline;                   // the shared state when the running code began
    std::string sNow;
};

Guard& guard() {
    static Guard* g = new Guard; // never destroyed: steps may end during static destruction
    return *g;
}

// Lists the innermost step first, as in "inner < outer".
std::string stepPath(const std::vector<const xcGuardedStep*>& steps) {
    std::string path;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        if (!path.empty()) path += " < ";
        path += (*it)->xDescribe();
    }
    return path;
}

void takeBaseline(Guard& gd) {
    gd.hooks.pfnSnapshot(gd.sBaseline);
}

// What ran since the baseline, inside the open steps, changed nothing shared; the baseline moves on.
void check(Guard& gd, const char* when) {
    gd.hooks.pfnSnapshot(gd.sNow);
    if (gd.sNow == gd.sBaseline) return;
    std::string message = "shared state changed outside a handler, loader or set-up (";
    message += when;
    message += "): ";
    message += stepPath(gd.steps);
    if (gd.hooks.pfnDescribe) message += "; " + gd.hooks.pfnDescribe(gd.sBaseline, gd.sNow);
    // Moved on before reporting, so that a fail hook which returns does not get the same change
    // again at the next check.
    gd.sBaseline.swap(gd.sNow);
    if (gd.hooks.pfnFail) {
        gd.hooks.pfnFail(message);
        return;
    }
    std::fprintf(stderr, "state guard: %s\n", message.c_str());
    std::abort();
}

} // namespace

void xInstallStateGuard(const xcStateGuardHooks& hooks) {
    Guard& gd = guard();
    gd.hooks = hooks;
    // Without a snapshot hook the guard is off, which is how xRemoveStateGuard works.
    gd.bInstalled = hooks.pfnSnapshot != nullptr;
    gd.nWriters = 0;
    gd.steps.clear();
}

void xRemoveStateGuard() {
    xInstallStateGuard(xcStateGuardHooks{});
}

bool xStateGuardInstalled() {
    return guard().bInstalled;
}

// A nested step first checks what the outer one has done so far; afterwards the baseline equals
// the present state and serves the inner step.
xcGuardedStep::xcGuardedStep(const char* what, int32_t window, int32_t type, int32_t control,
                             const char* typeLabel)
    : szWhat(what), szTypeLabel(typeLabel), nWindow(window), nType(type), nControl(control) {
    Guard& gd = guard();
    if (!gd.bInstalled || gd.nWriters > 0) return;
    if (gd.steps.empty())
        takeBaseline(gd);
    else
        check(gd, "before a step it ran");
    gd.steps.push_back(this);
    bOpen = true;
}

xcGuardedStep::~xcGuardedStep() {
    if (!bOpen) return;
    Guard& gd = guard();
    // A step that began before the guard was reinstalled is no longer on the list and ends without
    // a check.
    if (gd.bInstalled && !gd.steps.empty() && gd.steps.back() == this) {
        check(gd, "at its end");
        gd.steps.pop_back();
    }
}

std::string xcGuardedStep::xDescribe() const {
    std::string s = szWhat ? szWhat : "?";
    char buf[96];
    if (nType >= 0) {
        std::snprintf(buf, sizeof buf, " %s %d", szTypeLabel ? szTypeLabel : "type", nType);
        s += buf;
    }
    if (nControl >= 0) {
        std::snprintf(buf, sizeof buf, " control %d", nControl);
        s += buf;
    }
    if (nWindow >= 0) {
        std::snprintf(buf, sizeof buf, " in window %d", nWindow);
        s += buf;
    }
    return s;
}

xcSharedStateWriter::xcSharedStateWriter(const char* why) : szWhy(why) {
    Guard& gd = guard();
    if (!gd.bInstalled) return;
    // Only the outermost writer checks, since changes made inside it are allowed.
    if (gd.nWriters == 0 && !gd.steps.empty()) {
        std::string when = "before ";
        when += szWhy ? szWhy : "a writer";
        check(gd, when.c_str());
    }
    ++gd.nWriters;
}

xcSharedStateWriter::~xcSharedStateWriter() {
    Guard& gd = guard();
    if (!gd.bInstalled || gd.nWriters == 0) return;
    // A fresh baseline keeps the writer's changes from being blamed on the step around it.
    if (--gd.nWriters == 0 && !gd.steps.empty()) takeBaseline(gd);
}
