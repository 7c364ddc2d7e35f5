// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The dock item driven directly with samples built here: which labels and
// charts it holds after each kind of change, what it puts into them, and how
// it follows the desktop theme. Every case runs with the settings in both
// kinds they reach the item in: the defaults' ints and colours, and what comes
// back from a round trip through the real store (doubles, booleans and colour
// names).
#include "dockkey.h"
#include "mainwidget.h"
#include "nimbetplugin.h"
#include "recordingproxy.h"
#include "streamchart.h"
#include "textlabel.h"
#include "themeswitch.h"
#include "widgetplugin.h"

#include <DGuiApplicationHelper>

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <climits>
#include <memory>

// Drives a MainWidget with hand-built Info samples and Settings maps, and checks the children,
// texts, chart samples and pixels that result. The helpers in the unnamed namespace read the item
// through its layout, so an index means a place in the layout and hidden children count too. A
// case usually takes its map from settingsOf(), which can pass it through the store made in
// initTestCase(), then calls updateData() or switches the theme and compares. The cases share the
// desktop theme, the settings key and the store, but no widget; init() and cleanup() reset the
// theme and flush pending deletions around each of them.
DGUI_USE_NAMESPACE

Q_DECLARE_METATYPE(Info)

namespace {

// The arguments run CPU, memory, upload, download, each as a text followed by its number. Text and
// number are independent: labels show the texts and charts take the numbers, so a case may leave
// out whichever half it doesn't look at. Rates are in bytes per second.
Info sample(const QString &cpuText, qint32 cpuPercent, const QString &memText, qint32 memPercent,
            const QString &upText = QString(), qint32 upRate = 0,
            const QString &downText = QString(), qint32 downRate = 0)
{
    Info info;
    info.cpuText = cpuText;
    info.cpuPercent = cpuPercent;
    info.memText = memText;
    info.memPercent = memPercent;
    info.upText = upText;
    info.upRate = upRate;
    info.downText = downText;
    info.downRate = downRate;
    return info;
}

// Upload comes before download here, while a network chart's primary series is the download. Texts
// stay empty, which is enough for cases that look only at the network chart.
Info rates(qint32 upRate, qint32 downRate)
{
    return sample(QString(), 0, QString(), 0, QString(), upRate, QString(), downRate);
}

// Reads a colour in either kind a setting comes in: a QColor is taken out as it is, and anything
// else is parsed as a colour name. Without the second path the stored rows could not be compared
// with a chart's colours.
QColor colorOf(const Settings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    return value.userType() == QMetaType::QColor ? value.value<QColor>() : QColor(value.toString());
}

// Gives null if the item's layout is of another class. The callers use the result directly, so
// they depend on the item keeping a QBoxLayout for its whole life, with changes of direction made
// on it.
QBoxLayout *boxLayoutOf(const MainWidget &widget)
{
    return qobject_cast<QBoxLayout *>(widget.layout());
}

// Lists the children in layout order. A hidden label still has its place in the list, so the
// indexes of the two labels do not shift when one of them is not displayed.
QList<QWidget *> layoutWidgets(const MainWidget &widget)
{
    QList<QWidget *> widgets;
    QLayout *layout = widget.layout();
    for (int i = 0; i < layout->count(); ++i)
        widgets << layout->itemAt(i)->widget();
    return widgets;
}

// Null both for an index past the end, where value() yields a null pointer, and for a child that
// is not a chart. Cases in doubt therefore check the result with QVERIFY before using it.
StreamChart *chartAt(const MainWidget &widget, int index)
{
    return qobject_cast<StreamChart *>(layoutWidgets(widget).value(index));
}

// In text mode index 0 is the CPU and memory label and index 1 the network label, whether or not
// they are visible. The result is null in chart mode, where the children are of another class.
QLabel *labelAt(const MainWidget &widget, int index)
{
    return qobject_cast<QLabel *>(layoutWidgets(widget).value(index));
}

// The layout's children in order, labels named by their text and charts by
// the series colour the settings give them.
QStringList childNames(const MainWidget &widget, const Settings &settings)
{
    QStringList names;
    for (QWidget *child : layoutWidgets(widget)) {
        if (auto *label = qobject_cast<QLabel *>(child)) {
            // The network text ends with the "/s" after the download rate whatever words are
            // configured, while the other label ends with the memory figure. The text alone
            // therefore tells them apart.
            names << (label->text().endsWith(QLatin1String("/s")) ? "netLabel" : "cpuMemLabel");
        } else if (auto *chart = qobject_cast<StreamChart *>(child)) {
            // Charts are recognised by colour only, so the settings passed in must be those of the
            // item's last update, and the three series colours must differ. With two alike the
            // first matching branch would name both charts.
            if (chart->primaryColor == colorOf(settings, "cpuWorkWidget"))
                names << "cpuChart";
            else if (chart->primaryColor == colorOf(settings, "memUsedWidget"))
                names << "memChart";
            else if (chart->primaryColor == colorOf(settings, "netDownWidget"))
                names << "netChart";
            else
                names << "chart?";
        } else {
            // A placeholder instead of skipping the child, so that an unexpected widget in the
            // layout makes the comparison of names fail.
            names << "?";
        }
    }
    return names;
}

// Everything the item shows, child by child: a chart's configuration and its
// last sample, a label's text, colour and font size (a hidden one keeps its
// last text), and the spacing between them.
QStringList itemState(const MainWidget &widget)
{
    // The state holds only a chart's last sample and not the length of its history. That lets an
    // item after several ticks be compared with a fresh one that has had fewer, as long as both
    // saw the same last sample.
    QStringList state;
    if (const QLayout *layout = widget.layout())
        state << QStringLiteral("spacing %1").arg(layout->spacing());
    for (QWidget *child : layoutWidgets(widget)) {
        if (auto *label = qobject_cast<QLabel *>(child)) {
            // A hidden label is reduced to a bare marker because its text may date from an earlier
            // tick. With the text included, an item whose label was hidden later would differ from
            // a fresh one although both look the same.
            state << (label->isHidden() ? QStringLiteral("hidden label")
                                        : QStringLiteral("label %1 %2 %3px")
                                              .arg(label->text(), label->styleSheet())
                                              .arg(label->font().pixelSize()));
        } else if (auto *chart = qobject_cast<StreamChart *>(child)) {
            // With an empty history the index is -1, for which QList::value() returns a
            // default-made Data instead of reading out of bounds.
            const Data last = chart->samples().value(chart->samples().size() - 1);
            state << QStringLiteral("chart %1x%2 r%3 %4 %5 %6 %7 last %8/%9")
                         .arg(chart->chartWidth)
                         .arg(chart->chartHeight)
                         .arg(chart->borderRound)
                         .arg(chart->primaryColor.name(QColor::HexArgb),
                              chart->secondaryColor.name(QColor::HexArgb),
                              chart->borderColor.name(QColor::HexArgb),
                              chart->backgroundColor.name(QColor::HexArgb))
                         .arg(last.primary)
                         .arg(last.secondary);
        }
    }
    return state;
}

// Searches the object tree and not the layout. A label or chart taken out of the layout but still
// alive as a child is counted here, so comparing this number with the layout's shows up leftovers.
int childCount(const MainWidget &widget)
{
    return widget.findChildren<QLabel *>().size() + widget.findChildren<StreamChart *>().size();
}

void setTheme(DGuiApplicationHelper::ColorType type)
{
    // QVERIFY returns from this helper only. A failed switch is recorded as a failure of the
    // running case, but the case itself carries on after the call.
    QVERIFY(switchTheme(type));
}

// Counts the events a tick causes: paints of each watched widget and
// requests to redo a layout.
class EventCounter : public QObject
{
public:
    // The filter sees an event before the watched object does. One counter can watch several
    // objects, since the counts are kept per object.
    void watch(QObject *object) { object->installEventFilter(this); }
    int paints(QObject *object) const { return paintCount.value(object); }
    int layoutRequests(QObject *object) const { return layoutCount.value(object); }
    // Forgets the counts but goes on watching, as the filters stay installed.
    void clear()
    {
        paintCount.clear();
        layoutCount.clear();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A paint event reaches the widget being painted, while a LayoutRequest is posted to the
        // widget whose layout has been invalidated. A changed label hint thus shows up as a
        // request on the item and then on the widget that holds it.
        if (event->type() == QEvent::Paint)
            ++paintCount[watched];
        else if (event->type() == QEvent::LayoutRequest)
            ++layoutCount[watched];
        // Returning false passes the event on. Returning true would swallow it, and the watched
        // widgets would neither paint nor lay themselves out.
        return false;
    }

private:
    // Keyed by object address; an object without an entry reads as 0 through value(), so a widget
    // that got no event needs no special case.
    QHash<QObject *, int> paintCount;
    QHash<QObject *, int> layoutCount;
};

// Everything posted so far, painting included, delivered.
void settle()
{
    // Delivering one event can post others: a layout request resizes a label, and the resize asks
    // for a paint. Several rounds let such a chain run out before anything is counted or measured.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The item laid out at size, as the dock's layout leaves it, and drawn
// into an image of that size over black.
QImage placedAndDrawn(MainWidget &widget, const QSize &size)
{
    // The item may never have been shown, in which case Qt holds back the resize event and the
    // layout does not run by itself. Activating the layout and then giving it the rectangle places
    // the children at once.
    widget.resize(size);
    widget.layout()->activate();
    widget.layout()->setGeometry(widget.rect());
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    // DrawChildren without DrawWindowBackground leaves the black fill wherever no child paints.
    // inkColumns() relies on that to tell text from empty space.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A chart as it draws itself at a device pixel ratio of 1.
QImage drawnAtRatio1(StreamChart *chart)
{
    // An image made this way has a ratio of 1, so image coordinates are chart coordinates whatever
    // the screen's scaling. The green fill makes a pixel the chart failed to cover visible in a
    // comparison.
    QImage image(chart->size(), QImage::Format_ARGB32);
    image.fill(Qt::green);
    chart->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// The columns of image holding a pixel other than black.
QPair<int, int> inkColumns(const QImage &image)
{
    // The bounds start crossed. An image without ink returns its width and -1, a negative span
    // that cannot be mistaken for text.
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // qRgb() has full alpha, so a transparent pixel counts as ink as well. Images passed
            // in must have been filled with opaque black first.
            if (image.pixel(x, y) != qRgb(0, 0, 0)) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    // Both columns are inclusive: ink in columns 3 to 10 gives { 3, 10 }, which is 10 - 3 + 1 = 8
    // columns.
    return { left, right };
}

} // namespace

// Qt Test finds the private slots through the meta-object and pairs each case with the slot of the
// same name plus "_data". The rows are created there and read back by column name with QFETCH, so
// a column's name and type must agree in both places.
class TestMainWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void storedSettingsHaveStoreKinds();
    void emptyUntilFirstUpdate();
    void transitions_data();
    void transitions();
    void labelTexts_data();
    void labelTexts();
    void hiddenLabelKeepsText();
    void labelColor_data();
    void labelColor();
    void themeSwitchRecolours();
    void fontFromScreenDpi_data();
    void fontFromScreenDpi();
    void chartConfiguration_data();
    void chartConfiguration();
    void networkPercent_data();
    void networkPercent();
    void fullScaleFillsChart();
    void settingChangedInPlace_data();
    void settingChangedInPlace();
    void spacingOfAShownItem_data();
    void spacingOfAShownItem();
    void orientationFlippedInOneMap_data();
    void orientationFlippedInOneMap();
    void unwantedLabelNeverShown_data();
    void unwantedLabelNeverShown();
    void themeChangeRepeatsLastSample();
    void themeChangeBeforeFirstUpdate();
    void themeChangeAfterDestruction();
    void mouseEventsPassThrough();
    void unusableSizes_data();
    void unusableSizes();
    void tickRedrawsOnlyChanges_data();
    void tickRedrawsOnlyChanges();
    void automaticNetworkScale_data();
    void automaticNetworkScale();
    void textFitsAVerticalDock_data();
    void textFitsAVerticalDock();
    void labelsShareOneSize();
    void chartAcrossANarrowVerticalDock_data();
    void chartAcrossANarrowVerticalDock();

private:
    // The defaults with `overrides` applied, in the kind the item receives
    // them: as they are, or after the dialog and the store have had them.
    Settings settingsOf(bool stored, const Settings &overrides = Settings());
    void addKindRows(const char *name);

    // Made in initTestCase() and kept for the whole run. settingsOf() writes to the key before
    // each round trip and resets it afterwards, so rows don't hand stored values to one another.
    std::unique_ptr<DockKey> gsettings;
    // Stands in as the dock behind the store. It is declared before the store, which is given its
    // address, and so is destroyed after it.
    RecordingProxy dock;
    // Used only to identify the owner of the settings in saveValue() and getValue(). It is not
    // initialised against a dock here; the items under test are made directly.
    std::unique_ptr<NimbetPlugin> plugin;
    std::unique_ptr<WidgetPlugin> store;
};

void TestMainWidget::initTestCase()
{
    // Checked before anything is constructed. When it fails, initTestCase() returns early and Qt
    // Test runs none of the cases, so the null pointers left behind are not used.
    QVERIFY(DockKey::schemaInstalled());
    gsettings.reset(new DockKey);
    plugin.reset(new NimbetPlugin);
    store.reset(new WidgetPlugin(&dock));
}

void TestMainWidget::init()
{
    // Runs before every data row, not just once per case. A row that ended on the light theme
    // would otherwise decide the colours of the next, and a later switch to light would be no
    // change at all.
    setTheme(DGuiApplicationHelper::DarkType);
}

void TestMainWidget::cleanup()
{
    // Deferred deletions normally wait for an event loop, which a test function does not return
    // to. Naming the event type delivers them here, so widgets released with deleteLater() are
    // gone before the next row.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Layers the overrides over the defaults and, for the stored kind, sends the full map through the
// store and reads it back. Overrides take that path as well, so a colour given as QColor returns
// as a name and a check box given as 1 as true.
Settings TestMainWidget::settingsOf(bool stored, const Settings &overrides)
{
    Settings settings;
    for (const NimbetPlugin::SettingItem &item : NimbetPlugin::settingItems)
        settings.insert(item.key, item.defaultValue);
    for (auto it = overrides.cbegin(); it != overrides.cend(); ++it)
        settings.insert(it.key(), it.value());
    if (!stored)
        return settings;

    // The settings dialog hands the check boxes over as booleans.
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        // The key's suffix decides, not the value's type: 0 turns into false and any other number
        // into true. Spin and combo boxes keep their numbers.
        if (it.key().endsWith(QLatin1String("CheckBox")))
            it.value() = it.value().toInt() != 0;
    }
    // Starts from an empty object, so that nothing written by an earlier call can be read back in
    // place of a value from this one.
    gsettings->setText(QStringLiteral("{}"));
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        store->saveValue(plugin.get(), it.key(), it.value());
    // All keys are written before the first is read, so what comes back is the final content of
    // the store and not the echo of a single write.
    Settings back;
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        back.insert(it.key(), store->getValue(plugin.get(), it.key()));
    // The arrow matters: this calls DockKey's own reset(), whereas a dot would destroy the object
    // that later rows still need. The values are already copied into the map, so the reset does
    // not touch them.
    gsettings->reset();
    return back;
}

// Adds the pair of rows for a case whose single column is the bool "stored", for example "custom
// charts, defaults" and "custom charts, stored". The column must have been added before, and a
// case with more columns has to build its rows itself.
void TestMainWidget::addKindRows(const char *name)
{
    QTest::newRow(qPrintable(QStringLiteral("%1, defaults").arg(name))) << false;
    QTest::newRow(qPrintable(QStringLiteral("%1, stored").arg(name))) << true;
}

void TestMainWidget::storedSettingsHaveStoreKinds()
{
    // The other cases rely on the stored kind differing from the defaults.
    const Settings stored = settingsOf(true, { { "chartModeCheckBox", 1 } });
    // The number of entries in NimbetPlugin::settingItems. The override replaces an existing key
    // and adds none, so this figure changes only when a setting is added or removed there.
    QCOMPARE(stored.size(), 39);
    // A whole number may come back as either of two types, and both are accepted. What the other
    // cases need is that it is no longer the plain int of the defaults.
    const int number = stored.value("fontSizeSpinBox").userType();
    QVERIFY(number == QMetaType::LongLong || number == QMetaType::Double);
    QCOMPARE(stored.value("chartModeCheckBox").userType(), int(QMetaType::Bool));
    QCOMPARE(stored.value("chartModeCheckBox").toBool(), true);
    QCOMPARE(stored.value("memChartCheckBox").userType(), int(QMetaType::Bool));
    QCOMPARE(stored.value("netUpWidget").userType(), int(QMetaType::QString));
    // The comparison includes the alpha of 200. A name written without alpha would be read back as
    // fully opaque, and would fail here.
    QCOMPARE(QColor(stored.value("netUpWidget").toString()), QColor(0, 78, 239, 200));
    QCOMPARE(stored.value("cpuDiyWordLineEdit"), QVariant(QStringLiteral("CPU:")));

    const Settings defaults = settingsOf(false);
    QCOMPARE(defaults.value("fontSizeSpinBox").userType(), int(QMetaType::Int));
    QCOMPARE(defaults.value("netUpWidget").userType(), int(QMetaType::QColor));
}

void TestMainWidget::emptyUntilFirstUpdate()
{
    Settings settings = settingsOf(false);
    // Construction gives the item its layout and the mouse attribute but no label or chart. Those
    // are made by the first updateData(), or by a theme change if that comes earlier.
    MainWidget widget(settings, Dock::Bottom);
    QVERIFY(widget.testAttribute(Qt::WA_TransparentForMouseEvents));
    QCOMPARE(widget.layout()->count(), 0);
    QCOMPARE(childCount(widget), 0);
    QCOMPARE(widget.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
}

void TestMainWidget::transitions_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<Settings>("before");
    // Positions travel as plain ints so that rows can also hold values outside the enum. As the
    // row names show, 0 is top, 1 right, 2 bottom and 3 left.
    QTest::addColumn<int>("beforePosition");
    QTest::addColumn<Settings>("after");
    QTest::addColumn<int>("afterPosition");
    QTest::addColumn<QStringList>("children");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("spacing");
    // Tells whether the widgets from before the change must still be the same objects afterwards.
    // It holds for all children of a row at once: the item either updates its set of children in
    // place or replaces the whole set.
    QTest::addColumn<bool>("kept");

    // No overrides at all, which means text mode, as that is what the defaults give.
    const Settings text;
    const Settings chart { { "chartModeCheckBox", 1 } };
    const QStringList labels { "cpuMemLabel", "netLabel" };
    const QStringList charts { "cpuChart", "memChart", "netChart" };
    const int lr = QBoxLayout::LeftToRight;
    const int tb = QBoxLayout::TopToBottom;

    for (bool stored : { false, true }) {
        // Starts a row with its name and the "stored" column already filled in. The values
        // streamed after a call to row() therefore begin with "before".
        const auto row = [stored](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(
                       QStringLiteral("%1, %2").arg(name, stored ? "stored" : "defaults")))
                << stored;
        };
        // The expected spacing is the new word spacing of 9, which shows that it reaches the
        // existing layout without the labels being made again.
        row("text, in place") << text << 2
                              << Settings { { "wordSpacingSpinBox", 9 },
                                            { "fontSizeSpinBox", 12 },
                                            { "fontColorComboBox", 1 },
                                            { "cpuDiyWordLineEdit", "C" } }
                              << 2 << labels << lr << 9 << true;
        // Choosing what to display only hides a label. Both names are still expected in the
        // layout, and both objects must be the old ones.
        row("text, content switched") << text << 2 << Settings { { "displayContentComboBox", 1 } }
                                      << 2 << labels << lr << 4 << true;
        row("text to chart") << text << 2 << chart << 2 << charts << lr << 1 << false;
        row("chart to text") << chart << 2 << text << 2 << labels << lr << 4 << false;
        // Sizes, colours, rounding, ceiling and spacing are all settings a living chart can take
        // on. The charts must survive, as a rebuild would throw their history away.
        row("chart, in place") << chart << 2
                               << Settings { { "chartModeCheckBox", 1 },
                                             { "chartSpacingSpinBox", 6 },
                                             { "cpuWidthSpinBox", 50 },
                                             { "memHeightSpinBox", 20 },
                                             { "netBorderRoundSpinBox", 3 },
                                             { "netDownTopSpinBox", 1000 },
                                             { "cpuBackgroundWidget", QColor(1, 2, 3) } }
                               << 2 << charts << lr << 6 << true;
        // Switching one chart off replaces the other two as well, hence false although the CPU and
        // network charts remain on display.
        row("chart, memory off") << chart << 2
                                 << Settings { { "chartModeCheckBox", 1 },
                                               { "memChartCheckBox", 0 } }
                                 << 2 << QStringList { "cpuChart", "netChart" } << lr << 1 << false;
        row("chart, memory on") << Settings { { "chartModeCheckBox", 1 },
                                              { "memChartCheckBox", 0 } }
                                << 2 << chart << 2 << charts << lr << 1 << false;
        row("chart, network off") << chart << 2
                                  << Settings { { "chartModeCheckBox", 1 },
                                                { "netChartCheckBox", 0 } }
                                  << 2 << QStringList { "cpuChart", "memChart" } << lr << 1
                                  << false;
        // With nothing left in the layout the loop over the children does not run, so "kept" has
        // no effect in this row. The spacing is still expected to be the one for charts.
        row("chart, all off") << chart << 2
                              << Settings { { "chartModeCheckBox", 1 },
                                            { "cpuChartCheckBox", 0 },
                                            { "memChartCheckBox", 0 },
                                            { "netChartCheckBox", 0 } }
                              << 2 << QStringList() << lr << 1 << true;
        // Before and after are equal here: a set reduced to one chart must be recognised as
        // unchanged on the next tick, and must not be rebuilt each time.
        row("chart, only cpu stays") << Settings { { "chartModeCheckBox", 1 },
                                                   { "memChartCheckBox", 0 },
                                                   { "netChartCheckBox", 0 } }
                                     << 2
                                     << Settings { { "chartModeCheckBox", 1 },
                                                   { "memChartCheckBox", 0 },
                                                   { "netChartCheckBox", 0 } }
                                     << 2 << QStringList { "cpuChart" } << lr << 1 << true;
        // Top and bottom share the horizontal direction, so the charts live on. Only a move that
        // changes the axis, as from bottom to left below, makes new ones.
        row("chart, bottom to top") << chart << 2 << chart << 0 << charts << lr << 1 << true;
        row("chart, top to bottom") << chart << 0 << chart << 2 << charts << lr << 1 << true;
        row("chart, bottom to left") << chart << 2 << chart << 3 << charts << tb << 1 << false;
        row("chart, left to right") << chart << 3 << chart << 1 << charts << tb << 1 << true;
        row("text, bottom to top") << text << 2 << text << 0 << labels << lr << 4 << true;
        row("text, bottom to right") << text << 2 << text << 1 << labels << tb << 4 << false;
        row("text, right to top") << text << 1 << text << 0 << labels << lr << 4 << false;
        row("text to chart, bottom to left")
            << text << 2 << chart << 3 << charts << tb << 1 << false;
        // Positions no dock names lay out horizontally.
        row("text, bottom to 42") << text << 2 << text << 42 << labels << lr << 4 << true;
        // From a vertical position to one that counts as horizontal: the axis changes, so the
        // charts are made anew.
        row("chart, left to -1") << chart << 3 << chart << -1 << charts << lr << 1 << false;
        row("text, 7 to right") << text << 7 << text << 1 << labels << tb << 4 << false;
    }
}

void TestMainWidget::transitions()
{
    QFETCH(bool, stored);
    QFETCH(Settings, before);
    QFETCH(int, beforePosition);
    QFETCH(Settings, after);
    QFETCH(int, afterPosition);
    QFETCH(QStringList, children);
    QFETCH(int, direction);
    QFETCH(int, spacing);
    QFETCH(bool, kept);

    const Settings first = settingsOf(stored, before);
    Settings second = settingsOf(stored, after);
    // Each text and number is non-empty, so every label gets a full text and childNames() can
    // recognise the network label by its ending.
    const Info info = sample(" 10%", 10, " 20%", 20, "1.0K", 1024, "2.0K", 2048);

    // Built with the later settings: what counts is what the last update saw.
    MainWidget widget(second, Dock::Position(afterPosition));
    // Two ticks with the earlier settings give each chart two samples. After the update under test
    // a chart that was kept has three, and a new one just the sample from that update.
    widget.updateData(info, Dock::Position(beforePosition), first);
    widget.updateData(info, Dock::Position(beforePosition), first);
    // QPointers turn null when their widget is destroyed. With raw pointers a new widget allocated
    // at the address of an old one could pass for the old one.
    QList<QPointer<QWidget>> earlier;
    for (QWidget *child : layoutWidgets(widget))
        earlier << child;

    widget.updateData(info, Dock::Position(afterPosition), second);

    QCOMPARE(childNames(widget, second), children);
    // The layout was compared just before; this count covers children that have left the layout
    // but still hang on the item.
    QCOMPARE(childCount(widget), children.size());
    QCOMPARE(int(boxLayoutOf(widget)->direction()), direction);
    QCOMPARE(boxLayoutOf(widget)->spacing(), spacing);
    for (QWidget *child : layoutWidgets(widget)) {
        QCOMPARE(earlier.contains(child), kept);
        QCOMPARE(child->parentWidget(), &widget);
        // A kept chart carries its history on, a new one starts afresh.
        if (auto *chart = qobject_cast<StreamChart *>(child))
            QCOMPARE(chart->samples().size(), kept ? 3 : 1);
    }
    // What is not shown any more is gone, not merely taken out of the layout.
    const QList<QWidget *> now = layoutWidgets(widget);
    // Each earlier child must be either destroyed or still in the layout. This needs no event loop
    // turn, so replaced children have to be gone when updateData() returns.
    for (const QPointer<QWidget> &child : earlier)
        QVERIFY(child.isNull() || now.contains(child.data()));
}

void TestMainWidget::labelTexts_data()
{
    QTest::addColumn<Settings>("words");
    QTest::addColumn<Info>("info");
    QTest::addColumn<QString>("cpuMemText");
    QTest::addColumn<QString>("netText");

    // The texts carry their own leading spaces, and the label adds none: "CPU:" and " 12%" give
    // "CPU: 12%". The numbers beside them play no part in the labels.
    const Info plain = sample(" 12%", 12, " 40%", 40, "1.5K", 1536, " 12M", 12 << 20);
    QTest::newRow("default words") << Settings() << plain << QStringLiteral("CPU: 12%\nMEM: 40%")
                                   << QStringLiteral("\u25B41.5K/s\n\u25BE 12M/s");
    // Words are used without trimming, so " c " followed by " 12%" keeps both spaces in a row, and
    // a tab stays a tab.
    QTest::newRow("words as they are")
        << Settings { { "cpuDiyWordLineEdit", " c " },
                      { "memDiyWordLineEdit", "" },
                      { "upNetspeedDiyWordLineEdit", "up " },
                      { "downNetspeedDiyWordLineEdit", "\t" } }
        << plain << QStringLiteral(" c  12%\n 40%") << QStringLiteral("up 1.5K/s\n\t 12M/s");
    // A marker inside a word is filled by the substitutions that follow it.
    const Info letters = sample("A", 1, "B", 2, "u", 3, "D", 4);
    // The label text behaves like a pattern with %1 to %4 filled in order: word, figure, word,
    // figure. The CPU word "<%3>" goes in first, so the %3 inside it is replaced together with the
    // pattern's own %3 by the memory word "M", giving "<M>A" and "MB".
    QTest::newRow("marker in cpu word")
        << Settings { { "cpuDiyWordLineEdit", "<%3>" }, { "memDiyWordLineEdit", "M" } } << letters
        << QStringLiteral("<M>A\nMB") << QStringLiteral("\u25B4u/s\n\u25BED/s");
    // Here the upload word is itself "%4". It is in the text by the time the last value, the
    // download figure "D", goes in, so the first line reads "Du/s" and the second "d:D/s".
    QTest::newRow("marker in up word")
        << Settings { { "upNetspeedDiyWordLineEdit", "%4" },
                      { "downNetspeedDiyWordLineEdit", "d:" } }
        << letters << QStringLiteral("CPU:A\nMEM:B") << QStringLiteral("Du/s\nd:D/s");
    // The memory word is the third value, so only the fourth can still fill a marker inside it:
    // "[%4]" turns into "[B]", and the memory figure follows as usual.
    QTest::newRow("marker in mem word")
        << Settings { { "memDiyWordLineEdit", "[%4]" } } << letters << QStringLiteral("CPU:A\n[B]B")
        << QStringLiteral("\u25B4u/s\n\u25BED/s");
}

void TestMainWidget::labelTexts()
{
    QFETCH(Settings, words);
    QFETCH(Info, info);
    QFETCH(QString, cpuMemText);
    QFETCH(QString, netText);

    Settings settings = settingsOf(false, words);
    MainWidget widget(settings, Dock::Bottom);
    widget.updateData(info, Dock::Bottom, settings);
    QCOMPARE(labelAt(widget, 0)->text(), cpuMemText);
    QCOMPARE(labelAt(widget, 1)->text(), netText);
    QCOMPARE(labelAt(widget, 0)->alignment(), Qt::AlignCenter);
    QCOMPARE(labelAt(widget, 1)->alignment(), Qt::AlignCenter);
}

void TestMainWidget::hiddenLabelKeepsText()
{
    Settings settings = settingsOf(false);
    MainWidget widget(settings, Dock::Bottom);
    // isVisible() is true only when the parents are shown too, so the item has to be on screen for
    // the checks on its labels to mean anything.
    widget.show();
    // Every tick in this case uses letters of its own. The text of a label therefore tells which
    // tick wrote it last.
    widget.updateData(sample("a", 0, "b", 0, "c", 0, "d", 0), Dock::Bottom, settings);
    QLabel *cpuMem = labelAt(widget, 0);
    QLabel *net = labelAt(widget, 1);
    QVERIFY(cpuMem->isVisible() && net->isVisible());

    // The value 1 displays the network rates only. The other label stays in the layout, hidden,
    // and must still read "a" and "b" after a tick that brought "e" and "f".
    settings.insert("displayContentComboBox", 1);
    widget.updateData(sample("e", 0, "f", 0, "g", 0, "h", 0), Dock::Bottom, settings);
    QCOMPARE(labelAt(widget, 0), cpuMem);
    QVERIFY(cpuMem->isHidden());
    QVERIFY(net->isVisible());
    QCOMPARE(cpuMem->text(), QStringLiteral("CPU:a\nMEM:b"));
    QCOMPARE(net->text(), QStringLiteral("\u25B4g/s\n\u25BEh/s"));
    // Hidden, it takes no room: the item is as wide as the network label.
    QCOMPARE(widget.sizeHint().width(), net->sizeHint().width());

    // The value 0 is the reverse choice. The CPU label jumps from its first text straight to the
    // current figures, while the network label now stays at "g" and "h".
    settings.insert("displayContentComboBox", 0);
    widget.updateData(sample("i", 0, "j", 0, "k", 0, "l", 0), Dock::Bottom, settings);
    QVERIFY(cpuMem->isVisible());
    QVERIFY(net->isHidden());
    QCOMPARE(cpuMem->text(), QStringLiteral("CPU:i\nMEM:j"));
    QCOMPARE(net->text(), QStringLiteral("\u25B4g/s\n\u25BEh/s"));

    // The value 2 displays both. The network label comes back with the figures of this tick, and
    // not with the stale ones it kept while hidden.
    settings.insert("displayContentComboBox", 2);
    widget.updateData(sample("m", 0, "n", 0, "o", 0, "p", 0), Dock::Bottom, settings);
    QVERIFY(cpuMem->isVisible() && net->isVisible());
    QCOMPARE(cpuMem->text(), QStringLiteral("CPU:m\nMEM:n"));
    QCOMPARE(net->text(), QStringLiteral("\u25B4o/s\n\u25BEp/s"));

    // A value the dialog does not offer shows both.
    settings.insert("displayContentComboBox", 7);
    widget.updateData(sample("q", 0, "r", 0, "s", 0, "t", 0), Dock::Bottom, settings);
    QVERIFY(cpuMem->isVisible() && net->isVisible());
    QCOMPARE(cpuMem->text(), QStringLiteral("CPU:q\nMEM:r"));
    QCOMPARE(net->text(), QStringLiteral("\u25B4s/s\n\u25BEt/s"));
}

void TestMainWidget::labelColor_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("theme");
    QTest::addColumn<QString>("styleSheet");

