// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Ticks of the sampler against kernel files a test lays out, with stand-ins
// for upower and sensors first on PATH: what each tick stores and shows, the
// failures with their messages, the pacing of the probes and the hand-off to
// the item, the tooltip and the dock, by the tick and by each probe's reading
// as it comes in; the temperature from the kernel's sensor files where sensors
// has none, and the interfaces each choice counts, against fixture trees of
// /sys.
#include "nimbetplugin.h"
#include "processwatch.h"
#include "procroot.h"
#include "recordingproxy.h"
#include "streamchart.h"
#include "sysroot.h"
#include "tipswidget.h"

#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <functional>
#include <locale.h>
#include <memory>
#include <utility>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// While set, starting a command line that contains it fails with
// failingError: EMFILE as when the process has run out of file descriptors,
// EAGAIN as when the user's process limit is reached. Every attempt to start
// a command is counted.
QByteArray failingCommand;
int failingError = EMFILE;
int spawnAttempts = 0;

using Exec = int (*)(const char *, char *const[], char *const[]);
// Looked up before any child runs: the child may take no lock.
const Exec realExecve = reinterpret_cast<Exec>(dlsym(RTLD_NEXT, "execve"));
} // namespace

// The probes' child runs this in the host's memory, before it becomes the
// shell: what it counts and fails here the host sees.
extern "C" int execve(const char *path, char *const argv[], char *const envp[])
{
    ++spawnAttempts;
    if (!failingCommand.isEmpty()) {
        for (char *const *argument = argv; *argument; ++argument) {
            if (std::strstr(*argument, failingCommand.constData())) {
                errno = failingError;
                return -1;
            }
        }
    }
    return realExecve(path, argv, envp);
}

namespace {

// A dock that can look at the plug-in at the moment it is asked to update
// the item.
class TickProxy : public RecordingProxy
{
public:
    // Left empty, the proxy just records. A callback runs inside the tick that triggered it, so
    // whatever it captures by reference must still exist then.
    std::function<void()> onItemUpdate;

    // The call is recorded before the callback runs, so a callback that looks at the list of calls
    // already finds this one in it.
    void itemUpdate(PluginsItemInterface *const item, const QString &key) override
    {
        RecordingProxy::itemUpdate(item, key);
        if (onItemUpdate)
            onItemUpdate();
    }
};

const QString item = QStringLiteral("nimbet");

// Standard error sent to one file for a whole run, read piece by piece, for
// tests that leave no descriptor free for a capture of their own per tick.
class StderrLog
{
public:
    StderrLog()
    {
        std::fflush(stderr);
        file.open();
        saved = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
        ::dup2(file.handle(), 2);
    }
    ~StderrLog()
    {
        std::fflush(stderr);
        ::dup2(saved, 2);
        ::close(saved);
    }

    // What was written since the last call.
    QString next()
    {
        std::fflush(stderr);
        char buffer[4096];
        const ssize_t got = ::pread(file.handle(), buffer, sizeof(buffer), offset);
        if (got <= 0)
            return QString();
        offset += got;
        return QString::fromLocal8Bit(buffer, int(got));
    }

private:
    QTemporaryFile file;
    int saved = -1;
    off_t offset = 0;
};

QString startFailure(int error)
{
    const QString text = QString::fromLocal8Bit(std::strerror(error));
    return QStringLiteral("popen: %1\nCould not run sensors command: %1\n").arg(text);
}

// A file that cannot be opened gives a marker text instead of an empty array. In memoryAndSwap an
// empty "before" means that there is no earlier tick, so an empty result would quietly drop that
// tick instead of failing the row.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(FIXTURE_DIR "/fixtures/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing fixture");
}

// Builds the line that perror-style output gives for a missing file. The text comes from strerror
// at run time, because it depends on the locale the test runs in.
QString openFailure(const char *what)
{
    return QStringLiteral("%1: %2\n")
        .arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(ENOENT)));
}

// The readings of two ticks that differ in every value the tooltip shows.
const QByteArray statA = ProcRoot::stat(100, 0, 100, 800);
// Against zero counters statA has 200 busy of 1000 ticks, which is 20%. From statA to statB the
// busy time grows by 400 and the total by 1000, which is 40%. A repeated statB adds nothing and
// gives 0%.
const QByteArray statB = ProcRoot::stat(400, 0, 200, 1400);
// The arguments are total, available, swap total and swap free in kB. Here 250000 of 1000000 is in
// use, shown as 244M/977M and 25%, and 100000 of 500000 swap, shown as 98M/488M and 20%.
const QByteArray memA = ProcRoot::meminfo(1000000, 750000, 500000, 400000);
// In use are 1500000 of 2000000, which is 75%, and 900000 of 1000000 swap, which is 90%.
const QByteArray memB = ProcRoot::meminfo(2000000, 500000, 1000000, 100000);
// Received bytes come first, sent bytes second. Both are above zero, since a sum of 0 would count
// as no previous reading and leave the next tick without a rate.
const QByteArray netA = ProcRoot::netDev(1000000, 500000);
// Over netA this adds 100000 received and 20000 sent bytes. At an interval of 1000 ms that is
// 98K/s and 20K/s, at 10000 ms a tenth of it.
const QByteArray netB = ProcRoot::netDev(1100000, 520000);

// The lines after one tick on the A files. The CPU line ends in a space because the temperature
// text follows it, and that text is empty while the probes are off. The rates are 0K/s because a
// first tick has nothing to compare with.
const QStringList tooltipA { QStringLiteral("CPU:  20% "), QStringLiteral("MEM: 244M/977M=25%"),
                             QStringLiteral("SWAP: 98M/488M=20%"),
                             QStringLiteral("UP:  488K   0K/s"),
                             QStringLiteral("DOWN:977K   0K/s") };
// The lines after a tick on the A files followed by one on the B files at 1000 ms. The failure
// tests mix single lines of both lists to show how far a broken tick got.
const QStringList tooltipB { QStringLiteral("CPU:  40% "), QStringLiteral("MEM: 1.4G/1.9G=75%"),
                             QStringLiteral("SWAP:879M/977M=90%"),
                             QStringLiteral("UP:  508K  20K/s"),
                             QStringLiteral("DOWN:1.0M  98K/s") };

} // namespace

class TestSampler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void typicalFirstTick();
    void cpuTextForms_data();
    void cpuTextForms();
    void memoryAndSwap_data();
    void memoryAndSwap();
    void interfaces_data();
    void interfaces();
    void interfaceChoice_data();
    void interfaceChoice();
    void namedInterfaceComesAndGoes();
    void anotherChoiceStartsAfresh();
    void ratesAgainstInterval_data();
    void ratesAgainstInterval();
    void countersGoingBackwards();
    void fastLinkShownInFull_data();
    void fastLinkShownInFull();
    void failureRows_data();
    void failureRows();
    void probesOff();
    void probeOutputs_data();
    void probeOutputs();
    void probePacing_data();
    void probePacing();
    void laterProbesReplaceReadings();
    void temperatureFromKernelFiles_data();
    void temperatureFromKernelFiles();
    void temperatureFileFollowed();
    void readingsHandedOnAtOnce();
    void lateReadingsAddNoChartSample_data();
    void lateReadingsAddNoChartSample();
    void toolStillRunningIsNotStartedTwice();
    void batteryCommandCannotStart();
    void sensorsCommandCannotStart();
    void commandsCannotStart_data();
    void commandsCannotStart();
    void relativePathEntries_data();
    void relativePathEntries();
    void handOffOrder();
    void visibleTooltipFollowsTicks();
    void localeLeftAlone();

private:
    void start(const QVariant &interval = 1000, int batInfo = 0);
    QString tick();
    // The first tick, with the probes on, with the stand-ins' environment
    // set as given ("NAME=value", or "PATH" for a shell that finds grep but
    // neither tool), on the readings of statA, memA and netA.
    QString probeTickWith(const QByteArrayList &environment);
    bool probesSettle();
    bool lay(const QByteArray &stat, const QByteArray &meminfo, const QByteArray &netDev);
    QStringList tooltip();
    Dock::TipsWidget *tips();
    QStringList probeRuns() const;
    QList<QImage> chartsAfterTicks(int interval, int batInfo, int ticks);

    std::unique_ptr<ProcRoot> root;
    // Sensors of everything but the CPU, unless a test lays out another tree.
    std::unique_ptr<SysRoot> sys;
    std::unique_ptr<TickProxy> dock;
    std::unique_ptr<NimbetPlugin> plugin;
    // Lives as long as the test object, because the path in NIMBET_FAKE_LOG is set just once.
    // init() removes the log file in it, not the directory.
    QTemporaryDir logDir;
};

void TestSampler::initTestCase()
{
    // The application object has set the C library's locale from the
    // environment, as in the dock; the locale runs of this test pick one with
    // a decimal comma, where the tools print what they print there.
    if (qEnvironmentVariableIsSet("NIMBET_EXPECT_DECIMAL_COMMA"))
        QCOMPARE(QByteArray(std::localeconv()->decimal_point), QByteArray(","));
    QVERIFY(logDir.isValid());
    qputenv("NIMBET_FAKE_LOG", QFile::encodeName(logDir.filePath(QStringLiteral("runs"))));
}

void TestSampler::init()
{
    QFile::remove(logDir.filePath(QStringLiteral("runs")));
    for (const char *name :
         { "FAKE_BATTERY", "FAKE_ENERGY_RATE", "FAKE_SENSORS", "FAKE_CORE0", "FAKE_SENSORS_HANG" })
        qunsetenv(name);
    failingCommand.clear();
    failingError = EMFILE;
    root.reset(new ProcRoot);
    sys.reset(new SysRoot(QStringLiteral("none")));
    QVERIFY(sys->isValid());
    dock.reset(new TickProxy);
}

void TestSampler::cleanup()
{
    failingCommand.clear();
    plugin.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dock.reset();
    root.reset();
    sys.reset();
}

void TestSampler::start(const QVariant &interval, int batInfo)
{
    dock->store.insert(QStringLiteral("updateIntervalSpinBox"), interval);
    dock->store.insert(QStringLiteral("batInfoComboBox"), batInfo);
    plugin.reset(new NimbetPlugin);
    plugin->setProcRoot(root->path());
    plugin->setSysRoot(sys->path());
    plugin->init(dock.get());
    // Ticks come from the test alone.
    plugin->findChild<QTimer *>()->stop();
    dock->calls.clear();
}

// One tick, and the readings of the probes it started, which come in
// through the event loop.
QString TestSampler::tick()
{
    StderrCapture capture;
    QMetaObject::invokeMethod(plugin.get(), "refreshInfo", Qt::DirectConnection);
    if (!probesSettle())
        return QStringLiteral("the probes never delivered their readings");
    return capture.text();
}

QString TestSampler::probeTickWith(const QByteArrayList &environment)
{
    const QByteArray path = qgetenv("PATH");
    QTemporaryDir bareBin;
    for (const QByteArray &setting : environment) {
        if (setting == "PATH") {
            if (!QFile::link(QStandardPaths::findExecutable(QStringLiteral("grep")),
                             bareBin.filePath(QStringLiteral("grep"))))
                return QStringLiteral("no grep to link");
            qputenv("PATH", QFile::encodeName(bareBin.path()));
        } else {
            const int equals = setting.indexOf('=');
            qputenv(setting.left(equals).constData(), setting.mid(equals + 1));
        }
    }
    if (!lay(statA, memA, netA))
        return QStringLiteral("the kernel files could not be laid out");
    start(1000, 1);
    const QString printed = tick();
    qputenv("PATH", path);
    return printed;
}

bool TestSampler::probesSettle()
{
    return QTest::qWaitFor([this] { return !plugin->probing(); }, 10000);
}

