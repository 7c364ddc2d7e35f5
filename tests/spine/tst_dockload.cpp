// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Loads the built module exactly as the dock does and drives it through the
// dock's own view of the interface (hostabi.h), in both store modes: with the
// dock's GSettings schema installed (values in its JSON document) and without
// it (values in the dock's own store).
#include "dockhost.h"
#include "dockkey.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <limits>
#include <memory>

class TestDockLoad : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void metadata_data();
    void metadata();
    void castByInterfaceId();
    void loaderFlags_data();
    void loaderFlags();
    void oneGuardedInstance();
    void answersBeforeInit();
    void initOnFreshStore();
    void itemKeysAreExact_data();
    void itemKeysAreExact();
    void enableSwitchTwice();
    void disabledStoreAddsNoItem();
    void timerInterval_data();
    void timerInterval();
    void positionFromApplication_data();
    void positionFromApplication();
    void positionChangedWaitsForTick();
    void anyPositionFromHost_data();
    void anyPositionFromHost();
    void destructionDefersWidgets();
    void secondInitChangesNothing();
    void settingsSyncedFromElsewhere();

private:
    // Only the exact value "gsettings" selects the JSON document. Other values, "dock" and
    // "unusable-schema" among them, mean the host's own store, even if a schema is installed.
    bool sharedDocument() const { return qgetenv("NIMBET_STORE_MODE") == "gsettings"; }
    QJsonObject ownDocumentMember() const;
    void storeValue(const QString &name, const QVariant &value);
    QVariant storedValue(const QString &name) const;
    PluginsItemInterface *loadAndInit();
    bool tick();
    QBoxLayout::Direction itemDirection(PluginsItemInterface *plugin) const;

    std::unique_ptr<DockHost> host;
    std::unique_ptr<DockKey> gsettings;
};

void TestDockLoad::init()
{
    host.reset(new DockHost);
    // "unusable-schema": a dock schema is installed, but one the store must not open.
    QCOMPARE(DockKey::schemaInstalled(), qgetenv("NIMBET_STORE_MODE") != "dock");
    if (sharedDocument()) {
        gsettings.reset(new DockKey);
        gsettings->setText(QStringLiteral("{}"));
    }
}

// The order matters: the host goes first, then the deletions it left pending, and the settings
// object last, so that it is still there during both earlier steps.
void TestDockLoad::cleanup()
{
    host.reset();
    // No event loop runs between test functions to carry out deleteLater(), so widgets would
    // otherwise live on into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gsettings.reset();
}

QJsonObject TestDockLoad::ownDocumentMember() const
{
    const QByteArray text = gsettings->bytes();
    return QJsonDocument::fromJson(text).object().value(QStringLiteral("nimbet")).toObject();
}

