// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// nimbet-preview run as a user runs it, with the offscreen platform and under
// a private X server: the store across runs (whatever the dock's GSettings
// hold), presets, screenshots and their report, waiting for ticks, and refusals.
#include "previewrun.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The stand-in plug-in's values in a store: --set only takes Nimbet's own
// settings, so the stand-in is given its values as a user's earlier runs
// would have left them.
QJsonObject fakeValues(const QJsonObject &values)
{
    // Files the values under the "fake" section, since a store is one JSON object with a section
    // per owner ("nimbet", "fake", "nimbet-preview"). Passing growBy 3, for example, gives
    // {"fake": {"growBy": 3}}, which writeStore() can put on disk as it is.
    return { { QStringLiteral("fake"), values } };
}

// WCAG's relative luminance and contrast ratio.
double luminance(const QColor &colour)
{
    // Turns a gamma-encoded channel in the range 0 to 1 into linear light: dark values lie on a
    // straight segment, the rest on a power curve. The weights below can only be added up after
    // this step.
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    // The three weights add up to 1, so white comes out as 1 and black as 0. Alpha is left out, so
    // a see-through colour counts as its plain RGB.
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
        + 0.0722 * channel(colour.blueF());
}

// The order of the two colours does not matter, because the lighter one is put on top of the
// fraction. Equal colours give 1, the lowest ratio there is; black and white give (1 + 0.05) / (0
// + 0.05) = 21, the highest. The 0.05 also keeps the division defined for black.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}
} // namespace

// Starts the preview program as a separate process for each check and judges it by what it leaves
// behind: exit code, printed report, error text, picture file and store file. One X server serves
// the whole object, while init() gives every test row a new temporary folder, so rows share no
// store. What passes from one run to the next inside a test therefore passes through the files in
// that folder.
class TestPreviewRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    // Qt Test pairs a slot with its "_data" slot by name and runs it once for each row. The column
    // names there must match the QFETCH variables, in name and in type, or the fetch aborts the
    // test.
    void storePersistsAcrossRuns_data();
    void storePersistsAcrossRuns();
    void keptPositionAndTheme_data();
    void keptPositionAndTheme();
    void storedValuesReachPluginBeforeInit_data();
    void storedValuesReachPluginBeforeInit();
    void screenshotOfStrip_data();
    void screenshotOfStrip();
    void screenshotWithTooltip_data();
    void screenshotWithTooltip();
    void recordThenReplay();
    void ticksWaitForItemUpdates();
    void ticksGiveUp();
    void refusals_data();
    void refusals();
    void helpWithoutDisplay();
    void withoutDisplay_data();
    void withoutDisplay();
    void freshStoreIsReadable_data();
    void freshStoreIsReadable();
    void setIsForOneRun();
    void recordRefusesFolderWithOtherFiles_data();
    void recordRefusesFolderWithOtherFiles();

private:
    // For tests that may use a display. Those that must have none call previewEnvironment()
    // directly and pass no display.
    QProcessEnvironment environment(const QString &platform) const;
    // Gives a name inside the current row's folder without creating anything. It needs init() to
    // have run, so the "_data" functions, which Qt Test calls before init(), cannot use it for
    // their rows.
    QString path(const QString &name) const { return dir->filePath(name); }

    XServer xserver;
    // Held by pointer so that init() can replace it; the folder being replaced is deleted with its
    // contents when its QTemporaryDir goes.
    std::unique_ptr<QTemporaryDir> dir;
};

void TestPreviewRun::initTestCase()
{
    // A failure here makes Qt Test skip all the test functions, those that only use the offscreen
    // platform included.
    QString error;
    QVERIFY2(xserver.start(&error), qPrintable(error));
}

