#include "engine/net_order.h"

#include "engine/debug_log.h"
#include "platform/net_transport.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <set>

namespace {

using Clock = std::chrono::steady_clock;
using platform::NetEvent;
using platform::NetEventKind;

// Numbered frames kept for a new host's filling in: far more than can be in flight at a departure.
constexpr size_t kLogKept = 8192;
// Events a machine holds while it catches up as the new host, or before it knows it is one.
constexpr size_t kHeldKept = 4096;
// How long a new host waits for the members' counts, and for a fill; a guest for its own message.
constexpr auto kSyncWait = std::chrono::milliseconds(5000);
// How long the host waits before it settles a link two guests lost: a guest that died breaks his
// links to everyone, and the host's own link may tell it a little after the others tell theirs.
constexpr auto kLinkGrace = std::chrono::milliseconds(2000);
constexpr auto kPostWait = std::chrono::milliseconds(30000);

// Numbers seen of one sender's submissions: mostly a run from 1, a few beyond it out of turn (a
// message the host takes during another's handler is numbered before the ones kept waiting).
class SeenSet {
public:
    void add(uint32_t n) {
        if (n <= low_) return;
        above_.insert(n);
        while (!above_.empty() && *above_.begin() == low_ + 1) {
            above_.erase(above_.begin());
            ++low_;
        }
    }
    bool has(uint32_t n) const { return n <= low_ || above_.count(n) != 0; }

private:
    uint32_t low_ = 0;
    std::set<uint32_t> above_;
};

struct Pending {
    uint32_t submission;
    std::vector<uint8_t> frame;
};

struct Order {
    bool active = false;
    uint32_t sequencer = kNetFreeSlot; // whose numbers are taken
    uint32_t received = 0;             // the highest number taken in (the host's: given)
    uint32_t submitted = 0;            // this machine's posts so far
    std::deque<Pending> pending;       // own submissions not yet seen numbered
    SeenSet ownHandled;                // own submissions handled here
    std::deque<std::vector<uint8_t>> log;
    uint32_t logFirst = 1; // the number of log.front()
    std::map<uint32_t, SeenSet> numbered;