    const int light = DGuiApplicationHelper::LightType;
    const int dark = DGuiApplicationHelper::DarkType;
    for (bool stored : { false, true }) {
        const QString kind = stored ? "stored" : "defaults";
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(name, kind))) << stored;
        };
        // The choices 0 and 1 are fixed colours that ignore the theme; 2 picks the one that
        // contrasts with it, black on light and white on dark. Values outside these three expect
        // an empty style sheet.
        row("white, light theme") << 0 << light << "QLabel {color: #fff;}";
        row("white, dark theme") << 0 << dark << "QLabel {color: #fff;}";
        row("black, dark theme") << 1 << dark << "QLabel {color: #000;}";
        row("black, light theme") << 1 << light << "QLabel {color: #000;}";
        row("theme, light") << 2 << light << "QLabel {color: #000;}";
        row("theme, dark") << 2 << dark << "QLabel {color: #fff;}";
        row("other value") << 3 << light << "";
        row("negative value") << -1 << dark << "";
    }
}

void TestMainWidget::labelColor()
{
    QFETCH(bool, stored);
    QFETCH(int, choice);
    QFETCH(int, theme);
    QFETCH(QString, styleSheet);

    // Set before the item exists, so the colour comes from updateData() reading the current theme
    // and not from the item reacting to a change.
    setTheme(DGuiApplicationHelper::ColorType(theme));
    // A colour set before is replaced, or removed by a value without one.
    Settings settings = settingsOf(stored, { { "fontColorComboBox", choice == 1 ? 0 : 1 } });
    MainWidget widget(settings, Dock::Bottom);
    widget.updateData(Info(), Dock::Bottom, settings);
    // The same item now gets the choice under test. For the rows without a colour this shows that
    // the sheet left by the first update is cleared.
    settings = settingsOf(stored, { { "fontColorComboBox", choice } });
    widget.updateData(Info(), Dock::Bottom, settings);
    QCOMPARE(labelAt(widget, 0)->styleSheet(), styleSheet);
    QCOMPARE(labelAt(widget, 1)->styleSheet(), styleSheet);
}