void TestPreviewRun::init()
{
    // Qt Test calls init() before each data row, not just before each function. The new folder is
    // made before the assignment destroys the old one, so the two never share a name.
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

QProcessEnvironment TestPreviewRun::environment(const QString &platform) const
{
    // The private server's display is handed over for xcb only; an offscreen run gets an empty
    // display name.
    return previewEnvironment(platform,
                              platform == QLatin1String("xcb") ? xserver.display() : QString());
}

void TestPreviewRun::storePersistsAcrossRuns_data()
{
    // The same three runs have to give the same results whichever schema folder GSettings is
    // pointed at.
    QTest::addColumn<QString>("schemaDir");
    QTest::newRow("no dock schema") << QStringLiteral(NO_DOCK_SCHEMA_DIR);
    QTest::newRow("dock schema, key empty") << QStringLiteral(DOCK_SCHEMA_DIR);
    // As on a Deepin desktop: the plug-in would keep its settings in the
    // dock's document; the preview must neither touch that nor lose them.
    QTest::newRow("dock schema, key holding a document") << QStringLiteral(JSON_DOCK_SCHEMA_DIR);
}

void TestPreviewRun::storePersistsAcrossRuns()
{
    QFETCH(QString, schemaDir);

    QProcessEnvironment env = environment(QStringLiteral("offscreen"));
    // Replaces any value the prepared environment already had, so the row alone decides which dock
    // schema the program finds.
    env.insert(QStringLiteral("GSETTINGS_SCHEMA_DIR"), schemaDir);
    // Nothing here makes the "config" folder, so the first run has to create it along with the
    // store.
    const QString store = path(QStringLiteral("config/dock.json"));
    // Shared by all three runs. They differ only in --switch-state, so whatever one run knows of
    // the one before must have come through the store file.
    const QStringList common { QStringLiteral("--plugin"),     QStringLiteral(NIMBET_PLUGIN),
                               QStringLiteral("--store"),      store,
                               QStringLiteral("--screenshot"), path(QStringLiteral("shot.png")),
                               QStringLiteral("--delay"),      QStringLiteral("100") };

    // First run: the user switches the plug-in off; the plug-in stores that.
    PreviewRun run = runPreview(common + QStringList { QStringLiteral("--switch-state") }, env);
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
    // The item was added and then hidden by the switch, so it is reported as hidden. In the second
    // run it is not reported at all.
    QCOMPARE(run.hiddenItems, QStringList { QStringLiteral("nimbet") });
    // Kept as the flag it is, not as a text.
    QCOMPARE(
        readStore(store).value(QStringLiteral("nimbet")).toObject().value(QStringLiteral("enable")),
        QJsonValue(false));

    // Second run: the plug-in reads it back and never adds its item.
    run = runPreview(common, env);
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
    // Both halves are needed: no rectangle alone could also mean an item that was added and then
    // hidden, as in the first run.
    QVERIFY2(!run.rects.contains(QStringLiteral("item nimbet")) && run.hiddenItems.isEmpty(),
             qPrintable(run.describe()));

    // Third run: switched from the stored state, so back on.
    run = runPreview(common + QStringList { QStringLiteral("--switch-state") }, env);
    // Switching toggles the stored state rather than setting a fixed one: the same option that
    // wrote false in the first run has to write true here.
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
    QVERIFY2(run.rects.contains(QStringLiteral("item nimbet")), qPrintable(run.describe()));
    QVERIFY(run.hiddenItems.isEmpty());
    QCOMPARE(
        readStore(store).value(QStringLiteral("nimbet")).toObject().value(QStringLiteral("enable")),
        QJsonValue(true));
}

void TestPreviewRun::keptPositionAndTheme_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("position"); // that the plug-in saw: 0 top, 3 left
    QTest::addColumn<bool>("dark");

    // The store keeps left and dark from an earlier run.
    QTest::newRow("as kept") << QStringList() << 3 << true;
    QTest::newRow("--position for one run")
        << QStringList { QStringLiteral("--position"), QStringLiteral("top") } << 0 << true;
    QTest::newRow("--theme for one run")
        << QStringList { QStringLiteral("--theme"), QStringLiteral("light") } << 3 << false;
}

void TestPreviewRun::keptPositionAndTheme()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, position);
    QFETCH(bool, dark);

    const QString store = path(QStringLiteral("dock.json"));
    // The preview's own choices sit in a section named "nimbet-preview", beside the plug-ins'
    // sections. It is written before any run so that both passes start from left and dark.
    QVERIFY(
        writeStore(store,
                   { { QStringLiteral("nimbet-preview"),
                       QJsonObject { { QStringLiteral("position"), QStringLiteral("left") },
                                     { QStringLiteral("theme"), QStringLiteral("dark") } } } }));
    const QStringList common { QStringLiteral("--plugin"),     QStringLiteral(FAKE_PLUGIN),
                               QStringLiteral("--store"),      store,
                               QStringLiteral("--screenshot"), path(QStringLiteral("shot.png")),
                               QStringLiteral("--delay"),      QStringLiteral("50") };
    // Twice: what a run was told on its command line is not kept.
    for (int run = 0; run < 2; ++run) {
        // Only the first pass gets the row's arguments. For "--position top" the plug-in must see
        // 0 in pass 0 and 3, the kept left, in pass 1; if the first run had stored its option, the
        // second would see 0 again.
        const PreviewRun shot = runPreview(common + (run == 0 ? arguments : QStringList()),
                                           environment(QStringLiteral("offscreen")));
        QVERIFY2(shot.exitCode == 0, qPrintable(shot.describe()));
        const QJsonObject values = readStore(store);
        QCOMPARE(values.value(QStringLiteral("fake"))
                     .toObject()
                     .value(QStringLiteral("seenPosition"))
                     .toInt(),
                 run == 0 ? position : 3);
        const QImage image = shot.image();
        // Checks the drawn strip as well as the value the plug-in saw: only a strip at the left is
        // taller than it is wide, and the one other position among the rows is top.
        QCOMPARE(image.height() > image.width(), run > 0 || position == 3);
        // One pixel just inside the left edge, at half height, stands for the strip's background.
        // The condition groups as (first pass and not dark): only then must the grey exceed 160,
        // otherwise it must be below 100. A middling grey, say 130, fails either way.
        const int grey = qGray(image.pixel(1, image.height() / 2));
        QVERIFY2(run == 0 && !dark ? grey > 160 : grey < 100, qPrintable(QString::number(grey)));
        // Read after the run that was given the option, so an override that leaked into the store
        // shows up here already in pass 0.
        const QJsonObject own = values.value(QStringLiteral("nimbet-preview")).toObject();
        QCOMPARE(own.value(QStringLiteral("position")).toString(), QStringLiteral("left"));
        QCOMPARE(own.value(QStringLiteral("theme")).toString(), QStringLiteral("dark"));
    }
}

