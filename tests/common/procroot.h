// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A folder laid out like /proc with just the three counter files the sampler
// reads, filled per tick from fixture files or from text a test makes.
#ifndef PROCROOT_H
#define PROCROOT_H

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <cstdio>
#include <tuple>

#include <unistd.h>

class ProcRoot
{
public:
    ProcRoot() { QDir(dir.path()).mkpath(QStringLiteral("net")); }

    QString path() const { return dir.path(); }

    // name is "stat", "meminfo" or "net/dev".
    bool write(const QString &name, const QByteArray &content)
    {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(content) == content.size();
    }

    // fixture is relative to the fixtures folder of this test's sources.
    bool copy(const QString &name, const QString &fixture)
    {
        QFile source(QStringLiteral(FIXTURE_DIR "/fixtures/") + fixture);
        if (!source.open(QIODevice::ReadOnly))
            return false;
        return write(name, source.readAll());
    }

    bool remove(const QString &name) { return QFile::remove(dir.filePath(name)); }

    // The aggregate line of /proc/stat followed by what the kernel prints
    // after it.
    static QByteArray stat(quint64 user, quint64 nice, quint64 system, quint64 idle,
                           quint64 iowait = 0, quint64 irq = 0, quint64 softirq = 0,
                           quint64 steal = 0, quint64 guest = 0, quint64 guestNice = 0)
    {
        return QStringLiteral("cpu  %1 %2 %3 %4 %5 %6 %7 %8 %9 %10\n"
                              "cpu0 %1 %2 %3 %4 %5 %6 %7 %8 %9 %10\n"
                              "intr 1042731 7 9 0 0 0\nctxt 1990473\n")
            .arg(user)
            .arg(nice)
            .arg(system)
            .arg(idle)
            .arg(iowait)
            .arg(irq)
            .arg(softirq)
            .arg(steal)
            .arg(guest)
            .arg(guestNice)
            .toLatin1();
    }

    static QByteArray meminfo(quint64 total, quint64 available, quint64 swapTotal, quint64 swapFree)
    {
        return QStringLiteral("MemTotal:       %1 kB\nMemFree:        %2 kB\n"
                              "MemAvailable:   %3 kB\nBuffers:          386124 kB\n"
                              "SwapCached:            0 kB\nSwapTotal:      %4 kB\n"
                              "SwapFree:       %5 kB\nDirty:               360 kB\n")
            .arg(total)
            .arg(available / 2)
            .arg(available)
            .arg(swapTotal)
            .arg(swapFree)
            .toLatin1();
    }

    // /proc/net/dev with a loopback line and one line per (name, rx, tx).
    static QByteArray netDev(const QList<std::tuple<QByteArray, quint64, quint64>> &interfaces)
    {
        QByteArray text = "Inter-|   Receive                                                |  "
                          "Transmit\n"
                          " face |bytes    packets errs drop fifo frame compressed "
                          "multicast|bytes    packets errs drop fifo colls carrier compressed\n"
                          "    lo:  3815640    23504    0    0    0     0          0         0  "
                          "3815640    23504    0    0    0     0       0          0\n";
        for (const auto &[name, rx, tx] : interfaces) {
            text += QStringLiteral("%1: %2 823941 0 12 0 0 0 4127 %3 301877 0 0 0 0 0 0\n")
                        .arg(QString::fromLatin1(name), 6)
                        .arg(rx, 8)
                        .arg(tx, 8)
                        .toLatin1();
        }
        return text;
    }

    static QByteArray netDev(quint64 rx, quint64 tx)
    {
        return netDev({ { QByteArray("eth0"), rx, tx } });
    }

private:
    QTemporaryDir dir;
};

// Everything written to the standard error stream (file descriptor 2) between
// construction and text(), which is where perror writes.
class StderrCapture
{
public:
    StderrCapture()
    {
        std::fflush(stderr);
        file.open();
        saved = ::dup(2);
        ::dup2(file.handle(), 2);
    }
    ~StderrCapture() { restore(); }

    QString text()
    {
        restore();
        file.seek(0);
        return QString::fromLocal8Bit(file.readAll());
    }

private:
    void restore()
    {
        if (saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
        saved = -1;
    }

    QTemporaryFile file;
    int saved = -1;
};

#endif // PROCROOT_H
