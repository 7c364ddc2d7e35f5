// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The preview host driving a stand-in plug-in in-process: the position it
// publishes, the strip, the tooltip, both menus, the theme, screenshots and
// unloading. The stand-in records in the host's store what it was asked.
#include "dockkey.h"
#include "dockstrip.h"
#include "itemslot.h"
#include "pluginsiteminterface.h"
#include "previewhost.h"
#include "proctrace.h"
#include "striphandle.h"
#include "tooltippopup.h"
#include "tracerecorder.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using Dtk::Gui::DGuiApplicationHelper;

// Collects every warning (and worse) while it lives; debug and info
// messages go on to the usual handler.
class WarningCatcher
{
public:
    // The handler is a plain function pointer and cannot carry an object, so it finds the catcher
    // through the static current. That is set before the handler is installed, because a message
    // may arrive as soon as it is.
    WarningCatcher()
    {
        current = this;
        previous = qInstallMessageHandler(&WarningCatcher::handle);
    }
    // Undoes the constructor in reverse: the old handler is back in place before current becomes
    // null, since handle() dereferences current without a test.
    ~WarningCatcher()
    {
        qInstallMessageHandler(previous);
        current = nullptr;
    }
    QStringList seen;

private:
    // Warnings are kept out of the test log altogether, so whoever checks seen has to print it, as
    // theme() does by joining the texts into its failure message.
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtDebugMsg || type == QtInfoMsg)
            current->previous(type, context, text);
        else
            current->seen.append(text);
    }
    // One pointer for the whole program, so only one catcher may live at a time. A second one has
    // to be made after the first is gone.
    static WarningCatcher *current;
    QtMessageHandler previous = nullptr;
};
WarningCatcher *WarningCatcher::current = nullptr;

class TestPreviewHost : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init() before and cleanup() after each test function, and for data-driven ones
    // around each row, so every row gets its own folder and host.
    void init();
    void cleanup();

    void positionPublishedBeforeInit_data();
    void positionPublishedBeforeInit();
    void movingTheStrip();
    void draggingTheHandle();
    void enableSwitch();
    void switchRefusedWhenNotAllowed();
    void itemUpdateRelayouts();
    void itemUpdateRedrawsOnlyTheItem_data();
    void itemUpdateRedrawsOnlyTheItem();
    void tooltipBesideItem_data();
    void tooltipBesideItem();
    void hoverShowsTooltip();
    void tooltipGoesWithItem();
    void itemMenuFromPlugin();
    void checkableItemMenu();
    void unusableItemMenu();
    void rightClickOpensMenus();
    void handleFromKeyboard_data();
    void handleFromKeyboard();
    void theme_data();
    void theme();
    void choicesKeptForNextRun();
    void snapshot();
    void recordsOneSnapshotPerTick();
    void runValuesStayOutOfTheStore();
    void unloadingDeletesWidgetsFirst();
    void refusesOtherPlugins();
    void detachesDockSettings();

private:
    // Returns null after printing the reason when the plug-in does not load. Tests wrap the call
    // in QVERIFY, so that they stop there and do not go on with a host that was not started.
    PreviewHost *startHost(Dock::Position position = Dock::Bottom,
                           const QVariantMap &presets = QVariantMap());
    QVariant recorded(const QString &key) const;
    // Looks the slot up in the current host on each call, so a pointer from it should not be kept
    // across host.reset(). It needs a live host.
    ItemSlot *fakeSlot() const { return host->strip()->findSlot(QStringLiteral("fake")); }
    QAction *hostAction(QMenu *menu, const QString &name) const;
    // Runs action while the next popup menu is open, then closes it; returns
    // the texts of that menu's actions.
    QStringList whileMenuOpen(const std::function<void()> &open,
                              const std::function<void(QMenu *)> &choose);

    // Declared before host, so that the host is destroyed first and its store file still has its
    // folder at that time. cleanup() keeps the same order by hand.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<PreviewHost> host;
};

void TestPreviewHost::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    // The palette type belongs to the application, not to a host, so a theme chosen by one test
    // would still hold in the next. UnknownType means that no theme is forced and the system's is
    // followed.
    DGuiApplicationHelper::instance()->setPaletteType(DGuiApplicationHelper::UnknownType);
}

void TestPreviewHost::cleanup()
{
    host.reset();
    // No event loop runs between tests, so objects handed to deleteLater() would live on into the
    // next one. Asking for this event type explicitly deletes them now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Setting an invalid QVariant removes a dynamic property. Without this, the next test could
    // read the position published here and pass without its own host having published one.
    qApp->setProperty("Position", QVariant());
    dir.reset();
}

// The order matters: the presets are written after the plug-in has loaded but before start(), so
// that whatever the plug-in reads from its group once started finds them there.
PreviewHost *TestPreviewHost::startHost(Dock::Position position, const QVariantMap &presets)
{
    // The path is the same throughout one test, so a later host in that test opens the same store.
    // Assigning to host builds the new object before deleting the old, so a test that starts a
    // second host calls host.reset() first.
    host = std::make_unique<PreviewHost>(dir->filePath(QStringLiteral("dock.conf")));
    QString error;
    if (!host->load(QStringLiteral(FAKE_PLUGIN), &error)) {
        // The message goes through "%s" because a path in it may contain a percent sign, which
        // would otherwise be taken as a format.
        qWarning("%s", qPrintable(error));
        return nullptr;
    }
    for (auto it = presets.cbegin(); it != presets.cend(); ++it)
        host->store().save(QStringLiteral("fake"), it.key(), it.value());
    host->start(position);
    return host.get();
}

// Gives an invalid QVariant when the key is not in the store. That is how a test tells "the
// plug-in was not asked" from a recorded false or 0.
QVariant TestPreviewHost::recorded(const QString &key) const
{
    return host->store().value(QStringLiteral("fake"), key, QVariant());
}

// findChild() searches recursively, so actions inside submenus such as those for position and
// theme are found too. It goes by object name, not by text, and gives null when there is none,
// which callers do not check.
QAction *TestPreviewHost::hostAction(QMenu *menu, const QString &name) const
{
    return menu->findChild<QAction *>(name);
}

