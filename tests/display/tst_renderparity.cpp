// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the item draws, byte for byte. The chart is compared with a reference
// kept here that draws it the plain way, one pen change and one line per
// column, the text label with a QLabel painting the same text itself, at a
// device pixel ratio of 1 and 2, and the item updated in place over many ticks is compared with one
// that was given its final settings from the start, so that work skipped
// because nothing changed never leaves a stale font, colour or visibility.
// Setting NIMBET_RENDER_DUMP to a folder writes every image of the item into
// it, to compare two builds.
#include "mainwidget.h"
#include "nimbetplugin.h"
#include "procparsers.h"
#include "streamchart.h"
#include "textlabel.h"
#include "themeswitch.h"

#include <DGuiApplicationHelper>

#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

// Three table-driven tests share one path: a row sets up two widgets that should look alike,
// render paints each into an image over the same backdrop, and sameImage compares the images.
// Samples are computed from an index alone, so both sides and repeated runs get the same input.
// The item test also checks the charts and labels inside the item against independent drawings,
// because two items could agree and both be wrong. The text test additionally counts layouts and
// paints, which images can't show. The application theme is global state, so the item test sets it
// before building its widgets.
DGUI_USE_NAMESPACE

namespace {

// Something for translucent colours to blend with, as the dock's panel is.
const QColor backdrop(52, 101, 164);

// The chart's drawing as one line per series and column, each with its own
// pen change.
class ReferenceChart : public QWidget
{
public:
    // The size is copied once, so the model must already have its final size here, and a new
    // reference is needed after a resize. Colours, dimensions and samples are read from the model
    // later, while painting.
    explicit ReferenceChart(const StreamChart &model)
        : model(model)
    {
        resize(model.size());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QList<Data> &history = model.samples();
        const int width = model.chartWidth;
        const int height = model.chartHeight;
        // Returning before the fill means a chart with no samples leaves the backdrop untouched,
        // without background or border.
        if (history.isEmpty() || width <= 0 || height <= 0)
            return;

        QPainter painter(this);
        // A QRect built from two points includes both corners, hence the minus one: the fill
        // covers exactly width by height pixels.
        painter.fillRect(QRect(QPoint(0, 0), QPoint(width - 1, height - 1)), model.backgroundColor);
        QPen primaryPen;
        primaryPen.setWidth(1);
        QPen secondaryPen;
        secondaryPen.setWidth(1);
        const int count = history.size();
        // The newest sample sits in the rightmost column and older ones run to the left. With 20
        // samples in 40 columns, x goes from 20 to 39 and the left half stays background; with 50
        // samples the loop starts at i = 10, which lands on x = 0.
        for (int i = std::max(0, count - width); i < count; ++i) {
            const Data &sample = history.at(i);
            const int x = width - count + i;
            primaryPen.setColor(model.primaryColor);
            painter.setPen(primaryPen);
            // The line starts at y = height, one row below the last visible one, so a zero
            // percentage, whose top is also height, leaves no mark.
            painter.drawLine(x, height, x, top(height, sample.primary, true));
            // The secondary line goes over the primary one in the same column, so with translucent
            // colours the order decides the blend. Columns don't overlap, so the order between
            // columns doesn't matter. A fully transparent colour would change no pixel and is
            // skipped.
            if (model.secondaryColor.alpha() != 0) {
                secondaryPen.setColor(model.secondaryColor);
                painter.setPen(secondaryPen);
                painter.drawLine(x, height, x, top(height, sample.secondary, false));
            }
        }
        QPen borderPen;
        borderPen.setWidth(2);
        borderPen.setColor(model.borderColor);
        painter.setPen(borderPen);
        // Drawn last, over background and series. The pen is two pixels wide and centred on the
        // widget's edge, so about half of the border falls outside and is clipped. No brush is
        // set, so the inside is not filled.
        painter.drawRoundedRect(QRectF(0, 0, width, height), model.borderRound, model.borderRound,
                                Qt::AbsoluteSize);
    }

private:
    // Gives the y where a column ends, counted from the top. Only the primary series asks for a
    // one-pixel height to be widened to two.
    static int top(int height, qint32 percent, bool widenSinglePixel)
    {
        // The product is taken in 64 bits so that a huge percentage can't overflow, and the
        // division drops the fraction. At height 28, 4 percent gives 112 / 100 = 1, widened to 2,
        // so the primary line ends at y = 26 and covers rows 26 and 27; 3 percent gives 0 and
        // shows nothing.
        qint64 line = qint64(height) * percent / 100;
        if (widenSinglePixel && line == 1)
            line = 2;
        // One step past either edge is enough to look the same, and it keeps the result within
        // int. At height 28, 2000 percent gives -532, clamped to -1, a full column; -20 percent
        // gives 33, clamped to 29, wholly below the visible rows.
        return int(std::clamp<qint64>(qint64(height) - line, -1, qint64(height) + 1));
    }

