// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The tooltip's text: the units of toHumanRead, the lines built from a
// known sample with the probes off and on, and the network chart's scale
// where it follows the rates.
#include "nimbetplugin.h"
#include "procroot.h"
#include "recordingproxy.h"
#include "tipswidget.h"

#include <QTimer>
#include <QtTest>

#include <memory>

namespace {
// The 64-bit type carries over into every product it starts or joins: 15 * K * K * K is beyond 32
// bits.
const quint64 K = 1024;
}

class TestTooltipText : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after every test function, and for a data-driven
    // one around every row.
    void init();
    void cleanup();

    void humanRead_data();
    void humanRead();
    void knownSample_data();
    void knownSample();
    void refreshedOnRequest();
    void automaticScaleTold_data();
    void automaticScaleTold();

private:
    // Members are destroyed in reverse order, so the plug-in goes before the dock it was given a
    // pointer to and before the directory it reads.
    std::unique_ptr<ProcRoot> root;
    RecordingProxy dock;
    std::unique_ptr<NimbetPlugin> plugin;
};

void TestTooltipText::init()
{
    // Environment variables belong to the whole process, so values set by one row of knownSample()
    // would otherwise reach the next.
    for (const char *name : { "FAKE_BATTERY", "FAKE_ENERGY_RATE", "FAKE_SENSORS", "FAKE_CORE0" })
        qunsetenv(name);
    root.reset(new ProcRoot);
    // Assigning a fresh proxy clears the stored settings and the recorded calls of the previous
    // run.
    dock = RecordingProxy();
}

void TestTooltipText::cleanup()
{
    // The plug-in goes first, while the directory it was pointed at still exists.
    plugin.reset();
    // No event loop runs between tests, so objects handed to deleteLater() must be flushed by
    // hand. The null receiver means those of all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    root.reset();
}