void TestPreviewRun::storedValuesReachPluginBeforeInit_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("position");
    // The number the plug-in is expected to see for the position given by name: 0 for top, 1 for
    // right, 3 for left.
    QTest::addColumn<int>("value");
    QTest::newRow("offscreen, left") << QStringLiteral("offscreen") << QStringLiteral("left") << 3;
    QTest::newRow("X server, top") << QStringLiteral("xcb") << QStringLiteral("top") << 0;
    QTest::newRow("X server, right") << QStringLiteral("xcb") << QStringLiteral("right") << 1;
}

void TestPreviewRun::storedValuesReachPluginBeforeInit()
{
    QFETCH(QString, platform);
    QFETCH(QString, position);
    QFETCH(int, value);

    const QString store = path(QStringLiteral("dock.json"));
    QVERIFY(writeStore(
        store,
        fakeValues({ { QStringLiteral("itemWidth"), 24 }, { QStringLiteral("itemHeight"), 14 } })));
    // Spelled with a single dash here, with two dashes elsewhere and as "--plugin=" in
    // screenshotWithTooltip(), so that all three forms stay accepted.
    const PreviewRun run = runPreview(
        { QStringLiteral("-plugin"), QStringLiteral(FAKE_PLUGIN), QStringLiteral("--store"), store,
          QStringLiteral("--position"), position, QStringLiteral("--screenshot"),
          path(QStringLiteral("shot.png")), QStringLiteral("--delay"), QStringLiteral("50") },
        environment(platform));
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
    QCOMPARE(run.rects.value(QStringLiteral("item fake")).size(), QSize(24, 14));
    // The run adds seenPosition to a section that already held the two sizes, and it is read back
    // from the same file.
    QCOMPARE(readStore(store)
                 .value(QStringLiteral("fake"))
                 .toObject()
                 .value(QStringLiteral("seenPosition"))
                 .toInt(),
             value);
}

void TestPreviewRun::screenshotOfStrip_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("position");
    // The strip's thickness in pixels, passed as --size: the picture's height for top and bottom,
    // its width for left and right.
    QTest::addColumn<int>("size");

    QTest::newRow("offscreen, bottom")
        << QStringLiteral("offscreen") << QStringLiteral("bottom") << 40;
    QTest::newRow("offscreen, right, 64")
        << QStringLiteral("offscreen") << QStringLiteral("right") << 64;
    QTest::newRow("X server, bottom") << QStringLiteral("xcb") << QStringLiteral("bottom") << 40;
    QTest::newRow("X server, top, 56") << QStringLiteral("xcb") << QStringLiteral("top") << 56;
    QTest::newRow("X server, left") << QStringLiteral("xcb") << QStringLiteral("left") << 40;
}

void TestPreviewRun::screenshotOfStrip()
{
    QFETCH(QString, platform);
    QFETCH(QString, position);
    QFETCH(int, size);

    const QString file = path(QStringLiteral("pictures/strip.png")); // folder made on demand
    const PreviewRun run = runPreview(
        { QStringLiteral("--plugin"), QStringLiteral(NIMBET_PLUGIN), QStringLiteral("--store"),
          path(QStringLiteral("dock.json")), QStringLiteral("--position"), position,
          QStringLiteral("--size"), QString::number(size), QStringLiteral("--screenshot"), file,
          QStringLiteral("--delay"), QStringLiteral("100") },
        environment(platform));
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
    // Both paths are cleaned first, so a different but equal spelling, such as a doubled slash,
    // does not count as a difference.
    QCOMPARE(QDir::cleanPath(run.imageFile), QDir::cleanPath(file));
    const QImage image = run.image();
    QVERIFY(!image.isNull());
    // The size in the report has to be that of the file on disk, since the rectangles below are
    // read as pixel positions in that file.
    QCOMPARE(image.size(), run.reportedSize);
    // Without a tooltip the strip fills the picture, starting at 0,0. With one, the picture is
    // larger and the strip lies further down; see screenshotWithTooltip().
    QCOMPARE(run.rects.value(QStringLiteral("strip")), image.rect());
    const bool horizontal = position == QLatin1String("top") || position == QLatin1String("bottom");
    // In the row "offscreen, right, 64" the strip is vertical, so the width must be 64; for "X
    // server, top, 56" the height must be 56.
    QCOMPARE(horizontal ? image.height() : image.width(), size);
    QVERIFY2(run.rects.contains(QStringLiteral("item nimbet")), qPrintable(run.describe()));
    const QRect item = run.rects.value(QStringLiteral("item nimbet"));
    // The corner is tested on its own because an item without any area is allowed here, and
    // containment of a whole rectangle means nothing for an empty one.
    QVERIFY(image.rect().contains(item.topLeft()));
    QVERIFY(item.isEmpty() || image.rect().contains(item));
    QVERIFY(!run.rects.contains(QStringLiteral("tooltip")));
    // The strip is drawn, not left see-through.
    QCOMPARE(countPixels(image, image.rect(), [](const QColor &c) { return c.alpha() == 255; }),
             image.width() * image.height());
}

