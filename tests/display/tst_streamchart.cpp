// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The stream chart drawn offscreen into images and read back pixel by pixel:
// where each sample lands, how tall its lines are, the background and border,
// how the kept history follows the configured width, the scale that follows
// the largest value shown, and a chart given fewer columns than its width.
#include "streamchart.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QtTest>

#include <climits>

namespace {

const QColor sentinel(0, 255, 0);
const QColor background(0, 0, 0);
const QColor primary(255, 0, 0);
const QColor secondary(0, 0, 255);
const QColor borderWhite(255, 255, 255);

void configure(StreamChart &chart, int width, int height)
{
    chart.chartWidth = width;
    chart.chartHeight = height;
    chart.backgroundColor = background;
    chart.primaryColor = primary;
    chart.secondaryColor = secondary;
    chart.borderColor = Qt::transparent;
    chart.borderRound = 0;
}

void feed(StreamChart &chart, qint32 first, qint32 second = 0)
{
    Data data;
    data.primary = first;
    data.secondary = second;
    chart.updateChart(data);
}

// The chart as it appears over a sentinel colour, so that whatever it leaves
// unpainted shows.
QImage render(StreamChart &chart)
{
    QImage image(chart.size(), QImage::Format_ARGB32);
    image.fill(sentinel);
    chart.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Number of pixels of `color` in a column, after checking that they form one
// run resting on the bottom edge.
int runFromBottom(const QImage &image, int x, const QColor &color)
{
    int run = 0;
    for (int y = image.height() - 1; y >= 0 && image.pixelColor(x, y) == color; --y)
        ++run;
    for (int y = image.height() - 1 - run; y >= 0; --y) {
        if (image.pixelColor(x, y) == color) {
            qWarning("column %d: %s also at row %d, above its run", x, qPrintable(color.name()), y);
            return -1;
        }
    }
    return run;
}

// The chart painted for a screen of the given device pixel ratio, over the
// sentinel colour.
QImage renderAt(StreamChart &chart, qreal ratio)
{
    QImage image((QSizeF(chart.size()) * ratio).toSize(), QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(sentinel);
    chart.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Every pixel of image as a block of factor × factor pixels.
QImage blocks(const QImage &image, int factor)
{
    QImage scaled(image.size() * factor, image.format());
    for (int y = 0; y < scaled.height(); ++y)
        for (int x = 0; x < scaled.width(); ++x)
            scaled.setPixel(x, y, image.pixel(x / factor, y / factor));
    return scaled;
}

// The first pixel where two images of one size differ, or "" if none does.
QString firstDifference(const QImage &actual, const QImage &expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2 against %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("(%1, %2): %3 against %4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.pixelColor(x, y).name(QColor::HexArgb))
                    .arg(expected.pixelColor(x, y).name(QColor::HexArgb));
        }
    }
    return QString();
}

QVector<int> primaryHeights(const QImage &image)
{
    QVector<int> heights;
    for (int x = 0; x < image.width(); ++x)
        heights << runFromBottom(image, x, primary);
    return heights;
}

// Records what a chart draws, where pixels cannot tell: a line in a fully
// transparent colour leaves no trace in an image.
class RecordingEngine : public QPaintEngine
{
public:
    RecordingEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    { }

    QStringList calls;

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & DirtyPen)
            pen = state.pen();
        if (state.state() & DirtyBrush)
            brush = state.brush();
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override
    {
        calls << QStringLiteral("pixmap");
    }
    void drawLines(const QLine *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            record(QLineF(lines[i]));
    }
    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            record(lines[i]);
    }
    void drawRects(const QRect *rects, int count) override
    {
        QVector<QRectF> all;
        for (int i = 0; i < count; ++i)
            all << QRectF(rects[i]);
        recordRects(all);
    }
    void drawRects(const QRectF *rects, int count) override
    {
        recordRects(QVector<QRectF>(rects, rects + count));
    }
    void drawPath(const QPainterPath &) override { calls << QStringLiteral("path"); }
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override
    {
        calls << QStringLiteral("polygon");
    }
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override
    {
        calls << QStringLiteral("polygon");
    }

private:
    void record(const QLineF &line)
    {
        calls << QStringLiteral("line %1 %2 %3 %4 %5")
                     .arg(line.x1())
                     .arg(line.y1())
                     .arg(line.x2())
                     .arg(line.y2())
                     .arg(pen.color().name(QColor::HexArgb));
    }

    // One call: its fill colour (none when the brush is empty), then each
    // rectangle as x,y wxh.
    void recordRects(const QVector<QRectF> &rects)
    {
        QString call = QStringLiteral("rects ")
            + (brush.style() == Qt::NoBrush ? QStringLiteral("none")
                                            : brush.color().name(QColor::HexArgb));
        for (const QRectF &rect : rects) {
            call += QStringLiteral(" %1,%2 %3x%4")
                        .arg(rect.x())
                        .arg(rect.y())
                        .arg(rect.width())
                        .arg(rect.height());
        }
        calls << call;
    }

    QPen pen;
    QBrush brush;
};

class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(const QSize &size)
        : size(size)
    { }
    ~RecordingDevice() override = default;

