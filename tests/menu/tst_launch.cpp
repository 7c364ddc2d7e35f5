// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The "open" command on a real session bus: recorders own the launch services'
// names and report the calls they receive, with their exact signatures.
#include "giolauncher.h"
#include "launchrecorderclient.h"
#include "nimbetplugin.h"
#include "recordingproxy.h"

#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QtTest>

#include <cstring>

#include <signal.h>
#include <unistd.h>

// Until the plug-in has had the bus daemon's answer and sent its launch.
#define SETTLE(plugin) \
    QTRY_VERIFY_WITH_TIMEOUT((plugin)->findChildren<QDBusPendingCallWatcher *>().isEmpty(), 30000)

namespace {

// Each test starts recorder processes under the launch services' bus names, sends menu commands to
// a plug-in in this process and compares what the recorders received with the expected records
// built below. Which names are owned decides the route a launch takes, so the tests depend on the
// state of the bus: start() fails if another process already owns a name. A recorder's destructor
// kills its process, which frees the name for the next row.
const QString applicationManager = QStringLiteral("org.desktopspec.ApplicationManager1");
const QString sessionManager = QStringLiteral("com.deepin.SessionManager");

// The expected record in the form the recorder reports it, with the marshalled list and map turned
// into a JSON array and object. An object path element may hold only letters, digits and
// underscores, so each "-" of the application id is written as "_2d", its hexadecimal code.
QJsonObject applicationManagerLaunch()
{
    return QJsonObject {
        { "path", "/org/desktopspec/ApplicationManager1/deepin_2dsystem_2dmonitor" },
        { "interface", "org.desktopspec.ApplicationManager1.Application" },
        { "member", "Launch" },
        { "signature", "sasa{sv}" },
        { "arguments", QJsonArray { "", QJsonArray(), QJsonObject() } },
    };
}

// The expected record of the fallback route, whose only argument is the path of the desktop file.
QJsonObject startManagerLaunch()
{
    return QJsonObject {
        { "path", "/com/deepin/StartManager" },
        { "interface", "com.deepin.StartManager" },
        { "member", "Launch" },
        { "signature", "s" },
        { "arguments", QJsonArray { "/usr/share/applications/deepin-system-monitor.desktop" } },
    };
}

// Loops over the argument, not over the growing copy, so one record becomes two and an empty list
// stays empty.
QJsonArray twice(const QJsonArray &calls)
{
    QJsonArray result = calls;
    for (const QJsonValue &call : calls)
        result.append(call);
    return result;
}

} // namespace

class TestLaunch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void open_data();
    void open();
    void openWaitsOnlyForTheDaemon_data();
    void openWaitsOnlyForTheDaemon();
    void openNeedsTheExactKeyAndId_data();
    void openNeedsTheExactKeyAndId();
    void openWithTheDaemonStopped_data();
    void openWithTheDaemonStopped();
    void openAgainFirstOnTheBus();

private:
    // Shared by all rows, so its record grows until a test clears it. Declared before the plug-in,
    // which is therefore destroyed first.
    RecordingProxy dock;
    std::unique_ptr<NimbetPlugin> plugin;
};

void TestLaunch::init()
{
    plugin.reset(new NimbetPlugin);
    plugin->init(&dock);
}

