/*
 * Wraps one IPv4 UDP descriptor, taking and giving addresses and ports in host byte order and
 * converting them at the system calls. bindTo makes the socket, waitReadable can wait for input,
 * and receiveFrom then takes one datagram a call. The descriptor is the only state: at -1,
 * sending, receiving and waiting return false and localPort returns 0.
 */
#include "platform/udp_socket.h"

#include "platform/socket.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

UdpSocket::~UdpSocket() {
    close();
}

UdpSocket::UdpSocket(UdpSocket&& other) noexcept : nFd(other.nFd) {
    // Without this the moved-from object's destructor would close the descriptor that now belongs
    // here.
    other.nFd = -1;
}

UdpSocket& UdpSocket::operator=(UdpSocket&& other) noexcept {
    if (this != &other) {
        // The descriptor held so far would leak if it were overwritten unclosed.
        close();
        nFd = other.nFd;
        other.nFd = -1;
    }
    return *this;
}

UdpSocket UdpSocket::bindTo(const std::string& address, uint16_t port, bool broadcast, std::string& error) {
    uint32_t ipv4 = 0;
    if (!parseIPv4(address, ipv4)) {
        error = "not a numeric IPv4 address: " + address;
        return {};
    }
    UdpSocket s(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!s.valid()) {
        error = std::string("socket: ") + std::strerror(errno);
        return {};
    }
    int one = 1;
    if (broadcast) setsockopt(s.nFd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = htonl(ipv4);
    // On failure the early return destroys s, which closes the new descriptor.
    if (::bind(s.nFd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
        error = "bind " + address + ":" + std::to_string(port) + ": " + std::strerror(errno);
        return {};
    }
    return s;
}

bool UdpSocket::sendTo(uint32_t ipv4, uint16_t port, const void* data, size_t size) {
    if (nFd < 0) return false;
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = htonl(ipv4);
    ssize_t n;
    do n = ::sendto(nFd, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
    while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(size);
}

bool UdpSocket::receiveFrom(void* data, size_t capacity, size_t& size, uint32_t& ipv4, uint16_t& port) {
    if (nFd < 0) return false;
    sockaddr_in sa{};
    socklen_t length = sizeof sa;
    ssize_t n;
    // MSG_TRUNC makes the call return the datagram's full length, hence the min below: 1500 bytes
    // into a 512-byte buffer give size 512. An empty datagram returns 0 and still counts as
    // received.
    do n = ::recvfrom(nFd, data, capacity, MSG_TRUNC, reinterpret_cast<sockaddr*>(&sa), &length);
    while (n < 0 && errno == EINTR);
    if (n < 0) return false;
    size = std::min(static_cast<size_t>(n), capacity);
    ipv4 = ntohl(sa.sin_addr.s_addr);
    port = ntohs(sa.sin_port);
    return true;
}

bool UdpSocket::waitReadable(int ms) const {
    if (nFd < 0) return false;
    pollfd p{nFd, POLLIN, 0};
    int r;
    do r = ::poll(&p, 1, ms);
    while (r < 0 && errno == EINTR);
    return r > 0 && (p.revents & POLLIN) != 0;
}

void UdpSocket::close() {
    if (nFd >= 0) ::close(nFd);
    nFd = -1;
}

uint16_t UdpSocket::localPort() const {
    sockaddr_in sa{};
    socklen_t length = sizeof sa;
    // After a bind to port 0 this is how to learn which port the system chose.
    if (nFd < 0 || getsockname(nFd, reinterpret_cast<sockaddr*>(&sa), &length) != 0) return 0;
    return ntohs(sa.sin_port);
}

} // namespace platform
