// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The item's context menu and the commands behind it, on the plug-in object
// itself: the menu text, which keys and ids run a command, the settings
// dialog's result reaching the store and the timer, and the dialogs' lives.
// Runs without the dock's GSettings schema, so every stored value reaches the
// recording proxy.
#include "aboutdialog.h"
#include "dockkey.h"
#include "nimbetplugin.h"
#include "pluginsettingdialog.h"
#include "recordingproxy.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <numeric>

namespace {

// The test compares this text as a whole string, so the order of keys, the four-space indentation
// and the newline after the last brace all count, not just the JSON's meaning. The raw literal
// therefore has to open right before the first brace and close on a line of its own.
const QString expectedMenu = QStringLiteral(R"({
    "checkableMenu": false,
    "items": [
        {
            "isActive": true,
            "itemId": "refresh",
            "itemText": "刷新"
        },
        {
            "isActive": true,
            "itemId": "open",
            "itemText": "打开系统监视器"
        },
        {
            "isActive": true,
            "itemId": "setting",
            "itemText": "设置"
        },
        {
            "isActive": true,
            "itemId": "about",
            "itemText": "关于"
        }
    ],
    "singleCheck": false
}
)");

} // namespace

// Each test gets a fresh proxy and a fresh plug-in, but has to call the plug-in's init() itself,
// because several tests must first put values in the store. The dialogs are looked up anew on each
// use rather than kept, since a menu command may delete and replace them.
class TestMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuText_data();
    void menuText();
    void commandsNeedTheExactKeyAndId_data();
    void commandsNeedTheExactKeyAndId();
    void refreshAsksTheDock_data();
    void refreshAsksTheDock();
    void settingShowsTheLiveMap();
    void rejectedChangesNothing();
    void acceptedStoresEveryEntry();
    void timerFollowsTheInterval_data();
    void timerFollowsTheInterval();
    void intervalStormKeepsTicking_data();
    void intervalStormKeepsTicking();
    void settingTwice();
    void intervalIsRememberedPerDialog();
    void aboutTwice();
    void dialogsOutliveTheirParentSafely();
    void destructionDeletesTheDialogs();

private:
    // Asks the plug-in each time, so the result follows the widget's life: it is null once the
    // widget has been deleted. settingDialog() and aboutDialog() dereference it unchecked and must
    // not be called after that.
    QWidget *item() const { return plugin->itemWidget(QStringLiteral("nimbet")); }
    pluginSettingDialog *settingDialog() const;
    AboutDialog *aboutDialog() const;
    // Gives null unless there is exactly one settings dialog and it has a child of this type and
    // object name. The tests dereference the result directly, so renaming an editor crashes them
    // instead of failing a check.
    template<typename T>
    T *editor(const char *name) const
    {
        return settingDialog() ? settingDialog()->findChild<T *>(QString::fromLatin1(name))
                               : nullptr;
    }
    void run(const char *id) { plugin->invokedMenuItem(QStringLiteral("nimbet"), id, false); }
    // Takes the first QTimer found below the plug-in. If the plug-in gains another timer among its
    // children, this lookup may return the wrong one.
    QTimer *timer() const { return plugin->findChild<QTimer *>(); }
    bool finish(QDialogButtonBox::StandardButton button);

    // Declared before the plug-in so that, by reverse order of destruction, the proxy is still
    // there while the plug-in goes. cleanup() keeps the same order by hand.
    std::unique_ptr<RecordingProxy> dock;
    std::unique_ptr<NimbetPlugin> plugin;
};

void TestMenu::initTestCase()
{
    // A failure here makes QtTest skip the whole run, which is wanted: the checks on the proxy's
    // calls and store mean nothing if values can go elsewhere.
    QVERIFY(!DockKey::schemaInstalled());
}

void TestMenu::init()
{
    dock.reset(new RecordingProxy);
    // Only constructed, not initialised: a value a test wants the plug-in to start with has to be
    // in the proxy's store before init().
    plugin.reset(new NimbetPlugin);
}