// Stops at the first file that cannot be written and returns false. Callers wrap it in QVERIFY,
// since a tick over half-changed files would give misleading numbers.
bool TestSampler::lay(const QByteArray &stat, const QByteArray &meminfo, const QByteArray &netDev)
{
    return root->write(QStringLiteral("stat"), stat)
        && root->write(QStringLiteral("meminfo"), meminfo)
        && root->write(QStringLiteral("net/dev"), netDev);
}

// Asks the plug-in for the tooltip the way the dock does, which also brings its text up to date.
// The result is null if the widget is of another type.
Dock::TipsWidget *TestSampler::tips()
{
    return qobject_cast<Dock::TipsWidget *>(plugin->itemTipsWidget(item));
}

// Goes through tips(), so it returns the current values even for a hidden tooltip. A test that
// needs to know what the widget shows without being asked must read textList() of a widget it
// already holds. The placeholder line makes a missing widget fail a comparison instead of
// crashing.
QStringList TestSampler::tooltip()
{
    Dock::TipsWidget *widget = tips();
    return widget ? widget->textList() : QStringList { QStringLiteral("no tooltip widget") };
}

QStringList TestSampler::probeRuns() const
{
    QFile log(logDir.filePath(QStringLiteral("runs")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestSampler::typicalFirstTick()
{
    // Copied fixtures instead of generated files: this test covers the layout and the magnitudes
    // of complete kernel files.
    QVERIFY(root->copy(QStringLiteral("stat"), QStringLiteral("typical/stat")));
    QVERIFY(root->copy(QStringLiteral("meminfo"), QStringLiteral("typical/meminfo")));
    QVERIFY(root->copy(QStringLiteral("net/dev"), QStringLiteral("typical/net/dev")));
    start();
    QCOMPARE(tick(), QString());

    // The load since boot of a machine that has mostly idled, and no rates
    // before there is a previous reading.
    const Info &info = plugin->sample();
    // The previous counters start at zero, so the first load is the busy share of all time since
    // boot, which rounds to 0 here.
    QCOMPARE(info.cpuPercent, 0);
    QCOMPARE(info.cpuText, QStringLiteral(" 0%"));
    // Probes are off by default in start(), so the temperature keeps its empty text. With probes
    // on, a missing reading would give 0℃ instead.
    QCOMPARE(info.cpuTempText, QString());
    QCOMPARE(info.cpuTemp, 0.0);
    QCOMPARE(info.memPercent, 21);
    QCOMPARE(info.memText, QStringLiteral("21%"));
    QCOMPARE(info.upRate, 0);
    QCOMPARE(info.downRate, 0);
    QCOMPARE(info.upText, QStringLiteral("  0K"));
    QCOMPARE(info.downText, QStringLiteral("  0K"));
    const QStringList expected { QStringLiteral("CPU:   0% "), QStringLiteral("MEM: 3.3G/ 16G=21%"),
                                 QStringLiteral("SWAP:  0K/2.0G= 0%"),
                                 QStringLiteral("UP:   47M   0K/s"),
                                 QStringLiteral("DOWN:986M   0K/s") };
    QCOMPARE(tooltip(), expected);
    QCOMPARE(dock->calls, QStringList { QStringLiteral("itemUpdate nimbet") });
}

// A row without a second reading is measured from zero. For the iowait row, user grows by 25 and
// four other columns by 25 each: 25 of 125 is 20%, so those columns count as time passed but not
// as load. For the guest row, 30 of 100 is 30%, although both guest columns grow by 800.
void TestSampler::cpuTextForms_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("text");
    QTest::newRow("since boot") << ProcRoot::stat(300, 20, 100, 580) << QByteArray() << 42
                                << QStringLiteral("42%");
    // No time has passed between the two readings, so the total difference is 0 and must not be
    // divided by.
    QTest::newRow("unchanged counters")
        << ProcRoot::stat(300, 20, 100, 580) << ProcRoot::stat(300, 20, 100, 580) << 0
        << QStringLiteral(" 0%");
    // Busy time grows by 5 + 1 + 1 = 7 and idle by 93, so 7 of 100. A single digit is padded to
    // two places.
    QTest::newRow("7 percent") << ProcRoot::stat(300, 20, 100, 580)
                               << ProcRoot::stat(305, 21, 101, 673) << 7 << QStringLiteral(" 7%");
    QTest::newRow("10 percent") << ProcRoot::stat(300, 20, 100, 580)
                                << ProcRoot::stat(310, 20, 100, 670) << 10 << QStringLiteral("10%");
    QTest::newRow("100 percent") << ProcRoot::stat(300, 20, 100, 580)
                                 << ProcRoot::stat(350, 40, 130, 580) << 100
                                 << QStringLiteral("100%");
    // Waiting for I/O, interrupts and stolen time are not load.
    QTest::newRow("iowait irq softirq steal")
        << ProcRoot::stat(300, 20, 100, 580, 10, 10, 10, 10)
        << ProcRoot::stat(325, 20, 100, 580, 35, 35, 35, 35) << 20 << QStringLiteral("20%");
    // Guest time is already in user and nice.
    QTest::newRow("guest columns")
        << ProcRoot::stat(300, 20, 100, 580, 0, 0, 0, 0, 100, 100)
        << ProcRoot::stat(330, 20, 100, 650, 0, 0, 0, 0, 900, 900) << 30 << QStringLiteral("30%");
    // 1 of 8 is 12.5%, which would be 12 if the fraction were cut off.
    QTest::newRow("half rounds up")
        << ProcRoot::stat(0, 0, 0, 0) << ProcRoot::stat(1, 0, 0, 7) << 13 << QStringLiteral("13%");
}

void TestSampler::cpuTextForms()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(int, percent);
    QFETCH(QString, text);
    QVERIFY(lay(first, memA, netA));
    start();
    QCOMPARE(tick(), QString());
    if (!second.isEmpty()) {
        // Only stat changes. Memory and network stay as they were, so a wrong result can only come
        // from the CPU counters.
        QVERIFY(root->write(QStringLiteral("stat"), second));
        QCOMPARE(tick(), QString());
    }
    QCOMPARE(plugin->sample().cpuPercent, percent);
    QCOMPARE(plugin->sample().cpuText, text);
    // value() returns an empty string when the line is missing, so a short tooltip fails the
    // comparison instead of reading out of range.
    QCOMPARE(tooltip().value(0), QStringLiteral("CPU:  %1 ").arg(text));
}

// The percentages follow from total less available and swap total less swap free. Amounts have at
// most three digits before the unit changes: 70 kB is " 70K", while 1000 kB no longer fits and
// becomes 1.0M.
void TestSampler::memoryAndSwap_data()
{
    QTest::addColumn<QByteArray>("before"); // read on a tick before, if any
    QTest::addColumn<QByteArray>("meminfo");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("memLine");
    QTest::addColumn<QString>("swapLine");

    QTest::newRow("7 and 10 percent")
        << QByteArray() << ProcRoot::meminfo(1000, 930, 1000, 900) << 7
        << QStringLiteral("MEM:  70K/1.0M= 7%") << QStringLiteral("SWAP:100K/1.0M=10%");
    // Nothing available is the upper limit: the percentage needs three digits and makes the line
    // one character longer instead of being cut.
    QTest::newRow("all in use") << QByteArray() << ProcRoot::meminfo(1000, 0, 1000, 0) << 100
                                << QStringLiteral("MEM: 1.0M/1.0M=100%")
                                << QStringLiteral("SWAP:1.0M/1.0M=100%");
    QTest::newRow("typical") << QByteArray() << fixture("typical/meminfo") << 21
                             << QStringLiteral("MEM: 3.3G/ 16G=21%")
                             << QStringLiteral("SWAP:  0K/2.0G= 0%");
    // The swap total is 0, so the share must be given as 0% without dividing by it.
    QTest::newRow("no swap") << QByteArray() << fixture("meminfo/no-swap") << 20
                             << QStringLiteral("MEM: 1.5G/7.7G=20%")
                             << QStringLiteral("SWAP:  0K/  0K= 0%");
    // Without a MemAvailable line the value of the tick before stays: 0 on
    // the first tick, so everything reads as in use.
    QTest::newRow("no MemAvailable on the first tick")
        << QByteArray() << fixture("meminfo/no-memavailable") << 100
        << QStringLiteral("MEM: 3.9G/3.9G=100%") << QStringLiteral("SWAP:511M/1.0G=50%");
    // After a full file the old MemAvailable is larger than the new total:
    // nothing is counted as in use rather than a wrapped amount.
    QTest::newRow("no MemAvailable after a full file")
        << fixture("typical/meminfo") << fixture("meminfo/no-memavailable") << 0
        << QStringLiteral("MEM:   0K/3.9G= 0%") << QStringLiteral("SWAP:511M/1.0G=50%");
    // In use are 98M of 977M and of 391M swap, the values that stand up to SwapFree; lines after
    // it must not change them.
    QTest::newRow("nothing read past SwapFree")
        << QByteArray() << fixture("meminfo/after-swapfree") << 10
        << QStringLiteral("MEM:  98M/977M=10%") << QStringLiteral("SWAP: 98M/391M=25%");
    // A blank line must not pass for the last line of the tick before.
    QTest::newRow("blank lines after a full file")
        << fixture("typical/meminfo") << fixture("meminfo/blank-lines") << 50
        << QStringLiteral("MEM: 488M/977M=50%") << QStringLiteral("SWAP:293M/391M=75%");
}

void TestSampler::memoryAndSwap()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, meminfo);
    QFETCH(int, percent);
    QFETCH(QString, memLine);
    QFETCH(QString, swapLine);
    // The meminfo written here is replaced before any tick, so memA never mixes with the values of
    // a row. The stat and network files stay the same and keep the tick from ending early.
    QVERIFY(lay(statA, memA, netA));
    start();
    if (!before.isEmpty()) {
        QVERIFY(root->write(QStringLiteral("meminfo"), before));
        QCOMPARE(tick(), QString());
    }
    QVERIFY(root->write(QStringLiteral("meminfo"), meminfo));
    QCOMPARE(tick(), QString());
    QCOMPARE(plugin->sample().memPercent, percent);
    const QStringList lines = tooltip();
    QCOMPARE(lines.value(1), memLine);
    QCOMPARE(lines.value(2), swapLine);
}

void TestSampler::interfaces_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("upLine");
    QTest::addColumn<QString>("downLine");
    QTest::newRow("typical, without lo")
        << QStringLiteral("typical/net/dev") << QStringLiteral("UP:   47M   0K/s")
        << QStringLiteral("DOWN:986M   0K/s");
    // Only "lo:" is left out: 1000 + 20000 + 300000 received, 100 + 2000 +
    // 30000 sent.
    QTest::newRow("lo0 and loop1 are counted")
        << QStringLiteral("netdev/loopback-names") << QStringLiteral("UP:   31K   0K/s")
        << QStringLiteral("DOWN:313K   0K/s");
    // No interface at all is a valid reading, not a failure: the tick completes with totals of 0
    // and still updates the item.
    QTest::newRow("header only") << QStringLiteral("netdev/header-only")
                                 << QStringLiteral("UP:    0K   0K/s")
                                 << QStringLiteral("DOWN:  0K   0K/s");
    // A blank line at the end must not count the last interface twice.
    QTest::newRow("trailing blank line")
        << QStringLiteral("netdev/trailing-blank") << QStringLiteral("UP:   29K   0K/s")
        << QStringLiteral("DOWN:293K   0K/s");
}

void TestSampler::interfaces()
{
    QFETCH(QString, fixture);
    QFETCH(QString, upLine);
    QFETCH(QString, downLine);
    // The empty network file is a placeholder that the next line overwrites with the fixture
    // before the plug-in is started.
    QVERIFY(lay(statA, memA, QByteArray()));
    QVERIFY(root->copy(QStringLiteral("net/dev"), fixture));
    start();
    QCOMPARE(tick(), QString());
    QCOMPARE(tooltip().value(3), upLine);
    QCOMPARE(tooltip().value(4), downLine);
    QCOMPARE(dock->count(QStringLiteral("itemUpdate")), 1);
}

