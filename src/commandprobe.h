// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs one shell command line and takes the first line of its output through
// the event loop: the probes start on the dock's GUI thread, which must never
// wait for a tool, however it hangs, floods or refuses to exit.
#ifndef COMMANDPROBE_H
#define COMMANDPROBE_H

#include <QObject>

#include <vector>

#include <sys/types.h>

class QSocketNotifier;
class QTimer;

class CommandProbe : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        Line,       // line() holds what fgets would have stored
        NoOutput,   // the output ended before its first byte, or could not be read
        TimedOut,   // the deadline came first
        NotStarted, // no pipe or no process; only start() reports this
    };
    Q_ENUM(Outcome)

    // The size fgets is given for the line: at most lineSize - 1 bytes are
    // stored, then a terminating zero.
    static constexpr int lineSize = 1023;

    explicit CommandProbe(QObject *parent = nullptr);
    // Kills whatever the command still runs and reaps the shell before it
    // returns, so that neither a process nor a descriptor outlives the probe.
    ~CommandProbe() override;

    // Runs commandLine with /bin/sh -c and returns at once. The output is read
    // the way fgets(buffer, lineSize, popen(commandLine, "r")) reads it: up
    // to and including the first newline, at most lineSize - 1 bytes. The
    // deadline runs from the start. Returns false, with errno saying why, when
    // the command could not be started (or the probe is still running one);
    // finished() then does not come.
    bool start(const char *commandLine, int timeoutMs);

    // From a successful start until finished() is emitted.
    bool isRunning() const { return shell > 0; }

    // The line of the last Line outcome, with its terminating zero; empty
    // after any other outcome.
    const char *line() const { return buffer; }

signals:
    // The command's process group is killed before this comes, and its shell
    // is reaped soon after, through the event loop as well.
    void finished(CommandProbe::Outcome outcome);

private:
    void readOutput();
    void finish(Outcome outcome);
    void reapExited();

    char buffer[lineSize + 1] = {};
    int count = 0;
    int output = -1;
    pid_t shell = -1;
    QSocketNotifier *notifier = nullptr;
    QTimer *deadline;
    // Killed shells whose exit status has not been collected yet.
    std::vector<pid_t> unreaped;
    QTimer *reaper;
    int reapDelayMs = 1;
};

#endif // COMMANDPROBE_H
