// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs one shell command line and takes the first line of its output, with an
// upper limit on the wait: the probes run on the dock's GUI thread, and a tool
// that hangs must not freeze the dock with it.
#ifndef COMMANDRUNNER_H
#define COMMANDRUNNER_H

namespace CommandRunner {

enum class Outcome {
    Line,       // the buffer holds what fgets would have stored
    NoOutput,   // the command's output ended before its first byte, or could not be read
    TimedOut,   // the deadline came first; errno is ETIMEDOUT
    NotStarted, // no pipe or no process; errno says why
};

// Runs commandLine with /bin/sh -c, its standard output a pipe, and reads that
// pipe the way fgets(buffer, size, popen(commandLine, "r")) does: up to and
// including the first newline, at most size - 1 bytes, then a terminating
// zero. The wait for the output ends timeoutMs after the start. The command
// runs in a process group of its own; whatever the outcome, the whole group
// is killed and the shell reaped before this returns, so that neither a
// process nor a descriptor outlives the call.
Outcome firstLine(const char *commandLine, char *buffer, int size, int timeoutMs);

} // namespace CommandRunner

#endif // COMMANDRUNNER_H