// Opening a menu blocks in an event loop of its own, so nothing after open() could act on the
// menu. The timer is therefore started first and fires inside that loop. open() has to block until
// the menu closes: if it returned earlier, seen would still be false and the call would count as
// no menu.
QStringList TestPreviewHost::whileMenuOpen(const std::function<void()> &open,
                                           const std::function<void(QMenu *)> &choose)
{
    QStringList texts;
    bool seen = false;
    QTimer::singleShot(100, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // Leaves without touching anything captured. When open() showed no menu, the timer is
        // still pending and may fire after this function has returned and its locals are gone.
        if (!menu)
            return;
        seen = true;
        // The texts are read before choose() runs, since triggering an action may change them.
        // Only the top level is listed: a submenu appears as its title, not as its entries.
        const QList<QAction *> actions = menu->actions();
        for (const QAction *action : actions)
            texts << action->text();
        choose(menu);
        // Triggering an action from code does not close the menu. Closing it ends the menu's event
        // loop, which lets open() return.
        menu->close();
    });
    open();
    // An empty list could also mean a menu without entries, so a missing menu gets a text of its
    // own. It shows up in failed comparisons, and handleFromKeyboard() looks for it.
    if (!seen)
        texts << QStringLiteral("<no menu was shown>");
    return texts;
}

// One row for each edge of the screen. tooltipBesideItem_data() uses the same rows, so a change
// here changes that test as well.
void TestPreviewHost::positionPublishedBeforeInit_data()
{
    QTest::addColumn<Dock::Position>("position");
    QTest::newRow("top") << Dock::Top;
    QTest::newRow("right") << Dock::Right;
    QTest::newRow("bottom") << Dock::Bottom;
    QTest::newRow("left") << Dock::Left;
}

void TestPreviewHost::positionPublishedBeforeInit()
{
    QFETCH(Dock::Position, position);

    QVERIFY(startHost(position));
    // The plug-in stored the position it saw for itself. Had the host set the property only after
    // initialising it, this value would not match the row's, although the property checked next
    // would.
    QCOMPARE(recorded(QStringLiteral("seenPosition")).toInt(), int(position));
    QCOMPARE(qApp->property("Position").value<Dock::Position>(), position);
    QVERIFY(host->isItemShown(QStringLiteral("fake")));
    const QRect strip = host->strip()->geometry();
    if (Dock::isHorizontal(position))
        QCOMPARE(strip.height(), host->strip()->thickness());
    else
        QCOMPARE(strip.width(), host->strip()->thickness());
    // The slot's corner is first mapped into the strip and then moved by the strip's place on the
    // screen, as geometry() of a window is in screen coordinates. For example, a slot at (20, 0)
    // in a strip at (600, 1040) becomes (620, 1040).
    QVERIFY(strip.contains(QRect(fakeSlot()->mapTo(host->strip(), QPoint(0, 0)), fakeSlot()->size())
                               .translated(strip.topLeft())));
}

void TestPreviewHost::movingTheStrip()
{
    QVERIFY(startHost(Dock::Bottom));
    const QRect available = host->strip()->screen()->availableGeometry();

    std::unique_ptr<QMenu> menu = host->createHostMenu();
    // The check marks are examined on a menu built after the state they show, so the menu is
    // created again after the move instead of being reused.
    QVERIFY(hostAction(menu.get(), QStringLiteral("position-bottom"))->isChecked());
    hostAction(menu.get(), QStringLiteral("position-left"))->trigger();
    QCOMPARE(qApp->property("Position").value<Dock::Position>(), Dock::Left);
    QCOMPARE(recorded(QStringLiteral("positionChanged")).toInt(), int(Dock::Left));
    QCOMPARE(recorded(QStringLiteral("positionChanges")).toInt(), 1);
    QCOMPARE(host->strip()->width(), host->strip()->thickness());
    QCOMPARE(host->strip()->x(), available.left());

    // Moving to where it is already tells the plug-in nothing.
    menu = host->createHostMenu();
    QVERIFY(hostAction(menu.get(), QStringLiteral("position-left"))->isChecked());
    hostAction(menu.get(), QStringLiteral("position-left"))->trigger();
    QCOMPARE(recorded(QStringLiteral("positionChanges")).toInt(), 1);

    // A direct call has to notify the plug-in and place the strip just as the menu action does, so
    // the same values are checked again.
    host->setPosition(Dock::Top);
    QCOMPARE(recorded(QStringLiteral("positionChanged")).toInt(), int(Dock::Top));
    QCOMPARE(recorded(QStringLiteral("positionChanges")).toInt(), 2);
    QCOMPARE(host->strip()->height(), host->strip()->thickness());
    QCOMPARE(host->strip()->y(), available.top());
}

void TestPreviewHost::draggingTheHandle()
{
    QVERIFY(startHost(Dock::Bottom));
    DockStrip *strip = host->strip();
    const QRect screen = strip->screen()->geometry();
    const QPoint handle = strip->handleRect().center();
    // Three pixels inside the right edge at half the screen's height, which is far nearer to that
    // edge than to the others. On a screen 1920 wide starting at 0, right() is 1919 and the
    // target's x is 1916.
    const QPoint target(screen.right() - 3, screen.center().y());

    QMouseEvent press(QEvent::MouseButtonPress, handle, strip->mapToGlobal(handle), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &press);
    // For a move, Qt reports no button as the cause but the left one as held down; the release
    // below is the reverse, with the left button as the cause and none held.
    QMouseEvent move(QEvent::MouseMove, strip->mapFromGlobal(target), target, Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &move);
    // The local point is worked out again here rather than taken from the move event, so it is
    // right even if the strip changed its place during the drag.
    QMouseEvent release(QEvent::MouseButtonRelease, strip->mapFromGlobal(target), target,
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &release);

    QCOMPARE(host->position(), Dock::Right);
    QCOMPARE(recorded(QStringLiteral("positionChanged")).toInt(), int(Dock::Right));
    QCOMPARE(qApp->property("Position").value<Dock::Position>(), Dock::Right);
}