    // This machine as the new host, catching up before it numbers.
    bool syncing = false;
    Clock::time_point syncDeadline;
    std::map<uint32_t, uint32_t> counts; // members' highest numbers (some may come early)
    uint32_t fillFrom = kNetFreeSlot;    // the member asked to fill in, while it does
    uint32_t fillLast = 0;
    std::deque<NetEvent> held;
    bool heldDue = false;
    struct LostLink {
        uint32_t reporter, other;
        Clock::time_point due;
    };
    std::vector<LostLink> lostLinks;      // reported to this host, not yet settled
    uint32_t departedHost = kNetFreeSlot; // whose departure this new host numbers first
    std::vector<uint8_t> unanswered;      // the old host's last number: a request with no answer
};

Order gOrder;
OrderSessionCalls gCalls;
void (*gNumberedHook)(int16_t id) = nullptr;

platform::NetTransport* transport() {
    return gNetTransport.get();
}

bool isSequencer() {
    return gOrder.active && gOrder.sequencer == gOwnPlayerId;
}

void drop(uint32_t from, const char* what, const char* why) {
    xDebugLog(0, "net: dropped %s from player %u: %s\n", what, from, why);
}

template <typename Rec>
std::vector<uint8_t> frameOf(const Rec& head, const void* record, size_t size) {
    std::vector<uint8_t> f(sizeof head + size);
    std::memcpy(f.data(), &head, sizeof head);
    if (size > 0) std::memcpy(f.data() + sizeof head, record, size);
    return f;
}

template <typename Rec>
void sendRecord(uint32_t to, const Rec& rec) {
    if (transport()) transport()->sendTo(to, &rec, sizeof rec);
}

// The record inside, checked for shape: a whole header and at most a record's bytes.
bool splitFrame(const std::vector<uint8_t>& f, size_t headSize, GameMsgRec& rec, uint16_t& payloadSize) {
    if (f.size() < headSize + kNetHeaderSize || f.size() > headSize + sizeof(GameMsgRec)) return false;
    rec = GameMsgRec{};
    std::memcpy(&rec, f.data() + headSize, f.size() - headSize);
    payloadSize = static_cast<uint16_t>(f.size() - headSize - kNetHeaderSize);
    return true;
}

OrderedHead orderedHead(const std::vector<uint8_t>& f) {
    OrderedHead h{};
    std::memcpy(&h, f.data(), sizeof h);
    return h;
}

// A numbered frame taken in: kept for a later fill, its sender's submission marked.
void take(const std::vector<uint8_t>& frame) {
    const OrderedHead h = orderedHead(frame);
    gOrder.received = h.dwNumber;
    std::vector<uint8_t> kept = frame;
    const int16_t kind = MSG_ORDERED;
    std::memcpy(kept.data(), &kind, sizeof kind);
    gOrder.log.push_back(std::move(kept));
    while (gOrder.log.size() > kLogKept) {
        gOrder.log.pop_front();
        ++gOrder.logFirst;
    }
    if (h.dwSubmission != 0) gOrder.numbered[h.dwOrigin].add(h.dwSubmission);
    if (h.dwOrigin == gOwnPlayerId) {
        auto& p = gOrder.pending;
        p.erase(std::remove_if(p.begin(), p.end(),
                               [&](const Pending& x) { return x.submission == h.dwSubmission; }),
                p.end());
    }
}

const std::vector<uint8_t>* logged(uint32_t number) {
    if (number < gOrder.logFirst || number - gOrder.logFirst >= gOrder.log.size()) return nullptr;
    return &gOrder.log[number - gOrder.logFirst];
}

// The host numbers a message (or a departure) and sends it to all; the caller hands it out here.
void number(uint32_t origin, uint32_t submission, const void* record, size_t size) {
    const auto frame = orderedFrame(MSG_ORDERED, gOrder.received + 1, origin, submission, record, size);
    if (transport()) transport()->sendToAll(frame.data(), frame.size());
    take(frame);
    if (gNumberedHook) {
        int16_t id = 0;
        std::memcpy(&id, record, sizeof id);
        gNumberedHook(id);
    }
}

void numberDeparture(uint32_t player) {
    GameMsgRec rec{};
    rec.nId = MSG_PLAYER_LEFT;
    number(player, 0, &rec, kNetHeaderSize);
    if (gCalls.pfnDeparted) gCalls.pfnDeparted(player);
}

NetEvent submissionEvent(const Pending& p) {
    NetEvent e;
    e.kind = NetEventKind::Message;
    e.player = gOwnPlayerId;
    e.data = p.frame;
    return e;
}

void hold(NetEvent&& e) {
    if (gOrder.held.size() < kHeldKept) gOrder.held.push_back(std::move(e));
}

std::vector<uint32_t> liveMembers() {
    std::vector<uint32_t> ids;
    if (transport())
        for (const auto& p : transport()->players()) ids.push_back(p.id);
    return ids;
}

void sendRange(uint32_t to, int16_t kind, uint32_t first, uint32_t last) {
    for (uint32_t n = first; n <= last && n != 0; ++n) {
        const std::vector<uint8_t>* f = logged(n);
        if (!f) return;
        std::vector<uint8_t> copy = *f;
        std::memcpy(copy.data(), &kind, sizeof kind);
        transport()->sendTo(to, copy.data(), copy.size());
    }
}

// The old host answers a request as it numbers it, so only its last number can be one whose answer
// reached no machine that is left.
std::vector<uint8_t> unansweredRequest() {
    const std::vector<uint8_t>* last = logged(gOrder.received);
    if (!last || !gCalls.pfnHostAnswers) return {};
    GameMsgRec rec;
    uint16_t size = 0;
    if (!splitFrame(*last, sizeof(OrderedHead), rec, size)) return {};
    const OrderedHead h = orderedHead(*last);
    if (h.dwSubmission == 0 || h.dwOrigin == gOrder.departedHost || !gCalls.pfnHostAnswers(rec.nId))
        return {};
    return *last;
}

// After the old host's departure, as every machine has it: the request is handled here, now the host,
// and its answer numbered for all. Everywhere else it was handled already, as a guest's is.
void answerUnanswered() {
    std::vector<uint8_t> frame;
    frame.swap(gOrder.unanswered);
    GameMsgRec rec;
    uint16_t size = 0;
    if (frame.empty() || !splitFrame(frame, sizeof(OrderedHead), rec, size)) return;
    xDebugLog(1, "net: message %d had no answer from the host that left; this host answers it\n", rec.nId);
    if (gCalls.pfnDeliver) gCalls.pfnDeliver(orderedHead(frame).dwOrigin, rec, size);
}

void finishSync() {
    gOrder.unanswered = unansweredRequest();
    // Every member that is behind gets what it missed, before any new number.
    for (uint32_t m : liveMembers()) {
        auto c = gOrder.counts.find(m);
        if (c == gOrder.counts.end() || c->second >= gOrder.received) continue;
        if (c->second + 1 < gOrder.logFirst) {
            xDebugLog(0, "net: player %u is too far behind to catch up\n", m);
            transport()->kick(m);
            continue;
        }
        sendRange(m, MSG_ORDERED, c->second + 1, gOrder.received);
    }
    gOrder.syncing = false;
    gOrder.heldDue = true; // handed back behind the event being taken in
    gOrder.counts.clear();
    xDebugLog(1, "net: numbering goes on from %u\n", gOrder.received);
}

// The departed host's numbers: the next one catches up, the others tell it how far they got.
void hostLeft(NetEvent& e) {
    gOrder.sequencer = transport() ? transport()->hostId() : kNetFreeSlot;
    if (gOrder.sequencer == gOwnPlayerId) {
        gOrder.departedHost = e.player;
        gOrder.syncing = true;
        gOrder.syncDeadline = Clock::now() + kSyncWait;
        std::deque<NetEvent> early;
        early.swap(gOrder.held);
        hold(std::move(e)); // its departure is the first number after the catching up
        for (const Pending& p : gOrder.pending) hold(submissionEvent(p));
        for (NetEvent& x : early) hold(std::move(x));
        orderTick();
        return;
    }
    OrderCountRec count{MSG_ORDER_STATE, 0, gOrder.received};
    sendRecord(gOrder.sequencer, count);
    for (const Pending& p : gOrder.pending)
        transport()->sendTo(gOrder.sequencer, p.frame.data(), p.frame.size());
}

bool isLive(uint32_t player) {
    const auto live = liveMembers();
    return std::find(live.begin(), live.end(), player) != live.end();
}

// A guest lost its link to another member: once both are still here after a grace, one of the
// two goes, the later in the table (a member who died is gone by then on the host's link too).
void linkLost(uint32_t reporter, uint32_t other) {
    const int16_t a = gNet.xFindPlayer(reporter), b = gNet.xFindPlayer(other);
    if (a < 0 || b < 0 || other == gOwnPlayerId || !isLive(reporter) || !isLive(other)) return;
    const uint32_t goes = a > b ? reporter : other;
    xDebugLog(0, "net: players %u and %u lost their link; %u leaves the game\n", reporter, other, goes);
    gNet.xKickPlayer(gNet.xFindPlayer(goes));
}

void settleLostLinks() {
    auto& links = gOrder.lostLinks;
    if (links.empty() || Clock::now() < links.front().due) return;
    transport()->poll(0); // what the host's own links say first
    while (!links.empty() && Clock::now() >= links.front().due) {
        const auto [reporter, other, due] = links.front();
        links.erase(links.begin());
        if (isSequencer()) linkLost(reporter, other);
    }
}

OrderReceipt controlFrame(NetEvent& e, int16_t kind) {
    const uint32_t from = e.player;
    switch (kind) {
    case MSG_ORDER_STATE: {
        OrderCountRec r{};
        if (e.data.size() != sizeof r) return drop(from, "a count", "wrong size"), OrderReceipt::Consumed;
        std::memcpy(&r, e.data.data(), sizeof r);
        if (gNet.xFindPlayer(from) >= 0) gOrder.counts[from] = r.dwValue;
        return OrderReceipt::Consumed;
    }
    case MSG_ORDER_FILL_REQUEST: {
        OrderRangeRec r{};
        if (e.data.size() == sizeof r) std::memcpy(&r, e.data.data(), sizeof r);
        if (e.data.size() != sizeof r || from != gOrder.sequencer || r.dwFirst > r.dwLast)
            return drop(from, "a fill request", "not from the host"), OrderReceipt::Consumed;
        sendRange(from, MSG_ORDER_FILL, r.dwFirst, std::min(r.dwLast, gOrder.received));
        return OrderReceipt::Consumed;
    }
    case MSG_LINK_LOST: {
        OrderCountRec r{};
        if (e.data.size() != sizeof r || !isSequencer()) return OrderReceipt::Consumed;
        std::memcpy(&r, e.data.data(), sizeof r);
        if (gOrder.lostLinks.size() < size_t{kNetPlayerSlots} * kNetPlayerSlots)
            gOrder.lostLinks.push_back({from, r.dwValue, Clock::now() + kLinkGrace});
        return OrderReceipt::Consumed;
    }
    default:
        return OrderReceipt::Consumed;
    }
}

OrderReceipt numberedFrame(NetEvent& e, int16_t kind) {
    const uint32_t from = e.player;
    GameMsgRec rec;
    uint16_t size = 0;
    if (!splitFrame(e.data, sizeof(OrderedHead), rec, size))
        return drop(from, "a numbered message", "not a message record"), OrderReceipt::Consumed;
    const OrderedHead h = orderedHead(e.data);
    if (kind == MSG_ORDER_FILL) {
        if (!gOrder.syncing || from != gOrder.fillFrom) {
            drop(from, "a fill", "not asked for");
            return OrderReceipt::Consumed;
        }
    } else if (from != gOrder.sequencer) {
        drop(from, "a numbered message", "not from the host");
        return OrderReceipt::Consumed;
    }
    if (h.dwNumber <= gOrder.received) return OrderReceipt::Consumed; // a repeat after a new host
    if (h.dwNumber != gOrder.received + 1) {
        drop(from, "a numbered message", "out of order");
        return OrderReceipt::Consumed;
    }
    take(e.data);
    if (kind == MSG_ORDER_FILL && gOrder.received >= gOrder.fillLast) {
        gOrder.fillFrom = kNetFreeSlot;
        finishSync();
    }
    return OrderReceipt::Deliver;
}

OrderReceipt submission(NetEvent& e) {
    GameMsgRec rec;
    uint16_t size = 0;
    if (!splitFrame(e.data, sizeof(OrderSubmitHead), rec, size) || rec.nId <= 0) {
        drop(e.player, "a submission", "not a message record");
        return OrderReceipt::Consumed;
    }
    // Before this machine knows it is the new host, a member that already does may send again.
    if (!isSequencer() || gOrder.syncing) {
        hold(std::move(e));
        return OrderReceipt::Consumed;
    }
    return OrderReceipt::Deliver;
}

} // namespace

