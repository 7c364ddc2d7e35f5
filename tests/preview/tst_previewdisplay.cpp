// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the plug-in shows, end to end: the built plug-in in nimbet-preview
// under a private X server, a fresh store, the timer left to tick, and the
// screenshots read pixel by pixel. Colours are set through the store so the
// parts can be told apart; no font is assumed, only that text leaves pixels
// of its colour. The item is shown at each edge of the screen and in strips
// of several sizes, the smallest narrower than the text and a chart.
#include "previewrun.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

class TestPreviewDisplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void textMode_data();
    void textMode();
    void chartMode();
    void tooltip();
    void refusingDisplay_data();
    void refusingDisplay();
    void textAtEveryEdge_data();
    void textAtEveryEdge();
    void chartWiderThanAVerticalStrip();

private:
    PreviewRun shoot(const QStringList &arguments);

    XServer xserver;
    std::unique_ptr<QTemporaryDir> dir;
};

namespace {

bool isLight(const QColor &colour)
{
    return qGray(colour.rgb()) > 200;
}

bool isDark(const QColor &colour)
{
    return qGray(colour.rgb()) < 60;
}

// The arguments for the memory chart alone, 100 px high, on the dark theme,
// ticking fast through the recording of a busy machine, with more settings.
QStringList memoryChart(const QStringList &arguments, const QStringList &presets)
{
    QStringList all = arguments;
    all << QStringLiteral("--theme") << QStringLiteral("dark") << QStringLiteral("--replay")
        << QStringLiteral(FIXTURE_DIR "/../../docs/trace");
    for (const QString &preset :
         QStringList { QStringLiteral("chartModeCheckBox=1"), QStringLiteral("cpuChartCheckBox=0"),
                       QStringLiteral("netChartCheckBox=0"), QStringLiteral("memChartCheckBox=1"),
                       QStringLiteral("memHeightSpinBox=100"),
                       QStringLiteral("updateIntervalSpinBox=200") }
             + presets)
        all << QStringLiteral("--set") << preset;
    return all;
}

} // namespace

void TestPreviewDisplay::initTestCase()
{
    QString error;
    QVERIFY2(xserver.start(&error), qPrintable(error));
}

void TestPreviewDisplay::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

PreviewRun TestPreviewDisplay::shoot(const QStringList &arguments)
{
    return runPreview(
        QStringList { QStringLiteral("--plugin"), QStringLiteral(NIMBET_PLUGIN),
                      QStringLiteral("--store"), dir->filePath(QStringLiteral("dock.conf")),
                      QStringLiteral("--screenshot"), dir->filePath(QStringLiteral("shot.png")),
                      QStringLiteral("--timeout"), QStringLiteral("20000") }
            + arguments,
        previewEnvironment(QStringLiteral("xcb"), xserver.display()));
}

void TestPreviewDisplay::textMode_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("lightText");

    QTest::newRow("dark theme, white text by default")
        << QStringList { QStringLiteral("--theme"), QStringLiteral("dark") } << true;
    QTest::newRow("light theme, text following the theme")
        << QStringList { QStringLiteral("--theme"), QStringLiteral("light"),
                         QStringLiteral("--set"), QStringLiteral("fontColorComboBox=2") }
        << false;
    QTest::newRow("dark theme, text following the theme")
        << QStringList { QStringLiteral("--theme"), QStringLiteral("dark"), QStringLiteral("--set"),
                         QStringLiteral("fontColorComboBox=2") }
        << true;
}

void TestPreviewDisplay::textMode()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, lightText);

    const PreviewRun run
        = shoot(arguments + QStringList { QStringLiteral("--ticks"), QStringLiteral("2") });
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
    const QImage image = run.image();
    const QRect item = run.rects.value(QStringLiteral("item nimbet"));
    QVERIFY2(item.width() > 0 && item.height() > 0, qPrintable(run.describe()));
    QVERIFY(run.rects.value(QStringLiteral("strip")).contains(item));

    // Both labels, side by side along the bottom strip, carry text.
    const auto isText = lightText ? isLight : isDark;
    const QRect left(item.left(), item.top(), item.width() / 2, item.height());
    const QRect right(item.left() + item.width() / 2, item.top(), item.width() - item.width() / 2,
                      item.height());
    const int leftText = countPixels(image, left, isText);
    const int rightText = countPixels(image, right, isText);
    QVERIFY2(leftText >= 10 && rightText >= 10,
             qPrintable(QStringLiteral("%1 and %2 text pixels in %3")
                            .arg(leftText)
                            .arg(rightText)
                            .arg(run.imageFile)));
    // Text, not a filled block: most of the item shows the strip behind it.
    QVERIFY(leftText + rightText < item.width() * item.height() / 2);
}