void TestDockLoad::storeValue(const QString &name, const QVariant &value)
{
    if (!sharedDocument()) {
        host->store.insert(name, value);
        return;
    }
    QJsonObject own = ownDocumentMember();
    own.insert(name, QJsonValue::fromVariant(value));
    QJsonObject root;
    root.insert(QStringLiteral("nimbet"), own);
    gsettings->setBytes(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

QVariant TestDockLoad::storedValue(const QString &name) const
{
    if (!sharedDocument())
        return host->store.value(name);
    // A name that is absent becomes an invalid QVariant. JSON does not keep the exact number type
    // of what was stored, so numbers are better compared as text than as variants.
    return ownDocumentMember().value(name).toVariant();
}

// Returns null, without calling init, when loading fails, so callers check the pointer before they
// use it.
PluginsItemInterface *TestDockLoad::loadAndInit()
{
    PluginsItemInterface *plugin = host->load();
    if (plugin)
        plugin->init(host.get());
    return plugin;
}

// One module per dock line, from the same sources: each dock reads the module's
// metadata before it loads it, and only the "api" it accepts, and the service
// to wait for, differ.
void TestDockLoad::metadata_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QJsonObject>("expected");
    QTest::newRow("this build's module (Qt 5: deepin 20; Qt 6: deepin 25)")
        << QStringLiteral(NIMBET_PLUGIN_PATH)
        << QJsonObject { { QStringLiteral("api"), QStringLiteral("1.2.3") },
                         { QStringLiteral("depends-daemon-dbus-service"),
                           QStringLiteral("com.deepin.daemon.Network") } };
#ifdef NIMBET_DDE_DOCK6_PLUGIN_PATH
    QTest::newRow("deepin 23 dock (dde-dock 6.0)")
        << QStringLiteral(NIMBET_DDE_DOCK6_PLUGIN_PATH)
        << QJsonObject { { QStringLiteral("api"), QStringLiteral("1.2.2") } };
#endif
}

void TestDockLoad::metadata()
{
    QFETCH(QString, path);
    QFETCH(QJsonObject, expected);
    host->loader().setFileName(path);
    QVERIFY(QFileInfo(host->loader().fileName()).fileName() == QLatin1String("libnimbet.so"));
    const QJsonObject meta = host->loader().metaData();
    QCOMPARE(meta.value(QStringLiteral("IID")).toString(),
             QStringLiteral("com.deepin.dock.PluginsItemInterface"));
    QCOMPARE(meta.value(QStringLiteral("className")).toString(), QStringLiteral("NimbetPlugin"));
    QCOMPARE(meta.value(QStringLiteral("MetaData")).toObject(), expected);
}

void TestDockLoad::castByInterfaceId()
{
    PluginsItemInterface *plugin = host->load();
    QVERIFY2(plugin, qPrintable(host->loader().errorString()));
    QCOMPARE(host->instance()->metaObject()->className(), "NimbetPlugin");
    // The interface is a separate base beside QObject, so its address can differ from that of the
    // instance. The comparison is therefore with the interface pointer, not with the QObject.
    QCOMPARE(host->instance()->qt_metacast("PluginsItemInterface"), static_cast<void *>(plugin));
    // An unknown identifier must give null, or a cast to some other interface would appear to
    // succeed with a wrong pointer.
    QVERIFY(host->instance()->qt_metacast("com.deepin.dock.SomethingElse") == nullptr);
}

// The plug-in loaders of deepin 23 and 25 read an old-interface plug-in's
// placement from its "pluginFlags" property, each its own way: 1.0.x from the
// object QPluginLoader made, 2.x from the interface cast back to a QObject.
// Without it 2.x shows nothing at all. The bits, as the loaders' sources use
// them: 0x02 the quick panel; 0x04 a second, fixed item; 0x08 and 0x10 an
// item on the dock; 0x200 draggable; 0x800 the loader's own "Remove from
// dock" entry.
void TestDockLoad::loaderFlags_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("this build's module") << QStringLiteral(NIMBET_PLUGIN_PATH);
#ifdef NIMBET_DDE_DOCK6_PLUGIN_PATH
    QTest::newRow("deepin 23 module") << QStringLiteral(NIMBET_DDE_DOCK6_PLUGIN_PATH);
#endif
}

void TestDockLoad::loaderFlags()
{
    QFETCH(QString, path);
    PluginsItemInterface *plugin = host->load(path);
    QVERIFY2(plugin, qPrintable(host->loader().errorString()));
    bool ok = false;
    const int flags = host->loader().instance()->property("pluginFlags").toInt(&ok);
    QVERIFY(ok);
    auto *object = dynamic_cast<QObject *>(plugin);
    QVERIFY(object);
    QCOMPARE(object->property("pluginFlags").toInt(&ok), flags);
    QVERIFY(ok);
    // One item, on the dock itself: not in the quick panel, and no second one.
    QCOMPARE(flags & 0x3f, 0x10);
    QVERIFY(flags & 0x200);
    QVERIFY(flags & 0x800);
    // Read before init, as the loaders do; the plug-in cannot change it later.
    const QMetaProperty property
        = object->metaObject()->property(object->metaObject()->indexOfProperty("pluginFlags"));
    QVERIFY(property.isConstant() && !property.isWritable());
}

// QPluginLoader guards its root object: repeated calls return the same one while it lives, and a
// call after its destruction creates another.
void TestDockLoad::oneGuardedInstance()
{
    QVERIFY(host->load());
    QObject *first = host->instance();
    QCOMPARE(host->loader().instance(), first);
    host->destroyPlugin();
    QObject *second = host->loader().instance();
    // The new object is not compared with the first, since the allocator may reuse the same
    // address.
    QVERIFY(second);
    QVERIFY(second->parent() == nullptr);
    host->destroyPlugin();
}

