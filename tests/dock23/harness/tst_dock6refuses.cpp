// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The deepin 23 dock's plug-in loader, built from the dock's sources, given a
// plug-in folder that holds the module of the deepin 20 package (api 1.2.3):
// it refuses it with its one notification, and the module leaves nothing
// behind in the dock.
#include "dock6fixture.h"
#include "dockplugincontroller.h"
#include "docksettings.h"

#include <QApplication>
#include <QPluginLoader>
#include <QTimer>
#include <QtTest>

#include <memory>

class TestDock6Refuses : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void notifiesOnceThatItIsNotCompatible();
    void addsNoItem();
    void leavesNothingRunning();

private:
    NotificationStandIn notifications;
    FrameProxy frame;
    std::unique_ptr<DockPluginController> controller;
    int inserted = 0;
    int loadFinished = 0;
};

void TestDock6Refuses::initTestCase()
{
    LoaderLog::install();
    QVERIFY2(QFileInfo::exists(moduleFolder() + QStringLiteral("/libnimbet.so")),
             qPrintable(moduleFolder()));
    QVERIFY(notifications.publish());
    QVERIFY2(DockSettings::instance()->getPluginSettings() == QLatin1String("{}"),
             "the dock's own configuration is not there");

    qApp->setProperty(PROP_POSITION, QVariant::fromValue(Dock::Bottom));
    controller.reset(new DockPluginController(&frame));
    connect(controller.get(), &DockPluginController::pluginInserted, this, [this] { ++inserted; });
    connect(controller.get(), &DockPluginController::pluginLoadFinished, this,
            [this] { ++loadFinished; });
    controller->startLoadPlugin({ moduleFolder() });

    QTRY_VERIFY_WITH_TIMEOUT(!notifications.shown.isEmpty(), 10000);
    // The folder holds one file; a second notice, or anything the module
    // started, would come within its first refresh interval (1 s).
    QTest::qWait(1500);
}

void TestDock6Refuses::cleanupTestCase()
{
    controller.reset();
}

void TestDock6Refuses::notifiesOnceThatItIsNotCompatible()
{
    QCOMPARE(notifications.shown.size(), 1);
    QCOMPARE(notifications.shown.first().summary,
             QStringLiteral("The plugin libnimbet.so is not compatible with the system."));
    QCOMPARE(notifications.shown.first().appIcon, QStringLiteral("dialog-warning"));
    // Refused for its api, not for failing to load.
    QVERIFY(LoaderLog::contains(QStringLiteral("plugin api version not matched")));
    QVERIFY(LoaderLog::contains(QStringLiteral("got version: \"1.2.3\"")));
    QVERIFY(!LoaderLog::contains(QStringLiteral("load plugin failed")));
}

void TestDock6Refuses::addsNoItem()
{
    QVERIFY(controller->plugins().isEmpty());
    QCOMPARE(inserted, 0);
    QCOMPARE(loadFinished, 0);
    QCOMPARE(frame.calls.size(), 0);
}

// The loader creates the plug-in object even when it refuses the api, and
// keeps it: the object must not have started anything in the dock.
void TestDock6Refuses::leavesNothingRunning()
{
    QPluginLoader loader(moduleFolder() + QStringLiteral("/libnimbet.so"));
    QVERIFY(loader.isLoaded());
    QObject *object = loader.instance();
    QVERIFY(object);
    QCOMPARE(object->metaObject()->className(), "NimbetPlugin");
    const QList<QTimer *> timers = object->findChildren<QTimer *>();
    QVERIFY(!timers.isEmpty());
    for (QTimer *timer : timers)
        QVERIFY(!timer->isActive());
    QVERIFY(QApplication::allWidgets().isEmpty());
}

QTEST_MAIN(TestDock6Refuses)
#include "tst_dock6refuses.moc"