void TestTooltipText::humanRead_data()
{
    QTest::addColumn<quint64>("value");
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<QString>("text");

    // Byte counts are shown in K and above, never in plain bytes.
    QTest::newRow("B 0") << quint64(0) << QByteArray("B") << QStringLiteral("  0K");
    // 100 / 1024 is 0.098, less than a tenth, and gives a bare 0, while 103 / 1024 is 0.1006 and
    // gives 0.1.
    QTest::newRow("B 100") << quint64(100) << QByteArray("B") << QStringLiteral("  0K");
    QTest::newRow("B 103") << quint64(103) << QByteArray("B") << QStringLiteral("0.1K");
    // 999 / 1024 is 0.976, which one decimal rounds to 1.0.
    QTest::newRow("B 999") << quint64(999) << QByteArray("B") << QStringLiteral("1.0K");
    QTest::newRow("B 1000") << quint64(1000) << QByteArray("B") << QStringLiteral("1.0K");
    QTest::newRow("B 1.5K") << quint64(1536) << QByteArray("B") << QStringLiteral("1.5K");
    // From 10 upwards the decimal is dropped and the number is padded to three characters, which
    // keeps the columns of the tooltip aligned.
    QTest::newRow("B 10K") << 10 * K << QByteArray("B") << QStringLiteral(" 10K");
    QTest::newRow("B 999K") << 999 * K << QByteArray("B") << QStringLiteral("999K");
    // 999.5 K is past 999 and goes up a unit; 999 K exactly does not.
    QTest::newRow("B 999.5K") << quint64(999.5 * K) << QByteArray("B") << QStringLiteral("1.0M");
    // 1023999 / 1024 is just under 1000 but over 999, so it is divided once more: 0.977 becomes
    // 1.0M.
    QTest::newRow("B 1000K - 1") << 1000 * K - 1 << QByteArray("B") << QStringLiteral("1.0M");
    QTest::newRow("B 1M") << K * K << QByteArray("B") << QStringLiteral("1.0M");
    // Rounding can carry into a fourth character.
    QTest::newRow("B 9.96K") << quint64(10199) << QByteArray("B") << QStringLiteral("10.0K");
    QTest::newRow("B 99.6K") << quint64(101990) << QByteArray("B") << QStringLiteral(" 100K");
    QTest::newRow("B 9.94K") << quint64(10179) << QByteArray("B") << QStringLiteral("9.9K");
    QTest::newRow("B 99.4K") << quint64(101786) << QByteArray("B") << QStringLiteral(" 99K");
    QTest::newRow("B 1.2G") << quint64(1288490189) << QByteArray("B") << QStringLiteral("1.2G");
    QTest::newRow("B 15G") << 15 * K * K * K << QByteArray("B") << QStringLiteral(" 15G");
    QTest::newRow("B 1T") << K * K * K * K << QByteArray("B") << QStringLiteral("1.0T");
    QTest::newRow("B 512T") << 512 * K * K * K * K << QByteArray("B") << QStringLiteral("512T");
    // Past 999 T there is no letter left.
    QTest::newRow("B 1000T") << 1000 * K * K * K * K << QByteArray("B") << QStringLiteral("1.0");
    // The largest value is just under 16384 T; one more division by 1024 gives 16, again without a
    // letter.
    QTest::newRow("B largest") << ~quint64(0) << QByteArray("B") << QStringLiteral(" 16");

    QTest::newRow("KB 0") << quint64(0) << QByteArray("KB") << QStringLiteral("  0K");
    // The value already counts kilobytes, so 5 is shown as 5.0K without a division.
    QTest::newRow("KB 5") << quint64(5) << QByteArray("KB") << QStringLiteral("5.0K");
    QTest::newRow("KB 70") << quint64(70) << QByteArray("KB") << QStringLiteral(" 70K");
    QTest::newRow("KB 500") << quint64(500) << QByteArray("KB") << QStringLiteral("500K");
    QTest::newRow("KB 999") << quint64(999) << QByteArray("KB") << QStringLiteral("999K");
    QTest::newRow("KB 1000") << quint64(1000) << QByteArray("KB") << QStringLiteral("1.0M");
    // The cast drops the fraction of 3355443.2, which is too little to change the rounded 3.2.
    QTest::newRow("KB 3.2G") << quint64(3.2 * K * K) << QByteArray("KB") << QStringLiteral("3.2G");
    QTest::newRow("KB 15.6G") << quint64(15.6 * K * K) << QByteArray("KB")
                              << QStringLiteral(" 16G");
    QTest::newRow("KB 9.96M") << quint64(10199) << QByteArray("KB") << QStringLiteral("10.0M");
    QTest::newRow("KB 99.6M") << quint64(101990) << QByteArray("KB") << QStringLiteral(" 100M");
    QTest::newRow("KB 2T") << 2 * K * K * K << QByteArray("KB") << QStringLiteral("2.0T");
    // Only "KB" counts in kilobytes; anything else is taken as bytes.
    QTest::newRow("kB is not KB") << quint64(500) << QByteArray("kB") << QStringLiteral("0.5K");
}

// Calls toHumanRead() on the class, so no plug-in or dock is needed.
void TestTooltipText::humanRead()
{
    QFETCH(quint64, value);
    QFETCH(QByteArray, unit);
    QFETCH(QString, text);
    QCOMPARE(NimbetPlugin::toHumanRead(value, unit.constData()), text);
}