    mutable RecordingEngine engine;

    QPaintEngine *paintEngine() const override { return &engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return size.width();
        case PdmHeight:
            return size.height();
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    QSize size;
};

} // namespace

class TestStreamChart : public QObject
{
    Q_OBJECT

private slots:
    void nothingBeforeFirstSample();
    void backgroundIsPlainRectangle();
    void lineHeights_data();
    void lineHeights();
    void columnsNewestOnTheRight();
    void historyHoldsOneSamplePerColumn();
    void loweredWidthKeepsLongerHistory();
    void raisedWidthGrowsHistory();
    void sizeFollowsEachSample();
    void border_data();
    void border();
    void drawingCalls_data();
    void drawingCalls();
    void unusableSizes_data();
    void unusableSizes();
    void hugeWidthOnlyGrowsHistory();
    void integerRatioScalesEveryPixel_data();
    void integerRatioScalesEveryPixel();
    void fractionalRatioKeepsColumns_data();
    void fractionalRatioKeepsColumns();
    void screenScaleFactor();
    void autoScale_data();
    void autoScale();
    void autoScaleLeavesHiddenSamplesOut();
    void narrowerPlaceShowsNewest_data();
    void narrowerPlaceShowsNewest();
};

void TestStreamChart::nothingBeforeFirstSample()
{
    StreamChart chart;
    configure(chart, 40, 28);
    chart.borderColor = borderWhite;
    chart.resize(40, 28);
    const QImage before = render(chart);
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            QCOMPARE(before.pixelColor(x, y), sentinel);
    QVERIFY(chart.samples().isEmpty());

    feed(chart, 0);
    QCOMPARE(render(chart).pixelColor(20, 14), background);
}

void TestStreamChart::backgroundIsPlainRectangle()
{
    StreamChart chart;
    configure(chart, 40, 28);
    chart.borderRound = 10;
    chart.borderColor = borderWhite;
    feed(chart, 0);
    const QImage image = render(chart);
    QCOMPARE(image.size(), QSize(40, 28));
    // The fill reaches every corner, also outside the rounded outline.
    for (const QPoint &corner : { QPoint(0, 0), QPoint(39, 0), QPoint(0, 27), QPoint(39, 27) })
        QCOMPARE(image.pixelColor(corner), background);
    QCOMPARE(image.pixelColor(20, 14), background);
}

