// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The store against real GSettings (memory backend, test copy of the dock's
// schema): the shared "pluginSettings" document, the fallback to the dock's
// own store, and the settings' round trip through readConfig and writeConfig.
#include "dockkey.h"
#include "nimbetplugin.h"
#include "qt5or6.h"
#include "qtmayleak.h"
#include "recordingproxy.h"
#include "widgetplugin.h"

#include <QColor>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QtTest>

#include <limits>
#include <memory>

// Drives a WidgetPlugin store against a real settings key and a recording dock, and checks the
// text left in the key together with the calls the dock received. A fresh key object, plug-in and
// store are made before each test and torn down after it, so no test depends on another's
// document. The table-driven tests put a text in the key, make a store call and compare; the tests
// after them go through the plug-in's readConfig and writeConfig, once the plug-in's init has been
// given the dock. One question decides most expected results: if Qt reads the whole text as a JSON
// object, the key is the store, otherwise the text stays as it is and the call goes to the dock.
class TestWidgetPlugin : public QObject
{
    Q_OBJECT

private slots:
    // QtTest finds init and cleanup by name and runs them around each test function, and around
    // each row of a data-driven one. Under another name they would run once, as tests of their
    // own.
    void init();
    void cleanup();

    void forwardsItemCalls();
    // QtTest pairs a slot ending in _data with the test of the same name: it fills the table
    // first, then the test runs once per row.
    void saveValue_data();
    void saveValue();
    void getValue_data();
    void getValue();
    void removeValue_data();
    void removeValue();
    void otherMembersKeptVerbatim_data();
    void otherMembersKeptVerbatim();
    void writeConfigOneWrite();
    void readConfigFreshStore();
    void configRoundTrip();
    void writeConfigEmptyMap();
    void readConfigKeepsOtherEntries();
    void largeDocumentReadOnce();

private:
    // The key's text as stored, a leading byte order mark included.
    QString document() const { return gsettings->text(); }
    // Writes the key directly, past the store, the way another program sharing the document would.
    void setDocument(const QString &text) { gsettings->setText(text); }

    std::unique_ptr<DockKey> gsettings;
    // Held by value because the store is given its address: it has to stay in place for as long as
    // the store lives.
    RecordingProxy dock;
    std::unique_ptr<NimbetPlugin> plugin;
    std::unique_ptr<WidgetPlugin> store;
};

void TestWidgetPlugin::init()
{
    // Without the schema the store would turn to the dock for everything, and the checks on the
    // key's text would say nothing about it.
    QVERIFY(DockKey::schemaInstalled());
    gsettings.reset(new DockKey);
    // Assigning a new proxy empties the call log and the dock's values but keeps the object's
    // address, which is what the store gets below.
    dock = RecordingProxy();
    plugin.reset(new NimbetPlugin);
    store.reset(new WidgetPlugin(&dock));
}

void TestWidgetPlugin::cleanup()
{
    // The store goes first, while the dock and the plug-in it was used with still exist.
    store.reset();
    plugin.reset();
    // Objects queued with deleteLater wait for an event loop, and none runs between tests, so
    // their deletion is forced here. Otherwise leftovers of one test would live on into the next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // This is the key's own reset, reached through the arrow. With a dot it would be the smart
    // pointer's, which would drop the object and leave the stored text behind.
    gsettings->reset();
}

// Item calls have nothing to do with stored values: they must reach the dock in the order made,
// with the same item key and flag (logged as 1 or 0), and leave the document alone.
void TestWidgetPlugin::forwardsItemCalls()
{
    setDocument(QStringLiteral("{}"));
    store->itemAdded(plugin.get(), QStringLiteral("nimbet"));
    store->itemUpdate(plugin.get(), QStringLiteral("nimbet"));
    store->itemRemoved(plugin.get(), QStringLiteral("nimbet"));
    store->requestWindowAutoHide(plugin.get(), QStringLiteral("nimbet"), true);
    store->requestRefreshWindowVisible(plugin.get(), QStringLiteral("nimbet"));
    store->requestSetAppletVisible(plugin.get(), QStringLiteral("nimbet"), false);
    QCOMPARE(dock.calls,
             QStringList({ "itemAdded nimbet", "itemUpdate nimbet", "itemRemoved nimbet",
                           "requestWindowAutoHide nimbet 1", "requestRefreshWindowVisible nimbet",
                           "requestSetAppletVisible nimbet 0" }));
    QCOMPARE(document(), QStringLiteral("{}"));
}

