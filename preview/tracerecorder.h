// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// nimbet-preview --record: one snapshot of the kernel's counter files per
// tick of the plug-in, numbered from 0000, into a folder of its own.
#ifndef TRACERECORDER_H
#define TRACERECORDER_H

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>

class PreviewHost;

class TraceRecorder : public QObject
{
    Q_OBJECT

public:
    // sourceRoot is the /proc the files are copied from.
    explicit TraceRecorder(const QString &traceDir,
                           const QString &sourceRoot = QStringLiteral("/proc"),
                           QObject *parent = nullptr);

    // Makes the folder; refuses one that already holds a recording, which a
    // second one would mix with, or anything else.
    bool begin(QString *error);
    // Takes a snapshot after each of the host's item updates.
    void attach(PreviewHost *host);
    bool takeSnapshot(QString *error);
    // Notes the interval the snapshots were taken at (their mean spacing).
    void finish();

    int count() const { return taken; }
    QString folder() const { return dir; }
    int meanSpacing() const { return spacingOf(stamps); }
    // The interval a recording notes for snapshots taken at these times (in
    // ms, in order): their mean spacing to the nearest 10 ms; 0 for fewer
    // than two.
    static int spacingOf(const QList<qint64> &stamps);

signals:
    void failed(const QString &message);

private:
    QString dir;
    QString source;
    int taken = 0;
    QElapsedTimer clock;
    QList<qint64> stamps;
};

#endif // TRACERECORDER_H
