#include "rules/dispatcher.h"

#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "engine/debug_log.h"
#include "engine/state_guard.h"
#include "net/state_check.h"
#include "platform/clock.h"
#include "rules/attack_requests.h"
#include "rules/earned_messages.h"
#include "rules/host_requests.h"
#include "rules/quest_progress.h"
#include "rules/session_events.h"
#include "world/game_messages.h"

namespace {

MsgAppliedFn gApplied = nullptr;
int gDepth = 0;
uint64_t gAppliedCount = 0;

// Deep nesting means a handler loop; the session's old ring limit of 16 is kept as the bound.
constexpr int kMaxNesting = 16;

// A flood of refused messages must not flood the log: at most kLoggedPerSecond lines a second, the
// rest counted and reported in one line when the second is over. The first refusal of each id and
// reason is logged all the same (up to kKindsKept kinds), so that a flood of one message hides no
// other. Only the log depends on the clock.
constexpr uint32_t kRefusalWindowMs = 1000;
constexpr int kLoggedPerSecond = 20;
constexpr size_t kKindsKept = 256;

struct RefusalLog {
    uint64_t nTotal = 0;
    uint32_t dwWindowStart = 0;
    int nLogged = 0;
    uint32_t nUnlogged = 0;
    bool bStarted = false;
    std::set<std::pair<int16_t, std::string>> kinds;
};
RefusalLog gRefusals;

// True the first time the id is refused for the reason, while fewer kinds than the bound were seen.
bool newKind(RefusalLog& r, int16_t id, const char* why) {
    if (r.kinds.size() >= kKindsKept) return false;
    return r.kinds.emplace(id, why ? why : "").second;
}

void logRefusal(const MsgIn& in, const char* why) {
    RefusalLog& r = gRefusals;
    ++r.nTotal;
    const uint32_t now = platform::msClock();
    if (!r.bStarted || platform::msElapsed(now, r.dwWindowStart) >= kRefusalWindowMs) {
        if (r.nUnlogged) xDebugLog(0, "%u more game messages refused and not logged\n", r.nUnlogged);
        r.dwWindowStart = now;
        r.nLogged = 0;
        r.nUnlogged = 0;
        r.bStarted = true;
    }
    if (!newKind(r, in.nId, why) && r.nLogged >= kLoggedPerSecond) {
        ++r.nUnlogged;
        return;
    }
    ++r.nLogged;
    xDebugLog(0, "game message %d (%u bytes) from player %d refused: %s\n", in.nId, in.nSize, in.nSender,
              why);
}

MsgVerdict dispatchSessionEvent(const MsgIn& in) {
    ++gAppliedCount; // a departure is news too
    switch (in.nId) {
    case MSG_GAME_ALREADY_STARTED:
        msgSessionEvent(MSG_GAME_ALREADY_STARTED, 0);
        return MsgVerdict::Apply;
    case MSG_SESSION_LOST:
    case MSG_BECAME_HOST:
        // The new host takes over through the -4 of the departed one.
        msgSessionEvent(MSG_SESSION_LOST, 0);
        return MsgVerdict::Apply;
    case MSG_PLAYER_LEFT:
        msgSessionEvent(MSG_PLAYER_LEFT, in.nSender);
        return MsgVerdict::Apply;
    default:
        return MsgVerdict::Pass; // lobby ids and anything below -7
    }
}

void relayRequest(const MessageRule& rule, const MsgIn& in) {
    if (rule.nId == MSG_PROD_ARMY_REQUEST) {
        // The answer carries the upkeep flag's low byte, sign-extended.
        ProdArmyMsg p = in.as<ProdArmyMsg>();
        p.nUpkeep = static_cast<int8_t>(p.nUpkeep & 0xFF);
        gNet.xSend(rule.nAnswerId, &p, sizeof p);
        return;
    }
    gNet.xSend(rule.nAnswerId, in.abPayload, in.nSize);
}

} // namespace

void setMessageAppliedHook(MsgAppliedFn fn) {
    gApplied = fn;
}

MsgVerdict dispatchMessage(const GameMsgRec* msg, uint16_t payloadSize) {
    if (!msg) return MsgVerdict::Reject;
    // Copied out whole and zero-filled: the handler owns its copy, however deep posts nest.
    MsgIn in{};
    in.nId = msg->nId;
    in.nSender = static_cast<int16_t>(msg->nPlayer);
    in.nSize = payloadSize;
    if (payloadSize > kNetMaxPayload) {
        logRefusal(in, "is longer than any message");
        return MsgVerdict::Reject;
    }
    std::memcpy(in.abPayload, msg->abPayload, payloadSize);
    if (in.nId < 0) {
        const xcSharedStateWriter writer("a session event's handler");
        const MsgVerdict v = dispatchSessionEvent(in);
        if (v == MsgVerdict::Apply && gApplied) gApplied(in);
        return v;
    }
    // Foreign and unused ids are ignored without a look at their payload.
    const MessageRule* rule = findMessageRule(in.nId);
    if (!rule) return MsgVerdict::Pass;
    const MsgCheck check = checkGameMessage(rule, in, gNet.nLocalPlayer, gNet.nPlayers);
    if (check.verdict == MsgVerdict::Reject) {
        logRefusal(in, check.szReason);
        return check.verdict;
    }
    if (check.verdict == MsgVerdict::Pass) return check.verdict;
    if (takenDuringAnotherMessage(in.nId) && !combatViewBarriersApply()) {
        logRefusal(in, "arrives at no barrier: no computer side's battle is watched");
        return MsgVerdict::Reject;
    }
    if (gDepth >= kMaxNesting) {
        logRefusal(in, "nests too deep");
        return MsgVerdict::Reject;
    }
    // Against the game: a request on the host before it answers, a broadcast on every machine.
    if (const char* fault =
            rule->act == MsgAct::HostRequest ? acceptHostRequest(in) : acceptEarnedMessage(in)) {
        logRefusal(in, fault);
        return MsgVerdict::Reject;
    }
    NetHandlingScope handling;
    {
        const xcSharedStateWriter writer("a message handler");
        ++gDepth;
        if (rule->act == MsgAct::HostRequest) {
            // Checked for its sender and against the game above; the host answers with its payload.
            relayRequest(*rule, in);
        } else if (rule->pfnHandler) {
            rule->pfnHandler(in);
        }
        // The hooks run at the message's depth: what they post nests as a handler's posts do.
        gStateCheck.applied(in);
        if (gApplied) gApplied(in);
        --gDepth;
    }
    // What the host posts for a computer side once a message is whole, every machine applies after it.
    if (gDepth == 0) reportDueQuestResults();
    ++gAppliedCount;
    return MsgVerdict::Apply;
}

uint64_t refusedMessageCount() {
    return gRefusals.nTotal;
}

void resetRefusalLog() {
    gRefusals = RefusalLog{};
}

uint64_t appliedMessageCount() {
    return gAppliedCount;
}

bool applyingMessage() {
    return gDepth > 0;
}

bool takenDuringAnotherMessage(int16_t id) {
    return id == MSG_COMBAT_VIEW_READY || id == MSG_COMBAT_VIEW_DONE;
}

bool answeredByHost(int16_t id) {
    const MessageRule* rule = findMessageRule(id);
    return rule && rule->act == MsgAct::HostRequest;
}

void dispatchGameMessage(const GameMsgRec* msg, uint16_t payloadSize) {
    dispatchMessage(msg, payloadSize);
}
