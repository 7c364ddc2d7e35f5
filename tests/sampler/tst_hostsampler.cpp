// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The built module driven as the dock drives it, with its counter files
// pointed at fixtures through the plug-in's "procRoot" property, and its
// sensor and interface files through "sysRoot": the timer's ticks reach the
// dock, the tooltip is sized for the lines of the sample, the temperature
// comes from the kernel's files where sensors has none, and a failure is
// reported on standard error without a hand-off.
#include "dockhost.h"
#include "procroot.h"
#include "sysroot.h"

#include <QFontMetrics>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>

class TestHostSampler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readsProcByDefault();
    void timerTicksWithFixtures();
    void temperatureFromTheKernelsFiles();
    void failureReportedWithoutHandOff();

private:
    HostAbi::PluginItem *loadWithRoot(const QString &path);

    std::unique_ptr<DockHost> host;
    std::unique_ptr<ProcRoot> root;
    // Lives as long as the test object, so the log in it is not emptied between tests. Probes run
    // by an earlier test would add to the count in timerTicksWithFixtures.
    QTemporaryDir logDir;
};

void TestHostSampler::initTestCase()
{
    // Set once, before any plug-in is loaded, because child processes inherit the environment as
    // it is when they start.
    qputenv("NIMBET_FAKE_LOG", QFile::encodeName(logDir.filePath(QStringLiteral("runs"))));
}

void TestHostSampler::init()
{
    host.reset(new DockHost);
    root.reset(new ProcRoot);
    QVERIFY(root->copy(QStringLiteral("stat"), QStringLiteral("typical/stat")));
    QVERIFY(root->copy(QStringLiteral("meminfo"), QStringLiteral("typical/meminfo")));
    QVERIFY(root->copy(QStringLiteral("net/dev"), QStringLiteral("typical/net/dev")));
}

// The host goes first, then the objects it left to deleteLater, and the fixtures last, so that the
// directory is still there while anything may read it. No event loop runs between tests, so the
// deferred deletions have to be sent by hand.
void TestHostSampler::cleanup()
{
    host.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    root.reset();
}

// Gives null if loading fails or if the plug-in declares no procRoot property, for which
// setProperty returns false. The path is set before init, so no tick can read the real /proc
// first.
HostAbi::PluginItem *TestHostSampler::loadWithRoot(const QString &path)
{
    HostAbi::PluginItem *plugin = host->load();
    if (!plugin || !host->instance()->setProperty("procRoot", path))
        return nullptr;
    plugin->init(host.get());
    return plugin;
}

void TestHostSampler::readsProcByDefault()
{
    QVERIFY(host->load());
    QCOMPARE(host->instance()->property("procRoot").toString(), QStringLiteral("/proc"));
    QCOMPARE(host->instance()->property("sysRoot").toString(), QStringLiteral("/sys"));
}

void TestHostSampler::timerTicksWithFixtures()
{
    host->store.insert(QStringLiteral("updateIntervalSpinBox"), 200);
    host->store.insert(QStringLiteral("batInfoComboBox"), 1);
    HostAbi::PluginItem *plugin = loadWithRoot(root->path());
    QVERIFY(plugin);
    // init takes no sample of its own.
    QCOMPARE(host->count(QStringLiteral("itemUpdate")), 0);
    // Two ticks, and the two probes' readings of the first.
    QTRY_VERIFY_WITH_TIMEOUT(host->count(QStringLiteral("itemUpdate")) >= 4, 5000);
    QCOMPARE(host->calls.last().name, QStringLiteral("itemUpdate"));
    QCOMPARE(host->calls.last().key, QStringLiteral("nimbet"));

    // The probes ran on the first tick only.
    QFile log(logDir.filePath(QStringLiteral("runs")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(log.readAll().count('\n'), 3);

    QWidget *tips = plugin->itemTipsWidget(QStringLiteral("nimbet"));
    QVERIFY(tips);
    const QStringList lines {
        QStringLiteral("CPU:   0% 45.5℃"),    QStringLiteral("MEM: 3.3G/ 16G=21%"),
        QStringLiteral("SWAP:  0K/2.0G= 0%"), QStringLiteral("UP:   47M   0K/s"),
        QStringLiteral("DOWN:986M   0K/s"),   QStringLiteral("BAT: 12.35W")
    };
    const QFontMetrics metrics(tips->font());
    int widest = 0;
    for (const QString &line : lines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    QCOMPARE(tips->size(), QSize(widest + 20, metrics.height() * lines.size()));
}

void TestHostSampler::temperatureFromTheKernelsFiles()
{
    // An AMD machine: sensors has no Core 0 line, k10temp's Tctl reads 54.875.
    qputenv("FAKE_SENSORS", "nocore");
    SysRoot sys(QStringLiteral("k10temp"));
    QVERIFY(sys.isValid());
    host->store.insert(QStringLiteral("batInfoComboBox"), 1);
    HostAbi::PluginItem *plugin = host->load();
    QVERIFY(plugin);
    QVERIFY(host->instance()->setProperty("procRoot", root->path()));
    QVERIFY(host->instance()->setProperty("sysRoot", sys.path()));
    QCOMPARE(host->instance()->property("sysRoot").toString(), sys.path());
    plugin->init(host.get());
    host->instance()->findChild<QTimer *>()->stop();
    QVERIFY(QMetaObject::invokeMethod(host->instance(), "refreshInfo", Qt::DirectConnection));
    QTRY_COMPARE(host->count(QStringLiteral("itemUpdate")), 3);
    qunsetenv("FAKE_SENSORS");

    // What the tooltip shows, as assistive tools read it.
    QWidget *tips = plugin->itemTipsWidget(QStringLiteral("nimbet"));
    QVERIFY(tips);
    QCOMPARE(tips->accessibleDescription().section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("CPU:   0% 54.9℃"));
}

void TestHostSampler::failureReportedWithoutHandOff()
{
    HostAbi::PluginItem *plugin = loadWithRoot(root->path() + QStringLiteral("/missing"));
    QVERIFY(plugin);
    // With the timer stopped, the calls below are the only ticks, and the counts of 0 and 1 are
    // exact.
    host->instance()->findChild<QTimer *>()->stop();
    host->calls.clear();
    QString printed;
    {
        // The inner block ends the capture before the comparisons, whose own output is not part of
        // what is checked.
        StderrCapture capture;
        QVERIFY(QMetaObject::invokeMethod(host->instance(), "refreshInfo", Qt::DirectConnection));
        printed = capture.text();
    }
    QCOMPARE(printed,
             QStringLiteral("Could not open stat file: %1\n")
                 .arg(QString::fromLocal8Bit(std::strerror(ENOENT))));
    QCOMPARE(host->count(QStringLiteral("itemUpdate")), 0);

    // Pointed at the fixtures, the next tick goes through.
    QVERIFY(host->instance()->setProperty("procRoot", root->path()));
    {
        StderrCapture capture;
        QVERIFY(QMetaObject::invokeMethod(host->instance(), "refreshInfo", Qt::DirectConnection));
        printed = capture.text();
    }
    QCOMPARE(printed, QString());
    QCOMPARE(host->count(QStringLiteral("itemUpdate")), 1);
}

QTEST_MAIN(TestHostSampler)
#include "tst_hostsampler.moc"