void TestStreamChart::lineHeights_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QColor>("secondColor");
    QTest::addColumn<int>("firstPixels"); // run of the first series above the second
    QTest::addColumn<int>("secondPixels");

    // 28 * 4 / 100 = 1: the first series widens it to 2, the second does not.
    QTest::newRow("primary 4") << 28 << 4 << 0 << secondary << 2 << 0;
    QTest::newRow("secondary 4") << 28 << 0 << 4 << secondary << 0 << 1;
    QTest::newRow("primary 3 is nothing") << 28 << 3 << 0 << secondary << 0 << 0;
    QTest::newRow("primary 50") << 28 << 50 << 0 << secondary << 14 << 0;
    QTest::newRow("full height") << 28 << 100 << 0 << secondary << 28 << 0;
    QTest::newRow("over height cut off") << 28 << 150 << 0 << secondary << 28 << 0;
    QTest::newRow("secondary over height") << 28 << 0 << 150 << secondary << 0 << 28;
    QTest::newRow("far over height") << 28 << INT_MAX << 0 << secondary << 28 << 0;
    QTest::newRow("tall chart far over") << 5000 << 2097151 << 0 << secondary << 5000 << 0;
    QTest::newRow("negative") << 28 << -50 << -50 << secondary << 0 << 0;
    QTest::newRow("most negative") << 28 << INT_MIN << INT_MIN << secondary << 0 << 0;
    // The second series is drawn over the first in the same column.
    QTest::newRow("secondary over primary") << 28 << 50 << 25 << secondary << 7 << 7;
    QTest::newRow("secondary alpha 0 off") << 28 << 50 << 100 << QColor(0, 0, 255, 0) << 14 << 0;
    QTest::newRow("secondary alpha 0 alone") << 28 << 0 << 100 << QColor(0, 0, 255, 0) << 0 << 0;
}

void TestStreamChart::lineHeights()
{
    QFETCH(int, height);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QColor, secondColor);
    QFETCH(int, firstPixels);
    QFETCH(int, secondPixels);

    StreamChart chart;
    configure(chart, 3, height);
    chart.secondaryColor = secondColor;
    feed(chart, first, second);
    const QImage image = render(chart);
    QCOMPARE(image.size(), QSize(3, height));

    const int x = 2;
    int y = height - 1;
    int seconds = 0;
    for (; y >= 0 && image.pixelColor(x, y) == secondary; --y)
        ++seconds;
    int firsts = 0;
    for (; y >= 0 && image.pixelColor(x, y) == primary; --y)
        ++firsts;
    QCOMPARE(seconds, secondPixels);
    QCOMPARE(firsts, firstPixels);
    // Above the lines, and in the columns without samples, only background.
    for (; y >= 0; --y)
        QCOMPARE(image.pixelColor(x, y), background);
    for (int column = 0; column < 2; ++column)
        for (int row = 0; row < height; ++row)
            QCOMPARE(image.pixelColor(column, row), background);
}

void TestStreamChart::columnsNewestOnTheRight()
{
    StreamChart chart;
    configure(chart, 40, 100);
    for (int value : { 10, 20, 30, 40, 50 })
        feed(chart, value);
    QVector<int> expected(40, 0);
    expected[35] = 10;
    expected[36] = 20;
    expected[37] = 30;
    expected[38] = 40;
    expected[39] = 50;
    QCOMPARE(primaryHeights(render(chart)), expected);
}

void TestStreamChart::historyHoldsOneSamplePerColumn()
{
    StreamChart chart;
    configure(chart, 40, 100);
    // On a chart 100 high, sample i rises i + 2 pixels.
    for (int i = 0; i < 50; ++i)
        feed(chart, i + 2);
    QCOMPARE(chart.samples().size(), 40);
    QCOMPARE(chart.samples().first().primary, 12);
    QCOMPARE(chart.samples().last().primary, 51);

    const QVector<int> heights = primaryHeights(render(chart));
    QCOMPARE(heights.size(), 40);
    for (int x = 0; x < 40; ++x)
        QCOMPARE(heights.at(x), 12 + x);
}

void TestStreamChart::loweredWidthKeepsLongerHistory()
{
    StreamChart chart;
    configure(chart, 40, 100);
    for (int i = 0; i < 40; ++i)
        feed(chart, i + 2);
    chart.chartWidth = 20;
    feed(chart, 42);
    QCOMPARE(chart.samples().size(), 40);
    QCOMPARE(chart.samples().first().primary, 3);

    QImage image = render(chart);
    QCOMPARE(image.size(), QSize(20, 100));
    QVector<int> heights = primaryHeights(image);
    for (int x = 0; x < 20; ++x)
        QCOMPARE(heights.at(x), 23 + x);

    // One in and one out from now on: the longer history is kept.
    for (int i = 0; i < 30; ++i)
        feed(chart, 43 + i);
    QCOMPARE(chart.samples().size(), 40);
    heights = primaryHeights(render(chart));
    for (int x = 0; x < 20; ++x)
        QCOMPARE(heights.at(x), 53 + x);
}