void TestMainWidget::themeSwitchRecolours()
{
    Settings initial = settingsOf(false);
    MainWidget widget(initial, Dock::Bottom);
    // The hook re-applies the settings of the last update.
    const Settings settings = settingsOf(false, { { "fontColorComboBox", 2 } });
    // This map differs from the one the item was built with. What the theme switches below
    // re-apply must be this one.
    widget.updateData(sample("a", 0, "b", 0), Dock::Bottom, settings);
    QLabel *cpuMem = labelAt(widget, 0);
    QLabel *net = labelAt(widget, 1);
    QCOMPARE(cpuMem->styleSheet(), QStringLiteral("QLabel {color: #fff;}"));

    // No updateData() runs between the switches, so every change seen from here on comes from the
    // item's own reaction to the theme.
    setTheme(DGuiApplicationHelper::LightType);
    // The labels are recoloured in place. A rebuild would show the right colour too, but would
    // replace the objects the pointers above refer to.
    QCOMPARE(labelAt(widget, 0), cpuMem);
    QCOMPARE(labelAt(widget, 1), net);
    QCOMPARE(cpuMem->styleSheet(), QStringLiteral("QLabel {color: #000;}"));
    QCOMPARE(net->styleSheet(), QStringLiteral("QLabel {color: #000;}"));
    QCOMPARE(cpuMem->text(), QStringLiteral("CPU:a\nMEM:b"));

    setTheme(DGuiApplicationHelper::DarkType);
    QCOMPARE(cpuMem->styleSheet(), QStringLiteral("QLabel {color: #fff;}"));
    QCOMPARE(net->styleSheet(), QStringLiteral("QLabel {color: #fff;}"));
}