void TestPreviewHost::enableSwitch()
{
    QVERIFY(startHost());
    const int shownWidth = host->strip()->width();

    std::unique_ptr<QMenu> menu = host->createHostMenu();
    QAction *enabled = hostAction(menu.get(), QStringLiteral("plugin-enabled"));
    QVERIFY(enabled->isEnabled());
    QVERIFY(enabled->isChecked());
    enabled->trigger();
    QVERIFY(!host->isItemShown(QStringLiteral("fake")));
    QCOMPARE(recorded(QStringLiteral("enable")).toBool(), false);
    // The hidden item gives back its own width and one padding. A strip of 100 with a slot of 30
    // and a padding of 5 would shrink to 65. The slot object outlives the switch, so its width can
    // still be read.
    QCOMPARE(host->strip()->width(), shownWidth - fakeSlot()->width() - DockStrip::endPadding);

    menu = host->createHostMenu();
    enabled = hostAction(menu.get(), QStringLiteral("plugin-enabled"));
    QVERIFY(!enabled->isChecked());
    enabled->trigger();
    QVERIFY(host->isItemShown(QStringLiteral("fake")));
    QCOMPARE(recorded(QStringLiteral("enable")).toBool(), true);
    QCOMPARE(host->strip()->width(), shownWidth);
}

void TestPreviewHost::switchRefusedWhenNotAllowed()
{
    QVERIFY(startHost(Dock::Bottom, { { QStringLiteral("allowDisable"), false } }));
    std::unique_ptr<QMenu> menu = host->createHostMenu();
    QVERIFY(!hostAction(menu.get(), QStringLiteral("plugin-enabled"))->isEnabled());
    // Goes past the greyed-out menu entry: the host itself has to refuse as well. The missing
    // "enable" value below shows that the plug-in was not even told to change.
    host->switchPluginState();
    QVERIFY(host->isItemShown(QStringLiteral("fake")));
    QVERIFY(!recorded(QStringLiteral("enable")).isValid());
}

void TestPreviewHost::itemUpdateRelayouts()
{
    QVERIFY(startHost(Dock::Bottom,
                      { { QStringLiteral("growBy"), 4 }, { QStringLiteral("interval"), 50 } }));
    QSignalSpy updates(host.get(), &PreviewHost::itemUpdated);
    const int itemWidth = fakeSlot()->itemWidget()->width();
    // Everything in the strip's width that is not the item: handle, paddings and the like. It must
    // stay the same while the item grows, so the strip grows by exactly as much as the item does.
    const int rest = host->strip()->width() - itemWidth;
    QTRY_VERIFY(updates.count() >= 2);

    // Two updates of 4 pixels each make 8. The comparison is not exact because further updates may
    // have come in before the wait ended.
    QVERIFY(fakeSlot()->itemWidget()->width() >= itemWidth + 8);
    QCOMPARE(host->strip()->width() - fakeSlot()->itemWidget()->width(), rest);
    const QRect available = host->strip()->screen()->availableGeometry();
    // The strip has to be placed anew for its new size, not just resized, so its whole geometry is
    // compared with what placement() gives for that size.
    QCOMPARE(host->strip()->geometry(),
             DockStrip::placement(available, Dock::Bottom, host->strip()->size()));
}

namespace {

// Paint events of the strip that reach beyond one rectangle.
class PaintWatch : public QObject
{
public:
    // The rectangle is in the coordinates of the watched widget, because that is what the region
    // of a paint event uses.
    explicit PaintWatch(const QRect &allowed)
        : allowed(allowed)
    { }

    int paints = 0;
    QRegion beyond;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            // Keeps what is left of each painted region after the allowed rectangle is cut out,
            // added up over all paints. With x from 10 to 39 allowed, painting a row from 0 to 99
            // leaves two pieces, 0 to 9 and 40 to 99.
            beyond += static_cast<QPaintEvent *>(event)->region() - QRegion(allowed);
        }
        // False lets the event go on to the strip, which still has to paint itself.
        return false;
    }

private:
    QRect allowed;
};

} // namespace

void TestPreviewHost::itemUpdateRedrawsOnlyTheItem_data()
{
    QTest::addColumn<int>("growBy");
    QTest::newRow("same size") << 0;
    QTest::newRow("growing") << 2;
}

void TestPreviewHost::itemUpdateRedrawsOnlyTheItem()
{
    QFETCH(int, growBy);

    QVERIFY(
        startHost(Dock::Bottom,
                  { { QStringLiteral("growBy"), growBy }, { QStringLiteral("interval"), 30 } }));
    QTest::qWait(50); // the first frames, of the whole strip
    QWidget *item = fakeSlot()->itemWidget();
    // Measured once, before the updates being watched. That suits the row whose item keeps its
    // size; for the growing item the painted area is not checked.
    PaintWatch watch(QRect(item->mapTo(host->strip(), QPoint(0, 0)), item->size()));
    host->strip()->installEventFilter(&watch);
    // Both spies and the start width are taken with no event processing in between, so the two
    // counts and the width start from the same moment.
    QSignalSpy layouts(host->strip(), &DockStrip::laidOut);
    QSignalSpy updates(host.get(), &PreviewHost::itemUpdated);
    const int startWidth = item->width();
    QTRY_VERIFY(updates.count() >= 8);
    // A little longer than the 30 ms between updates, to give the repaint asked for by the last
    // one time to arrive. Painting comes later than the update that requests it.
    QTest::qWait(40);
    // The watch lives on this function's stack, so it is taken off the strip while both still
    // exist.
    host->strip()->removeEventFilter(&watch);

    if (growBy == 0) {
        // Nothing laid out again; only the item drawn, once per update at most.
        QCOMPARE(layouts.count(), 0);
        QVERIFY2(watch.paints > 0, "the item was not redrawn");
        // Qt may merge several update requests into one paint event, so fewer paints than updates
        // are fine, but more would mean needless drawing.
        QVERIFY2(watch.paints <= updates.count(), qPrintable(QString::number(watch.paints)));
        QVERIFY2(
            watch.beyond.isEmpty(),
            qPrintable(
                QStringLiteral("%1 rectangles beyond the item").arg(watch.beyond.rectCount())));
    } else {
        // A new size at every update: laid out at every update, at once.
        QVERIFY(layouts.count() >= updates.count());
        // Exact, as no events are processed between the last update counted and this line: 8
        // updates of 2 pixels make the item 16 wider. If layout were put off until later, the
        // width could lag behind the count.
        QCOMPARE(item->width(), startWidth + growBy * updates.count());
    }
}