void TestPreviewDisplay::chartMode()
{
    // Only the memory chart, as tall as the dialog allows, in colours that
    // appear nowhere else; fast ticks, so that the history reaches past the
    // rounded corner. The recorded busy machine uses some 5 % of its memory,
    // which makes columns of a few pixels whatever this machine is doing.
    const QColor used(0, 255, 0), border(255, 0, 255), background(0, 0, 255);
    const PreviewRun run = shoot(memoryChart(
        { QStringLiteral("--size"), QStringLiteral("256"), QStringLiteral("--ticks"),
          QStringLiteral("20") },
        { QStringLiteral("memWidthSpinBox=40"), QStringLiteral("memBorderRoundSpinBox=12"),
          QStringLiteral("memUsedWidget=") + used.name(),
          QStringLiteral("memBorderWidget=") + border.name(),
          QStringLiteral("memBackgroundWidget=") + background.name() }));
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
    const QImage image = run.image();
    const QRect chart = run.rects.value(QStringLiteral("item nimbet"));
    const int height = 100;
    QVERIFY2(chart.size() == QSize(40, height), qPrintable(run.describe()));
    const auto at = [&](int x, int y) { return image.pixelColor(chart.topLeft() + QPoint(x, y)); };

    // The border runs along the straight edges...
    QVERIFY(at(20, 0) == border || at(20, 1) == border);
    QVERIFY(at(0, height / 2) == border || at(1, height / 2) == border);
    QVERIFY(at(39, height / 2) == border || at(38, height / 2) == border);
    QVERIFY(at(20, height - 1) == border || at(20, height - 2) == border);
    // ...and is rounded: the corners away from the newest samples show the
    // background the chart was filled with, and the border crosses the
    // diagonal a few pixels in.
    for (const QPoint &corner : { QPoint(0, 0), QPoint(39, 0), QPoint(0, height - 1) })
        QCOMPARE(at(corner.x(), corner.y()), background);
    int onDiagonal = 0;
    for (int step = 1; step < 10; ++step)
        onDiagonal += at(step, step) == border ? 1 : 0;
    QVERIFY(onDiagonal > 0);

    // Columns of memory use rise from the bottom edge, newest at the right:
    // one per tick so far, none yet at the left.
    int first = -1;
    for (int x = 2; x <= 37 && first < 0; ++x) {
        for (int y = 2; y <= height - 2; ++y) {
            if (at(x, y) == used) {
                first = x;
                break;
            }
        }
    }
    QVERIFY2(first >= 8 && first <= 40 - 20,
             qPrintable(QStringLiteral("first column at %1 in %2").arg(first).arg(run.imageFile)));
    for (int x = first + 1; x <= 26; ++x)
        QVERIFY2(at(x, height - 2) == used,
                 qPrintable(QStringLiteral("no column at %1 in %2").arg(x).arg(run.imageFile)));
    QCOMPARE(at(first - 2, height - 2), background);
}

void TestPreviewDisplay::tooltip()
{
    const PreviewRun run
        = shoot({ QStringLiteral("--theme"), QStringLiteral("dark"), QStringLiteral("--ticks"),
                  QStringLiteral("2"), QStringLiteral("--with-tooltip") });
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
    const QImage image = run.image();
    const QRect content = run.rects.value(QStringLiteral("tooltip-content"));
    const QRect strip = run.rects.value(QStringLiteral("strip"));
    QVERIFY2(content.width() > 20 && content.height() > 10, qPrintable(run.describe()));
    QVERIFY(content.bottom() < strip.top());

    // Several lines of white text on the dark popup.
    const int text = countPixels(image, content, isLight);
    QVERIFY2(text >= 50,
             qPrintable(QStringLiteral("%1 text pixels in %2").arg(text).arg(run.imageFile)));
    QVERIFY(countPixels(image, content, isDark) > text);
    int rowsWithText = 0;
    for (int y = content.top(); y <= content.bottom(); ++y)
        rowsWithText
            += countPixels(image, QRect(content.left(), y, content.width(), 1), isLight) > 0 ? 1
                                                                                             : 0;
    QVERIFY(rowsWithText > content.height() / 4);
}

