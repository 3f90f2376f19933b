// One order of the game's messages for every machine of a session. The host numbers them: a guest
// sends each game message it posts to the host (a submission); the host numbers what it takes in the
// order it handles it, sends it numbered to all and handles it itself; every machine handles the
// numbered messages in number order, its own among them. A departure is numbered as well, so that
// every machine sees it at the same place. A link that breaks between two guests only is reported to
// the host, which keeps one membership for all by disconnecting one of the two.
//
// When the host leaves, the next host (the transport elects it from the player table) asks every
// member how far it got, fills in what some missed from one that has it, and numbers on from the
// highest; the members send again what they submitted and have not seen numbered, and the new host
// drops repeats. A request the old host numbered last, whose answer reached nobody, the new host
// answers after the old host's departure. The game messages travel whole inside these frames: their ids and
// payloads do not change.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/net_session.h"

namespace platform {
struct NetEvent;
}

// The order's own frames, carried in the transport's messages beside the lobby's.
enum : int16_t {
    MSG_ORDER_SUBMIT = -8,        // guest -> host: OrderSubmitHead, then a game record
    MSG_ORDERED = -9,             // host -> all: OrderedHead, then a game record (or a departure)
    MSG_ORDER_STATE = -10,        // member -> new host: OrderCountRec, the highest number taken in
    MSG_ORDER_FILL_REQUEST = -11, // new host -> member: OrderRangeRec
    MSG_ORDER_FILL = -12,         // member -> new host: as MSG_ORDERED, the numbers asked for
    MSG_LINK_LOST = -13,          // guest -> host: OrderCountRec, the player whose link broke
};

#pragma pack(push, 1)
struct OrderSubmitHead {
    int16_t nKind; // MSG_ORDER_SUBMIT
    uint16_t wReserved;
    uint32_t dwSubmission; // the sender's own count, from 1
};
static_assert(sizeof(OrderSubmitHead) == 8);

struct OrderedHead {
    int16_t nKind; // MSG_ORDERED or MSG_ORDER_FILL
    uint16_t wReserved;
    uint32_t dwNumber;     // from 1, without gaps
    uint32_t dwOrigin;     // the player id of the sender (or of the one who left)
    uint32_t dwSubmission; // the sender's count; 0 for a departure
};
static_assert(sizeof(OrderedHead) == 16);

struct OrderCountRec {
    int16_t nKind;
    uint16_t wReserved;
    uint32_t dwValue;
};
static_assert(sizeof(OrderCountRec) == 8);

struct OrderRangeRec {
    int16_t nKind; // MSG_ORDER_FILL_REQUEST
    uint16_t wReserved;
    uint32_t dwFirst, dwLast;
};
static_assert(sizeof(OrderRangeRec) == 12);
#pragma pack(pop)

// What the session does for the order: hand a numbered game message to the handler, see a numbered
// departure, and take back events held while a new host caught up.
struct OrderSessionCalls {
    void (*pfnDeliver)(uint32_t origin, GameMsgRec& rec, uint16_t payloadSize) = nullptr;
    void (*pfnDeparted)(uint32_t player) = nullptr;
    void (*pfnRequeue)(std::deque<platform::NetEvent>& events) = nullptr; // behind the kept, in order
    void (*pfnPumpOnce)(int waitMs) = nullptr;    // takes in and hands out what has come
    bool (*pfnHandling)() = nullptr;              // a handler runs
    bool (*pfnHostAnswers)(int16_t id) = nullptr; // a request only the host acts on, with an answer
};
void setOrderSessionCalls(const OrderSessionCalls& calls);

// Starts the order when the player table is set (its first slot numbers); ends it.
void orderStart(uint32_t host);
void orderStop();
bool orderActive();

// Posts one game message by the order: numbered and handled at once on the host; sent to the host
// elsewhere and, outside a handler, waited for until it is handled here. False when it could not be
// sent or was not handled in time.
bool orderPost(const GameMsgRec& rec, uint16_t payloadSize);

enum class OrderReceipt {
    Pass,     // not the order's: the session handles it as it always did
    Consumed, // taken (or dropped) by the order
    Deliver,  // numbered, or to be numbered by this host: keep it or hand it out in turn
};
// Looks at one event as it comes from the transport.
OrderReceipt orderReceipt(platform::NetEvent& e);
// Hands out an event orderReceipt returned Deliver for: a numbered message, a submission this host
// numbers now, or a departure it numbers.
void orderDeliver(platform::NetEvent& e);
// The game id inside an event the order delivers (for what may be handled during a handler), or 0.
int16_t orderInnerId(const platform::NetEvent& e);
// The player an event the order delivers comes from (a numbered message's sender).
uint32_t orderOrigin(const platform::NetEvent& e);
// Deadlines of a new host's catching up.
void orderTick();
// Test switch: called on the host right after it sent out a numbered game message, with its id.
void setOrderNumberedHook(void (*hook)(int16_t id));

// Frames of the order, for peers that speak it by hand (tests, tools).
std::vector<uint8_t> orderSubmitFrame(uint32_t submission, const void* record, size_t size);
std::vector<uint8_t> orderedFrame(int16_t kind, uint32_t number, uint32_t origin, uint32_t submission,
                                  const void* record, size_t size);
// The game record inside a numbered frame or a submission; false when the frame is not one.
bool orderRecordOf(const std::vector<uint8_t>& frame, std::vector<uint8_t>& record,
                   uint32_t* origin = nullptr);