// Each row gives the text before, the name and value saved, the text after, and whether the dock
// gets the call instead. Where it does, the text after equals the text before.
void TestWidgetPlugin::saveValue_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("toDock");

    QTest::newRow("empty object") << "{}"
                                  << "fontSizeSpinBox" << QVariant(12)
                                  << R"({"nimbet":{"fontSizeSpinBox":12}})" << false;
    // A missing member is added behind the last one, with a comma, and the text in front of it is
    // not reformatted.
    QTest::newRow("other plug-in kept")
        << R"({"datetime":{"24h":true,"list":[1,2]}})"
        << "fontSizeSpinBox" << QVariant(12)
        << R"({"datetime":{"24h":true,"list":[1,2]},"nimbet":{"fontSizeSpinBox":12}})" << false;
    QTest::newRow("replaces own value") << R"({"nimbet":{"a":1,"fontSizeSpinBox":9}})"
                                        << "fontSizeSpinBox" << QVariant(12)
                                        << R"({"nimbet":{"a":1,"fontSizeSpinBox":12}})" << false;
    // An array has no names to keep, so the whole member is replaced by an object holding just the
    // saved value.
    QTest::newRow("own member not an object")
        << R"({"nimbet":[3]})"
        << "enable" << QVariant(false) << R"({"nimbet":{"enable":false}})" << false;
    // In an empty object the member goes right behind the opening brace without a comma, so the
    // space that stood between the braces ends up after it.
    QTest::newRow("text, compact UTF-8, outer spaces kept")
        << " { } "
        << "cpuDiyWordLineEdit" << QVariant(QStringLiteral("处理器 ▴"))
        << R"( {"nimbet":{"cpuDiyWordLineEdit":"处理器 ▴"} } )" << false;
    QTest::newRow("double") << "{}"
                            << "x" << QVariant(2.5) << R"({"nimbet":{"x":2.5}})" << false;

    // A key that does not hold a JSON object is never rewritten.
    QTest::newRow("empty text") << ""
                                << "fontSizeSpinBox" << QVariant(12) << "" << true;
    // Valid JSON is not enough: an array at the top has no place for a named member, and replacing
    // it would destroy what another program stored.
    QTest::newRow("JSON array") << "[]"
                                << "fontSizeSpinBox" << QVariant(12) << "[]" << true;
    QTest::newRow("JSON number") << "42"
                                 << "fontSizeSpinBox" << QVariant(12) << "42" << true;
    QTest::newRow("not JSON") << "{nimbet:1}"
                              << "fontSizeSpinBox" << QVariant(12) << "{nimbet:1}" << true;
    QTest::newRow("truncated") << R"({"a":{)"
                               << "enable" << QVariant(true) << R"({"a":{)" << true;
    // Not JSON, but Qt's parser takes these, as the dock and other plug-ins
    // read the document with it: the document stays the store, every byte
    // of the other members as it was.
    QTest::newRow("number without integer part")
        << R"({"x":.5})"
        << "enable" << QVariant(true) << R"({"x":.5,"nimbet":{"enable":true}})" << false;
    QTest::newRow("number with empty fraction")
        << R"({"x":[1.,-.5e1]})"
        << "enable" << QVariant(true) << R"({"x":[1.,-.5e1],"nimbet":{"enable":true}})" << false;
    QTest::newRow("unknown escape")
        << R"({"x":"\q"})"
        << "enable" << QVariant(true) << R"({"x":"\q","nimbet":{"enable":true}})" << false;
    QTest::newRow("raw control character")
        << "{\"x\":\"\t\"}"
        << "enable" << QVariant(true) << "{\"x\":\"\t\",\"nimbet\":{\"enable\":true}}" << false;
    // Nimbet's own member is read as Qt reads it and written back by Qt.
    QTest::newRow("own member with Qt's own syntax")
        << "{\"nimbet\":{\"a\":\"\\q\",\"b\":1.,\"c\":\"\t\"}}"
        << "enable" << QVariant(true) << R"({"nimbet":{"a":"q","b":1,"c":"\t","enable":true}})"
        << false;
    QTest::newRow("own member with repeated names")
        << R"({"nimbet":{"a":{"k":[1]},"a":{"k":[2]}}})"
        << "enable" << QVariant(true) << R"({"nimbet":{"a":{"k":[2]},"enable":true}})" << false;
    // The last of two equal names wins at every depth: k is first {} and then 1, so 1 stays. The
    // two old values of enable both give way to the one saved.
    QTest::newRow("own member with repeated names, nested")
        << R"({"nimbet":{"a":[{"k":{},"k":1}],"enable":[],"enable":0}})"
        << "enable" << QVariant(true) << R"({"nimbet":{"a":[{"k":1}],"enable":true}})" << false;
    // The root object counts as a level too: 1023 arrays inside it make 1024, the deepest nesting
    // Qt reads.
    const QString deepest = QString(1023, QLatin1Char('[')) + QString(1023, QLatin1Char(']'));
    QTest::newRow("other's nesting as deep as Qt reads")
        << R"({"x":)" + deepest + "}"
        << "enable" << QVariant(true) << R"({"x":)" + deepest + R"(,"nimbet":{"enable":true}})"
        << false;
    // Beyond what Qt's parser reads, in any member: the dock and other
    // plug-ins cannot read the document either, so it is left alone.
    QTest::newRow("other's number beyond a double")
        << R"({"x":1e400})"
        << "enable" << QVariant(true) << R"({"x":1e400})" << true;
    // A number too small for a double is refused like one too large. It is not read as 0, so the
    // whole document counts as unreadable.
    QTest::newRow("other's number rounded to zero")
        << R"({"x":1e-400})"
        << "enable" << QVariant(true) << R"({"x":1e-400})" << true;
    // One array more than above, 1025 levels with the root object, and the document is no longer
    // read.
    const QString deeper = QString(1024, QLatin1Char('[')) + QString(1024, QLatin1Char(']'));
    QTest::newRow("other's nesting deeper than Qt reads")
        << R"({"x":)" + deeper + "}"
        << "enable" << QVariant(true) << R"({"x":)" + deeper + "}" << true;
    QTest::newRow("own number beyond a double")
        << R"({"nimbet":{"a":1e400}})"
        << "enable" << QVariant(true) << R"({"nimbet":{"a":1e400}})" << true;
    // A backslash before an ASCII letter passes, as in the \q row, but é takes two bytes in UTF-8
    // and Qt refuses the escape.
    QTest::newRow("escape before a non-ASCII character")
        << "{\"x\":\"\\é\"}"
        << "enable" << QVariant(true) << "{\"x\":\"\\é\"}" << true;
}