void TestPreviewHost::tooltipBesideItem_data()
{
    positionPublishedBeforeInit_data();
}

void TestPreviewHost::tooltipBesideItem()
{
    QFETCH(Dock::Position, position);

    QVERIFY(startHost(position));
    QVERIFY(host->showTooltip(QStringLiteral("fake")));
    const TooltipPopup *popup = host->tooltip();
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->key(), QStringLiteral("fake"));
    QCOMPARE(popup->content()->size(), QSize(50, 16));
    // The tooltip widget is fetched from the plug-in once per showing. The second showing at the
    // end of this test must raise the count to exactly 2.
    QCOMPARE(recorded(QStringLiteral("tipsRequests")).toInt(), 1);

    const QRect strip = host->strip()->geometry();
    const QRect tip = popup->geometry();
    const QRect item(fakeSlot()->mapToGlobal(QPoint(0, 0)), fakeSlot()->size());
    QVERIFY(!tip.intersects(strip));
    switch (position) {
    case Dock::Bottom:
        // QRect's bottom() is the last row inside the rectangle, hence the extra 1. With a tooltip
        // ending at row 1030 and a strip starting at 1040, the rows 1031 to 1039 are free: 1040 -
        // 1030 - 1 = 9. The other edges are reckoned the same way.
        QCOMPARE(strip.top() - tip.bottom() - 1, TooltipPopup::gap);
        break;
    case Dock::Top:
        QCOMPARE(tip.top() - strip.bottom() - 1, TooltipPopup::gap);
        break;
    case Dock::Left:
        QCOMPARE(tip.left() - strip.right() - 1, TooltipPopup::gap);
        break;
    case Dock::Right:
        QCOMPARE(strip.left() - tip.right() - 1, TooltipPopup::gap);
        break;
    }
    if (Dock::isHorizontal(position))
        QVERIFY(qAbs(tip.center().x() - item.center().x()) <= 1);
    else
        QVERIFY(qAbs(tip.center().y() - item.center().y()) <= 1);

    // Asked for afresh on each showing, as the plug-in refreshes the text then.
    QVERIFY(host->showTooltip(QStringLiteral("fake")));
    QCOMPARE(recorded(QStringLiteral("tipsRequests")).toInt(), 2);
}

void TestPreviewHost::hoverShowsTooltip()
{
    QVERIFY(startHost());
    // Enter and leave events are sent by hand, so the test does not depend on where the real
    // pointer is.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(fakeSlot(), &enter);
    QVERIFY(!host->tooltip()->isVisible()); // not before the hover delay
    QTRY_VERIFY(host->tooltip()->isVisible());
    QCOMPARE(host->tooltip()->key(), QStringLiteral("fake"));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(fakeSlot(), &leave);
    // Checked without waiting: leaving hides the tooltip at once, while showing it goes through
    // the delay.
    QVERIFY(!host->tooltip()->isVisible());

    // Leaving before the delay is over shows nothing.
    QApplication::sendEvent(fakeSlot(), &enter);
    QApplication::sendEvent(fakeSlot(), &leave);
    // Twice the delay, so that a timer which the leave event failed to stop would have run out and
    // shown the tooltip by now.
    QTest::qWait(PreviewHost::hoverDelayMs * 2);
    QVERIFY(!host->tooltip()->isVisible());
}

void TestPreviewHost::tooltipGoesWithItem()
{
    QVERIFY(startHost());
    QVERIFY(host->showTooltip(QStringLiteral("fake")));
    // Hiding the item must take its open tooltip along. After that showTooltip() has to return
    // false, both for an item that is hidden and for a key that no item has.
    host->switchPluginState();
    QVERIFY(!host->tooltip()->isVisible());
    QVERIFY(!host->showTooltip(QStringLiteral("fake")));
    QVERIFY(!host->showTooltip(QStringLiteral("other")));
}

void TestPreviewHost::itemMenuFromPlugin()
{
    QVERIFY(startHost());
    std::unique_ptr<QMenu> menu = host->createItemMenu(QStringLiteral("fake"));
    QVERIFY(menu);
    const QList<QAction *> actions = menu->actions();
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions[0]->text(), QStringLiteral("First"));
    QVERIFY(actions[0]->isEnabled());
    // A text outside ASCII, to show that the menu description passes from the plug-in to the
    // action without damage to its encoding.
    QCOMPARE(actions[1]->text(), QStringLiteral("第二"));
    QVERIFY(!actions[1]->isEnabled());
    QVERIFY(!actions[0]->isCheckable());

    actions[0]->trigger();
    QCOMPARE(recorded(QStringLiteral("invoked")).toString(),
             QStringLiteral("fake/first/unchecked"));
}

void TestPreviewHost::checkableItemMenu()
{
    const QString json = QStringLiteral(
        "{\"checkableMenu\":true,\"singleCheck\":true,\"items\":["
        "{\"itemId\":\"a\",\"itemText\":\"A\",\"isActive\":true,\"checked\":true},"
        "{\"itemId\":\"b\",\"itemText\":\"B\",\"isActive\":true,\"checked\":false}]}");
    QVERIFY(startHost(Dock::Bottom, { { QStringLiteral("menu"), json } }));
    std::unique_ptr<QMenu> menu = host->createItemMenu(QStringLiteral("fake"));
    QVERIFY(menu);
    const QList<QAction *> actions = menu->actions();
    QCOMPARE(actions.size(), 2);
    QVERIFY(actions[0]->isChecked());
    // Choosing B checks it, which is the state reported to the plug-in. With singleCheck the
    // entries exclude each other, so A loses its mark in this same menu, without the menu being
    // built again.
    actions[1]->trigger();
    QCOMPARE(recorded(QStringLiteral("invoked")).toString(), QStringLiteral("fake/b/checked"));
    QVERIFY(!actions[0]->isChecked());
}