void TestPreviewDisplay::refusingDisplay_data()
{
    // Each start meets a display of its own, which takes or refuses each
    // connection by the letters in turn (f lets it through, r refuses), the
    // last letter for all after: the starts take the patterns in turn.
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<int>("starts");
    QTest::addColumn<bool>("canStart");
    QTest::addColumn<bool>("canFail");

    QTest::newRow("every connection let through") << QStringList { "f" } << 3 << true << false;
    // The preview asks the display first, then Qt connects: the display
    // went away, or filled up, in between.
    QTest::newRow("the GUI's connection refused") << QStringList { "fr" } << 5 << false << true;
    // Without a display a screenshot is drawn offscreen.
    QTest::newRow("every connection refused") << QStringList { "r" } << 3 << true << false;
    QTest::newRow("comes and goes") << QStringList { "f", "fr", "r", "frf" } << 8 << true << true;
}

void TestPreviewDisplay::refusingDisplay()
{
    // Qt 5.15's xcb platform crashes in QXcbIntegration::initialize when its
    // own connection fails; the preview must say so and end with 1.
    QFETCH(QStringList, patterns);
    QFETCH(int, starts);
    QFETCH(bool, canStart);
    QFETCH(bool, canFail);
    int started = 0;
    int failed = 0;
    for (int i = 0; i < starts; ++i) {
        QProcess gate;
        // SIGTERM takes the gate's socket away again, also when a check fails.
        const auto stopGate = qScopeGuard([&gate] {
            gate.terminate();
            gate.waitForFinished(5000);
        });
        gate.start(QStringLiteral(XGATE_PROGRAM),
                   { xserver.display(), patterns.at(i % patterns.size()) });
        QVERIFY(gate.waitForReadyRead(10000));
        const QString display = QString::fromLatin1(gate.readLine().trimmed());
        QVERIFY2(display.startsWith(QLatin1Char(':')), qPrintable(display));
        // The gate passes bytes, not the descriptors of shared-memory images.
        QProcessEnvironment environment = previewEnvironment(QStringLiteral("xcb"), display);
        environment.insert(QStringLiteral("QT_XCB_NO_MITSHM"), QStringLiteral("1"));
        const PreviewRun run = runPreview(
            { QStringLiteral("--plugin"), QStringLiteral(NIMBET_PLUGIN), QStringLiteral("--store"),
              dir->filePath(QStringLiteral("dock.conf")), QStringLiteral("--screenshot"),
              dir->filePath(QStringLiteral("shot.png")), QStringLiteral("--ticks"),
              QStringLiteral("1"), QStringLiteral("--timeout"), QStringLiteral("20000") },
            environment);
        const QString report = QStringLiteral("start %1 (%2): %3")
                                   .arg(i + 1)
                                   .arg(patterns.at(i % patterns.size()), run.describe());
        if (run.exitCode == 0) {
            QVERIFY2(canStart, qPrintable(report));
            QVERIFY2(!run.image().isNull(), qPrintable(report));
            ++started;
            continue;
        }
        // Said what is wrong, in one line of its own, and nothing crashed.
        QVERIFY2(canFail && run.exitCode == 1, qPrintable(report));
        const QRegularExpression said(
            QStringLiteral("^nimbet-preview: cannot start the GUI: could not connect to display %1")
                .arg(QRegularExpression::escape(display)),
            QRegularExpression::MultilineOption);
        QVERIFY2(said.match(run.errors).hasMatch(), qPrintable(report));
        ++failed;
    }
    QCOMPARE(started > 0, canStart);
    QCOMPARE(failed > 0, canFail);
}

void TestPreviewDisplay::textAtEveryEdge_data()
{
    QTest::addColumn<QString>("edge");
    QTest::addColumn<int>("size");
    for (const char *edge : { "top", "right", "bottom", "left" }) {
        for (int size : { 40, 60, 100 })
            QTest::addRow("%s, %d px", edge, size) << QString::fromLatin1(edge) << size;
    }
}

