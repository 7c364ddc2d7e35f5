// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The preview host with the built plug-in in-process, ticking on counter files
// it reads through its procRoot seam: the strip and the tooltip follow the
// item's size at once, and what the host lays out and repaints per tick.
#include "dockstrip.h"
#include "itemslot.h"
#include "pluginsiteminterface.h"
#include "previewhost.h"
#include "procroot.h"
#include "proctrace.h"
#include "tooltippopup.h"
#include "tracereplay.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QWidgetItem>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

using Dtk::Gui::DGuiApplicationHelper;

namespace {

// The same key finds the slot in the strip, addresses the plug-in's menu and names the item's
// group in the store, so these lookups have to agree on it.
const QString itemKey = QStringLiteral("nimbet");

// The size the slot's layout gives the item, taken afresh (a layout's own
// item caches it).
QSize effectiveHint(QWidget *widget)
{
    // The temporary QWidgetItem does not own the widget, so dropping it leaves the widget alone.
    // It reports 0x0 for a widget that was explicitly hidden.
    return QWidgetItem(widget).sizeHint();
}

// Watches every paint of the strip and of the item, and notes the first one
// that shows the item at a size other than its hint, outside the strip, or
// with the tooltip away from it.
class FrameWatch : public QObject
{
public:
    // The host is borrowed and has to outlive the watch. The test keeps the watch on its stack and
    // the host in a member that cleanup() resets afterwards.
    FrameWatch(PreviewHost *host)
        : host(host)
    { }

    // Paints count only once this is set, so frames drawn before the awaited tick, when the item
    // may still have its old size, are not held against the host.
    bool armed = false;
    int frames = 0;
    // Keeps the first disagreement only; later frames often just repeat its consequences.
    QString fault;

    // Empty when the strip, the item and the tooltip agree.
    QString check() const
    {
        // Everything is looked up afresh on each call, since a change of position or settings may
        // move or resize any of the widgets between two frames.
        const DockStrip *strip = host->strip();
        ItemSlot *slot = strip->findSlot(itemKey);
        QWidget *item = slot ? slot->itemWidget() : nullptr;
        if (!item)
            return QStringLiteral("no item");
        // Along the strip the item gets all it asks for; across, the strip
        // is as thick as the dock is set to be, as in the dock.
        QSize hint = effectiveHint(item);
        // Only the cross axis is capped. With a hint of 90x52 on a horizontal strip 40 thick the
        // item has to be 90x40; on a vertical strip of that thickness it has to be 40x52.
        if (Dock::isHorizontal(host->position()))
            hint.setHeight(qMin(hint.height(), strip->thickness()));
        else
            hint.setWidth(qMin(hint.width(), strip->thickness()));
        // The empty hint is tested on its own, because a hidden or collapsed item of size 0x0
        // would otherwise match its 0x0 hint and pass.
        if (item->size() != hint || hint.isEmpty())
            return QStringLiteral("item %1x%2, its hint %3x%4")
                .arg(item->width())
                .arg(item->height())
                .arg(hint.width())
                .arg(hint.height());
        // The item may sit several parents deep, so its corner is mapped into the strip's
        // coordinates before the two rectangles are compared.
        const QRect inStrip(item->mapTo(strip, QPoint(0, 0)), item->size());
        if (!strip->rect().contains(inStrip))
            return QStringLiteral("item at %1,%2 %3x%4 outside the strip %5x%6")
                .arg(inStrip.x())
                .arg(inStrip.y())
                .arg(inStrip.width())
                .arg(inStrip.height())
                .arg(strip->width())
                .arg(strip->height());
        const QRect available = strip->screen()->availableGeometry();
        // The expected place is computed from the strip's present size. A strip that has grown but
        // not moved back to its edge therefore fails here.
        if (strip->geometry() != DockStrip::placement(available, host->position(), strip->size()))
            return QStringLiteral("strip not at its edge");
        const TooltipPopup *popup = host->tooltip();
        // A hidden tooltip has no place to compare, so the test shows it first to bring this
        // branch into play.
        if (popup->isVisible()) {
            // The anchor is the whole slot in screen coordinates, as the tooltip is a window
            // placed on the screen and not a child of the strip.
            const QRect anchor(slot->mapToGlobal(QPoint(0, 0)), slot->size());
            const QRect expected
                = TooltipPopup::placement(anchor, strip->geometry(), host->position(),
                                          popup->size(), strip->screen()->geometry());
            if (popup->geometry() != expected)
                return QStringLiteral("tooltip not beside the item");
        }
        return QString();
    }

protected:
    // Runs before the watched widget handles its paint, so check() sees the geometry the frame is
    // about to be drawn with. Strip and item share one counter, and the object name in the message
    // tells them apart.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && armed) {
            ++frames;
            const QString problem = check();
            if (fault.isEmpty() && !problem.isEmpty())
                fault = QStringLiteral("frame %1 (%2): %3")
                            .arg(frames)
                            .arg(watched->objectName(), problem);
        }
        // False passes the event on; returning true would swallow the paint.
        return false;
    }