void TestPreviewHost::unusableItemMenu()
{
    QVERIFY(startHost(Dock::Bottom, { { QStringLiteral("menu"), QStringLiteral("not a menu") } }));
    // A description that cannot be used gives a null pointer and not an empty menu, so callers
    // have to test the result before showing it.
    QVERIFY(!host->createItemMenu(QStringLiteral("fake")));
    host->store().save(QStringLiteral("fake"), QStringLiteral("menu"), QString());
    QVERIFY(!host->createItemMenu(QStringLiteral("fake")));
}

void TestPreviewHost::rightClickOpensMenus()
{
    QVERIFY(startHost());
    host->strip()->show();

    // On the item: the plug-in's menu; choosing an entry reports it.
    ItemSlot *slot = fakeSlot();
    const QPoint onItem = slot->rect().center();
    const QStringList itemTexts = whileMenuOpen(
        [&] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, onItem, slot->mapToGlobal(onItem));
            QApplication::sendEvent(slot, &event);
        },
        [](QMenu *menu) { menu->actions().constFirst()->trigger(); });
    QCOMPARE(itemTexts, (QStringList { QStringLiteral("First"), QStringLiteral("第二") }));
    QCOMPARE(recorded(QStringLiteral("invoked")).toString(),
             QStringLiteral("fake/first/unchecked"));

    // Beside the items: the host's own menu.
    DockStrip *strip = host->strip();
    // Half the end padding in from the left edge, at mid-height: a point on the strip itself and
    // not on a slot, so the strip handles the click.
    const QPoint beside(DockStrip::endPadding / 2, strip->height() / 2);
    QStringList hostNames;
    whileMenuOpen(
        [&] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, beside, strip->mapToGlobal(beside));
            QApplication::sendEvent(strip, &event);
        },
        [&](QMenu *menu) {
            // The position and theme actions sit in submenus, so the names are collected
            // recursively here instead of using the top-level texts that whileMenuOpen() returns.
            for (const QAction *action : menu->findChildren<QAction *>())
                hostNames << action->objectName();
        });
    QVERIFY2(hostNames.contains(QStringLiteral("plugin-enabled")), qPrintable(hostNames.join(' ')));
    QVERIFY(hostNames.contains(QStringLiteral("position-top")));
    QVERIFY(hostNames.contains(QStringLiteral("theme-dark")));

    // A click on the handle opens it too.
    const QPoint handle = strip->handleRect().center();
    const QStringList handleTexts = whileMenuOpen(
        [&] { QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, handle); }, [](QMenu *) {});
    QVERIFY2(handleTexts.contains(QStringLiteral("Quit")), qPrintable(handleTexts.join(' ')));
}

void TestPreviewHost::handleFromKeyboard_data()
{
    // Keys and modifiers travel as plain ints, which test data can hold without registering a
    // type, and are cast back where the key is clicked.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");

    QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier) << true;
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true;
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    // The keypad's Enter arrives with KeypadModifier set, so a handle that insisted on no
    // modifiers at all would miss it.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
    // From here on the rows must not open the menu. They guard against a handle that looks at the
    // key but ignores the modifiers, or that reacts to just any key.
    QTest::newRow("F10 alone") << int(Qt::Key_F10) << int(Qt::NoModifier) << false;
    QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
    QTest::newRow("a letter") << int(Qt::Key_M) << int(Qt::NoModifier) << false;
}

void TestPreviewHost::handleFromKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, opens);

    QVERIFY(startHost());
    host->strip()->show();
    // Keyboard focus can only be given in a window that is on screen. Activation is also left to
    // the window system and takes effect later, so hasFocus() is polled below instead of being
    // checked once.
    QVERIFY(QTest::qWaitForWindowExposed(host->strip()));
    auto *handle = host->strip()->findChild<StripHandle *>(QStringLiteral("handle"));
    QVERIFY(handle);
    // A named button that Tab reaches.
    QVERIFY(!handle->accessibleName().isEmpty());
    QVERIFY(handle->focusPolicy() & Qt::TabFocus);
    host->strip()->activateWindow();
    handle->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(handle->hasFocus());

    QSignalSpy requests(host->strip(), &DockStrip::hostMenuRequested);
    QStringList opened;
    const QStringList texts = whileMenuOpen(
        [&] { QTest::keyClick(handle, Qt::Key(key), Qt::KeyboardModifiers(modifiers)); },
        [&](QMenu *menu) {
            // Through it the plug-in's own menu is reached without a mouse.
            if (QMenu *items = menu->findChild<QMenu *>(QStringLiteral("item-menu-fake"))) {
                for (const QAction *action : items->actions())
                    opened << action->text();
                items->actions().constFirst()->trigger();
            }
        });
    QCOMPARE(requests.size(), opens ? 1 : 0);
    QCOMPARE(texts.contains(QStringLiteral("<no menu was shown>")), !opens);
    // The remaining checks read the request's position and the entries of the submenu, and neither
    // exists when the key opened nothing.
    if (!opens)
        return;
    // At the handle.
    const QRect onScreen(handle->mapToGlobal(QPoint(0, 0)), handle->size());
    // A key press has no pointer position, so the strip has to supply one itself. This reads the
    // first argument of the first request and expects a global point within the handle.
    QVERIFY(onScreen.contains(requests.first().first().toPoint()));
    QCOMPARE(opened, (QStringList { QStringLiteral("First"), QStringLiteral("第二") }));
    QCOMPARE(recorded(QStringLiteral("invoked")).toString(),
             QStringLiteral("fake/first/unchecked"));
}