void TestPreviewRun::screenshotWithTooltip_data()
{
    QTest::addColumn<QString>("platform");
    QTest::newRow("offscreen") << QStringLiteral("offscreen");
    QTest::newRow("X server") << QStringLiteral("xcb");
}

void TestPreviewRun::screenshotWithTooltip()
{
    QFETCH(QString, platform);

    // A colour chosen for the item so that its pixels can be told from the strip and counted
    // exactly.
    QVERIFY(
        writeStore(path(QStringLiteral("dock.json")),
                   fakeValues({ { QStringLiteral("itemColour"), QStringLiteral("#0000c0") } })));
    const PreviewRun run = runPreview(
        { QStringLiteral("--plugin=" FAKE_PLUGIN), QStringLiteral("--store"),
          path(QStringLiteral("dock.json")), QStringLiteral("--theme"), QStringLiteral("dark"),
          QStringLiteral("--screenshot"), path(QStringLiteral("tip.png")),
          QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("--with-tooltip") },
        environment(platform));
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
    const QImage image = run.image();
    const QRect strip = run.rects.value(QStringLiteral("strip"));
    const QRect tooltip = run.rects.value(QStringLiteral("tooltip"));
    const QRect content = run.rects.value(QStringLiteral("tooltip-content"));
    const QRect item = run.rects.value(QStringLiteral("item fake"));
    // The operator gives the smallest rectangle holding both, so the picture must be cropped to
    // the strip and its tooltip with no margin around them.
    QCOMPARE(image.rect(), strip | tooltip);
    QVERIFY(tooltip.bottom() < strip.top()); // above a bottom strip
    QCOMPARE(content.size(), QSize(50, 16));
    QVERIFY(tooltip.contains(content));

    // The plug-in's widgets are in the picture where the report says.
    QCOMPARE(countPixels(image, item, [](const QColor &c) { return c == QColor(0, 0, 0xc0); }),
             item.width() * item.height());
    // In the dark theme the tooltip widget is given white as its bright text.
    QCOMPARE(countPixels(image, content, [](const QColor &c) { return c == QColor(Qt::white); }),
             content.width() * content.height());
    // Leaves out a band as high as the content at the tooltip's lower edge. The content is plain
    // white, so dark pixels found in the rest belong to the frame that the preview draws around
    // it.
    const QRect frame = tooltip.adjusted(0, 0, 0, -content.height());
    QVERIFY(countPixels(image, frame, [](const QColor &c) { return qGray(c.rgb()) < 100; }) > 0);
    // QRect's bottom() is the last row inside, so the gap starts one row below it. With the
    // tooltip ending at row 29 and the strip starting at row 34, the gap is rows 30 to 33, a
    // height of 34 - 29 - 1 = 4.
    const QRect between(tooltip.left(), tooltip.bottom() + 1, tooltip.width(),
                        strip.top() - tooltip.bottom() - 1);
    // Guards the comparison that follows: with no gap at all, zero see-through pixels would equal
    // an area of zero and prove nothing.
    QVERIFY(!between.isEmpty());
    QCOMPARE(countPixels(image, between, [](const QColor &c) { return c.alpha() == 0; }),
             between.width() * between.height());
}