void TestStreamChart::raisedWidthGrowsHistory()
{
    StreamChart chart;
    configure(chart, 20, 100);
    for (int i = 0; i < 30; ++i)
        feed(chart, i + 2);
    QCOMPARE(chart.samples().size(), 20);
    chart.chartWidth = 30;
    for (int i = 0; i < 15; ++i)
        feed(chart, 50 + i);
    QCOMPARE(chart.samples().size(), 30);

    const QVector<int> heights = primaryHeights(render(chart));
    QCOMPARE(heights.size(), 30);
    // The newest 15 on the right, before them the 15 newest of the first run.
    for (int x = 0; x < 15; ++x) {
        QCOMPARE(heights.at(x), 17 + x);
        QCOMPARE(heights.at(15 + x), 50 + x);
    }
}

void TestStreamChart::sizeFollowsEachSample()
{
    StreamChart chart;
    QCOMPARE(chart.minimumSize(), QSize(0, 0));
    QCOMPARE(chart.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    configure(chart, 40, 28);
    feed(chart, 10);
    QCOMPARE(chart.minimumSize(), QSize(40, 28));
    QCOMPARE(chart.maximumSize(), QSize(40, 28));
    QCOMPARE(chart.size(), QSize(40, 28));

    // A new size waits for the next sample.
    chart.chartWidth = 60;
    chart.chartHeight = 20;
    QCOMPARE(chart.maximumSize(), QSize(40, 28));
    feed(chart, 10);
    QCOMPARE(chart.minimumSize(), QSize(60, 20));
    QCOMPARE(chart.maximumSize(), QSize(60, 20));
    QCOMPARE(chart.size(), QSize(60, 20));
}

void TestStreamChart::border_data()
{
    QTest::addColumn<int>("round");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("onBorder");

    QTest::newRow("square corner") << 0 << QPoint(0, 0) << true;
    QTest::newRow("square far corner") << 0 << QPoint(39, 27) << true;
    QTest::newRow("square left edge") << 0 << QPoint(0, 14) << true;
    QTest::newRow("square inside") << 0 << QPoint(2, 2) << false;
    // Radii in pixels: 10 px clears the first few pixels of the top edge,
    // where a radius in percent of the half side (2 by 1.4 px) would not.
    QTest::newRow("round 10 corner") << 10 << QPoint(0, 0) << false;
    QTest::newRow("round 10 near corner") << 10 << QPoint(3, 0) << false;
    QTest::newRow("round 10 top edge") << 10 << QPoint(12, 0) << true;
    QTest::newRow("round 10 right edge") << 10 << QPoint(39, 14) << true;
    QTest::newRow("round 10 bottom edge") << 10 << QPoint(20, 27) << true;
    QTest::newRow("round 30 top middle") << 30 << QPoint(20, 0) << true;
    QTest::newRow("round 30 corner") << 30 << QPoint(2, 0) << false;
}

void TestStreamChart::border()
{
    QFETCH(int, round);
    QFETCH(QPoint, point);
    QFETCH(bool, onBorder);

    StreamChart chart;
    configure(chart, 40, 28);
    chart.borderColor = borderWhite;
    chart.borderRound = round;
    feed(chart, 0);
    QCOMPARE(render(chart).pixelColor(point), onBorder ? borderWhite : background);
}

void TestStreamChart::drawingCalls_data()
{
    QTest::addColumn<QColor>("secondColor");
    QTest::addColumn<QColor>("borderColor");
    QTest::addColumn<QStringList>("calls");

    // One fill, one batch of column rectangles per series in one colour,
    // the outline last. Column 2 holds 25 and 50, column 3 holds 4 and 4 on
    // a chart 28 high: lines of 7 and 14, and of 2 (widened from 1) and 1,
    // each reaching down to the row below the chart.
    const QString background = QStringLiteral("rects #ff000000 0,0 4x28");
    const QString primaryColumns = QStringLiteral("rects #ffff0000 2,21 1x8 3,26 1x3");
    QTest::newRow("two series") << QColor(0, 0, 255, 1) << borderWhite
                                << QStringList { background, primaryColumns,
                                                 "rects #010000ff 2,14 1x15 3,27 1x2", "path" };
    QTest::newRow("secondary alpha 0") << QColor(0, 0, 255, 0) << borderWhite
                                       << QStringList { background, primaryColumns, "path" };
    // An outline of alpha 0 would change no pixel.
    QTest::newRow("border alpha 0") << QColor(0, 0, 255, 0) << QColor(255, 255, 255, 0)
                                    << QStringList { background, primaryColumns };
    QTest::newRow("border alpha 1") << QColor(0, 0, 255, 0) << QColor(255, 255, 255, 1)
                                    << QStringList { background, primaryColumns, "path" };
}

void TestStreamChart::drawingCalls()
{
    QFETCH(QColor, secondColor);
    QFETCH(QColor, borderColor);
    QFETCH(QStringList, calls);

    StreamChart chart;
    configure(chart, 4, 28);
    chart.secondaryColor = secondColor;
    chart.borderColor = borderColor;
    chart.borderRound = 5;
    feed(chart, 25, 50);
    feed(chart, 4, 4);
    RecordingDevice device(chart.size());
    chart.render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    QCOMPARE(device.engine.calls, calls);
}

void TestStreamChart::unusableSizes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("round");

    QTest::newRow("zero width") << 0 << 28 << 30;
    QTest::newRow("negative width") << -5 << 28 << 30;
    QTest::newRow("most negative width") << INT_MIN << 28 << 30;
    QTest::newRow("zero height") << 40 << 0 << 30;
    QTest::newRow("negative height") << 40 << -3 << 30;
    QTest::newRow("negative round") << 40 << 28 << -4;
}