void TestTooltipText::knownSample_data()
{
    QTest::addColumn<int>("batInfo");
    QTest::addColumn<QByteArrayList>("environment");
    QTest::addColumn<QStringList>("lines");

    const QStringList body { QStringLiteral("MEM: 3.2G/ 16G=20%"),
                             QStringLiteral("SWAP:  0K/2.0G= 0%"),
                             QStringLiteral("UP:  1.2G 1.5K/s"),
                             QStringLiteral("DOWN: 15G  12K/s") };
    // The space before the missing temperature stays.
    QTest::newRow("probes off") << 0 << QByteArrayList()
                                << QStringList { QStringLiteral("CPU:  12% ") } + body;
    QTest::newRow("probes on") << 1 << QByteArrayList { "FAKE_CORE0=+45.0" }
                               << QStringList { QStringLiteral("CPU:  12% 45℃") } + body
            + QStringList { QStringLiteral("BAT: 12.35W") };
    QTest::newRow("probes on, no battery")
        << 1 << QByteArrayList { "FAKE_BATTERY=none" }
        << QStringList { QStringLiteral("CPU:  12% 45.5℃") } + body;
    QTest::newRow("probes on, idle battery") << 1 << QByteArrayList { "FAKE_ENERGY_RATE=0.00" }
                                             << QStringList { QStringLiteral("CPU:  12% 45.5℃") }
            + body + QStringList { QStringLiteral("BAT: 0.00W") };
    // A stored value beyond the dialog's two entries is taken as its last, on.
    QTest::newRow("battery setting beyond the list")
        << 2 << QByteArrayList { "FAKE_CORE0=+45.0" }
        << QStringList { QStringLiteral("CPU:  12% 45℃") } + body
            + QStringList { QStringLiteral("BAT: 12.35W") };
    QTest::newRow("negative battery setting")
        << -1 << QByteArrayList() << QStringList { QStringLiteral("CPU:  12% ") } + body;
}

void TestTooltipText::knownSample()
{
    QFETCH(int, batInfo);
    QFETCH(QByteArrayList, environment);
    QFETCH(QStringList, lines);
    for (const QByteArray &setting : environment) {
        const int equals = setting.indexOf('=');
        qputenv(setting.left(equals).constData(), setting.mid(equals + 1));
    }
    dock.store.insert(QStringLiteral("batInfoComboBox"), batInfo);
    plugin.reset(new NimbetPlugin);
    plugin->setProcRoot(root->path());
    plugin->init(&dock);
    plugin->findChild<QTimer *>()->stop();

    // 16 G of memory with 3.2 G in use, 2 G of swap unused, 1.2 G sent and
    // 15 G received, 1.5 K and 12 K in the second between the two ticks.
    const QByteArray meminfo
        = ProcRoot::meminfo(16 * K * K, 16 * K * K - quint64(3.2 * K * K), 2 * K * K, 2 * K * K);
    QVERIFY(root->write(QStringLiteral("meminfo"), meminfo));
    QVERIFY(root->write(QStringLiteral("stat"), ProcRoot::stat(100, 0, 0, 900)));
    QVERIFY(root->write(QStringLiteral("net/dev"),
                        ProcRoot::netDev(15 * K * K * K - 12 * K, 1288490189 - 1536)));
    QMetaObject::invokeMethod(plugin.get(), "refreshInfo", Qt::DirectConnection);
    // The probes' readings come in through the event loop.
    QTRY_VERIFY(!plugin->probing());
    QVERIFY(root->write(QStringLiteral("stat"), ProcRoot::stat(110, 1, 1, 988)));
    QVERIFY(root->write(QStringLiteral("net/dev"), ProcRoot::netDev(15 * K * K * K, 1288490189)));
    QMetaObject::invokeMethod(plugin.get(), "refreshInfo", Qt::DirectConnection);
    // Two ticks, and with the probes on one hand-off for each reading; a
    // stored value beyond the list is taken as on, one below it as off.
    QCOMPARE(dock.count(QStringLiteral("itemUpdate")), batInfo >= 1 ? 4 : 2);

    auto *tips = qobject_cast<Dock::TipsWidget *>(plugin->itemTipsWidget(QStringLiteral("nimbet")));
    QVERIFY(tips);
    QCOMPARE(tips->mode(), Dock::TipsWidget::MultiLine);
    QCOMPARE(tips->textList(), lines);
}