    // Held by reference and not owned: the chart must outlive this widget.
    const StreamChart &model;
};

// The widget with its children over the backdrop; no window background, as
// in the dock.
QImage render(QWidget &widget, qreal ratio = 1)
{
    // The image has size times ratio real pixels. Setting the ratio on it before painting makes
    // the painter scale, so the widget still draws in its own logical coordinates.
    QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(backdrop);
    // Passing DrawChildren alone replaces the default flags, which would also paint the window
    // background and cover the backdrop. The empty region stands for the whole widget.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Exactly the same bytes, and where not, the first pixel that differs.
bool sameImage(const QImage &actual, const QImage &expected)
{
    // Formats must agree too, because the rows are compared as raw memory below.
    if (actual.size() != expected.size() || actual.format() != expected.format()) {
        qWarning() << "size" << actual.size() << "against" << expected.size();
        return false;
    }
    for (int y = 0; y < actual.height(); ++y) {
        // Whole rows are compared first, and only a row that differs is searched pixel by pixel
        // for the position to report. Both formats have four bytes per pixel, so a row holds no
        // padding that could differ by chance.
        if (std::memcmp(actual.constScanLine(y), expected.constScanLine(y),
                        size_t(actual.bytesPerLine()))
            == 0)
            continue;
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                qWarning("pixel (%d, %d): %08x against %08x", x, y, actual.pixel(x, y),
                         expected.pixel(x, y));
                return false;
            }
        }
    }
    return true;
}

// A sample series that visits every case of the line heights: nothing,
// negative, the widened single pixel, full and beyond full.
Data chartSample(int i)
{
    // There are 14 values, and a step of 5 shares no factor with 14, so the secondary series also
    // visits all of them, in another order and halved. For i = 1 the primary is 4 and the
    // secondary is values[8] / 2 = 61 / 2 = 30.
    static const qint32 values[] = { 0, 4, 37, 100, 150, -20, 3, 61, 99, 1, 50, 2000, 12, 76 };
    const int n = int(sizeof(values) / sizeof(values[0]));
    Data data;
    data.primary = values[i % n];
    data.secondary = values[(i * 5 + 3) % n] / 2;
    return data;
}

// The multipliers make the numbers jump from tick to tick while staying in range: cpu 0 to 100,
// memory 20 to 89, rates below 600 and 1100 times 1024. Tick 1 gives 37 and 33 percent, 119 * 1024
// up and 229 * 1024 down. The texts are made from the same numbers, so text and chart modes show
// one sample.
Info itemSample(int i)
{
    Info info;
    info.cpuPercent = (i * 37) % 101;
    info.cpuText = ProcParsers::percentText(info.cpuPercent);
    info.memPercent = 20 + (i * 13) % 70;
    info.memText = ProcParsers::percentText(info.memPercent);
    info.upRate = ((i * 7919) % 600) * 1024;
    info.upText = NimbetPlugin::toHumanRead(quint64(info.upRate), "B");
    info.downRate = ((i * 104729) % 1100) * 1024;
    info.downText = NimbetPlugin::toHumanRead(quint64(info.downRate), "B");
    return info;
}

// Starts from the plugin's own table of defaults, so a row lists only what it changes. The
// overrides go in second because a later insert replaces the value under the same key.
Settings defaults(const QVariantMap &overrides)
{
    Settings settings;
    for (const NimbetPlugin::SettingItem &item : NimbetPlugin::settingItems)
        settings.insert(item.key, item.defaultValue);
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
        settings.insert(it.key(), it.value());
    return settings;
}

// QVERIFY leaves the enclosing function with a plain return, so a helper that uses it has to be
// void.
void setTheme(DGuiApplicationHelper::ColorType type)
{
    QVERIFY(switchTheme(type));
}