void TestWidgetPlugin::saveValue()
{
    QFETCH(QString, before);
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    QFETCH(QString, after);
    QFETCH(bool, toDock);
    setDocument(before);
    store->saveValue(plugin.get(), name, value);
    // The comparison is of plain text, not of parsed JSON, so a change in spacing, member order or
    // number spelling fails the row.
    QCOMPARE(document(), after);
    // The whole log is compared, so a value written to the key must not also be sent to the dock,
    // and a fallback must be exactly one call.
    QCOMPARE(dock.calls,
             toDock ? QStringList { QStringLiteral("saveValue ") + name } : QStringList());
    if (toDock)
        QCOMPARE(dock.store.value(name), value);
}

// The expected value tells where an answer came from. The test puts 5 in the dock's store and
// passes 7 as the default, so 5 means the dock was asked, 7 means the document was readable but
// lacked the name, and anything else was read from the document.
void TestWidgetPlugin::getValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<bool>("toDock");

    // Must equal the default that getValue passes to the store.
    const QVariant fallback(7);
    // Qt reports a JSON number without fraction as a 64-bit integer, one with
    // a fraction as a double; readers convert either with toInt.
    QTest::newRow("whole number") << R"({"nimbet":{"n":12}})"
                                  << "n" << QVariant(qlonglong(12)) << false;
    QTest::newRow("number with fraction") << R"({"nimbet":{"n":12.5}})"
                                          << "n" << QVariant(12.5) << false;
    QTest::newRow("boolean") << R"({"nimbet":{"n":true}})"
                             << "n" << QVariant(true) << false;
    QTest::newRow("colour text") << R"({"nimbet":{"n":"#c8004eef"}})"
                                 << "n" << QVariant(QStringLiteral("#c8004eef")) << false;
    QTest::newRow("absent name") << R"({"nimbet":{"m":1}})"
                                 << "n" << fallback << false;
    // The same name in another plug-in's member must not be found, and a missing member is no
    // reason to ask the dock.
    QTest::newRow("absent member") << R"({"other":{"n":1}})"
                                   << "n" << fallback << false;
    QTest::newRow("member not an object") << R"({"nimbet":"n"})"
                                          << "n" << fallback << false;
    QTest::newRow("empty text") << ""
                                << "n" << QVariant(5) << true;
    QTest::newRow("JSON array") << R"([{"nimbet":{"n":1}}])"
                                << "n" << QVariant(5) << true;
    // This integer is 2^53 + 1, which a double cannot hold exactly. It stands in another member,
    // so it must not keep n from being read.
    QTest::newRow("other plug-in's big integer") << R"({"nimbet":{"n":1},"x":9007199254740993})"
                                                 << "n" << QVariant(qlonglong(1)) << false;
    QTest::newRow("last of duplicate members") << R"({"nimbet":{"n":1},"nimbet":{"n":2}})"
                                               << "n" << QVariant(qlonglong(2)) << false;
    QTest::newRow("Qt's own syntax") << "{\"nimbet\":{\"n\":1},\"x\":[.5,1.,\"\\q\t\"]}"
                                     << "n" << QVariant(qlonglong(1)) << false;
    QTest::newRow("Qt's own syntax in own member") << R"({"nimbet":{"n":"\q"}})"
                                                   << "n" << QVariant(QStringLiteral("q")) << false;
    QTest::newRow("number with empty fraction in own member")
        << R"({"nimbet":{"n":12.}})"
        << "n" << QVariant(qlonglong(12)) << false;
    QTest::newRow("own member repeats a name") << R"({"nimbet":{"n":1,"n":{"k":[2]},"n":3}})"
                                               << "n" << QVariant(qlonglong(3)) << false;
    QTest::newRow("own member repeats a name, nested")
        << R"({"nimbet":{"n":{"k":[1],"k":[2]}}})"
        << "n" << QVariant(QVariantMap { { "k", QVariantList { qlonglong(2) } } }) << false;
    // Qt 5's sort of an object's names is not stable beyond 16 members: of
    // two repeated names at the front of 17 it reads the first, Qt 6 the last.
    QString many = R"({"nimbet":{"n":1},"nimbet":{"n":2})";
    // The two nimbet members and p0 to p14 make 17, the smallest count beyond the 16 up to which
    // equal names keep their order.
    for (int i = 0; i < 15; ++i)
        many += QStringLiteral(",\"p%1\":{}").arg(i);
    QTest::newRow("own member repeated among 17")
        << many + "}"
        << "n" << QVariant(qt5or6(qlonglong(1), qlonglong(2))) << false;
    // Qt 5 takes a lone surrogate for U+FFFD where it compares a name spelled
    // with an escape with one spelled without, and keeps the last of the two;
    // Qt 6 keeps both.
    const QString surrogate
        = QStringLiteral(R"({"nimbet":{"n":1,"\ud800":[1],"%1":2}})").arg(QChar(0xFFFD));
    // Asked for the escaped name, Qt 5 has merged it with the U+FFFD name and gives the later
    // value 2, while Qt 6 still has the list [1] under it. The row after this asks for U+FFFD and
    // gets 2 from both.
    QTest::newRow("own member, a lone surrogate beside U+FFFD")
        << surrogate << QString(QChar(0xD800))
        << qt5or6(QVariant(qlonglong(2)), QVariant(QVariantList { qlonglong(1) })) << false;
    QTest::newRow("own member, U+FFFD beside a lone surrogate")
        << surrogate << QString(QChar(0xFFFD)) << QVariant(qlonglong(2)) << false;
    QTest::newRow("leading zero, which Qt refuses too") << R"({"nimbet":{"n":1},"x":01})"
                                                        << "n" << QVariant(5) << true;
}