void TestSampler::interfaceChoice_data()
{
    QTest::addColumn<QVariant>("choice");   // netInterfaceComboBox, or none stored
    QTest::addColumn<QVariant>("name");     // netInterfaceLineEdit, or none stored
    QTest::addColumn<QString>("sysTree");   // what /sys knows of the interfaces
    QTest::addColumn<QByteArray>("netDev"); // empty for fixtures/netdev/mixed
    QTest::addColumn<QString>("upLine");
    QTest::addColumn<QString>("downLine");

    // Received: eth0 10 000 000, wlan0 2 000 000, docker0 and its veth
    // 3 000 000 each, tun0 400 000, br0 500 000; a tenth of that sent.
    const QString net = QStringLiteral("net");
    const QString all = QStringLiteral("UP:  1.8M   0K/s");
    const QString allDown = QStringLiteral("DOWN: 18M   0K/s");
    QTest::newRow("nothing stored: all but lo")
        << QVariant() << QVariant() << net << QByteArray() << all << allDown;
    QTest::newRow("all but lo") << QVariant(0) << QVariant(QStringLiteral("tun0")) << net
                                << QByteArray() << all << allDown;
    // eth0 and wlan0 only: the bridge, the container's pair and the tunnel
    // carry what they carry as well.
    QTest::newRow("physical only")
        << QVariant(1) << QVariant() << net << QByteArray() << QStringLiteral("UP:  1.1M   0K/s")
        << QStringLiteral("DOWN: 11M   0K/s");
    QTest::newRow("physical only, as the store gives it")
        << QVariant(1.0) << QVariant() << net << QByteArray() << QStringLiteral("UP:  1.1M   0K/s")
        << QStringLiteral("DOWN: 11M   0K/s");
    QTest::newRow("physical only, no devices known")
        << QVariant(1) << QVariant() << QString() << QByteArray()
        << QStringLiteral("UP:    0K   0K/s") << QStringLiteral("DOWN:  0K   0K/s");
    QTest::newRow("one named") << QVariant(2) << QVariant(QStringLiteral("tun0")) << net
                               << QByteArray() << QStringLiteral("UP:   39K   0K/s")
                               << QStringLiteral("DOWN:391K   0K/s");
    QTest::newRow("one named, a long name")
        << QVariant(2) << QVariant(QStringLiteral("docker0")) << net << QByteArray()
        << QStringLiteral("UP:  293K   0K/s") << QStringLiteral("DOWN:2.9M   0K/s");
    QTest::newRow("one named, not there")
        << QVariant(2) << QVariant(QStringLiteral("eth9")) << net << QByteArray()
        << QStringLiteral("UP:    0K   0K/s") << QStringLiteral("DOWN:  0K   0K/s");
    // Only the very name: not lo's, not one it begins.
    QTest::newRow("one named, lo")
        << QVariant(2) << QVariant(QStringLiteral("lo")) << net << QByteArray()
        << QStringLiteral("UP:  4.8M   0K/s") << QStringLiteral("DOWN:4.8M   0K/s");
    QTest::newRow("one named, a prefix")
        << QVariant(2) << QVariant(QStringLiteral("eth")) << net << QByteArray()
        << QStringLiteral("UP:    0K   0K/s") << QStringLiteral("DOWN:  0K   0K/s");
    QTest::newRow("one named, no name given")
        << QVariant(2) << QVariant(QString()) << net << QByteArray() << all << allDown;
    // A name that would lead out of class/net is never looked up there, even
    // where the folder it leads to has a device.
    QTest::newRow("physical only, a name with a path")
        << QVariant(1) << QVariant() << net
        << ProcRoot::netDev({ { "../eth0", 1000000, 100000 }, { "wlan0", 20000, 2000 } })
        << QStringLiteral("UP:  2.0K   0K/s") << QStringLiteral("DOWN: 20K   0K/s");
}

void TestSampler::interfaceChoice()
{
    QFETCH(QVariant, choice);
    QFETCH(QVariant, name);
    QFETCH(QString, sysTree);
    QFETCH(QByteArray, netDev);
    QFETCH(QString, upLine);
    QFETCH(QString, downLine);
    sys.reset(new SysRoot(sysTree));
    QVERIFY(sys->isValid());
    QVERIFY(sys->addInterface(QStringLiteral("../eth0"), true));
    if (choice.isValid())
        dock->store.insert(QStringLiteral("netInterfaceComboBox"), choice);
    if (name.isValid())
        dock->store.insert(QStringLiteral("netInterfaceLineEdit"), name);
    QVERIFY(lay(statA, memA, netDev));
    if (netDev.isEmpty())
        QVERIFY(root->copy(QStringLiteral("net/dev"), QStringLiteral("netdev/mixed")));
    start();
    QCOMPARE(tick(), QString());
    QCOMPARE(tooltip().value(3), upLine);
    QCOMPARE(tooltip().value(4), downLine);
}

void TestSampler::namedInterfaceComesAndGoes()
{
    // A VPN's tunnel, counted alone, beside a busy physical link.
    dock->store.insert(QStringLiteral("netInterfaceComboBox"), 2);
    dock->store.insert(QStringLiteral("netInterfaceLineEdit"), QStringLiteral("tun0"));
    const auto both = [](quint64 rx, quint64 tx) {
        return ProcRoot::netDev({ { "eth0", 90000000 + 7 * rx, 9000000 }, { "tun0", rx, tx } });
    };
    QVERIFY(lay(statA, memA, both(500000, 50000)));
    start();
    QCOMPARE(tick(), QString());
    QCOMPARE(plugin->sample().downRate, 0);

    QVERIFY(root->write(QStringLiteral("net/dev"), both(510000, 52000)));
    QCOMPARE(tick(), QString());
    QCOMPARE(plugin->sample().downRate, 10000);
    QCOMPARE(plugin->sample().upRate, 2000);

    // Gone: nothing counted, and nothing sent or received in all.
    QVERIFY(root->write(QStringLiteral("net/dev"),
                        ProcRoot::netDev({ { "eth0", 99000000, 9100000 } })));
    QCOMPARE(tick(), QString());
    QCOMPARE(plugin->sample().downRate, 0);
    QCOMPARE(plugin->sample().upRate, 0);
    QCOMPARE(tooltip().value(3), QStringLiteral("UP:    0K   0K/s"));
    QCOMPARE(tooltip().value(4), QStringLiteral("DOWN:  0K   0K/s"));
    QCOMPARE(tick(), QString());
    QCOMPARE(plugin->sample().downRate, 0);

    // Back with more than ever: its first reading is a new start, not
    // everything since it first came up.
    QVERIFY(root->write(QStringLiteral("net/dev"), both(800000000, 70000000)));
    QCOMPARE(tick(), QString());
    QCOMPARE(plugin->sample().downRate, 0);
    QCOMPARE(plugin->sample().upRate, 0);
    QCOMPARE(tooltip().value(4), QStringLiteral("DOWN:763M   0K/s"));
    QVERIFY(root->write(QStringLiteral("net/dev"), both(800003000, 70000300)));
    QCOMPARE(tick(), QString());
    QCOMPARE(plugin->sample().downRate, 3000);
    QCOMPARE(plugin->sample().upRate, 300);

    // Reset while it stayed: its counters went backwards.
    QVERIFY(root->write(QStringLiteral("net/dev"), both(1000, 100)));
    QCOMPARE(tick(), QString());
    QCOMPARE(plugin->sample().downRate, 0);
    QCOMPARE(plugin->sample().upRate, 0);
    QCOMPARE(dock->count(QStringLiteral("itemUpdate")), 7);
}

void TestSampler::anotherChoiceStartsAfresh()
{
    // Each change of the choice, as the dock's daemon hands it over, sums
    // other interfaces: the first sum of the new choice is no rate against
    // the last of the old one, which would be a burst, or a drop.
    sys.reset(new SysRoot(QStringLiteral("net")));
    QVERIFY(sys->isValid());
    QVERIFY(lay(statA, memA, QByteArray()));
    QVERIFY(root->copy(QStringLiteral("net/dev"), QStringLiteral("netdev/mixed")));
    dock->store.insert(QStringLiteral("netInterfaceComboBox"), 2);
    dock->store.insert(QStringLiteral("netInterfaceLineEdit"), QStringLiteral("tun0"));
    start();
    QCOMPARE(tick(), QString());
    QCOMPARE(tick(), QString());
    QCOMPARE(plugin->sample().downRate, 0);

    const QList<QPair<QVariant, QString>> choices {
        { 0, QString() }, { 1, QString() }, { 2, QStringLiteral("wlan0") }, { 0, QString() }
    };
    for (const auto &choice : choices) {
        dock->store.insert(QStringLiteral("netInterfaceComboBox"), choice.first);
        dock->store.insert(QStringLiteral("netInterfaceLineEdit"), choice.second);
        plugin->pluginSettingsChanged();
        QCOMPARE(tick(), QString());
        QCOMPARE(plugin->sample().downRate, 0);
        QCOMPARE(plugin->sample().upRate, 0);
    }
    // The choice that stays gives rates again.
    QVERIFY(root->write(QStringLiteral("net/dev"),
                        ProcRoot::netDev({ { "eth0", 10004000, 1000400 } })));
    QCOMPARE(tick(), QString());
    QCOMPARE(plugin->sample().downRate, 0); // the sum went down: the others left
    QVERIFY(root->write(QStringLiteral("net/dev"),
                        ProcRoot::netDev({ { "eth0", 10008000, 1000800 } })));
    QCOMPARE(tick(), QString());
    QCOMPARE(plugin->sample().downRate, 4000);
    QCOMPARE(plugin->sample().upRate, 400);
}