// A QLabel set up as the label is, in the same place, painting its text itself.
bool labelMatchesQLabel(TextLabel &label, qreal ratio)
{
    // Declared before its child so that it is destroyed after it; in the other order the parent
    // would delete a label that lives on the stack.
    QWidget holder;
    QLabel plain(&holder);
    plain.setFont(label.font());
    plain.setAlignment(label.alignment());
    plain.setStyleSheet(label.styleSheet());
    plain.setText(label.text());
    plain.setGeometry(label.geometry());
    return sameImage(render(label, ratio), render(plain, ratio));
}

QImage renderItem(MainWidget &widget)
{
    // No event loop runs between the ticks and the image, so a pending layout is carried out here.
    // adjustSize follows, to take its size from an up-to-date layout.
    widget.layout()->activate();
    widget.adjustSize();
    return render(widget);
}

} // namespace

class TestRenderParity : public QObject
{
    Q_OBJECT

private slots:
    // QtTest pairs a slot with the one of the same name ending in _data and runs it once for each
    // row added there, so the two names must change together.
    void chartMatchesReference_data();
    void chartMatchesReference();
    void itemUpdatedInPlace_data();
    void itemUpdatedInPlace();
    void textMatchesQLabel_data();
    void textMatchesQLabel();
};

void TestRenderParity::chartMatchesReference_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("primary");
    QTest::addColumn<QColor>("secondary");
    QTest::addColumn<QColor>("border");
    QTest::addColumn<int>("round");

    // The fields follow the order of the columns above. The values are streamed into a row by
    // position, so a new column needs the same place in both.
    struct Choice
    {
        const char *name;
        QSize size;
        QColor background, primary, secondary, border;
        int round;
    };
    // The heights matter as well as the colours, since each sends a different sample through the
    // widened single pixel: 4 percent at height 28, 12 percent at height 10 and 3 percent at
    // height 61 all come to 1.
    const Choice choices[] = {
        // The stored defaults: translucent series over a translucent
        // background, an invisible border.
        { "defaults, network", QSize(40, 28), QColor(0, 0, 0, 128), QColor(225, 67, 0, 200),
          QColor(0, 78, 239, 200), QColor(255, 255, 255, 0), 30 },
        { "defaults, cpu", QSize(40, 28), QColor(0, 0, 0, 128), QColor(250, 74, 74),
          QColor(Qt::transparent), QColor(255, 255, 255, 0), 30 },
        { "opaque, square border", QSize(40, 28), QColor(0, 0, 0), QColor(255, 0, 0),
          QColor(0, 0, 255), QColor(255, 255, 255), 0 },
        { "translucent border, round 10", QSize(40, 28), QColor(30, 30, 30, 200),
          QColor(21, 199, 195), QColor(240, 240, 0, 90), QColor(255, 255, 0, 100), 10 },
        { "all translucent", QSize(40, 28), QColor(255, 255, 255, 40), QColor(0, 255, 0, 60),
          QColor(255, 0, 255, 1), QColor(0, 0, 0, 30), 5 },
        { "narrow and low", QSize(12, 10), QColor(0, 0, 0, 128), QColor(225, 67, 0, 200),
          QColor(0, 78, 239, 200), QColor(255, 255, 255), 3 },
        { "one column", QSize(1, 28), QColor(0, 0, 0), QColor(255, 0, 0), QColor(0, 0, 255),
          QColor(255, 255, 255, 128), 0 },
        { "wide and tall", QSize(97, 61), QColor(16, 16, 16), QColor(250, 74, 74, 255),
          QColor(0, 78, 239, 128), QColor(128, 128, 128), 30 },
    };
    for (const Choice &choice : choices) {
        QTest::newRow(choice.name) << choice.size << choice.background << choice.primary
                                   << choice.secondary << choice.border << choice.round;
    }
}

void TestRenderParity::chartMatchesReference()
{
    QFETCH(QSize, size);
    QFETCH(QColor, background);
    QFETCH(QColor, primary);
    QFETCH(QColor, secondary);
    QFETCH(QColor, border);
    QFETCH(int, round);

    StreamChart chart;
    chart.chartWidth = size.width();
    chart.chartHeight = size.height();
    chart.backgroundColor = background;
    chart.primaryColor = primary;
    chart.secondaryColor = secondary;
    chart.borderColor = border;
    chart.borderRound = round;
    // Fewer samples than columns, then a history that has wrapped around.
    for (int i = 0; i < 50; ++i) {
        Data data = chartSample(i);
        chart.updateChart(data);
        // A 40-column chart has free columns at 20 samples and is overfull at 50. The 12-column
        // one is overfull at both stops, and the 97-column one at neither.
        if (i + 1 != 20 && i + 1 != 50)
            continue;
        ReferenceChart reference(chart);
        QVERIFY2(sameImage(render(chart), render(reference)),
                 qPrintable(QStringLiteral("after %1 samples").arg(i + 1)));
    }
}