void TestMainWidget::fontFromScreenDpi_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("size");
    for (bool stored : { false, true }) {
        for (int size : { 9, 10, 14 }) {
            QTest::newRow(
                qPrintable(QStringLiteral("%1, %2").arg(size).arg(stored ? "stored" : "defaults")))
                << stored << size;
        }
    }
}

void TestMainWidget::fontFromScreenDpi()
{
    QFETCH(bool, stored);
    QFETCH(int, size);

    // The resolution is cut to a whole number before it is used, in the same way as the size
    // expected below. A screen with a fractional value would otherwise lead to a different
    // rounding.
    const int dpi = int(QGuiApplication::primaryScreen()->logicalDotsPerInch());
    Settings settings = settingsOf(stored, { { "fontSizeSpinBox", size } });
    MainWidget widget(settings, Dock::Bottom);
    widget.updateData(Info(), Dock::Bottom, settings);
    for (int i = 0; i < 2; ++i) {
        QLabel *label = labelAt(widget, i);
        // Points to pixels in whole numbers, multiplying before dividing. At 96 dpi a size of 9
        // gives 864 / 72 = 12 pixels, and 10 gives 960 / 72 = 13, with the fraction dropped.
        QCOMPARE(label->font().pixelSize(), dpi * size / 72);
        // family() returns the family that was asked for, so this holds even where the font is not
        // installed and another one is drawn.
        QCOMPARE(label->font().family(), QStringLiteral("Noto Mono"));
    }
}

void TestMainWidget::chartConfiguration_data()
{
    QTest::addColumn<bool>("stored");
    addKindRows("custom charts");
}

void TestMainWidget::chartConfiguration()
{
    QFETCH(bool, stored);

    // Sizes, rounding and colours differ from chart to chart, so a value that ends up in the wrong
    // chart or field cannot go unnoticed. Most colours carry an alpha, which has to survive the
    // trip through the store.
    const Settings custom {
        { "chartModeCheckBox", 1 },
        { "chartSpacingSpinBox", 5 },
        { "cpuWidthSpinBox", 31 },
        { "cpuHeightSpinBox", 21 },
        { "cpuBorderRoundSpinBox", 4 },
        { "cpuWorkWidget", QColor(1, 2, 3, 4) },
        { "cpuBorderWidget", QColor(5, 6, 7, 8) },
        { "cpuBackgroundWidget", QColor(9, 10, 11, 12) },
        { "memWidthSpinBox", 32 },
        { "memHeightSpinBox", 22 },
        { "memBorderRoundSpinBox", 6 },
        { "memUsedWidget", QColor(13, 14, 15) },
        { "memBorderWidget", QColor(16, 17, 18, 19) },
        { "memBackgroundWidget", QColor(20, 21, 22, 23) },
        { "netWidthSpinBox", 33 },
        { "netHeightSpinBox", 25 },
        { "netBorderRoundSpinBox", 7 },
        { "netDownWidget", QColor(24, 25, 26, 27) },
        { "netUpWidget", QColor(28, 29, 30, 31) },
        { "netBorderWidget", QColor(32, 33, 34, 35) },
        { "netBackgroundWidget", QColor(36, 37, 38, 39) },
    };
    Settings settings = settingsOf(stored, custom);
    MainWidget widget(settings, Dock::Bottom);
    widget.updateData(sample("", 37, "", 58, "", 0, "", 0), Dock::Bottom, settings);

    // What one chart must hold, in layout order: CPU, memory, network. "first" is the primary
    // value of the one sample it has received.
    struct Expected
    {
        int width, height, round;
        QColor primary, secondary, border, background;
        qint32 first;
    };
    // The CPU and memory charts have a single series, so their second colour is transparent and
    // their second value 0. Only the network chart uses both.
    const Expected expected[] = {
        { 31, 21, 4, QColor(1, 2, 3, 4), Qt::transparent, QColor(5, 6, 7, 8), QColor(9, 10, 11, 12),
          37 },
        { 32, 22, 6, QColor(13, 14, 15), Qt::transparent, QColor(16, 17, 18, 19),
          QColor(20, 21, 22, 23), 58 },
        { 33, 25, 7, QColor(24, 25, 26, 27), QColor(28, 29, 30, 31), QColor(32, 33, 34, 35),
          QColor(36, 37, 38, 39), 0 },
    };
    QCOMPARE(layoutWidgets(widget).size(), 3);
    for (int i = 0; i < 3; ++i) {
        const StreamChart *chart = chartAt(widget, i);
        QVERIFY(chart);
        QCOMPARE(chart->chartWidth, expected[i].width);
        QCOMPARE(chart->chartHeight, expected[i].height);
        QCOMPARE(chart->borderRound, expected[i].round);
        QCOMPARE(chart->primaryColor, expected[i].primary);
        QCOMPARE(chart->secondaryColor, expected[i].secondary);
        QCOMPARE(chart->borderColor, expected[i].border);
        QCOMPARE(chart->backgroundColor, expected[i].background);
        QCOMPARE(chart->samples().size(), 1);
        QCOMPARE(chart->samples().last().primary, expected[i].first);
        QCOMPARE(chart->samples().last().secondary, 0);
        QCOMPARE(chart->size(), QSize(expected[i].width, expected[i].height));
    }
    // The item's size comes from its layout alone: along the dock the chart
    // widths and the spacing between them, across it the tallest chart.
    QCOMPARE(widget.sizeHint(), QSize(31 + 5 + 32 + 5 + 33, 25));
    QCOMPARE(widget.minimumSize(), QSize(0, 0));
    QCOMPARE(widget.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    // Writes the value the map already holds, in the kind that belongs to the row. The position is
    // then the only thing that differs in the next update.
    settings.insert("chartModeCheckBox", stored ? QVariant(true) : QVariant(1));
    widget.updateData(sample("", 37, "", 58), Dock::Left, settings);
    // Turned by a quarter, the widest chart sets the width and the heights with their gaps add up:
    // 21 + 5 + 22 + 5 + 25 = 78.
    QCOMPARE(widget.sizeHint(), QSize(33, 21 + 5 + 22 + 5 + 25));
}

void TestMainWidget::networkPercent_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("downRate");
    // Ceilings are in KiB per second and rates in bytes per second. The percentage is rate * 100 /
    // 1024 / ceiling in whole numbers.
    QTest::addColumn<int>("downTop");
    QTest::addColumn<int>("upRate");
    QTest::addColumn<int>("upTop");
    QTest::addColumn<int>("downPercent");
    QTest::addColumn<int>("upPercent");

    for (bool stored : { false, true }) {
        const QString kind = stored ? "stored" : "defaults";
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(name, kind))) << stored;
        };
        // 512000 * 100 / 1024 is 50000, and divided by 500 that is exactly 100.
        row("at the ceiling") << 500 * 1024 << 500 << 500 * 1024 << 500 << 100 << 100;
        // The sample keeps 500 and is not cut to 100. Limiting the bar to the chart's height is
        // left to the drawing, which fullScaleFillsChart() covers.
        row("five times the ceiling") << 500 * 1024 << 100 << 0 << 500 << 500 << 0;
        row("tenth of a large ceiling") << 100 * 1024 * 1024 << 1000 * 1024 << 0 << 500 << 10 << 0;
        // Equal rates with different ceilings: an upload measured against the download's ceiling
        // would give 100 here and not 200.
        row("own ceiling each way") << 500 * 1024 << 500 << 500 * 1024 << 250 << 100 << 200;
        // (299999 * 100 / 1024) / 100 = 29296 / 100: truncated at each step.
        row("truncated") << 299999 << 100 << 1023 << 100 << 292 << 0;
        // Wide arithmetic: the product of the largest rate exceeds 32 bits.
        row("largest rate") << INT_MAX << 100 << INT_MAX << 1 << 2097151 << 209715199;
        // Division truncates toward zero, so the signs carry through: INT_MIN * 100 / 1024 is
        // -209715200, and a hundredth of that is -2097152.
        row("negative rate") << INT_MIN << 100 << -1024 << 100 << -2097152 << -1;
        // A ceiling the dialog cannot produce counts as its smallest, 100.
        row("zero ceiling") << 500 * 1024 << 0 << 500 * 1024 << 0 << 500 << 500;
        // Both directions fall back to a ceiling of 100. The upload is then 2147483647 * 100 /
        // 1024 = 209715199, divided by 100 and truncated to 2097151.
        row("negative ceiling") << 500 * 1024 << -7 << INT_MAX << INT_MIN << 500 << 2097151;
        // The fallback is only for zero and below. A ceiling of 1 is used as it stands, which
        // gives 50000 / 1.
        row("small ceiling kept") << 500 * 1024 << 1 << 0 << 1 << 50000 << 0;
    }
}