void TestStreamChart::unusableSizes()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, round);

    StreamChart chart;
    configure(chart, width, height);
    chart.borderColor = borderWhite;
    chart.borderRound = round;
    for (int i = 0; i < 100; ++i)
        feed(chart, 150, 150);
    const QSize expected(qMax(0, width), qMax(0, height));
    QCOMPARE(chart.minimumSize(), expected);
    QCOMPARE(chart.maximumSize(), expected);
    QCOMPARE(chart.size(), expected);
    // The history never outgrows the widest width it was given.
    QVERIFY(chart.samples().size() <= qMax(1, width));
    if (!expected.isEmpty()) {
        const QImage image = render(chart);
        QCOMPARE(image.pixelColor(20, 20), secondary);
    }

    // Lowered from a full history to nothing usable, it stays as long as it was.
    StreamChart lowered;
    configure(lowered, 40, 28);
    for (int i = 0; i < 40; ++i)
        feed(lowered, 50);
    configure(lowered, width, height);
    for (int i = 0; i < 100; ++i)
        feed(lowered, 50);
    QVERIFY(lowered.samples().size() <= 40);
    if (!lowered.size().isEmpty())
        QCOMPARE(render(lowered).pixelColor(20, 27), primary);
}

void TestStreamChart::hugeWidthOnlyGrowsHistory()
{
    StreamChart chart;
    configure(chart, INT_MAX, 28);
    for (int i = 0; i < 1000; ++i)
        feed(chart, i);
    QCOMPARE(chart.samples().size(), 1000);
    QCOMPARE(chart.samples().first().primary, 0);
    QCOMPARE(chart.maximumSize(), QSize(QWIDGETSIZE_MAX, 28));
}