void TestMenu::cleanup()
{
    plugin.reset();
    // The plug-in leaves its item widget to a deferred delete. Delivering it here keeps the widget
    // out of the next test, and gets it done while the proxy still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dock.reset();
}

pluginSettingDialog *TestMenu::settingDialog() const
{
    const QList<pluginSettingDialog *> dialogs = item()->findChildren<pluginSettingDialog *>();
    // None and several both give null, so a plain check for a dialog after a repeated command also
    // proves that the earlier one is gone.
    return dialogs.size() == 1 ? dialogs.first() : nullptr;
}

AboutDialog *TestMenu::aboutDialog() const
{
    const QList<AboutDialog *> dialogs = item()->findChildren<AboutDialog *>();
    return dialogs.size() == 1 ? dialogs.first() : nullptr;
}

// Clicks the button as a user would and tells whether that closed the dialog. The click is
// delivered before mouseClick() returns, so callers can check the store and the timer right away.
// A settings dialog must be there already, and must still exist, hidden, after the click.
bool TestMenu::finish(QDialogButtonBox::StandardButton button)
{
    auto *box = settingDialog()->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    if (!box || !box->button(button))
        return false;
    QTest::mouseClick(box->button(button), Qt::LeftButton);
    return !settingDialog()->isVisible();
}

void TestMenu::menuText_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("initialised");
    // The menu does not depend on the key: each row expects the same text, even for a key whose
    // commands would be ignored.
    QTest::newRow("item key") << QStringLiteral("nimbet") << true;
    QTest::newRow("other case") << QStringLiteral("Nimbet") << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("other plug-in") << QStringLiteral("datetime") << true;
    QTest::newRow("before init") << QStringLiteral("nimbet") << false;
}

void TestMenu::menuText()
{
    QFETCH(QString, key);
    QFETCH(bool, initialised);
    if (initialised)
        plugin->init(dock.get());
    // Drops whatever init() asked of the proxy, so the last check sees only calls made while
    // building the menu.
    dock->calls.clear();
    QCOMPARE(plugin->itemContextMenu(key), expectedMenu);
    QVERIFY(dock->calls.isEmpty());
}

void TestMenu::commandsNeedTheExactKeyAndId_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("id");
    // Each row spoils one half of a valid pair: the first three put a real command under a wrong
    // key, the others put a wrong id under the right key. The ids cover case, a trailing space,
    // the visible menu text and nothing at all.
    QTest::newRow("other key, refresh") << QStringLiteral("Nimbet") << QStringLiteral("refresh");
    QTest::newRow("other key, setting") << QStringLiteral("datetime") << QStringLiteral("setting");
    QTest::newRow("empty key, about") << QString() << QStringLiteral("about");
    QTest::newRow("Refresh") << QStringLiteral("nimbet") << QStringLiteral("Refresh");
    QTest::newRow("REFRESH") << QStringLiteral("nimbet") << QStringLiteral("REFRESH");
    QTest::newRow("Setting") << QStringLiteral("nimbet") << QStringLiteral("Setting");
    QTest::newRow("ABOUT") << QStringLiteral("nimbet") << QStringLiteral("ABOUT");
    QTest::newRow("refresh with space") << QStringLiteral("nimbet") << QStringLiteral("refresh ");
    QTest::newRow("item text") << QStringLiteral("nimbet") << QStringLiteral("设置");
    QTest::newRow("empty id") << QStringLiteral("nimbet") << QString();
}

void TestMenu::commandsNeedTheExactKeyAndId()
{
    QFETCH(QString, key);
    QFETCH(QString, id);
    plugin->init(dock.get());
    dock->calls.clear();
    // Both states of the checked flag are tried, as neither may let a wrong key or id through.
    plugin->invokedMenuItem(key, id, true);
    plugin->invokedMenuItem(key, id, false);
    QVERIFY(dock->calls.isEmpty());
    QVERIFY(item()->findChildren<QDialog *>().isEmpty());
    // A dialog opened without the item as its parent would not be found below the item, so the
    // application's windows are searched as well.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        QVERIFY2(!qobject_cast<QDialog *>(window), window->metaObject()->className());
}

