// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Probe rounds against stand-ins that hang, leave children behind or print far
// too much, with the plug-in's own timer ticking every 200 ms: the GUI thread
// is never held up for longer than a tick takes, a tool that hangs gets its
// whole deadline and its reading then counts as absent, and no process,
// zombie or descriptor outlives a round, also over a thousand rounds and
// while SIGALRM keeps interrupting the host's calls.
#include "alarmstorm.h"
#include "nimbetplugin.h"
#include "processwatch.h"
#include "procroot.h"
#include "recordingproxy.h"
#include "stallwatch.h"
#include "sysroot.h"
#include "tipswidget.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>

#include <sys/time.h>

namespace {

const QString item = QStringLiteral("nimbet");
const int deadlineMs = 2000;
// A tick reads three small files and updates two widgets; a wait for a tool
// would cost a whole deadline.
const qint64 stallLimitMs = 100;

QString timedOut(const char *what)
{
    return QStringLiteral("%1: %2\n")
        .arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(ETIMEDOUT)));
}

} // namespace

class TestProbeHangs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void hangs_data();
    void hangs();
    void thousandProbeRounds();
    void alarmStormDuringRounds();
    void alarmStormDuringTeardown();

private:
    void start(int interval);
    QStringList tooltip();
    void checkNothingLeft(int descriptorsBefore);

    QByteArray marker;
    std::unique_ptr<ProcRoot> root;
    // A Raspberry Pi's, whose zone reads 45.3 degrees where sensors finds
    // nothing in time; its Core 0 line reads 45.5.
    std::unique_ptr<SysRoot> sys;
    std::unique_ptr<RecordingProxy> dock;
    std::unique_ptr<NimbetPlugin> plugin;
};

void TestProbeHangs::initTestCase()
{
    // Every process a probe starts carries this, however it was reparented.
    qputenv("NIMBET_PROBE_MARK", QByteArray::number(::getpid()));
    marker = "NIMBET_PROBE_MARK=" + QByteArray::number(::getpid());
}

void TestProbeHangs::init()
{
    qunsetenv("FAKE_UPOWER_HANG");
    qunsetenv("FAKE_SENSORS_HANG");
    root.reset(new ProcRoot);
    sys.reset(new SysRoot(QStringLiteral("arm")));
    QVERIFY(sys->isValid());
    QVERIFY(root->write(QStringLiteral("stat"), ProcRoot::stat(100, 0, 100, 800)));
    QVERIFY(
        root->write(QStringLiteral("meminfo"), ProcRoot::meminfo(1000000, 750000, 500000, 400000)));
    QVERIFY(root->write(QStringLiteral("net/dev"), ProcRoot::netDev(1000000, 500000)));
    dock.reset(new RecordingProxy);
}

void TestProbeHangs::cleanup()
{
    plugin.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dock.reset();
    root.reset();
    // Whatever a failing row left running must not spill into the next.
    for (int pid : ProcessWatch::markedAlive(marker))
        ::kill(pid, SIGKILL);
}

void TestProbeHangs::start(int interval)
{
    dock->store.insert(QStringLiteral("updateIntervalSpinBox"), interval);
    dock->store.insert(QStringLiteral("batInfoComboBox"), 1);
    plugin.reset(new NimbetPlugin);
    plugin->setProcRoot(root->path());
    plugin->setSysRoot(sys->path());
    plugin->init(dock.get());
    dock->calls.clear();
}

QStringList TestProbeHangs::tooltip()
{
    auto *widget = qobject_cast<Dock::TipsWidget *>(plugin->itemTipsWidget(item));
    return widget ? widget->textList() : QStringList { QStringLiteral("no tooltip widget") };
}

void TestProbeHangs::checkNothingLeft(int descriptorsBefore)
{
    QCOMPARE(ProcessWatch::ownDescriptors(), descriptorsBefore);
    QCOMPARE(ProcessWatch::childrenAfterGrace(), QList<int>());
    QCOMPARE(ProcessWatch::markedAliveAfterGrace(marker), QList<int>());
}