// Carries out the deletions the plug-in postponed, so that they do not run during a later row.
void TestLaunch::cleanup()
{
    plugin.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestLaunch::open_data()
{
    // Passed as an int, since the enum is not registered as a meta-type; open() casts it back.
    QTest::addColumn<int>("reply");
    QTest::addColumn<bool>("withApplicationManager");
    QTest::addColumn<bool>("withSessionManager");
    QTest::addColumn<QJsonArray>("toApplicationManager");
    QTest::addColumn<QJsonArray>("toSessionManager");
    // The same calls whether the services answer, never answer a launch, or
    // never answer anything at all (not even introspection).
    const QList<QPair<const char *, LaunchRecorder::Reply>> replies {
        { "answering", LaunchRecorder::Answer },
        { "holding", LaunchRecorder::Hold },
        { "hung", LaunchRecorder::Hang },
    };
    for (const auto &reply : replies) {
        // Fills the first column and hands the row on for the other four. The explicit reference
        // return type is needed: a deduced one would copy the row, which cannot be copied.
        const auto row = [&reply](const char *name) -> QTestData & {
            return QTest::addRow("%s, %s", name, reply.first) << int(reply.second);
        };
        // With both services present the application manager gets the launch and the session
        // manager gets nothing.
        row("both services") << true << true << QJsonArray { applicationManagerLaunch() }
                             << QJsonArray();
        row("application manager only")
            << true << false << QJsonArray { applicationManagerLaunch() } << QJsonArray();
        row("session manager only")
            << false << true << QJsonArray() << QJsonArray { startManagerLaunch() };
        row("neither") << false << false << QJsonArray() << QJsonArray();
    }
}

void TestLaunch::open()
{
    QFETCH(int, reply);
    QFETCH(bool, withApplicationManager);
    QFETCH(bool, withSessionManager);
    QFETCH(QJsonArray, toApplicationManager);
    QFETCH(QJsonArray, toSessionManager);

    LaunchRecorder am(applicationManager);
    LaunchRecorder sm(sessionManager);
    if (withApplicationManager)
        QVERIFY(am.start(LaunchRecorder::Reply(reply)));
    if (withSessionManager)
        QVERIFY(sm.start(LaunchRecorder::Reply(reply)));
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    QCOMPARE(bus->isServiceRegistered(applicationManager).value(), withApplicationManager);
    QCOMPARE(bus->isServiceRegistered(sessionManager).value(), withSessionManager);

    dock.calls.clear();
    QElapsedTimer clock;
    clock.start();
    plugin->invokedMenuItem(QStringLiteral("nimbet"), QStringLiteral("open"), false);
    // A command that waited for a service would stall for the bus's whole
    // call timeout (25 s).
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));

    // The launch follows the daemon's answer, through the event loop; a
    // recorder answers in order, after every call sent to it before.
    SETTLE(plugin);
    if (withApplicationManager)
        QCOMPARE(am.calls(), toApplicationManager);
    if (withSessionManager)
        QCOMPARE(sm.calls(), toSessionManager);
    QVERIFY(dock.calls.filter(QStringLiteral("item")).isEmpty());

    // A second "open" sends a second launch, the same way.
    plugin->invokedMenuItem(QStringLiteral("nimbet"), QStringLiteral("open"), true);
    SETTLE(plugin);
    if (withApplicationManager)
        QCOMPARE(am.calls(), twice(toApplicationManager));
    if (withSessionManager)
        QCOMPARE(sm.calls(), twice(toSessionManager));
}

void TestLaunch::openWaitsOnlyForTheDaemon_data()
{
    QTest::addColumn<bool>("withApplicationManager");
    QTest::newRow("application manager hung") << true;
    QTest::newRow("session manager hung") << false;
}

void TestLaunch::openWaitsOnlyForTheDaemon()
{
    QFETCH(bool, withApplicationManager);
    LaunchRecorder am(applicationManager);
    LaunchRecorder sm(sessionManager);
    if (withApplicationManager)
        QVERIFY(am.start(LaunchRecorder::Hang));
    QVERIFY(sm.start(LaunchRecorder::Hang));

    // The command waits for nothing, not even the bus daemon: a question to
    // the daemon, asked here in turn with each command, is the measure.
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    const int rounds = 20;
    qint64 query = 0;
    qint64 command = 0;
    QElapsedTimer clock;
    for (int round = 0; round < rounds; ++round) {
        clock.start();
        QVERIFY(bus->isServiceRegistered(applicationManager).isValid());
        query += clock.nsecsElapsed();
        clock.start();
        plugin->invokedMenuItem(QStringLiteral("nimbet"), QStringLiteral("open"), false);
        command += clock.nsecsElapsed();
        QVERIFY2(command < 5000000000LL, "the command waits for the hung service");
    }
    const qint64 allowance = 2 * query + rounds * 5000000LL; // a few ms a command
    const QString times = QStringLiteral("%1 commands took %2 ms; their daemon queries %3 ms")
                              .arg(rounds)
                              .arg(command / 1e6, 0, 'f', 1)
                              .arg(query / 1e6, 0, 'f', 1);
    qInfo("%s", qPrintable(times));
    QVERIFY2(command <= allowance, qPrintable(times));
    SETTLE(plugin);
    LaunchRecorder &target = withApplicationManager ? am : sm;
    QCOMPARE(target.calls().size(), rounds);
}

