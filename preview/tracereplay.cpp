// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tracereplay.h"

#include "previewhost.h"
#include "proctrace.h"

#include <QDir>
#include <QFileInfo>

TraceReplay::TraceReplay(const QString &traceDir, QObject *parent)
    : QObject(parent)
    , dir(QFileInfo(traceDir).absoluteFilePath())
{ }

bool TraceReplay::load(QString *error)
{
    snapshotDirs = ProcTrace::snapshots(dir);
    index = 0;
    if (snapshotDirs.isEmpty()) {
        *error = QStringLiteral("%1 holds no recording (no numbered snapshot folders)")
                     .arg(QDir::toNativeSeparators(dir));
        return false;
    }
    for (const QString &snapshot : qAsConst(snapshotDirs)) {
        if (!ProcTrace::isComplete(snapshot, error))
            return false;
    }
    return true;
}

bool TraceReplay::attach(PreviewHost *target, QString *error)
{
    if (!target->setProcRoot(current())) {
        *error = QStringLiteral("the plug-in has no procRoot to replay a recording through");
        return false;
    }
    host = target;
    connect(host, &PreviewHost::itemUpdated, this, &TraceReplay::advance);
    return true;
}

int TraceReplay::interval() const
{
    return ProcTrace::interval(dir);
}

void TraceReplay::advance()
{
    // The loop starts over with counters that went backwards; the plug-in
    // takes that as a reset and shows nothing for that one tick.
    index = (index + 1) % snapshotDirs.size();
    host->setProcRoot(current());
}