void TestProbeHangs::hangs_data()
{
    QTest::addColumn<QByteArray>("upowerHang");
    QTest::addColumn<QByteArray>("sensorsHang");
    QTest::addColumn<QString>("battery"); // the tooltip's battery line, empty for none
    QTest::addColumn<QString>("temperature");
    QTest::addColumn<QString>("messages");
    QTest::addColumn<bool>("hung"); // a command runs into the deadline

    const QString bat = QStringLiteral("BAT: 12.35W");
    const QString upower = timedOut("Could not read upower command");
    const QString sensors = timedOut("Could not read sensors command");
    QTest::newRow("well-behaved tools")
        << QByteArray() << QByteArray() << bat << QStringLiteral("45.5℃") << QString() << false;
    QTest::newRow("upower -e sleeps") << QByteArray("list-sleep") << QByteArray() << QString()
                                      << QStringLiteral("45.5℃") << upower << true;
    QTest::newRow("upower -i sleeps") << QByteArray("sleep") << QByteArray() << QString()
                                      << QStringLiteral("45.5℃") << upower << true;
    QTest::newRow("upower leaves a child holding the pipe")
        << QByteArray("orphan") << QByteArray() << QString() << QStringLiteral("45.5℃") << upower
        << true;
    QTest::newRow("upower prints 100 MB") << QByteArray("huge") << QByteArray() << bat
                                          << QStringLiteral("45.5℃") << QString() << false;
    QTest::newRow("upower: no newline, then silence")
        << QByteArray("nonewline") << QByteArray() << QString() << QStringLiteral("45.5℃") << upower
        << true;
    QTest::newRow("sensors sleeps")
        << QByteArray() << QByteArray("sleep") << bat << QStringLiteral("45.3℃") << sensors << true;
    QTest::newRow("sensors leaves a child holding the pipe")
        << QByteArray() << QByteArray("orphan") << bat << QStringLiteral("45.3℃") << sensors
        << true;
    QTest::newRow("sensors prints 100 MB") << QByteArray() << QByteArray("huge") << bat
                                           << QStringLiteral("45.5℃") << QString() << false;
    QTest::newRow("sensors: no newline, then silence")
        << QByteArray() << QByteArray("nonewline") << bat << QStringLiteral("45.3℃") << sensors
        << true;
    QTest::newRow("both sleep") << QByteArray("sleep") << QByteArray("sleep") << QString()
                                << QStringLiteral("45.3℃") << upower + sensors << true;
    QTest::newRow("both flood") << QByteArray("huge") << QByteArray("huge") << bat
                                << QStringLiteral("45.5℃") << QString() << false;
}

void TestProbeHangs::hangs()
{
    QFETCH(QByteArray, upowerHang);
    QFETCH(QByteArray, sensorsHang);
    QFETCH(QString, battery);
    QFETCH(QString, temperature);
    QFETCH(QString, messages);
    QFETCH(bool, hung);

    qputenv("FAKE_UPOWER_HANG", upowerHang);
    qputenv("FAKE_SENSORS_HANG", sensorsHang);
    const int descriptors = ProcessWatch::ownDescriptors();
    const CalmReference calm = CalmReference::measure();
    QString printed;
    qint64 roundMs = -1;
    qint64 stallMs = -1;
    {
        StderrCapture capture;
        StallWatch watch;
        // The plug-in's own timer ticks; its first tick starts the round.
        start(200);
        QElapsedTimer clock;
        clock.start();
        const bool begun = watch.spinUntil([this] { return plugin->probing(); }, 2000);
        const qint64 roundStart = clock.elapsed();
        const bool ended
            = begun && watch.spinUntil([this] { return !plugin->probing(); }, deadlineMs + 2000);
        if (ended)
            roundMs = clock.elapsed() - roundStart;
        // The same stretch of ticks for every row, long enough to see the
        // tools' leftovers cleared away after the deadline.
        watch.spinUntil([&clock] { return clock.elapsed() >= deadlineMs + 800; }, 5000);
        stallMs = watch.longestStallMs();
        plugin->findChild<QTimer *>()->stop();
        printed = capture.text();
    }
    QCOMPARE(printed, messages);
    const QByteArray timing = "round " + QByteArray::number(roundMs) + " ms, longest stall "
        + QByteArray::number(stallMs) + " ms; " + calm.describe();
    qInfo("%s", timing.constData());
    QVERIFY2(roundMs >= 0, timing.constData());
    // A tool that hangs is given its whole deadline, and no more; a flood
    // that ends on its own within it is read (the readings below show it).
    if (hung)
        QVERIFY2(roundMs >= deadlineMs - 20, timing.constData());
    QVERIFY2(roundMs < deadlineMs + calm.lateLimit(500, deadlineMs), timing.constData());
    QVERIFY2(stallMs < calm.stallLimit(stallLimitMs, deadlineMs), timing.constData());
    // The ticks went on all along, some fourteen of them.
    QVERIFY2(dock->count(QStringLiteral("itemUpdate")) >= 8,
             qPrintable(dock->calls.join(QLatin1Char(','))));

    // The readings of a tool that found nothing: the kernel's own files then.
    QCOMPARE(plugin->sample().cpuTempText, temperature);
    const QStringList lines = tooltip();
    QCOMPARE(lines.value(0), QStringLiteral("CPU:   0% ") + temperature);
    QCOMPARE(lines.size() == 6 ? lines.last() : QString(), battery);
    checkNothingLeft(descriptors);
}

