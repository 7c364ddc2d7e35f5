// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "proctrace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

// Writes and reads recordings of a few /proc files, kept as numbered folders on disk. The list of
// file names below drives both copySnapshot, which fills one folder, and isComplete, which checks
// one. Folder names come from snapshotName, and snapshots finds them again in numeric order. The
// tick interval lies in a small file beside the folders. Nothing is held in memory between calls.
const QStringList &ProcTrace::files()
{
    // Adding a name makes isComplete refuse recordings made without that file.
    static const QStringList names { QStringLiteral("stat"), QStringLiteral("meminfo"),
                                     QStringLiteral("net/dev") };
    return names;
}

QString ProcTrace::snapshotName(int index)
{
    // Four digits is a minimum width: 7 gives "0007", 10000 gives "10000".
    return QStringLiteral("%1").arg(index, 4, 10, QLatin1Char('0'));
}

QStringList ProcTrace::snapshots(const QString &traceDir)
{
    QList<QPair<qulonglong, QString>> numbered;
    const QDir dir(traceDir);
    const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        // Digits are checked by hand because the conversion alone would also take "+12"; ok in
        // turn catches numbers too large for 64 bits.
        bool isNumber = !name.isEmpty();
        for (const QChar c : name)
            isNumber = isNumber && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        bool ok = false;
        const qulonglong number = name.toULongLong(&ok);
        if (isNumber && ok)
            numbered.append({ number, dir.filePath(name) });
    }
    // Pairs compare by number first, then by path, so "0007" and "7" still get a fixed order.
    std::sort(numbered.begin(), numbered.end());
    QStringList paths;
    for (const auto &entry : qAsConst(numbered))
        paths << entry.second;
    return paths;
}

namespace {

// A /proc file tells no size; it is read until the end, whatever it holds.
bool readWhole(const QString &path, QByteArray *content, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    content->clear();
    char buffer[65536];
    for (;;) {
        // A short read is not taken for the end; only 0 is, and a negative count is an error.
        const qint64 got = file.read(buffer, sizeof buffer);
        if (got < 0) {
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
            return false;
        }
        if (got == 0)
            return true;
        content->append(buffer, int(got));
    }
}

} // namespace

bool ProcTrace::copySnapshot(const QString &root, const QString &snapshot, QString *error)
{
    // All three are read before any is written, close together in time, so
    // that a snapshot is one moment of the machine.
    QList<QByteArray> contents;
    for (const QString &name : files()) {
        QByteArray content;
        if (!readWhole(QDir(root).filePath(name), &content, error))
            return false;
        contents << content;
    }
    // Contents were gathered in the order of files(), so one index serves both lists.
    for (int index = 0; index < files().size(); ++index) {
        const QString path = QDir(snapshot).filePath(files().at(index));
        // Makes the snapshot folder and, for net/dev, its net subfolder. A failure here shows when
        // the file is opened.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // QFile buffers what is written, so a full disk may only be noticed by flush().
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(contents.at(index)) != contents.at(index).size() || !file.flush()) {
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
            return false;
        }
    }
    return true;
}

bool ProcTrace::isComplete(const QString &snapshot, QString *error)
{
    for (const QString &name : files()) {
        // Tests presence only, not content, and stops at the first file missing.
        if (!QFileInfo(QDir(snapshot).filePath(name)).isFile()) {
            *error = QStringLiteral("%1 has no %2").arg(QDir::toNativeSeparators(snapshot), name);
            return false;
        }
    }
    return true;
}

QString ProcTrace::intervalFile(const QString &traceDir)
{
    // Being a plain file, it is passed over by snapshots, which lists folders only.
    return QDir(traceDir).filePath(QStringLiteral("interval-ms"));
}

int ProcTrace::interval(const QString &traceDir)
{
    QFile file(intervalFile(traceDir));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    // Trimming drops the newline setInterval writes. Text, zero and negative numbers all count as
    // not known.
    const int milliseconds = file.readLine(32).trimmed().toInt(&ok);
    return ok && milliseconds > 0 ? milliseconds : 0;
}

bool ProcTrace::setInterval(const QString &traceDir, int milliseconds)
{
    // QSaveFile replaces the old file only on commit, which also reports an earlier failed write.
    QSaveFile file(intervalFile(traceDir));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QByteArray::number(milliseconds) + '\n');
    return file.commit();
}