void TestPreviewDisplay::textAtEveryEdge()
{
    QFETCH(QString, edge);
    QFETCH(int, size);
    const bool vertical = edge == QLatin1String("left") || edge == QLatin1String("right");

    // A recording, so that each run shows the same figures.
    const PreviewRun run
        = shoot({ QStringLiteral("--theme"), QStringLiteral("dark"), QStringLiteral("--position"),
                  edge, QStringLiteral("--size"), QString::number(size), QStringLiteral("--ticks"),
                  QStringLiteral("2"), QStringLiteral("--replay"),
                  QStringLiteral(FIXTURE_DIR "/../../docs/trace") });
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
    const QImage image = run.image();
    const QRect strip = run.rects.value(QStringLiteral("strip"));
    const QRect item = run.rects.value(QStringLiteral("item nimbet"));
    QVERIFY2(item.width() > 0 && item.height() > 0, qPrintable(run.describe()));
    QCOMPARE(vertical ? strip.width() : strip.height(), size);
    // Inside the strip, across it too: nothing of the text lies beyond it.
    QVERIFY2(strip.contains(item), qPrintable(run.describe()));

    // Text in both halves along the strip: the two labels.
    const QRect first = vertical ? QRect(item.left(), item.top(), item.width(), item.height() / 2)
                                 : QRect(item.left(), item.top(), item.width() / 2, item.height());
    const QRect second = vertical
        ? QRect(item.left(), item.top() + item.height() / 2, item.width(), item.height() / 2)
        : QRect(item.left() + item.width() / 2, item.top(), item.width() / 2, item.height());
    QVERIFY2(countPixels(image, first, isLight) >= 10 && countPixels(image, second, isLight) >= 10,
             qPrintable(run.imageFile));

    // Across the strip, the text stays clear of one of its edges at least:
    // text cut off runs out over both. Any pixel lighter than the dark strip
    // counts, the glyphs' smoothed edges too.
    const auto isInk = [](const QColor &colour) { return qGray(colour.rgb()) > 100; };
    const auto inkAt = [&](int x) {
        return countPixels(image, QRect(x, item.top(), 1, item.height()), isInk) > 0;
    };
    if (vertical) {
        QVERIFY2(!(inkAt(strip.left()) && inkAt(strip.right())), qPrintable(run.imageFile));
        // Centred: as much room on either side, to a pixel or two.
        int left = strip.right();
        int right = strip.left();
        for (int x = strip.left(); x <= strip.right(); ++x) {
            if (inkAt(x)) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
        QVERIFY2(qAbs((left - strip.left()) - (strip.right() - right)) <= 3,
                 qPrintable(QStringLiteral("text from %1 to %2 in %3")
                                .arg(left)
                                .arg(right)
                                .arg(run.imageFile)));
    }
}

void TestPreviewDisplay::chartWiderThanAVerticalStrip()
{
    // A memory chart of 60 columns at the left edge of a strip 40 wide: the
    // newest samples, on its right, are the ones that stay in sight.
    const QColor used(0, 255, 0), background(0, 0, 255);
    const PreviewRun run = shoot(memoryChart(
        { QStringLiteral("--position"), QStringLiteral("left"), QStringLiteral("--size"),
          QStringLiteral("40"), QStringLiteral("--ticks"), QStringLiteral("10") },
        { QStringLiteral("memWidthSpinBox=60"), QStringLiteral("memUsedWidget=") + used.name(),
          QStringLiteral("memBackgroundWidget=") + background.name() }));
    QVERIFY2(run.exitCode == 0, qPrintable(run.describe()));
    const QImage image = run.image();
    const QRect strip = run.rects.value(QStringLiteral("strip"));
    const QRect chart = run.rects.value(QStringLiteral("item nimbet"));
    QVERIFY2(chart.size() == QSize(40, 100) && strip.contains(chart), qPrintable(run.describe()));
    // The newest column, at the strip's right edge, and the ten before it
    // show the samples; the columns left of them the background only.
    const int bottom = chart.bottom() - 2;
    for (int x = chart.right() - 9; x <= chart.right() - 1; ++x)
        QVERIFY2(image.pixelColor(x, bottom) == used,
                 qPrintable(QStringLiteral("no sample at %1 in %2").arg(x).arg(run.imageFile)));
    QCOMPARE(image.pixelColor(chart.left() + 10, bottom), background);
}

QTEST_MAIN(TestPreviewDisplay)
#include "tst_previewdisplay.moc"
