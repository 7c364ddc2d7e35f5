// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Without a usable dock GSettings schema every store call reaches the dock's
// own store, and the plug-in still starts with its defaults. Run once without
// the schema and once with each schema the store must not open (no
// "plugin-settings" key, a key that is not text, no fixed path), on which GLib
// would abort the whole dock if it were opened.
#include "dockkey.h"
#include "nimbetplugin.h"
#include "recordingproxy.h"
#include "widgetplugin.h"

#include <QtTest>

class TestStoreFallback : public QObject
{
    Q_OBJECT

private slots:
    void everyStoreCallReachesTheDock();
    void pluginStartsWithDefaults();
    void writeConfigSavesEachEntry();
};

void TestStoreFallback::everyStoreCallReachesTheDock()
{
    const QByteArray variant = qgetenv("NIMBET_DOCK_SCHEMA");
    QVERIFY(!variant.isEmpty());
    QCOMPARE(DockKey::schemaInstalled(), variant != "absent");
    RecordingProxy dock;
    NimbetPlugin plugin;
    WidgetPlugin store(&dock);

    store.saveValue(&plugin, QStringLiteral("a"), 1);
    QCOMPARE(store.getValue(&plugin, QStringLiteral("a"), 0), QVariant(1));
    QCOMPARE(store.getValue(&plugin, QStringLiteral("b"), 9), QVariant(9));
    store.removeValue(&plugin, { QStringLiteral("a") });
    QCOMPARE(dock.calls,
             QStringList({ "saveValue a", "getValue a", "getValue b", "removeValue a" }));
    QVERIFY(dock.store.isEmpty());
}

void TestStoreFallback::pluginStartsWithDefaults()
{
    RecordingProxy dock;
    dock.store.insert(QStringLiteral("fontSizeSpinBox"), 11);
    {
        NimbetPlugin plugin;
        plugin.init(&dock);
        Settings map;
        plugin.readConfig(&map);
        QCOMPARE(map.value(QStringLiteral("fontSizeSpinBox")), QVariant(11));
        QCOMPARE(map.value(QStringLiteral("memHeightSpinBox")), QVariant(28));
        QCOMPARE(dock.count(QStringLiteral("itemAdded nimbet")), 1);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestStoreFallback::writeConfigSavesEachEntry()
{
    // The dock's own store has no batch: one saveValue per entry, in key order.
    RecordingProxy dock;
    {
        NimbetPlugin plugin;
        plugin.init(&dock);
        Settings map;
        plugin.readConfig(&map);
        map.insert(QStringLiteral("aaExtra"), 1);
        dock.calls.clear();
        plugin.writeConfig(&map);
        QStringList expected;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            expected << QStringLiteral("saveValue ") + it.key();
        QCOMPARE(expected.size(), 40);
        QCOMPARE(dock.calls, expected);
        QCOMPARE(dock.store.value(QStringLiteral("netUpWidget")),
                 map.value(QStringLiteral("netUpWidget")));

        Settings empty;
        dock.calls.clear();
        plugin.writeConfig(&empty);
        QVERIFY(dock.calls.isEmpty());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TestStoreFallback)
#include "tst_storefallback.moc"
