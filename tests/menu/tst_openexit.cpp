// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A host that was never on the session bus ends right after "open", many times
// in a row (openhost): nothing the command started may crash it on its way
// out, or keep it from ending, not even with the bus daemon stopped. Each run
// takes turns with one of the same host ending the same way without the
// command, whose times are the measure for "at once".
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <algorithm>

#include <csignal>

namespace {

// Stops the session's bus daemon while it lives, and lets it go on whatever
// the test does meanwhile.
class StoppedDaemon
{
public:
    explicit StoppedDaemon(qint64 pid)
        : pid(pid_t(pid))
    {
        ::kill(this->pid, SIGSTOP);
    }
    ~StoppedDaemon() { ::kill(pid, SIGCONT); }
    StoppedDaemon(const StoppedDaemon &) = delete;
    StoppedDaemon &operator=(const StoppedDaemon &) = delete;

private:
    pid_t pid;
};

struct HostRun
{
    bool ended = false;
    QString report;
    qint64 elapsedMs = 0;
};

HostRun runHost(const QString &mode, bool open)
{
    HostRun run;
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (mode == QLatin1String("return")) {
        // The plug-in lets its widgets go when the application is gone, on
        // purpose: the process is ending. The sanitizer build reports what
        // they hold as leaked; every memory error is still fatal.
        const QString options = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           options + (options.isEmpty() ? "" : ":") + "detect_leaks=0");
    }
    host.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    QStringList arguments { mode };
    if (!open)
        arguments << QStringLiteral("--without-open");
    host.start(QStringLiteral(OPENHOST_PATH), arguments);
    const bool finished = host.waitForStarted(10000) && host.waitForFinished(30000);
    run.elapsedMs = clock.elapsed();
    if (!finished) {
        host.kill();
        host.waitForFinished();
    }
    run.ended = finished && host.exitStatus() == QProcess::NormalExit && host.exitCode() == 0;
    run.report = QStringLiteral("%1 after %2 ms, exit status %3, code %4:\n%5")
                     .arg(finished ? QStringLiteral("ended") : QStringLiteral("killed"))
                     .arg(run.elapsedMs)
                     .arg(int(host.exitStatus()))
                     .arg(host.exitCode())
                     .arg(QString::fromLocal8Bit(host.readAllStandardError()));
    return run;
}

} // namespace

class TestOpenExit : public QObject
{
    Q_OBJECT

private slots:
    void hostEndsRightAfterOpen_data();
    void hostEndsRightAfterOpen();
};

void TestOpenExit::hostEndsRightAfterOpen_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("daemonStopped");
    QTest::addColumn<int>("runs");
    QTest::newRow("returns from main") << "return" << false << 20;
    QTest::newRow("destroys the plug-in") << "destroy" << false << 20;
    QTest::newRow("unloads the module") << "unload" << false << 20;
    // The connection cannot get past its handshake.
    QTest::newRow("returns from main, daemon stopped") << "return" << true << 5;
    QTest::newRow("destroys the plug-in, daemon stopped") << "destroy" << true << 5;
    QTest::newRow("unloads the module, daemon stopped") << "unload" << true << 5;
}

void TestOpenExit::hostEndsRightAfterOpen()
{
    QFETCH(QString, mode);
    QFETCH(bool, daemonStopped);
    QFETCH(int, runs);
    const qint64 daemon = QDBusConnection::sessionBus()
                              .interface()
                              ->servicePid(QStringLiteral("org.freedesktop.DBus"))
                              .value();
    QVERIFY(daemon > 0);

    QList<qint64> reference;
    QList<qint64> measured;
    {
        std::unique_ptr<StoppedDaemon> stopped;
        if (daemonStopped)
            stopped.reset(new StoppedDaemon(daemon));
        for (int i = 0; i < runs; ++i) {
            const HostRun calm = runHost(mode, false);
            QVERIFY2(calm.ended, qPrintable(calm.report));
            reference << calm.elapsedMs;
            const HostRun run = runHost(mode, true);
            QVERIFY2(run.ended, qPrintable(QStringLiteral("run %1: ").arg(i + 1) + run.report));
            measured << run.elapsedMs;
        }
    }
    const auto range = [](const QList<qint64> &times) {
        const auto bounds = std::minmax_element(times.begin(), times.end());
        return QStringLiteral("%1-%2 ms").arg(*bounds.first).arg(*bounds.second);
    };
    const QString times
        = QStringLiteral("after \"open\" %1, without it %2").arg(range(measured), range(reference));
    qInfo("%s", qPrintable(times));
    // Waiting for the daemon took the whole call timeout (25 s) or longer.
    const qint64 slowestReference = *std::max_element(reference.begin(), reference.end());
    const qint64 slowest = *std::max_element(measured.begin(), measured.end());
    QVERIFY2(slowest <= 2 * slowestReference + 1000, qPrintable(times));
}

QTEST_GUILESS_MAIN(TestOpenExit)
#include "tst_openexit.moc"