void TestMainWidget::networkPercent()
{
    QFETCH(bool, stored);
    QFETCH(int, downRate);
    QFETCH(int, downTop);
    QFETCH(int, upRate);
    QFETCH(int, upTop);
    QFETCH(int, downPercent);
    QFETCH(int, upPercent);

    // With the CPU and memory charts switched off the network chart is the only child and sits at
    // index 0.
    Settings settings = settingsOf(stored,
                                   { { "chartModeCheckBox", 1 },
                                     { "cpuChartCheckBox", 0 },
                                     { "memChartCheckBox", 0 },
                                     { "netDownTopSpinBox", downTop },
                                     { "netUpTopSpinBox", upTop } });
    MainWidget widget(settings, Dock::Bottom);
    widget.updateData(rates(upRate, downRate), Dock::Bottom, settings);
    const StreamChart *chart = chartAt(widget, 0);
    QVERIFY(chart);
    QCOMPARE(chart->samples().size(), 1);
    // The download is the chart's primary series and the upload its secondary one, the reverse of
    // the argument order of rates().
    QCOMPARE(chart->samples().last().primary, downPercent);
    QCOMPARE(chart->samples().last().secondary, upPercent);
}

void TestMainWidget::fullScaleFillsChart()
{
    const QColor down(255, 0, 0);
    const QColor up(0, 0, 255);
    const QColor background(0, 0, 0);
    for (bool stored : { false, true }) {
        // Plain opaque colours, so each pixel can be compared exactly without any blending with
        // the fill below.
        Settings settings = settingsOf(stored,
                                       { { "chartModeCheckBox", 1 },
                                         { "cpuChartCheckBox", 0 },
                                         { "memChartCheckBox", 0 },
                                         { "netDownTopSpinBox", 100 },
                                         { "netUpTopSpinBox", 500 },
                                         { "netDownWidget", down },
                                         { "netUpWidget", up },
                                         { "netBackgroundWidget", background } });
        MainWidget widget(settings, Dock::Bottom);
        // Download five times its ceiling, upload at half of its own.
        widget.updateData(rates(250 * 1024, 500 * 1024), Dock::Bottom, settings);
        StreamChart *chart = chartAt(widget, 0);
        QVERIFY(chart);
        // The image is filled with green, a colour the chart does not use. A pixel the chart
        // leaves out would fail the comparisons below.
        QImage image(chart->size(), QImage::Format_ARGB32);
        image.fill(Qt::green);
        chart->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        QCOMPARE(image.size(), QSize(40, 28));
        for (int y = 0; y < 28; ++y) {
            // Column 39 is the right edge, where the newest sample goes. The upload at 50% takes
            // the lower 14 of 28 rows, and the download at 500% shows above it up to the top.
            // Column 30 has no sample yet and must be plain background.
            QCOMPARE(image.pixelColor(39, y), y < 14 ? down : up);
            QCOMPARE(image.pixelColor(30, y), background);
        }
    }
}

void TestMainWidget::settingChangedInPlace_data()
{
    // Picks the mode the item is in before the change. Each row then changes a single key.
    QTest::addColumn<bool>("charts");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("cpu colour") << true << "cpuWorkWidget" << QVariant(QColor(1, 2, 3));
    QTest::newRow("memory width") << true << "memWidthSpinBox" << QVariant(12);
    // The download of 400 KiB/s is 80% of the usual ceiling of 500 and 400% of this one, so a
    // ceiling that was not picked up shows in the last sample.
    QTest::newRow("download ceiling") << true << "netDownTopSpinBox" << QVariant(100);
    // At this ceiling the upload of 300 KiB/s is 30000 / 2000 = 15%, down from 60%.
    QTest::newRow("upload ceiling") << true << "netUpTopSpinBox" << QVariant(2000);
    // A colour name in a map that otherwise holds QColor values: one map may mix both kinds, and
    // the change must be recognised all the same.
    QTest::newRow("upload colour") << true << "netUpWidget" << QVariant("#04050607");
    QTest::newRow("network border") << true << "netBorderWidget" << QVariant("#ff00ff");
    QTest::newRow("cpu chart off") << true << "cpuChartCheckBox" << QVariant(0);
    QTest::newRow("to text mode") << true << "chartModeCheckBox" << QVariant(0);
    QTest::newRow("text colour") << false << "fontColorComboBox" << QVariant(1);
    QTest::newRow("cpu word") << false << "cpuDiyWordLineEdit" << QVariant("C ");
    QTest::newRow("download word") << false << "downNetspeedDiyWordLineEdit" << QVariant("D ");
    QTest::newRow("font size") << false << "fontSizeSpinBox" << QVariant(14);
    QTest::newRow("word spacing") << false << "wordSpacingSpinBox" << QVariant(9);
    QTest::newRow("cpu and memory only") << false << "displayContentComboBox" << QVariant(0);
    QTest::newRow("network only") << false << "displayContentComboBox" << QVariant(1);
    QTest::newRow("to chart mode") << false << "chartModeCheckBox" << QVariant(1);
}

// The plug-in keeps one map for the item's whole life and changes it in
// place; unchanged ticks reuse what the item worked out before, so a change
// must still reach it on the very next tick.
void TestMainWidget::settingChangedInPlace()
{
    QFETCH(bool, charts);
    QFETCH(QString, key);
    QFETCH(QVariant, value);

    Settings settings = settingsOf(false, { { "chartModeCheckBox", charts ? 1 : 0 } });
    MainWidget widget(settings, Dock::Bottom);
    const Info info = sample(" 10%", 10, " 20%", 20, "300K", 300 * 1024, "400K", 400 * 1024);
    // Several identical ticks first, so that the item is past building its children and is reusing
    // what it has worked out when the change arrives.
    for (int tick = 0; tick < 3; ++tick)
        widget.updateData(info, Dock::Bottom, settings);
    // Changes the very map object the item has been given on each tick. Recognising the map by its
    // address would miss this.
    settings[key] = value;
    widget.updateData(info, Dock::Bottom, settings);

    const Settings final = settings;
    // A new item that has only ever seen the final settings serves as the reference, so the
    // expected state need not be spelled out for each row.
    MainWidget fresh(settings, Dock::Bottom);
    fresh.updateData(info, Dock::Bottom, final);
    QCOMPARE(itemState(widget), itemState(fresh));
    // Two empty lists would compare equal, so this makes sure there was something to compare.
    QVERIFY(!itemState(widget).isEmpty());
}

void TestMainWidget::spacingOfAShownItem_data()
{
    QTest::addColumn<bool>("charts");
    QTest::addColumn<QString>("key");
    QTest::newRow("word spacing") << false << "wordSpacingSpinBox";
    QTest::newRow("chart spacing") << true << "chartSpacingSpinBox";
}

namespace {

// The same gap between each of the item's parts.
QList<int> gapsBetween(int parts, int gap)
{
    // There is one gap fewer than there are parts: three parts 20 apart give { 20, 20 }.
    QList<int> gaps;
    for (int i = 1; i < parts; ++i)
        gaps << gap;
    return gaps;
}

} // namespace

// On screen the item's layout is redone only when something it places by has
// changed: the spacing alone is such a change.
void TestMainWidget::spacingOfAShownItem()
{
    QFETCH(bool, charts);
    QFETCH(QString, key);
    Settings settings = settingsOf(false, { { "chartModeCheckBox", charts ? 1 : 0 }, { key, 2 } });
    const Info info = sample(" 10%", 10, " 20%", 20, "1.0K", 1024, "2.0K", 2048);
    QWidget dock;
    // Owned by the dock widget through its parent, so it goes when that leaves scope. The item is
    // placed by hand, as its parent has no layout.
    auto *widget = new MainWidget(settings, Dock::Bottom, &dock);
    widget->updateData(info, Dock::Bottom, settings);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    // As the dock does, the item gets the size it asks for.
    const auto gaps = [widget] {
        // Done again on each call. The hint grows only once the layout has been redone, and the
        // polling below then picks up the new size.
        widget->resize(widget->sizeHint());
        QList<int> found;
        const QList<QWidget *> parts = layoutWidgets(*widget);
        // right() is the last column inside a widget, hence the - 1. A part from x = 0 with a
        // width of 40 has right() 39, and a neighbour at x = 42 gives 42 - 39 - 1 = 2.
        for (int i = 1; i < parts.size(); ++i)
            found << parts[i]->x() - parts[i - 1]->geometry().right() - 1;
        return found;
    };
    const int parts = charts ? 3 : 2;
    const auto every = [parts](int gap) { return gapsBetween(parts, gap); };
    // Polls while events are processed, because the layout is redone by a posted request and not
    // inside updateData().
    QTRY_COMPARE(gaps(), every(2));
    const QSize before = widget->sizeHint();

    for (int tick = 0; tick < 2; ++tick)
        widget->updateData(info, Dock::Bottom, settings);
    // From 2 to 20 with everything else equal. No child changes its size, so the item must ask for
    // a new layout on account of the spacing alone.
    settings[key] = 20;
    widget->updateData(info, Dock::Bottom, settings);
    QTRY_COMPARE(gaps(), every(20));
    // Each gap grew by 18: once between the two labels, twice between the three charts. The height
    // must stay as it was.
    QCOMPARE(widget->sizeHint(), before + QSize((parts - 1) * 18, 0));
}

void TestMainWidget::orientationFlippedInOneMap_data()
{
    QTest::addColumn<bool>("charts");
    QTest::newRow("chart mode") << true;
    QTest::newRow("text mode") << false;
}

