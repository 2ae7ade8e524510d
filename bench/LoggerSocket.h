#pragma once

#include "Measures.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

// A reply datagram and the port of 127.0.0.1 it came from.
struct LoggerReply {
    std::uint16_t fromPort;
    std::string bytes;
};

// A logger's end of the keying protocol: a UDP socket on 127.0.0.1 that sends requests to
// keyers on this machine and collects what they send back. Sending is safe from any thread.
class LoggerSocket {
public:
    LoggerSocket()
    {
        fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // Room for the replies that come in while the bench is busy elsewhere.
        const int receiveBuffer = 1 << 22;
        setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in self = loopback(0);
        ready_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&self), sizeof self) == 0;
    }
    ~LoggerSocket()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    LoggerSocket(const LoggerSocket&) = delete;
    LoggerSocket& operator=(const LoggerSocket&) = delete;

    bool ready() const { return ready_; }

    // Sends the datagram to the port of 127.0.0.1; gives the monotonic time just before it went.
    std::int64_t send(std::uint16_t port, const std::string& datagram) const
    {
        const sockaddr_in to = loopback(port);
        const std::int64_t sentAt = monotonicNow();
        sendto(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        return sentAt;
    }

    // The replies received since the last look, oldest first.
    std::vector<LoggerReply> takeReplies()
    {
        std::vector<LoggerReply> replies;
        std::string buffer(65536, '\0');
        for (;;) {
            sockaddr_in from {};
            socklen_t fromSize = sizeof from;
            const ssize_t got =
                recvfrom(fd_, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
            if (got < 0)
                return replies;
            replies.push_back({ntohs(from.sin_port), buffer.substr(0, static_cast<std::size_t>(got))});
        }
    }

    // A port of 127.0.0.1 that no UDP socket holds just now; 0 when none could be had.
    static std::uint16_t freePort()
    {
        const int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = loopback(0);
        socklen_t size = sizeof address;
        const bool bound = probe >= 0 && bind(probe, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
                           getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0;
        if (probe >= 0)
            close(probe);
        return bound ? ntohs(address.sin_port) : 0;
    }

private:
    static sockaddr_in loopback(std::uint16_t port)
    {
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        return address;
    }

    int fd_ = -1;
    bool ready_ = false;
};