void TestSampler::ratesAgainstInterval_data()
{
    const quint64 gib = 1024ULL * 1024 * 1024;
    QTest::addColumn<QVariant>("interval");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<qint32>("downRate");
    QTest::addColumn<qint32>("upRate");
    QTest::addColumn<QString>("downText");
    QTest::addColumn<QString>("upText");

    QTest::newRow("1000 ms") << QVariant(1000) << ProcRoot::netDev(50000, 7000)
                             << ProcRoot::netDev(60000, 8536) << 10000 << 1536
                             << QStringLiteral("9.8K") << QStringLiteral("1.5K");
    // 10 × 1000 bytes in two seconds.
    QTest::newRow("2000 ms") << QVariant(2000) << ProcRoot::netDev(50000, 7000)
                             << ProcRoot::netDev(60000, 8000) << 5000 << 500
                             << QStringLiteral("4.9K") << QStringLiteral("0.5K");
    QTest::newRow("200 ms") << QVariant(200) << ProcRoot::netDev(50000, 7000)
                            << ProcRoot::netDev(60000, 7001) << 50000 << 5 << QStringLiteral(" 49K")
                            << QStringLiteral("  0K");
    QTest::newRow("10000 ms") << QVariant(10000) << ProcRoot::netDev(50000, 7000)
                              << ProcRoot::netDev(60000, 7000) << 1000 << 0
                              << QStringLiteral("1.0K") << QStringLiteral("  0K");
    QTest::newRow("stored as a JSON double")
        << QVariant(2000.0) << ProcRoot::netDev(50000, 7000) << ProcRoot::netDev(60000, 8000)
        << 5000 << 500 << QStringLiteral("4.9K") << QStringLiteral("0.5K");
    // A store holding what the dialog never allows is taken as its bounds.
    QTest::newRow("stored 0") << QVariant(0) << ProcRoot::netDev(50000, 7000)
                              << ProcRoot::netDev(60000, 7000) << 50000 << 0
                              << QStringLiteral(" 49K") << QStringLiteral("  0K");
    QTest::newRow("stored negative")
        << QVariant(-40) << ProcRoot::netDev(50000, 7000) << ProcRoot::netDev(60000, 7000) << 50000
        << 0 << QStringLiteral(" 49K") << QStringLiteral("  0K");
    QTest::newRow("stored huge") << QVariant(100000000) << ProcRoot::netDev(50000, 7000)
                                 << ProcRoot::netDev(60000, 7000) << 1000 << 0
                                 << QStringLiteral("1.0K") << QStringLiteral("  0K");
    // No number at all: the default, 1000 ms.
    QTest::newRow("stored text") << QVariant(QStringLiteral("fast"))
                                 << ProcRoot::netDev(50000, 7000) << ProcRoot::netDev(60000, 7000)
                                 << 10000 << 0 << QStringLiteral("9.8K") << QStringLiteral("  0K");
    // The item's numbers stop at their largest value; the text shows all of
    // the rate. Wrapped, 5 × 10⁹ bytes per second read 705032704, 3 GiB/s
    // read −1073741824 and 4 GiB/s read 0.
    QTest::newRow("past 32 bits") << QVariant(1000) << ProcRoot::netDev(1000, 1000)
                                  << ProcRoot::netDev(5000001000ULL, 1000) << qint32(INT32_MAX) << 0
                                  << QStringLiteral("4.7G") << QStringLiteral("  0K");
    QTest::newRow("3 GiB/s both ways")
        << QVariant(1000) << ProcRoot::netDev(1000, 2000)
        << ProcRoot::netDev(1000 + 3 * gib, 2000 + 3 * gib) << qint32(INT32_MAX)
        << qint32(INT32_MAX) << QStringLiteral("3.0G") << QStringLiteral("3.0G");
    QTest::newRow("4 GiB/s up") << QVariant(1000) << ProcRoot::netDev(1000, 2000)
                                << ProcRoot::netDev(1000, 2000 + 4 * gib) << 0 << qint32(INT32_MAX)
                                << QStringLiteral("  0K") << QStringLiteral("4.0G");
    QTest::newRow("largest that fits")
        << QVariant(1000) << ProcRoot::netDev(1000, 1000)
        << ProcRoot::netDev(1000 + quint64(INT32_MAX), 1000 + quint64(INT32_MAX) + 1)
        << qint32(INT32_MAX) << qint32(INT32_MAX) << QStringLiteral("2.0G")
        << QStringLiteral("2.0G");
    // 3 GiB in two seconds is 1.5 GiB/s, which fits.
    QTest::newRow("3 GiB in 2000 ms")
        << QVariant(2000) << ProcRoot::netDev(1000, 1000) << ProcRoot::netDev(1000 + 3 * gib, 1000)
        << qint32(3 * gib / 2) << 0 << QStringLiteral("1.5G") << QStringLiteral("  0K");
    QTest::newRow("two interfaces")
        << QVariant(1000) << ProcRoot::netDev({ { "eth0", 1000, 1000 }, { "wlan0", 2000, 2000 } })
        << ProcRoot::netDev({ { "eth0", 3000, 1500 }, { "wlan0", 5000, 2500 } }) << 5000 << 1000
        << QStringLiteral("4.9K") << QStringLiteral("1.0K");
    // A sum of 0 counts as no previous reading.
    QTest::newRow("first traffic after none")
        << QVariant(1000) << ProcRoot::netDev(0, 0) << ProcRoot::netDev(60000, 8000) << 0 << 0
        << QStringLiteral("  0K") << QStringLiteral("  0K");
}

void TestSampler::ratesAgainstInterval()
{
    QFETCH(QVariant, interval);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(qint32, downRate);
    QFETCH(qint32, upRate);
    QFETCH(QString, downText);
    QFETCH(QString, upText);
    // Only the network file changes between the two ticks, so the same stat and memory contents
    // can serve all rows.
    QVERIFY(lay(statA, memA, first));
    start(interval);
    QCOMPARE(tick(), QString());
    // No previous reading yet.
    QCOMPARE(plugin->sample().downRate, 0);
    QCOMPARE(plugin->sample().upRate, 0);
    QCOMPARE(plugin->sample().downText, QStringLiteral("  0K"));
    QCOMPARE(plugin->sample().upText, QStringLiteral("  0K"));

    QVERIFY(root->write(QStringLiteral("net/dev"), second));
    QCOMPARE(tick(), QString());
    QCOMPARE(plugin->sample().downRate, downRate);
    QCOMPARE(plugin->sample().upRate, upRate);
    QCOMPARE(plugin->sample().downText, downText);
    QCOMPARE(plugin->sample().upText, upText);
    // The totals at the front differ from row to row, so only the end of the line is compared. The
    // leading space makes sure that the whole rate field matches and not just its last digits.
    QVERIFY(tooltip().value(3).endsWith(QLatin1Char(' ') + upText + QStringLiteral("/s")));
    QVERIFY(tooltip().value(4).endsWith(QLatin1Char(' ') + downText + QStringLiteral("/s")));
}

// Five ticks on one plug-in, where each reading is the baseline of the next. A counter that drops
// gives 0 for that tick, must not wrap to a huge unsigned difference, and still replaces the old
// baseline.
void TestSampler::countersGoingBackwards()
{
    QVERIFY(lay(ProcRoot::stat(100, 0, 100, 800), memA, ProcRoot::netDev(1000000, 500000)));
    start();
    QCOMPARE(tick(), QString());
    QVERIFY(lay(ProcRoot::stat(300, 0, 200, 1500), memA, ProcRoot::netDev(1100000, 520000)));
    QCOMPARE(tick(), QString());
    // Busy time went from 200 to 500 and the total from 1000 to 2000: 300 of 1000.
    QCOMPARE(plugin->sample().cpuPercent, 30);
    QCOMPARE(plugin->sample().downRate, 100000);
    QCOMPARE(plugin->sample().upRate, 20000);

    // A processor went offline, taking more busy time out of the sums than
    // the others added, and an interface went away.
    QVERIFY(lay(ProcRoot::stat(50, 0, 50, 1800), memA, ProcRoot::netDev(400000, 100000)));
    QCOMPARE(tick(), QString());
    // Busy time fell from 500 to 100 and the total from 2000 to 1900, so both differences are
    // negative.
    QCOMPARE(plugin->sample().cpuPercent, 0);
    QCOMPARE(plugin->sample().cpuText, QStringLiteral(" 0%"));
    QCOMPARE(plugin->sample().downRate, 0);
    QCOMPARE(plugin->sample().upRate, 0);
    QCOMPARE(plugin->sample().downText, QStringLiteral("  0K"));
    QCOMPARE(plugin->sample().upText, QStringLiteral("  0K"));
    // The totals follow the new, smaller counters at once: 100000 / 1024 is 98K. Only the rates
    // are held at zero.
    QCOMPARE(tooltip().value(3), QStringLiteral("UP:   98K   0K/s"));
    QCOMPARE(tooltip().value(4), QStringLiteral("DOWN:391K   0K/s"));

    // Only the idle column went backwards: more busy time than time passed.
    QVERIFY(lay(ProcRoot::stat(160, 0, 100, 1700), memA, ProcRoot::netDev(400000, 100000)));
    QCOMPARE(tick(), QString());
    // Busy time grew by 160 while the total grew by 60. The share would be above 100%, and the
    // expected result is 0, not 100.
    QCOMPARE(plugin->sample().cpuPercent, 0);

    // The readings after the drop are the new baseline.
    QVERIFY(lay(ProcRoot::stat(190, 0, 100, 1780), memA, ProcRoot::netDev(450000, 110000)));
    QCOMPARE(tick(), QString());
    QCOMPARE(plugin->sample().cpuPercent, 27); // 30 of 110
    QCOMPARE(plugin->sample().downRate, 50000);
    QCOMPARE(plugin->sample().upRate, 10000);
    // All five ticks reached the dock, so a falling counter does not count as a failed tick.
    QCOMPARE(dock->count(QStringLiteral("itemUpdate")), 5);
}

// Each row gives a rate beyond the 32-bit numbers of the item and expects the label to show it in
// full and the chart to fill its newest column from top to bottom.
void TestSampler::fastLinkShownInFull_data()
{
    const quint64 gib = 1024ULL * 1024 * 1024;
    QTest::addColumn<quint64>("down"); // bytes per second
    QTest::addColumn<quint64>("up");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QColor>("newestColumn"); // colour of the whole newest column

    const QColor downColor(255, 0, 0);
    const QColor upColor(0, 0, 255);
    // Wrapped, 3 GiB/s was negative and drew nothing.
    QTest::newRow("3 GiB/s down") << 3 * gib << quint64(0)
                                  << QStringLiteral("up   0K/s\ndown 3.0G/s") << downColor;
    QTest::newRow("5 GiB/s down") << 5 * gib << quint64(0)
                                  << QStringLiteral("up   0K/s\ndown 5.0G/s") << downColor;
    // The upload line is drawn over the download line.
    QTest::newRow("3 GiB/s up, 5 GiB/s down")
        << 5 * gib << 3 * gib << QStringLiteral("up 3.0G/s\ndown 5.0G/s") << upColor;
    // Wrapped to 4 KiB/s, far below the ceiling: a stub of nothing.
    QTest::newRow("4 GiB/s and 4 KiB/s up")
        << quint64(0) << 4 * gib + 4096 << QStringLiteral("up 4.0G/s\ndown   0K/s") << upColor;
}

// Runs the same two readings twice, first with labels and then with charts, using a new plug-in
// for each mode.
void TestSampler::fastLinkShownInFull()
{
    QFETCH(quint64, down);
    QFETCH(quint64, up);
    QFETCH(QString, label);
    QFETCH(QColor, newestColumn);

    // The counters start at 1000 instead of 0, because a sum of 0 counts as no previous reading
    // and the second tick would then show no rate.
    const QByteArray before = ProcRoot::netDev(1000, 1000);
    const QByteArray after = ProcRoot::netDev(1000 + down, 1000 + up);
    // Distinct words and pure colours tell the two directions apart in the label and in the
    // pixels.
    dock->store.insert(QStringLiteral("upNetspeedDiyWordLineEdit"), QStringLiteral("up "));
    dock->store.insert(QStringLiteral("downNetspeedDiyWordLineEdit"), QStringLiteral("down "));
    dock->store.insert(QStringLiteral("netDownWidget"), QColor(255, 0, 0));
    dock->store.insert(QStringLiteral("netUpWidget"), QColor(0, 0, 255));
    dock->store.insert(QStringLiteral("netBackgroundWidget"), QColor(0, 0, 0));

    // Text mode: the label keeps the rate's full figure.
    QVERIFY(lay(statA, memA, before));
    start();
    QCOMPARE(tick(), QString());
    QVERIFY(root->write(QStringLiteral("net/dev"), after));
    QCOMPARE(tick(), QString());
    const QList<QLabel *> labels = plugin->itemWidget(item)->findChildren<QLabel *>();
    // With text mode on there are two labels, and the second one carries both network lines.
    QCOMPARE(labels.size(), 2);
    QCOMPARE(labels.at(1)->text(), label);

    // Chart mode at the default ceilings of 500 KiB/s.
    dock->store.insert(QStringLiteral("chartModeCheckBox"), 1);
    // With the CPU and memory charts off, the network chart is the only StreamChart below the
    // item, so the first one found is the right one.
    dock->store.insert(QStringLiteral("cpuChartCheckBox"), 0);
    dock->store.insert(QStringLiteral("memChartCheckBox"), 0);
    // The counters have to go back to the start values: the new plug-in takes its baseline from
    // this file, and the rate must appear on the second tick again.
    QVERIFY(root->write(QStringLiteral("net/dev"), before));
    start();
    QCOMPARE(tick(), QString());
    QVERIFY(root->write(QStringLiteral("net/dev"), after));
    QCOMPARE(tick(), QString());
    const QList<StreamChart *> charts = plugin->itemWidget(item)->findChildren<StreamChart *>();
    QCOMPARE(charts.size(), 1);
    StreamChart *chart = charts.first();
    QImage image(chart->size(), QImage::Format_ARGB32);
    // Green is none of the colours in use, so a pixel that the chart leaves unpainted fails the
    // checks instead of passing by chance.
    image.fill(Qt::green);
    // Empty flags make render() draw just the chart itself, without a window background or child
    // widgets.
    chart->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    QCOMPARE(image.size(), QSize(40, 28));
    const int newest = image.width() - 1;
    // Both rates are far above the ceiling, so the column must have one colour over its full
    // height, without background at the top.
    for (int y = 0; y < image.height(); ++y)
        QCOMPARE(image.pixelColor(newest, y), newestColumn);
    // The first tick had no rate yet.
    QCOMPARE(image.pixelColor(newest - 1, image.height() - 1), QColor(0, 0, 0));
}