void setOrderSessionCalls(const OrderSessionCalls& calls) {
    gCalls = calls;
}

void setOrderNumberedHook(void (*hook)(int16_t id)) {
    gNumberedHook = hook;
}

void orderStart(uint32_t host) {
    gOrder = Order{};
    gOrder.active = true;
    gOrder.sequencer = host;
}

void orderStop() {
    gOrder = Order{};
}

bool orderActive() {
    return gOrder.active && transport() != nullptr;
}

bool orderPost(const GameMsgRec& rec, uint16_t payloadSize) {
    const size_t size = kNetHeaderSize + payloadSize;
    const uint32_t sub = ++gOrder.submitted;
    if (isSequencer() && !gOrder.syncing) {
        GameMsgRec copy = rec;
        number(gOwnPlayerId, sub, &copy, size);
        if (gCalls.pfnDeliver) gCalls.pfnDeliver(gOwnPlayerId, copy, payloadSize);
        return true;
    }
    Pending p{sub, orderSubmitFrame(sub, &rec, size)};
    if (isSequencer())
        hold(submissionEvent(p));
    else if (transport())
        transport()->sendTo(gOrder.sequencer, p.frame.data(), p.frame.size());
    gOrder.pending.push_back(std::move(p));
    // Inside a handler it is handled after the message being handled, as everywhere else.
    if (!gCalls.pfnPumpOnce || (gCalls.pfnHandling && gCalls.pfnHandling())) return true;
    const auto deadline = Clock::now() + kPostWait;
    while (orderActive() && !gOrder.ownHandled.has(sub)) {
        if (Clock::now() > deadline || transport()->state() != platform::NetState::Open) {
            xDebugLog(0, "net: message %d was not handled in time\n", rec.nId);
            return false;
        }
        gCalls.pfnPumpOnce(2);
    }
    return true;
}