void TestStreamChart::integerRatioScalesEveryPixel_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("border");
    QTest::addColumn<int>("round");
    QTest::addColumn<QVector<int>>("values"); // primary, secondary, primary, ...

    const QVector<int> mixed { 50, 25, 4, 4, 100, 0, 150, 150, 0, 3, 37, 90, -5, 12, 99, 100 };
    for (int ratio : { 2, 3 }) {
        const auto row = [ratio](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(QStringLiteral("%1, ratio %2").arg(name).arg(ratio)))
                << qreal(ratio);
        };
        // At ratio 2, half of a 10-px chart filled 11 of 20 device rows and
        // every line sat one device column to the left.
        row("half of 10 px") << QSize(10, 10) << QColor(Qt::transparent) << 0
                             << QVector<int> { 50, 0 };
        // The one column of a width-1 chart was half background.
        row("one column") << QSize(1, 28) << QColor(Qt::transparent) << 0
                          << QVector<int> { 100, 0 };
        row("mixed, no border") << QSize(40, 28) << QColor(Qt::transparent) << 30 << mixed;
        row("mixed, square border") << QSize(40, 28) << borderWhite << 0 << mixed;
        row("mixed, rounded border") << QSize(40, 28) << borderWhite << 10 << mixed;
        row("translucent border, round 30")
            << QSize(40, 28) << QColor(255, 255, 0, 100) << 30 << mixed;
    }
}

void TestStreamChart::integerRatioScalesEveryPixel()
{
    QFETCH(qreal, ratio);
    QFETCH(QSize, size);
    QFETCH(QColor, border);
    QFETCH(int, round);
    QFETCH(QVector<int>, values);

    StreamChart chart;
    configure(chart, size.width(), size.height());
    // Translucent series, so that a pixel painted twice would show.
    chart.primaryColor = QColor(255, 0, 0, 200);
    chart.secondaryColor = QColor(0, 0, 255, 160);
    chart.borderColor = border;
    chart.borderRound = round;
    for (int i = 0; i + 1 < values.size(); i += 2)
        feed(chart, values.at(i), values.at(i + 1));
    const QImage single = renderAt(chart, 1);
    const QImage device = renderAt(chart, ratio);
    const QString difference = firstDifference(device, blocks(single, int(ratio)));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // At ratio 1 nothing changed: the plain render is the same image.
    QCOMPARE(firstDifference(render(chart), single), QString());
}

void TestStreamChart::fractionalRatioKeepsColumns_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("width");
    QTest::newRow("1.25") << 1.25 << 40;
    QTest::newRow("1.5") << 1.5 << 40;
    QTest::newRow("1.5, odd width") << 1.5 << 13;
    QTest::newRow("1.75") << 1.75 << 21;
}

void TestStreamChart::fractionalRatioKeepsColumns()
{
    QFETCH(qreal, ratio);
    QFETCH(int, width);

    // Full and empty columns by turns, the newest full.
    StreamChart chart;
    configure(chart, width, 20);
    for (int i = 0; i < width; ++i)
        feed(chart, (width - 1 - i) % 2 == 0 ? 100 : 0);
    const QImage image = renderAt(chart, ratio);
    QCOMPARE(image.size(), (QSizeF(width, 20) * ratio).toSize());

    QVector<int> full;
    for (int x = width - 1; x >= 0; x -= 2)
        full << x;
    int shownColumns = 0;
    for (int d = 0; d < image.width(); ++d) {
        // A device column shows one colour from top to bottom: no sample
        // line is cut in parts or overlaps another.
        const QColor color = image.pixelColor(d, 0);
        for (int y = 1; y < image.height(); ++y)
            QCOMPARE(image.pixelColor(d, y), color);
        QVERIFY2(color == primary || color == background, qPrintable(color.name()));
        if (color != primary)
            continue;
        // It lies within the span of a full column.
        bool inside = false;
        for (int x : qAsConst(full))
            inside = inside || (d + 1 > x * ratio && d < (x + 1) * ratio);
        QVERIFY2(inside, qPrintable(QStringLiteral("device column %1").arg(d)));
        ++shownColumns;
    }
    // The newest sample reaches the right edge, and every full column shows.
    QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1), primary);
    for (int x : qAsConst(full)) {
        bool shown = false;
        for (int d = int(x * ratio); d < (x + 1) * ratio && d < image.width(); ++d)
            shown = shown || image.pixelColor(d, 0) == primary;
        QVERIFY2(shown, qPrintable(QStringLiteral("column %1").arg(x)));
    }
    QVERIFY(shownColumns >= full.size());
}

