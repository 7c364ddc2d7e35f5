// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The item and its tooltip as assistive tools see them through Qt's
// accessibility bridge, after ticks on laid-out counter files: their names,
// the live figures in their descriptions, and a change notification only
// when a figure changed. Each label and chart inside the item has a name of
// its own, given before anything asks about it.
#include "mainwidget.h"
#include "namelessprobe.h"
#include "nimbetplugin.h"
#include "procroot.h"
#include "recordingproxy.h"
#include "tipswidget.h"

#include <private/qguiapplication_p.h>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLayout>
#include <QTimer>
#include <QtTest>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <memory>

namespace {

const QString item = QStringLiteral("nimbet");

// The description notifications sent, per widget.
QHash<QObject *, int> descriptionEvents;

void recordEvent(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::DescriptionChanged)
        ++descriptionEvents[event->object()];
}

QString accessibleText(QWidget *widget, QAccessible::Text kind)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(kind) : QStringLiteral("no accessible interface");
}

// What the deepin 20 dock installs before it loads any plug-in: a factory
// that claims every class called TipsWidget once "Dock::" is dropped from its
// name, with an interface of its own that tells a name of its making and no
// description.
class DockTipsAccessible : public QAccessibleWidget
{
public:
    explicit DockTipsAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::StaticText)
    { }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? QStringLiteral("Label_tips") : QString();
    }
};

