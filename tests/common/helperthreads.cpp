// SPDX-FileCopyrightText: 2027 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Built into every test program and every host a test starts. Qt's helper
// threads (its D-Bus connection thread, DTK 6's settings thread) are told to
// end by their global objects' destructors at exit, and QThread::wait()
// returns before the thread has run its thread-local clean-up, which drops
// the last reference to the thread's QThreadData. The sanitizers' leak check
// runs right after, and when it wins that race it reports the QThreadData as
// leaked: under Qt 6 from a frame it cannot name, so no suppression can tell
// it from a leak of ours. The process waits here, after every such destructor
// and before the leak check, until those threads are gone.
#include <dirent.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// GLib's own workers live until the process ends, by design.
bool endsWithTheProcess(const char *name)
{
    return std::strcmp(name, "gmain") == 0 || std::strcmp(name, "gdbus") == 0
        || std::strncmp(name, "pool", 4) == 0 || std::strcmp(name, "dconf worker") == 0;
}

// Whether a thread other than the calling one is still there that ends on
// its own; a thread that is already gone is not.
bool helperThreadRunning()
{
    DIR *tasks = opendir("/proc/self/task");
    if (!tasks)
        return false;
    char self[32];
    std::snprintf(self, sizeof(self), "%ld", long(gettid()));
    bool running = false;
    while (const dirent *entry = readdir(tasks)) {
        if (entry->d_name[0] == '.' || std::strcmp(entry->d_name, self) == 0)
            continue;
        char path[64];
        std::snprintf(path, sizeof(path), "/proc/self/task/%s/comm", entry->d_name);
        FILE *comm = std::fopen(path, "re");
        if (!comm)
            continue;
        char name[32] = {};
        const bool read = std::fgets(name, sizeof(name), comm) != nullptr;
        std::fclose(comm);
        if (!read)
            continue;
        name[std::strcspn(name, "\n")] = '\0';
        if (!endsWithTheProcess(name)) {
            running = true;
            break;
        }
    }
    closedir(tasks);
    return running;
}

void waitForHelperThreads()
{
    // A thread that is not meant to end (a test's own) costs this once.
    const timespec pause { 0, 1000000 };
    for (int waited = 0; waited < 2000 && helperThreadRunning(); ++waited)
        nanosleep(&pause, nullptr);
}

// Registered before main, so that it runs after the destructors of every
// global object made while the program ran, Qt's among them.
const int registered = std::atexit(waitForHelperThreads);

} // namespace
