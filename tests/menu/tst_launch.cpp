// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The "open" command on a real session bus: recorders own the launch services'
// names and report the calls they receive, with their exact signatures.
#include "launchrecorderclient.h"
#include "nimbetplugin.h"
#include "recordingproxy.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QtTest>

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
    // Checks the names in both directions: one that is owned when the row says it is not would
    // change the route and make the result meaningless.
    QCOMPARE(bus->isServiceRegistered(applicationManager).value(), withApplicationManager);
    QCOMPARE(bus->isServiceRegistered(sessionManager).value(), withSessionManager);

    dock.calls.clear();
    QElapsedTimer clock;
    clock.start();
    plugin->invokedMenuItem(QStringLiteral("nimbet"), QStringLiteral("open"), false);
    // A command that waited for a service would stall for the bus's whole
    // call timeout (25 s).
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));

    // Without a recorder there is nobody to ask; calls() would return an error text instead of an
    // empty list.
    if (withApplicationManager)
        QCOMPARE(am.calls(), toApplicationManager);
    if (withSessionManager)
        QCOMPARE(sm.calls(), toSessionManager);
    QVERIFY(dock.calls.filter(QStringLiteral("item")).isEmpty());

    // A second "open" sends a second launch, the same way.
    plugin->invokedMenuItem(QStringLiteral("nimbet"), QStringLiteral("open"), true);
    // The record is cumulative, so it must now hold the launch twice. The second command also
    // passes true as its last argument, which must make no difference.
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
    // Started in both rows. In the first row the application manager is there as well and takes
    // the launches.
    QVERIFY(sm.start(LaunchRecorder::Hang));

    // The one wait the command may have is its question to the bus daemon;
    // the same question, asked here in turn with each command, is the measure.
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    const int rounds = 20;
    qint64 query = 0;
    qint64 command = 0;
    QElapsedTimer clock;
    for (int round = 0; round < rounds; ++round) {
        clock.start();
        // Only a valid reply matters here, not its value: in the second row the name has no owner.
        QVERIFY(bus->isServiceRegistered(applicationManager).isValid());
        query += clock.nsecsElapsed();
        clock.start();
        plugin->invokedMenuItem(QStringLiteral("nimbet"), QStringLiteral("open"), false);
        command += clock.nsecsElapsed();
        // The limit is 5 s for all rounds together, so a command that does wait fails in the first
        // round it stalls instead of repeating a long timeout 20 times.
        QVERIFY2(command < 5000000000LL, "the command waits for the hung service");
    }
    // In nanoseconds. If the 20 queries took 10 ms in all, the commands may take 2 * 10 + 20 * 5 =
    // 120 ms.
    const qint64 allowance = 2 * query + rounds * 5000000LL; // a few ms a command
    const QString times = QStringLiteral("%1 commands took %2 ms; their daemon queries %3 ms")
                              .arg(rounds)
                              .arg(command / 1e6, 0, 'f', 1)
                              .arg(query / 1e6, 0, 'f', 1);
    qInfo("%s", qPrintable(times));
    QVERIFY2(command <= allowance, qPrintable(times));
    LaunchRecorder &target = withApplicationManager ? am : sm;
    // Being quick is not enough: every launch must also have reached the service.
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

// Both services are present and answering, so a launch by either route would be recorded. A
// recorder that failed would return an error text, which does not compare equal to the empty list.
void TestLaunch::openNeedsTheExactKeyAndId()
{
    QFETCH(QString, key);
    QFETCH(QString, id);
    LaunchRecorder am(applicationManager);
    LaunchRecorder sm(sessionManager);
    QVERIFY(am.start());
    QVERIFY(sm.start());
    plugin->invokedMenuItem(key, id, false);
    QCOMPARE(am.calls(), QJsonArray());
    QCOMPARE(sm.calls(), QJsonArray());
}

QTEST_MAIN(TestLaunch)
#include "tst_launch.moc"
