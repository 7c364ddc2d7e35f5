// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A dock stand-in that loads the built module and drives its menu as the dock
// does: the launch reaches the bus, and the dialogs come up with their forms.
// Runs without the dock's GSettings schema, so stored values reach the host.
#include "../dialogs/formtable.h"
#include "dockhost.h"
#include "launchrecorderclient.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

// QtTest runs init before each test and cleanup after it, so each test works on a plug-in loaded
// afresh and a record of host calls that starts empty. A test sends a command id through run, then
// looks for its effect in one of three places: the calls and values the host recorded, a recorder
// process on the session bus, or the dialogs dialogOf finds beneath the item's widget. The plug-in
// pointer comes from the host, which therefore has to outlive each use of it.
class TestDockMenu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuEntries();
    void refresh();
    void open();
    void settingDialog();
    void aboutDialog();

private:
    QDialog *dialogOf(const char *className) const;
    void run(const char *id) { plugin->invokedMenuItem(QStringLiteral("nimbet"), id, false); }

    std::unique_ptr<DockHost> host;
    // Set by every init and not reset by cleanup, so it must not be used once host is gone.
    HostAbi::PluginItem *plugin = nullptr;
};

void TestDockMenu::init()
{
    host.reset(new DockHost);
    plugin = host->load();
    // A failure here ends init and QtTest skips the test function, which is why the tests use
    // plugin without a null check.
    QVERIFY2(plugin, qPrintable(host->loader().errorString()));
    plugin->init(host.get());
    // Drops what init made the host record, so that refresh can expect exactly one call.
    host->calls.clear();
}

void TestDockMenu::cleanup()
{
    host.reset();
    // Deferred deletions would otherwise wait for an event loop; delivering them here keeps them
    // out of the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Gives null for no match and also for two or more, so a non-null result proves there is exactly
// one such dialog. The class name must match exactly; a subclass does not count.
QDialog *TestDockMenu::dialogOf(const char *className) const
{
    const QList<QDialog *> dialogs
        = plugin->itemWidget(QStringLiteral("nimbet"))->findChildren<QDialog *>();
    QDialog *found = nullptr;
    for (QDialog *dialog : dialogs) {
        if (qstrcmp(dialog->metaObject()->className(), className) == 0) {
            if (found)
                return nullptr; // more than one
            found = dialog;
        }
    }
    return found;
}

void TestDockMenu::menuEntries()
{
    const QJsonObject menu
        = QJsonDocument::fromJson(plugin->itemContextMenu(QStringLiteral("nimbet")).toUtf8())
              .object();
    QCOMPARE(menu.value(QStringLiteral("checkableMenu")), QJsonValue(false));
    QCOMPARE(menu.value(QStringLiteral("singleCheck")), QJsonValue(false));
    QStringList ids;
    QStringList texts;
    const QJsonArray items = menu.value(QStringLiteral("items")).toArray();
    for (const QJsonValue &entry : items) {
        QCOMPARE(entry.toObject().value(QStringLiteral("isActive")), QJsonValue(true));
        ids << entry.toObject().value(QStringLiteral("itemId")).toString();
        texts << entry.toObject().value(QStringLiteral("itemText")).toString();
    }
    // List equality covers number and order too, so an empty menu, which passes the loop
    // unchecked, fails here.
    QCOMPARE(ids, QStringList({ "refresh", "open", "setting", "about" }));
    QCOMPARE(texts, QStringList({ "刷新", "打开系统监视器", "设置", "关于" }));
}

void TestDockMenu::refresh()
{
    run("refresh");
    QCOMPARE(host->names(), QStringList { QStringLiteral("itemUpdate") });
    QCOMPARE(host->calls.first().key, QStringLiteral("nimbet"));
}

void TestDockMenu::open()
{
    LaunchRecorder sessionManager(QStringLiteral("com.deepin.SessionManager"));
    // Hold leaves the launch itself unanswered, while the recorder still answers the calls()
    // query.
    QVERIFY(sessionManager.start(LaunchRecorder::Hold));
    run("open");
    // The launch follows the bus daemon's answer, through the event loop.
    QTRY_COMPARE(sessionManager.calls().size(), 1);
    const QJsonArray calls = sessionManager.calls();
    const QJsonObject call = calls.first().toObject();
    QCOMPARE(call.value(QStringLiteral("path")).toString(),
             QStringLiteral("/com/deepin/StartManager"));
    QCOMPARE(call.value(QStringLiteral("interface")).toString(),
             QStringLiteral("com.deepin.StartManager"));
    QCOMPARE(call.value(QStringLiteral("member")).toString(), QStringLiteral("Launch"));
    QCOMPARE(call.value(QStringLiteral("signature")).toString(), QStringLiteral("s"));
    QCOMPARE(call.value(QStringLiteral("arguments")).toArray(),
             QJsonArray { "/usr/share/applications/deepin-system-monitor.desktop" });

    // Both names are now on the bus, and the second launch has to go to this one.
    LaunchRecorder applicationManager(QStringLiteral("org.desktopspec.ApplicationManager1"));
    QVERIFY(applicationManager.start(LaunchRecorder::Hold));
    run("open");
    QTRY_COMPARE(applicationManager.calls().size(), 1);
    QCOMPARE(applicationManager.calls().first().toObject().value(QStringLiteral("signature")),
             QJsonValue(QStringLiteral("sasa{sv}")));
    // Still the one call from the first open: the second did not reach both services.
    QCOMPARE(sessionManager.calls().size(), 1);
}

void TestDockMenu::settingDialog()
{
    run("setting");
    QDialog *dialog = dialogOf("pluginSettingDialog");
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->minimumSize(), QSize(700, 550));
    QCOMPARE(dialog->maximumSize(), QSize(700, 550));
    for (const Form::Widget &row : Form::widgets) {
        const QList<QWidget *> matches = dialog->findChildren<QWidget *>(row.name);
        QVERIFY2(matches.size() == 1, row.name);
        QCOMPARE(matches.first()->metaObject()->className(), row.className);
        // A tab widget lays out its own pages, so their geometry is not compared with the table.
        if (!dialog->findChild<QTabWidget *>(row.parent))
            QCOMPARE(matches.first()->geometry(), row.geometry);
    }

    dialog->findChild<QSpinBox *>(QStringLiteral("netUpTopSpinBox"))->setValue(1200);
    auto *box = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
    // No event loop runs after the click, so all saves must happen within it. They include
    // untouched widgets, such as cpuChartCheckBox below.
    QCOMPARE(host->count(QStringLiteral("saveValue")), 39);
    QCOMPARE(host->store.value(QStringLiteral("netUpTopSpinBox")), QVariant(1200));
    QCOMPARE(host->store.value(QStringLiteral("cpuChartCheckBox")), QVariant(true));
}

void TestDockMenu::aboutDialog()
{
    run("about");
    QPointer<QDialog> dialog = dialogOf("AboutDialog");
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
    QCOMPARE(dialog->size(), QSize(400, 300));
    QStringList names;
    const QList<QWidget *> children
        = dialog->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        names << child->objectName();
    QCOMPARE(names,
             QStringList({ "buttonBox", "label", "label_2", "giteePushButton", "githubPushButton",
                           "label_3", "blogPushButton" }));
    run("about");
    // The pointer clears itself when its dialog is destroyed, so the second command must have
    // deleted the first dialog before returning.
    QVERIFY(dialog.isNull());
    QVERIFY(dialogOf("AboutDialog"));
}

QTEST_MAIN(TestDockMenu)
#include "tst_dockmenu.moc"
