/*
 * Runs TCP over the system's socket calls, with each descriptor held by one movable object that
 * closes it. Listening, connecting and accepted sockets are all made non-blocking, so callers wait
 * with the poll-based methods and then accept, send or receive. A started connection is confirmed
 * through connectError() before it counts as up. Addresses and ports are in host byte order at the
 * interface and are swapped only next to the system calls.
 */
#include "platform/socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {

// Call this directly after the failed call, since a later one may overwrite errno.
std::string systemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Adds the flag to those already set, so the others survive.
bool makeNonBlocking(int fd) {
    int flags = fcntl(fd, F_GETFL, 0);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

// Small game messages must not wait for more data to fill a segment.
void setNoDelay(int fd) {
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

sockaddr_in makeAddress(uint32_t ipv4, uint16_t port) {
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = htonl(ipv4);
    return sa;
}

// A negative descriptor is refused here because poll would ignore it and sleep for the whole time.
// Errors and hang-ups count as ready, so a failed connection wakes the caller, who then learns the
// cause from the next call.
bool waitFor(int fd, short events, int ms) {
    if (fd < 0) return false;
    pollfd p{fd, events, 0};
    int r;
    do r = ::poll(&p, 1, ms);
    while (r < 0 && errno == EINTR);
    return r > 0 && (p.revents & (events | POLLERR | POLLHUP)) != 0;
}

} // namespace

TcpSocket::~TcpSocket() {
    close();
}

TcpSocket::TcpSocket(TcpSocket&& other) noexcept : nFd(other.nFd) {
    // Without this both objects would close the same descriptor.
    other.nFd = -1;
}

TcpSocket& TcpSocket::operator=(TcpSocket&& other) noexcept {
    // Moving a socket onto itself would otherwise close it and lose the descriptor.
    if (this != &other) {
        close();
        nFd = other.nFd;
        other.nFd = -1;
    }
    return *this;
}

TcpSocket TcpSocket::listenOn(const std::string& address, uint16_t port, std::string& error) {
    uint32_t ipv4 = 0;
    if (!parseIPv4(address, ipv4)) {
        error = "not a numeric IPv4 address: " + address;
        return {};
    }
    // From here s owns the descriptor, so every early return closes it.
    TcpSocket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!s.valid()) {
        error = systemError("socket");
        return {};
    }
    int one = 1;
    // Lets a restarted program bind the port while old connections still linger in TIME_WAIT. The
    // result is ignored, as bind reports a real conflict.
    setsockopt(s.nFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sa = makeAddress(ipv4, port);
    if (::bind(s.nFd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
        error = systemError(("bind " + address + ":" + std::to_string(port)).c_str());
        return {};
    }
    if (::listen(s.nFd, 16) != 0 || !makeNonBlocking(s.nFd)) {
        error = systemError("listen");
        return {};
    }
    return s;
}

// A numeric address skips the lookup. For a name, getaddrinfo blocks until it has an answer, and
// only the first address found is tried.
TcpSocket TcpSocket::connectTo(const std::string& host, uint16_t port, std::string& error) {
    uint32_t ipv4 = 0;
    if (!parseIPv4(host, ipv4)) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        int r = getaddrinfo(host.c_str(), nullptr, &hints, &found);
        if (r != 0 || !found) {
            error = "cannot resolve " + host + ": " + gai_strerror(r);
            return {};
        }
        // Copied out before the list that holds it is freed.
        ipv4 = ntohl(reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
        freeaddrinfo(found);
    }
    return connectTo(ipv4, port, error);
}

TcpSocket TcpSocket::connectTo(uint32_t ipv4, uint16_t port, std::string& error) {
    TcpSocket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // Must come before connect, which would otherwise wait for the handshake.
    if (!s.valid() || !makeNonBlocking(s.nFd)) {
        error = systemError("socket");
        return {};
    }
    setNoDelay(s.nFd);
    sockaddr_in sa = makeAddress(ipv4, port);
    // EINPROGRESS is the normal answer here: the handshake goes on in the background and its
    // outcome shows in connectError().
    if (::connect(s.nFd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 && errno != EINPROGRESS) {
        error = systemError(("connect " + ipv4Text(ipv4) + ":" + std::to_string(port)).c_str());
        return {};
    }
    return s;
}

TcpSocket TcpSocket::accept() {
    if (!valid()) return {};
    int fd;
    // On Linux an accepted socket does not inherit the listener's non-blocking mode, so it is
    // asked for here. Any failure leaves fd at -1, which makes the returned socket invalid.
    do fd = ::accept4(nFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd >= 0) setNoDelay(fd);
    return TcpSocket(fd);
}

int TcpSocket::connectError() const {
    if (!valid()) return EBADF;
    int err = 0;
    socklen_t len = sizeof err;
    // Reading SO_ERROR also clears it, so a failure is reported once and the caller should keep
    // the answer.
    if (getsockopt(nFd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return errno;
    if (err != 0) return err;
    sockaddr_in sa{};
    len = sizeof sa;
    // No error can also mean still connecting. Only a connected socket has a peer name, which
    // tells the two apart.
    return getpeername(nFd, reinterpret_cast<sockaddr*>(&sa), &len) == 0 ? 0 : EINPROGRESS;
}

// May take only part of the data: if 600 of 1000 bytes fit, sent is 600 and the caller must offer
// the other 400 again.
IoResult TcpSocket::send(const void* data, size_t size, size_t& sent) {
    sent = 0;
    if (!valid()) return IoResult::Failed;
    ssize_t n;
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the process.
    do n = ::send(nFd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    while (n < 0 && errno == EINTR);
    if (n >= 0) {
        sent = static_cast<size_t>(n);
        return IoResult::Done;
    }
    // ENOTCONN counts as waiting because the connection may still be on its way up.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOTCONN) return IoResult::WouldBlock;
    return IoResult::Failed;
}

IoResult TcpSocket::receive(void* data, size_t size, size_t& received) {
    received = 0;
    if (!valid()) return IoResult::Failed;
    ssize_t n;
    do n = ::recv(nFd, data, size, MSG_DONTWAIT);
    while (n < 0 && errno == EINTR);
    if (n > 0) {
        received = static_cast<size_t>(n);
        return IoResult::Done;
    }
    // Zero bytes mean the peer has finished sending, unless zero were asked for.
    if (n == 0) return size == 0 ? IoResult::Done : IoResult::Closed;
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOTCONN) return IoResult::WouldBlock;
    return IoResult::Failed;
}

bool TcpSocket::waitWritable(int ms) const {
    return waitFor(nFd, POLLOUT, ms);
}
bool TcpSocket::waitReadable(int ms) const {
    return waitFor(nFd, POLLIN, ms);
}

// Tells the peer that no more data will come, while receive() still works.
void TcpSocket::shutdownWrite() {
    if (valid()) ::shutdown(nFd, SHUT_WR);
}

void TcpSocket::close() {
    if (valid()) ::close(nFd);
    // Makes a second close() harmless, so the destructor may follow an explicit one.
    nFd = -1;
}

// Asks the system, so after listening on port 0 this gives the port really chosen; 0 means
// unknown.
uint16_t TcpSocket::localPort() const {
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (!valid() || getsockname(nFd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return 0;
    return ntohs(sa.sin_port);
}

uint32_t TcpSocket::localIPv4() const {
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (!valid() || getsockname(nFd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return 0;
    return ntohl(sa.sin_addr.s_addr);
}

uint32_t TcpSocket::peerIPv4() const {
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (!valid() || getpeername(nFd, reinterpret_cast<sockaddr*>(&sa), &len) != 0) return 0;
    return ntohl(sa.sin_addr.s_addr);
}

std::string ipv4Text(uint32_t address) {
    in_addr a{};
    a.s_addr = htonl(address);
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

// Needs all four decimal parts, so "127.1" is refused. On failure address is left alone, and
// connectTo() goes on to treat the text as a host name.
bool parseIPv4(const std::string& text, uint32_t& address) {
    in_addr a{};
    if (inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
    address = ntohl(a.s_addr);
    return true;
}

} // namespace platform
