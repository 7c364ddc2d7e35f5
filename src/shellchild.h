// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Starting, stopping and reaping one shell command line that runs inside the
// dock's process tree. Everything here returns at once: the caller collects
// the output and the exit through its own event loop.
#ifndef SHELLCHILD_H
#define SHELLCHILD_H

#include <sys/types.h>

namespace ShellChild {

// Starts /bin/sh -c commandLine in a process group of its own, its standard
// output the write end of a new pipe. The whole group is killed when the
// host's thread that started it ends (the GUI thread: with the process), also
// when the host is killed outright. The read end, close-on-exec,
// non-blocking and above the standard descriptors, goes to *output, the
// shell's process id to *pid. The shell gets the host's standard input and
// error (/dev/null for one the host has closed), none of the host's other
// descriptors, the signal dispositions and mask a new process has, and the
// host's environment with a PATH that holds absolute folders only.
// Returns 0, or the error number when nothing was started (the shell that
// could not be run included).
int start(const char *commandLine, int *output, pid_t *pid);

// Kills everything in the shell's process group. Only valid while the shell
// is not reaped: its process group id cannot be handed on before.
void killGroup(pid_t shell);

// Collects the shell's exit status if it is there, without waiting. True once
// the shell is reaped, or when it is not ours to reap any more (a host that
// ignores SIGCHLD has the kernel reap it).
bool reapIfExited(pid_t shell);

// Waits for the killed shell's exit. The wait is short: the shell is our own
// child, and after SIGKILL it only has to die.
void reapKilled(pid_t shell);

} // namespace ShellChild

#endif // SHELLCHILD_H