void TestRenderParity::itemUpdatedInPlace_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<QVariantMap>("final");
    // Settings given on earlier ticks, one after another, before the final ones.
    QTest::addColumn<QList<QVariantMap>>("before");

    const QVariantMap chartMode { { "chartModeCheckBox", 1 } };
    // Each map is laid over the final settings, not over the map before it, so a key missing from
    // the next map goes back to its final value. Five maps at two ticks each fill the first ten
    // ticks.
    const QList<QVariantMap> textChanges {
        { { "fontSizeSpinBox", 16 } },
        { { "fontColorComboBox", 1 }, { "displayContentComboBox", 0 } },
        { { "fontColorComboBox", 2 }, { "displayContentComboBox", 1 } },
        { { "fontColorComboBox", 7 }, { "wordSpacingSpinBox", 12 } },
        { { "cpuDiyWordLineEdit", "C " }, { "fontSizeSpinBox", 5 } },
    };
    // Colours are given both as QColor and as a name, because the item has to take either form.
    // With four maps, ticks 9 and 10 already use the final settings.
    const QList<QVariantMap> chartChanges {
        { { "chartModeCheckBox", 1 }, { "cpuWorkWidget", QColor(0, 255, 0) } },
        { { "chartModeCheckBox", 1 }, { "netUpWidget", QColor(Qt::transparent) } },
        { { "chartModeCheckBox", 1 },
          { "memBorderWidget", "#ffffff" },
          { "chartSpacingSpinBox", 9 } },
        { { "chartModeCheckBox", 1 }, { "netBorderRoundSpinBox", 0 }, { "cpuWidthSpinBox", 20 } },
    };
    for (int theme :
         { int(DGuiApplicationHelper::LightType), int(DGuiApplicationHelper::DarkType) }) {
        const QString themeName = theme == DGuiApplicationHelper::LightType ? "light" : "dark";
        // Starts a row with the theme filled in, leaving the caller to stream the other two
        // columns. The return type is spelled out because a lambda would otherwise return by
        // value, while those columns must go into the row itself.
        const auto row = [&](const QString &name) -> QTestData & {
            return QTest::newRow(qPrintable(name + QStringLiteral(", ") + themeName)) << theme;
        };
        for (int color : { 0, 1, 2 }) {
            row(QStringLiteral("text, colour %1").arg(color))
                << QVariantMap { { "fontColorComboBox", color } } << textChanges;
        }
        row("text, no colour") << QVariantMap { { "fontColorComboBox", 5 } } << textChanges;
        row("text, cpu and memory only")
            << QVariantMap { { "displayContentComboBox", 0 }, { "fontColorComboBox", 2 } }
            << textChanges;
        row("text, network only, large")
            << QVariantMap { { "displayContentComboBox", 1 }, { "fontSizeSpinBox", 14 } }
            << textChanges;
        // Both items get identical input on every tick here, so this row rests mainly on the
        // comparisons with QLabel.
        row("text, from unchanged settings") << QVariantMap() << QList<QVariantMap>();
        row("charts, defaults") << chartMode << chartChanges;
        row("charts, opaque with borders")
            << QVariantMap { { "chartModeCheckBox", 1 },
                             { "cpuBorderWidget", QColor(255, 255, 255) },
                             { "memBorderWidget", QColor(255, 255, 0) },
                             { "netBorderWidget", QColor(0, 255, 255) },
                             { "cpuBackgroundWidget", QColor(0, 0, 0) },
                             { "netUpWidget", QColor(0, 0, 255) },
                             { "netBorderRoundSpinBox", 0 },
                             { "memBorderRoundSpinBox", 8 } }
            << chartChanges;
        // Qt reads eight hex digits with alpha first: #80ff8000 is orange at alpha 128, and
        // #00000000 is fully transparent. The mode is a bool here where the other rows use 1.
        row("charts, stored colour names") << QVariantMap { { "chartModeCheckBox", true },
                                                            { "cpuWorkWidget", "#80ff8000" },
                                                            { "netDownWidget", "#ff0000" },
                                                            { "netUpWidget", "#00000000" } }
                                           << chartChanges;
    }
}