void TestPreviewHost::theme_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("type");
    QTest::newRow("dark") << QStringLiteral("theme-dark") << int(DGuiApplicationHelper::DarkType);
    QTest::newRow("light") << QStringLiteral("theme-light")
                           << int(DGuiApplicationHelper::LightType);
}

void TestPreviewHost::theme()
{
    QFETCH(QString, action);
    QFETCH(int, type);

    QDialog beforeStart;
    // A widget takes on the application's palette and style when it is polished, which normally
    // happens on first showing. Doing it here gives the palette in force before any host exists,
    // for comparison at the end.
    beforeStart.ensurePolished();
    const QPalette systemPalette = beforeStart.palette();
    QVERIFY(startHost());
    // Every switch, and following the system again below, without a warning:
    // DTK warns about palettes it is handed the wrong way, once per switch.
    auto warnings = std::make_unique<WarningCatcher>();
    // Start from the other theme, so that the switch has to change something.
    host->setTheme(type == DGuiApplicationHelper::DarkType ? DGuiApplicationHelper::LightType
                                                           : DGuiApplicationHelper::DarkType);
    // This menu is created before the switch and kept on purpose: further down its palette and its
    // drawing are checked, so an existing menu has to follow the change too.
    std::unique_ptr<QMenu> menu = host->createHostMenu();
    hostAction(menu.get(), action)->trigger();
    // Palette changes may be delivered through the event queue, so they are worked off, with any
    // warnings they cause, before the list is checked.
    QCoreApplication::processEvents();
    QVERIFY2(warnings->seen.isEmpty(), qPrintable(warnings->seen.join(QLatin1Char('\n'))));
    // Ends this catcher before the next one is made, since both would use the same static pointer.
    // Until then, warnings go to the usual handler again.
    warnings.reset();
    QCOMPARE(int(DGuiApplicationHelper::instance()->themeType()), type);
    QVERIFY(hostAction(host->createHostMenu().get(), action)->isChecked());

    const bool dark = type == DGuiApplicationHelper::DarkType;
    const QImage strip = host->strip()->grab().toImage();
    // A pixel just inside the left edge, to hit bare background. The limits leave greys from 100
    // to 160 as a failure in both themes, so a half-applied palette does not pass as either.
    const int stripGrey = qGray(strip.pixel(1, strip.height() / 2));
    QVERIFY2(dark ? stripGrey < 100 : stripGrey > 160, qPrintable(QString::number(stripGrey)));

    // The tooltip widget paints in the bright-text colour it is given: it must
    // stand out from the popup's background in either theme.
    QVERIFY(host->showTooltip(QStringLiteral("fake")));
    const QImage tip = host->tooltip()->grab().toImage();
    const QRect content(host->tooltip()->content()->pos(), host->tooltip()->content()->size());
    const int background = qGray(tip.pixel(2, 2));
    const int text = qGray(tip.pixel(content.center()));
    QVERIFY2(dark ? background < 100 : background > 160, qPrintable(QString::number(background)));
    QVERIFY2(qAbs(text - background) > 150,
             qPrintable(QStringLiteral("%1 on %2").arg(text).arg(background)));

    // Menus and dialogs, the host's and the plug-in's, take the palette Qt
    // gives every widget: it is the theme's, text standing out on it.
    QDialog dialog;
    dialog.ensurePolished(); // as it is when shown
    const QPalette palette = dialog.palette();
    const int window = qGray(palette.color(QPalette::Window).rgb());
    QVERIFY2(dark ? window < 100 : window > 160, qPrintable(QString::number(window)));
    QVERIFY(qAbs(qGray(palette.color(QPalette::WindowText).rgb()) - window) > 120);
    QVERIFY(qAbs(qGray(palette.color(QPalette::Text).rgb())
                 - qGray(palette.color(QPalette::Base).rgb()))
            > 120);
    QCOMPARE(menu->palette().color(QPalette::Window), palette.color(QPalette::Window));
    const QImage drawnMenu = menu->grab().toImage();
    QVERIFY2(dark == (qGray(drawnMenu.pixel(drawnMenu.width() / 2, drawnMenu.height() - 2)) < 100),
             qPrintable(QString::number(qGray(drawnMenu.pixel(drawnMenu.width() / 2, 1)))));

    // Following the system again gives back the palette Qt started with.
    warnings = std::make_unique<WarningCatcher>();
    // The temporary menu lives until the end of this statement, which is long enough to trigger
    // the action. The action itself goes with the menu, so it must not be kept.
    hostAction(host->createHostMenu().get(), QStringLiteral("theme-system"))->trigger();
    QCoreApplication::processEvents();
    QDialog followingSystem;
    followingSystem.ensurePolished();
    QCOMPARE(followingSystem.palette(), systemPalette);
    QVERIFY2(warnings->seen.isEmpty(), qPrintable(warnings->seen.join(QLatin1Char('\n'))));
}