// The files are read in the order stat, meminfo, net/dev, and a failure ends the tick. What was
// read before the failure is kept and what comes after stays as it was. The rows break one file at
// a time, so their tooltips change from A to B line by line.
void TestSampler::failureRows_data()
{
    QTest::addColumn<QString>("file");        // the file that breaks
    QTest::addColumn<QString>("replacement"); // a fixture for it, or empty for none
    QTest::addColumn<QString>("message");     // a pattern for what the tick prints
    // When meminfo ends early the line mixes old and new. Swap shows the new total of 977M less
    // the old free 400000 kB, about 600000 kB or 586M, next to the old 20%.
    QTest::addColumn<QStringList>("lines");   // the tooltip after the tick
    QTest::addColumn<int>("cpuPercent");
    QTest::addColumn<int>("memPercent");
    // Shows whether the broken tick moved the CPU baseline. If stat itself failed, statA is still
    // the baseline and the retry gives 40. If a later file failed, statB has been taken over
    // already and the same counters give 0.
    QTest::addColumn<int>("retriedLoad"); // the load of a good tick with the same counters

    // Escaped because the message column is a regular expression and the system's text may contain
    // characters with a meaning there.
    const QString noFile
        = QRegularExpression::escape(QString::fromLocal8Bit(std::strerror(ENOENT)));
    QTest::newRow("stat cannot be opened")
        << QStringLiteral("stat") << QString()
        << QStringLiteral("Could not open stat file: ") + noFile << tooltipA << 20 << 25 << 40;
    // Reaching the end of a file sets no errno by itself, so the text after the colon is not fixed
    // and the pattern accepts any.
    QTest::newRow("stat cannot be read")
        << QStringLiteral("stat") << QStringLiteral("stat/empty")
        << QStringLiteral("Could not read stat file: [^\n]+") << tooltipA << 20 << 25 << 40;
    QTest::newRow("meminfo cannot be opened")
        << QStringLiteral("meminfo") << QString()
        << QStringLiteral("Could not open meminfo file: ") + noFile
        << QStringList { tooltipB[0], tooltipA[1], tooltipA[2], tooltipA[3], tooltipA[4] } << 40
        << 25 << 0;
    QTest::newRow("meminfo empty")
        << QStringLiteral("meminfo") << QStringLiteral("meminfo/empty")
        << QStringLiteral("Could not read meminfo file: [^\n]+")
        << QStringList { tooltipB[0], tooltipA[1], tooltipA[2], tooltipA[3], tooltipA[4] } << 40
        << 25 << 0;
    // The values read before the end stay, the percentages are not redone.
    QTest::newRow("meminfo ends before SwapFree")
        << QStringLiteral("meminfo") << QStringLiteral("meminfo/no-swapfree")
        << QStringLiteral("Could not read meminfo file: [^\n]+")
        << QStringList { tooltipB[0], QStringLiteral("MEM: 1.4G/1.9G=25%"),
                         QStringLiteral("SWAP:586M/977M=20%"), tooltipA[3], tooltipA[4] }
        << 40 << 25 << 0;
    QTest::newRow("net/dev cannot be opened")
        << QStringLiteral("net/dev") << QString()
        << QStringLiteral("Could not open netdev file: ") + noFile
        << QStringList { tooltipB[0], tooltipB[1], tooltipB[2], tooltipA[3], tooltipA[4] } << 40
        << 75 << 0;
    QTest::newRow("net/dev second header missing")
        << QStringLiteral("net/dev") << QStringLiteral("netdev/one-header")
        << QStringLiteral("Could not read netdev file: [^\n]+")
        << QStringList { tooltipB[0], tooltipB[1], tooltipB[2], tooltipA[3], tooltipA[4] } << 40
        << 75 << 0;
}