void TestMenu::refreshAsksTheDock_data()
{
    QTest::addColumn<bool>("checked");
    QTest::newRow("unchecked") << false;
    QTest::newRow("checked") << true;
}

void TestMenu::refreshAsksTheDock()
{
    QFETCH(bool, checked);
    plugin->init(dock.get());
    dock->calls.clear();
    plugin->invokedMenuItem(QStringLiteral("nimbet"), QStringLiteral("refresh"), checked);
    // Comparing the whole list proves there was exactly one request and nothing else, such as a
    // save, whatever the checked flag.
    QCOMPARE(dock->calls, QStringList { QStringLiteral("itemUpdate nimbet") });
}

void TestMenu::settingShowsTheLiveMap()
{
    // Stored as a double on purpose: the integer spin box must still show 12.
    dock->store.insert(QStringLiteral("fontSizeSpinBox"), 12.0);
    dock->store.insert(QStringLiteral("chartModeCheckBox"), true);
    plugin->init(dock.get());
    dock->calls.clear();
    run("setting");
    pluginSettingDialog *dialog = settingDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->parentWidget(), item());
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QCOMPARE(editor<QSpinBox>("fontSizeSpinBox")->value(), 12);
    QVERIFY(editor<QCheckBox>("chartModeCheckBox")->isChecked());
    QCOMPARE(dialog->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->currentIndex(), 1);
    // Opening reads nothing from the store and writes nothing.
    QVERIFY(dock->calls.isEmpty());
}

void TestMenu::rejectedChangesNothing()
{
    dock->store.insert(QStringLiteral("fontSizeSpinBox"), 12);
    plugin->init(dock.get());
    dock->calls.clear();
    // QTimer takes a new id each time it is started, so an unchanged id shows that the timer was
    // not restarted, even with the same interval.
    const int timerId = timer()->timerId();
    run("setting");
    editor<QSpinBox>("fontSizeSpinBox")->setValue(15);
    // The interval is edited too, because it is the entry that would show up in the timer if a
    // cancelled dialog had any effect.
    editor<QSpinBox>("updateIntervalSpinBox")->setValue(3000);
    QVERIFY(finish(QDialogButtonBox::Cancel));
    QVERIFY(dock->calls.isEmpty());
    QCOMPARE(timer()->interval(), 1000);
    QCOMPARE(timer()->timerId(), timerId);

    // The live map still holds the old value: a new dialog shows it.
    run("setting");
    QCOMPARE(editor<QSpinBox>("fontSizeSpinBox")->value(), 12);
    QCOMPARE(editor<QSpinBox>("updateIntervalSpinBox")->value(), 1000);
}

void TestMenu::acceptedStoresEveryEntry()
{
    plugin->init(dock.get());
    dock->calls.clear();
    run("setting");
    editor<QSpinBox>("fontSizeSpinBox")->setValue(15);
    editor<QCheckBox>("chartModeCheckBox")->setChecked(true);
    editor<QLineEdit>("memDiyWordLineEdit")->setText(QStringLiteral("内存"));
    QVERIFY(finish(QDialogButtonBox::Ok));

    // The expected calls are built from the plug-in's own table, so a new setting is covered
    // without touching this test. The list comparison also fixes the order: one save per key,
    // sorted by key, with chartModeCheckBox before fontSizeSpinBox.
    QStringList expected;
    QStringList keys;
    for (const NimbetPlugin::SettingItem &row : NimbetPlugin::settingItems)
        keys << row.key;
    std::sort(keys.begin(), keys.end());
    for (const QString &key : qAsConst(keys))
        expected << QStringLiteral("saveValue ") + key;
    QCOMPARE(dock->calls, expected);
    QCOMPARE(dock->store.value(QStringLiteral("fontSizeSpinBox")), QVariant(15));
    QCOMPARE(dock->store.value(QStringLiteral("chartModeCheckBox")), QVariant(true));
    // From here on, most of the values were not edited: accepting writes the untouched entries
    // too, with their defaults, colours included.
    QCOMPARE(dock->store.value(QStringLiteral("netChartCheckBox")), QVariant(true));
    QCOMPARE(dock->store.value(QStringLiteral("memDiyWordLineEdit")),
             QVariant(QStringLiteral("内存")));
    QCOMPARE(dock->store.value(QStringLiteral("netUpWidget")), QVariant(QColor(0, 78, 239, 200)));
    QCOMPARE(dock->store.value(QStringLiteral("cpuDiyWordLineEdit")),
             QVariant(QStringLiteral("CPU:")));

    // The live map took the values too.
    run("setting");
    QCOMPARE(editor<QSpinBox>("fontSizeSpinBox")->value(), 15);
    QCOMPARE(editor<QLineEdit>("memDiyWordLineEdit")->text(), QStringLiteral("内存"));
}

