// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The deepin 23 dock's plug-in loader, built from the dock's sources, given a
// plug-in folder that holds the module of the deepin 23 package (api 1.2.2):
// it takes it through its adapter for plug-ins of the older interface, without
// a notification, and the one item it gets is driven through that adapter the
// way the dock's frame drives it. The plug-in keeps its values in the dock's
// own store here, as on a deepin 23 desktop without the older dock's schema.
#include "dock6fixture.h"
#include "dockplugincontroller.h"
#include "docksettings.h"
#include "pluginadapter.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPluginLoader>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

const QString itemKey = QStringLiteral("nimbet");

QJsonObject storedSettings()
{
    return QJsonDocument::fromJson(DockSettings::instance()->getPluginSettings().toUtf8())
        .object()
        .value(itemKey)
        .toObject();
}

QWidget *visibleTopLevel(const char *className)
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible() && window->inherits(className))
            return window;
    }
    return nullptr;
}

} // namespace

class TestDock6Takes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void takesItThroughTheAdapter();
    void inTheQuickPanelUntilPinned();
    void oneItemOncePinned();
    void itemWidget();
    void updatesOnItsTimer();
    void tooltip();
    void contextMenu();
    void menuCommands_data();
    void menuCommands();
    void acceptedSettingsGoToTheDockStore();
    void quickPanelIconLeavesTheItemFree();
    void followsTheDockEdge();
    void switchedOffAndOnThroughTheDock();
    void deletedWithTheDock();

private:
    bool waitForTicks(int ticks);
    int updates() const { return frame.count(QStringLiteral("itemUpdate"), plugin, itemKey); }

    NotificationStandIn notifications;
    FrameProxy frame;
    std::unique_ptr<DockPluginController> controller;
    QList<QPair<PluginsItemInterface *, QString>> inserted;
    int loadFinished = 0;
    PluginsItemInterface *plugin = nullptr;
    // The module's own plug-in object, behind the adapter.
    QPointer<QObject> pluginObject;
    // Where the frame puts the item's widget on the dock.
    QWidget dockBar;
};

void TestDock6Takes::initTestCase()
{
    LoaderLog::install();
    const QString file = moduleFolder() + QStringLiteral("/libnimbet.so");
    QVERIFY2(QFileInfo::exists(file), qPrintable(file));
    QVERIFY(notifications.publish());
    QVERIFY2(DockSettings::instance()->getPluginSettings() == QLatin1String("{}"),
             "the dock's own configuration is not there");
    // A user's interval, already in the dock's store when the dock starts.
    DockSettings::instance()->setPluginSettings(
        QStringLiteral(R"({"nimbet":{"updateIntervalSpinBox":200}})"));

    qApp->setProperty(PROP_POSITION, QVariant::fromValue(Dock::Bottom));
    qApp->setProperty(PROP_DISPLAY_MODE, QVariant::fromValue(Dock::Efficient));
    controller.reset(new DockPluginController(&frame));
    connect(controller.get(), &DockPluginController::pluginInserted, this,
            [this](PluginsItemInterface *item, const QString &key) {
                inserted.append({ item, key });
            });
    connect(controller.get(), &DockPluginController::pluginLoadFinished, this,
            [this] { ++loadFinished; });
    controller->startLoadPlugin({ moduleFolder() });
    // The loader holds init back until a service the metadata names is on the
    // bus; nothing of the kind runs here.
    QVERIFY2(QTest::qWaitFor([this] { return loadFinished > 0; }, 10000),
             LoaderLog::contains(QStringLiteral("daemon has not started"))
                 ? "the loader waits for a session service before it inits the plug-in"
                 : "the loader did not init the plug-in");
    QCOMPARE(loadFinished, 1);

    QCOMPARE(controller->plugins().size(), 1);
    plugin = controller->plugins().first();
    pluginObject = QPluginLoader(file).instance();
    QVERIFY(pluginObject);
    dockBar.setLayout(new QHBoxLayout);
    dockBar.show();
}

void TestDock6Takes::cleanupTestCase()
{
    controller.reset();
}

bool TestDock6Takes::waitForTicks(int ticks)
{
    const int target = updates() + ticks;
    // Generous: at 200 ms a tick, these ticks take a fraction of this.
    return QTest::qWaitFor([&] { return updates() >= target; }, 10000);
}