private:
    PreviewHost *host;
};

} // namespace

// Qt Test calls init() before and cleanup() after each data row, so each row has its own
// directory, counter files and host. A slot ending in _data supplies the rows for the slot of the
// same name.
class TestPreviewLive : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void followsItemAtOnce_data();
    void followsItemAtOnce();
    void ticksRedrawOnlyTheItem_data();
    void ticksRedrawOnlyTheItem();
    void replayFeedsSnapshotsInTurn();
    void replayRefusesBrokenRecordings();
    void replaysTheRecordingOfTheDocs();
    void dialogsFollowTheme_data();
    void dialogsFollowTheme();
    void dialogOkSurvivesRestart_data();
    void dialogOkSurvivesRestart();

private:
    bool startHost(const QVariantMap &presets, Dock::Position position);
    QWidget *item() const;
    // A cross-cast from the plug-in interface to the object's QObject side, which is needed to set
    // and read properties. It gives null if the object behind the interface is no QObject.
    QObject *pluginObject() const { return dynamic_cast<QObject *>(host->plugin()); }
    bool setFontSize(int size);

    // Members are destroyed in reverse order, so the host goes before the counter files and the
    // directory that holds its store. cleanup() keeps to the same order.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ProcRoot> proc;
    std::unique_ptr<PreviewHost> host;
};

// A failed QVERIFY here keeps the test function itself from running, so no test starts on
// half-written counters. The palette is set each time because it belongs to the whole application
// and a theme test may have changed it.
void TestPreviewLive::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    proc = std::make_unique<ProcRoot>();
    QVERIFY(proc->write(QStringLiteral("stat"), ProcRoot::stat(300, 20, 100, 580)));
    QVERIFY(proc->write(QStringLiteral("meminfo"),
                        ProcRoot::meminfo(8000000, 5000000, 1000000, 1000000)));
    QVERIFY(proc->write(QStringLiteral("net/dev"), ProcRoot::netDev(1000000, 500000)));
    DGuiApplicationHelper::instance()->setPaletteType(DGuiApplicationHelper::DarkType);
}

void TestPreviewLive::cleanup()
{
    host.reset();
    // Carries out pending deleteLater() calls now, so that no widget of this row is still alive
    // when the next one starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The application object outlives every host, so a position left on it would carry over into
    // the next row.
    qApp->setProperty("Position", QVariant());
    proc.reset();
    dir.reset();
}