void TestPreviewRun::recordThenReplay()
{
    // This machine's own files, a tick every 200 ms for two seconds.
    const QString trace = path(QStringLiteral("trace"));
    // Used by the recording, the replay and the refused recording alike, so that a --set value
    // kept by any of the first two would be found in it.
    const QString store = path(QStringLiteral("dock.json"));
    PreviewRun run = runPreview(
        { QStringLiteral("--plugin"), QStringLiteral(NIMBET_PLUGIN), QStringLiteral("--store"),
          store, QStringLiteral("--set"), QStringLiteral("updateIntervalSpinBox=200"),
          QStringLiteral("--record"), trace, QStringLiteral("--seconds"), QStringLiteral("2") },
        environment(QStringLiteral("offscreen")));
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
    // Listing folders only leaves out the interval-ms file beside them. The listing is sorted by
    // name, and the zero-padded names make that the order of recording.
    const QStringList snapshots = QDir(trace).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Two seconds at 200 ms make 10 ticks, and one more snapshot at the start makes 11 at most.
    // The low bound of 4 leaves room for a busy machine.
    QVERIFY2(snapshots.size() >= 4 && snapshots.size() <= 11, qPrintable(snapshots.join(' ')));
    QVERIFY2(run.errors.contains(QStringLiteral("recorded %1 snapshots").arg(snapshots.size())),
             qPrintable(run.errors));
    for (int index = 0; index < snapshots.size(); ++index) {
        // Numbered from 0 without gaps and padded to four digits, so index 7 must be "0007".
        QCOMPARE(snapshots[index], QStringLiteral("%1").arg(index, 4, 10, QLatin1Char('0')));
        const QDir snapshot(QDir(trace).filePath(snapshots[index]));
        QFile stat(snapshot.filePath(QStringLiteral("stat")));
        QVERIFY(stat.open(QIODevice::ReadOnly));
        // The space matters: it picks the line that sums up all processors, not "cpu0" or another
        // single one.
        QVERIFY(stat.readLine().startsWith("cpu "));
        QFile net(snapshot.filePath(QStringLiteral("net/dev")));
        QVERIFY(net.open(QIODevice::ReadOnly));
        // The loopback interface is looked for because it does not depend on the machine's network
        // hardware.
        QVERIFY(net.readAll().contains("lo:"));
        // What does not change while the machine runs is copied as it is.
        QFile meminfo(snapshot.filePath(QStringLiteral("meminfo")));
        QFile live(QStringLiteral("/proc/meminfo"));
        QVERIFY(meminfo.open(QIODevice::ReadOnly) && live.open(QIODevice::ReadOnly));
        // Only the first line, the total memory, can be compared with the live file; the free
        // memory further down changes from moment to moment.
        QCOMPARE(meminfo.readLine(), live.readLine());
    }
    QFile interval(QDir(trace).filePath(QStringLiteral("interval-ms")));
    QVERIFY(interval.open(QIODevice::ReadOnly));
    const QByteArray spacing = interval.readAll();
    // The spacing may be off by 20 ms, so 180 to 220 passes. The file must also end in a newline,
    // which is trimmed before the number is read.
    QVERIFY2(spacing.endsWith('\n') && qAbs(spacing.trimmed().toInt() - 200) <= 20,
             spacing.constData());

    // Replayed into a screenshot; a second recording into it is refused.
    run = runPreview({ QStringLiteral("--plugin"), QStringLiteral(NIMBET_PLUGIN),
                       QStringLiteral("--store"), store, QStringLiteral("--replay"), trace,
                       QStringLiteral("--screenshot"), path(QStringLiteral("replay.png")),
                       QStringLiteral("--ticks"), QString::number(snapshots.size() + 2) },
                     environment(QStringLiteral("offscreen")));
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
    QVERIFY(run.rects.contains(QStringLiteral("item nimbet")));
    // Neither the recording's --set interval nor the replay's is kept.
    QVERIFY(!readStore(store)
                 .value(QStringLiteral("nimbet"))
                 .toObject()
                 .contains(QStringLiteral("updateIntervalSpinBox")));
    run = runPreview({ QStringLiteral("--plugin"), QStringLiteral(NIMBET_PLUGIN),
                       QStringLiteral("--store"), store, QStringLiteral("--record"), trace,
                       QStringLiteral("--seconds"), QStringLiteral("1") },
                     environment(QStringLiteral("offscreen")));
    // The folder was filled by the first run, so this is the refusal for an existing recording. A
    // folder with foreign files gets another message; see recordRefusesFolderWithOtherFiles().
    QVERIFY2(run.exitCode == 1, qPrintable(run.describe()));
    QVERIFY2(run.errors.contains(QStringLiteral("already holds a recording")),
             qPrintable(run.errors));
}

void TestPreviewRun::ticksWaitForItemUpdates()
{
    // The stand-in widens its item by 3 before each update it asks for.
    QVERIFY(writeStore(
        path(QStringLiteral("dock.json")),
        fakeValues({ { QStringLiteral("growBy"), 3 }, { QStringLiteral("interval"), 500 } })));
    const PreviewRun run = runPreview(
        { QStringLiteral("--plugin"), QStringLiteral(FAKE_PLUGIN), QStringLiteral("--store"),
          path(QStringLiteral("dock.json")), QStringLiteral("--screenshot"),
          path(QStringLiteral("ticks.png")), QStringLiteral("--ticks"), QStringLiteral("3") },
        environment(QStringLiteral("offscreen")));
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
    const QRect item = run.rects.value(QStringLiteral("item fake"));
    // From a width of 30, three updates at 3 each give 39. A picture taken one update early would
    // show 36, one update late 42, so the equality pins the moment of the screenshot.
    QCOMPARE(item.width(), 30 + 3 * 3);
    // The strip grew with its item.
    QVERIFY(run.rects.value(QStringLiteral("strip")).contains(item));
}