void TestSampler::failureRows()
{
    QFETCH(QString, file);
    QFETCH(QString, replacement);
    QFETCH(QString, message);
    QFETCH(QStringList, lines);
    QFETCH(int, cpuPercent);
    QFETCH(int, memPercent);
    QFETCH(int, retriedLoad);

    QVERIFY(lay(statA, memA, netA));
    start();
    QCOMPARE(tick(), QString());
    QCOMPARE(tooltip(), tooltipA);
    QWidget *itemWidget = plugin->itemWidget(item);
    // A size the plug-in would not choose. A completed tick lifts the limits of the item, so 5 by
    // 5 staying in place proves that the hand-off was not reached.
    itemWidget->setFixedSize(5, 5);
    dock->calls.clear();

    QVERIFY(lay(statB, memB, netB));
    if (replacement.isEmpty())
        QVERIFY(root->remove(file));
    else
        QVERIFY(root->copy(file, replacement));
    // Clears errno left over from laying the files, so that it cannot show up in the message of
    // the tick.
    errno = 0;
    const QString printed = tick();
    // The anchors demand that the message is the whole output: one line and nothing after it.
    QVERIFY2(QRegularExpression(QStringLiteral("\\A") + message + QStringLiteral("\n\\z"))
                 .match(printed)
                 .hasMatch(),
             qPrintable(printed));

    // Nothing is handed on.
    QCOMPARE(dock->calls, QStringList());
    QCOMPARE(itemWidget->minimumSize(), QSize(5, 5));
    QCOMPARE(itemWidget->maximumSize(), QSize(5, 5));
    QCOMPARE(plugin->sample().cpuPercent, cpuPercent);
    QCOMPARE(plugin->sample().memPercent, memPercent);
    // No row gets as far as a complete network reading, so the rate is still that of the first
    // tick.
    QCOMPARE(plugin->sample().downRate, 0);
    QCOMPARE(tooltip(), lines);

    // The previous CPU counters are the ones the broken tick left.
    QVERIFY(lay(statB, memB, netB));
    // The retry has to succeed without a restart. Its download rate is 100000 for each row,
    // because the network baseline is still netA.
    QCOMPARE(tick(), QString());
    QCOMPARE(plugin->sample().cpuPercent, retriedLoad);
    QCOMPARE(plugin->sample().downRate, 100000);
    QCOMPARE(dock->count(QStringLiteral("itemUpdate")), 1);
    QCOMPARE(itemWidget->minimumSize(), QSize(0, 0));
    QCOMPARE(itemWidget->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void TestSampler::probesOff()
{
    QVERIFY(lay(statA, memA, netA));
    start(1000, 0);
    // With probes on, this interval would run them on ticks 1 and 12, so 13 ticks cover the first
    // probe and the repeat.
    for (int i = 0; i < 13; ++i)
        QCOMPARE(tick(), QString());
    QCOMPARE(probeRuns(), QStringList());
    QCOMPARE(plugin->sample().cpuTempText, QString());
    QCOMPARE(tooltip().size(), 5);
    // All ticks after the first read unchanged counters, so the load is 0%.
    QCOMPARE(tooltip().first(), QStringLiteral("CPU:   0% "));
}

void TestSampler::probeOutputs_data()
{
    QTest::addColumn<QByteArrayList>("environment");
    QTest::addColumn<double>("temperature");
    QTest::addColumn<QString>("temperatureText");
    QTest::addColumn<QString>("batteryLine"); // empty for none

    QTest::newRow("battery and Core 0")
        << QByteArrayList() << 45.5 << QStringLiteral("45.5℃") << QStringLiteral("BAT: 12.35W");
    QTest::newRow("whole degrees") << QByteArrayList { "FAKE_CORE0=+45.0" } << 45.0
                                   << QStringLiteral("45℃") << QStringLiteral("BAT: 12.35W");
    QTest::newRow("idle battery") << QByteArrayList { "FAKE_ENERGY_RATE=0" } << 45.5
                                  << QStringLiteral("45.5℃") << QStringLiteral("BAT: 0.00W");
    QTest::newRow("rounded watts") << QByteArrayList { "FAKE_ENERGY_RATE=7.125" } << 45.5
                                   << QStringLiteral("45.5℃") << QStringLiteral("BAT: 7.13W");
    QTest::newRow("no battery") << QByteArrayList { "FAKE_BATTERY=none" } << 45.5
                                << QStringLiteral("45.5℃") << QString();
    // Nor does the machine's /sys know the CPU's temperature: none is shown,
    // rather than 0℃.
    QTest::newRow("no Core 0") << QByteArrayList { "FAKE_SENSORS=nocore" } << 0.0 << QString()
                               << QStringLiteral("BAT: 12.35W");
    QTest::newRow("tools not installed")
        << QByteArrayList { "PATH" } << 0.0 << QString() << QString();
    // What the tools print is taken only within what the hardware reports; the
    // machine's /sys knows no temperature either.
    QTest::newRow("hottest and strongest")
        << QByteArrayList { "FAKE_CORE0=+150.0", "FAKE_ENERGY_RATE=500" } << 150.0
        << QStringLiteral("150℃") << QStringLiteral("BAT: 500.00W");
    QTest::newRow("coldest") << QByteArrayList { "FAKE_CORE0=-55.0" } << -55.0
                             << QStringLiteral("-55℃") << QStringLiteral("BAT: 12.35W");
    QTest::newRow("absurd") << QByteArrayList { "FAKE_CORE0=+1e35", "FAKE_ENERGY_RATE=1e35" } << 0.0
                            << QString() << QString();
    QTest::newRow("just too hot and too strong")
        << QByteArrayList { "FAKE_CORE0=+150.5", "FAKE_ENERGY_RATE=500.5" } << 0.0 << QString()
        << QString();
    QTest::newRow("too cold, negative rate")
        << QByteArrayList { "FAKE_CORE0=-60.0", "FAKE_ENERGY_RATE=-3.5" } << 0.0 << QString()
        << QString();
    QTest::newRow("inf") << QByteArrayList { "FAKE_CORE0=+inf", "FAKE_ENERGY_RATE=inf" } << 0.0
                         << QString() << QString();
    QTest::newRow("-inf") << QByteArrayList { "FAKE_CORE0=-inf", "FAKE_ENERGY_RATE=-inf" } << 0.0
                          << QString() << QString();
    QTest::newRow("nan") << QByteArrayList { "FAKE_CORE0=nan", "FAKE_ENERGY_RATE=nan" } << 0.0
                         << QString() << QString();
}

void TestSampler::probeOutputs()
{
    QFETCH(QByteArrayList, environment);
    QFETCH(double, temperature);
    QFETCH(QString, temperatureText);
    QFETCH(QString, batteryLine);

    const QString printed = probeTickWith(environment);

    if (!environment.contains("PATH")) {
        QCOMPARE(printed, QString());
        // The two commands run side by side; their tools may come in any order.
        const QStringList runs = probeRuns();
        QCOMPARE(runs.size(), 3);
        QCOMPARE(runs.count(QStringLiteral("sensors ")), 1);
        const QStringList upower = runs.filter(QRegularExpression(QStringLiteral("^upower ")));
        // The battery's object path, found by upower -e, is passed on to -i.
        const QStringList expectedUpower { QStringLiteral("upower -e"),
                                           environment.contains("FAKE_BATTERY=none")
                                               ? QStringLiteral("upower -i")
                                               : QStringLiteral("upower -i "
                                                                "/org/freedesktop/UPower/"
                                                                "devices/battery_BAT0") };
        QCOMPARE(upower, expectedUpower);
    }
    QCOMPARE(plugin->sample().cpuTemp, temperature);
    QCOMPARE(plugin->sample().cpuTempText, temperatureText);
    QStringList expected = tooltipA;
    expected[0] = QStringLiteral("CPU:  20% ") + temperatureText;
    if (!batteryLine.isEmpty())
        expected << batteryLine;
    QCOMPARE(tooltip(), expected);
    // The tick's own, then one for each probe's reading.
    QCOMPARE(dock->count(QStringLiteral("itemUpdate")), 3);
}

void TestSampler::probePacing_data()
{
    QTest::addColumn<QVariant>("interval");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QList<int>>("probed");
    QTest::newRow("1000 ms") << QVariant(1000) << 23 << QList<int> { 1, 12, 23 };
    QTest::newRow("200 ms") << QVariant(200) << 103 << QList<int> { 1, 52, 103 };
    QTest::newRow("10000 ms") << QVariant(10000) << 6 << QList<int> { 1, 3, 5 };
    QTest::newRow("5000 ms") << QVariant(5000) << 7 << QList<int> { 1, 4, 7 };
    // At the bound: 3 x 3333 and 1 x 9999 are still "9999 or less".
    QTest::newRow("3333 ms") << QVariant(3333) << 11 << QList<int> { 1, 6, 11 };
    QTest::newRow("9999 ms") << QVariant(9999) << 7 << QList<int> { 1, 4, 7 };
    QTest::newRow("stored 0 paces as 200 ms") << QVariant(0) << 52 << QList<int> { 1, 52 };
    QTest::newRow("stored huge paces as 10000 ms") << QVariant(50000) << 4 << QList<int> { 1, 3 };
}

void TestSampler::probePacing()
{
    QFETCH(QVariant, interval);
    QFETCH(int, ticks);
    QFETCH(QList<int>, probed);
    QVERIFY(lay(statA, memA, netA));
    start(interval, 1);
    QList<int> seen;
    int runs = 0;
    for (int i = 1; i <= ticks; ++i) {
        QCOMPARE(tick(), QString());
        const int now = probeRuns().size();
        if (now != runs)
            seen << i;
        runs = now;
    }
    QCOMPARE(seen, probed);
    QCOMPARE(runs, 3 * probed.size());
    QCOMPARE(dock->count(QStringLiteral("itemUpdate")), ticks + 2 * probed.size());
}

void TestSampler::laterProbesReplaceReadings()
{
    QVERIFY(lay(statA, memA, netA));
    start(10000, 1);
    QCOMPARE(tick(), QString());
    QCOMPARE(tooltip().value(0), QStringLiteral("CPU:  20% 45.5℃"));
    QCOMPARE(tooltip().value(5), QStringLiteral("BAT: 12.35W"));

    // The battery was taken out and the temperature sensor went away.
    qputenv("FAKE_BATTERY", "none");
    qputenv("FAKE_SENSORS", "nocore");
    QCOMPARE(tick(), QString()); // no probes on this one
    QCOMPARE(tooltip().value(5), QStringLiteral("BAT: 12.35W"));
    QCOMPARE(tick(), QString());
    QCOMPARE(probeRuns().size(), 6);
    QCOMPARE(plugin->sample().cpuTemp, 0.0);
    QCOMPARE(plugin->sample().cpuTempText, QString());
    QCOMPARE(tooltip().size(), 5);
    QCOMPARE(tooltip().value(0), QStringLiteral("CPU:   0% "));
}

void TestSampler::temperatureFromKernelFiles_data()
{
    QTest::addColumn<QString>("tree");
    // Changes to the tree: "path=content" writes a file, "-path" removes one.
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QByteArrayList>("environment");
    QTest::addColumn<QString>("temperature");

    const QByteArrayList noCore { "FAKE_SENSORS=nocore" };
    const QString k10 = QStringLiteral("class/hwmon/hwmon1/");
    const QString core = QStringLiteral("class/hwmon/hwmon4/");

    // Where sensors prints its Core 0 line, it is read as it always was.
    QTest::newRow("Core 0 line on an AMD machine") << QStringLiteral("k10temp") << QStringList()
                                                   << QByteArrayList() << QStringLiteral("45.5℃");
    // 54.875 degrees, in tenths as sensors prints them.
    QTest::newRow("k10temp: Tctl")
        << QStringLiteral("k10temp") << QStringList() << noCore << QStringLiteral("54.9℃");
    // Tdie is shown where Tctl carries an offset (Threadripper), and is the
    // die's own temperature.
    QTest::newRow("k10temp: Tdie over Tctl")
        << QStringLiteral("k10temp")
        << QStringList { k10 + QStringLiteral("temp2_label=Tdie\n"),
                         k10 + QStringLiteral("temp2_input=44250\n") }
        << noCore << QStringLiteral("44.3℃");
    QTest::newRow("k10temp: no labels, as before kernel 4.20")
        << QStringLiteral("k10temp")
        << QStringList { QLatin1Char('-') + k10 + QStringLiteral("temp1_label"),
                         QLatin1Char('-') + k10 + QStringLiteral("temp3_label") }
        << noCore << QStringLiteral("54.9℃");
    QTest::newRow("zenpower: Tdie")
        << QStringLiteral("zenpower") << QStringList() << noCore << QStringLiteral("61℃");
    // Not the package zone (53), a core (49) or the board's ACPI zone.
    QTest::newRow("coretemp: the package")
        << QStringLiteral("coretemp") << QStringList() << noCore << QStringLiteral("52℃");
    QTest::newRow("coretemp: sensors not installed")
        << QStringLiteral("coretemp") << QStringList() << QByteArrayList { "PATH" }
        << QStringLiteral("52℃");
    QTest::newRow("coretemp: no package, its first core")
        << QStringLiteral("coretemp")
        << QStringList { QLatin1Char('-') + core + QStringLiteral("temp1_input"),
                         QLatin1Char('-') + core + QStringLiteral("temp1_label") }
        << noCore << QStringLiteral("49℃");
    QTest::newRow("coretemp: a package reading that is no number")
        << QStringLiteral("coretemp") << QStringList { core + QStringLiteral("temp1_input=N/A\n") }
        << noCore << QStringLiteral("49℃");
    QTest::newRow("coretemp: a package reading no sensor gives")
        << QStringLiteral("coretemp")
        << QStringList { core + QStringLiteral("temp1_input=-273150\n") } << noCore
        << QStringLiteral("49℃");
    QTest::newRow("coretemp not loaded: the package zone")
        << QStringLiteral("coretemp") << QStringList { QLatin1Char('-') + core } << noCore
        << QStringLiteral("53℃");
    // hwmon10 comes after hwmon2, though not in the folder's own order.
    QTest::newRow("two sockets, by number")
        << QStringLiteral("none")
        << QStringList { QStringLiteral("class/hwmon/hwmon10/name=coretemp\n"),
                         QStringLiteral("class/hwmon/hwmon10/temp1_label=Package id 1\n"),
                         QStringLiteral("class/hwmon/hwmon10/temp1_input=70000\n"),
                         QStringLiteral("class/hwmon/hwmon2/name=coretemp\n"),
                         QStringLiteral("class/hwmon/hwmon2/temp1_label=Package id 0\n"),
                         QStringLiteral("class/hwmon/hwmon2/temp1_input=60000\n") }
        << noCore << QStringLiteral("60℃");
    // The SoC's zone; its hardware-monitoring twin is no driver known.
    QTest::newRow("ARM: cpu-thermal")
        << QStringLiteral("arm") << QStringList() << noCore << QStringLiteral("45.3℃");
    QTest::newRow("ARM: the zone's reading broken")
        << QStringLiteral("arm")
        << QStringList { QStringLiteral("class/thermal/thermal_zone0/temp=99999999999\n") }
        << noCore << QString();
    // Sensors of the board, the disk and the Wi-Fi card only: nothing is
    // shown, rather than one of them or 0℃.
    QTest::newRow("none of the CPU")
        << QStringLiteral("none") << QStringList() << noCore << QString();
    QTest::newRow("no /sys at all") << QString() << QStringList() << noCore << QString();
}

void TestSampler::temperatureFromKernelFiles()
{
    QFETCH(QString, tree);
    QFETCH(QStringList, edits);
    QFETCH(QByteArrayList, environment);
    QFETCH(QString, temperature);
    sys.reset(new SysRoot(tree));
    QVERIFY(sys->isValid());
    for (const QString &edit : edits) {
        if (edit.startsWith(QLatin1Char('-'))) {
            QVERIFY2(sys->remove(edit.mid(1)), qPrintable(edit));
        } else {
            const int equals = edit.indexOf(QLatin1Char('='));
            QVERIFY(sys->write(edit.left(equals), edit.mid(equals + 1).toUtf8()));
        }
    }
    const QString printed = probeTickWith(environment);
    if (!environment.contains("PATH"))
        QCOMPARE(printed, QString());

    QCOMPARE(plugin->sample().cpuTempText, temperature);
    QCOMPARE(plugin->sample().cpuTemp,
             temperature.isEmpty() ? 0.0 : temperature.chopped(1).toDouble());
    QCOMPARE(tooltip().value(0), QStringLiteral("CPU:  20% ") + temperature);
}

void TestSampler::temperatureFileFollowed()
{
    // The file found is read again on each paced tick, and looked for anew
    // once it gives no reading.
    qputenv("FAKE_SENSORS", "nocore");
    sys.reset(new SysRoot(QStringLiteral("coretemp")));
    QVERIFY(sys->isValid());
    QVERIFY(lay(statA, memA, netA));
    start(10000, 1); // the probes run every second tick
    QCOMPARE(tick(), QString());
    QCOMPARE(plugin->sample().cpuTempText, QStringLiteral("52℃"));

    QVERIFY(sys->write(QStringLiteral("class/hwmon/hwmon4/temp1_input"), "67500\n"));
    QCOMPARE(tick(), QString());
    QCOMPARE(plugin->sample().cpuTempText, QStringLiteral("52℃")); // no probes on this one
    QCOMPARE(tick(), QString());
    QCOMPARE(plugin->sample().cpuTempText, QStringLiteral("67.5℃"));

    // The driver was unloaded: the package's zone.
    QVERIFY(sys->remove(QStringLiteral("class/hwmon/hwmon4")));
    QCOMPARE(tick(), QString());
    QCOMPARE(tick(), QString());
    QCOMPARE(plugin->sample().cpuTempText, QStringLiteral("53℃"));

    // And loaded again, under another number: the package once more.
    QVERIFY(sys->write(QStringLiteral("class/hwmon/hwmon7/name"), "coretemp\n"));
    QVERIFY(sys->write(QStringLiteral("class/hwmon/hwmon7/temp1_label"), "Package id 0\n"));
    QVERIFY(sys->write(QStringLiteral("class/hwmon/hwmon7/temp1_input"), "58000\n"));
    QVERIFY(sys->remove(QStringLiteral("class/thermal/thermal_zone1")));
    QCOMPARE(tick(), QString());
    QCOMPARE(tick(), QString());
    QCOMPARE(plugin->sample().cpuTempText, QStringLiteral("58℃"));

    // All gone: no temperature, not the last one.
    QVERIFY(sys->remove(QStringLiteral("class/hwmon/hwmon7")));
    QCOMPARE(tick(), QString());
    QCOMPARE(tick(), QString());
    QCOMPARE(plugin->sample().cpuTempText, QString());
    QCOMPARE(tooltip().value(0), QStringLiteral("CPU:   0% "));
    QCOMPARE(probeRuns().size(), 15);
}

void TestSampler::readingsHandedOnAtOnce()
{
    QVERIFY(lay(statA, memA, netA));
    start(1000, 1);
    Dock::TipsWidget *widget = tips();
    QWidget *itemWidget = plugin->itemWidget(item);
    widget->show();

    // How long the two tools take on this machine now, run one after the
    // other to their end, as a blocking reader would have run them.
    QElapsedTimer reference;
    reference.start();
    for (const char *command : { "upower -i $(upower -e | grep 'BAT') | grep -E 'energy-rate'",
                                 "sensors | grep 'Core 0'" }) {
        FILE *tool = ::popen(command, "r");
        QVERIFY(tool);
        char line[1024];
        while (std::fgets(line, sizeof(line), tool)) { }
        ::pclose(tool);
    }
    const qint64 toolsMs = reference.elapsed();

    StderrCapture capture;
    QElapsedTimer clock;
    clock.start();
    QMetaObject::invokeMethod(plugin.get(), "refreshInfo", Qt::DirectConnection);
    // The tick hands on what it read itself, without waiting for the tools.
    QVERIFY(plugin->probing());
    QCOMPARE(widget->textList(), tooltipA);
    QCOMPARE(dock->calls, QStringList { QStringLiteral("itemUpdate nimbet") });

    // Each reading is handed on by itself: the item is laid out anew and
    // the visible tooltip shows it by the time the dock is asked.
    itemWidget->setFixedSize(5, 5);
    QList<QStringList> linesAtUpdate;
    QList<QSize> minimumAtUpdate;
    dock->onItemUpdate = [&] {
        linesAtUpdate << widget->textList();
        minimumAtUpdate << itemWidget->minimumSize();
        itemWidget->setFixedSize(5, 5);
    };
    QVERIFY(probesSettle());
    const qint64 elapsed = clock.elapsed();
    dock->onItemUpdate = nullptr;
    QCOMPARE(capture.text(), QString());

    // Each reading comes as its tool answers: the two side by side take no
    // longer than one after the other, give or take a loaded machine's
    // scheduling.
    const QByteArray times = QByteArray::number(elapsed) + " ms for both readings, "
        + QByteArray::number(toolsMs) + " ms for the tools one after the other";
    QVERIFY2(elapsed < 2 * toolsMs + 250, times.constData());
    QCOMPARE(dock->count(QStringLiteral("itemUpdate")), 3);
    QCOMPARE(minimumAtUpdate, (QList<QSize> { QSize(0, 0), QSize(0, 0) }));
    QCOMPARE(linesAtUpdate.size(), 2);
    // Whichever tool answered first, its reading alone is in the first one.
    QStringList withTemperature = tooltipA;
    withTemperature[0] = QStringLiteral("CPU:  20% 45.5℃");
    const QStringList withBattery = tooltipA + QStringList { QStringLiteral("BAT: 12.35W") };
    QVERIFY2(linesAtUpdate[0] == withTemperature || linesAtUpdate[0] == withBattery,
             qPrintable(linesAtUpdate[0].join(QLatin1Char('|'))));
    QCOMPARE(linesAtUpdate[1], withTemperature + QStringList { QStringLiteral("BAT: 12.35W") });
    QCOMPARE(plugin->sample().cpuTempText, QStringLiteral("45.5℃"));
}

// Every chart of the item after ticks with figures that change on each of
// them, each rendered over green, so that an empty column shows.
QList<QImage> TestSampler::chartsAfterTicks(int interval, int batInfo, int ticks)
{
    dock->store.insert(QStringLiteral("chartModeCheckBox"), 1);
    dock->store.insert(QStringLiteral("netDownTopSpinBox"), 100);
    dock->store.insert(QStringLiteral("netUpTopSpinBox"), 100);
    start(interval, batInfo);
    QList<QImage> images;
    quint64 busy = 0;
    quint64 idle = 0;
    for (int i = 0; i < ticks; ++i) {
        // A load of 0, 7, 14, ... 98, 5, 12, ... percent.
        busy += quint64(i * 7 % 100);
        idle += quint64(100 - i * 7 % 100);
        const bool written = lay(ProcRoot::stat(busy, 0, 0, idle),
                                 ProcRoot::meminfo(100000, 100000 - 9000 * (i % 11), 0, 0),
                                 ProcRoot::netDev(1000000 + 300000ULL * i * i, 1000 + 2048ULL * i));
        if (!written || !tick().isEmpty())
            return images;
    }
    const QList<StreamChart *> charts = plugin->itemWidget(item)->findChildren<StreamChart *>();
    for (StreamChart *chart : charts) {
        if (chart->samples().size() != ticks)
            return images;
        QImage image(chart->size(), QImage::Format_ARGB32);
        image.fill(Qt::green);
        chart->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        images << image;
    }
    return images;
}

void TestSampler::lateReadingsAddNoChartSample_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("probeTicks");
    // Probes on ticks 1, 12, 23, 34; on every other tick at 10000 ms.
    QTest::newRow("1000 ms") << 1000 << 40 << 4;
    QTest::newRow("10000 ms") << 10000 << 30 << 15;
}

void TestSampler::lateReadingsAddNoChartSample()
{
    // Each tick is one column of every chart; the readings that come in
    // after it are none, so the charts look the same with the probes on.
    QFETCH(int, interval);
    QFETCH(int, ticks);
    QFETCH(int, probeTicks);
    const QList<QImage> without = chartsAfterTicks(interval, 0, ticks);
    QCOMPARE(without.size(), 3);
    QCOMPARE(dock->count(QStringLiteral("itemUpdate")), ticks);
    const QList<QImage> with = chartsAfterTicks(interval, 1, ticks);
    QCOMPARE(with.size(), 3);
    // The readings still reached the dock, each by itself.
    QCOMPARE(dock->count(QStringLiteral("itemUpdate")), ticks + 2 * probeTicks);
    QCOMPARE(tooltip().value(5), QStringLiteral("BAT: 12.35W"));
    for (int chart = 0; chart < 3; ++chart) {
        QCOMPARE(with[chart].size(), QSize(40, 28));
        QCOMPARE(with[chart], without[chart]);
    }
    // The load changed on every tick, so a column too many would show.
    const QImage &cpu = without[0];
    for (int x = cpu.width() - ticks + 2; x < cpu.width(); ++x) {
        if (x > 0)
            QVERIFY(cpu.copy(x - 1, 0, 1, cpu.height()) != cpu.copy(x, 0, 1, cpu.height()));
    }
}

void TestSampler::toolStillRunningIsNotStartedTwice()
{
    // A tool that hangs past the next paced tick keeps its one run; the
    // other probe starts again as usual.
    qputenv("FAKE_SENSORS_HANG", "sleep");
    QVERIFY(lay(statA, memA, netA));
    start(200, 1);
    StderrCapture capture;
    QMetaObject::invokeMethod(plugin.get(), "refreshInfo", Qt::DirectConnection);
    // The battery's reading is in, the temperature's is not.
    QVERIFY(
        QTest::qWaitFor([this] { return dock->count(QStringLiteral("itemUpdate")) == 2; }, 5000));
    QCOMPARE(probeRuns().size(), 3);
    QVERIFY(plugin->probing());
    // The next paced tick, 51 ticks later, comes while sensors still hangs.
    for (int i = 0; i < 51; ++i)
        QMetaObject::invokeMethod(plugin.get(), "refreshInfo", Qt::DirectConnection);
    QVERIFY(QTest::qWaitFor([this] { return probeRuns().size() == 5; }, 5000));
    QVERIFY(probesSettle());
    qunsetenv("FAKE_SENSORS_HANG");

    const QStringList runs = probeRuns();
    QCOMPARE(runs.count(QStringLiteral("sensors ")), 1);
    QCOMPARE(runs.count(QStringLiteral("upower -e")), 2);
    QCOMPARE(capture.text(),
             QStringLiteral("Could not read sensors command: %1\n")
                 .arg(QString::fromLocal8Bit(std::strerror(ETIMEDOUT))));
    QCOMPARE(plugin->sample().cpuTempText, QString());
    QCOMPARE(tooltip().value(5), QStringLiteral("BAT: 12.35W"));
    // 52 ticks, two battery readings and one timed-out temperature.
    QCOMPARE(dock->count(QStringLiteral("itemUpdate")), 55);
}

void TestSampler::batteryCommandCannotStart()
{
    QVERIFY(lay(statA, memA, netA));
    start(10000, 1);
    QCOMPARE(tick(), QString());
    QCOMPARE(tooltip().value(5), QStringLiteral("BAT: 12.35W"));
    QCOMPARE(tick(), QString()); // no probes on this one
    QCOMPARE(probeRuns().size(), 3);
    dock->calls.clear();

    QVERIFY(lay(statB, memB, netB));
    qputenv("FAKE_ENERGY_RATE", "3");
    qputenv("FAKE_CORE0", "+50.0");
    failingCommand = "upower";
    QCOMPARE(tick(),
             QStringLiteral("popen: %1\n").arg(QString::fromLocal8Bit(std::strerror(EMFILE))));
    // The tick goes on without a battery reading: everything is stored and
    // handed on, the temperature too.
    QCOMPARE(probeRuns().size(), 4);
    QCOMPARE(dock->count(QStringLiteral("itemUpdate")), 2);
    QCOMPARE(plugin->sample().cpuPercent, 40);
    QCOMPARE(plugin->sample().cpuTempText, QStringLiteral("50℃"));
    const QStringList expected { QStringLiteral("CPU:  40% 50℃"), tooltipB[1], tooltipB[2],
                                 QStringLiteral("UP:  508K 2.0K/s"),
                                 QStringLiteral("DOWN:1.0M 9.8K/s") };
    QCOMPARE(tooltip(), expected);

    // The next tick is not a paced one, and does not try again.
    failingCommand.clear();
    QCOMPARE(tick(), QString());
    QCOMPARE(probeRuns().size(), 4);
    QCOMPARE(tooltip().size(), 5);
    // The paced one after it does.
    QCOMPARE(tick(), QString());
    QCOMPARE(probeRuns().size(), 7);
    QCOMPARE(tooltip().value(5), QStringLiteral("BAT: 3.00W"));
    QCOMPARE(dock->count(QStringLiteral("itemUpdate")), 6);
}

void TestSampler::sensorsCommandCannotStart()
{
    QVERIFY(lay(statA, memA, netA));
    start(10000, 1);
    QCOMPARE(tick(), QString());
    QCOMPARE(plugin->sample().cpuTempText, QStringLiteral("45.5℃"));
    QCOMPARE(tick(), QString());
    dock->calls.clear();

    failingCommand = "sensors";
    qputenv("FAKE_ENERGY_RATE", "3");
    QCOMPARE(tick(),
             QStringLiteral("Could not run sensors command: %1\n")
                 .arg(QString::fromLocal8Bit(std::strerror(EMFILE))));
    // The tick goes on without a temperature.
    QCOMPARE(plugin->sample().cpuTemp, 0.0);
    QCOMPARE(plugin->sample().cpuTempText, QString());
    QCOMPARE(tooltip().value(0), QStringLiteral("CPU:   0% "));
    QCOMPARE(tooltip().value(5), QStringLiteral("BAT: 3.00W"));
    // The tick's hand-off, and the battery's reading.
    QCOMPARE(dock->count(QStringLiteral("itemUpdate")), 2);
    // The battery probe ran, the temperature probe never started.
    QCOMPARE(probeRuns().size(), 5);
}

void TestSampler::commandsCannotStart_data()
{
    QTest::addColumn<bool>("noDescriptors");
    QTest::addColumn<int>("error");
    QTest::newRow("process limit reached") << false << EAGAIN;
    // Enough for the kernel files, one at a time, not for a pipe.
    QTest::newRow("one descriptor left") << true << EMFILE;
}

void TestSampler::commandsCannotStart()
{
    QFETCH(bool, noDescriptors);
    QFETCH(int, error);
    QVERIFY(lay(statA, memA, netA));
    start(1000, 1);
    Dock::TipsWidget *widget = tips();
    widget->show();
    // Whatever a tick and the tooltip open the first time, fonts included,
    // is opened here, before the descriptor table is filled.
    QCOMPARE(tick(), QString());
    QCOMPARE(widget->textList().value(5), QStringLiteral("BAT: 12.35W"));
    dock->calls.clear();
    QStringList memoryLines;
    dock->onItemUpdate = [&] { memoryLines << widget->textList().value(1); };

    rlimit saved;
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    QList<int> fillers;
    QStringList printed;
    QList<int> attempts;
    {
        StderrLog log;
        if (noDescriptors) {
            rlimit tight = saved;
            tight.rlim_cur = static_cast<rlim_t>(ProcessWatch::openDescriptors() + 8);
            QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
            for (int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC); fd >= 0;
                 fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC))
                fillers << fd;
            ::close(fillers.takeLast());
        } else {
            // Both command lines have it.
            failingCommand = "grep";
            failingError = EAGAIN;
        }
        // Ticks 2 to 23, with the probes due on 12 and 23; memory use moves
        // on every tick, so that each hand-off shows in the tooltip.
        for (int i = 2; i <= 23; ++i) {
            const int before = spawnAttempts;
            const bool written
                = root->write(QStringLiteral("meminfo"),
                              ProcRoot::meminfo(1000000, 1000000 - 10000 * i, 500000, 400000));
            QMetaObject::invokeMethod(plugin.get(), "refreshInfo", Qt::DirectConnection);
            const bool settled = probesSettle();
            printed << (written && settled ? log.next() : QStringLiteral("tick %1 broken").arg(i));
            attempts << spawnAttempts - before;
        }
        for (int fd : fillers)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &saved);
        failingCommand.clear();
    }
    dock->onItemUpdate = nullptr;

    QStringList expectedPrinted;
    QList<int> expectedAttempts;
    QStringList expectedMemory;
    for (int i = 2; i <= 23; ++i) {
        const bool paced = i == 12 || i == 23;
        expectedPrinted << (paced ? startFailure(error) : QString());
        // No process is tried for want of a pipe.
        expectedAttempts << (paced && !noDescriptors ? 2 : 0);
        expectedMemory << QStringLiteral("MEM: %1/977M=%2%")
                              .arg(NimbetPlugin::toHumanRead(10000 * i, "KB"))
                              .arg(i, 2);
    }
    QCOMPARE(printed, expectedPrinted);
    QCOMPARE(attempts, expectedAttempts);
    // Every tick reached the item, the tooltip and the dock, the failed
    // probes' readings as absent.
    QCOMPARE(dock->count(QStringLiteral("itemUpdate")), 22);
    QCOMPARE(memoryLines, expectedMemory);
    QCOMPARE(memoryLines.first(), QStringLiteral("MEM:  20M/977M= 2%"));
    QCOMPARE(memoryLines.last(), QStringLiteral("MEM: 225M/977M=23%"));
    QCOMPARE(widget->textList().value(0), QStringLiteral("CPU:   0% "));
    QCOMPARE(widget->textList().size(), 5);

    // Once processes and descriptors are there again, the next paced tick
    // has the readings.
    for (int i = 24; i <= 34; ++i)
        QCOMPARE(tick(), QString());
    QCOMPARE(widget->textList().value(0), QStringLiteral("CPU:   0% 45.5℃"));
    QCOMPARE(widget->textList().value(5), QStringLiteral("BAT: 12.35W"));
}

