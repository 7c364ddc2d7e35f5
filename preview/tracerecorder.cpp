// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tracerecorder.h"

#include "previewhost.h"
#include "proctrace.h"

#include <QDir>
#include <QFileInfo>

// Copies the counter files into a numbered folder at every item update and times the copies, so
// that the recording can be given its interval. begin() has to succeed first, since it makes the
// folder and starts the clock that takeSnapshot() reads; finish() comes after the last snapshot.
TraceRecorder::TraceRecorder(const QString &traceDir, const QString &sourceRoot, QObject *parent)
    : QObject(parent)
    , dir(QFileInfo(traceDir).absoluteFilePath())
    , source(sourceRoot)
{ }

bool TraceRecorder::begin(QString *error)
{
    if (!QDir().mkpath(dir)) {
        *error = QStringLiteral("cannot make the folder %1").arg(QDir::toNativeSeparators(dir));
        return false;
    }
    if (!ProcTrace::snapshots(dir).isEmpty()) {
        *error = QStringLiteral("%1 already holds a recording; record into a new or empty folder")
                     .arg(QDir::toNativeSeparators(dir));
        return false;
    }
    // A replay takes every numbered folder for a snapshot, and a bug report
    // made of the folder would carry whatever else is in it.
    const QStringList others = QDir(dir).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    if (!others.isEmpty()) {
        *error
            = QStringLiteral("%1 holds other files (%2%3); record into a new or empty folder")
                  .arg(QDir::toNativeSeparators(dir), others.mid(0, 3).join(QStringLiteral(", ")),
                       others.size() > 3 ? QStringLiteral(", ...") : QString());
        return false;
    }
    taken = 0;
    stamps.clear();
    clock.start();
    return true;
}

void TraceRecorder::attach(PreviewHost *host)
{
    connect(host, &PreviewHost::itemUpdated, this, [this] {
        QString error;
        if (!takeSnapshot(&error))
            emit failed(error);
    });
}

bool TraceRecorder::takeSnapshot(QString *error)
{
    const QString snapshot = QDir(dir).filePath(ProcTrace::snapshotName(taken));
    if (!ProcTrace::copySnapshot(source, snapshot, error))
        return false;
    // Stamp and number advance only after a successful copy, so the next update after a failure
    // tries the same number again.
    stamps << clock.elapsed();
    ++taken;
    return true;
}

int TraceRecorder::spacingOf(const QList<qint64> &stamps)
{
    if (stamps.size() < 2)
        return 0;
    // Over the whole recording: a coarse timer fires a few per cent early or
    // late at each tick, but keeps its interval on average.
    const qint64 spacing = (stamps.last() - stamps.first()) / (stamps.size() - 1);
    return int((spacing + 5) / 10 * 10);
}

void TraceRecorder::finish()
{
    const int spacing = meanSpacing();
    if (spacing > 0)
        ProcTrace::setInterval(dir, spacing);
}