void TestLaunch::openNeedsTheExactKeyAndId_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("id");
    QTest::newRow("Open") << QStringLiteral("nimbet") << QStringLiteral("Open");
    QTest::newRow("OPEN") << QStringLiteral("nimbet") << QStringLiteral("OPEN");
    QTest::newRow("other key") << QStringLiteral("Nimbet") << QStringLiteral("open");
    QTest::newRow("empty key") << QString() << QStringLiteral("open");
}

void TestLaunch::openNeedsTheExactKeyAndId()
{
    QFETCH(QString, key);
    QFETCH(QString, id);
    LaunchRecorder am(applicationManager);
    LaunchRecorder sm(sessionManager);
    QVERIFY(am.start());
    QVERIFY(sm.start());
    plugin->invokedMenuItem(key, id, false);
    SETTLE(plugin);
    QCOMPARE(am.calls(), QJsonArray());
    QCOMPARE(sm.calls(), QJsonArray());
}

namespace {

qint64 busDaemonPid()
{
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    return bus->servicePid(QStringLiteral("org.freedesktop.DBus")).value();
}

// A plug-in in a process where nothing has used the session bus yet; null,
// with a word on stderr, where something has.
std::unique_ptr<NimbetPlugin> pluginOffTheBus(RecordingProxy *dock)
{
    auto plugin = std::make_unique<NimbetPlugin>();
    plugin->init(dock);
    if (!QDBusConnection(QStringLiteral("qt_default_session_bus")).isConnected())
        return plugin;
    std::fprintf(stderr, "the session bus was connected before the command\n");
    return nullptr;
}

// The "open" command in a process where nothing has used the session bus
// yet, with the bus daemon stopped: prints how long the command took, lets
// the daemon go on, and runs until the test ends it.
int openFirstOnTheBus(int argc, char **argv)
{
    QApplication app(argc, argv);
    const pid_t daemon = pid_t(QByteArray(argv[2]).toLongLong());
    RecordingProxy dock;
    const std::unique_ptr<NimbetPlugin> plugin = pluginOffTheBus(&dock);
    if (!plugin)
        return 3;
    ::kill(daemon, SIGSTOP);
    QElapsedTimer clock;
    clock.start();
    plugin->invokedMenuItem(QStringLiteral("nimbet"), QStringLiteral("open"), false);
    const qint64 took = clock.elapsed();
    // The command must have come back with the daemon still stopped.
    QTest::qWait(300);
    ::kill(daemon, SIGCONT);
    std::printf("%lld\n", took);
    std::fflush(stdout);
    // The launch goes out once the daemon answers; the test ends this
    // process when it has seen it.
    return app.exec();
}

int openSockets()
{
    int count = 0;
    const QStringList descriptors = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System);
    for (const QString &descriptor : descriptors) {
        char target[64];
        const QByteArray link = "/proc/self/fd/" + descriptor.toLatin1();
        const ssize_t length = ::readlink(link.constData(), target, sizeof(target));
        count += length > 7 && std::strncmp(target, "socket:", 7) == 0;
    }
    return count;
}

