// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The dock's shared "pluginSettings" key as other programs may leave it. Each
// row: the plug-in starts, stores its settings and switches itself off and on;
// nothing crashes or hangs, a key that does not hold a JSON object is never
// rewritten (the values go to the dock's own store), and no other plug-in's
// member is lost or changed.
#include "dockkey.h"
#include "nimbetplugin.h"
#include "recordingproxy.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

QString nested(int depth)
{
    return QString(depth, QLatin1Char('[')) + QString(depth, QLatin1Char(']'));
}

// A thousand members of a little over 1000 characters each, so the text slightly exceeds a million
// characters.
QString bigDocument()
{
    QJsonObject root;
    const QString filler(1000, QLatin1Char('x'));
    for (int i = 0; i < 1000; ++i)
        root.insert(QStringLiteral("plugin-%1").arg(i),
                    QJsonObject { { QStringLiteral("v"), filler } });
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}
} // namespace

class TestHostileStore : public QObject
{
    Q_OBJECT

private slots:
    void sharedKey_data();
    void sharedKey();
};

void TestHostileStore::sharedKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isObject");

    QTest::newRow("not JSON") << QStringLiteral("nimbet=1;") << false;
    QTest::newRow("JSON array") << QStringLiteral(R"([{"nimbet":{}}])") << false;
    QTest::newRow("JSON number") << QStringLiteral("3.5") << false;
    QTest::newRow("JSON string") << QStringLiteral(R"("{}")") << false;
    QTest::newRow("other plug-in's integer beyond a double")
        << QStringLiteral(R"({"other":{"id":7777777777777777771}})") << true;
    // Not strict JSON, but Qt's parser reads these, as the dock and the other
    // plug-ins do: they stay the store.
    QTest::newRow("Qt's own syntax: no integer part")
        << QStringLiteral(R"({"other":{"id":.5}})") << true;
    QTest::newRow("Qt's own syntax: raw tab, unknown escape, empty fraction")
        << QStringLiteral("{\"other\":{\"s\":\"a\tb\\q\",\"n\":1.}}") << true;
    QTest::newRow("own member repeats a name inside")
        << QStringLiteral(R"({"nimbet":{"fontSizeSpinBox":6,"fontSizeSpinBox":{"x":[1]}}})")
        << true;
    // Qt's parser refuses these too.
    QTest::newRow("number beyond a double") << QStringLiteral(R"({"other":{"id":1e400}})") << false;
    QTest::newRow("leading zero") << QStringLiteral(R"({"other":{"id":01}})") << false;
    QTest::newRow("nested deeper than the parser allows") << nested(5000) << false;
    QTest::newRow("deeply nested other member")
        << QStringLiteral(R"({"other":%1})").arg(nested(500)) << true;
    QTest::newRow("own member is a number")
        << QStringLiteral(R"({"nimbet":5,"o":{"k":1}})") << true;
    QTest::newRow("own member is an array") << QStringLiteral(R"({"nimbet":[1],"o":null})") << true;
    QTest::newRow("1 MB of other plug-ins") << bigDocument() << true;
}

void TestHostileStore::sharedKey()
{
    QFETCH(QString, text);
    QFETCH(bool, isObject);
    DockKey gsettings;
    gsettings.setText(text);
    const QString before = gsettings.text();
    QCOMPARE(before, text);

    RecordingProxy dock;
    QElapsedTimer clock;
    clock.start();
    {
        NimbetPlugin plugin;
        plugin.init(&dock);
        Settings map;
        plugin.readConfig(&map);
        QCOMPARE(map.size(), 39);
        plugin.writeConfig(&map);
        plugin.pluginStateSwitched();
        plugin.pluginStateSwitched();
        QCOMPARE(plugin.pluginIsDisable(), false);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(clock.elapsed() < 20000, "store operations took too long");

    const QString after = gsettings.text();
    if (!isObject) {
        QCOMPARE(after, before);
        QCOMPARE(dock.count(QStringLiteral("saveValue")), 39 + 2);
        QCOMPARE(dock.store.value(QStringLiteral("enable")), QVariant(true));
        return;
    }
    QCOMPARE(dock.count(QStringLiteral("saveValue")), 0);
    const QJsonObject oldRoot = QJsonDocument::fromJson(before.toUtf8()).object();
    const QJsonObject newRoot = QJsonDocument::fromJson(after.toUtf8()).object();
    QCOMPARE(newRoot.size(),
             oldRoot.contains(QStringLiteral("nimbet")) ? oldRoot.size() : oldRoot.size() + 1);
    for (auto it = oldRoot.begin(); it != oldRoot.end(); ++it) {
        if (it.key() != QLatin1String("nimbet"))
            QVERIFY2(newRoot.value(it.key()) == it.value(), qPrintable(it.key()));
    }
    const QJsonObject own = newRoot.value(QStringLiteral("nimbet")).toObject();
    QCOMPARE(own.size(), 40);
    QCOMPARE(own.value(QStringLiteral("enable")), QJsonValue(true));
}

QTEST_MAIN(TestHostileStore)
#include "tst_hostilestore.moc"