void TestWidgetPlugin::getValue()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QVariant, expected);
    QFETCH(bool, toDock);
    setDocument(text);
    // A value under the same name in the dock's store makes a wrong fallback visible: it would
    // return 5 where the document's value or 7 is due.
    dock.store.insert(name, 5);
    const QVariant value = store->getValue(plugin.get(), name, QVariant(7));
    // The kind is checked on its own because QVariant treats numbers of different types as equal:
    // an int 12 would pass for the 64-bit 12 in the comparison below.
    QCOMPARE(value.userType(), expected.userType());
    QCOMPARE(value, expected);
    QCOMPARE(dock.calls.size(), toDock ? 1 : 0);
    QCOMPARE(document(), text);

    // The store's reading is Qt's own reading of the whole document.
    QJsonParseError error;
    QJsonDocument qt;
    {
        // The guard lives in this block so that it covers the parse and nothing after it.
        QtMayLeak leaks;
        qt = QJsonDocument::fromJson(text.toUtf8(), &error);
    }
    QCOMPARE(error.error == QJsonParseError::NoError && qt.isObject(), !toDock);
    if (!toDock) {
        const QJsonValue own = qt.object().value(QStringLiteral("nimbet"));
        // toObject gives an empty object for a missing member or one of another kind, so all these
        // cases end as an undefined value, for which the default 7 is due.
        const QJsonValue qtValue = own.toObject().value(name);
        QCOMPARE(value, qtValue.isUndefined() ? QVariant(7) : qtValue.toVariant());
    }
}