void TestMenu::timerFollowsTheInterval_data()
{
    // An invalid variant means that nothing is stored, and the plug-in starts with its default of
    // 1000 ms.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("chosen"); // 0: leave the spin box as it opened
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("restarted"); // at once, rather than from the tick already due
    QTest::newRow("unchanged 1000") << QVariant() << 0 << 1000 << false;
    // Its first period would end after the tick already due.
    QTest::newRow("1000 to 2000") << QVariant() << 2000 << 2000 << false;
    QTest::newRow("2000 set to 2000") << QVariant(2000) << 2000 << 2000 << false;
    QTest::newRow("stored as double") << QVariant(1500.0) << 0 << 1500 << false;
    // The click comes with a little under 750 ms left. A fresh period of 1000 ms would end later
    // than that, so the due tick is kept although the new interval is shorter.
    QTest::newRow("1500 to 1000") << QVariant(1500.0) << 1000 << 1000 << false;
    // Its first period ends before the tick already due.
    QTest::newRow("2000 to 200") << QVariant(2000) << 200 << 200 << true;
}

void TestMenu::timerFollowsTheInterval()
{
    QFETCH(QVariant, stored);
    QFETCH(int, chosen);
    QFETCH(int, interval);
    QFETCH(bool, restarted);
    if (stored.isValid())
        dock->store.insert(QStringLiteral("updateIntervalSpinBox"), stored);
    plugin->init(dock.get());
    const int initial = timer()->interval();
    run("setting");
    if (chosen)
        editor<QSpinBox>("updateIntervalSpinBox")->setValue(chosen);

    // Let half a period pass, so that a restart shows in the time left.
    QTRY_VERIFY_WITH_TIMEOUT(timer()->remainingTime() < initial / 2, 3 * initial);
    // Read right before the click. From 1000 ms, less than 500 is left here, so a restart at 1000
    // or 2000 would make the second reading jump up.
    const int before = timer()->remainingTime();
    QVERIFY(finish(QDialogButtonBox::Ok));
    QVERIFY(timer()->isActive());
    const int after = timer()->remainingTime();
    const QString times = QStringLiteral("%1 ms left before, %2 after").arg(before).arg(after);
    // The tick already due never comes later.
    QVERIFY2(after <= before, qPrintable(times));
    if (restarted) {
        QCOMPARE(timer()->interval(), interval);
        // A restarted timer has nearly its whole new period left: for 200 ms, more than 175. The
        // margin of an eighth allows for the time between the click and the reading.
        QVERIFY2(after > interval - interval / 8, qPrintable(times));
    } else {
        // Without a restart the old interval stays in force until the due tick, and only the
        // checks after that tick see the new one.
        QCOMPARE(timer()->interval(), initial);
    }
    // From that tick on, the timer runs at the new interval.
    QSignalSpy ticks(timer(), &QTimer::timeout);
    QVERIFY(ticks.wait(2 * initial));
    QCOMPARE(timer()->interval(), interval);
    QVERIFY(timer()->isActive());
    QCOMPARE(dock->store.value(QStringLiteral("updateIntervalSpinBox")).toInt(), interval);
}

void TestMenu::intervalStormKeepsTicking_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    // The values differ by 1 ms, so each push is a real change while the expected tick rate stays
    // practically the same in calm and stormy windows. Both are far longer than the 50 ms between
    // changes, so a timer restarted each time would never fire.
    QTest::newRow("200 and 201") << 200 << 201;
    QTest::newRow("201 and 200") << 201 << 200;
}

