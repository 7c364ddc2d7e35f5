// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// nimbet-preview --replay: hands the plug-in one snapshot of a recording per
// tick through its procRoot seam, from the first to the last and round again.
#ifndef TRACEREPLAY_H
#define TRACEREPLAY_H

#include <QObject>
#include <QString>
#include <QStringList>

class PreviewHost;

class TraceReplay : public QObject
{
    Q_OBJECT

public:
    explicit TraceReplay(const QString &traceDir, QObject *parent = nullptr);

    // Reads the list of snapshots and checks that each is complete: a tick
    // on a broken one would end early, and the replay would stall there.
    bool load(QString *error);
    // Points the plug-in at the first snapshot (call before its first tick)
    // and at the next one after each item update.
    bool attach(PreviewHost *host, QString *error);

    int size() const { return snapshotDirs.size(); }
    int position() const { return index; }
    QString current() const { return snapshotDirs.value(index); }
    // The interval the recording was made at, 0 when not known.
    int interval() const;

private:
    void advance();

    QString dir;
    QStringList snapshotDirs;
    int index = 0;
    PreviewHost *host = nullptr;
};

#endif // TRACEREPLAY_H