void TestPreviewRun::ticksGiveUp()
{
    const QString file = path(QStringLiteral("never.png"));
    QVERIFY(writeStore(path(QStringLiteral("dock.json")),
                       fakeValues({ { QStringLiteral("interval"), 100000 } })));
    const PreviewRun run
        = runPreview({ QStringLiteral("--plugin"), QStringLiteral(FAKE_PLUGIN),
                       QStringLiteral("--store"), path(QStringLiteral("dock.json")),
                       QStringLiteral("--screenshot"), file, QStringLiteral("--ticks"),
                       QStringLiteral("1"), QStringLiteral("--timeout"), QStringLiteral("400") },
                     environment(QStringLiteral("offscreen")));
    QVERIFY2(run.finished && run.exitCode == 1, qPrintable(run.describe()));
    // The message counts the updates that came against those asked for, which tells a plug-in that
    // never updates from one that is merely slow.
    QVERIFY2(run.errors.contains(QStringLiteral("0 of 1 item updates")), qPrintable(run.errors));
    // A run that gave up leaves neither a picture nor a report, so a script cannot take an
    // unfinished picture for a good one.
    QVERIFY(!QFile::exists(file));
    QVERIFY(run.output.isEmpty());
}

void TestPreviewRun::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The rows show two kinds of failure: 2 for a command line that is wrong in itself, 1 for a
    // good one that could not be carried out, as with a missing file or a folder without a
    // recording.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("complaint");

    QTest::newRow("plug-in of another host")
        << QStringList { QStringLiteral("--plugin"), QStringLiteral(WRONG_IID_PLUGIN) } << 1
        << QStringLiteral("not a dock plug-in");
    QTest::newRow("no such file") << QStringList { QStringLiteral("--plugin"),
                                                   QStringLiteral("/nonexistent/x.so") }
                                  << 1 << QStringLiteral("no plug-in file /nonexistent/x.so");
    // Names no plug-in, so the bad value must be complained about first. Only the word "middle" is
    // looked for, which leaves the wording of the message free.
    QTest::newRow("bad option") << QStringList { QStringLiteral("--position"),
                                                 QStringLiteral("middle") }
                                << 2 << QStringLiteral("middle");
    QTest::newRow("replay of a folder without a recording")
        << QStringList { QStringLiteral("--plugin"), QStringLiteral(FAKE_PLUGIN),
                         QStringLiteral("--replay"), QStringLiteral("/nonexistent") }
        << 1 << QStringLiteral("holds no recording");
    // The two literals join into a path that goes through the plug-in file as though it were a
    // folder. No folder can be made there, whatever rights the user running the tests has.
    QTest::newRow("screenshot that cannot be written")
        << QStringList { QStringLiteral("--plugin"),     QStringLiteral(FAKE_PLUGIN),
                         QStringLiteral("--screenshot"), QStringLiteral(FAKE_PLUGIN "/x.png"),
                         QStringLiteral("--delay"),      QStringLiteral("0") }
        << 1 << QStringLiteral("cannot write");
}

void TestPreviewRun::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, complaint);

    // The store is named even for runs that should fail, so that none of them falls back on a
    // store outside the test's folder.
    const PreviewRun run = runPreview(
        arguments + QStringList { QStringLiteral("--store"), path(QStringLiteral("dock.json")) },
        environment(QStringLiteral("offscreen")));
    QVERIFY2(run.finished && run.exitCode == exitCode, qPrintable(run.describe()));
    QVERIFY2(run.errors.contains(complaint), qPrintable(run.errors));
}

void TestPreviewRun::helpWithoutDisplay()
{
    // No display to connect to: help is still given.
    QProcessEnvironment env = previewEnvironment(QStringLiteral("xcb"));
    const PreviewRun run = runPreview({ QStringLiteral("--help") }, env);
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
    // Help is expected in the normal output, not among the errors. The option's name doubles as
    // the failure message, so a missing one is named at once.
    for (const char *option :
         { "--plugin", "--position", "--store", "--set", "--screenshot", "--ticks", "--delay",
           "--with-tooltip", "--theme", "--switch-state" })
        QVERIFY2(run.output.contains(QLatin1String(option)), option);
}