void TestDockLoad::answersBeforeInit()
{
    PluginsItemInterface *plugin = host->load();
    QVERIFY(plugin);
    QVERIFY(plugin->proxy == nullptr);
    QCOMPARE(plugin->pluginName(), QStringLiteral("nimbet"));
    QCOMPARE(plugin->pluginDisplayName(), QStringLiteral("监视器"));
    QVERIFY(plugin->itemPopupApplet(QStringLiteral("nimbet")) == nullptr);
    QCOMPARE(plugin->itemCommand(QStringLiteral("nimbet")), QString());
    QCOMPARE(plugin->itemSortKey(QStringLiteral("nimbet")), 1);
    QCOMPARE(plugin->itemAllowContainer(QStringLiteral("nimbet")), false);
    QCOMPARE(plugin->itemIsInContainer(QStringLiteral("nimbet")), false);
    QCOMPARE(plugin->type(), 0);
    QCOMPARE(plugin->pluginSizePolicy(), 2);
    QCOMPARE(plugin->pluginIsAllowDisable(), true);
    // The defaults that do nothing must not reach the dock.
    plugin->setSortKey(QStringLiteral("nimbet"), 5);
    plugin->setItemIsInContainer(QStringLiteral("nimbet"), true);
    plugin->refreshIcon(QStringLiteral("nimbet"));
    plugin->pluginSettingsChanged();
    plugin->displayModeChanged(Dock::Efficient);
    // Before init there is no dock to forward a refresh to, no store to
    // write an accepted dialog into and no item to hang a dialog on: every
    // command, the enable switch and a settings sync do nothing.
    for (const char *command : { "refresh", "setting", "about", "open" })
        plugin->invokedMenuItem(QStringLiteral("nimbet"), QLatin1String(command), false);
    QCOMPARE(plugin->pluginIsDisable(), false);
    plugin->pluginStateSwitched();
    plugin->pluginSettingsChanged();
    int dialogs = 0;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(window)) {
            ++dialogs;
            dialog->accept();
        }
    }
    QCoreApplication::processEvents();
    QCOMPARE(dialogs, 0);
    QVERIFY(host->calls.isEmpty());
}

void TestDockLoad::initOnFreshStore()
{
    PluginsItemInterface *plugin = loadAndInit();
    QVERIFY(plugin);
    QCOMPARE(plugin->proxy, static_cast<PluginProxyInterface *>(host.get()));
    QCOMPARE(host->count(QStringLiteral("itemAdded")), 1);
    QCOMPARE(host->calls.at(host->names().indexOf(QStringLiteral("itemAdded"))).key,
             QStringLiteral("nimbet"));
    QVERIFY(plugin->itemWidget(QStringLiteral("nimbet")));
    QVERIFY(plugin->itemTipsWidget(QStringLiteral("nimbet")));
    QVERIFY(plugin->itemWidget(QStringLiteral("nimbet"))->parent() == nullptr);

    // The settings are read through the store, never written by init.
    QCOMPARE(host->count(QStringLiteral("saveValue")), 0);
    if (sharedDocument()) {
        QCOMPARE(host->count(QStringLiteral("getValue")), 0);
        QCOMPARE(gsettings->text(), QStringLiteral("{}"));
    } else {
        // 39 settings in table order, the first 36 as they always were and
        // the three added after them, then the enable flag.
        QCOMPARE(host->count(QStringLiteral("getValue")), 40);
        QCOMPARE(host->calls.first().key, QStringLiteral("chartModeCheckBox"));
        QCOMPARE(host->calls.at(35).key, QStringLiteral("memHeightSpinBox"));
        QCOMPARE(host->calls.at(36).key, QStringLiteral("netInterfaceComboBox"));
        QCOMPARE(host->calls.at(37).key, QStringLiteral("netInterfaceLineEdit"));
        QCOMPARE(host->calls.at(38).key, QStringLiteral("netScaleComboBox"));
        QCOMPARE(host->calls.at(39).key, QStringLiteral("enable"));
        QCOMPARE(host->calls.at(39).value, QVariant(true));
    }
    QCOMPARE(plugin->pluginIsDisable(), false);
}

void TestDockLoad::itemKeysAreExact_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("matches");
    QTest::newRow("exact") << QStringLiteral("nimbet") << true;
    QTest::newRow("capitalised") << QStringLiteral("Nimbet") << false;
    QTest::newRow("upper case") << QStringLiteral("NIMBET") << false;
    QTest::newRow("trailing space") << QStringLiteral("nimbet ") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("other plug-in") << QStringLiteral("datetime") << false;
}