// The order matters: the plug-in exists only after load(), and its counter path and presets are
// set before start() so that the first tick already works with them. Failure is returned, not
// asserted, because QVERIFY cannot be used in a function with a return value.
bool TestPreviewLive::startHost(const QVariantMap &presets, Dock::Position position)
{
    host = std::make_unique<PreviewHost>(dir->filePath(QStringLiteral("dock.conf")));
    QString error;
    if (!host->load(QStringLiteral(NIMBET_PLUGIN), &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    pluginObject()->setProperty("procRoot", proc->path());
    for (auto it = presets.cbegin(); it != presets.cend(); ++it)
        host->store().save(itemKey, it.key(), it.value());
    host->start(position);
    return true;
}

// Looked up on each call, not cached, and null when the strip has no slot for the key.
QWidget *TestPreviewLive::item() const
{
    const ItemSlot *slot = host->strip()->findSlot(itemKey);
    return slot ? slot->itemWidget() : nullptr;
}

// Through the plug-in's own settings dialog, as a user changes it.
bool TestPreviewLive::setFontSize(int size)
{
    // The call has to return with the dialog still open, because the next line looks for it among
    // the item's children.
    host->plugin()->invokedMenuItem(itemKey, QStringLiteral("setting"), false);
    auto *dialog = item()->findChild<QDialog *>();
    if (!dialog)
        return false;
    auto *spin = dialog->findChild<QSpinBox *>(QStringLiteral("fontSizeSpinBox"));
    auto *buttons = dialog->findChild<QDialogButtonBox *>();
    if (!spin || !buttons)
        return false;
    spin->setValue(size);
    buttons->button(QDialogButtonBox::Ok)->click();
    // A dialog still visible after OK means that the settings were not accepted, so that counts as
    // failure too.
    return !dialog->isVisible();
}

// Each row changes one thing, either the font size at a fixed edge or the edge at a fixed font
// size. The moves cross between horizontal and vertical in both directions, so the item's layout
// has to turn.
void TestPreviewLive::followsItemAtOnce_data()
{
    QTest::addColumn<bool>("charts");
    QTest::addColumn<Dock::Position>("from");
    QTest::addColumn<Dock::Position>("to");
    QTest::addColumn<int>("fontSize"); // 0: leave it

    QTest::newRow("text, font 11 to 16") << false << Dock::Bottom << Dock::Bottom << 16;
    QTest::newRow("text, bottom to left") << false << Dock::Bottom << Dock::Left << 0;
    QTest::newRow("charts, bottom to left") << true << Dock::Bottom << Dock::Left << 0;
    QTest::newRow("charts, right to top") << true << Dock::Right << Dock::Top << 0;
}

void TestPreviewLive::followsItemAtOnce()
{
    QFETCH(bool, charts);
    QFETCH(Dock::Position, from);
    QFETCH(Dock::Position, to);
    QFETCH(int, fontSize);

    // The font starts at 11, so the 16 of the first row is a real change. The short interval fits
    // several ticks into each wait.
    QVERIFY(startHost({ { QStringLiteral("chartModeCheckBox"), charts ? 1 : 0 },
                        { QStringLiteral("fontSizeSpinBox"), 11 },
                        { QStringLiteral("updateIntervalSpinBox"), 200 } },
                      from));
    QSignalSpy ticks(host.get(), &PreviewHost::itemUpdated);
    QVERIFY(ticks.wait(2000));
    // With the tooltip visible, check() also covers its place beside the item.
    QVERIFY(host->showTooltip(itemKey));
    FrameWatch watch(host.get());
    host->strip()->installEventFilter(&watch);
    item()->installEventFilter(&watch);
    QVERIFY(ticks.wait(2000));
    QTest::qWait(50);
    // The baseline: strip, item and tooltip have to agree before the change, so that a later fault
    // can be put down to the change itself.
    QCOMPARE(watch.check(), QString());
    const QSize before = item()->size();

    // The change is made while the watch is unarmed. It is armed by the next itemUpdated, for the
    // connection is made only after this point.
    if (fontSize > 0)
        QVERIFY(setFontSize(fontSize));
    if (to != from)
        host->setPosition(to);

    // The tick that takes the change: checked in the same turn of the event
    // loop, then once Qt's own posted work (showing new children, layout
    // requests) is done, and at every frame up to two ticks later.
    QString atTick;
    connect(host.get(), &PreviewHost::itemUpdated, &watch, [&] {
        if (!watch.armed) {
            watch.armed = true;
            // Only the font rows are judged this early. A change of edge is judged after the
            // posted events have been sent.
            if (fontSize > 0)
                atTick = watch.check();
        }
    });
    QVERIFY(ticks.wait(2000));
    // The spy was connected first, but ending its wait only asks its event loop to stop. The
    // lambda still runs in the same emission, so the watch is armed by now.
    QVERIFY(watch.armed);
    QCOMPARE(atTick, QString());
    QCoreApplication::sendPostedEvents();
    QCOMPARE(watch.check(), QString());
    // Without this the test would also pass if the change were ignored, since an unchanged item
    // still agrees with its strip.
    QVERIFY2(item()->size() != before, "the change did not reach the item");
    // Counting restarts here, so the two ticks awaited next both come after the change.
    ticks.clear();
    QTRY_VERIFY(ticks.count() >= 2);
    // An empty fault proves something only if frames were checked at all.
    QVERIFY2(watch.frames > 0, "nothing was painted");
    QVERIFY2(watch.fault.isEmpty(), qPrintable(watch.fault));
}

void TestPreviewLive::ticksRedrawOnlyTheItem_data()
{
    QTest::addColumn<bool>("charts");
    QTest::newRow("text") << false;
    QTest::newRow("charts") << true;
}

void TestPreviewLive::ticksRedrawOnlyTheItem()
{
    QFETCH(bool, charts);

    // The same counters at every tick: the item keeps its size.
    QVERIFY(startHost({ { QStringLiteral("chartModeCheckBox"), charts ? 1 : 0 },
                        { QStringLiteral("updateIntervalSpinBox"), 200 } },
                      Dock::Bottom));
    QSignalSpy ticks(host.get(), &PreviewHost::itemUpdated);
    QVERIFY(ticks.wait(2000));
    // The first tick shows processor use since boot and the next ones the difference between
    // readings. With constant counters the figures therefore settle only from the second tick on.
    QVERIFY(ticks.wait(2000));
    QTest::qWait(20);
    // Paint regions of the strip come in the strip's coordinates, so the item's rectangle is
    // mapped into them.
    const QRect itemRect(item()->mapTo(host->strip(), QPoint(0, 0)), item()->size());
    int paints = 0;
    QRegion beyond;
    // A local class cannot carry Q_OBJECT, but overriding eventFilter does not need it. The
    // function member lets the lambda reach the test's local variables.
    struct Filter : QObject
    {
        std::function<void(QPaintEvent *)> seen;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                seen(static_cast<QPaintEvent *>(event));
            return false;
        }
    } filter;
    filter.seen = [&](QPaintEvent *event) {
        ++paints;
        // Collects whatever lies outside the item over all paints. With the item at 4,0 and 60x40,
        // a repaint of 0,0 64x40 leaves the 4x40 piece at the left edge.
        beyond += event->region() - QRegion(itemRect);
    };
    host->strip()->installEventFilter(&filter);
    // Created after the start-up ticks, so layouts done while the item found its size are not
    // counted.
    QSignalSpy layouts(host->strip(), &DockStrip::laidOut);
    ticks.clear();
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 5, 3000);
    QTest::qWait(20);
    // Taken off before the results are judged, so that later paints cannot change them.
    host->strip()->removeEventFilter(&filter);

    QCOMPARE(layouts.count(), 0);
    QVERIFY2(paints > 0, "the item was not redrawn");
    QVERIFY2(beyond.isEmpty(),
             qPrintable(QStringLiteral("drawn beyond the item: %1,%2 %3x%4")
                            .arg(beyond.boundingRect().x())
                            .arg(beyond.boundingRect().y())
                            .arg(beyond.boundingRect().width())
                            .arg(beyond.boundingRect().height())));
}

