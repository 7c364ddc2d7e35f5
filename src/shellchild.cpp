// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shellchild.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

// glibc 2.34 and later close the host's descriptors inside posix_spawn; older
// ones (deepin 20 has 2.28) need a fork of our own for that.
#if defined(NIMBET_HAVE_SPAWN_CLOSEFROM) && !defined(NIMBET_SPAWN_BY_FORK)
#    define NIMBET_SPAWN_WITH_POSIX_SPAWN 1
#endif

namespace ShellChild {

namespace {

const char defaultPath[] = "/usr/local/bin:/usr/bin:/bin";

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
    // Only our end may be non-blocking: the flag belongs to the open pipe end,
    // and a tool whose writes failed with EAGAIN would print nothing useful.
    if (ends[0] >= 0 && ends[1] >= 0) {
        const int flags = ::fcntl(ends[0], F_GETFL);
        if (flags >= 0 && ::fcntl(ends[0], F_SETFL, flags | O_NONBLOCK) == 0)
            return true;
    }
    for (int i = 0; i < 2; ++i) {
        if (ends[i] >= 0)
            closeKeepingErrno(ends[i]);
    }
    return false;
}

bool isClosed(int fd)
{
    return ::fcntl(fd, F_GETFD) < 0 && errno == EBADF;
}

// The host's PATH without empty or relative entries: sh takes an empty entry,
// like ".", as the current folder, and the dock's is whatever folder the
// session started it in. Worked out again only when the host's PATH changes;
// the probes start on the GUI thread alone.
char *childPathEntry()
{
    static bool known = false;
    static bool hostSet = false;
    static std::string hostValue;
    static std::string entry;
    const char *value = std::getenv("PATH");
    if (known && hostSet == (value != nullptr) && (!value || hostValue == value))
        return &entry[0];

    known = true;
    hostSet = value != nullptr;
    hostValue = value ? value : "";
    std::string kept;
    std::string::size_type begin = 0;
    while (begin <= hostValue.size()) {
        std::string::size_type end = hostValue.find(':', begin);
        if (end == std::string::npos)
            end = hostValue.size();
        if (end > begin && hostValue[begin] == '/') {
            if (!kept.empty())
                kept += ':';
            kept.append(hostValue, begin, end - begin);
        }
        begin = end + 1;
    }
    // An empty PATH would mean the current folder again.
    entry = "PATH=" + (kept.empty() ? std::string(defaultPath) : kept);
    return &entry[0];
}

std::vector<char *> childEnvironment()
{
    char *path = childPathEntry();
    std::vector<char *> variables;
    bool pathSeen = false;
    for (char **variable = environ; variable && *variable; ++variable) {
        if (std::strncmp(*variable, "PATH=", 5) == 0) {
            // sh would take the first of two; neither goes on.
            if (!pathSeen)
                variables.push_back(path);
            pathSeen = true;
            continue;
        }
        variables.push_back(*variable);
    }
    if (!pathSeen)
        variables.push_back(path);
    variables.push_back(nullptr);
    return variables;
}

struct Child
{
    char *const *argv;
    char *const *envp;
    int output;
    bool nullInput;
    bool nullError;
};

#ifdef NIMBET_SPAWN_WITH_POSIX_SPAWN

int spawnChild(const Child &child, pid_t *pid)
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
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    error = posix_spawn_file_actions_adddup2(&actions, child.output, STDOUT_FILENO);
    if (error == 0 && child.nullInput)
        error = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (error == 0 && child.nullError)
        error = posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (error == 0)
        error = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    // Its own process group lets one signal reach everything the command
    // line started, also what the tools left running behind them.
    if (error == 0)
        error = posix_spawnattr_setflags(
            &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (error == 0)
        error = posix_spawnattr_setpgroup(&attributes, 0);
    if (error == 0)
        error = posix_spawnattr_setsigmask(&attributes, &none);
    if (error == 0)
        error = posix_spawnattr_setsigdefault(&attributes, &all);
    if (error == 0)
        error = ::posix_spawn(pid, "/bin/sh", &actions, &attributes, child.argv, child.envp);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

#else

void openNullOn(int fd, int flags)
{
    // The lowest free number is fd itself, the descriptors below it being
    // open; the dup2 is for a host that broke that rule.
    const int opened = ::open("/dev/null", flags);
    if (opened >= 0 && opened != fd) {
        ::dup2(opened, fd);
        ::close(opened);
    }
}

void closeAboveStandard(int limit)
{
#    ifdef SYS_close_range
    if (::syscall(SYS_close_range, STDERR_FILENO + 1U, ~0U, 0U) == 0)
        return;
#    endif
    for (int fd = STDERR_FILENO + 1; fd < limit; ++fd)
        ::close(fd);
}

int spawnChild(const Child &child, pid_t *pid)
{
    // Everything the child needs is prepared here: between fork and exec it
    // may only make async-signal-safe calls, as another thread of the host
    // may have held any lock at the moment of the fork.
    rlimit files;
    int limit = 1 << 20;
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY
        && files.rlim_cur < rlim_t(limit))
        limit = static_cast<int>(files.rlim_cur);
    struct sigaction standard;
    std::memset(&standard, 0, sizeof(standard));
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);

