// A non-blocking IPv4 UDP socket that owns its descriptor: the local network search for games.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class UdpSocket {
public:
    UdpSocket() = default;
    ~UdpSocket();
    UdpSocket(UdpSocket&& other) noexcept;
    UdpSocket& operator=(UdpSocket&& other) noexcept;
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    // Bound to the numeric IPv4 address and port (port 0: a free one); `broadcast` allows sending to
    // a broadcast address. Invalid, with error set, when the system refuses.
    static UdpSocket bindTo(const std::string& address, uint16_t port, bool broadcast, std::string& error);

    // One datagram; false when the system refuses it now.
    bool sendTo(uint32_t ipv4, uint16_t port, const void* data, size_t size);
    // The next datagram without waiting; false when none waits. A longer one is cut to `capacity`.
    bool receiveFrom(void* data, size_t capacity, size_t& size, uint32_t& ipv4, uint16_t& port);
    // Waits at most ms for a datagram.
    bool waitReadable(int ms) const;

    void close();
    bool valid() const { return nFd >= 0; }
    uint16_t localPort() const;

private:
    explicit UdpSocket(int fd) : nFd(fd) {}
    int nFd = -1;
};

} // namespace platform