void TestRenderParity::itemUpdatedInPlace()
{
    QFETCH(int, theme);
    QFETCH(QVariantMap, final);
    QFETCH(QList<QVariantMap>, before);
    // Set before the items are built, so that both start under the row's theme, whichever one the
    // previous row left.
    setTheme(DGuiApplicationHelper::ColorType(theme));

    const Settings target = defaults(final);
    // Both items start from the final settings, so the one updated in place has to leave them and
    // come back.
    Settings start = target;
    MainWidget inPlace(start, Dock::Bottom);
    MainWidget fresh(start, Dock::Bottom);
    const QString dumpDir = qEnvironmentVariable("NIMBET_RENDER_DUMP");
    for (int tick = 1; tick <= 50; ++tick) {
        // Early ticks go through the other settings, each twice, then
        // return to the final ones.
        Settings settings = target;
        // Ticks 1 and 2 give 0, ticks 3 and 4 give 1, ticks 9 and 10 give 4. The second tick of a
        // pair repeats the settings with a new sample, which is when unchanged settings may be
        // skipped. A shorter list simply ends sooner.
        const int change = (tick - 1) / 2;
        if (tick <= 10 && change < before.size()) {
            for (auto it = before.at(change).cbegin(); it != before.at(change).cend(); ++it)
                settings.insert(it.key(), it.value());
        }
        // A theme switch there and back re-runs both with their last sample.
        if (tick == 5 || tick == 6) {
            // The switch comes before this tick's update, so only the fifth update runs under the
            // opposite theme. The row's theme is back long before the first image at tick 20.
            setTheme(DGuiApplicationHelper::ColorType(
                tick == 5
                    ? (theme == DGuiApplicationHelper::LightType ? DGuiApplicationHelper::DarkType
                                                                 : DGuiApplicationHelper::LightType)
                    : theme));
        }
        const Info info = itemSample(tick);
        inPlace.updateData(info, Dock::Bottom, settings);
        // Same sample, same theme, same moment: the settings seen on earlier ticks are the only
        // difference between the two items.
        fresh.updateData(info, Dock::Bottom, target);
        if (tick != 20 && tick != 50)
            continue;

        const QImage image = renderItem(inPlace);
        // Two null images have equal size and format and no rows to compare, so sameImage would
        // accept them.
        QVERIFY(!image.isNull());
        QVERIFY2(sameImage(image, renderItem(fresh)),
                 qPrintable(QStringLiteral("after %1 ticks").arg(tick)));
        // Every chart inside the item as the reference draws it, every label
        // as QLabel does.
        for (StreamChart *chart : inPlace.findChildren<StreamChart *>()) {
            ReferenceChart reference(*chart);
            QVERIFY(sameImage(render(*chart), render(reference)));
        }
        for (TextLabel *label : inPlace.findChildren<TextLabel *>()) {
            // isHidden is true only for a label that was itself hidden. isVisible wouldn't do, as
            // it is false for every child of an item that isn't on screen.
            if (label->isHidden())
                continue;
            for (qreal ratio : { 1.0, 2.0 })
                QVERIFY2(
                    labelMatchesQLabel(*label, ratio),
                    qPrintable(
                        QStringLiteral("%1 at ratio %2").arg(label->accessibleName()).arg(ratio)));
        }
        if (!dumpDir.isEmpty()) {
            // The row's name and the tick make the file name, with each run of other characters
            // turned into one dash: "text, colour 1, light" at tick 20 becomes
            // text-colour-1-light-20.png. A failed comparison returns earlier, so only images that
            // matched are written.
            QString name = QStringLiteral("%1 %2.png").arg(QTest::currentDataTag()).arg(tick);
            name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.]+")), QStringLiteral("-"));
            QVERIFY(QDir().mkpath(dumpDir));
            QVERIFY(image.save(QDir(dumpDir).filePath(name)));
        }
    }
}