void TestDockLoad::itemKeysAreExact()
{
    QFETCH(QString, key);
    QFETCH(bool, matches);
    PluginsItemInterface *plugin = loadAndInit();
    QVERIFY(plugin);
    QCOMPARE(plugin->itemWidget(key) != nullptr, matches);
    QCOMPARE(plugin->itemTipsWidget(key) != nullptr, matches);
    QVERIFY(plugin->itemPopupApplet(key) == nullptr);
}

void TestDockLoad::enableSwitchTwice()
{
    PluginsItemInterface *plugin = loadAndInit();
    QVERIFY(plugin);
    // Drops the itemAdded call made by init, so that the counts below belong to the switches
    // alone.
    host->calls.clear();

    plugin->pluginStateSwitched();
    QCOMPARE(storedValue(QStringLiteral("enable")), QVariant(false));
    QCOMPARE(plugin->pluginIsDisable(), true);
    QCOMPARE(host->count(QStringLiteral("itemRemoved")), 1);
    QCOMPARE(host->count(QStringLiteral("itemAdded")), 0);

    plugin->pluginStateSwitched();
    QCOMPARE(storedValue(QStringLiteral("enable")), QVariant(true));
    QCOMPARE(plugin->pluginIsDisable(), false);
    // The counts add up over both switches: the removal is still the one from the first, and the
    // single addition comes from the second.
    QCOMPARE(host->count(QStringLiteral("itemRemoved")), 1);
    QCOMPARE(host->count(QStringLiteral("itemAdded")), 1);

    // Switching touches neither the item widget nor the timer.
    QVERIFY(plugin->itemWidget(QStringLiteral("nimbet")));
    QVERIFY(host->instance()->findChild<QTimer *>()->isActive());
}

void TestDockLoad::disabledStoreAddsNoItem()
{
    storeValue(QStringLiteral("enable"), false);
    PluginsItemInterface *plugin = loadAndInit();
    QVERIFY(plugin);
    QCOMPARE(plugin->pluginIsDisable(), true);
    QCOMPARE(host->count(QStringLiteral("itemAdded")), 0);
    // The timer runs while the plug-in is disabled too.
    QVERIFY(host->instance()->findChild<QTimer *>()->isActive());
}

void TestDockLoad::timerInterval_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("interval");
    QTest::newRow("default") << QVariant() << 1000;
    QTest::newRow("250 ms") << QVariant(250) << 250;
    QTest::newRow("minimum") << QVariant(200) << 200;
    QTest::newRow("maximum") << QVariant(10000) << 10000;
    // A hand-edited store must not make the dock's GUI thread spin.
    QTest::newRow("zero") << QVariant(0) << 200;
    QTest::newRow("negative") << QVariant(-40) << 200;
    QTest::newRow("huge") << QVariant(100000000) << 10000;
    // No number at all: the default.
    QTest::newRow("text") << QVariant(QStringLiteral("fast")) << 1000;
}

void TestDockLoad::timerInterval()
{
    QFETCH(QVariant, stored);
    QFETCH(int, interval);
    if (stored.isValid())
        storeValue(QStringLiteral("updateIntervalSpinBox"), stored);
    QVERIFY(loadAndInit());
    const QList<QTimer *> timers = host->instance()->findChildren<QTimer *>();
    QCOMPARE(timers.size(), 1);
    QCOMPARE(timers.first()->interval(), interval);
    QVERIFY(timers.first()->isActive());
    QVERIFY(!timers.first()->isSingleShot());
    // The stored value itself is left as it is.
    if (stored.isValid())
        QCOMPARE(storedValue(QStringLiteral("updateIntervalSpinBox")).toString(),
                 stored.toString());
}

// The slot is found by name through the meta-object, so this test needs no plug-in header. The
// direct call finishes before this returns, so callers can check the layout at once. False means
// that the slot could not be invoked.
bool TestDockLoad::tick()
{
    // One sample of this machine's own counters, as the timer would take it.
    return QMetaObject::invokeMethod(host->instance(), "refreshInfo", Qt::DirectConnection);
}