void TestMenu::intervalStormKeepsTicking()
{
    // The dock's daemon, or a script, changing the interval faster than it
    // runs: each change used to restart the timer, and the item stood still.
    // Windows with a change every 50 ms take turns with calm ones of the same
    // length, which are the measure.
    QFETCH(int, first);
    QFETCH(int, second);
    const QString key = QStringLiteral("updateIntervalSpinBox");
    dock->store.insert(key, first);
    plugin->init(dock.get());
    const int windowMs = 1000;
    QList<int> calm;
    QList<int> storm;
    // Kept across the rounds, so that the first push of a window also differs from the last one of
    // the window before.
    bool flipped = false;
    for (int round = 0; round < 3; ++round) {
        dock->calls.clear();
        // qWait() runs the event loop, which the timer needs to fire. At 200 ms, a calm window
        // should see about five ticks.
        QTest::qWait(windowMs);
        calm << dock->count(QStringLiteral("itemUpdate"));

        dock->calls.clear();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < windowMs) {
            flipped = !flipped;
            // The store is changed first and the plug-in told afterwards, because it is the store
            // that holds the new value when the notice arrives.
            dock->store.insert(key, flipped ? second : first);
            plugin->pluginSettingsChanged();
            QTest::qWait(50);
        }
        storm << dock->count(QStringLiteral("itemUpdate"));
    }
    const auto sum
        = [](const QList<int> &counts) { return std::accumulate(counts.begin(), counts.end(), 0); };
    const auto list = [](const QList<int> &counts) {
        QStringList texts;
        for (int count : counts)
            texts << QString::number(count);
        return texts.join(QLatin1Char(' '));
    };
    const QByteArray counts = QStringLiteral("ticks in calm windows %1, in stormy ones %2")
                                  .arg(list(calm), list(storm))
                                  .toUtf8();
    qInfo("%s", counts.constData());
    // Guards the next check, which would pass with no ticks at all if the calm windows had none
    // either.
    QVERIFY2(sum(calm) >= 3, counts.constData());
    // Stormy windows must reach at least half the calm count: with 15 calm ticks, 8 stormy ones
    // pass and 7 fail. The slack is for a loaded machine.
    QVERIFY2(2 * sum(storm) >= sum(calm), counts.constData());
}

void TestMenu::settingTwice()
{
    plugin->init(dock.get());
    dock->calls.clear();
    run("setting");
    // A QPointer turns null when its object is destroyed, so the replaced dialog can be checked
    // without touching freed memory.
    QPointer<pluginSettingDialog> first = settingDialog();
    QVERIFY(first);
    first->findChild<QSpinBox *>(QStringLiteral("fontSizeSpinBox"))->setValue(19);

    run("setting");
    // No event loop has run since the command, so the old dialog must have been deleted directly,
    // not by a deferred delete.
    QVERIFY(first.isNull());
    pluginSettingDialog *second = settingDialog();
    QVERIFY(second);
    QVERIFY(second->isVisible());
    // The first dialog's edits went with it.
    QCOMPARE(editor<QSpinBox>("fontSizeSpinBox")->value(), 9);
    editor<QSpinBox>("fontSizeSpinBox")->setValue(14);
    QVERIFY(finish(QDialogButtonBox::Ok));
    // One save for each settings entry, so this number has to change with the plug-in's table. It
    // also shows that only the second dialog was stored.
    QCOMPARE(dock->count(QStringLiteral("saveValue")), 39);
    QCOMPARE(dock->store.value(QStringLiteral("fontSizeSpinBox")), QVariant(14));

    // A closed dialog stays until the next command replaces it.
    QCOMPARE(settingDialog(), second);
}