// The dock moved to a side while the map stays the very same one: the
// rebuilt children are configured and fed from the next tick on, as a
// fresh item on that side would be.
void TestMainWidget::orientationFlippedInOneMap()
{
    QFETCH(bool, charts);
    Settings settings = settingsOf(true, { { "chartModeCheckBox", charts ? 1 : 0 } });
    MainWidget widget(settings, Dock::Bottom);
    const Info info = sample(" 10%", 10, " 20%", 20, "300K", 300 * 1024, "400K", 400 * 1024);
    for (int tick = 0; tick < 3; ++tick)
        widget.updateData(info, Dock::Bottom, settings);
    // The first of these ticks rebuilds the children for the other axis. The second meets
    // unchanged settings and must still feed the new children and not the old ones.
    for (int tick = 0; tick < 2; ++tick)
        widget.updateData(info, Dock::Left, settings);

    MainWidget fresh(settings, Dock::Left);
    // As many ticks as the moved item has had on this side, so the two are in the same situation
    // when they are compared.
    for (int tick = 0; tick < 2; ++tick)
        fresh.updateData(info, Dock::Left, settings);
    QCOMPARE(itemState(widget), itemState(fresh));
    QCOMPARE(int(boxLayoutOf(widget)->direction()), int(QBoxLayout::TopToBottom));
    QCOMPARE(layoutWidgets(widget).size(), charts ? 3 : 2);
    // Two samples, not five: the charts on the side are new and start without the three ticks from
    // the bottom.
    for (QWidget *child : layoutWidgets(widget)) {
        if (auto *chart = qobject_cast<StreamChart *>(child))
            QCOMPARE(chart->samples().size(), 2);
    }
}

void TestMainWidget::unwantedLabelNeverShown_data()
{
    QTest::addColumn<int>("content");
    QTest::addColumn<QString>("change"); // what happens before the last two ticks
    // Only the values that want a single label; with both displayed there is no unwanted one.
    for (int content : { 0, 1 }) {
        for (const char *change : { "first tick", "dock moved to a side", "chart to text" })
            QTest::addRow("%s, content %d", change, content) << content << change;
    }
}

// The dock shows the item before its first tick, and keeps it shown while
// the labels are made anew: a label the setting does not want never shows,
// not even for one tick, and takes no room.
void TestMainWidget::unwantedLabelNeverShown()
{
    QFETCH(int, content);
    QFETCH(QString, change);
    Settings settings = settingsOf(false, { { "displayContentComboBox", content } });
    Settings chart = settings;
    // The same choice of content in chart mode, so that the step back to text mode has to make the
    // labels anew with one of them hidden.
    chart.insert(QStringLiteral("chartModeCheckBox"), 1);
    const Info info = sample(" 10%", 10, " 20%", 20, "1.0K", 1024, "2.0K", 2048);

    QWidget dock;
    // The item goes on screen before it has any children. A label added later to a visible parent
    // is where an unwanted one could flash up.
    auto *widget = new MainWidget(settings, Dock::Bottom, &dock);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    Dock::Position position = Dock::Bottom;
    // The two branches bring the item into the state before the change; with "first tick" neither
    // applies, and the loop below makes the first update.
    if (change == QLatin1String("dock moved to a side")) {
        widget->updateData(info, position, settings);
        position = Dock::Left;
    } else if (change == QLatin1String("chart to text")) {
        widget->updateData(info, position, chart);
    }

    // Checked after each tick, so a label that is put right only by the second one still fails.
    for (int tick = 0; tick < 2; ++tick) {
        widget->updateData(info, position, settings);
        QCoreApplication::processEvents();
        // The CPU and memory label comes first in the layout, the network one second.
        const QList<QWidget *> labels = layoutWidgets(*widget);
        QCOMPARE(labels.size(), 2);
        QWidget *wanted = labels.at(content == 1 ? 1 : 0);
        QWidget *unwanted = labels.at(content == 1 ? 0 : 1);
        QVERIFY(!unwanted->isVisible());
        QVERIFY(wanted->isVisible());
        // The item is the wanted label alone.
        QCOMPARE(widget->sizeHint(), wanted->sizeHint());
        // The wanted label starts at the item's corner, so the hidden one leaves no gap before it
        // either.
        QCOMPARE(wanted->geometry().topLeft(), QPoint(0, 0));
    }
}

void TestMainWidget::themeChangeRepeatsLastSample()
{
    for (bool stored : { false, true }) {
        Settings settings = settingsOf(stored, { { "chartModeCheckBox", 1 } });
        MainWidget widget(settings, Dock::Bottom);
        widget.updateData(sample("", 10, "", 20, "", 1024, "", 2048), Dock::Bottom, settings);
        // 102400 bytes/s down and 51200 up are 20% and 10% of the ceilings of 500 KiB/s. These are
        // the values the theme changes must repeat.
        widget.updateData(sample("", 30, "", 40, "", 5 * 10240, "", 5 * 20480), Dock::Bottom,
                          settings);
        const QList<QWidget *> before = layoutWidgets(widget);
        QCOMPARE(before.size(), 3);

        // Away from dark and back, so both calls are real changes and the theme ends where the
        // next pass of the loop needs it.
        setTheme(DGuiApplicationHelper::LightType);
        setTheme(DGuiApplicationHelper::DarkType);
        QCOMPARE(layoutWidgets(widget), before);
        // Download first, then upload, as the chart holds them: 10000 / 500 = 20 and 5000 / 500 =
        // 10.
        const qint32 expected[3][2] = { { 30, 0 }, { 40, 0 }, { 20, 10 } };
        for (int i = 0; i < 3; ++i) {
            const QList<Data> &kept = chartAt(widget, i)->samples();
            // Two from the updates and one for each theme change. The first is the older sample;
            // the other three must be equal, which the loop from index 1 checks.
            QCOMPARE(kept.size(), 4);
            for (int k = 1; k < 4; ++k) {
                QCOMPARE(kept.at(k).primary, expected[i][0]);
                QCOMPARE(kept.at(k).secondary, expected[i][1]);
            }
        }
    }
}

void TestMainWidget::themeChangeBeforeFirstUpdate()
{
    Settings settings = settingsOf(true, { { "cpuDiyWordLineEdit", "c:" } });
    MainWidget widget(settings, Dock::Left);
    // The constructor copies the settings: later changes to the map do not count.
    settings.insert("chartModeCheckBox", 1);
    // No sample has arrived yet, so the item builds its children from the settings and the
    // position it was constructed with. Text mode and the vertical direction checked below come
    // from there.
    setTheme(DGuiApplicationHelper::LightType);

    QCOMPARE(childNames(widget, settings), QStringList({ "cpuMemLabel", "netLabel" }));
    QCOMPARE(int(boxLayoutOf(widget)->direction()), int(QBoxLayout::TopToBottom));
    // The words are there and the figures are empty, since there has been no Info to take them
    // from.
    QCOMPARE(labelAt(widget, 0)->text(), QStringLiteral("c:\nMEM:"));
    QCOMPARE(labelAt(widget, 1)->text(), QStringLiteral("\u25B4/s\n\u25BE/s"));
}

void TestMainWidget::themeChangeAfterDestruction()
{
    Settings settings = settingsOf(false, { { "chartModeCheckBox", 1 } });
    // On the heap so that it can be destroyed in the middle of the case, with the theme helper
    // still alive.
    auto *widget = new MainWidget(settings, Dock::Bottom);
    widget->updateData(sample("", 10, "", 20), Dock::Bottom, settings);
    QPointer<StreamChart> chart = chartAt(*widget, 0);
    QVERIFY(chart);
    delete widget;
    QVERIFY(chart.isNull());
    // The switches follow the deletion. An item still connected to the theme would be called here
    // after its end.
    setTheme(DGuiApplicationHelper::LightType);
    setTheme(DGuiApplicationHelper::DarkType);
}

void TestMainWidget::mouseEventsPassThrough()
{
    QWidget window;
    window.resize(200, 100);
    // The button fills the window, and the item is later laid over all of it. Whatever lands on
    // the button has passed through the item and its labels.
    auto *button = new QPushButton(&window);
    button->setGeometry(0, 0, 200, 100);
    Settings settings = settingsOf(false);
    auto *widget = new MainWidget(settings, Dock::Bottom, &window);
    widget->updateData(sample(" 50%", 50, " 50%", 50, "1.0K", 0, "1.0K", 0), Dock::Bottom,
                       settings);
    widget->setGeometry(0, 0, 200, 100);
    // Brings the item to the top of the stack. Below the button it would not be in the way, and
    // the case would prove nothing.
    widget->raise();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // childAt() passes over widgets that are transparent for mouse events, so it must find the
    // button and not a label.
    QCOMPARE(window.childAt(QPoint(100, 50)), button);

    QSignalSpy clicked(button, &QPushButton::clicked);
    // Sent to the window and not to a widget, so that Qt itself works out which widget is hit. A
    // click sent to the button directly would bypass the item.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 50));
    QCOMPARE(clicked.count(), 1);
}

void TestMainWidget::unusableSizes_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<Settings>("sizes");
    for (bool stored : { false, true }) {
        const QString kind = stored ? "stored" : "defaults";
        QTest::newRow(qPrintable("zero " + kind))
            << stored << Settings { { "cpuWidthSpinBox", 0 },     { "memHeightSpinBox", 0 },
                                    { "netWidthSpinBox", 0 },     { "netHeightSpinBox", 0 },
                                    { "fontSizeSpinBox", 0 },     { "wordSpacingSpinBox", 0 },
                                    { "chartSpacingSpinBox", 0 }, { "netDownTopSpinBox", 0 },
                                    { "netUpTopSpinBox", 0 } };
        // Besides small negative numbers this uses INT_MIN, whose negation doesn't fit an int.
        // Arithmetic on a size before it is limited would show up here.
        QTest::newRow(qPrintable("negative " + kind))
            << stored << Settings { { "cpuWidthSpinBox", -5 },      { "cpuHeightSpinBox", -3 },
                                    { "memWidthSpinBox", INT_MIN }, { "memHeightSpinBox", INT_MIN },
                                    { "netHeightSpinBox", -1 },     { "netBorderRoundSpinBox", -4 },
                                    { "fontSizeSpinBox", -2 },      { "wordSpacingSpinBox", -10 },
                                    { "chartSpacingSpinBox", -10 }, { "netDownTopSpinBox", -1 },
                                    { "netUpTopSpinBox", INT_MIN } };
    }
}

void TestMainWidget::unusableSizes()
{
    QFETCH(bool, stored);
    QFETCH(Settings, sizes);

    // The same sizes are used in both modes: the chart settings matter in the first half and the
    // font size and word spacing in the second.
    Settings chart = sizes;
    chart.insert("chartModeCheckBox", 1);
    Settings chartSettings = settingsOf(stored, chart);
    const Settings textSettings = settingsOf(stored, sizes);

    MainWidget widget(chartSettings, Dock::Bottom);
    widget.show();
    const Info info = sample(" 1%", 1, " 2%", 2, "1.0K", INT_MAX, "2.0K", INT_MAX);
    // More ticks than a chart 40 wide can show, so that histories reach the length at which old
    // samples have to go.
    for (int i = 0; i < 50; ++i) {
        widget.updateData(info, Dock::Bottom, chartSettings);
        QCoreApplication::processEvents();
    }
    QCOMPARE(layoutWidgets(widget).size(), 3);
    for (int i = 0; i < 3; ++i) {
        const StreamChart *streamChart = chartAt(widget, i);
        // A chart keeps no more samples than its width, and none at all when the width is zero or
        // negative.
        QVERIFY(streamChart->samples().size() <= qMax(0, streamChart->chartWidth));
        QVERIFY(streamChart->width() >= 0 && streamChart->height() >= 0);
    }
    // Forces every child to paint at the sizes it ended up with. There is nothing to compare;
    // getting through it is the check.
    widget.grab();

    for (int i = 0; i < 5; ++i) {
        // The item now drops the charts and makes labels with a font size and spacing it can't
        // use. The children must still be the two labels.
        widget.updateData(info, Dock::Bottom, textSettings);
        QCoreApplication::processEvents();
    }
    QCOMPARE(childNames(widget, textSettings), QStringList({ "cpuMemLabel", "netLabel" }));
    widget.grab();
}