void TestPreviewHost::choicesKeptForNextRun()
{
    QVERIFY(startHost(Dock::Bottom));
    // Told for this run only: nothing is kept.
    host->setTheme(DGuiApplicationHelper::LightType);
    // The stored...() functions return their argument when nothing is kept. Each fallback here
    // differs from the value in use, UnknownType against Light and Top against Bottom, so getting
    // it back proves that neither setTheme() nor start() stored anything.
    QCOMPARE(host->storedTheme(DGuiApplicationHelper::UnknownType),
             DGuiApplicationHelper::UnknownType);
    QCOMPARE(host->storedPosition(Dock::Top), Dock::Top);

    std::unique_ptr<QMenu> menu = host->createHostMenu();
    hostAction(menu.get(), QStringLiteral("position-right"))->trigger();
    hostAction(menu.get(), QStringLiteral("theme-dark"))->trigger();
    // The first host is gone before the second is built, so the second can only know the choices
    // from the store file.
    host.reset();

    // A new host on the same store: the choices, and the plug-in's values
    // beside them, untouched by each other.
    host = std::make_unique<PreviewHost>(dir->filePath(QStringLiteral("dock.conf")));
    // The second host is neither loaded nor started: reading the kept choices needs only the
    // store, so they can be looked up before start() is given a position.
    QCOMPARE(host->storedPosition(Dock::Bottom), Dock::Right);
    QCOMPARE(host->storedTheme(DGuiApplicationHelper::UnknownType),
             DGuiApplicationHelper::DarkType);
    QCOMPARE(recorded(QStringLiteral("positionChanged")).toInt(), int(Dock::Right));
    // The host keeps its own choices in a group apart from the plug-in's. A "position" key
    // appearing under the plug-in would mean that the two had been mixed.
    QVERIFY(!recorded(QStringLiteral("position")).isValid());

    // Dragging the strip to another edge is kept as well; a value this
    // version cannot read gives way to the fallback.
    host.reset();
    QVERIFY(startHost(Dock::Bottom));
    // Emits what the strip sends after a drag to another edge. Unlike setTheme() called directly
    // above, this is a choice by the user and so has to be stored.
    emit host->strip()->moveRequested(Dock::Top);
    QCOMPARE(host->storedPosition(Dock::Bottom), Dock::Top);
    // A word that names no edge and a number that is no theme. Each is then read with a fallback
    // that differs from the earlier choice, so an old value showing through would be noticed.
    host->store().save(PreviewHost::ownGroup, QStringLiteral("position"), QStringLiteral("middle"));
    host->store().save(PreviewHost::ownGroup, QStringLiteral("theme"), 7);
    QCOMPARE(host->storedPosition(Dock::Left), Dock::Left);
    QCOMPARE(host->storedTheme(DGuiApplicationHelper::LightType), DGuiApplicationHelper::LightType);
}

void TestPreviewHost::snapshot()
{
    QVERIFY(
        startHost(Dock::Bottom, { { QStringLiteral("itemColour"), QStringLiteral("#c00000") } }));

    PreviewHost::Snapshot shot = host->snapshot();
    QCOMPARE(shot.image.size(), host->strip()->size());
    QCOMPARE(shot.strip, QRect(QPoint(0, 0), host->strip()->size()));
    QCOMPARE(shot.items.size(), 1);
    QCOMPARE(shot.items[0].first, QStringLiteral("fake"));
    const QRect item = shot.items[0].second;
    QCOMPARE(item.size(), QSize(30, 20));
    // Two opposite corners in the item's colour and a pixel diagonally outside in another one:
    // together they catch a reported rectangle that is shifted or larger than the item.
    QCOMPARE(shot.image.pixelColor(item.topLeft()), QColor(0xc0, 0, 0));
    QCOMPARE(shot.image.pixelColor(item.bottomRight()), QColor(0xc0, 0, 0));
    QVERIFY(shot.image.pixelColor(item.topLeft() - QPoint(1, 1)) != QColor(0xc0, 0, 0));
    QVERIFY(shot.tooltip.isEmpty());

    QVERIFY(host->showTooltip(QStringLiteral("fake")));
    shot = host->snapshot();
    // With a tooltip open, the picture covers the smallest rectangle around both windows, so the
    // strip no longer needs to start at (0, 0) in it. The rectangles in the snapshot are relative
    // to the picture.
    QCOMPARE(shot.image.size(), (host->strip()->geometry() | host->tooltip()->geometry()).size());
    QVERIFY(!shot.tooltip.intersects(shot.strip));
    QCOMPARE(shot.tooltipContent.size(), QSize(50, 16));
    QVERIFY(shot.tooltip.contains(shot.tooltipContent));
    const QColor text = host->tooltip()->palette().brightText().color();
    QCOMPARE(shot.image.pixelColor(shot.tooltipContent.center()), text);
    QCOMPARE(shot.image.pixelColor(shot.items[0].second.center()), QColor(0xc0, 0, 0));
    // Between the tooltip and the strip the picture is see-through.
    QCOMPARE(shot.image.pixelColor(shot.tooltip.center().x(), shot.strip.top() - 1).alpha(), 0);

    host->switchPluginState();
    shot = host->snapshot();
    QVERIFY(shot.items.isEmpty());
    QCOMPARE(shot.hiddenItems, QStringList { QStringLiteral("fake") });
}

