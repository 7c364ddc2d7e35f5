// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Ticks whose probes meet tools that hang, leave children behind or print far
// too much: each tick ends within the probes' deadline with the readings of a
// tool that found nothing, and no process, zombie or descriptor outlives it,
// also over a thousand probe ticks.
#include "nimbetplugin.h"
#include "processwatch.h"
#include "procroot.h"
#include "recordingproxy.h"
#include "tipswidget.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>

#include <signal.h>

namespace {

const QString item = QStringLiteral("nimbet");
const int deadlineMs = 2000;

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
    void thousandProbeTicks();

private:
    void start();
    QString tick(qint64 *elapsedMs = nullptr);
    QStringList tooltip();

    QByteArray marker;
    std::unique_ptr<ProcRoot> root;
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

void TestProbeHangs::start()
{
    // The longest interval runs the probes on every other tick.
    dock->store.insert(QStringLiteral("updateIntervalSpinBox"), 10000);
    dock->store.insert(QStringLiteral("batInfoComboBox"), 1);
    plugin.reset(new NimbetPlugin);
    plugin->setProcRoot(root->path());
    plugin->init(dock.get());
    plugin->findChild<QTimer *>()->stop();
    dock->calls.clear();
}

QString TestProbeHangs::tick(qint64 *elapsedMs)
{
    StderrCapture capture;
    QElapsedTimer clock;
    clock.start();
    QMetaObject::invokeMethod(plugin.get(), "refreshInfo", Qt::DirectConnection);
    if (elapsedMs)
        *elapsedMs = clock.elapsed();
    return capture.text();
}

QStringList TestProbeHangs::tooltip()
{
    auto *widget = qobject_cast<Dock::TipsWidget *>(plugin->itemTipsWidget(item));
    return widget ? widget->textList() : QStringList { QStringLiteral("no tooltip widget") };
}

void TestProbeHangs::hangs_data()
{
    QTest::addColumn<QByteArray>("upowerHang");
    QTest::addColumn<QByteArray>("sensorsHang");
    QTest::addColumn<QString>("battery"); // the tooltip's battery line, empty for none
    QTest::addColumn<QString>("temperature");
    QTest::addColumn<QString>("messages");
    QTest::addColumn<int>("hung"); // commands that run into the deadline

    const QString bat = QStringLiteral("BAT: 12.35W");
    const QString upower = timedOut("Could not read upower command");
    const QString sensors = timedOut("Could not read sensors command");
    QTest::newRow("well-behaved tools")
        << QByteArray() << QByteArray() << bat << QStringLiteral("45.5℃") << QString() << 0;
    QTest::newRow("upower -e sleeps") << QByteArray("list-sleep") << QByteArray() << QString()
                                      << QStringLiteral("45.5℃") << upower << 1;
    QTest::newRow("upower -i sleeps") << QByteArray("sleep") << QByteArray() << QString()
                                      << QStringLiteral("45.5℃") << upower << 1;
    QTest::newRow("upower leaves a child holding the pipe")
        << QByteArray("orphan") << QByteArray() << QString() << QStringLiteral("45.5℃") << upower
        << 1;
    QTest::newRow("upower prints 100 MB")
        << QByteArray("huge") << QByteArray() << bat << QStringLiteral("45.5℃") << QString() << 0;
    QTest::newRow("upower: no newline, then silence")
        << QByteArray("nonewline") << QByteArray() << QString() << QStringLiteral("45.5℃") << upower
        << 1;
    QTest::newRow("sensors sleeps")
        << QByteArray() << QByteArray("sleep") << bat << QStringLiteral("0℃") << sensors << 1;
    QTest::newRow("sensors leaves a child holding the pipe")
        << QByteArray() << QByteArray("orphan") << bat << QStringLiteral("0℃") << sensors << 1;
    QTest::newRow("sensors prints 100 MB")
        << QByteArray() << QByteArray("huge") << bat << QStringLiteral("45.5℃") << QString() << 0;
    QTest::newRow("sensors: no newline, then silence")
        << QByteArray() << QByteArray("nonewline") << bat << QStringLiteral("0℃") << sensors << 1;
    QTest::newRow("both sleep") << QByteArray("sleep") << QByteArray("sleep") << QString()
                                << QStringLiteral("0℃") << upower + sensors << 2;
}

void TestProbeHangs::hangs()
{
    QFETCH(QByteArray, upowerHang);
    QFETCH(QByteArray, sensorsHang);
    QFETCH(QString, battery);
    QFETCH(QString, temperature);
    QFETCH(QString, messages);
    QFETCH(int, hung);

    start();
    const int descriptors = ProcessWatch::openDescriptors();
    // The reference: a probe tick with well-behaved tools, in the same run.
    qint64 reference = 0;
    QCOMPARE(tick(&reference), QString());
    QCOMPARE(tick(), QString()); // no probes on this one

    qputenv("FAKE_UPOWER_HANG", upowerHang);
    qputenv("FAKE_SENSORS_HANG", sensorsHang);
    qint64 elapsed = 0;
    QCOMPARE(tick(&elapsed), messages);
    const QByteArray timing
        = QStringLiteral("tick %1 ms, reference %2 ms").arg(elapsed).arg(reference).toLatin1();
    // Bounded by the deadlines; a flood that ends on its own within them is
    // read in full (the readings below show it was not cut off).
    QVERIFY2(elapsed < reference + qMax(hung, 1) * deadlineMs + 500, timing.constData());
    // A hung command is given its whole deadline, not less.
    QVERIFY2(elapsed >= hung * deadlineMs - 10, timing.constData());

    // A complete tick, with the readings of a tool that found nothing.
    QCOMPARE(dock->count(QStringLiteral("itemUpdate")), 3);
    QCOMPARE(plugin->sample().cpuTempText, temperature);
    QStringList lines = tooltip();
    QCOMPARE(lines.value(0), QStringLiteral("CPU:   0% ") + temperature);
    QCOMPARE(lines.size() == 6 ? lines.last() : QString(), battery);

    QCOMPARE(ProcessWatch::openDescriptors(), descriptors);
    QCOMPARE(ProcessWatch::children(), QList<int>());
    QCOMPARE(ProcessWatch::markedAliveAfterGrace(marker), QList<int>());
}

void TestProbeHangs::thousandProbeTicks()
{
    start();
    const int descriptors = ProcessWatch::openDescriptors();
    for (int i = 0; i < 2000; ++i) {
        const QString printed = tick();
        if (!printed.isEmpty())
            QFAIL(qPrintable(QStringLiteral("tick %1: %2").arg(i).arg(printed)));
    }
    QCOMPARE(dock->count(QStringLiteral("itemUpdate")), 2000);
    QCOMPARE(tooltip().value(0), QStringLiteral("CPU:   0% 45.5℃"));
    QCOMPARE(tooltip().value(5), QStringLiteral("BAT: 12.35W"));
    QCOMPARE(ProcessWatch::openDescriptors(), descriptors);
    QCOMPARE(ProcessWatch::children(), QList<int>());
    QCOMPARE(ProcessWatch::markedAliveAfterGrace(marker), QList<int>());
}

QTEST_MAIN(TestProbeHangs)
#include "tst_probehangs.moc"