void TestPreviewRun::withoutDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    // Like the other rows with exit code 2, this names no plug-in: the values given to --set are
    // judged before any plug-in is needed.
    QTest::newRow("no such setting")
        << QStringList { QStringLiteral("--set"), QStringLiteral("nosuchkey=1") } << 2
        << QStringLiteral("the plug-in has no setting \"nosuchkey\"");
    QTest::newRow("interval that is no number")
        << QStringList { QStringLiteral("--set"), QStringLiteral("updateIntervalSpinBox=abc") } << 2
        << QStringLiteral("updateIntervalSpinBox takes a whole number from 200 to 10000, not "
                          "\"abc\"");
    // "red" is a name Qt itself would accept as a colour, so the refusal has to come from the
    // program's own check of the form.
    QTest::newRow("colour by name")
        << QStringList { QStringLiteral("--set"), QStringLiteral("netUpWidget=red") } << 2
        << QStringLiteral("netUpWidget takes a colour as #rrggbb or #aarrggbb");
    QTest::newRow("strip too thick")
        << QStringList { QStringLiteral("--size"), QStringLiteral("300") } << 2
        << QStringLiteral("--size takes a whole number from 16 to 256");
    QTest::newRow("unknown option") << QStringList { QStringLiteral("--colour=red") } << 2
                                    << QStringLiteral("Unknown option 'colour'");
    // Good options: the strip needs a display, a picture does not.
    QTest::newRow("the strip") << QStringList { QStringLiteral("--plugin"),
                                                QStringLiteral(NIMBET_PLUGIN) }
                               << 1 << QStringLiteral("there is no display to show the strip on");
    // Asking for xcb outright rules out drawing offscreen instead, so the run fails for want of a
    // display. The next row leaves the platform open and must succeed.
    QTest::newRow("a picture drawn on the X server")
        << QStringList { QStringLiteral("--plugin"),     QStringLiteral(NIMBET_PLUGIN),
                         QStringLiteral("-platform"),    QStringLiteral("xcb"),
                         QStringLiteral("--screenshot"), QStringLiteral("never.png") }
        << 1 << QStringLiteral("there is no display");
    QTest::newRow("a picture") << QStringList {
        QStringLiteral("--plugin"), QStringLiteral(NIMBET_PLUGIN), QStringLiteral("--screenshot"),
        QStringLiteral("shot.png"), QStringLiteral("--ticks"),     QStringLiteral("1")
    } << 0 << QStringLiteral("drawing the screenshot offscreen");
}

void TestPreviewRun::withoutDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    // Names in the arguments are made this run's own.
    for (QString &argument : arguments) {
        // The rows carry bare names because this row's folder does not exist yet when they are
        // built. QFETCH made a local copy of the list, so changing it here does not touch the row.
        if (argument.endsWith(QLatin1String(".png")))
            argument = path(argument);
    }
    // Neither an X display nor Wayland.
    QProcessEnvironment env = previewEnvironment(QStringLiteral("xcb"));
    // Without this, a run on a Wayland desktop could open its window there, and the rows that
    // expect no display would fail.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // With no platform set from outside, the program has to choose one by itself; only the row
    // with -platform names one.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const PreviewRun run = runPreview(
        arguments + QStringList { QStringLiteral("--store"), path(QStringLiteral("dock.json")) },
        env);
    // exitCode is -1 for a crash.
    QVERIFY2(run.finished && run.exitCode == exitCode, qPrintable(run.describe()));
    QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
    if (exitCode == 2) {
        // Refused before anything started: the store was not even made.
        QVERIFY(!QFile::exists(path(QStringLiteral("dock.json"))));
        // Exactly one line of complaint, so neither a usage text nor a warning from a later step
        // follows it.
        QVERIFY2(run.errors.count(QLatin1Char('\n')) == 1, qPrintable(run.errors));
    }
    // Covers every row at once: only the one with exit code 0 asks for shot.png and may leave it,
    // while the others name never.png or no picture.
    QCOMPARE(QFile::exists(path(QStringLiteral("shot.png"))), exitCode == 0);
}

void TestPreviewRun::freshStoreIsReadable_data()
{
    QTest::addColumn<QString>("platform");
    QTest::newRow("offscreen") << QStringLiteral("offscreen");
    QTest::newRow("X server") << QStringLiteral("xcb");
}

// A first run, with neither --theme nor a kept choice, on a desktop that does
// not say which theme it uses: the item's text stands out from the strip.
void TestPreviewRun::freshStoreIsReadable()
{
    QFETCH(QString, platform);

    // Neither the folder nor the file exists, so nothing kept earlier can decide the theme.
    const QString store = path(QStringLiteral("new/dock.json"));
    const PreviewRun run = runPreview(
        { QStringLiteral("--plugin"), QStringLiteral(NIMBET_PLUGIN), QStringLiteral("--store"),
          store, QStringLiteral("--screenshot"), path(QStringLiteral("first.png")),
          QStringLiteral("--ticks"), QStringLiteral("2") },
        environment(platform));
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
    const QImage image = run.image();
    const QRect item = run.rects.value(QStringLiteral("item nimbet"));
    // Checked first because an item without area would give the loops below no pixel to look at,
    // and the failure would then read as poor contrast.
    QVERIFY2(!item.isEmpty(), qPrintable(run.describe()));
    // The strip around the item is the background the text is read on.
    const QRect strip = run.rects.value(QStringLiteral("strip"));
    // Sampled one pixel outside the item on either side, at the strip's middle row. QRect's
    // right() is the last column inside, hence the + 1. Both samples must agree, or there would be
    // no single background to measure against.
    const QColor background = image.pixelColor(item.left() - 1, strip.center().y());
    QCOMPARE(image.pixelColor(item.right() + 1, strip.center().y()), background);
    // Starts at 1, the ratio of a colour with itself, so an item drawn entirely in the background
    // colour ends at 1 and fails.
    double best = 1;
    int textPixels = 0;
    // The bounds are inclusive because bottom() and right() name the last row and column inside
    // the item.
    for (int y = item.top(); y <= item.bottom(); ++y) {
        for (int x = item.left(); x <= item.right(); ++x) {
            const double ratio = contrast(image.pixelColor(x, y), background);
            best = qMax(best, ratio);
            // 4.5 to 1 is WCAG's minimum for text of normal size. Pixels at the softened edges of
            // letters mostly fall short of it, so those counted here are the solid parts of the
            // strokes.
            textPixels += ratio >= 4.5 ? 1 : 0;
        }
    }
    QVERIFY2(best >= 4.5,
             qPrintable(QStringLiteral("text at most %1:1 against %2")
                            .arg(best, 0, 'f', 2)
                            .arg(background.name())));
    // Whole strokes of it, not a stray pixel.
    QVERIFY2(textPixels >= 20, qPrintable(QString::number(textPixels)));
}