OrderReceipt orderReceipt(NetEvent& e) {
    if (!orderActive()) return OrderReceipt::Pass;
    switch (e.kind) {
    case NetEventKind::PlayerLeft:
        if (e.player == gOrder.sequencer) {
            hostLeft(e);
            return OrderReceipt::Consumed;
        }
        if (isSequencer()) {
            if (!gOrder.syncing) return OrderReceipt::Deliver;
            hold(std::move(e));
            return OrderReceipt::Consumed;
        }
        if (gNet.xFindPlayer(e.player) >= 0) {
            OrderCountRec lost{MSG_LINK_LOST, 0, e.player};
            sendRecord(gOrder.sequencer, lost);
        }
        return OrderReceipt::Consumed;
    case NetEventKind::Message:
        break;
    default:
        return OrderReceipt::Pass;
    }
    int16_t kind = 0;
    if (e.data.size() >= sizeof kind) std::memcpy(&kind, e.data.data(), sizeof kind);
    switch (kind) {
    case MSG_ORDER_SUBMIT:
        return submission(e);
    case MSG_ORDERED:
    case MSG_ORDER_FILL:
        return numberedFrame(e, kind);
    case MSG_ORDER_STATE:
    case MSG_ORDER_FILL_REQUEST:
    case MSG_LINK_LOST:
        return controlFrame(e, kind);
    default:
        if (kind > 0 && e.data.size() >= kNetHeaderSize && e.data.size() <= sizeof(GameMsgRec)) {
            // A player outside the table has no business in the game: no more of his is read.
            if (gNet.xFindPlayer(e.player) < 0) transport()->kick(e.player);
            drop(e.player, "a game message", "sent outside the host's order");
            return OrderReceipt::Consumed;
        }
        return OrderReceipt::Pass;
    }
}