// The chart on a screen scaled by QT_SCALE_FACTOR, grabbed as the window
// system sees it. Skipped where the run does not scale the screen.
void TestStreamChart::screenScaleFactor()
{
    StreamChart chart;
    configure(chart, 10, 10);
    chart.borderColor = borderWhite;
    chart.borderRound = 3;
    for (int value : { 50, 10, 100, 4, 0, 70 })
        feed(chart, value, value / 2);
    const qreal ratio = chart.devicePixelRatioF();
    if (ratio == 1.0)
        QSKIP("the screen is not scaled; run with QT_SCALE_FACTOR=2");
    QCOMPARE(ratio, 2.0);
    QImage grabbed = chart.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(grabbed.size(), QSize(20, 20));
    // A grab paints no sentinel below the chart, and the background covers
    // every pixel, so the opaque parts compare as they are.
    QImage single = render(chart);
    grabbed.setDevicePixelRatio(1);
    QCOMPARE(firstDifference(grabbed, blocks(single, 2)), QString());
}

void TestStreamChart::autoScale_data()
{
    QTest::addColumn<QVector<int>>("values"); // primary, secondary, primary, ...
    QTest::addColumn<QColor>("secondColor");
    QTest::addColumn<qint64>("ceiling");
    QTest::addColumn<QVector<int>>("heights"); // of the first series, oldest first
    QTest::addColumn<int>("secondHeight");     // of the newest column's second series

    // A chart 100 high: the largest rate fills it, the others in proportion.
    QTest::newRow("largest fills the height")
        << QVector<int> { 1000, 0, 2000, 0, 50000, 0, 25000, 0 } << secondary << qint64(50000)
        << QVector<int> { 2, 4, 100, 50 } << 0;
    // Both series on one scale: a small upload over a large download is small.
    QTest::newRow("one scale for both series")
        << QVector<int> { 1000, 0, 10000, 40000 } << secondary << qint64(40000)
        << QVector<int> { 2, 25 } << 100;
    QTest::newRow("a hidden second series is no part of it")
        << QVector<int> { 1000, 0, 10000, 40000 } << QColor(0, 0, 255, 0) << qint64(10000)
        << QVector<int> { 10, 100 } << 0;
    // Idle chatter below the floor is drawn against the floor.
    QTest::newRow("floor") << QVector<int> { 100, 0, 512, 0 } << secondary << qint64(1024)
                           << QVector<int> { 9, 50 } << 0;
    QTest::newRow("nothing at all")
        << QVector<int> { 0, 0, 0, 0 } << secondary << qint64(1024) << QVector<int> { 0, 0 } << 0;
    // The largest rate a sample holds, all of it; the others truncated.
    QTest::newRow("the largest rate")
        << QVector<int> { INT_MAX / 4, 0, INT_MAX / 2, INT_MAX } << secondary << qint64(INT_MAX)
        << QVector<int> { 24, 49 } << 100;
}

void TestStreamChart::autoScale()
{
    QFETCH(QVector<int>, values);
    QFETCH(QColor, secondColor);
    QFETCH(qint64, ceiling);
    QFETCH(QVector<int>, heights);
    QFETCH(int, secondHeight);

    StreamChart chart;
    const int columns = heights.size() + 2;
    configure(chart, columns, 100);
    chart.secondaryColor = secondColor;
    chart.autoScale = true;
    chart.scaleFloor = 1024;
    for (int i = 0; i + 1 < values.size(); i += 2)
        feed(chart, values.at(i), values.at(i + 1));
    QCOMPARE(chart.ceiling(), ceiling);
    // The samples keep the plain values; only the drawing scales them.
    QCOMPARE(chart.samples().last().primary, values.at(values.size() - 2));

    const QImage image = render(chart);
    QVector<int> expected { 0, 0 };
    expected << heights;
    // The newest column holds the second series where it is drawn, over
    // the first.
    QVector<int> drawn = primaryHeights(image);
    if (secondHeight > 0) {
        QCOMPARE(runFromBottom(image, columns - 1, secondary), secondHeight);
        drawn.last() = heights.last();
    }
    QCOMPARE(drawn, expected);

    // Off, the same samples are percentages again.
    chart.autoScale = false;
    QCOMPARE(chart.ceiling(), qint64(0));
}

