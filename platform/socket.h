// A non-blocking IPv4 TCP socket that owns its descriptor. The network transport is built on it;
// tests use it to speak the wire by hand.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

enum class IoResult {
    Done,       // some bytes moved
    WouldBlock, // nothing now; try again after the next poll
    Closed,     // the peer closed its side (reads only)
    Failed,     // the connection is broken
};

class TcpSocket {
public:
    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(TcpSocket&& other) noexcept;
    TcpSocket& operator=(TcpSocket&& other) noexcept;
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // A listening socket on the numeric IPv4 address (port 0: a free port). Only "0.0.0.0" listens on
    // every interface, so nothing is exposed unless the setting asks for it.
    static TcpSocket listenOn(const std::string& address, uint16_t port, std::string& error);
    // Starts a connection to a host name or numeric address; it is finished once the socket is
    // writable and connectError() answers 0.
    static TcpSocket connectTo(const std::string& host, uint16_t port, std::string& error);
    static TcpSocket connectTo(uint32_t ipv4, uint16_t port, std::string& error);

    // The next waiting connection, or an invalid socket when none waits.
    TcpSocket accept();
    // 0 once a started connection is up, else the system's error number (pending or failed).
    int connectError() const;

    IoResult send(const void* data, size_t size, size_t& sent);
    IoResult receive(void* data, size_t size, size_t& received);
    // Waits at most ms for the socket to become writable (or readable); false on timeout or error.
    bool waitWritable(int ms) const;
    bool waitReadable(int ms) const;

    void shutdownWrite();
    void close();

    bool valid() const { return nFd >= 0; }
    int fd() const { return nFd; }
    uint16_t localPort() const;
    uint32_t localIPv4() const; // host byte order; 0 when unknown
    uint32_t peerIPv4() const;

private:
    explicit TcpSocket(int fd) : nFd(fd) {}
    int nFd = -1;
};

// Host byte order <-> dotted text. parseIPv4 answers false for anything but a numeric address.
std::string ipv4Text(uint32_t address);
bool parseIPv4(const std::string& text, uint32_t& address);

} // namespace platform