QBoxLayout::Direction TestDockLoad::itemDirection(PluginsItemInterface *plugin) const
{
    auto *layout
        = qobject_cast<QBoxLayout *>(plugin->itemWidget(QStringLiteral("nimbet"))->layout());
    // -1 is no real direction, so a missing or different kind of layout fails the comparison with
    // an expected direction.
    return layout ? layout->direction() : QBoxLayout::Direction(-1);
}

void TestDockLoad::positionFromApplication_data()
{
    QTest::addColumn<QVariant>("property");
    QTest::addColumn<int>("direction");
    QTest::newRow("no property") << QVariant() << int(QBoxLayout::LeftToRight);
    QTest::newRow("top") << QVariant::fromValue(Dock::Top) << int(QBoxLayout::LeftToRight);
    QTest::newRow("bottom") << QVariant::fromValue(Dock::Bottom) << int(QBoxLayout::LeftToRight);
    QTest::newRow("left") << QVariant::fromValue(Dock::Left) << int(QBoxLayout::TopToBottom);
    QTest::newRow("right") << QVariant::fromValue(Dock::Right) << int(QBoxLayout::TopToBottom);
    // The text names a vertical side but is not a Dock::Position, so it must count as no position
    // at all.
    QTest::newRow("not a position")
        << QVariant(QStringLiteral("left")) << int(QBoxLayout::LeftToRight);
}

void TestDockLoad::positionFromApplication()
{
    QFETCH(QVariant, property);
    QFETCH(int, direction);
    qApp->setProperty("Position", property);
    PluginsItemInterface *plugin = loadAndInit();
    // An invalid variant removes the property. This happens before any check can return early, so
    // later rows do not inherit it, and before the tick, so the position must have been picked up
    // during init.
    qApp->setProperty("Position", QVariant());
    QVERIFY(plugin);
    QVERIFY(tick());
    QCOMPARE(int(itemDirection(plugin)), direction);
}

void TestDockLoad::positionChangedWaitsForTick()
{
    PluginsItemInterface *plugin = loadAndInit();
    QVERIFY(plugin);
    // Settles the item in its starting direction, so the change seen below can only come from the
    // new position.
    QVERIFY(tick());
    QCOMPARE(itemDirection(plugin), QBoxLayout::LeftToRight);
    host->calls.clear();

    // A new position is only noted; the item follows at the next tick.
    plugin->positionChanged(Dock::Right);
    QVERIFY(host->calls.isEmpty());
    QCOMPARE(itemDirection(plugin), QBoxLayout::LeftToRight);
    QVERIFY(tick());
    QCOMPARE(itemDirection(plugin), QBoxLayout::TopToBottom);
}

void TestDockLoad::anyPositionFromHost_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("direction");
    const int lr = QBoxLayout::LeftToRight;
    const int tb = QBoxLayout::TopToBottom;
    QTest::newRow("top") << 0 << lr;
    QTest::newRow("right") << 1 << tb;
    QTest::newRow("bottom") << 2 << lr;
    QTest::newRow("left") << 3 << tb;
    // A newer or broken dock may send anything; only 1 and 3 are vertical.
    QTest::newRow("4") << 4 << lr;
    QTest::newRow("42") << 42 << lr;
    QTest::newRow("-1") << -1 << lr;
    QTest::newRow("INT_MIN") << std::numeric_limits<int>::min() << lr;
    QTest::newRow("INT_MAX") << std::numeric_limits<int>::max() << lr;
}

void TestDockLoad::anyPositionFromHost()
{
    QFETCH(int, position);
    QFETCH(int, direction);
    // Both through the application's property at init and through the call.
    qApp->setProperty("Position", QVariant::fromValue(Dock::Position(position)));
    PluginsItemInterface *plugin = loadAndInit();
    qApp->setProperty("Position", QVariant());
    QVERIFY(plugin);
    QVERIFY(tick());
    QCOMPARE(int(itemDirection(plugin)), direction);

    // Start from the other orientation, so that the call shows.
    const Dock::Position other = direction == QBoxLayout::LeftToRight ? Dock::Left : Dock::Top;
    // Row 42 expects LeftToRight, so the item is first turned by Dock::Left; row 3 expects
    // TopToBottom and starts from Dock::Top. Without this turn the last comparison could pass on
    // the layout left over from init.
    plugin->positionChanged(other);
    QVERIFY(tick());
    QVERIFY(int(itemDirection(plugin)) != direction);
    plugin->positionChanged(Dock::Position(position));
    QVERIFY(tick());
    QCOMPARE(int(itemDirection(plugin)), direction);
}