// A tick repaints the labels whose text changed, lays out each changed text
// once, and redoes the item's layout (and so the dock's) only when a label's
// size changed.
void TestMainWidget::tickRedrawsOnlyChanges_data()
{
    // The sample for the tick under test. Each row is compared with the same first sample, built
    // in the test function.
    QTest::addColumn<Info>("next");
    QTest::addColumn<bool>("cpuMemChanged");
    QTest::addColumn<bool>("netChanged");
    QTest::addColumn<bool>("resized");

    QTest::newRow("same figures") << sample(" 17%", 17, " 45%", 45, "1.2K", 1228, "734.5K", 752128)
                                  << false << false << false;
    // One digit for another, so the text is as long as before. The label must be redrawn, but
    // nothing around it may move.
    QTest::newRow("new CPU figure, same width")
        << sample(" 18%", 18, " 45%", 45, "1.2K", 1228, "734.5K", 752128) << true << false << false;
    QTest::newRow("new rates, same width")
        << sample(" 17%", 17, " 45%", 45, "1.3K", 1331, "735.5K", 753152) << false << true << false;
    QTest::newRow("all new, same widths")
        << sample(" 99%", 99, " 46%", 46, "9.9K", 10137, "100.5K", 102912) << true << true << false;
    QTest::newRow("CPU figure wider")
        << sample("100.0%", 100, " 45%", 45, "1.2K", 1228, "734.5K", 752128) << true << false
        << true;
    // The wider of the two lines sets the width: the download line is two
    // characters longer, so that no font makes the upload line the wider.
    QTest::newRow("shorter line changed")
        << sample(" 17%", 17, " 45%", 45, "0B", 0, "734.5K", 752128) << false << true << false;
    // The longest line of the network label shrinks, and with it the label's hint. This is a
    // change of size without any growth.
    QTest::newRow("rate narrower")
        << sample(" 17%", 17, " 45%", 45, "1.2K", 1228, "0B", 0) << false << true << true;
}

void TestMainWidget::tickRedrawsOnlyChanges()
{
    QFETCH(Info, next);
    QFETCH(bool, cpuMemChanged);
    QFETCH(bool, netChanged);
    QFETCH(bool, resized);

    Settings settings = settingsOf(false);
    const Info first = sample(" 17%", 17, " 45%", 45, "1.2K", 1228, "734.5K", 752128);
    QWidget dock;
    auto *dockLayout = new QHBoxLayout(&dock);
    // Made without a parent; adding it to the layout hands it to the dock widget, which then
    // destroys it.
    auto *widget = new MainWidget(settings, Dock::Bottom);
    dockLayout->addWidget(widget);
    widget->updateData(first, Dock::Bottom, settings);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    // The first show brings layouts and paints of its own. They have to be over before the counts
    // are taken, or they would be put down to the tick.
    settle();

    TextLabel *cpuMem = nullptr;
    TextLabel *net = nullptr;
    // Found by accessible name and not by position, so the expectations for each label do not
    // depend on the order in the layout.
    for (TextLabel *label : widget->findChildren<TextLabel *>()) {
        if (label->accessibleName() == QLatin1String("CPU and memory"))
            cpuMem = label;
        else if (label->accessibleName() == QLatin1String("Network rates"))
            net = label;
    }
    QVERIFY(cpuMem && net);
    // What the counts below mean holds only if the labels paint at all.
    QVERIFY(cpuMem->ownPaints() > 0 && net->ownPaints() > 0);
    EventCounter counter;
    // The casts give the braced list one common element type. The dock widget is watched too, as a
    // change of the item's hint travels up to it.
    for (QObject *each : { static_cast<QObject *>(cpuMem), static_cast<QObject *>(net),
                           static_cast<QObject *>(widget), static_cast<QObject *>(&dock) })
        counter.watch(each);
    // These counters run from the label's creation, so the tick's share is the difference between
    // two readings.
    const int cpuMemLayouts = cpuMem->layoutsMade();
    const int netLayouts = net->layoutsMade();
    const QSize cpuMemSize = cpuMem->size();
    const QSize netSize = net->size();
    const QSize itemHint = widget->sizeHint();

    widget->updateData(next, Dock::Bottom, settings);
    settle();

    // One new layout per changed text, also when the size changes. A second one would mean the
    // same text was worked out twice within a tick.
    QCOMPARE(cpuMem->layoutsMade() - cpuMemLayouts, cpuMemChanged ? 1 : 0);
    QCOMPARE(net->layoutsMade() - netLayouts, netChanged ? 1 : 0);
    if (cpuMemChanged)
        QVERIFY(counter.paints(cpuMem) > 0);
    if (netChanged)
        QVERIFY(counter.paints(net) > 0);
    // Exact paint counts are only possible while nothing moves. A label that is resized or shifted
    // may be painted more than once, or be painted although its text is the same.
    if (!resized) {
        QCOMPARE(counter.paints(cpuMem), cpuMemChanged ? 1 : 0);
        QCOMPARE(counter.paints(net), netChanged ? 1 : 0);
        QCOMPARE(counter.layoutRequests(widget), 0);
        QCOMPARE(counter.layoutRequests(&dock), 0);
        QCOMPARE(cpuMem->size(), cpuMemSize);
        QCOMPARE(net->size(), netSize);
    } else {
        // The new size reaches the item's hint and the labels' geometry; a
        // window that does not shrink leaves the labels the room it has.
        QVERIFY(counter.layoutRequests(widget) > 0);
        QVERIFY(widget->sizeHint() != itemHint);
        // Says that the item is at least as large as its hint in both directions, since expanding
        // the hint to the item's size then gives that size back.
        QCOMPARE(widget->size(), widget->sizeHint().expandedTo(widget->size()));
        for (TextLabel *label : { cpuMem, net }) {
            QVERIFY(label->width() >= label->sizeHint().width());
            QVERIFY(label->height() >= label->sizeHint().height());
        }
        // The labels still sit side by side without overlapping after the move.
        QCOMPARE(cpuMem->x() + cpuMem->width() <= net->x(), true);
    }
    QCOMPARE(cpuMem->text(), QStringLiteral("CPU:%1\nMEM:%2").arg(next.cpuText, next.memText));
}

void TestMainWidget::automaticNetworkScale_data()
{
    QTest::addColumn<bool>("stored");
    addKindRows("automatic scale");
}

void TestMainWidget::automaticNetworkScale()
{
    QFETCH(bool, stored);
    const QColor down(255, 0, 0);
    const QColor background(0, 0, 0);
    // The value 1 of the scale setting is the automatic one. A height of 100 makes one row of the
    // chart worth 1% of the scale.
    Settings settings = settingsOf(stored,
                                   { { "chartModeCheckBox", 1 },
                                     { "cpuChartCheckBox", 0 },
                                     { "memChartCheckBox", 0 },
                                     { "netScaleComboBox", 1 },
                                     { "netDownWidget", down },
                                     { "netUpWidget", QColor(0, 0, 255) },
                                     { "netBackgroundWidget", background },
                                     { "netHeightSpinBox", 100 } });
    MainWidget widget(settings, Dock::Bottom);
    // 2 KiB/s, then a 100 MiB/s download: the ceilings of 500 KiB/s would
    // show the first as nothing and the second as a flat full bar.
    widget.updateData(rates(512, 2048), Dock::Bottom, settings);
    // The scale is the larger of the two rates, in bytes per second. One scale serves both
    // directions.
    QCOMPARE(widget.networkScale(), qint64(2048));
    StreamChart *chart = chartAt(widget, 0);
    QVERIFY(chart);
    QCOMPARE(chart->accessibleDescription(), QStringLiteral("full height 2.0K/s"));
    QImage image = drawnAtRatio1(chart);
    // The fastest rate reaches the top row. Against a fixed ceiling 2 KiB/s would come to 0%.
    QCOMPARE(image.pixelColor(39, 0), down);

    // The second tick is slower than the first, but the burst is still in the chart, so the scale
    // must stay at 100 MiB/s.
    widget.updateData(rates(0, 100 * 1024 * 1024), Dock::Bottom, settings);
    widget.updateData(rates(0, 25 * 1024 * 1024), Dock::Bottom, settings);
    QCOMPARE(widget.networkScale(), qint64(100 * 1024 * 1024));
    QCOMPARE(chart->accessibleDescription(), QStringLiteral("full height 100M/s"));
    // In automatic mode a sample holds the rate itself and not a percentage. The scale can then
    // change later without the history being converted.
    QCOMPARE(chart->samples().last().primary, 25 * 1024 * 1024);
    image = drawnAtRatio1(chart);
    // The burst fills the chart, the quarter of it after a quarter, and the
    // first 2 KiB/s is now too small to see.
    QCOMPARE(image.pixelColor(38, 0), down);
    // A quarter of 100 rows is 25, rows 75 to 99. Row 74 is just above the bar and row 76 inside
    // it; the row at the edge is left out.
    QCOMPARE(image.pixelColor(39, 74), background);
    QCOMPARE(image.pixelColor(39, 76), down);
    QCOMPARE(image.pixelColor(37, 98), background);

    // Back to the fixed ceilings: a history of rates is no history of
    // percentages, so the chart starts afresh; no scale is told.
    settings.insert("netScaleComboBox", 0);
    // 25000 / 500 = 50: percentages again, as in the default setting.
    widget.updateData(rates(0, 250 * 1024), Dock::Bottom, settings);
    // Fetched again, because the earlier pointer need not be the chart that is in the layout after
    // the change of scale.
    chart = chartAt(widget, 0);
    QCOMPARE(chart->samples().size(), 1);
    QCOMPARE(chart->samples().last().primary, 50);
    QCOMPARE(widget.networkScale(), qint64(0));
    QCOMPARE(chart->accessibleDescription(), QString());

    // Nor is it without a network chart, or in text mode.
    settings.insert("netScaleComboBox", 1);
    widget.updateData(rates(0, 4096), Dock::Bottom, settings);
    QCOMPARE(widget.networkScale(), qint64(4096));
    // Automatic scaling is still switched on here, but there is no chart to apply it to, so the
    // item must report 0.
    settings.insert("chartModeCheckBox", 0);
    widget.updateData(rates(0, 4096), Dock::Bottom, settings);
    QCOMPARE(widget.networkScale(), qint64(0));
}

void TestMainWidget::textFitsAVerticalDock_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("fits"); // the text is fitted to a narrower width
    for (bool stored : { false, true }) {
        const QString kind = stored ? "stored" : "defaults";
        for (const auto &edge :
             { std::make_pair("left", Dock::Left), std::make_pair("right", Dock::Right),
               std::make_pair("top", Dock::Top), std::make_pair("bottom", Dock::Bottom) }) {
            // The int and the bool follow from the same edge: only positions that are not
            // horizontal expect fitted text.
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(edge.first, kind)))
                << stored << int(edge.second) << !Dock::isHorizontal(edge.second);
        }
    }
}

