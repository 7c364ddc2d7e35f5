// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One snapshot of what scripts/peer-compare.sh measures, taken in a few
// milliseconds, so that the window boundaries of every client it compares
// are the same moment: the monotonic clock, the kernel's pressure-stall
// totals and, for each process given, the CPU time of it and its
// descendants. A process's CPU time is the sum of its threads' run time in
// /proc/PID/task/*/schedstat (nanoseconds; the clock-tick counts of
// /proc/PID/stat are too coarse for a client that runs a few milliseconds in
// ten seconds) plus what its reaped children left in its stat (cutime and
// cstime, in clock ticks). One line:
//   <monotonic ns> <cpu some> <cpu full> <memory some> <memory full> <io some> <io full> <ns>...
// with the pressure totals in microseconds (-1 where the kernel has no such
// file) and -1 for a process that is gone.
//   nimbet-cpu-times PID...
#include <dirent.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

struct Process
{
    long parent = 0;
    long long reapedTicks = 0;
};

bool readFile(const std::string &path, std::string &text)
{
    FILE *stream = std::fopen(path.c_str(), "re");
    if (!stream)
        return false;
    text.clear();
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), stream)) > 0)
        text.append(buffer, got);
    std::fclose(stream);
    return true;
}

// The fields after the command name, which may hold spaces and parentheses.
bool readStat(long pid, Process &process)
{
    std::string text;
    if (!readFile("/proc/" + std::to_string(pid) + "/stat", text))
        return false;
    const size_t close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size())
        return false;
    std::vector<long long> fields; // fields[0] is the state's successor, ppid
    const char *cursor = text.c_str() + close + 2;
    while (*cursor && *cursor != ' ')
        ++cursor; // the state letter
    while (*cursor && fields.size() < 15) {
        char *end = nullptr;
        const long long value = std::strtoll(cursor, &end, 10);
        if (end == cursor)
            return false;
        fields.push_back(value);
        cursor = end;
    }
    if (fields.size() < 15)
        return false;
    // ppid, pgrp, session, tty, tpgid, flags, minflt, cminflt, majflt,
    // cmajflt, utime, stime, cutime, cstime
    process.parent = long(fields[0]);
    process.reapedTicks = fields[12] + fields[13];
    return true;
}

long long threadsRunTime(long pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (!dir)
        return 0;
    long long total = 0;
    std::string text;
    while (const dirent *entry = readdir(dir)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
            continue;
        if (readFile(tasks + '/' + entry->d_name + "/schedstat", text))
            total += std::strtoll(text.c_str(), nullptr, 10);
    }
    closedir(dir);
    return total;
}

// "some avg10=0.00 avg60=0.00 avg300=0.00 total=123": the totals of the
// some and full lines, in microseconds.
void pressureTotals(const char *resource, long long &some, long long &full)
{
    some = full = -1;
    std::string text;
    if (!readFile(std::string("/proc/pressure/") + resource, text))
        return;
    for (const char *line = text.c_str(); *line;) {
        const char *total = std::strstr(line, "total=");
        const char *next = std::strchr(line, '\n');
        if (total && (!next || total < next)) {
            const long long value = std::strtoll(total + 6, nullptr, 10);
            if (std::strncmp(line, "some", 4) == 0)
                some = value;
            else if (std::strncmp(line, "full", 4) == 0)
                full = value;
        }
        if (!next)
            break;
        line = next + 1;
    }
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<long> roots;
    for (int i = 1; i < argc; ++i) {
        char *end = nullptr;
        const long pid = std::strtol(argv[i], &end, 10);
        if (end == argv[i] || *end != '\0' || pid < 1) {
            std::fprintf(stderr, "usage: nimbet-cpu-times PID...\n");
            return 2;
        }
        roots.push_back(pid);
    }
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);

    std::map<long, Process> processes;
    if (DIR *proc = opendir("/proc")) {
        while (const dirent *entry = readdir(proc)) {
            char *end = nullptr;
            const long pid = std::strtol(entry->d_name, &end, 10);
            Process process;
            if (*end == '\0' && pid > 0 && readStat(pid, process))
                processes[pid] = process;
        }
        closedir(proc);
    }
    const long long tickNs = 1000000000LL / sysconf(_SC_CLK_TCK);
    std::printf("%lld", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    for (const char *resource : { "cpu", "memory", "io" }) {
        long long some = 0, full = 0;
        pressureTotals(resource, some, full);
        std::printf(" %lld %lld", some, full);
    }
    for (const long root : roots) {
        if (processes.find(root) == processes.end()) {
            std::printf(" -1");
            continue;
        }
        long long total = 0;
        for (const auto &[pid, process] : processes) {
            // A process belongs to the root when the root is among its
            // ancestors; a chain that loops (a pid reused meanwhile) ends.
            long ancestor = pid;
            for (size_t depth = 0; ancestor != root && ancestor > 1 && depth < processes.size();
                 ++depth) {
                const auto parent = processes.find(ancestor);
                ancestor = parent == processes.end() ? 0 : parent->second.parent;
            }
            if (ancestor == root)
                total += threadsRunTime(pid) + process.reapedTicks * tickNs;
        }
        std::printf(" %lld", total);
    }
    std::printf("\n");
    return 0;
}