namespace {

// Three moments of a machine: processor use since boot 42 %, then 7 % and
// 10 % over each tick; memory in use 25 %, 50 % and 75 %.
bool writeTrace(const QString &traceDir)
{
    // The first three numbers of a reading are busy time and the fourth is idle. At first 420 of
    // 1000 are busy, which is 42 %. The second reading adds 7 busy and 93 idle, the third 10 busy
    // and 90 idle, hence 7 % and 10 %.
    const QByteArray stats[]
        = { ProcRoot::stat(300, 20, 100, 580), ProcRoot::stat(305, 21, 101, 673),
            ProcRoot::stat(315, 21, 101, 763) };
    // Out of a total of 1000000, so 750000 available leaves 25 % in use.
    const quint64 available[] = { 750000, 500000, 250000 };
    for (int index = 0; index < 3; ++index) {
        // Gives 0000, 0001 and 0002. The fixed zeros keep the names four digits wide only while
        // the index has one digit.
        const QDir snapshot(QDir(traceDir).filePath(QStringLiteral("000%1").arg(index)));
        // Creates the snapshot directory along with its net subdirectory, which the third file
        // needs.
        if (!snapshot.mkpath(QStringLiteral("net")))
            return false;
        const QPair<QString, QByteArray> files[] = {
            { QStringLiteral("stat"), stats[index] },
            { QStringLiteral("meminfo"), ProcRoot::meminfo(1000000, available[index], 0, 0) },
            { QStringLiteral("net/dev"), ProcRoot::netDev(1000000 + index * 1000, 5000) },
        };
        for (const auto &file : files) {
            QFile out(snapshot.filePath(file.first));
            // A short write counts as failure too, so a truncated counter file does not pass for a
            // recording.
            if (!out.open(QIODevice::WriteOnly) || out.write(file.second) != file.second.size())
                return false;
        }
    }
    return true;
}

// "CPU 7 MEM 25" from the item's label.
QString figures(QWidget *item)
{
    // Takes the first label whose text has both lines. When none matches, the fallback text makes
    // a comparison fail with a readable message.
    for (const QLabel *label : item->findChildren<QLabel *>()) {
        const QRegularExpressionMatch match
            = QRegularExpression(QStringLiteral("CPU:\\s*(\\d+)%\\nMEM:\\s*(\\d+)%"))
                  .match(label->text());
        if (match.hasMatch())
            return QStringLiteral("CPU %1 MEM %2").arg(match.captured(1), match.captured(2));
    }
    return QStringLiteral("no figures");
}

} // namespace

