// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandrunner.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace CommandRunner {

namespace {

long long monotonicMs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void closeKeepingErrno(int fd)
{
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

// A host that runs with a standard descriptor closed hands out 0, 1 or 2 for
// the pipe; the child's dup2 onto its standard output would then be a no-op
// that keeps the close-on-exec flag, so such an end is moved out of the way.
int aboveStandardDescriptors(int fd)
{
    if (fd > STDERR_FILENO)
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    closeKeepingErrno(fd);
    return moved;
}

bool openPipe(int ends[2])
{
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    ends[0] = aboveStandardDescriptors(ends[0]);
    ends[1] = aboveStandardDescriptors(ends[1]);
    if (ends[0] >= 0 && ends[1] >= 0)
        return true;
    for (int i = 0; i < 2; ++i) {
        if (ends[i] >= 0)
            closeKeepingErrno(ends[i]);
    }
    return false;
}

// Returns 0 or the error number, as posix_spawn does.
int spawnShell(const char *commandLine, int output, pid_t *pid)
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    int error = posix_spawn_file_actions_init(&actions);
    if (error != 0)
        return error;
    error = posix_spawnattr_init(&attributes);
    if (error != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return error;
    }
    // Its own process group lets one signal reach everything the command
    // line started, also what the tools left running behind them.
    error = posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    if (error == 0)
        error = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    if (error == 0)
        error = posix_spawnattr_setpgroup(&attributes, 0);
    if (error == 0) {
        char shell[] = "sh";
        char option[] = "-c";
        char *const argv[] = { shell, option, const_cast<char *>(commandLine), nullptr };
        error = ::posix_spawn(pid, "/bin/sh", &actions, &attributes, argv, environ);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

// The shell is not reaped before the signal, so its process group cannot have
// been handed to anybody else yet.
void endGroup(pid_t shell)
{
    ::kill(-shell, SIGKILL);
    while (::waitpid(shell, nullptr, 0) < 0 && errno == EINTR) { }
}

} // namespace

Outcome firstLine(const char *commandLine, char *buffer, int size, int timeoutMs)
{
    const long long deadline = monotonicMs() + timeoutMs;
    int ends[2];
    if (!openPipe(ends))
        return Outcome::NotStarted;
    pid_t shell = -1;
    const int error = spawnShell(commandLine, ends[1], &shell);
    ::close(ends[1]);
    if (error != 0) {
        ::close(ends[0]);
        errno = error;
        return Outcome::NotStarted;
    }

    const int capacity = size > 0 ? size - 1 : 0;
    int count = 0;
    Outcome outcome = Outcome::Line;
    while (count < capacity) {
        const long long left = deadline - monotonicMs();
        if (left <= 0) {
            outcome = Outcome::TimedOut;
            break;
        }
        pollfd ready = { ends[0], POLLIN, 0 };
        const int polled = ::poll(&ready, 1, static_cast<int>(left));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled == 0) {
            outcome = Outcome::TimedOut;
            break;
        }
        if (polled < 0) {
            outcome = Outcome::NoOutput;
            break;
        }
        const ssize_t got = ::read(ends[0], buffer + count, static_cast<size_t>(capacity - count));
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got < 0) {
            // fgets gives nothing at all after a read error.
            outcome = Outcome::NoOutput;
            break;
        }
        if (got == 0) {
            if (count == 0)
                outcome = Outcome::NoOutput;
            break;
        }
        const void *newline = std::memchr(buffer + count, '\n', static_cast<size_t>(got));
        if (newline) {
            count = static_cast<int>(static_cast<const char *>(newline) - buffer) + 1;
            break;
        }
        count += static_cast<int>(got);
    }
    if (outcome == Outcome::Line && size > 0)
        buffer[count] = '\0';

    ::close(ends[0]);
    endGroup(shell);
    if (outcome == Outcome::TimedOut)
        errno = ETIMEDOUT;
    return outcome;
}

} // namespace CommandRunner
