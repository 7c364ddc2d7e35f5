// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Kernel files and stored settings no well-behaved machine produces. Each row:
// the plug-in runs its ticks without crashing or hanging, and does what the
// row states.
#include "nimbetplugin.h"
#include "procroot.h"
#include "recordingproxy.h"
#include "streamchart.h"
#include "tipswidget.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Runs NimbetPlugin through two data-driven tests, one varying the kernel files and the other the
// stored settings. Each row builds a fresh Fixture, which joins a writable proc tree, a recording
// dock and one plug-in. A tick writes the three files and calls refreshInfo directly; no event
// loop runs, so the plug-in's own timer adds no ticks. The first tick gives the baseline, and the
// second yields CPU share and network rates as differences from it. Only then is everything
// painted and compared with the row's expectations.
constexpr quint64 maxCounter = ~quint64(0);

QByteArray repeat(const QByteArray &line, int times)
{
    QByteArray text;
    text.reserve(line.size() * times);
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

// Builds a net/dev text with two header lines and count interfaces that all carry the same
// counters. Received bytes are the first number after the name and sent bytes the ninth, so the
// seven fields between them are fillers that must stay in number.
QByteArray manyInterfaces(int count, quint64 rx, quint64 tx)
{
    QByteArray text = "Inter-| Receive | Transmit\n face |bytes packets|bytes packets\n";
    for (int i = 0; i < count; ++i) {
        text += QStringLiteral("veth%1: %2 1 0 0 0 0 0 0 %3 1 0 0 0 0 0 0\n")
                    .arg(i)
                    .arg(rx)
                    .arg(tx)
                    .toLatin1();
    }
    return text;
}

// What a row feeds the sampler on each of its two ticks.
struct KernelFiles
{
    QByteArray stat;
    QByteArray meminfo;
    QByteArray netDev;
};

// Busy 1000 + 1000 of 10000 in total, which is the 20% a first tick shows.
const QByteArray goodStat1 = ProcRoot::stat(1000, 0, 1000, 8000);
// Against goodStat1 the busy time grows by 1000 (2000 to 3000) and the total by 2000 (10000 to
// 12000), hence 50%.
const QByteArray goodStat2 = ProcRoot::stat(1500, 0, 1500, 9000);                   // 50 %
// Memory in use is (16000000 - 12000000) / 16000000 = 25%, swap in use (2000000 - 1000000) /
// 2000000 = 50%.
const QByteArray goodMem = ProcRoot::meminfo(16000000, 12000000, 2000000, 1000000); // 25 %, 50 %

class Fixture
{
public:
    explicit Fixture(const QVariantMap &stored = {})
    {
        // The store has to be filled before init, which reads the settings: storedSettings()
        // checks the timer's interval before the first tick.
        dock.store = stored;
        plugin.reset(new NimbetPlugin);
        // Set before init so that whatever the plug-in samples from its start on comes from the
        // test's tree and not from the machine's own /proc.
        plugin->setProcRoot(root.path());
        plugin->init(&dock);
    }
    ~Fixture()
    {
        plugin.reset();
        // No event loop runs between rows, so objects handed to deleteLater would stay until the
        // end of the program. This deletes them now, while root and dock still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // False means that the test could not run the tick: a file was not written, or no refreshInfo
    // could be invoked by that name. A tick the plug-in ends early over bad content still returns
    // true, so rows with unreadable files must be judged by their message and texts.
    bool tick(const KernelFiles &files)
    {
        if (!root.write(QStringLiteral("stat"), files.stat)
            || !root.write(QStringLiteral("meminfo"), files.meminfo)
            || !root.write(QStringLiteral("net/dev"), files.netDev))
            return false;
        return QMetaObject::invokeMethod(plugin.get(), "refreshInfo", Qt::DirectConnection);
    }

    // Paints the item and the tooltip into small images: enough to run every
    // paint path without allocating what a hostile size asks for.
    void paint()
    {
        QImage image(200, 60, QImage::Format_ARGB32_Premultiplied);
        // A new QImage starts with uninitialised pixels, so it is cleared before anything is
        // painted over it.
        image.fill(Qt::transparent);
        QWidget *item = plugin->itemWidget(QStringLiteral("nimbet"));
        item->render(&image);
        plugin->itemTipsWidget(QStringLiteral("nimbet"))->render(&image);
    }

    QWidget *item() { return plugin->itemWidget(QStringLiteral("nimbet")); }
    QStringList tooltip()
    {
        // The cast is unchecked and relies on the tooltip being a Dock::TipsWidget; a change of
        // that type has to be followed here.
        return static_cast<Dock::TipsWidget *>(plugin->itemTipsWidget(QStringLiteral("nimbet")))
            ->textList();
    }

    ProcRoot root;
    RecordingProxy dock;
    std::unique_ptr<NimbetPlugin> plugin;
};

} // namespace

// Lets addColumn and QFETCH carry KernelFiles in a QVariant. The macro has to stand at global
// scope, after the complete type, and so cannot move into the namespace above.
Q_DECLARE_METATYPE(KernelFiles)

class TestHostileInputs : public QObject
{
    Q_OBJECT

private slots:
    void kernelFiles_data();
    void kernelFiles();
    void storedSettings_data();
    void storedSettings();
};

void TestHostileInputs::kernelFiles_data()
{
    QTest::addColumn<KernelFiles>("first");
    QTest::addColumn<KernelFiles>("second");
    QTest::addColumn<QString>("message"); // on standard error at the second tick, or empty
    QTest::addColumn<QString>("cpuText");
    QTest::addColumn<QString>("memText");
    QTest::addColumn<QString>("downText");

    const QByteArray net1 = ProcRoot::netDev(1000000, 2000000);
    // 10 * 1024 more bytes received than in net1, shown as " 10K". The two ticks follow each other
    // at once, so the expected text must not depend on the real time between them.
    const QByteArray net2 = ProcRoot::netDev(1000000 + 10 * 1024, 2000000);
    const KernelFiles good1 { goodStat1, goodMem, net1 };
    const KernelFiles good2 { goodStat2, goodMem, net2 };

    // A tick that ends early keeps what the first tick stored (20 % since
    // boot, no rate yet) for everything it did not reach.
    QTest::newRow("empty files") << good1 << KernelFiles { "", "", "" }
                                 << "Could not read stat file"
                                 << "20%"
                                 << "25%"
                                 << "  0K";
    // Shows the order within a tick: stat is already taken over (50%), while net/dev is not
    // reached, so the 10K waiting in net2 does not appear.
    QTest::newRow("empty meminfo")
        << good1 << KernelFiles { goodStat2, "", net2 } << "Could not read meminfo file"
        << "50%"
        << "25%"
        << "  0K";
    // No interface at all is not an error: nothing is written to standard error and the rate is
    // zero.
    QTest::newRow("header-only net/dev")
        << good1 << KernelFiles { goodStat2, goodMem, "Inter-|\n face |\n" } << ""
        << "50%"
        << "25%"
        << "  0K";
    // The cut cpu line still parses, but its counters add up to far less than the 10000 of the
    // first tick. A total that runs backwards has to read as 0%, not as a negative or huge share.
    QTest::newRow("truncated mid-line")
        << good1 << KernelFiles { "cpu  1500 0 15", goodMem.left(40), net2.left(net2.size() - 30) }
        << "Could not read meminfo file"
        << " 0%"
        << "25%"
        << "  0K";
    // Padding, a junk line and an overlong interface name must not split a line or hide the good
    // values after it. The extra interface adds 5 bytes to the 10240, which still shows as 10K.
    QTest::newRow("line longer than a read")
        << good1
        << KernelFiles { goodStat2.left(goodStat2.indexOf('\n')) + QByteArray(3000, ' ') + "\n",
                         "Junk: " + QByteArray(5000, '7') + " kB\n" + goodMem,
                         net2 + "  " + QByteArray(4000, 'x') + ": 5 0 0 0 0 0 0 0 5\n" }
        << ""
        << "50%"
        << "25%"
        << " 10K";
    // Words in place of numbers do not end the tick: CPU and memory fall to 0% without a message,
    // and eth1 adds nothing to the 10K.
    QTest::newRow("non-numeric fields")
        << good1
        << KernelFiles { "cpu  a b c d e f g h i j\n", "MemTotal: lots kB\nSwapFree: x kB\n",
                         net2 + "eth1: rx 1 2 3 4 5 6 7 tx\n" }
        << ""
        << " 0%"
        << " 0%"
        << " 10K";
    // The counter goes from 2^64 - 1 to 100. The drop must not turn into an enormous rate.
    QTest::newRow("byte counter wraps")
        << KernelFiles { goodStat1, goodMem, ProcRoot::netDev(maxCounter, 10) }
        << KernelFiles { goodStat2, goodMem, ProcRoot::netDev(100, 10) } << ""
        << "50%"
        << "25%"
        << "  0K";
    // maxCounter / 2 + 1 is 2^63, so each sum passes the 64-bit range. Sums that simply wrapped
    // would go from 0 to 10240 and show 10K; the row expects no rate instead.
    QTest::newRow("sum of interfaces overflows")
        << KernelFiles { goodStat1, goodMem,
                         ProcRoot::netDev({ { "eth0", maxCounter / 2 + 1, 0 },
                                            { "eth1", maxCounter / 2 + 1, 0 } }) }
        << KernelFiles { goodStat2, goodMem,
                         ProcRoot::netDev({ { "eth0", maxCounter / 2 + 1, 0 },
                                            { "eth1", maxCounter / 2 + 1 + 10240, 0 } }) }
        << ""
        << "50%"
        << "25%"
        << "  0K";
    // All counters of the second tick lie far below those of the first, as after a reset. CPU
    // reads 0% while memory and network carry on as usual.
    QTest::newRow("CPU counters at the top")
        << KernelFiles { "cpu  9999999999999999 0 0 9999999999999999 0 0 0 0 0 0\n", goodMem, net1 }
        << good2 << ""
        << " 0%"
        << "25%"
        << " 10K";
    // Each interface receives 1024 bytes more: 10000 * 1024 = 10240000 bytes, divided by 1048576
    // gives 9.8M. The row also puts the time limit in kernelFiles() to use.
    QTest::newRow("10,000 interfaces")
        << KernelFiles { goodStat1, goodMem, manyInterfaces(10000, 5000, 7000) }
        << KernelFiles { goodStat2, goodMem, manyInterfaces(10000, 5000 + 1024, 7000) } << ""
        << "50%"
        << "25%"
        << "9.8M";
    // Loopback traffic must be left out wherever its line stands. Counting its jump of almost
    // 1000000000 bytes would swamp the 10K of the other interface.
    QTest::newRow("lo: not the first line")
        << KernelFiles { goodStat1, goodMem,
                         net1 + "    lo: 100 1 0 0 0 0 0 0 100 1 0 0 0 0 0 0\n" }
        << KernelFiles { goodStat2, goodMem,
                         net2 + "    lo: 999999999 1 0 0 0 0 0 0 100 1 0 0 0 0 0 0\n" }
        << ""
        << "50%"
        << "25%"
        << " 10K";
}

void TestHostileInputs::kernelFiles()
{
    QFETCH(KernelFiles, first);
    QFETCH(KernelFiles, second);
    QFETCH(QString, message);
    QFETCH(QString, cpuText);
    QFETCH(QString, memText);
    QFETCH(QString, downText);

    Fixture fixture;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(fixture.tick(first));
    // Capture begins after the first tick, so only what the second one writes is compared with the
    // row's message.
    StderrCapture err;
    QVERIFY(fixture.tick(second));
    const QString written = err.text();
    fixture.paint();
    QVERIFY2(clock.elapsed() < 10000, "two ticks took too long");

    if (message.isEmpty())
        QVERIFY2(written.isEmpty(), qPrintable(written));
    else
        QVERIFY2(written.startsWith(message + QLatin1Char(':')), qPrintable(written));
    const Info &info = fixture.plugin->sample();
    QCOMPARE(info.cpuText, cpuText);
    QCOMPARE(info.memText, memText);
    QCOMPARE(info.downText, downText);
    // These bounds hold for every row, including those where the texts are left over from the
    // first tick.
    QVERIFY(info.cpuPercent >= 0 && info.cpuPercent <= 100);
    QVERIFY(info.memPercent >= 0 && info.memPercent <= 100);
    QVERIFY(info.downRate >= 0);
    QVERIFY(info.upRate >= 0);
}

void TestHostileInputs::storedSettings_data()
{
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("charts"); // charts after the ticks, -1: text mode
    QTest::addColumn<int>("lines");  // of the tooltip

    // Walks the plug-in's own list of settings, so a setting added there is covered by these rows
    // without a change here.
    auto everyKey = [](const QVariant &value) {
        QVariantMap map;
        for (const NimbetPlugin::SettingItem &item : NimbetPlugin::settingItems)
            map.insert(item.key, value);
        return map;
    };
    // Switches chart mode on, since text mode creates no charts for the sizes, radii and ceilings
    // to act on. Entries in extra are inserted last and replace an equal key.
    auto chartsWith = [](const QVariantMap &extra) {
        QVariantMap map { { QStringLiteral("chartModeCheckBox"), 1 } };
        for (auto it = extra.begin(); it != extra.end(); ++it)
            map.insert(it.key(), it.value());
        return map;
    };
    const QVariantMap nested { { QStringLiteral("a"), QVariantList { 1, 2 } } };

    // Values that are no number read as the defaults; numbers beyond what the
    // dialog allows as its nearest bound, and any number but 0 switches a
    // check box on. The largest network scale is the automatic one, which the
    // tooltip names.
    QTest::newRow("every key a string") << everyKey(QStringLiteral("lots")) << 1000 << -1 << 5;
    QTest::newRow("every key a huge number") << everyKey(2147483647) << 10000 << 3 << 6;
    // 1e300 fits no integer type, so it has to be bounded before any conversion to int; the result
    // is the same 10000 as for a huge integer.
    QTest::newRow("every key a huge double") << everyKey(1e300) << 10000 << 3 << 6;
    // -7 lies below the shortest interval and becomes 200, yet as a number other than 0 it
    // switches chart mode on, hence three charts.
    QTest::newRow("every key negative") << everyKey(-7) << 200 << 3 << 5;
    QTest::newRow("every key a JSON object") << everyKey(nested) << 1000 << -1 << 5;
    QTest::newRow("chart sizes 0") << chartsWith({ { "cpuWidthSpinBox", 0 },
                                                   { "cpuHeightSpinBox", 0 },
                                                   { "memWidthSpinBox", 0 },
                                                   { "netHeightSpinBox", 0 } })
                                   << 1000 << 3 << 5;
    QTest::newRow("chart sizes negative") << chartsWith({ { "cpuWidthSpinBox", -40 },
                                                          { "memHeightSpinBox", -28 },
                                                          { "netWidthSpinBox", -1 },
                                                          { "netHeightSpinBox", -100000 } })
                                          << 1000 << 3 << 5;
    QTest::newRow("chart sizes 100000")
        << chartsWith({ { "cpuWidthSpinBox", 100000 }, { "memHeightSpinBox", 100000 } }) << 1000
        << 3 << 5;
    QTest::newRow("radii negative") << chartsWith(
        { { "cpuBorderRoundSpinBox", -30 }, { "netBorderRoundSpinBox", -2147483647 } })
                                    << 1000 << 3 << 5;
    QTest::newRow("ceilings 0") << chartsWith(
        { { "netDownTopSpinBox", 0 }, { "netUpTopSpinBox", 0 } })
                                << 1000 << 3 << 5;
    // A stored 0 counts as a number below the lower bound and becomes 200; it is not taken for a
    // missing value, which would give 1000.
    QTest::newRow("interval 0") << QVariantMap { { "updateIntervalSpinBox", 0 } } << 200 << -1 << 5;
    QTest::newRow("interval negative")
        << QVariantMap { { "updateIntervalSpinBox", -1000 } } << 200 << -1 << 5;
    QTest::newRow("font size huge")
        << QVariantMap { { "fontSizeSpinBox", 2147483647 }, { "wordSpacingSpinBox", -5 } } << 1000
        << -1 << 5;
}

void TestHostileInputs::storedSettings()
{
    QFETCH(QVariantMap, stored);
    QFETCH(int, interval);
    QFETCH(int, charts);
    QFETCH(int, lines);

    QElapsedTimer clock;
    // Started before the Fixture, unlike in kernelFiles(), because hostile settings could already
    // stall the plug-in in init.
    clock.start();
    Fixture fixture(stored);
    QTimer *timer = fixture.plugin->findChild<QTimer *>();
    QVERIFY(timer);
    QCOMPARE(timer->interval(), interval);

    const KernelFiles first { goodStat1, goodMem, ProcRoot::netDev(1000000, 1000000) };
    // Both directions move by 4000000 bytes, so the network chart has a real value to scale even
    // against a stored ceiling of 0.
    const KernelFiles second { goodStat2, goodMem,
                               ProcRoot::netDev(1000000 + 4000000, 1000000 + 4000000) };
    QVERIFY(fixture.tick(first));
    QVERIFY(fixture.tick(second));
    fixture.paint();
    QVERIFY2(clock.elapsed() < 10000, "start and two ticks took too long");

    // Every complete tick reaches the dock, whatever the settings hold.
    QCOMPARE(fixture.dock.count(QStringLiteral("itemUpdate nimbet")), 2);
    const QList<StreamChart *> shown = fixture.item()->findChildren<StreamChart *>();
    const QList<QLabel *> labels = fixture.item()->findChildren<QLabel *>();
    // The two modes exclude each other: text mode shows two labels and no chart, chart mode only
    // charts.
    if (charts < 0) {
        QCOMPARE(shown.size(), 0);
        QCOMPARE(labels.size(), 2);
    } else {
        QCOMPARE(shown.size(), charts);
        QCOMPARE(labels.size(), 0);
        for (StreamChart *chart : shown) {
            // One sample per tick; the history never outgrows what was fed.
            QVERIFY(chart->samples().size() <= 2);
            QVERIFY(chart->width() >= 0 && chart->width() <= QWIDGETSIZE_MAX);
        }
    }
    QCOMPARE(fixture.tooltip().size(), lines);
    // The store itself is left as it was.
    for (auto it = stored.begin(); it != stored.end(); ++it)
        QCOMPARE(fixture.dock.store.value(it.key()), it.value());
}

QTEST_MAIN(TestHostileInputs)
#include "tst_hostileinputs.moc"