void TestRenderParity::textMatchesQLabel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("sheet");
    // Room beyond the label's own size hint, which may be negative: the
    // dock squeezes its items on a crowded panel.
    QTest::addColumn<QSize>("room");
    QTest::addColumn<QString>("styleName");
    // Whether the label lays the text out itself, or leaves it to QLabel, and
    // whether it paints it itself.
    QTest::addColumn<bool>("measures");
    QTest::addColumn<bool>("paints");

    // Where a family isn't installed Qt picks a substitute. Both labels get the same font, so the
    // comparison still holds.
    const QString mono = QStringLiteral("Noto Mono");
    const int centre = int(Qt::AlignCenter);
    const QString white = QStringLiteral("QLabel {color: #fff;}");
    const QString black = QStringLiteral("QLabel {color: #000;}");
    const QString item = QStringLiteral("CPU: 17%\nMEM: 45%");
    const QString rates = QStringLiteral("UP: 1.2K/s\nDOWN: 734B/s");
    // A pixelSize of 0 asks for a font sized in points. measures and paints are separate because a
    // label may lay out its text and still leave the painting to QLabel, as in the row with a
    // hover rule.
    struct Row
    {
        const char *name;
        QString text;
        int pixelSize;
        QString family;
        int alignment;
        QString sheet;
        QSize room;
        bool measures;
        bool paints;
    };
    const Row rows[] = {
        { "item, default size", item, 13, mono, centre, white, QSize(0, 0), true, true },
        { "rates, default size", rates, 13, mono, centre, white, QSize(0, 0), true, true },
        { "item, in a taller dock", item, 13, mono, centre, white, QSize(3, 17), true, true },
        { "item, odd spare room", item, 13, mono, centre, black, QSize(5, 7), true, true },
        { "item, squeezed to one line", item, 13, mono, centre, white, QSize(-9, -12), true, true },
        { "item, squeezed flat", item, 13, mono, centre, white, QSize(-20, -30), true, true },
        { "item, tiny font", item, 5, mono, centre, white, QSize(2, 2), true, true },
        { "item, large font", item, 37, mono, centre, black, QSize(1, 3), true, true },
        { "item, no sheet", item, 13, mono, centre, QString(), QSize(4, 4), true, true },
        { "proportional font", rates, 15, QStringLiteral("Noto Sans"), centre, white, QSize(3, 1),
          true, true },
        { "left and top", rates, 13, mono, int(Qt::AlignLeft | Qt::AlignTop), white, QSize(6, 6),
          true, true },
        { "left and bottom", rates, 13, mono, int(Qt::AlignLeft | Qt::AlignBottom), white,
          QSize(6, 9), true, true },
        { "centred, top", item, 13, mono, int(Qt::AlignHCenter | Qt::AlignTop), white, QSize(6, 9),
          true, true },
        { "leading and trailing spaces", QStringLiteral("  5%  \n 100% "), 13, mono, centre, white,
          QSize(2, 2), true, true },
        { "spaces in a proportional font", QStringLiteral(" up  1K \n   down 0B"), 14,
          QStringLiteral("Noto Sans"), centre, white, QSize(2, 2), true, true },
        { "empty lines", QStringLiteral("\nCPU 1%\n\n"), 13, mono, centre, white, QSize(0, 4), true,
          true },
        { "carriage return", QStringLiteral("CPU\r1%\nMEM 2%"), 13, mono, centre, white,
          QSize(0, 0), true, true },
        { "ampersand", QStringLiteral("R&D 5%\n&&"), 13, mono, centre, white, QSize(0, 0), true,
          true },
        { "custom words, CJK", QStringLiteral("处理器 5%\n内存 60%"), 14, mono, centre, white,
          QSize(2, 2), true, true },
        { "combining marks", QStringLiteral("Cafe\u0301 5%\nn\u0303 7%"), 14, mono, centre, white,
          QSize(1, 1), true, true },
        { "outside the basic plane", QStringLiteral("\U0001D4D2PU 5%\nMEM 7%"), 14, mono, centre,
          white, QSize(1, 1), true, true },
        // Left to QLabel: each must still look as QLabel draws it.
        { "right to left script", QStringLiteral("מעבד 12%\nזיכרון 3%"), 14, mono, centre, white,
          QSize(2, 2), false, false },
        { "tabs", QStringLiteral("UP\t1K/s\nDOWN\t12K/s"), 13, mono,
          int(Qt::AlignLeft | Qt::AlignVCenter), white, QSize(2, 2), false, false },
        { "right aligned", rates, 13, mono, int(Qt::AlignRight | Qt::AlignVCenter), white,
          QSize(5, 5), false, false },
        { "sheet by state", item, 13, mono, centre,
          QStringLiteral("QLabel {color: #fff;} QLabel:hover {color: #f00;}"), QSize(2, 2), true,
          false },
        { "point-sized font", item, 0, mono, centre, white, QSize(2, 2), false, false },
        // A background from a sheet is drawn beneath the text; a border gives
        // the label a frame, which QLabel draws.
        { "sheet with a border", item, 13, mono, centre,
          QStringLiteral("QLabel {color: #fff; border: 2px solid #f00; padding: 1px;}"),
          QSize(3, 3), false, false },
        { "sheet with a background", item, 13, mono, centre,
          QStringLiteral("QLabel {color: #fff; background: #204060; border-radius: 3px;}"),
          QSize(3, 3), true, true },
    };
    // Qt's own style, and every other style this machine has: the dock's
    // (chameleon) among them where it is installed. GTK's needs a desktop of
    // its own.
    QStringList styles { QString() };
    for (const QString &key : QStyleFactory::keys()) {
        if (key.compare(QStringLiteral("gtk2"), Qt::CaseInsensitive) != 0)
            styles << key;
    }
    // Every text row runs under every style with the same expected counts. The style's name is
    // added to the row's name to keep the names distinct.
    for (const QString &styleName : styles) {
        for (const Row &row : rows) {
            const QString name = QString::fromLatin1(row.name)
                + (styleName.isEmpty() ? QString() : QStringLiteral(", ") + styleName);
            QTest::newRow(qPrintable(name))
                << row.text << row.pixelSize << row.family << row.alignment << row.sheet << row.room
                << styleName << row.measures << row.paints;
        }
    }
}