// The rows follow the member as it shrinks: names are taken out, what remains is written back
// compactly, and a member left without names disappears together with its comma.
void TestWidgetPlugin::removeValue_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("toDock");

    QTest::newRow("one of two") << R"({"nimbet":{"a":1,"b":2}})" << QStringList { "a" }
                                << R"({"nimbet":{"b":2}})" << false;
    QTest::newRow("last name removes member") << R"({"x":{"k":0},"nimbet":{"a":1}})"
                                              << QStringList { "a" } << R"({"x":{"k":0}})" << false;
    // Nothing is removed here, yet the member loses its inner spaces because it is written back
    // anyway. The spaces around it belong to the document and stay.
    QTest::newRow("absent name still rewrites own member")
        << R"({ "nimbet" : { "a" : 1 } })" << QStringList { "zz" } << R"({ "nimbet" : {"a":1} })"
        << false;
    QTest::newRow("no member at all")
        << R"({"x":1})" << QStringList { "a" } << R"({"x":1})" << false;
    QTest::newRow("empty text") << "" << QStringList { "a" } << "" << true;
    QTest::newRow("JSON array") << "[1]" << QStringList { "a" } << "[1]" << true;
    // The member stands first, so the comma behind it has to go with it. The integer in x is too
    // large for a double to hold exactly and would change if the document were written back from
    // parsed numbers.
    QTest::newRow("other plug-in's big integer")
        << R"({"nimbet":{"a":1},"x":[12345678901234567]})" << QStringList { "a" }
        << R"({"x":[12345678901234567]})" << false;
    QTest::newRow("Qt's own syntax")
        << R"({"nimbet":{"a":1},"x":"\q"})" << QStringList { "a" } << R"({"x":"\q"})" << false;
    // Removing b also settles the repeated a: only its last value, {"c":3}, is written back.
    QTest::newRow("own member repeats names")
        << R"({"nimbet":{"a":[1],"b":2,"a":{"c":3}}})" << QStringList { "b" }
        << R"({"nimbet":{"a":{"c":3}}})" << false;
    QTest::newRow("not what Qt reads") << R"({"nimbet":{"a":1},"x":1e999})" << QStringList { "a" }
                                       << R"({"nimbet":{"a":1},"x":1e999})" << true;
}

void TestWidgetPlugin::removeValue()
{
    QFETCH(QString, before);
    QFETCH(QStringList, names);
    QFETCH(QString, after);
    QFETCH(bool, toDock);
    setDocument(before);
    store->removeValue(plugin.get(), names);
    QCOMPARE(document(), after);
    QCOMPARE(dock.calls.size(), toDock ? 1 : 0);
}

void TestWidgetPlugin::otherMembersKeptVerbatim_data()
{
    // What Qt's parser would change on the way in, in other plug-ins' members:
    // after saving fontSizeSpinBox 12, every byte outside Nimbet's member is
    // as it was. Where the document had no Nimbet member, removing the value
    // again must give back the very text it held before.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    const QString own = QStringLiteral(R"("nimbet":{"fontSizeSpinBox":12})");
    // Builds the expected text for a document that has at least one member. An empty object would
    // come out as "{," followed by the member, so the row for that case spells out its result.
    const auto appended = [&](const QString &text) {
        // Right after the last member's value, before the closing space.
        int end = text.lastIndexOf(QLatin1Char('}'));
        // Steps back from the root's closing brace over white space: in a text ending in "1", a
        // tab and the brace, the comma lands right behind the 1 and the tab stays before the
        // brace.
        while (text.at(end - 1).isSpace())
            --end;
        return text.left(end) + QLatin1Char(',') + own + text.mid(end);
    };
    // Each text holds something that parsing and writing back could alter: integers beyond 64
    // bits, negative zero, trailing zeros, repeated names, escapes, or spacing.
    const QStringList texts {
        R"({"a":18446744073709551615})",
        R"({"a":{"b":-9223372036854775809}})",
        R"({"a":[100000000000000000000,1e+20]})",
        R"({"a":-0,"b":-0.0,"c":[-0]})",
        R"({"a":1E+2,"b":1.50,"c":0.1e-0})",
        R"({"k":1,"k":2})",
        R"({"x":{"k":1,"k":{"k":[2]}}})",
        "{\n  \"dde-network\": {\n    \"list\": [ 1, { \"x\" : null } ],\n"
        "    \"s\": \"a\\/b\"\n  }\n}",
        R"({"\u00e9t\u00e9":"\ud83d\ude00 \u0000","t":"\u2603\uD800"})",
        QStringLiteral("{\"日\":\"▴\",\"\\\"\":\"\\\\\"}"),
        "\t{\r\n\"a\"\t:\r\n1\t}\n",
        R"({"a":true,"b":false,"c":null,"d":[],"e":{}})",
        // Qt reads these too, as the dock and other plug-ins do.
        R"({"a":.5,"b":[1.,-.5,0.e1],"c":1E+2})",
        "{\"s\":\"a\tb\\q\\'\\/\",\"\\n\\m\":\"\x01\"}",
        R"({"x":[{"k":1,"k":[2]}],"x":{"y":"z"}})",
    };
    // The text doubles as the row's name, so a failure shows the document concerned.
    for (const QString &text : texts)
        QTest::newRow(qPrintable(text)) << text << appended(text);

    // Nimbet's own member is rewritten where it stands, by its own bytes.
    QTest::newRow("own member in the middle")
        << R"({"a":-0, "nimbet" : {"fontSizeSpinBox":9,"x":1} , "b":1.0E+300})"
        << R"({"a":-0, "nimbet" : {"fontSizeSpinBox":12,"x":1} , "b":1.0E+300})";
    // The earlier duplicate is dropped with its comma and the value goes into the last one, where
    // that one stands.
    QTest::newRow("own member duplicated: the last one counts")
        << R"({"nimbet":{"x":1},"k":1,"nimbet":{"y":2},"k":2})"
        << R"({"k":1,"nimbet":{"fontSizeSpinBox":12,"y":2},"k":2})";
    QTest::newRow("own member repeats names inside")
        << R"({"nimbet":{"x":{"a":[1]},"x":[2]},"k":.5})"
        << R"({"nimbet":{"fontSizeSpinBox":12,"x":[2]},"k":.5})";
    QString many = R"({"nimbet":{"x":1},"nimbet":{"y":2})";
    for (int i = 0; i < 15; ++i)
        many += QStringLiteral(",\"p%1\":[%1]").arg(i);
    // The value must go into whichever duplicate Qt reads, and the other is dropped: Qt 5 keeps x
    // and loses y, Qt 6 the reverse. Saving into the wrong one would make the value unreadable
    // afterwards.
    QTest::newRow("own member repeated among 17: the first counts in Qt 5, the last in Qt 6")
        << many + "}"
        << QString(many).replace(
               R"({"nimbet":{"x":1},"nimbet":{"y":2})",
               qt5or6(QStringLiteral(R"({"nimbet":{"fontSizeSpinBox":12,"x":1})"),
                      QStringLiteral(R"({"nimbet":{"fontSizeSpinBox":12,"y":2})")))
            + "}";
    QTest::newRow("own name escaped") << R"({"nim\u0062et":{"x":1},"o":-0})"
                                      << R"({"nim\u0062et":{"fontSizeSpinBox":12,"x":1},"o":-0})";
    QTest::newRow("empty object, spaced") << "\n{ \n }\n"
                                          << "\n{" + own + " \n }\n";
    // Another writer's byte order mark stays in front.
    const QChar bom(0xFEFF);
    QTest::newRow("byte order mark")
        << bom + QStringLiteral(R"({"other":1})")
        << bom + QStringLiteral(R"({"other":1,)") + own + QLatin1Char('}');
    QTest::newRow("byte order mark, Qt's own syntax")
        << bom + QStringLiteral("{\"s\":\"\\q\t\",\"n\":1.}")
        << bom + QStringLiteral("{\"s\":\"\\q\t\",\"n\":1.,") + own + QLatin1Char('}');
    QTest::newRow("byte order mark, spaced")
        << bom + QStringLiteral(" {\"a\":-0}\n")
        << bom + QStringLiteral(" {\"a\":-0,") + own + QStringLiteral("}\n");
}