    // No handler of the host may run in the child before the dispositions
    // are reset.
    sigset_t saved;
    pthread_sigmask(SIG_BLOCK, &all, &saved);
    const pid_t forked = ::fork();
    if (forked == 0) {
        for (int signal = 1; signal < NSIG; ++signal)
            ::sigaction(signal, &standard, nullptr);
        ::setpgid(0, 0);
        ::dup2(child.output, STDOUT_FILENO);
        if (child.nullInput)
            openNullOn(STDIN_FILENO, O_RDONLY);
        if (child.nullError)
            openNullOn(STDERR_FILENO, O_WRONLY);
        closeAboveStandard(limit);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execve("/bin/sh", child.argv, child.envp);
        ::_exit(127);
    }
    const int error = forked < 0 ? errno : 0;
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    if (forked < 0)
        return error;
    // The group has to exist before anyone signals it, and the child may not
    // have got to its own setpgid yet. Once it has run exec this call fails,
    // but then the child had set its group before.
    ::setpgid(forked, forked);
    *pid = forked;
    return 0;
}

#endif

} // namespace

int start(const char *commandLine, int *output, pid_t *pid)
{
    int ends[2];
    if (!openPipe(ends))
        return errno;
    char shell[] = "sh";
    char option[] = "-c";
    char *const argv[] = { shell, option, const_cast<char *>(commandLine), nullptr };
    const std::vector<char *> environment = childEnvironment();
    const Child child { argv, environment.data(), ends[1], isClosed(STDIN_FILENO),
                        isClosed(STDERR_FILENO) };
    const int error = spawnChild(child, pid);
    ::close(ends[1]);
    if (error != 0) {
        ::close(ends[0]);
        return error;
    }
    *output = ends[0];
    return 0;
}

void killGroup(pid_t shell)
{
    ::kill(-shell, SIGKILL);
}

bool reapIfExited(pid_t shell)
{
    const pid_t reaped = ::waitpid(shell, nullptr, WNOHANG);
    // Anything but "still running" ends the watch: ECHILD means the kernel or
    // somebody else has reaped it. An interrupted call is tried again later.
    return reaped == shell || (reaped < 0 && errno != EINTR);
}

void reapKilled(pid_t shell)
{
    while (::waitpid(shell, nullptr, 0) < 0 && errno == EINTR) { }
}

const char *method()
{
#ifdef NIMBET_SPAWN_WITH_POSIX_SPAWN
    return "posix_spawn";
#else
    return "fork";
#endif
}

} // namespace ShellChild