void TestPreviewHost::recordsOneSnapshotPerTick()
{
    // A /proc whose files say which tick they were written for.
    QTemporaryDir source;
    QVERIFY(source.isValid() && QDir(source.path()).mkdir(QStringLiteral("net")));
    int tick = 0;
    // Text and length both depend on the tick: at tick 2 the line is followed by 200 bytes of
    // value 2, at tick 0 by none. A file left over from another tick or copied in part therefore
    // cannot compare equal.
    const auto content = [](const QString &name, int tick) {
        return QStringLiteral("%1 at tick %2\n").arg(name).arg(tick).toLatin1()
            + QByteArray(tick * 100, char(tick));
    };
    const auto fill = [&] {
        for (const QString &name : ProcTrace::files()) {
            QFile file(QDir(source.path()).filePath(name));
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(content(name, tick));
        }
    };
    // The files for tick 0 have to be there before the first update, as the lambda below only ever
    // lays those of the next tick.
    fill();

    QVERIFY(startHost(Dock::Bottom, { { QStringLiteral("interval"), 40 } }));
    const QString trace = dir->filePath(QStringLiteral("trace"));
    TraceRecorder recorder(trace, source.path());
    QString error;
    QVERIFY2(recorder.begin(&error), qPrintable(error));
    // Attached before the test's own connection to itemUpdated. Qt calls slots in the order they
    // were connected, so the recorder copies tick n before the lambda overwrites the files with
    // those of n + 1.
    recorder.attach(host.get());
    // After the recorder has copied a tick's files, the next tick's are laid.
    connect(host.get(), &PreviewHost::itemUpdated, this, [&] {
        ++tick;
        fill();
    });
    QSignalSpy failures(&recorder, &TraceRecorder::failed);
    QTRY_VERIFY(recorder.count() >= 6);
    // Stops the updates, and ends the lambda's connection while the locals it refers to still
    // exist. Only then is the recording finished, so no tick can come in afterwards.
    host.reset();
    recorder.finish();
    QVERIFY(failures.isEmpty());

    const QStringList snapshots = ProcTrace::snapshots(trace);
    QCOMPARE(snapshots.size(), recorder.count());
    for (int index = 0; index < snapshots.size(); ++index) {
        QCOMPARE(QFileInfo(snapshots[index]).fileName(), ProcTrace::snapshotName(index));
        for (const QString &name : ProcTrace::files()) {
            QFile file(QDir(snapshots[index]).filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The index serves as snapshot number and as tick at once. A tick skipped or recorded
            // twice would shift all later snapshots against their index and fail here.
            QCOMPARE(file.readAll(), content(name, index));
        }
    }
    // The ticks came every 40 ms, give or take a coarse timer's few per cent.
    QVERIFY2(qAbs(ProcTrace::interval(trace) - 40) <= 10,
             qPrintable(QString::number(ProcTrace::interval(trace))));

    // A second recording into the same folder would mix with the first.
    TraceRecorder again(trace, source.path());
    QVERIFY(!again.begin(&error));
    QVERIFY2(error.contains(QStringLiteral("already holds a recording")), qPrintable(error));
}

void TestPreviewHost::runValuesStayOutOfTheStore()
{
    // A value given for this run (--set) is what the plug-in reads, and the
    // settings dialog writes every value back when it is accepted: the given
    // one stays out of the store unless the user changed it there.
    QVERIFY(
        startHost(Dock::Bottom,
                  { { QStringLiteral("itemWidth"), 30 }, { QStringLiteral("itemHeight"), 20 } }));
    // The values for this run differ from the stored 30 and 20, so each result below shows which
    // of the two sources it came from.
    host->setRunValues(
        { { QStringLiteral("itemWidth"), 50 }, { QStringLiteral("itemHeight"), 60 } });
    PluginsItemInterface *plugin = host->plugin();
    QCOMPARE(host->getValue(plugin, QStringLiteral("itemWidth"), 0), QVariant(50));
    // Unchanged, in the kind a dialog stores it in or in another.
    host->saveValue(plugin, QStringLiteral("itemWidth"), 50);
    // A double where the run value is an int: 60.0 must count as unchanged, so the comparison has
    // to go by value and not by type.
    host->saveValue(plugin, QStringLiteral("itemHeight"), 60.0);
    QCOMPARE(recorded(QStringLiteral("itemWidth")), QVariant(30));
    QCOMPARE(recorded(QStringLiteral("itemHeight")), QVariant(20));
    QCOMPARE(host->getValue(plugin, QStringLiteral("itemWidth"), 0), QVariant(50));
    // Changed: stored, and read from the store from then on.
    host->saveValue(plugin, QStringLiteral("itemWidth"), 44);
    QCOMPARE(recorded(QStringLiteral("itemWidth")).toInt(), 44);
    // The same 50 that was kept out of the store above is stored this time: the change to 44 ended
    // the run value for this key. The height was not changed, so its stored 20 stays.
    host->saveValue(plugin, QStringLiteral("itemWidth"), 50);
    QCOMPARE(recorded(QStringLiteral("itemWidth")).toInt(), 50);
    QCOMPARE(recorded(QStringLiteral("itemHeight")), QVariant(20));
}

void TestPreviewHost::unloadingDeletesWidgetsFirst()
{
    QVERIFY(startHost());
    QVERIFY(host->showTooltip(QStringLiteral("fake")));
    QPointer<QWidget> item = fakeSlot()->itemWidget();
    QPointer<QWidget> tips = host->tooltip()->content();
    // The plug-in interface is not itself a QObject, so a dynamic_cast is needed to reach the
    // QObject part of the same object. QPointer needs that part to notice the deletion.
    QPointer<QObject> plugin = dynamic_cast<QObject *>(host->plugin());
    QVERIFY(item && tips && plugin);

    // No events are processed between this and the checks, so the deletions have to be immediate
    // and not left to deleteLater(). The code of these widgets' destructors may lie in the
    // plug-in's library, which has to stay loaded until they have run.
    host.reset();
    QVERIFY(plugin.isNull());
    QVERIFY(item.isNull());
    QVERIFY(tips.isNull());
}

void TestPreviewHost::refusesOtherPlugins()
{
    PreviewHost other(dir->filePath(QStringLiteral("dock.conf")));
    QString error;
    // This one is a real Qt plug-in but for another interface. The three cases are told apart by
    // their messages, and error is overwritten by each call.
    QVERIFY(!other.load(QStringLiteral(WRONG_IID_PLUGIN), &error));
    QVERIFY2(error.contains(QStringLiteral("not a dock plug-in")), qPrintable(error));
    QVERIFY(!other.plugin());

    const QString text = dir->filePath(QStringLiteral("notes.so"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a library");
    // Closing writes the buffered text out, so that load() meets a file with contents and not an
    // empty one.
    file.close();
    QVERIFY(!other.load(text, &error));
    QVERIFY2(error.contains(QStringLiteral("not a Qt plug-in")), qPrintable(error));

    QVERIFY(!other.load(dir->filePath(QStringLiteral("missing.so")), &error));
    QVERIFY2(error.contains(QStringLiteral("no plug-in file")), qPrintable(error));
}

void TestPreviewHost::detachesDockSettings()
{
    const bool installed = DockKey::schemaInstalled();
    // The environment states which case the run is meant to cover. Without this check, a schema
    // that failed to install would quietly turn the test into its shorter branch.
    QCOMPARE(installed, qgetenv("NIMBET_TEST_DOCK_SCHEMA") == "yes");
    if (installed) {
        DockKey dock;
        // Gives the key a text first, so that finding it empty afterwards is due to
        // detachDockSettings() and not to an unset key.
        dock.setText(QStringLiteral("{\"other\":{}}"));
        QVERIFY(PreviewHost::detachDockSettings());
        QCOMPARE(dock.text(), QString());
    } else {
        QVERIFY(!PreviewHost::detachDockSettings());
    }
}

// The generated main() creates a QApplication, which the widgets here need. The .moc file is
// included below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestPreviewHost)
#include "tst_previewhost.moc"