void TestWidgetPlugin::otherMembersKeptVerbatim()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    setDocument(before);
    // Makes sure the key took the text unchanged, byte order mark and control characters included,
    // so that a later difference can only come from the store.
    QCOMPARE(document(), before);
    store->saveValue(plugin.get(), QStringLiteral("fontSizeSpinBox"), 12);
    QCOMPARE(document(), after);
    QVERIFY(dock.calls.isEmpty());
    QCOMPARE(store->getValue(plugin.get(), QStringLiteral("fontSizeSpinBox"), 0).toInt(), 12);
    // Qt reads Nimbet's member as it read it before, with the value saved.
    const auto ownAsQtReadsIt = [](const QString &text) {
        QtMayLeak leaks;
        return QJsonDocument::fromJson(text.toUtf8())
            .object()
            .value(QStringLiteral("nimbet"))
            .toObject();
    };
    // The expected object is Qt's reading of the old text plus the new value. Comparing objects
    // ignores order and spelling, which the text comparison above has already covered.
    QJsonObject own = ownAsQtReadsIt(before);
    own.insert(QStringLiteral("fontSizeSpinBox"), 12);
    QCOMPARE(ownAsQtReadsIt(after), own);

    // Looks for "nim" and not the full name because one row spells the rest with an escape. Rows
    // that had the member before are left out: it keeps other names or lost duplicates, so
    // removing the value cannot restore their text.
    if (!before.contains(QLatin1String("nim"))) {
        store->removeValue(plugin.get(), { QStringLiteral("fontSizeSpinBox") });
        QCOMPARE(document(), before);
    }
}

