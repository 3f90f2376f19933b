// The network transport's frames. Every frame is a u32 little-endian body length (1 to the frame
// limit) and the body; the body's first byte is its type. Multi-byte fields are little-endian (the
// build asserts a little-endian target), text fields are zero-terminated inside their size.
//
// Messages keep cause before effect on every machine: each data frame names, for every other
// player, how many of his messages to all its sender had received when he sent it, and a receiver
// holds the frame until it has handed out as many. The counts start from the baseline that each
// side of a connection sends when the other becomes a member: its messages to all so far.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform::netwire {

constexpr uint32_t kMagic = 0x544E3344; // "D3NT"
constexpr uint16_t kVersion = 3;
constexpr size_t kNameSize = 32;  // application, session and player names: 31 characters at most
constexpr size_t kLengthSize = 4; // the length prefix
constexpr int kMaxMembers = 16;   // players in one session, this machine included

enum FrameType : uint8_t {
    kFrameHello = 1,      // first frame of every connection a machine opens
    kFrameWelcome = 2,    // host -> joiner: its id and the members to connect to
    kFrameRefuse = 3,     // answer to a refused hello; the connection then closes
    kFrameAnnounce = 4,   // host -> members: a joiner with the token it will show them
    kFramePeerAccept = 5, // member -> joiner: accepted
    kFrameJoined = 6,     // joiner -> host: connected to every member
    kFrameData = 7,       // one message: DataRec, its DepRecs, then the payload
    kFrameBaseline = 8,   // member -> member, once, before any data: BaselineRec
    kFrameProbeReply = 9, // answer to a probe hello: ProbeReplyRec; the connection then closes
};

enum HelloKind : uint8_t {
    kHelloJoin = 0,  // to the host: asks to join
    kHelloPeer = 1,  // to a member: a joiner the host announced
    kHelloProbe = 2, // host -> a joiner's listening address, before the welcome: is it there?
};

enum RefuseReason : uint8_t {
    kRefuseVersion = 1,
    kRefuseApplication = 2,
    kRefuseSession = 3,
    kRefuseNames = 4,
    kRefuseFull = 5,
    kRefuseNotHost = 6,
    kRefuseUnknownPeer = 7,
    kRefuseUnreachable = 8, // the joiner's listening address did not answer the host
};

#pragma pack(push, 1)

struct HelloRec {
    uint8_t byType; // kFrameHello
    uint32_t dwMagic;
    uint16_t wVersion;
    uint8_t byKind;
    uint8_t byReserved;
    uint16_t wListenPort; // where the sender accepts the connections of later joiners
    uint32_t dwPlayerId;  // peer hello: the id the host gave; join: 0
    uint64_t qwToken;     // peer hello: the token the host gave; join: 0
    char szApplication[kNameSize];
    char szSession[kNameSize]; // join: the wanted session, empty for any
    char szShortName[kNameSize];
    char szLongName[kNameSize];
};
static_assert(sizeof(HelloRec) == 151);
static_assert(offsetof(HelloRec, dwPlayerId) == 11);
static_assert(offsetof(HelloRec, szApplication) == 23);

struct MemberRec {
    uint32_t dwPlayerId;
    uint32_t dwAddress; // IPv4, host byte order; 0: the address the joiner connected to
    uint16_t wPort;
    char szShortName[kNameSize];
    char szLongName[kNameSize];
};
static_assert(sizeof(MemberRec) == 74);

struct WelcomeRec {
    uint8_t byType; // kFrameWelcome
    uint32_t dwYourId;
    uint32_t dwHostId;
    uint64_t qwToken; // the joiner shows it to the members, who have it from the host's announce
    char szSession[kNameSize];
    uint8_t byCount; // members that follow, the host among them
};
static_assert(sizeof(WelcomeRec) == 50);

struct RefuseRec {
    uint8_t byType; // kFrameRefuse
    uint8_t byReason;
};
static_assert(sizeof(RefuseRec) == 2);

struct AnnounceRec {
    uint8_t byType; // kFrameAnnounce
    MemberRec member;
    uint64_t qwToken;
};
static_assert(sizeof(AnnounceRec) == 83);

struct PeerAcceptRec {
    uint8_t byType; // kFramePeerAccept
    uint32_t dwPlayerId;
};
static_assert(sizeof(PeerAcceptRec) == 5);

struct DataRec {
    uint8_t byType;  // kFrameData
    uint8_t byFlags; // kDataToAll: one of the sender's messages to all, counted by the receivers
    uint8_t byDeps;  // DepRecs that follow, at most kMaxMembers
};
static_assert(sizeof(DataRec) == 3);
constexpr uint8_t kDataToAll = 1;

struct DepRec {
    uint32_t dwPlayerId;
    uint32_t dwCount; // that player's messages to all, received by the sender before this one
};
static_assert(sizeof(DepRec) == 8);

struct ProbeReplyRec {
    uint8_t byType;   // kFrameProbeReply
    uint64_t qwToken; // the probe hello's
};
static_assert(sizeof(ProbeReplyRec) == 9);

struct BaselineRec {
    uint8_t byType;  // kFrameBaseline
    uint32_t dwSent; // the sender's messages to all before the receiver became a member for it
};
static_assert(sizeof(BaselineRec) == 5);

#pragma pack(pop)

constexpr uint8_t kMaxDeps = 2 * kMaxMembers; // counts one data frame may carry

enum class FrameCut {
    Whole,   // a whole frame is at the front: its body's length is set
    Partial, // more bytes are needed
    Bad,     // the length is 0 or over the limit: the connection cannot go on
};
// Looks at the front of what a connection has read.
FrameCut nextFrame(const uint8_t* data, size_t size, size_t maxFrame, uint32_t& length);

// A data frame's parts; the payload points into the body.
struct DataFrame {
    uint8_t flags = 0;
    std::vector<DepRec> deps;
    const uint8_t* payload = nullptr;
    size_t payloadSize = 0;
};
// Null when the body is a well-formed data frame, else what is wrong with it.
const char* parseData(const uint8_t* body, size_t size, DataFrame& out);

// A welcome and its member list, checked for shape (counts, sizes, names); null or what is wrong.
const char* parseWelcome(const uint8_t* body, size_t size, WelcomeRec& welcome,
                         std::vector<MemberRec>& members);

// A record that must fill the body exactly.
template <typename Rec>
bool readRecord(const uint8_t* body, size_t size, Rec& rec) {
    if (size != sizeof rec) return false;
    std::memcpy(&rec, body, sizeof rec);
    return true;
}

// True when the field holds a terminated text of printable characters (no control bytes).
bool nameFieldValid(const char (&field)[kNameSize], bool mayBeEmpty);
// Copies at most kNameSize - 1 characters, zero-filling the rest.
void setNameField(char (&field)[kNameSize], const char* text);

} // namespace platform::netwire
