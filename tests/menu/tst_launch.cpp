// The "open" command on a real session bus: recorders own the launch services'
// names and report the calls they receive, with their exact signatures.
#include "launchrecorderclient.h"
#include "nimbetplugin.h"
#include "recordingproxy.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QtTest>

namespace {

const QString applicationManager = QStringLiteral("org.desktopspec.ApplicationManager1");
const QString sessionManager = QStringLiteral("com.deepin.SessionManager");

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

} // namespace

class TestLaunch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void open_data();
    void open();
    void openNeedsTheExactKeyAndId_data();
    void openNeedsTheExactKeyAndId();

private:
    RecordingProxy dock;
    std::unique_ptr<NimbetPlugin> plugin;
};

void TestLaunch::init()
{
    plugin.reset(new NimbetPlugin);
    plugin->init(&dock);
}

void TestLaunch::cleanup()
{
    plugin.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestLaunch::open_data()
{
    QTest::addColumn<bool>("withApplicationManager");
    QTest::addColumn<bool>("withSessionManager");
    QTest::addColumn<QJsonArray>("toApplicationManager");
    QTest::addColumn<QJsonArray>("toSessionManager");
    QTest::newRow("both services")
        << true << true << QJsonArray { applicationManagerLaunch() } << QJsonArray();
    QTest::newRow("application manager only")
        << true << false << QJsonArray { applicationManagerLaunch() } << QJsonArray();
    QTest::newRow("session manager only")
        << false << true << QJsonArray() << QJsonArray { startManagerLaunch() };
    QTest::newRow("neither") << false << false << QJsonArray() << QJsonArray();
}

void TestLaunch::open()
{
    QFETCH(bool, withApplicationManager);
    QFETCH(bool, withSessionManager);
    QFETCH(QJsonArray, toApplicationManager);
    QFETCH(QJsonArray, toSessionManager);

    // The recorders never answer a launch: a command that waited for the
    // reply would stall for the bus's whole call timeout.
    LaunchRecorder am(applicationManager);
    LaunchRecorder sm(sessionManager);
    if (withApplicationManager)
        QVERIFY(am.start(true));
    if (withSessionManager)
        QVERIFY(sm.start(true));
    QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
    QCOMPARE(bus->isServiceRegistered(applicationManager).value(), withApplicationManager);
    QCOMPARE(bus->isServiceRegistered(sessionManager).value(), withSessionManager);

    dock.calls.clear();
    QElapsedTimer clock;
    clock.start();
    plugin->invokedMenuItem(QStringLiteral("nimbet"), QStringLiteral("open"), false);
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));

    if (withApplicationManager)
        QCOMPARE(am.calls(), toApplicationManager);
    if (withSessionManager)
        QCOMPARE(sm.calls(), toSessionManager);
    QVERIFY(dock.calls.filter(QStringLiteral("item")).isEmpty());

    // A second "open" sends a second launch, the same way.
    plugin->invokedMenuItem(QStringLiteral("nimbet"), QStringLiteral("open"), true);
    if (withApplicationManager)
        QCOMPARE(am.calls().size(), 2 * toApplicationManager.size());
    if (withSessionManager)
        QCOMPARE(sm.calls().size(), 2 * toSessionManager.size());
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
    QCOMPARE(am.calls(), QJsonArray());
    QCOMPARE(sm.calls(), QJsonArray());
}

QTEST_MAIN(TestLaunch)
#include "tst_launch.moc"