void TestDock6Takes::takesItThroughTheAdapter()
{
    QVERIFY(notifications.shown.isEmpty());
    QVERIFY(!LoaderLog::contains(QStringLiteral("plugin api version not matched")));
    QVERIFY(!LoaderLog::contains(QStringLiteral("load plugin failed")));

    QVERIFY(dynamic_cast<PluginAdapter *>(plugin));
    QCOMPARE(plugin->pluginName(), itemKey);
    QCOMPARE(plugin->pluginDisplayName(), QStringLiteral("监视器"));
    QCOMPARE(controller->metaData(plugin),
             QJsonObject({ { QStringLiteral("api"), QStringLiteral("1.2.2") } }));
    // The dock sizes the item by its widget, as the deepin 20 dock does above
    // api 1.2.2.
    QCOMPARE(plugin->pluginSizePolicy(), PluginsItemInterface::Custom);
    QCOMPARE(plugin->type(), PluginsItemInterface::Normal);
    QCOMPARE(plugin->itemCommand(itemKey), QString());
    QVERIFY(!plugin->itemPopupApplet(itemKey));
    // It reads its interval from the dock's store.
    QTimer *timer = pluginObject->findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 200);
}

// An item of the older interface is a quick plug-in on this dock: the frame
// shows it in the quick panel, and on the dock bar once the user pins it.
void TestDock6Takes::inTheQuickPanelUntilPinned()
{
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.first().first, plugin);
    QCOMPARE(inserted.first().second, itemKey);
    QVERIFY(plugin->flags().testFlag(PluginFlag::Type_Common));
    QVERIFY(plugin->flags().testFlag(PluginFlag::Attribute_CanDrag));
    QVERIFY(controller->pluginsInSetting().contains(plugin));
    QCOMPARE(frame.count(QStringLiteral("itemAdded")), 0);
}

void TestDock6Takes::oneItemOncePinned()
{
    DockSettings::instance()->setQuickPlugin(itemKey);
    QTRY_COMPARE(frame.count(QStringLiteral("itemAdded")), 1);
    QCOMPARE(frame.count(QStringLiteral("itemAdded"), plugin, itemKey), 1);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(frame.count(QStringLiteral("itemRemoved")), 0);
    QCOMPARE(controller->currentPlugins(), QList<PluginsItemInterface *>({ plugin }));
}

void TestDock6Takes::itemWidget()
{
    QWidget *item = plugin->itemWidget(itemKey);
    QVERIFY(item);
    QVERIFY(!plugin->itemWidget(QStringLiteral("quick_item_key")));
    dockBar.layout()->addWidget(item);
    item->show();
    QVERIFY(item->isVisible());
    QCOMPARE(item->accessibleName(), QStringLiteral("Nimbet"));
}

void TestDock6Takes::updatesOnItsTimer()
{
    QWidget *item = plugin->itemWidget(itemKey);
    QVERIFY(waitForTicks(3));
    // Every tick reaches the frame through the loader as the adapter's item.
    QCOMPARE(frame.count(QStringLiteral("itemUpdate")), updates());
    QVERIFY(!item->sizeHint().isEmpty());
    const QString figures = item->accessibleDescription();
    QVERIFY2(figures.startsWith(QLatin1String("CPU "))
                 && figures.contains(QLatin1String("memory ")),
             qPrintable(figures));
}

void TestDock6Takes::tooltip()
{
    QWidget *tips = plugin->itemTipsWidget(itemKey);
    QVERIFY(tips);
    QVERIFY(tips != plugin->itemWidget(itemKey));
    QVERIFY(!plugin->itemTipsWidget(QStringLiteral("other")));
    const QStringList lines = tips->accessibleDescription().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 5);
    const QStringList captions { QStringLiteral("CPU:"), QStringLiteral("MEM:"),
                                 QStringLiteral("SWAP:"), QStringLiteral("UP:"),
                                 QStringLiteral("DOWN:") };
    for (int line = 0; line < captions.size(); ++line)
        QVERIFY2(lines.at(line).startsWith(captions.at(line)), qPrintable(lines.at(line)));
}

// Read as the frame reads it for the item's menu.
void TestDock6Takes::contextMenu()
{
    const QString json = plugin->itemContextMenu(itemKey);
    const QJsonDocument document = QJsonDocument::fromJson(json.toLocal8Bit().data());
    QVERIFY(!document.isNull());
    const QJsonArray items = document.object().value(QStringLiteral("items")).toArray();
    QStringList menu;
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        QVERIFY(item.value(QStringLiteral("isActive")).toBool());
        QVERIFY(!item.value(QStringLiteral("isCheckable")).toBool());
        menu << item.value(QStringLiteral("itemId")).toString() + QLatin1Char('=')
                + item.value(QStringLiteral("itemText")).toString();
    }
    QCOMPARE(menu,
             QStringList({ QStringLiteral("refresh=刷新"), QStringLiteral("open=打开系统监视器"),
                           QStringLiteral("setting=设置"), QStringLiteral("about=关于") }));
}

void TestDock6Takes::menuCommands_data()
{
    QTest::addColumn<QString>("menuId");
    QTest::addColumn<int>("updates");
    QTest::addColumn<QByteArray>("window");
    QTest::newRow("refresh") << QStringLiteral("refresh") << 1 << QByteArray();
    QTest::newRow("settings") << QStringLiteral("setting") << 0
                              << QByteArray("pluginSettingDialog");
    QTest::newRow("about") << QStringLiteral("about") << 0 << QByteArray("AboutDialog");
}

