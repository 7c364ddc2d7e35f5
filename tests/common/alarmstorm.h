// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// SIGALRM every 100 µs with a handler installed without SA_RESTART, as a host
// with a busy interval timer has: every blocking call of the GUI thread keeps
// failing with EINTR while one of these lives.
#ifndef ALARMSTORM_H
#define ALARMSTORM_H

#include <csignal>
#include <cstring>

#include <sys/time.h>

class AlarmStorm
{
public:
    AlarmStorm()
    {
        struct sigaction action;
        std::memset(&action, 0, sizeof(action));
        action.sa_handler = countAlarm;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        ::sigaction(SIGALRM, &action, &saved);
        const itimerval every { { 0, 100 }, { 0, 100 } };
        ::setitimer(ITIMER_REAL, &every, nullptr);
    }
    ~AlarmStorm()
    {
        const itimerval off {};
        ::setitimer(ITIMER_REAL, &off, nullptr);
        ::sigaction(SIGALRM, &saved, nullptr);
    }
    AlarmStorm(const AlarmStorm &) = delete;
    AlarmStorm &operator=(const AlarmStorm &) = delete;

    // Alarms delivered so far, over every storm of the process.
    static sig_atomic_t count() { return alarms; }

private:
    static void countAlarm(int) { alarms = alarms + 1; }

    static inline volatile sig_atomic_t alarms = 0;
    struct sigaction saved;
};

#endif // ALARMSTORM_H
