// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a test process holds of the system, for checks that a run of commands
// leaves nothing behind: its open descriptors, its children (zombies
// included), and the live processes that carry a marker in their environment,
// which every descendant of the test inherits, wherever it was reparented to.
#ifndef PROCESSWATCH_H
#define PROCESSWATCH_H

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QTest>

#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <unistd.h>

namespace ProcessWatch {

inline int openDescriptors()
{
    DIR *dir = ::opendir("/proc/self/fd");
    if (!dir)
        return -1;
    int count = 0;
    while (const dirent *entry = ::readdir(dir))
        count += entry->d_name[0] != '.';
    ::closedir(dir);
    return count - 1; // the listing's own
}

// Descriptors of the kinds a probe opens (pipes, files, sockets), leaving
// out the anonymous inodes of event loops: a library may start a thread of
// its own the first time it is used, whose loop opens an eventfd that lives
// as long as the process (DTK 6 does, for its settings), and no leak of ours
// is of that kind.
inline int ownDescriptors()
{
    DIR *dir = ::opendir("/proc/self/fd");
    if (!dir)
        return -1;
    int count = 0;
    const int listing = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == listing)
            continue;
        char target[64] = {};
        const QByteArray link = QByteArray("/proc/self/fd/") + entry->d_name;
        const ssize_t length = ::readlink(link.constData(), target, sizeof(target) - 1);
        count += length < 0 || std::strncmp(target, "anon_inode:", 11) != 0;
    }
    ::closedir(dir);
    return count;
}

// State letter and parent of a process, from /proc/<pid>/stat.
inline bool status(int pid, char *state, int *parent)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = file.readAll();
    // The command name in parentheses may itself hold spaces and parentheses.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 2 || fields[0].isEmpty())
        return false;
    *state = fields[0][0];
    *parent = fields[1].toInt();
    return true;
}

inline QList<int> processes()
{
    QList<int> pids;
    const QStringList names = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &name : names) {
        bool number = false;
        const int pid = name.toInt(&number);
        if (number)
            pids << pid;
    }
    return pids;
}

// Children of this process, reaped or not.
inline QList<int> children()
{
    QList<int> found;
    const int self = ::getpid();
    for (int pid : processes()) {
        char state;
        int parent;
        if (status(pid, &state, &parent) && parent == self)
            found << pid;
    }
    return found;
}

// Children still there, zombies included, after the event loop has had up to
// graceMs to reap them.
inline QList<int> childrenAfterGrace(int graceMs = 1000)
{
    QElapsedTimer clock;
    clock.start();
    QList<int> found = children();
    while (!found.isEmpty() && clock.elapsed() < graceMs) {
        QTest::qWait(5);
        found = children();
    }
    return found;
}

// Processes other than this one, not yet dead, whose environment holds
// marker (for example "NIMBET_PROBE_MARK=1234").
inline QList<int> markedAlive(const QByteArray &marker)
{
    QList<int> found;
    const int self = ::getpid();
    for (int pid : processes()) {
        char state;
        int parent;
        if (pid == self || !status(pid, &state, &parent) || state == 'Z' || state == 'X')
            continue;
        QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!environment.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> entries = environment.readAll().split('\0');
        if (entries.contains(marker))
            found << pid;
    }
    return found;
}

// A killed process takes a moment to be gone; this waits that moment at most.
inline QList<int> markedAliveAfterGrace(const QByteArray &marker, int graceMs = 1000)
{
    QElapsedTimer clock;
    clock.start();
    QList<int> found = markedAlive(marker);
    while (!found.isEmpty() && clock.elapsed() < graceMs) {
        QTest::qSleep(20);
        found = markedAlive(marker);
    }
    return found;
}

} // namespace ProcessWatch

#endif // PROCESSWATCH_H
