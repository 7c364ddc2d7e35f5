// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// An X display that lets some connections through and refuses others, as a
// server does that is full, going away or coming back: it listens on a free
// display number of its own and hands each connection on to the real server
// or hangs up on it at once, by the letters of PATTERN in turn ('f' forwards,
// 'r' refuses), the last letter for every connection after. Prints its
// display name, then runs until SIGTERM, which takes its socket away again.
//
//   xgate TARGET_DISPLAY PATTERN      for example: xgate :3 fr
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

std::string socketPath(int display)
{
    return "/tmp/.X11-unix/X" + std::to_string(display);
}

bool abstractSocketExists(const std::string &path)
{
    FILE *table = std::fopen("/proc/net/unix", "r");
    if (!table)
        return true;
    char line[512];
    bool found = false;
    const std::string wanted = " @" + path;
    while (!found && std::fgets(line, sizeof(line), table)) {
        const char *end = std::strstr(line, wanted.c_str());
        found = end && (end[wanted.size()] == '\n' || end[wanted.size()] == '\0');
    }
    std::fclose(table);
    return found;
}

int listenOnFreeDisplay(int *display)
{
    for (int number = 600; number < 1000; ++number) {
        const std::string path = socketPath(number);
        const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        struct stat status;
        if (::stat(path.c_str(), &status) == 0 || ::stat(lock.c_str(), &status) == 0
            || abstractSocketExists(path))
            continue;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0
            && ::listen(fd, 64) == 0) {
            *display = number;
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

int connectTo(const std::string &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

volatile std::sig_atomic_t ending = 0;

void end(int)
{
    ending = 1;
}

// One connection let through, with what each side has sent that the other
// has not taken yet: neither side may wait for the other, or two clients
// that write much at once would stop each other for good.
struct Pair
{
    int fds[2];             // the client, the server
    std::string pending[2]; // for fds[0], for fds[1]
};

void makeNonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Moves what can be moved; false once either side has hung up.
bool shuttle(Pair &pair, const pollfd *ready)
{
    for (int side = 0; side < 2; ++side) {
        const short events = ready[side].revents;
        if (events & POLLIN) {
            char buffer[65536];
            const ssize_t got = ::read(pair.fds[side], buffer, sizeof(buffer));
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
                return false;
            if (got > 0)
                pair.pending[1 - side].append(buffer, size_t(got));
        } else if (events & (POLLHUP | POLLERR)) {
            return false;
        }
    }
    for (int side = 0; side < 2; ++side) {
        std::string &out = pair.pending[side];
        if (out.empty())
            continue;
        const ssize_t written = ::write(pair.fds[side], out.data(), out.size());
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (written > 0)
            out.erase(0, size_t(written));
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 || argv[1][0] != ':' || !argv[2][0]) {
        std::fprintf(stderr, "usage: xgate TARGET_DISPLAY PATTERN\n");
        return 2;
    }
    const std::string target = socketPath(std::atoi(argv[1] + 1));
    const std::string pattern = argv[2];
    int display = -1;
    const int listener = listenOnFreeDisplay(&display);
    if (listener < 0) {
        std::fprintf(stderr, "xgate: no free display number\n");
        return 1;
    }
    struct sigaction action
    {
    };
    action.sa_handler = end;
    ::sigaction(SIGTERM, &action, nullptr);
    std::printf(":%d\n", display);
    std::fflush(stdout);

    std::vector<Pair> pairs;
    size_t accepted = 0;
    while (!ending) {
        std::vector<pollfd> watched { { listener, POLLIN, 0 } };
        for (const Pair &pair : pairs) {
            for (int side = 0; side < 2; ++side) {
                const short events = short((pair.pending[1 - side].size() < (1 << 20) ? POLLIN : 0)
                                           | (pair.pending[side].empty() ? 0 : POLLOUT));
                watched.push_back({ pair.fds[side], events, 0 });
            }
        }
        if (::poll(watched.data(), watched.size(), -1) < 0)
            continue;
        // Connections accepted now are looked at in the next round.
        const size_t polled = pairs.size();
        std::vector<Pair> kept;
        if (watched[0].revents & POLLIN) {
            const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                const char choice = pattern[std::min(accepted++, pattern.size() - 1)];
                const int server = choice == 'f' ? connectTo(target) : -1;
                if (server < 0) {
                    ::close(client);
                } else {
                    makeNonBlocking(client);
                    makeNonBlocking(server);
                    kept.push_back({ { client, server }, {} });
                }
            }
        }
        for (size_t i = 0; i < polled; ++i) {
            if (shuttle(pairs[i], &watched[1 + 2 * i])) {
                kept.push_back(std::move(pairs[i]));
            } else {
                ::close(pairs[i].fds[0]);
                ::close(pairs[i].fds[1]);
            }
        }
        pairs.swap(kept);
    }
    ::unlink(socketPath(display).c_str());
    return 0;
}