// Sets the host up by hand instead of through startHost(), because the replay has to be attached
// between load() and start().
void TestPreviewLive::replayFeedsSnapshotsInTurn()
{
    const QString trace = dir->filePath(QStringLiteral("trace"));
    QVERIFY(writeTrace(trace));
    host = std::make_unique<PreviewHost>(dir->filePath(QStringLiteral("dock.conf")));
    QString error;
    QVERIFY2(host->load(QStringLiteral(NIMBET_PLUGIN), &error), qPrintable(error));
    host->store().save(itemKey, QStringLiteral("updateIntervalSpinBox"), 200);
    TraceReplay replay(trace);
    QVERIFY2(replay.load(&error), qPrintable(error));
    QCOMPARE(replay.size(), 3);
    QVERIFY2(replay.attach(host.get(), &error), qPrintable(error));
    host->start(Dock::Bottom);

    // Each tick reads the next snapshot; after the last comes the first,
    // whose counters lie behind: no processor use for that one tick.
    QStringList seen;
    // The expected list opens with the first snapshot, so the first itemUpdated has to come after
    // this connection.
    connect(host.get(), &PreviewHost::itemUpdated, this, [&] { seen << figures(item()); });
    QTRY_VERIFY_WITH_TIMEOUT(seen.size() >= 7, 5000);
    // Seven ticks cover two full rounds and the start of a third. At the wrap the total falls from
    // 1200 back to 1000, which gives 0 %, and the step after it is again 7 busy of 100.
    QCOMPARE(seen.mid(0, 7),
             (QStringList { QStringLiteral("CPU 42 MEM 25"), QStringLiteral("CPU 7 MEM 50"),
                            QStringLiteral("CPU 10 MEM 75"), QStringLiteral("CPU 0 MEM 25"),
                            QStringLiteral("CPU 7 MEM 50"), QStringLiteral("CPU 10 MEM 75"),
                            QStringLiteral("CPU 0 MEM 25") }));
    // The plug-in reads only the snapshots, never this machine's /proc.
    QCOMPARE(pluginObject()->property("procRoot").toString(), replay.current());
    QVERIFY(replay.current().startsWith(QFileInfo(trace).absoluteFilePath()));
}