void TestDockLoad::destructionDefersWidgets()
{
    PluginsItemInterface *plugin = loadAndInit();
    QVERIFY(plugin);
    QPointer<QWidget> item = plugin->itemWidget(QStringLiteral("nimbet"));
    QPointer<QWidget> tips = plugin->itemTipsWidget(QStringLiteral("nimbet"));
    // The timer is a child of the plug-in and so dies with it at once, which stops further ticks,
    // while the two widgets wait for their deferred deletion.
    QPointer<QTimer> timer = host->instance()->findChild<QTimer *>();
    host->destroyPlugin();
    QVERIFY(timer.isNull());
    // The dock may still hold the widgets in this event-loop pass.
    QVERIFY(!item.isNull());
    QVERIFY(!tips.isNull());
    // Stands in for the dock's next event-loop pass, in which the deferred deletions are carried
    // out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(item.isNull());
    QVERIFY(tips.isNull());
}

void TestDockLoad::secondInitChangesNothing()
{
    storeValue(QStringLiteral("updateIntervalSpinBox"), 200);
    PluginsItemInterface *plugin = loadAndInit();
    QVERIFY(plugin);
    const QPointer<QWidget> item = plugin->itemWidget(QStringLiteral("nimbet"));
    const QPointer<QWidget> tips = plugin->itemTipsWidget(QStringLiteral("nimbet"));
    plugin->init(host.get());
    QCOMPARE(plugin->itemWidget(QStringLiteral("nimbet")), item.data());
    QCOMPARE(plugin->itemTipsWidget(QStringLiteral("nimbet")), tips.data());
    QCOMPARE(host->count(QStringLiteral("itemAdded")), 1);
    QCOMPARE(host->instance()->findChildren<QTimer *>().size(), 1);

    // One update per timeout: two timer connections used to give ten in a
    // second at 200 ms.
    host->calls.clear();
    QTest::qWait(1050);
    const int updates = host->count(QStringLiteral("itemUpdate"));
    QVERIFY2(updates >= 3 && updates <= 6, qPrintable(QString::number(updates)));
}

void TestDockLoad::settingsSyncedFromElsewhere()
{
    // The dock calls pluginSettingsChanged after its daemon synced the
    // settings; they apply at once, as after an accepted settings dialog.
    PluginsItemInterface *plugin = loadAndInit();
    QVERIFY(plugin);
    QVERIFY(tick());
    QTimer *timer = host->instance()->findChild<QTimer *>();
    QCOMPARE(timer->interval(), 1000);

    storeValue(QStringLiteral("fontSizeSpinBox"), 12);
    storeValue(QStringLiteral("updateIntervalSpinBox"), 250);
    // Synced values are outside input like any other stored value.
    storeValue(QStringLiteral("wordSpacingSpinBox"), 2147483647);
    host->calls.clear();
    plugin->pluginSettingsChanged();
    QCOMPARE(timer->interval(), 250);
    QVERIFY(timer->isActive());
    // Nothing is written back.
    QCOMPARE(host->count(QStringLiteral("saveValue")), 0);

    QVERIFY(tick());
    QWidget *item = plugin->itemWidget(QStringLiteral("nimbet"));
    const int dpi = int(QGuiApplication::primaryScreen()->logicalDotsPerInch());
    const QList<QLabel *> labels = item->findChildren<QLabel *>();
    QCOMPARE(labels.size(), 2);
    for (QLabel *label : labels)
        QCOMPARE(label->font().pixelSize(), dpi * 12 / 72);
    QCOMPARE(itemDirection(plugin), QBoxLayout::LeftToRight);
    QCOMPARE(item->layout()->spacing(), 50);

    // A sync that leaves the interval as it was does not restart the timer.
    QTest::qWait(100);
    const int remaining = timer->remainingTime();
    plugin->pluginSettingsChanged();
    QVERIFY(timer->remainingTime() <= remaining);
}

// The plug-in creates widgets, so the test needs the full application object that this macro sets
// up; it is also the qApp whose Position property the tests set.
QTEST_MAIN(TestDockLoad)
#include "tst_dockload.moc"