void TestWidgetPlugin::writeConfigOneWrite()
{
    // Every save used to read and rewrite the whole key, once per value of an
    // accepted dialog; another program's write in between was lost. Now it is
    // one write (seen by another settings object as one change) of all 39.
    setDocument(QStringLiteral(R"({"other":{"n":-0}})"));
    // Delivers the change notice of the line above now. Arriving later, it could be counted as a
    // write of writeConfig.
    QCoreApplication::processEvents();
    plugin->init(&dock);
    Settings map;
    plugin->readConfig(&map);
    QCOMPARE(map.size(), 39);
    map.insert(QStringLiteral("fontSizeSpinBox"), 15);

    const int before = gsettings->changes();
    // The plug-in's init has already made calls to the dock, which would fail the check for an
    // empty log below.
    dock.calls.clear();
    plugin->writeConfig(&map);
    QTRY_COMPARE(gsettings->changes() - before, 1);
    // The wait above ends as soon as one change is seen, so a second write shortly after would go
    // unnoticed without this pause and the repeated check.
    QTest::qWait(50);
    QCOMPARE(gsettings->changes() - before, 1);
    QVERIFY(dock.calls.isEmpty());

    const QString text = document();
    QVERIFY(text.startsWith(QLatin1String(R"({"other":{"n":-0},"nimbet":{)")));
    const QJsonObject own = QJsonDocument::fromJson(text.toUtf8())
                                .object()
                                .value(QStringLiteral("nimbet"))
                                .toObject();
    QCOMPARE(own.size(), 39);
    // The values went through JSON, so those in the map are converted the same way before
    // comparing: a colour, for example, is text by now.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        QCOMPARE(own.value(it.key()), QJsonValue::fromVariant(it.value()));
}

void TestWidgetPlugin::readConfigFreshStore()
{
    setDocument(QStringLiteral("{}"));
    plugin->init(&dock);
    Settings map;
    plugin->readConfig(&map);
    QCOMPARE(map.size(), 39);
    for (const NimbetPlugin::SettingItem &item : NimbetPlugin::settingItems) {
        QVERIFY2(map.contains(item.key), qPrintable(item.key));
        // The kind matters as much as the value: with nothing stored, readers must get the default
        // exactly as declared, a colour as a QColor and not as text.
        QCOMPARE(map.value(item.key).userType(), item.defaultValue.userType());
        QCOMPARE(map.value(item.key), item.defaultValue);
    }
    QCOMPARE(map.value(QStringLiteral("chartModeCheckBox")).userType(), int(QMetaType::Int));
    // As text this colour is #c8004eef: alpha 200 is c8 and comes first, then 0, 78 and 239 as 00,
    // 4e and ef.
    QCOMPARE(map.value(QStringLiteral("netUpWidget")), QVariant(QColor(0, 78, 239, 200)));
    QCOMPARE(map.value(QStringLiteral("upNetspeedDiyWordLineEdit")).toString(),
             QString(QChar(0x25B4)));
    // Neither starting nor reading writes the defaults back, so an untouched installation keeps an
    // empty document.
    QCOMPARE(document(), QStringLiteral("{}"));
}

void TestWidgetPlugin::configRoundTrip()
{
    setDocument(QStringLiteral(R"({"dde-network":{"x":1}})"));
    plugin->init(&dock);
    Settings defaults;
    plugin->readConfig(&defaults);
    // writeConfig stores whatever the map holds, known setting or not, so 39 settings and this
    // entry give 40.
    defaults.insert(QStringLiteral("extraKey"), 3);
    plugin->writeConfig(&defaults);
    QCOMPARE(dock.count(QStringLiteral("saveValue")), 0);

    const QJsonObject root = QJsonDocument::fromJson(document().toUtf8()).object();
    QCOMPARE(root.value(QStringLiteral("dde-network")).toObject().value(QStringLiteral("x")),
             QJsonValue(1));
    QCOMPARE(root.value(QStringLiteral("nimbet")).toObject().size(), 40);

    Settings back;
    plugin->readConfig(&back);
    QCOMPARE(back.size(), 39); // the extra key is stored but never read
    // The default is an int, but JSON has no such type, so the stored number returns as another
    // kind and readers have to convert it with toInt.
    QVERIFY(back.value(QStringLiteral("fontSizeSpinBox")).userType() != QMetaType::Int);
    QCOMPARE(back.value(QStringLiteral("fontSizeSpinBox")).toInt(), 9);
    QCOMPARE(back.value(QStringLiteral("cpuDiyWordLineEdit")), QVariant(QStringLiteral("CPU:")));
    for (const NimbetPlugin::SettingItem &item : NimbetPlugin::settingItems) {
        if (item.defaultValue.userType() != QMetaType::QColor)
            continue;
        // Colours come back as text that converts to the same colour, alpha included.
        const QVariant stored = back.value(item.key);
        QCOMPARE(stored.userType(), int(QMetaType::QString));
        QCOMPARE(stored.value<QColor>(), item.defaultValue.value<QColor>());
    }

    // Booleans, as the settings dialog writes the check boxes, come back as booleans.
    Settings checks { { QStringLiteral("cpuChartCheckBox"), true } };
    plugin->writeConfig(&checks);
    plugin->readConfig(&back);
    QCOMPARE(back.value(QStringLiteral("cpuChartCheckBox")), QVariant(true));
}