void TestPreviewLive::replayRefusesBrokenRecordings()
{
    const QString trace = dir->filePath(QStringLiteral("trace"));
    QString error;
    // Nothing has been written at this path yet, so load() has to fail on a missing recording.
    TraceReplay none(trace);
    QVERIFY(!none.load(&error));
    QVERIFY2(error.contains(QStringLiteral("holds no recording")), qPrintable(error));

    QVERIFY(writeTrace(trace));
    // Taken from the middle snapshot, so looking at the first one alone would not notice. The
    // message has to name both snapshot and file.
    QVERIFY(QFile::remove(QDir(trace).filePath(QStringLiteral("0001/net/dev"))));
    TraceReplay broken(trace);
    QVERIFY(!broken.load(&error));
    QVERIFY2(error.contains(QStringLiteral("0001 has no net/dev")), qPrintable(error));
}

// The recording the README's pictures are made from, as an end-to-end
// fixture: memory use as each snapshot's own meminfo gives it, tick by tick.
void TestPreviewLive::replaysTheRecordingOfTheDocs()
{
    const QString trace = QStringLiteral(FIXTURE_DIR "/../../docs/trace");
    const QStringList snapshots = ProcTrace::snapshots(trace);
    // Well above the 12 ticks compared below, so the indexing stays in range and the replay does
    // not wrap during the comparison.
    QVERIFY2(snapshots.size() >= 30, qPrintable(trace));
    const int ticks = 12;
    QStringList expected;
    for (int index = 0; index < ticks; ++index) {
        QFile file(QDir(snapshots[index]).filePath(QStringLiteral("meminfo")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QMap<QByteArray, double> values;
        for (const QByteArray &line : file.readAll().split('\n')) {
            // A line such as "MemTotal: 8000000 kB" gives the key with its colon and the number as
            // second word. The empty piece after the last newline has a single word and is
            // skipped.
            const QList<QByteArray> words = line.simplified().split(' ');
            if (words.size() >= 2)
                values.insert(words[0], words[1].toDouble());
        }
        const double total = values.value("MemTotal:");
        const double used = total - values.value("MemAvailable:");
        QVERIFY(total > 0 && used > 0);
        // Rounds halves up, so 62.5 becomes 63. The plug-in's label has to round the same way for
        // the lists to match.
        expected << QString::number(int(std::floor(used * 100 / total + 0.5)));
    }

    host = std::make_unique<PreviewHost>(dir->filePath(QStringLiteral("dock.conf")));
    QString error;
    QVERIFY2(host->load(QStringLiteral(NIMBET_PLUGIN), &error), qPrintable(error));
    host->store().save(itemKey, QStringLiteral("updateIntervalSpinBox"), 200);
    TraceReplay replay(trace);
    // The && keeps attach() from running on a recording that did not load, and either failure
    // leaves its text in error.
    QVERIFY2(replay.load(&error) && replay.attach(host.get(), &error), qPrintable(error));
    QCOMPARE(replay.size(), snapshots.size());
    host->start(Dock::Bottom);
    QStringList memory;
    QSet<QString> processor;
    connect(host.get(), &PreviewHost::itemUpdated, this, [&] {
        const QStringList words = figures(item()).split(QLatin1Char(' '));
        // "CPU 7 MEM 25" splits into four words, with the figures at 1 and 3. "no figures" gives
        // two, so such a tick adds nothing to the list.
        if (words.size() == 4) {
            processor.insert(words[1]);
            memory << words[3];
        }
    });
    QTRY_VERIFY_WITH_TIMEOUT(memory.size() >= ticks, 8000);
    QCOMPARE(memory.mid(0, ticks), expected);
    // A machine at work: the load moves.
    QVERIFY2(processor.size() >= 4, qPrintable(processor.values().join(' ')));
}

// The theme travels as an int, which Qt Test can store in a column without the enum being
// registered as a metatype.
void TestPreviewLive::dialogsFollowTheme_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("menuId");
    QTest::newRow("dark, settings")
        << int(DGuiApplicationHelper::DarkType) << QStringLiteral("setting");
    QTest::newRow("dark, about") << int(DGuiApplicationHelper::DarkType) << QStringLiteral("about");
    QTest::newRow("light, settings")
        << int(DGuiApplicationHelper::LightType) << QStringLiteral("setting");
}

void TestPreviewLive::dialogsFollowTheme()
{
    QFETCH(int, type);
    QFETCH(QString, menuId);

    QVERIFY(startHost({}, Dock::Bottom));
    // From the other theme, so that the switch has to change something.
    const bool dark = type == DGuiApplicationHelper::DarkType;
    host->setTheme(dark ? DGuiApplicationHelper::LightType : DGuiApplicationHelper::DarkType);
    host->chooseTheme(DGuiApplicationHelper::ColorType(type));
    host->plugin()->invokedMenuItem(itemKey, menuId, false);
    auto *dialog = item()->findChild<QDialog *>();
    QVERIFY(dialog && dialog->isVisible());
    const QImage drawn = dialog->grab().toImage();
    // A corner of the dialog's own background, away from its controls.
    const int grey = qGray(drawn.pixel(2, drawn.height() - 3));
    // The greys from 100 to 160 fit neither theme, so a background of 120 fails in dark and light
    // rows alike.
    QVERIFY2(dark ? grey < 100 : grey > 160, qPrintable(QString::number(grey)));
    dialog->close();
}

void TestPreviewLive::dialogOkSurvivesRestart_data()
{
    // A value typed into the dialog as text, "" for OK without a change.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    // An invalid QVariant stands for whatever the dialog showed before OK, for rows whose default
    // is not spelled out here.
    QTest::addColumn<QVariant>("expected"); // as the dialog shows it after the restart
    QTest::addColumn<int>("storedType");    // the JSON kind in the store

    const int number = int(QJsonValue::Double);
    const int flag = int(QJsonValue::Bool);
    const int text = int(QJsonValue::String);
    QTest::newRow("spin box changed")
        << QStringLiteral("fontSizeSpinBox") << QStringLiteral("17") << QVariant(17) << number;
    QTest::newRow("combo box changed")
        << QStringLiteral("displayContentComboBox") << QStringLiteral("2") << QVariant(2) << number;
    QTest::newRow("check box turned on")
        << QStringLiteral("chartModeCheckBox") << QStringLiteral("1") << QVariant(true) << flag;
    QTest::newRow("check box turned off")
        << QStringLiteral("memChartCheckBox") << QStringLiteral("0") << QVariant(false) << flag;
    // On by default, and OK pressed with nothing changed: the earlier store
    // gave these back off.
    for (const char *chart : { "cpuChartCheckBox", "memChartCheckBox", "netChartCheckBox" })
        QTest::newRow(qPrintable(QStringLiteral("%1 on, OK unchanged").arg(chart)))
            << QString::fromLatin1(chart) << QString() << QVariant(true) << flag;
    QTest::newRow("text changed") << QStringLiteral("cpuDiyWordLineEdit")
                                  << QStringLiteral("处理器=1")
                                  << QVariant(QStringLiteral("处理器=1")) << text;
    // The blank stands for an emptied field, as an empty string would mean no change. It is
    // trimmed away when it is typed in.
    QTest::newRow("text emptied") << QStringLiteral("memDiyWordLineEdit") << QStringLiteral(" ")
                                  << QVariant(QString()) << text;
    // Qt reads eight hex digits as alpha, red, green, blue, so 80 is the alpha and 12, 34, 56 are
    // the colour.
    QTest::newRow("colour with alpha")
        << QStringLiteral("cpuWorkWidget") << QStringLiteral("#80123456")
        << QVariant(QColor(0x12, 0x34, 0x56, 0x80)) << text;
    QTest::newRow("colour unchanged")
        << QStringLiteral("netUpWidget") << QString() << QVariant() << text;
}

// Through the plug-in's own dialog: OK writes every setting, the host keeps
// it, and a new host on the same store (the next run) gives it back.
void TestPreviewLive::dialogOkSurvivesRestart()
{
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(QVariant, expected);
    QFETCH(int, storedType);

    // The plug-in keeps its settings in the host's store, as in a run.
    PreviewHost::detachDockSettings();
    QVERIFY(startHost({}, Dock::Bottom));
    host->plugin()->invokedMenuItem(itemKey, QStringLiteral("setting"), false);
    auto *dialog = item()->findChild<QDialog *>();
    QVERIFY(dialog);
    // Each editor's object name is also its key in the store, so one column serves both lookups.
    QWidget *editor = dialog->findChild<QWidget *>(key);
    QVERIFY2(editor, qPrintable(key));
    QVariant shownBefore;
    if (auto *spin = qobject_cast<QSpinBox *>(editor)) {
        shownBefore = spin->value();
        if (!typed.isEmpty())
            spin->setValue(typed.toInt());
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        shownBefore = combo->currentIndex();
        if (!typed.isEmpty())
            combo->setCurrentIndex(typed.toInt());
    } else if (auto *check = qobject_cast<QCheckBox *>(editor)) {
        shownBefore = check->isChecked();
        if (!typed.isEmpty())
            check->setChecked(typed == QLatin1String("1"));
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        shownBefore = line->text();
        if (!typed.isEmpty())
            line->setText(typed.trimmed());
    } else {
        // Any other kind of editor is taken for a colour button, which carries its colour in the
        // Window role of its palette.
        shownBefore = editor->palette().color(QPalette::Window);
        if (!typed.isEmpty()) {
            // As the colour button leaves it.
            QPalette palette = editor->palette();
            palette.setBrush(QPalette::Window, QColor(typed));
            editor->setPalette(palette);
        }
    }
    // Resolved before OK is pressed, so the value after the restart is compared with the one first
    // shown.
    if (!expected.isValid())
        expected = shownBefore;
    dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();

    // Quit: the plug-in and the host go, the store file stays.
    host.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QFile file(dir->filePath(QStringLiteral("dock.conf")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject stored
        = QJsonDocument::fromJson(file.readAll()).object().value(itemKey).toObject();
    // A key that is absent has the type Undefined, so this also fails when the setting was not
    // stored at all.
    QCOMPARE(int(stored.value(key).type()), storedType);
    // Every setting went in, each in its own kind.
    QVERIFY2(stored.size() >= 39, qPrintable(QString::number(stored.size())));
    // Checked in every row, whichever setting it edits, because OK writes them all. A flag stored
    // as 0 or 1 would fail here.
    for (const char *check :
         { "chartModeCheckBox", "cpuChartCheckBox", "memChartCheckBox", "netChartCheckBox" })
        QVERIFY2(stored.value(QLatin1String(check)).isBool(), check);

    // Start again.
    PreviewHost::detachDockSettings();
    QVERIFY(startHost({}, Dock::Bottom));
    host->plugin()->invokedMenuItem(itemKey, QStringLiteral("setting"), false);
    // The earlier dialog and editor went with the first host, so both pointers are looked up
    // again.
    dialog = item()->findChild<QDialog *>();
    QVERIFY(dialog);
    editor = dialog->findChild<QWidget *>(key);
    QVERIFY(editor);
    if (auto *spin = qobject_cast<QSpinBox *>(editor))
        QCOMPARE(QVariant(spin->value()), expected);
    else if (auto *combo = qobject_cast<QComboBox *>(editor))
        QCOMPARE(QVariant(combo->currentIndex()), expected);
    else if (auto *check = qobject_cast<QCheckBox *>(editor))
        QCOMPARE(QVariant(check->isChecked()), expected);
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        QCOMPARE(QVariant(line->text()), expected);
    else
        QCOMPARE(editor->palette().color(QPalette::Window), expected.value<QColor>());
    dialog->close();
}

// Provides main() with the application object the widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(TestPreviewLive)
#include "tst_previewlive.moc"