void TestSampler::relativePathEntries_data()
{
    QTest::addColumn<QString>("path"); // "FAKEBIN" stands for the stand-ins' folder
    QTest::addColumn<bool>("toolsFound");
    QTest::newRow("empty entry first") << QStringLiteral(":/usr/bin:/bin") << false;
    QTest::newRow("empty entry last") << QStringLiteral("/usr/bin:/bin:") << false;
    QTest::newRow("dot") << QStringLiteral(".:/usr/bin:/bin") << false;
    QTest::newRow("relative folder") << QStringLiteral("bin:/usr/bin:/bin") << false;
    QTest::newRow("relative entries before the tools")
        << QStringLiteral(".:bin::FAKEBIN:/usr/bin:/bin") << true;
}

void TestSampler::relativePathEntries()
{
    // Tools of the same names in the folder the dock runs in, and in a
    // folder below it: a PATH entry that is empty or relative must not
    // reach them.
    QFETCH(QString, path);
    QFETCH(bool, toolsFound);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("bin")));
    const QString ran = folder.filePath(QStringLiteral("impostors-ran"));
    const QByteArray sensors = "#!/bin/sh\necho sensors >>'" + QFile::encodeName(ran)
        + "'\necho 'Core 0:        +99.0\302\260C  (high = +80.0\302\260C)'\n";
    const QByteArray upower = "#!/bin/sh\necho upower >>'" + QFile::encodeName(ran)
        + "'\necho /org/freedesktop/UPower/devices/battery_BAT9\n"
          "echo '    energy-rate:         99 W'\n";
    for (const QString &where : { QString(), QStringLiteral("bin/") }) {
        for (const auto &tool : { std::make_pair(QStringLiteral("sensors"), sensors),
                                  std::make_pair(QStringLiteral("upower"), upower) }) {
            QFile file(folder.filePath(where + tool.first));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(tool.second) == tool.second.size());
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
    }
    const QString fakebin = QStringLiteral(FIXTURE_DIR "/fakebin");
    const QByteArray hostPath = qgetenv("PATH");
    const QString workingFolder = QDir::currentPath();
    QVERIFY(lay(statA, memA, netA));
    start(1000, 1);

    QVERIFY(QDir::setCurrent(folder.path()));
    qputenv("PATH", QFile::encodeName(QString(path).replace(QStringLiteral("FAKEBIN"), fakebin)));
    tick(); // what the shell says of a tool it cannot find is its own
    qputenv("PATH", hostPath);
    QVERIFY(QDir::setCurrent(workingFolder));

    QVERIFY2(!QFile::exists(ran), "a tool was run from the working folder");
    if (toolsFound) {
        QCOMPARE(plugin->sample().cpuTempText, QStringLiteral("45.5℃"));
        QCOMPARE(tooltip().value(5), QStringLiteral("BAT: 12.35W"));
    } else {
        // Whatever a machine has installed in /usr/bin, it is not these.
        QVERIFY(plugin->sample().cpuTempText != QStringLiteral("99℃"));
        QVERIFY(tooltip().value(5) != QStringLiteral("BAT: 99.00W"));
    }
}

