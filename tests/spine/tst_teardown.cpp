// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The orders in which a dock may take the plug-in down, each with both dialogs
// open and the tooltip shown: every order runs in a fresh process (teardownhost)
// so that a crash, a hang or a sanitizer finding fails its row alone, and so
// that the plug-in can outlive the application object as it does at a real
// dock's exit. Run again with NIMBET_TEARDOWN_PROBING=1, each order then meets
// the two probes with their tools hanging, and no tool may outlive the host.
#include "processwatch.h"

#include <QProcess>
#include <QtTest>

#include <csignal>

class TestTeardown : public QObject
{
    Q_OBJECT

private slots:
    void orders_data();
    void orders();
};

void TestTeardown::orders_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("destroyed"); // what the host saw of the plug-in's end, if anything

    QTest::newRow("destroyed in the event loop") << "loop" << QString();
    QTest::newRow("host deletes the item first") << "item-first" << QString();
    QTest::newRow("host deletes the tooltip first") << "tooltip-first" << QString();
    QTest::newRow("destroyed while the colour picker is open") << "picker-then-plugin" << QString();
    QTest::newRow("item deleted while the colour picker is open")
        << "picker-then-item" << QString();
    QTest::newRow("unloaded") << "unload" << QString();
    QTest::newRow("after the application is gone") << "application-gone"
                                                   << "plug-in destroyed after the application";
    QTest::newRow("after the application is gone, colour picker open")
        << "application-gone-picker"
        << "plug-in destroyed after the application";
}

void TestTeardown::orders()
{
    QFETCH(QString, order);
    QFETCH(QString, destroyed);

    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const bool probing = environment.value(QStringLiteral("NIMBET_TEARDOWN_PROBING")) == "1";
    // Every process the host's probes start carries this, however it was
    // reparented.
    const QByteArray markerValue = QByteArray::number(::getpid()) + '-' + order.toLatin1();
    if (probing) {
        environment.insert(QStringLiteral("PATH"),
                           QStringLiteral(FAKEBIN_DIR ":/usr/local/bin:/usr/bin:/bin"));
        environment.insert(QStringLiteral("FAKE_UPOWER_HANG"), QStringLiteral("sleep"));
        environment.insert(QStringLiteral("FAKE_SENSORS_HANG"), QStringLiteral("sleep"));
        environment.insert(QStringLiteral("NIMBET_PROBE_MARK"), QString::fromLatin1(markerValue));
    }
    host.setProcessEnvironment(environment);
    const bool outlivesApplication = !destroyed.isEmpty();
    if (outlivesApplication) {
        // The plug-in lets its widgets go when the application is gone, on
        // purpose: the process is ending. What they hold is reported as leaked
        // by the sanitizer build; every memory error is still fatal.
        const QString options = environment.value(QStringLiteral("ASAN_OPTIONS"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           options + (options.isEmpty() ? "" : ":") + "detect_leaks=0");
        host.setProcessEnvironment(environment);
    }
    host.start(QStringLiteral(TEARDOWNHOST_PATH), { order });
    QVERIFY(host.waitForStarted(10000));
    const bool finished = host.waitForFinished(120000);
    if (!finished)
        host.kill();
    const QByteArray marker = "NIMBET_PROBE_MARK=" + markerValue;
    const QList<int> left = probing ? ProcessWatch::markedAliveAfterGrace(marker) : QList<int>();
    for (int pid : left)
        ::kill(pid, SIGKILL);
    const QString out = QString::fromLocal8Bit(host.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(host.readAllStandardError());
    const QString report = QStringLiteral("stdout:\n%1\nstderr:\n%2").arg(out, err);
    QVERIFY2(finished, qPrintable(report));
    QVERIFY2(host.exitStatus() == QProcess::NormalExit, qPrintable(report));
    QVERIFY2(host.exitCode() == 0, qPrintable(report));
    // Also when Qt's library clean-up destroys the plug-in at the host's exit.
    QCOMPARE(left, QList<int>());
    // Without the line the plug-in was never destroyed, and the row proved nothing.
    if (!destroyed.isEmpty())
        QVERIFY2(out.split(QLatin1Char('\n')).contains(destroyed), qPrintable(report));
}

QTEST_GUILESS_MAIN(TestTeardown)
#include "tst_teardown.moc"