// Clicked as the frame invokes a menu entry that cannot be checked.
void TestDock6Takes::menuCommands()
{
    QFETCH(QString, menuId);
    QFETCH(int, updates);
    QFETCH(QByteArray, window);
    const int before = this->updates();
    plugin->invokedMenuItem(itemKey, menuId, true);
    QCOMPARE(this->updates() - before, updates);
    if (window.isEmpty())
        return;
    QWidget *shown = visibleTopLevel(window.constData());
    QVERIFY2(shown, window.constData());
    shown->close();
}

void TestDock6Takes::acceptedSettingsGoToTheDockStore()
{
    QCOMPARE(storedSettings().keys(), QStringList({ QStringLiteral("updateIntervalSpinBox") }));
    plugin->invokedMenuItem(itemKey, QStringLiteral("setting"), true);
    auto *dialog = qobject_cast<QDialog *>(visibleTopLevel("pluginSettingDialog"));
    QVERIFY(dialog);
    dialog->accept();
    const QJsonObject stored = storedSettings();
    QCOMPARE(stored.value(QStringLiteral("updateIntervalSpinBox")).toInt(), 200);
    QCOMPARE(stored.value(QStringLiteral("cpuDiyWordLineEdit")).toString(), QStringLiteral("CPU:"));
    QVERIFY(stored.contains(QStringLiteral("chartModeCheckBox")));
    QCOMPARE(stored.value(QStringLiteral("chartModeCheckBox")).toVariant().toInt(), 0);
}

// The quick panel shows the item as a small picture of its widget, taken at a
// fixed size; the item must not stay fixed at a size on the dock bar.
void TestDock6Takes::quickPanelIconLeavesTheItemFree()
{
    QWidget *item = plugin->itemWidget(itemKey);
    QVERIFY(!plugin->icon(DockPart::QuickPanel).isNull());
    QCOMPARE(item->minimumSize(), item->maximumSize());
    QVERIFY(waitForTicks(1));
    QCOMPARE(item->minimumSize(), QSize(0, 0));
    QCOMPARE(item->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void TestDock6Takes::followsTheDockEdge()
{
    auto direction = [this] {
        auto *layout = qobject_cast<QBoxLayout *>(plugin->itemWidget(itemKey)->layout());
        return layout ? int(layout->direction()) : -1;
    };
    QCOMPARE(direction(), int(QBoxLayout::LeftToRight));
    // The frame moves the dock by setting the application's property; the
    // loader hands the edge on to every plug-in.
    qApp->setProperty(PROP_POSITION, QVariant::fromValue(Dock::Left));
    QVERIFY(waitForTicks(1));
    QCOMPARE(direction(), int(QBoxLayout::TopToBottom));
}

// As the dock's D-Bus interface switches a plug-in that may be switched off;
// its sort key and container answers order and place the item meanwhile.
void TestDock6Takes::switchedOffAndOnThroughTheDock()
{
    QCOMPARE(plugin->itemSortKey(itemKey), 1);
    QVERIFY(!plugin->itemAllowContainer(itemKey));
    QVERIFY(!plugin->itemIsInContainer(itemKey));
    QVERIFY(plugin->pluginIsAllowDisable());
    QVERIFY(!plugin->pluginIsDisable());

    plugin->pluginStateSwitched();
    QVERIFY(plugin->pluginIsDisable());
    QCOMPARE(storedSettings().value(QStringLiteral("enable")), QJsonValue(false));
    QCOMPARE(frame.count(QStringLiteral("itemRemoved"), plugin, itemKey), 1);
    QVERIFY(controller->currentPlugins().isEmpty());

    plugin->pluginStateSwitched();
    QVERIFY(!plugin->pluginIsDisable());
    QCOMPARE(storedSettings().value(QStringLiteral("enable")), QJsonValue(true));
    QCOMPARE(frame.count(QStringLiteral("itemAdded"), plugin, itemKey), 2);
    QCOMPARE(frame.count(QStringLiteral("itemRemoved")), 1);
    QCOMPARE(controller->currentPlugins(), QList<PluginsItemInterface *>({ plugin }));
}

// The loader deletes its plug-ins, through the adapter, when the dock ends.
void TestDock6Takes::deletedWithTheDock()
{
    QPointer<QWidget> item = plugin->itemWidget(itemKey);
    QPointer<QWidget> tips = plugin->itemTipsWidget(itemKey);
    QVERIFY(item && tips);
    controller.reset();
    plugin = nullptr;
    QVERIFY(!pluginObject);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!item);
    QVERIFY(!tips);
}

QTEST_MAIN(TestDock6Takes)
#include "tst_dock6takes.moc"