void orderDeliver(NetEvent& e) {
    if (e.kind == NetEventKind::PlayerLeft) {
        if (!isSequencer()) return;
        numberDeparture(e.player);
        if (e.player == gOrder.departedHost) answerUnanswered();
        return;
    }
    int16_t kind = 0;
    std::memcpy(&kind, e.data.data(), sizeof kind);
    GameMsgRec rec;
    uint16_t size = 0;
    if (kind == MSG_ORDER_SUBMIT) {
        if (!splitFrame(e.data, sizeof(OrderSubmitHead), rec, size)) return;
        OrderSubmitHead h{};
        std::memcpy(&h, e.data.data(), sizeof h);
        if (gOrder.numbered[e.player].has(h.dwSubmission)) return; // sent again after a new host
        if (gNet.xFindPlayer(e.player) < 0) {
            // Not in the game: no more of his is read.
            if (gNet.xTableSet() && e.player != gOwnPlayerId) transport()->kick(e.player);
            return drop(e.player, "a submission", "the sender has no slot");
        }
        rec.nPlayer = static_cast<uint16_t>(gNet.xFindPlayer(e.player)); // stamped from the connection
        number(e.player, h.dwSubmission, &rec, kNetHeaderSize + size);
        if (e.player == gOwnPlayerId) gOrder.ownHandled.add(h.dwSubmission);
        if (gCalls.pfnDeliver) gCalls.pfnDeliver(e.player, rec, size);
        return;
    }
    if (!splitFrame(e.data, sizeof(OrderedHead), rec, size)) return;
    const OrderedHead h = orderedHead(e.data);
    if (h.dwSubmission == 0 && rec.nId == MSG_PLAYER_LEFT) {
        if (h.dwOrigin != gOwnPlayerId && transport()) transport()->kick(h.dwOrigin); // one membership
        if (gCalls.pfnDeparted) gCalls.pfnDeparted(h.dwOrigin);
        return;
    }
    if (h.dwOrigin == gOwnPlayerId) gOrder.ownHandled.add(h.dwSubmission);
    if (gCalls.pfnDeliver) gCalls.pfnDeliver(h.dwOrigin, rec, size);
}