QAccessibleInterface *dockFactory(const QString &className, QObject *object)
{
    if (QString(className).remove(QStringLiteral("Dock::")) == QLatin1String("TipsWidget") && object
        && object->isWidgetType())
        return new DockTipsAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

// Counters that advance by the same amounts on every tick from the second
// on: 30 of 100 jiffies busy, 1229 bytes sent and 3481 received per second.
QByteArray stat(int tick)
{
    return ProcRoot::stat(1000 + 30 * tick, 0, 0, 9000 + 70 * tick);
}

QByteArray netDev(int tick)
{
    return ProcRoot::netDev(500000 + 3481 * tick, 200000 + 1229 * tick);
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void itemAndTooltip_data();
    void itemAndTooltip();
    void partsAreNamed_data();
    void partsAreNamed();
};

void TestAccessibility::initTestCase()
{
    // As when a screen reader runs: Qt sends accessibility events only then.
    QPlatformAccessibility *accessibility
        = QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(accessibility);
    accessibility->setActive(true);
    QVERIFY(QAccessible::isActive());
    QAccessible::installUpdateHandler(recordEvent);
    // Before any tooltip exists, as in the dock.
    QAccessible::installFactory(dockFactory);
}

void TestAccessibility::cleanupTestCase()
{
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::removeFactory(dockFactory);
}

void TestAccessibility::itemAndTooltip_data()
{
    QTest::addColumn<int>("chartMode");
    QTest::newRow("text mode") << 0;
    QTest::newRow("chart mode") << 1;
}

void TestAccessibility::itemAndTooltip()
{
    QFETCH(int, chartMode);
    ProcRoot root;
    RecordingProxy dock;
    dock.store.insert(QStringLiteral("chartModeCheckBox"), chartMode);
    NimbetPlugin plugin;
    plugin.setProcRoot(root.path());
    plugin.init(&dock);
    plugin.findChild<QTimer *>()->stop();
    QWidget *itemWidget = plugin.itemWidget(item);
    auto *tips = qobject_cast<Dock::TipsWidget *>(plugin.itemTipsWidget(item));
    QVERIFY(itemWidget && tips);
    tips->show();
    QCOMPARE(accessibleText(itemWidget, QAccessible::Name), QStringLiteral("Nimbet"));
    QCOMPARE(accessibleText(tips, QAccessible::Name), QStringLiteral("Nimbet"));
    // Read as a tooltip, through Qt's interface, not the dock's.
    QAccessibleInterface *tipsInterface = QAccessible::queryAccessibleInterface(tips);
    QVERIFY(tipsInterface);
    QCOMPARE(tipsInterface->role(), QAccessible::ToolTip);
    // Nothing to read before the first sample.
    QCOMPARE(accessibleText(itemWidget, QAccessible::Description), QString());

    const auto tick = [&](int n) {
        QVERIFY(root.write(QStringLiteral("stat"), stat(n)));
        QVERIFY(root.write(QStringLiteral("meminfo"),
                           ProcRoot::meminfo(1000000, 650000, 500000, 500000)));
        QVERIFY(root.write(QStringLiteral("net/dev"), netDev(n)));
        QMetaObject::invokeMethod(&plugin, "refreshInfo", Qt::DirectConnection);
    };
    descriptionEvents.clear();
    tick(0);
    // Since boot, and no rates before a previous reading.
    QCOMPARE(accessibleText(itemWidget, QAccessible::Description),
             QStringLiteral("CPU 10%, memory 35%, upload 0K/s, download 0K/s"));
    tick(1);
    const QString live = QStringLiteral("CPU 30%, memory 35%, upload 1.2K/s, download 3.4K/s");
    QCOMPARE(accessibleText(itemWidget, QAccessible::Description), live);
    // The tooltip's description is its text as shown.
    QCOMPARE(tips->textList().value(0), QStringLiteral("CPU:  30% "));
    QCOMPARE(accessibleText(tips, QAccessible::Description), tips->textList().join('\n'));
    QCOMPARE(descriptionEvents.value(itemWidget), 2);
    QCOMPARE(descriptionEvents.value(tips), 2);

    // The same figures once more: the item's description stays and nobody
    // is notified. The tooltip's totals have moved on.
    tick(2);
    QCOMPARE(accessibleText(itemWidget, QAccessible::Description), live);
    QCOMPARE(descriptionEvents.value(itemWidget), 2);
    QCOMPARE(descriptionEvents.value(tips), 3);
    QCOMPARE(accessibleText(tips, QAccessible::Description), tips->textList().join('\n'));

    // Counters that stood still: no load and no traffic.
    QMetaObject::invokeMethod(&plugin, "refreshInfo", Qt::DirectConnection);
    QCOMPARE(accessibleText(itemWidget, QAccessible::Description),
             QStringLiteral("CPU 0%, memory 35%, upload 0K/s, download 0K/s"));
    QCOMPARE(descriptionEvents.value(itemWidget), 3);
    QCOMPARE(descriptionEvents.value(tips), 4);

    // A hidden tooltip is not rebuilt, nor described anew, until the dock
    // asks for it.
    tips->hide();
    tick(4);
    QCOMPARE(descriptionEvents.value(tips), 4);
    plugin.itemTipsWidget(item);
    QCOMPARE(descriptionEvents.value(tips), 5);
    // Asked again with nothing new, it says nothing new.
    plugin.itemTipsWidget(item);
    QCOMPARE(descriptionEvents.value(tips), 5);
    QCOMPARE(accessibleText(tips, QAccessible::Description), tips->textList().join('\n'));
}

void TestAccessibility::partsAreNamed_data()
{
    // Settings applied one after the other, each over the ones before, and
    // the names of the item's
    // parts after the last, in the order they are laid out.
    QTest::addColumn<QList<Settings>>("steps");
    QTest::addColumn<QStringList>("names");
    const Settings text { { "chartModeCheckBox", 0 } };
    const Settings charts { { "chartModeCheckBox", 1 },
                            { "cpuChartCheckBox", 1 },
                            { "memChartCheckBox", 1 } };
    const Settings networkOnly { { "chartModeCheckBox", 1 },
                                 { "cpuChartCheckBox", 0 },
                                 { "memChartCheckBox", 0 } };
    const QStringList labels { "CPU and memory", "Network rates" };
    const QStringList allCharts { "CPU chart", "Memory chart", "Network chart" };
    QTest::newRow("text mode") << QList<Settings> { text } << labels;
    QTest::newRow("text mode, network rates only")
        << QList<Settings> { { { "chartModeCheckBox", 0 }, { "displayContentComboBox", 1 } } }
        << labels;
    QTest::newRow("chart mode") << QList<Settings> { charts } << allCharts;
    QTest::newRow("chart mode, network chart only")
        << QList<Settings> { networkOnly } << QStringList { "Network chart" };
    // Charts switched back on are made anew, and so are the labels after the
    // charts.
    QTest::newRow("network chart, then all charts")
        << QList<Settings> { networkOnly, charts } << allCharts;
    QTest::newRow("charts, then text") << QList<Settings> { charts, text } << labels;
    QTest::newRow("text, then charts") << QList<Settings> { text, charts } << allCharts;
}

void TestAccessibility::partsAreNamed()
{
    QFETCH(QList<Settings>, steps);
    QFETCH(QStringList, names);
    // Watching from before the first widget is made: the dock's accessibility
    // factory logs a warning for each part Qt asks about without a name.
    NamelessProbe probe;
    Settings settings;
    for (const NimbetPlugin::SettingItem &setting : NimbetPlugin::settingItems)
        settings.insert(setting.key, setting.defaultValue);
    Info info;
    info.cpuText = QStringLiteral(" 12%");
    info.memText = QStringLiteral(" 35%");
    info.upText = QStringLiteral("1.2K");
    info.downText = QStringLiteral("3.4K");
    MainWidget item(settings, Dock::Bottom);
    item.resize(200, 40); // empty until the first sample, and never exposed so
    item.show();
    QVERIFY(QTest::qWaitForWindowExposed(&item));
    for (const Settings &step : steps) {
        for (auto it = step.cbegin(); it != step.cend(); ++it)
            settings.insert(it.key(), it.value());
        item.updateData(info, Dock::Bottom, settings);
        QCoreApplication::processEvents();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QStringList shown;
    QList<QWidget *> parts;
    for (int i = 0; i < item.layout()->count(); ++i) {
        QWidget *part = item.layout()->itemAt(i)->widget();
        QVERIFY(part);
        parts << part;
        shown << part->accessibleName();
        // Shown parts were asked about, so the probe saw what the dock sees.
        if (part->isVisible())
            QVERIFY2(probe.asked(part), part->metaObject()->className());
    }
    QCOMPARE(shown, names);
    QCOMPARE(item.findChildren<QWidget *>().size(), parts.size());
    QCOMPARE(probe.askedWithoutName(parts << &item), QStringList());
    QCOMPARE(item.accessibleName(), QStringLiteral("Nimbet"));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