// "open" three times in a process where nothing has used the session bus:
// the second while the first is on its way, the third once both have been
// sent. Prints "sent" then, and runs until the test ends it.
int openThriceFirstOnTheBus(int argc, char **argv)
{
    QApplication app(argc, argv);
    RecordingProxy dock;
    const std::unique_ptr<NimbetPlugin> plugin = pluginOffTheBus(&dock);
    if (!plugin)
        return 3;
    const auto open = [&plugin] {
        plugin->invokedMenuItem(QStringLiteral("nimbet"), QStringLiteral("open"), false);
    };
    const auto sent = [&plugin] {
        return QTest::qWaitFor(
            [&plugin] {
                const GioLauncher *launcher = plugin->findChild<GioLauncher *>();
                return launcher && !launcher->isBusy();
            },
            20000);
    };
    const int sockets = openSockets();
    open();
    open();
    if (!sent())
        return 4;
    open();
    if (!sent())
        return 5;
    // Each launch's connection is closed once it has been sent.
    if (openSockets() != sockets) {
        std::fprintf(stderr, "%d sockets open after the launches, %d before\n", openSockets(),
                     sockets);
        return 6;
    }
    std::printf("sent\n");
    std::fflush(stdout);
    return app.exec();
}

} // namespace

void TestLaunch::openWithTheDaemonStopped_data()
{
    QTest::addColumn<bool>("firstOnTheBus");
    // The dock itself is on the bus long before anybody opens a menu.
    QTest::newRow("host connected") << false;
    // A host that never used the bus: the first connection registers with
    // the daemon, synchronously in Qt.
    QTest::newRow("plug-in first on the bus") << true;
}

void TestLaunch::openWithTheDaemonStopped()
{
    QFETCH(bool, firstOnTheBus);
    LaunchRecorder sm(sessionManager);
    QVERIFY(sm.start());
    const qint64 daemon = busDaemonPid();
    QVERIFY(daemon > 0);

    qint64 took = -1;
    if (firstOnTheBus) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    { QStringLiteral("--open-first-on-the-bus"), QString::number(daemon) });
        const bool printed = child.waitForReadyRead(60000);
        // Whatever happened, the daemon must run again for the rest.
        ::kill(pid_t(daemon), SIGCONT);
        QVERIFY2(printed, "the command never came back");
        took = child.readLine().trimmed().toLongLong();
        QTRY_COMPARE_WITH_TIMEOUT(sm.calls(), QJsonArray { startManagerLaunch() }, 20000);
        QCOMPARE(child.state(), QProcess::Running);
        child.kill();
        child.waitForFinished();
    } else {
        ::kill(pid_t(daemon), SIGSTOP);
        QElapsedTimer clock;
        clock.start();
        plugin->invokedMenuItem(QStringLiteral("nimbet"), QStringLiteral("open"), false);
        took = clock.elapsed();
        ::kill(pid_t(daemon), SIGCONT);
        SETTLE(plugin);
    }
    QVERIFY2(took >= 0 && took < 250, qPrintable(QStringLiteral("%1 ms").arg(took)));
    // Once the daemon answers, the launch goes out as usual.
    QTRY_COMPARE_WITH_TIMEOUT(sm.calls(), QJsonArray { startManagerLaunch() }, 20000);
}

void TestLaunch::openAgainFirstOnTheBus()
{
    // Each "open" is a launch of its own, also in a host that is not on the
    // bus: none may be dropped for one still on its way, or sent before.
    LaunchRecorder sm(sessionManager);
    QVERIFY(sm.start());
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("--open-thrice-first-on-the-bus") });
    QVERIFY2(child.waitForReadyRead(30000), "the launches were never sent");
    QCOMPARE(child.readLine().trimmed(), QByteArray("sent"));
    const QJsonArray three { startManagerLaunch(), startManagerLaunch(), startManagerLaunch() };
    QTRY_COMPARE_WITH_TIMEOUT(sm.calls(), three, 20000);
    QCOMPARE(child.state(), QProcess::Running);
    child.kill();
    child.waitForFinished();
}

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--open-first-on-the-bus") == 0)
        return openFirstOnTheBus(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--open-thrice-first-on-the-bus") == 0)
        return openThriceFirstOnTheBus(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestLaunch test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_launch.moc"
