// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Takes the built plug-in down in one order, in a process of its own, as a dock
// would: loaded and initialised, both dialogs open, the item moved into a panel
// and the tooltip into a popup of the host's, then the order named on the
// command line. Each broken expectation is one line on stderr and makes the
// exit status 1; a crash or a sanitizer finding ends the process on its own.
// With NIMBET_TEARDOWN_PROBING=1 in the environment the battery setting is on
// in the dock's store, so that the tick starts both probes, and the tools
// the caller puts first on PATH are still running when the order begins;
// every order that outlives the plug-in then expects no child left, neither
// running nor unreaped.
//
//   teardownhost ORDER
#include "dockhost.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cerrno>
#include <cstdio>

#include <dlfcn.h>
#include <sys/wait.h>

namespace {

// Counts broken expectations over the whole run. A failed check does not stop the teardown, so one
// run can report several, and main turns any non-zero count into exit status 1.
int failures = 0;

void expect(bool ok, const char *what)
{
    if (ok)
        return;
    std::fprintf(stderr, "FAIL: %s\n", what);
    ++failures;
}

const QString key = QStringLiteral("nimbet");

// The QPointer members become null when their object is deleted, so a null test here is a test for
// deletion. The plugin member is a plain pointer that keeps its old value, so it must not be used
// once the plug-in object is gone.
struct Scene
{
    PluginsItemInterface *plugin = nullptr;
    QPointer<QObject> object;
    QPointer<QWidget> item;
    QPointer<QWidget> tips;
    QPointer<QDialog> settings;
    QPointer<QDialog> about;
    QPointer<QColorDialog> picker;
    // The host's own windows.
    QPointer<QWidget> panel;
    QPointer<QWidget> popup;
};

// Matches the exact class name from the meta-object, so a subclass does not count. The search
// covers all descendants of the item, and a dialog parented elsewhere gives null, which the
// caller's expectations then report.
QDialog *dialogOf(QWidget *item, const char *className)
{
    const QList<QDialog *> dialogs = item->findChildren<QDialog *>();
    for (QDialog *dialog : dialogs) {
        if (qstrcmp(dialog->metaObject()->className(), className) == 0)
            return dialog;
    }
    return nullptr;
}

// Looks the method up by name and runs it before returning, so a crash inside it falls at this
// point of the order. False means the object is gone or the method could not be invoked.
bool tick(const Scene &scene)
{
    return scene.object
        && QMetaObject::invokeMethod(scene.object, "refreshInfo", Qt::DirectConnection);
}

// Deletions queued with deleteLater wait for an event loop, and most orders never run one. The
// null receiver delivers them for every object at once.
void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void openPicker(Scene &scene)
{
    // A picker with an event loop of its own would run this timer inside the
    // click; it then closes the picker so that the click comes back.
    bool nested = false;
    QTimer watch;
    watch.setSingleShot(true);
    QObject::connect(&watch, &QTimer::timeout, [&nested] {
        nested = true;
        if (auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    watch.start(0);
    auto *button = scene.settings
        ? scene.settings->findChild<QPushButton *>(QStringLiteral("cpuWorkColorPushButton"))
        : nullptr;
    expect(button, "the settings dialog has its colour buttons");
    if (button)
        button->click();
    // The zero timer can fire only while events are processed. A click that returns at once leaves
    // it pending, and stopping it keeps it from firing later.
    watch.stop();
    expect(!nested, "the colour picker opens without an event loop of its own");
    if (scene.settings)
        scene.picker = scene.settings->findChild<QColorDialog *>();
    expect(scene.picker && scene.picker->isVisible(), "the colour picker is open");
}

bool probing()
{
    return qgetenv("NIMBET_TEARDOWN_PROBING") == "1";
}

// True when the process has no child at all, zombies included.
bool noChildren()
{
    return ::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

void expectAllGone(const Scene &scene)
{
    // Whatever language the plug-in brought, its translation went with it.
    expect(QCoreApplication::translate("NimbetPlugin", "设置") == QStringLiteral("设置"),
           "the plug-in's translation is removed with it");
    if (probing())
        expect(noChildren(), "the probes' tools are killed and reaped with the plug-in");
    expect(scene.object.isNull(), "the plug-in object is deleted");
    expect(scene.settings.isNull(), "the settings dialog is deleted");
    expect(scene.about.isNull(), "the about dialog is deleted");
    expect(scene.picker.isNull(), "the colour picker is deleted");
    expect(scene.item.isNull(), "the item widget is deleted");
    expect(scene.tips.isNull(), "the tooltip widget is deleted");
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray order = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    auto *app = new QApplication(argc, argv);
    DockHost host;
    Scene scene;
    scene.plugin = host.load();
    if (!scene.plugin) {
        std::fprintf(stderr, "cannot load the plug-in: %s\n",
                     qPrintable(host.loader().errorString()));
        return 2;
    }
    if (probing())
        host.store.insert(QStringLiteral("batInfoComboBox"), 1);
    scene.plugin->init(&host);
    scene.object = host.instance();
    if (qgetenv("LC_ALL").startsWith("de"))
        expect(scene.plugin->itemContextMenu(key).contains(QStringLiteral("Einstellungen")),
               "the plug-in's translation is installed");
    scene.plugin->invokedMenuItem(key, QStringLiteral("setting"), false);
    scene.plugin->invokedMenuItem(key, QStringLiteral("about"), false);
    scene.item = scene.plugin->itemWidget(key);
    scene.tips = scene.plugin->itemTipsWidget(key);
    if (!scene.item || !scene.tips) {
        std::fprintf(stderr, "the plug-in handed out no widgets\n");
        return 2;
    }
    scene.settings = dialogOf(scene.item, "pluginSettingDialog");
    scene.about = dialogOf(scene.item, "AboutDialog");
    expect(scene.settings && scene.settings->isVisible(), "the settings dialog is open");
    expect(scene.about && scene.about->isVisible(), "the about dialog is open");

    scene.panel = new QWidget;
    scene.item->setParent(scene.panel);
    scene.item->show();
    scene.panel->show();
    scene.popup = new QWidget;
    scene.tips->setParent(scene.popup);
    scene.tips->show();
    scene.popup->show();
    expect(tick(scene), "a tick runs");
    if (probing())
        expect(!noChildren(), "the tick started the probes' tools");
    expect(scene.tips->isVisible(), "the tooltip is shown");

    if (order == "loop") {
        QTimer::singleShot(0, app, [&host] { host.destroyPlugin(); });
        QTimer::singleShot(100, app, &QCoreApplication::quit);
        app->exec();
        expectAllGone(scene);
    } else if (order == "item-first") {
        delete scene.item;
        expect(scene.settings.isNull() && scene.about.isNull(), "the dialogs go with the item");
        expect(tick(scene), "a tick runs without the item");
        expect(!scene.plugin->itemWidget(key), "no item widget is handed out once deleted");
        host.destroyPlugin();
        flushDeletions();
        expectAllGone(scene);
    } else if (order == "tooltip-first") {
        delete scene.popup;
        expect(scene.tips.isNull(), "the tooltip goes with the host's popup");
        expect(tick(scene), "a tick runs without the tooltip");
        expect(!scene.plugin->itemTipsWidget(key), "no tooltip is handed out once deleted");
        host.destroyPlugin();
        flushDeletions();
        expectAllGone(scene);
    } else if (order == "picker-then-plugin") {
        openPicker(scene);
        host.destroyPlugin();
        flushDeletions();
        expectAllGone(scene);
    } else if (order == "picker-then-item") {
        openPicker(scene);
        delete scene.item;
        expect(scene.picker.isNull() && scene.settings.isNull(),
               "the picker and the dialogs go with the item");
        expect(tick(scene), "a tick runs without the item");
        host.destroyPlugin();
        flushDeletions();
        expectAllGone(scene);
    } else if (order == "unload") {
        expect(host.unload(), "the module unloads");
        expect(dlopen(NIMBET_PLUGIN_PATH, RTLD_LAZY | RTLD_NOLOAD),
               "the module's code stays for the widgets queued for deletion");
        flushDeletions();
        expectAllGone(scene);
    } else if (order == "application-gone" || order == "application-gone-picker") {
        if (order.endsWith("-picker"))
            openPicker(scene);
        QObject::connect(scene.object, &QObject::destroyed, [] {
            std::printf("plug-in destroyed %s the application\n",
                        QCoreApplication::instance() ? "with" : "after");
            std::fflush(stdout);
        });
        // Qt's library clean-up deletes the plug-in object once main returns.
        host.leavePluginToQt();
        delete app;
        return failures ? 1 : 0;
    } else {
        std::fprintf(stderr, "unknown order %s\n", order.constData());
        return 2;
    }

    delete scene.panel;
    delete scene.popup;
    delete app;
    return failures ? 1 : 0;
}
