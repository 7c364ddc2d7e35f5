// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the kernel charges for the three counter files alone, for
// scripts/peer-compare.sh: once per interval, on an absolute clock, it opens,
// reads and closes /proc/stat (the first line), /proc/meminfo (up to
// "SwapFree:") and /proc/net/dev (every line) with the same C library calls
// and buffers the plug-in's sampler uses, and does nothing else. With --wake
// it only wakes up, so that the two together tell the reads from the
// wake-up. It writes nothing while it runs: the script sees it work by the
// bytes it has read (/proc/PID/io).
//   nimbet-proc-reads [--wake] [interval in ms, default 1000]
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

void readCounters()
{
    char line[1024];
    if (FILE *stream = std::fopen("/proc/stat", "r")) {
        std::fgets(line, sizeof(line) - 1, stream);
        std::fclose(stream);
    }
    if (FILE *stream = std::fopen("/proc/meminfo", "r")) {
        while (std::fgets(line, sizeof(line) - 1, stream)) {
            if (std::strncmp(line, "SwapFree:", 9) == 0)
                break;
        }
        std::fclose(stream);
    }
    if (FILE *stream = std::fopen("/proc/net/dev", "r")) {
        while (std::fgets(line, sizeof(line) - 1, stream)) { }
        std::fclose(stream);
    }
}

} // namespace

int main(int argc, char **argv)
{
    bool wakeOnly = false;
    long intervalMs = 1000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--wake") == 0) {
            wakeOnly = true;
            continue;
        }
        char *end = nullptr;
        errno = 0;
        intervalMs = std::strtol(argv[i], &end, 10);
        if (errno != 0 || end == argv[i] || *end != '\0' || intervalMs < 1 || intervalMs > 60000) {
            std::fprintf(stderr, "usage: nimbet-proc-reads [--wake] [interval in ms]\n");
            return 2;
        }
    }
    timespec next {};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (;;) {
        next.tv_nsec += (intervalMs % 1000) * 1000000L;
        next.tv_sec += intervalMs / 1000 + next.tv_nsec / 1000000000L;
        next.tv_nsec %= 1000000000L;
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) == EINTR) { }
        if (!wakeOnly)
            readCounters();
    }
}