void TestRenderParity::textMatchesQLabel()
{
    QFETCH(QString, text);
    QFETCH(int, pixelSize);
    QFETCH(QString, family);
    QFETCH(int, alignment);
    QFETCH(QString, sheet);
    QFETCH(QSize, room);
    QFETCH(QString, styleName);
    QFETCH(bool, measures);
    QFETCH(bool, paints);

    // setStyle doesn't take ownership, so the style must outlive the labels. Being declared before
    // them, it is destroyed after them.
    std::unique_ptr<QStyle> style(styleName.isEmpty() ? nullptr : QStyleFactory::create(styleName));
    QFont font(family);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    else
        font.setPointSize(10);
    QWidget window;
    TextLabel label(&window);
    QLabel plain(&window);
    // One loop gives both labels the same calls in the same order, so a difference in the images
    // can only come from how they lay out and paint. The cast is there because the list needs a
    // single element type.
    for (QLabel *each : { static_cast<QLabel *>(&label), &plain }) {
        if (style)
            each->setStyle(style.get());
        each->setFont(font);
        each->setAlignment(Qt::Alignment(alignment));
        each->setStyleSheet(sheet);
        each->setText(text);
    }
    // Taken from the plain QLabel, so the label under test has no say in its own size. A strongly
    // negative room could bring a side to zero or below; the minimum of one pixel keeps an image
    // to compare.
    const QSize size = (plain.sizeHint() + room).expandedTo(QSize(1, 1));
    // Asking for the hint makes the first layout, which both paints below are then expected to
    // reuse.
    QCOMPARE(label.sizeHint(), plain.sizeHint());
    label.resize(size);
    plain.resize(size);
    for (qreal ratio : { 1.0, 2.0 }) {
        QVERIFY2(sameImage(render(label, ratio), render(plain, ratio)),
                 qPrintable(QStringLiteral("at ratio %1").arg(ratio)));
    }
    // Laid out once for the hint and both paints, or not at all.
    QCOMPARE(label.layoutsMade(), measures ? 1 : 0);
    // One paint for each ratio in the loop above.
    QCOMPARE(label.ownPaints(), paints ? 2 : 0);
    // A new text of the same length is laid out once more, and drawn alike.
    const QString next = QString(text).replace(QLatin1Char('1'), QLatin1Char('8'));
    label.setText(next);
    plain.setText(next);
    QVERIFY(sameImage(render(label, 2), render(plain, 2)));
    // Setting an identical text must not cost another layout, so the count stays at 1 there and
    // reaches 2 only when the text really changed.
    QCOMPARE(label.layoutsMade(), measures ? (next != text ? 2 : 1) : 0);
}

// Supplies a main that creates the application object, which must exist before any widget is made.
QTEST_MAIN(TestRenderParity)
#include "tst_renderparity.moc"
