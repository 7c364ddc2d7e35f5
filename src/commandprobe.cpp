// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandprobe.h"

#include "shellchild.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

// Picks the newer of the notifier's two "activated" signals, the one Qt 6
// keeps; QOverload cannot name it for its private tag argument.
template<typename Tag>
auto newActivated(void (QSocketNotifier::*signal)(QSocketDescriptor, QSocketNotifier::Type, Tag))
{
    return signal;
}

} // namespace

CommandProbe::CommandProbe(QObject *parent)
    : QObject(parent)
    , deadline(new QTimer(this))
    , reaper(new QTimer(this))
{
    // A coarse timer may fire up to 5 % early, which would cut a slow tool
    // short of its time.
    deadline->setSingleShot(true);
    deadline->setTimerType(Qt::PreciseTimer);
    connect(deadline, &QTimer::timeout, this, [this] { finish(Outcome::TimedOut); });
    reaper->setSingleShot(true);
    connect(reaper, &QTimer::timeout, this, &CommandProbe::reapExited);
}

CommandProbe::~CommandProbe()
{
    // The descriptor goes before its notifier could see it reused.
    if (notifier)
        notifier->setEnabled(false);
    if (output >= 0)
        ::close(output);
    if (shell > 0) {
        ShellChild::killGroup(shell);
        unreaped.push_back(shell);
    }
    for (pid_t pid : unreaped)
        ShellChild::reapKilled(pid);
}

bool CommandProbe::start(const char *commandLine, int timeoutMs)
{
    if (isRunning()) {
        errno = EBUSY;
        return false;
    }
    // The last run's notifier may be the one whose signal is calling us.
    if (notifier) {
        notifier->deleteLater();
        notifier = nullptr;
    }
    count = 0;
    buffer[0] = '\0';
    int readEnd = -1;
    pid_t pid = -1;
    const int error = ShellChild::start(commandLine, &readEnd, &pid);
    if (error != 0) {
        errno = error;
        return false;
    }
    output = readEnd;
    shell = pid;
    notifier = new QSocketNotifier(output, QSocketNotifier::Read, this);
    connect(notifier, newActivated(&QSocketNotifier::activated), this, &CommandProbe::readOutput);
    deadline->start(timeoutMs);
    return true;
}

void CommandProbe::readOutput()
{
    if (output < 0)
        return;
    // No more than one line's room is read in all, so a tool that floods the
    // pipe costs the GUI thread what a short line does.
    const int capacity = lineSize - 1;
    for (;;) {
        const ssize_t got = ::read(output, buffer + count, static_cast<size_t>(capacity - count));
        if (got < 0) {
            // Nothing there yet, or a read cut short: the notifier comes back
            // while there is data or the end to read. A non-blocking read
            // never waits, so only a host's wrapper around read can make it
            // fail with EINTR.
            if (errno == EAGAIN || errno == EINTR)
                return;
            // fgets gives nothing at all after a read error.
            finish(Outcome::NoOutput);
            return;
        }
        if (got == 0) {
            finish(count == 0 ? Outcome::NoOutput : Outcome::Line);
            return;
        }
        const void *newline = std::memchr(buffer + count, '\n', static_cast<size_t>(got));
        if (newline) {
            count = static_cast<int>(static_cast<const char *>(newline) - buffer) + 1;
            finish(Outcome::Line);
            return;
        }
        count += static_cast<int>(got);
        if (count == capacity) {
            finish(Outcome::Line);
            return;
        }
    }
}

void CommandProbe::finish(Outcome outcome)
{
    deadline->stop();
    notifier->setEnabled(false);
    ::close(output);
    output = -1;
    buffer[outcome == Outcome::Line ? count : 0] = '\0';

    // The one line is all that is read: whatever the command still runs, or
    // left running behind it, goes now.
    ShellChild::killGroup(shell);
    if (!ShellChild::reapIfExited(shell)) {
        unreaped.push_back(shell);
        if (!reaper->isActive()) {
            reapDelayMs = 1;
            reaper->start(reapDelayMs);
        }
    }
    shell = -1;
    // Last: the receiver may start the next command from here.
    emit finished(outcome);
}

void CommandProbe::reapExited()
{
    unreaped.erase(std::remove_if(unreaped.begin(), unreaped.end(), ShellChild::reapIfExited),
                   unreaped.end());
    if (unreaped.empty())
        return;
    // A killed process is usually gone within a millisecond; one stuck in the
    // kernel is looked at less and less often.
    reapDelayMs = std::min(reapDelayMs * 2, 500);
    reaper->start(reapDelayMs);
}