void TestSampler::handOffOrder()
{
    QVERIFY(lay(statA, memA, netA));
    start();
    Dock::TipsWidget *widget = tips();
    QWidget *itemWidget = plugin->itemWidget(item);
    // A tick refreshes the text of a visible tooltip only, so the widget must be shown for the
    // callback to find new lines in it.
    widget->show();
    QVERIFY(widget->isVisible());
    // Marks the item with a size that the tick has to lift before it asks the dock.
    itemWidget->setFixedSize(5, 5);

    QStringList linesAtUpdate;
    QSize minimumAtUpdate;
    QSize maximumAtUpdate;
    // Takes its copies during the call, because afterwards it could no longer be told whether the
    // tooltip and the sizes were ready before or after the dock was asked.
    dock->onItemUpdate = [&] {
        linesAtUpdate = widget->textList();
        minimumAtUpdate = itemWidget->minimumSize();
        maximumAtUpdate = itemWidget->maximumSize();
    };
    QCOMPARE(tick(), QString());
    // The callback refers to local variables of this function and must not be called once they are
    // gone.
    dock->onItemUpdate = nullptr;
    // The dock is asked last, when the item and the tooltip are ready.
    QCOMPARE(dock->calls, QStringList { QStringLiteral("itemUpdate nimbet") });
    QCOMPARE(linesAtUpdate, tooltipA);
    QCOMPARE(minimumAtUpdate, QSize(0, 0));
    QCOMPARE(maximumAtUpdate, QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

void TestSampler::visibleTooltipFollowsTicks()
{
    QVERIFY(lay(statA, memA, netA));
    start();
    Dock::TipsWidget *widget = tips();
    widget->show();
    QCOMPARE(tick(), QString());
    // Read from the widget directly. tooltip() would ask the plug-in and refresh the text, which
    // would hide a tick that failed to do so.
    QCOMPARE(widget->textList(), tooltipA);
    QVERIFY(lay(statB, memB, netB));
    QCOMPARE(tick(), QString());
    QCOMPARE(widget->textList(), tooltipB);

    // A hidden tooltip is left alone until the dock asks for it.
    widget->hide();
    // The third tick reads the B files again, so the load and both rates inside the plug-in drop
    // to 0 while the hidden widget still shows the old lines.
    QCOMPARE(tick(), QString());
    QCOMPARE(widget->textList(), tooltipB);
    const QStringList tooltipC { QStringLiteral("CPU:   0% "), tooltipB[1], tooltipB[2],
                                 QStringLiteral("UP:  508K   0K/s"),
                                 QStringLiteral("DOWN:1.0M   0K/s") };
    // Asking through the plug-in is what brings the hidden widget up to date.
    QCOMPARE(tooltip(), tooltipC);

    // A tick that ends early leaves a visible tooltip as it was, although the
    // load inside the plug-in has moved on.
    widget->show();
    // Busy time grows by 200 and the total by 400 over statB, which is the 50% expected below.
    QVERIFY(root->write(QStringLiteral("stat"), ProcRoot::stat(500, 0, 300, 1600)));
    QVERIFY(root->remove(QStringLiteral("net/dev")));
    QCOMPARE(tick(), openFailure("Could not open netdev file"));
    QCOMPARE(plugin->sample().cpuPercent, 50);
    QCOMPARE(widget->textList(), tooltipC);
    // Four ticks ran, and the one that ended early did not reach the dock.
    QCOMPARE(dock->count(QStringLiteral("itemUpdate")), 3);
}

void TestSampler::localeLeftAlone()
{
    // The numbers are read in C rules without touching the dock's locale.
    const QByteArray before = std::setlocale(LC_ALL, nullptr);
    // Copied into a byte array, since the C library may reuse the storage behind this pointer.
    const QByteArray point = std::localeconv()->decimal_point;
    QVERIFY(lay(statA, memA, netA));
    // The probes are on because their output contains decimal points, which a locale with a
    // decimal comma would misread: 45.5 could end as 45.
    start(10000, 1);
    QCOMPARE(tick(), QString());
    QCOMPARE(plugin->sample().cpuTempText, QStringLiteral("45.5℃"));
    QCOMPARE(tooltip().value(5), QStringLiteral("BAT: 12.35W"));
    QCOMPARE(QByteArray(std::setlocale(LC_ALL, nullptr)), before);
    QCOMPARE(QByteArray(std::localeconv()->decimal_point), point);
    // A null argument only queries. The global locale as answer means that no locale was left
    // installed for this thread, which the two checks above might not reveal.
    QCOMPARE(uselocale(static_cast<locale_t>(nullptr)), LC_GLOBAL_LOCALE);
}

// Creates the application object that the widgets need and runs all the private slots. The
// generated moc file is included below it because the class with Q_OBJECT is declared in a source
// file.
QTEST_MAIN(TestSampler)
#include "tst_sampler.moc"