void TestStreamChart::autoScaleLeavesHiddenSamplesOut()
{
    // A lowered width keeps the longer history, whose oldest samples are not
    // shown: the scale is that of the columns shown.
    StreamChart chart;
    configure(chart, 4, 100);
    chart.autoScale = true;
    for (int value : { 1000, 80000, 4000, 8000 })
        feed(chart, value);
    QCOMPARE(chart.ceiling(), qint64(80000));
    chart.chartWidth = 2;
    feed(chart, 16000);
    QCOMPARE(chart.samples().size(), 4);
    QCOMPARE(chart.samples().first().primary, 80000);
    QCOMPARE(chart.ceiling(), qint64(16000));
    QCOMPARE(primaryHeights(render(chart)), (QVector<int> { 50, 100 }));

    // A burst that has moved out of sight no longer holds the scale down.
    StreamChart burst;
    configure(burst, 3, 100);
    burst.autoScale = true;
    for (int value : { 900000, 3000, 6000, 3000 })
        feed(burst, value);
    QCOMPARE(burst.ceiling(), qint64(6000));
    QCOMPARE(primaryHeights(render(burst)), (QVector<int> { 50, 100, 50 }));
}

void TestStreamChart::narrowerPlaceShowsNewest_data()
{
    QTest::addColumn<int>("given"); // the width the layout gives
    QTest::addColumn<int>("round");
    QTest::newRow("40 of 60") << 40 << 0;
    QTest::newRow("40 of 60, rounded") << 40 << 10;
    QTest::newRow("one column") << 1 << 0;
    QTest::newRow("all 60") << 60 << 10;
}

void TestStreamChart::narrowerPlaceShowsNewest()
{
    QFETCH(int, given);
    QFETCH(int, round);

    // A chart 60 wide across a vertical dock 40 wide: the newest samples are
    // the ones that matter, and the right edge is where they are drawn.
    StreamChart chart;
    configure(chart, 60, 100);
    chart.borderRound = round;
    chart.narrowable = true;
    StreamChart fixed;
    configure(fixed, 60, 100);
    fixed.borderRound = round;
    for (int i = 0; i < 70; ++i) {
        feed(chart, i + 2);
        feed(fixed, i + 2);
    }
    QCOMPARE(chart.minimumSize(), QSize(1, 100));
    QCOMPARE(chart.maximumSize(), QSize(60, 100));
    QCOMPARE(chart.sizeHint(), QSize(60, 100));
    chart.resize(given, 100);
    QCOMPARE(chart.shownColumns(), given);
    QCOMPARE(chart.samples().size(), 60);

    // The newest sample (71) at the right edge, the others before it.
    QImage image = render(chart);
    QCOMPARE(image.size(), QSize(given, 100));
    for (int x = 0; x < given; ++x)
        QCOMPARE(runFromBottom(image, x, primary), 72 - given + x);

    // The border runs round the columns shown.
    chart.borderColor = borderWhite;
    fixed.borderColor = borderWhite;
    image = render(chart);
    if (given > 1) {
        QCOMPARE(image.pixelColor(given - 1, 50), borderWhite);
        QCOMPARE(image.pixelColor(0, 50), borderWhite);
        QCOMPARE(image.pixelColor(given / 2, 0), borderWhite);
    }

    // Given all its width, it is the chart it always was.
    if (given == 60)
        QCOMPARE(firstDifference(image, render(fixed)), QString());
}

QTEST_MAIN(TestStreamChart)
#include "tst_streamchart.moc"