void TestMainWidget::textFitsAVerticalDock()
{
    QFETCH(bool, stored);
    QFETCH(int, position);
    QFETCH(bool, fits);
    const auto edge = Dock::Position(position);

    const int dpi = int(QGuiApplication::primaryScreen()->logicalDotsPerInch());
    // The size the default font setting of 9 leads to, computed as in fontFromScreenDpi().
    const int natural = dpi * 9 / 72;
    // The floor depends on the screen's resolution, so it is asked for and not written down. The
    // next line pins it for one known resolution.
    const int smallest = MainWidget::minimumFittedPixelSize(dpi);
    QCOMPARE(MainWidget::minimumFittedPixelSize(96), 7);
    Settings settings = settingsOf(stored);
    QWidget dock;
    MainWidget widget(settings, edge, &dock);
    const Info info = sample(" 5%", 5, "21%", 21, "1.5K", 1536, "986K", 1009664);
    widget.updateData(info, edge, settings);
    const QList<TextLabel *> labels = widget.findChildren<TextLabel *>();
    QCOMPARE(labels.size(), 2);
    // Taken before the item is squeezed. All later widths are derived from it, and it must not
    // change with the size the text is drawn in.
    const QSize hint = widget.sizeHint();
    // A minimum of 0 means no fitting, which is what labels on a horizontal dock must have.
    for (TextLabel *label : labels)
        QCOMPARE(label->minimumFitPixelSize(), fits ? smallest : 0);

    // As wide as the text wants, or wider: as it always was, pixel for pixel.
    const QSize across = Dock::isHorizontal(edge) ? hint : QSize(hint.width() + 9, hint.height());
    const QImage wide = placedAndDrawn(widget, across);
    for (TextLabel *label : labels)
        QCOMPARE(label->drawnPixelSize(), natural);
    // Fitting is switched off and the item drawn again. Identical images show that fitting makes
    // no difference as long as there is room.
    for (TextLabel *label : labels)
        label->setMinimumFitPixelSize(0);
    QCOMPARE(placedAndDrawn(widget, across), wide);
    for (TextLabel *label : labels)
        label->setMinimumFitPixelSize(fits ? smallest : 0);
    // An ordinary tick after the fitting has been restored, so that the hint checked next comes
    // from an item in its normal state.
    widget.updateData(info, edge, settings);
    // The hint stays the text's own, so that a wider dock gets the usual size
    // back.
    QCOMPARE(widget.sizeHint(), hint);

    // Three quarters of that, as a vertical dock at its smallest gives: the
    // text in a smaller size, all of it inside, centred.
    if (!fits)
        return;
    // A precondition for the next step: the layout will only squeeze the labels this far if their
    // minimum hint allows it.
    QVERIFY(widget.minimumSizeHint().width() < hint.width() * 3 / 4);
    const int width = hint.width() * 3 / 4;
    const QImage narrow = placedAndDrawn(widget, QSize(width, hint.height()));
    QCOMPARE(widget.width(), width);
    for (TextLabel *label : labels) {
        QCOMPARE(label->width(), width);
        // Smaller than usual but not below the floor. Equality with the usual size would mean the
        // text was cut and not fitted.
        QVERIFY2(label->drawnPixelSize() < natural && label->drawnPixelSize() >= smallest,
                 qPrintable(QString::number(label->drawnPixelSize())));
        // The label's own font keeps the configured size, so the measuring needs a copy set to the
        // size actually drawn.
        QFont shown = label->font();
        shown.setPixelSize(label->drawnPixelSize());
        const QFontMetricsF metrics(shown);
        for (const QString &line : label->text().split(QLatin1Char('\n')))
            QVERIFY2(metrics.horizontalAdvance(line) <= width, qPrintable(line));
    }
    // One size for both, the smaller that fits.
    QCOMPARE(labels.at(0)->drawnPixelSize(), labels.at(1)->drawnPixelSize());
    // Every column of ink the text has at that size is there: the same text
    // in a label wide enough for it has no more.
    for (TextLabel *label : labels) {
        // Cuts one label out of the item's image, so that the columns found are counted from that
        // label's left edge.
        const QRect place = label->geometry();
        const QPair<int, int> ink = inkColumns(narrow.copy(place));
        TextLabel reference;
        QFont shown = label->font();
        shown.setPixelSize(label->drawnPixelSize());
        reference.setFont(shown);
        reference.setAlignment(Qt::AlignCenter);
        reference.setStyleSheet(label->styleSheet());
        reference.setText(label->text());
        // 40 pixels of extra room, so that the reference cannot be cut at either side. Its ink is
        // then the whole of the text at that size.
        reference.resize(place.width() + 40, place.height());
        QImage whole(reference.size(), QImage::Format_ARGB32);
        whole.fill(Qt::black);
        reference.render(&whole, QPoint(), QRegion(), QWidget::DrawChildren);
        const QPair<int, int> all = inkColumns(whole);
        // Compares the span of the ink and not its position, as the wider reference has its text
        // elsewhere. A letter cut at an edge would make the span shorter.
        QVERIFY2(ink.second - ink.first == all.second - all.first,
                 qPrintable(QStringLiteral("%1: ink from column %2 to %3 of %4, %5 columns whole")
                                .arg(label->text())
                                .arg(ink.first)
                                .arg(ink.second)
                                .arg(width)
                                .arg(all.second - all.first + 1)));
        // Centred.
        QVERIFY(qAbs(ink.first - (width - 1 - ink.second)) <= 2);
    }

    // Far too narrow for the smallest size: that size, cut as before.
    placedAndDrawn(widget, QSize(8, hint.height()));
    // The floor holds even where the text can't fit, so a very narrow dock does not shrink it
    // further.
    for (TextLabel *label : labels)
        QCOMPARE(label->drawnPixelSize(), smallest);
    // And wide again: the usual size.
    QCOMPARE(placedAndDrawn(widget, across), wide);
}

void TestMainWidget::labelsShareOneSize()
{
    // On screen, where each label repaints only when its own text changes:
    // the CPU's grows (to a text far longer than a percentage, so that the
    // size it needs is smaller whatever the font), and the network rates,
    // unchanged, follow it down to its size.
    Settings settings = settingsOf(false);
    QWidget dock;
    MainWidget widget(settings, Dock::Left, &dock);
    // One tick in which only the CPU figure can differ. Events are delivered afterwards, so that a
    // repaint the item asks for has taken place before sizes are read.
    const auto tick = [&](const QString &cpu) {
        widget.updateData(sample(cpu, 5, "21%", 21, "  0K", 0, "  0K", 0), Dock::Left, settings);
        settle();
    };
    tick(QStringLiteral(" 5%"));
    const QSize hint = widget.sizeHint();
    const QList<TextLabel *> labels = widget.findChildren<TextLabel *>();
    QCOMPARE(labels.size(), 2);
    // A tenth less than the wider label wants, so the text starts out already fitted and both
    // directions of change can be seen.
    const int width
        = qMax(labels.at(0)->sizeHint().width(), labels.at(1)->sizeHint().width()) * 9 / 10;
    dock.resize(width, hint.height());
    // Placed by hand because the dock widget has no layout; later ticks leave this width alone.
    widget.setGeometry(0, 0, width, hint.height());
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    settle();
    const int before = labels.at(0)->drawnPixelSize();
    QVERIFY(before > 0);
    // Equal from the start, although the two texts differ in width and would fit at different
    // sizes on their own.
    QCOMPARE(labels.at(1)->drawnPixelSize(), before);

    // The rates are the same as before, so only the CPU label has a new text. The network label
    // must follow although nothing of its own changed.
    tick(QStringLiteral("100% of 16 cores"));
    QVERIFY(labels.at(0)->drawnPixelSize() < before);
    QCOMPARE(labels.at(1)->drawnPixelSize(), labels.at(0)->drawnPixelSize());
    // With the short text back both labels return to their former size; the smaller one must not
    // stick.
    tick(QStringLiteral(" 7%"));
    QCOMPARE(labels.at(0)->drawnPixelSize(), before);
    QCOMPARE(labels.at(1)->drawnPixelSize(), before);
}

void TestMainWidget::chartAcrossANarrowVerticalDock_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("position");
    for (bool stored : { false, true }) {
        const QString kind = stored ? "stored" : "defaults";
        QTest::newRow(qPrintable(QStringLiteral("left, %1").arg(kind)))
            << stored << int(Dock::Left);
        QTest::newRow(qPrintable(QStringLiteral("bottom, %1").arg(kind)))
            << stored << int(Dock::Bottom);
    }
}

void TestMainWidget::chartAcrossANarrowVerticalDock()
{
    QFETCH(bool, stored);
    QFETCH(int, position);
    const auto edge = Dock::Position(position);
    const QColor used(0, 255, 0);
    // Only the memory chart remains, at index 0. Its border is transparent, so that counting
    // pixels of the series colour is not disturbed by a frame.
    Settings settings = settingsOf(stored,
                                   { { "chartModeCheckBox", 1 },
                                     { "cpuChartCheckBox", 0 },
                                     { "netChartCheckBox", 0 },
                                     { "memWidthSpinBox", 60 },
                                     { "memBorderWidget", QColor(Qt::transparent) },
                                     { "memUsedWidget", used } });
    QWidget dock;
    MainWidget widget(settings, edge, &dock);
    // Use rising by 1% a tick: the newest is the highest.
    for (int i = 1; i <= 60; ++i)
        widget.updateData(sample("", 0, "", i), edge, settings);
    QCOMPARE(widget.sizeHint(), QSize(60, 28));
    StreamChart *chart = chartAt(widget, 0);
    // A horizontal dock does not squeeze the chart, so its minimum width is the configured one and
    // the drawing below does not apply.
    if (Dock::isHorizontal(edge)) {
        // Along the dock it keeps its width, as it always did.
        QCOMPARE(widget.minimumSizeHint().width(), 60);
        return;
    }
    // A dock 40 wide: the 40 newest samples, the newest at the right edge.
    const QImage image = placedAndDrawn(widget, QSize(40, 28));
    QCOMPARE(chart->width(), 40);
    // Only the drawing is cut to 40 columns. The history keeps its configured length, so a dock
    // made wider again could show all of it.
    QCOMPARE(chart->samples().size(), 60);
    // The last sample, 60 % of 28 rows, is 16 rows high; the first shown, 21 %,
    // 5 rows.
    const auto height = [&](int x) {
        // Counts the bar's rows in one column and ignores where they are, since the bar is a
        // single block of colour.
        int rows = 0;
        for (int y = 0; y < 28; ++y)
            rows += image.pixelColor(x, y) == used ? 1 : 0;
        return rows;
    };
    // In whole numbers 1680 / 100 is 16 and 588 / 100 is 5. Column 0 shows sample 21, as samples
    // 21 to 60 are the newest 40.
    QCOMPARE(height(39), 28 * 60 / 100);
    QCOMPARE(height(0), 28 * 21 / 100);
}

// Provides main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestMainWidget)
#include "tst_mainwidget.moc"
