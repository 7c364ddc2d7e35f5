// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A recording of the kernel's counter files the plug-in reads: a folder of
// numbered snapshot folders (0000, 0001, ...), each holding stat, meminfo and
// net/dev as they were at one tick, byte for byte, laid out like /proc so that
// one snapshot can be handed to the plug-in as its procRoot.
#ifndef PROCTRACE_H
#define PROCTRACE_H

#include <QString>
#include <QStringList>

class ProcTrace
{
public:
    // The files of a snapshot, relative to its folder (and to /proc).
    static const QStringList &files();

    // The folder name of the snapshot with this number.
    static QString snapshotName(int index);

    // The snapshot folders of a recording, by number (not by name, so that
    // 10000 comes after 9999); other entries are not part of it.
    static QStringList snapshots(const QString &traceDir);

    // Copies the files from root (a /proc) into snapshot, which is made.
    static bool copySnapshot(const QString &root, const QString &snapshot, QString *error);

    // Whether a snapshot holds all the files; *error names what is missing.
    static bool isComplete(const QString &snapshot, QString *error);

    // The interval a recording was made at, in milliseconds, kept beside the
    // snapshots: replayed rates are right only at the same interval. 0 when
    // not known.
    static int interval(const QString &traceDir);
    static bool setInterval(const QString &traceDir, int milliseconds);
    static QString intervalFile(const QString &traceDir);
};

#endif // PROCTRACE_H