void TestProbeHangs::thousandProbeRounds()
{
    // The longest interval runs the probes on every other tick.
    start(10000);
    plugin->findChild<QTimer *>()->stop();
    const int descriptors = ProcessWatch::ownDescriptors();
    StallWatch watch;
    for (int i = 0; i < 2000; ++i) {
        StderrCapture capture;
        QMetaObject::invokeMethod(plugin.get(), "refreshInfo", Qt::DirectConnection);
        if (!watch.spinUntil([this] { return !plugin->probing(); }, 10000))
            QFAIL(qPrintable(QStringLiteral("tick %1: the probes never finished").arg(i)));
        const QString printed = capture.text();
        if (!printed.isEmpty())
            QFAIL(qPrintable(QStringLiteral("tick %1: %2").arg(i).arg(printed)));
    }
    // Every tick and every reading was handed on.
    QCOMPARE(dock->count(QStringLiteral("itemUpdate")), 4000);
    QCOMPARE(tooltip().value(0), QStringLiteral("CPU:   0% 45.5℃"));
    QCOMPARE(tooltip().value(5), QStringLiteral("BAT: 12.35W"));
    checkNothingLeft(descriptors);
}

void TestProbeHangs::alarmStormDuringRounds()
{
    start(10000);
    plugin->findChild<QTimer *>()->stop();
    const int descriptors = ProcessWatch::ownDescriptors();
    const sig_atomic_t before = AlarmStorm::count();
    QStringList failures;
    {
        AlarmStorm storm;
        StallWatch watch;
        // At least twenty rounds, and as many more as a loaded machine needs
        // for the storm to hit them a thousand times.
        for (int round = 0; round < 200 && (round < 20 || AlarmStorm::count() - before <= 1000);
             ++round) {
            qputenv("FAKE_CORE0", QByteArray("+") + QByteArray::number(40 + round) + ".5");
            StderrCapture capture;
            QMetaObject::invokeMethod(plugin.get(), "refreshInfo", Qt::DirectConnection);
            const bool settled = watch.spinUntil([this] { return !plugin->probing(); }, 10000);
            const QString printed = capture.text();
            // The tick in between runs no probes.
            QMetaObject::invokeMethod(plugin.get(), "refreshInfo", Qt::DirectConnection);
            const QString expected = QStringLiteral("%1.5℃").arg(40 + round);
            if (!settled || !printed.isEmpty() || plugin->sample().cpuTempText != expected
                || tooltip().value(5) != QStringLiteral("BAT: 12.35W"))
                failures << QStringLiteral("round %1: %2 %3 %4")
                                .arg(round)
                                .arg(printed, plugin->sample().cpuTempText, tooltip().value(5));
        }
    }
    qunsetenv("FAKE_CORE0");
    QVERIFY2(AlarmStorm::count() - before > 1000,
             QByteArray::number(AlarmStorm::count() - before).constData());
    QCOMPARE(failures, QStringList());
    checkNothingLeft(descriptors);
}

void TestProbeHangs::alarmStormDuringTeardown()
{
    // Destroyed with both tools hanging: the plug-in's destructor kills and
    // reaps them, whatever interrupts its waits.
    qputenv("FAKE_UPOWER_HANG", "sleep");
    qputenv("FAKE_SENSORS_HANG", "sleep");
    const int descriptors = ProcessWatch::ownDescriptors();
    QList<int> left;
    int destroyed = 0;
    {
        AlarmStorm storm;
        for (; destroyed < 10 && left.isEmpty(); ++destroyed) {
            start(10000);
            plugin->findChild<QTimer *>()->stop();
            QMetaObject::invokeMethod(plugin.get(), "refreshInfo", Qt::DirectConnection);
            QTest::qWait(20);
            if (!plugin->probing())
                break;
            plugin.reset();
            left = ProcessWatch::children();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    QCOMPARE(left, QList<int>());
    QCOMPARE(destroyed, 10);
    QCOMPARE(ProcessWatch::ownDescriptors(), descriptors);
    QCOMPARE(ProcessWatch::markedAliveAfterGrace(marker), QList<int>());
}

QTEST_MAIN(TestProbeHangs)
#include "tst_probehangs.moc"