int16_t orderInnerId(const NetEvent& e) {
    if (e.kind != NetEventKind::Message || e.data.size() < 2) return 0;
    int16_t kind = 0;
    std::memcpy(&kind, e.data.data(), sizeof kind);
    const size_t head = kind == MSG_ORDER_SUBMIT ? sizeof(OrderSubmitHead) : sizeof(OrderedHead);
    if (e.data.size() < head + 2) return 0;
    int16_t id = 0;
    std::memcpy(&id, e.data.data() + head, sizeof id);
    return id;
}

uint32_t orderOrigin(const NetEvent& e) {
    int16_t kind = 0;
    if (e.kind == NetEventKind::Message && e.data.size() >= sizeof(OrderedHead))
        std::memcpy(&kind, e.data.data(), sizeof kind);
    return kind == MSG_ORDERED || kind == MSG_ORDER_FILL ? orderedHead(e.data).dwOrigin : e.player;
}

void orderTick() {
    if (gOrder.heldDue) {
        gOrder.heldDue = false;
        std::deque<NetEvent> events;
        events.swap(gOrder.held);
        if (gCalls.pfnRequeue) gCalls.pfnRequeue(events);
    }
    if (!orderActive()) return;
    settleLostLinks();
    if (!gOrder.syncing) return;
    const auto now = Clock::now();
    if (gOrder.fillFrom != kNetFreeSlot) {
        if (now < gOrder.syncDeadline) return;
        xDebugLog(0, "net: player %u did not fill in what this machine missed\n", gOrder.fillFrom);
        gOrder.counts.erase(gOrder.fillFrom);
        transport()->kick(gOrder.fillFrom);
        gOrder.fillFrom = kNetFreeSlot;
        gOrder.syncDeadline = now + kSyncWait;
    }
    const auto live = liveMembers();
    const bool all = std::all_of(live.begin(), live.end(), [](uint32_t m) { return gOrder.counts.count(m); });
    if (!all && now < gOrder.syncDeadline) return;
    uint32_t highest = gOrder.received, source = kNetFreeSlot;
    for (uint32_t m : live) {
        auto c = gOrder.counts.find(m);
        if (c == gOrder.counts.end()) {
            xDebugLog(0, "net: player %u did not say how far it got\n", m);
            transport()->kick(m);
        } else if (c->second > highest) {
            highest = c->second;
            source = m;
        }
    }
    if (source == kNetFreeSlot) {
        finishSync();
        return orderTick();
    }
    OrderRangeRec ask{MSG_ORDER_FILL_REQUEST, 0, gOrder.received + 1, highest};
    gOrder.fillFrom = source;
    gOrder.fillLast = highest;
    gOrder.syncDeadline = now + kSyncWait;
    sendRecord(source, ask);
}

std::vector<uint8_t> orderSubmitFrame(uint32_t submission, const void* record, size_t size) {
    const OrderSubmitHead h{MSG_ORDER_SUBMIT, 0, submission};
    return frameOf(h, record, size);
}

std::vector<uint8_t> orderedFrame(int16_t kind, uint32_t number, uint32_t origin, uint32_t submission,
                                  const void* record, size_t size) {
    const OrderedHead h{kind, 0, number, origin, submission};
    return frameOf(h, record, size);
}

bool orderRecordOf(const std::vector<uint8_t>& frame, std::vector<uint8_t>& record, uint32_t* origin) {
    int16_t kind = 0;
    if (frame.size() < 2) return false;
    std::memcpy(&kind, frame.data(), sizeof kind);
    size_t head = 0;
    if (kind == MSG_ORDER_SUBMIT)
        head = sizeof(OrderSubmitHead);
    else if (kind == MSG_ORDERED || kind == MSG_ORDER_FILL)
        head = sizeof(OrderedHead);
    else
        return false;
    if (frame.size() < head + kNetHeaderSize) return false;
    record.assign(frame.begin() + static_cast<std::ptrdiff_t>(head), frame.end());
    if (origin) *origin = kind == MSG_ORDER_SUBMIT ? kNetFreeSlot : orderedHead(frame).dwOrigin;
    return true;
}