// No refresh is triggered here, so asking for the tooltip must itself fill in the lines.
void TestTooltipText::refreshedOnRequest()
{
    plugin.reset(new NimbetPlugin);
    plugin->setProcRoot(root->path());
    plugin->init(&dock);
    plugin->findChild<QTimer *>()->stop();
    // Before the first tick: the empty sample, and nothing in use.
    auto *tips = qobject_cast<Dock::TipsWidget *>(plugin->itemTipsWidget(QStringLiteral("nimbet")));
    QVERIFY(tips);
    // With totals of zero there is no share to work out, so nothing follows the equals sign.
    const QStringList empty { QStringLiteral("CPU:   "), QStringLiteral("MEM:   0K/  0K="),
                              QStringLiteral("SWAP:  0K/  0K="), QStringLiteral("UP:    0K   0K/s"),
                              QStringLiteral("DOWN:  0K   0K/s") };
    QCOMPARE(tips->textList(), empty);
    // The widget gets the font the plug-in asks for.
    QCOMPARE(tips->font().family(), QStringLiteral("Noto Mono"));
    // A key other than the plug-in's own gets no widget.
    QVERIFY(plugin->itemTipsWidget(QStringLiteral("other")) == nullptr);
}

void TestTooltipText::automaticScaleTold_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QStringList>("after"); // the lines after the rates, tick by tick

    const QVariantMap charts { { QStringLiteral("chartModeCheckBox"), 1 },
                               { QStringLiteral("netScaleComboBox"), 1 } };
    // The largest rate the chart shows: nothing yet (the floor of 1 KiB/s),
    // then 12 KiB/s, then still that, although the rate fell.
    QTest::newRow("automatic") << charts
                               << QStringList { QStringLiteral("TOP: 1.0K/s"),
                                                QStringLiteral("TOP:  12K/s"),
                                                QStringLiteral("TOP:  12K/s") };
    QVariantMap fixed = charts;
    fixed.insert(QStringLiteral("netScaleComboBox"), 0);
    QTest::newRow("fixed ceilings") << fixed << QStringList { QString(), QString(), QString() };
    QVariantMap text = charts;
    text.insert(QStringLiteral("chartModeCheckBox"), 0);
    QTest::newRow("text mode") << text << QStringList { QString(), QString(), QString() };
    QVariantMap noNetChart = charts;
    noNetChart.insert(QStringLiteral("netChartCheckBox"), 0);
    QTest::newRow("no network chart")
        << noNetChart << QStringList { QString(), QString(), QString() };
}

void TestTooltipText::automaticScaleTold()
{
    QFETCH(QVariantMap, stored);
    QFETCH(QStringList, after);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        dock.store.insert(it.key(), it.value());
    plugin.reset(new NimbetPlugin);
    plugin->setProcRoot(root->path());
    plugin->init(&dock);
    plugin->findChild<QTimer *>()->stop();
    QVERIFY(root->write(QStringLiteral("meminfo"), ProcRoot::meminfo(1000, 500, 0, 0)));
    QVERIFY(root->write(QStringLiteral("stat"), ProcRoot::stat(100, 0, 0, 900)));
    auto *tips = qobject_cast<Dock::TipsWidget *>(plugin->itemTipsWidget(QStringLiteral("nimbet")));
    QVERIFY(tips);
    const QList<quint64> received { 100000, 100000 + 12 * K, 100000 + 13 * K };
    for (int i = 0; i < received.size(); ++i) {
        QVERIFY(root->write(QStringLiteral("net/dev"), ProcRoot::netDev(received.at(i), 5000)));
        QMetaObject::invokeMethod(plugin.get(), "refreshInfo", Qt::DirectConnection);
        plugin->itemTipsWidget(QStringLiteral("nimbet"));
        const QStringList lines = tips->textList();
        QVERIFY2(lines.value(4).startsWith(QLatin1String("DOWN:")), qPrintable(lines.join('|')));
        QCOMPARE(lines.value(5), after.at(i));
        QCOMPARE(lines.size(), after.at(i).isEmpty() ? 5 : 6);
    }
}

QTEST_MAIN(TestTooltipText)
#include "tst_tooltiptext.moc"