void TestMenu::intervalIsRememberedPerDialog()
{
    plugin->init(dock.get());
    run("setting");
    editor<QSpinBox>("updateIntervalSpinBox")->setValue(2000);
    QVERIFY(finish(QDialogButtonBox::Ok));
    // It takes over at the tick already due.
    QSignalSpy ticks(timer(), &QTimer::timeout);
    QVERIFY(ticks.wait(3000));
    QCOMPARE(timer()->interval(), 2000);

    // The next dialog compares against 2000, so accepting it unchanged leaves
    // the timer running as it is.
    run("setting");
    // Waits until less than half of the 2000 ms is left. A restart on accepting would then put the
    // remaining time back near 2000, above the reading taken before.
    QTRY_VERIFY_WITH_TIMEOUT(timer()->remainingTime() < 1000, 6000);
    const int before = timer()->remainingTime();
    QVERIFY(finish(QDialogButtonBox::Ok));
    QVERIFY(timer()->remainingTime() <= before);
}

void TestMenu::aboutTwice()
{
    plugin->init(dock.get());
    dock->calls.clear();
    run("about");
    QPointer<AboutDialog> first = aboutDialog();
    QVERIFY(first);
    QCOMPARE(first->parentWidget(), item());
    QVERIFY(first->isVisible());
    QVERIFY(!first->isModal());
    QCOMPARE(first->windowModality(), Qt::NonModal);

    run("about");
    QVERIFY(first.isNull());
    QVERIFY(aboutDialog());
    QVERIFY(aboutDialog()->isVisible());
    QVERIFY(dock->calls.isEmpty());
}

void TestMenu::dialogsOutliveTheirParentSafely()
{
    // The dock may delete the item widget, and with it the dialogs parented to
    // it, before it destroys the plug-in.
    plugin->init(dock.get());
    run("setting");
    run("about");
    QPointer<QDialog> settings = settingDialog();
    QPointer<QDialog> about = aboutDialog();
    QVERIFY(settings && about);
    // Deleting a widget deletes its children at once, so both dialogs go here, while the plug-in
    // lives on and may still have used them.
    delete item();
    QVERIFY(settings.isNull());
    QVERIFY(about.isNull());
    QVERIFY(item() == nullptr);

    // The commands still work, with parentless dialogs now.
    plugin->invokedMenuItem(QStringLiteral("nimbet"), QStringLiteral("setting"), false);
    plugin->invokedMenuItem(QStringLiteral("nimbet"), QStringLiteral("about"), false);
    QPointer<QDialog> newSettings;
    QPointer<QDialog> newAbout;
    // With the item gone, settingDialog() and aboutDialog() cannot be used, so the new dialogs are
    // picked by type from the application's windows.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (qobject_cast<pluginSettingDialog *>(window))
            newSettings = static_cast<QDialog *>(window);
        if (qobject_cast<AboutDialog *>(window))
            newAbout = static_cast<QDialog *>(window);
    }
    QVERIFY(newSettings && newAbout);
    QVERIFY(newSettings->isVisible() && newAbout->isVisible());

    // Destroying the plug-in deletes what it holds, once.
    plugin.reset();
    // These dialogs have no parent to delete them, so the plug-in has to do it itself, and without
    // waiting for the event loop.
    QVERIFY(newSettings.isNull());
    QVERIFY(newAbout.isNull());
}

void TestMenu::destructionDeletesTheDialogs()
{
    plugin->init(dock.get());
    run("setting");
    run("about");
    QPointer<QDialog> settings = settingDialog();
    QPointer<QDialog> about = aboutDialog();
    QPointer<QWidget> itemWidget = item();
    QVERIFY(settings && about);
    plugin.reset();
    // At once, while the item widget waits for the event loop.
    QVERIFY(settings.isNull());
    QVERIFY(about.isNull());
    // The item widget, the dialogs' parent, is still alive here, so it cannot be what deleted
    // them: the plug-in did.
    QVERIFY(!itemWidget.isNull());
    // Deferred deletes are asked for by type, since the test function never returns to an event
    // loop that would deliver them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(itemWidget.isNull());
}

// QTEST_MAIN creates the application object that the widgets need before any test runs. The moc
// output is included below because the Q_OBJECT class is declared in this source file, not in a
// header.
QTEST_MAIN(TestMenu)
#include "tst_menu.moc"