// --set gives a value for its run only; the dialog's values stay as kept.
void TestPreviewRun::setIsForOneRun()
{
    const QString store = path(QStringLiteral("dock.json"));
    // Every run of this test goes through here with the same store and arguments, so a difference
    // between two pictures can only come from the extra options or from something left in the
    // store.
    const auto shoot = [&](const QStringList &extra) {
        return runPreview(QStringList { QStringLiteral("--plugin"), QStringLiteral(NIMBET_PLUGIN),
                                        QStringLiteral("--store"), store,
                                        QStringLiteral("--screenshot"),
                                        path(QStringLiteral("shot.png")), QStringLiteral("--ticks"),
                                        QStringLiteral("1") }
                              + extra,
                          environment(QStringLiteral("offscreen")));
    };
    // Both settings widen the text, so the item's width has to show them; giving --set twice also
    // checks that a second one does not replace the first.
    const QStringList big { QStringLiteral("--set"), QStringLiteral("fontSizeSpinBox=20"),
                            QStringLiteral("--set"), QStringLiteral("wordSpacingSpinBox=30") };
    const PreviewRun given = shoot(big);
    QVERIFY2(given.exitCode == 0, qPrintable(given.describe()));
    // Has to follow the run with the large values: only then would a value that leaked into the
    // store make this item wide as well.
    const PreviewRun after = shoot({});
    QVERIFY2(after.exitCode == 0, qPrintable(after.describe()));
    const QSize bigItem = given.rects.value(QStringLiteral("item nimbet")).size();
    const QSize keptItem = after.rects.value(QStringLiteral("item nimbet")).size();
    QVERIFY2(bigItem.width() > keptItem.width(),
             qPrintable(QStringLiteral("%1 after %2").arg(keptItem.width()).arg(bigItem.width())));
    const QJsonObject values = readStore(store).value(QStringLiteral("nimbet")).toObject();
    // Neither key may appear at all. A missing section reads as an empty object, so the check also
    // holds if the plug-in stored nothing.
    QVERIFY(!values.contains(QStringLiteral("fontSizeSpinBox")));
    QVERIFY(!values.contains(QStringLiteral("wordSpacingSpinBox")));
    // The same value once more draws the same.
    const PreviewRun again = shoot(big);
    // Rules out that the first item was wide merely because it came from a first run with no store
    // yet: with the store in place, the same options must give the same size.
    QVERIFY2(again.exitCode == 0, qPrintable(again.describe()));
    QCOMPARE(again.rects.value(QStringLiteral("item nimbet")).size(), bigItem);
}

void TestPreviewRun::recordRefusesFolderWithOtherFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a photo") << QStringLiteral("beach.jpg");
    // A file manager's own, which a listing leaves out.
    QTest::newRow("only a hidden file") << QStringLiteral(".directory");
}

void TestPreviewRun::recordRefusesFolderWithOtherFiles()
{
    QFETCH(QString, name);
    const QString folder = path(QStringLiteral("holiday"));
    QVERIFY(QDir().mkpath(folder));
    QFile photo(QDir(folder).filePath(name));
    // The file needs some content and must be seen by another process, so the written byte is
    // checked and the file closed, which flushes it, before the run starts.
    QVERIFY(photo.open(QIODevice::WriteOnly) && photo.write("x") == 1);
    photo.close();
    const PreviewRun run = runPreview(
        { QStringLiteral("--plugin"), QStringLiteral(NIMBET_PLUGIN), QStringLiteral("--store"),
          path(QStringLiteral("dock.json")), QStringLiteral("--record"), folder,
          QStringLiteral("--seconds"), QStringLiteral("1") },
        environment(QStringLiteral("offscreen")));
    QVERIFY2(run.finished && run.exitCode == 1, qPrintable(run.describe()));
    // The message must name the file that stands in the way. For the hidden one this matters most,
    // since the user would otherwise see a folder that looks empty.
    QVERIFY2(
        run.errors.contains(
            QStringLiteral("holds other files (%1); record into a new or empty folder").arg(name)),
        qPrintable(run.errors));
    // Nothing was put beside the photo.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList { name });
}

// The class is declared in this source file, so its moc output has to be included here, after the
// class. The preview itself runs in its own process with its own environment, apart from the
// application object that this macro creates.
QTEST_MAIN(TestPreviewRun)
#include "tst_previewrun.moc"