void TestWidgetPlugin::writeConfigEmptyMap()
{
    setDocument(QStringLiteral("{}"));
    plugin->init(&dock);
    dock.calls.clear();
    Settings empty;
    plugin->writeConfig(&empty);
    // Not even an empty member may be created when there is nothing to save.
    QCOMPARE(document(), QStringLiteral("{}"));
    QVERIFY(dock.calls.isEmpty());
}

void TestWidgetPlugin::readConfigKeepsOtherEntries()
{
    setDocument(QStringLiteral(R"({"nimbet":{"fontSizeSpinBox":14}})"));
    plugin->init(&dock);
    Settings map { { QStringLiteral("fontSizeSpinBox"), 5 }, { QStringLiteral("zzz"), 1 } };
    plugin->readConfig(&map);
    // The 39 known settings are filled in around zzz, which makes 40. The stored 14 replaces the 5
    // the map came with, while an entry that is no setting is left as it was.
    QCOMPARE(map.size(), 40);
    QCOMPARE(map.value(QStringLiteral("fontSizeSpinBox")).toInt(), 14);
    QCOMPARE(map.value(QStringLiteral("zzz")), QVariant(1));
}

void TestWidgetPlugin::largeDocumentReadOnce()
{
    // 50 MB of another plug-in's data: starting used to read and scan it for
    // each of the 37 values it had then, 4 s and 436 MB. Now init reads it twice (the
    // settings, then the enable flag) and an accepted dialog once; the time
    // of one read, taken in turn with them, is the measure.
    const QString blob(50 * 1024 * 1024, QLatin1Char('x'));
    setDocument(
        QStringLiteral(R"({"other":{"blob":"%1"},"nimbet":{"fontSizeSpinBox":12}})").arg(blob));
    QElapsedTimer clock;
    // Starts at the largest value so that the first measurement replaces it.
    qint64 oneRead = std::numeric_limits<qint64>::max();
    // Keeps the shortest of the timed reads, the one least disturbed by other load on the machine,
    // as the unit for the limits below.
    const auto timeOneRead = [&] {
        clock.start();
        const QVariant value = store->getValue(plugin.get(), QStringLiteral("fontSizeSpinBox"));
        oneRead = qMin(oneRead, clock.nsecsElapsed());
        return value;
    };
    QCOMPARE(timeOneRead().toInt(), 12);

    clock.start();
    plugin->init(&dock);
    const qint64 init = clock.nsecsElapsed();
    QCOMPARE(timeOneRead().toInt(), 12);
    Settings map;
    clock.start();
    plugin->readConfig(&map);
    const qint64 readConfig = clock.nsecsElapsed();
    QCOMPARE(map.value(QStringLiteral("fontSizeSpinBox")).toInt(), 12);
    map.insert(QStringLiteral("fontSizeSpinBox"), 14);
    clock.start();
    plugin->writeConfig(&map);
    const qint64 writeConfig = clock.nsecsElapsed();
    QCOMPARE(timeOneRead().toInt(), 14);
    // The filter matches saveValue, getValue and removeValue alike: a fallback to the dock would
    // skip the large document and make the times meaningless.
    QVERIFY(dock.calls.filter(QStringLiteral("Value")).isEmpty());

    const QString times = QStringLiteral("one read %1 ms, init %2 ms, readConfig %3 ms, "
                                         "writeConfig %4 ms")
                              .arg(oneRead / 1e6, 0, 'f', 1)
                              .arg(init / 1e6, 0, 'f', 1)
                              .arg(readConfig / 1e6, 0, 'f', 1)
                              .arg(writeConfig / 1e6, 0, 'f', 1);
    // Printed on success too, so that a drift towards the limits can be seen before a check fails.
    qInfo("%s", qPrintable(times));
    // Some slack over the reads for building the widgets; a write converts
    // the text a few times on its way into GSettings, but once, not once per value.
    QVERIFY2(readConfig < 2 * oneRead, qPrintable(times));
    // Twice the two reads expected, plus 200 ms (the clock counts nanoseconds) that do not depend
    // on the document's size.
    QVERIFY2(init < 4 * oneRead + 200000000LL, qPrintable(times));
    // Even 20 reads stay well below what 39 separate rewrites would take, each of which has to
    // read the document first.
    QVERIFY2(writeConfig < 20 * oneRead, qPrintable(times));
    QVERIFY(document().contains(blob));
}

// Supplies main with the application object that the plug-in's widgets and the posted events need.
QTEST_MAIN(TestWidgetPlugin)
#include "tst_widgetplugin.moc"
