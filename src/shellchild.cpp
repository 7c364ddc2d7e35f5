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
#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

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
    // Filled in by spawnChild.
    int limit = 0;
    pid_t host = 0;
    struct sigaction standard;
    sigset_t none;
    // The child's errno when exec failed; it shares the host's memory.
    int execError = 0;
};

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
#ifdef SYS_close_range
    if (::syscall(SYS_close_range, STDERR_FILENO + 1U, ~0U, 0U) == 0)
        return;
#endif
    for (int fd = STDERR_FILENO + 1; fd < limit; ++fd)
        ::close(fd);
}

// The child, on a stack of its own and in the host's memory until it runs
// exec: the host's thread waits meanwhile, but any other thread of the host
// may hold any lock, so only async-signal-safe calls are made here.
int childMain(void *argument)
{
    Child &child = *static_cast<Child *>(argument);
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &child.standard, nullptr);
    // Its own process group lets one signal reach everything the command
    // line started, also what the tools left running behind them.
    ::setpgid(0, 0);
    // A host killed outright runs no destructor; the kernel then tells the
    // shell, which takes its group down with it (see start()). The signal
    // comes when the thread that made the child ends: that is the host's GUI
    // thread, which ends with the process.
    ::prctl(PR_SET_PDEATHSIG, SIGHUP);
    if (::getppid() != child.host)
        ::_exit(127); // the host is gone already
    ::dup2(child.output, STDOUT_FILENO);
    if (child.nullInput)
        openNullOn(STDIN_FILENO, O_RDONLY);
    if (child.nullError)
        openNullOn(STDERR_FILENO, O_WRONLY);
    closeAboveStandard(child.limit);
    ::sigprocmask(SIG_SETMASK, &child.none, nullptr);
    ::execve("/bin/sh", child.argv, child.envp);
    // The host reads this once the child is gone, and reaps it.
    child.execError = errno;
    ::_exit(127);
}

int spawnChild(Child &child, pid_t *pid)
{
    // Everything the child needs is prepared here.
    rlimit files;
    child.limit = 1 << 20;
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY
        && files.rlim_cur < rlim_t(child.limit))
        child.limit = static_cast<int>(files.rlim_cur);
    std::memset(&child.standard, 0, sizeof(child.standard));
    child.standard.sa_handler = SIG_DFL;
    sigemptyset(&child.standard.sa_mask);
    sigemptyset(&child.none);
    child.host = ::getpid();
    child.execError = 0;

    // As posix_spawn does, but with the one step it cannot take, the
    // parent-death signal: the child shares the host's memory and the host's
    // thread waits until it has run exec, so nothing of the host is copied,
    // however large the dock has grown. No handler of the host may run in
    // the child before the dispositions are reset.
    sigset_t all;
    sigset_t saved;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &saved);
    alignas(16) char stack[64 * 1024];
    const int made
        = ::clone(childMain, stack + sizeof(stack), CLONE_VM | CLONE_VFORK | SIGCHLD, &child);
    const int error = made < 0 ? errno : 0;
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    if (made < 0)
        return error;
    if (child.execError != 0) {
        // The child has exited already: the shell could not be run.
        reapKilled(made);
        return child.execError;
    }
    *pid = made;
    return 0;
}

} // namespace

// The shell the host's death reaches (SIGHUP, see childMain) kills its whole
// group, tools and all. It runs the command line in a subshell of its own,
// as sh -c would run it, and waits for it with the wait builtin, the one wait
// a trapped signal ends at once; a shell waiting for a command in the
// foreground would take the trap only once the command ended. The group is
// named by the shell's own id, which is that of its group: should the shell
// not lead one, the kill finds nothing rather than the host's group.
const char groupGuard[] = "trap 'kill -KILL -$$' HUP; eval \"$1\" & wait";

int start(const char *commandLine, int *output, pid_t *pid)
{
    int ends[2];
    if (!openPipe(ends))
        return errno;
    char shell[] = "sh";
    char option[] = "-c";
    char guard[sizeof(groupGuard)];
    std::memcpy(guard, groupGuard, sizeof(groupGuard));
    char *const argv[] = { shell, option, guard, shell, const_cast<char *>(commandLine), nullptr };
    const std::vector<char *> environment = childEnvironment();
    Child child { argv, environment.data(), ends[1], isClosed(STDIN_FILENO),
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

} // namespace ShellChild
