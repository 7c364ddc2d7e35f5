// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Loads the plug-in once, the way the dock does, lets its timer tick a few
// times and prints everything it answered. Handy to check a build or an
// installed copy without a Deepin desktop.
#include "pluginsiteminterface.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QJsonDocument>
#include <QPluginLoader>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

namespace {

// The stream is buffered, so it is flushed before calls that may print by other means or take
// long; otherwise the output could appear late or out of order.
QTextStream out(stdout);

// Stands in for the dock: it prints the item notifications, keeps settings in memory and ignores
// requests about windows and applets.
class PrintingProxy : public PluginProxyInterface
{
public:
    // Starts empty and is never written to disk, so each run begins with the plug-in's fallback
    // values.
    QVariantMap store;

    void itemAdded(PluginsItemInterface *const, const QString &key) override
    {
        out << "  dock <- itemAdded(" << key << ")\n";
    }
    void itemUpdate(PluginsItemInterface *const, const QString &key) override
    {
        out << "  dock <- itemUpdate(" << key << ")\n";
    }
    void itemRemoved(PluginsItemInterface *const, const QString &key) override
    {
        out << "  dock <- itemRemoved(" << key << ")\n";
    }
    void requestWindowAutoHide(PluginsItemInterface *const, const QString &, const bool) override {
    }
    void requestRefreshWindowVisible(PluginsItemInterface *const, const QString &) override { }
    void requestSetAppletVisible(PluginsItemInterface *const, const QString &, const bool) override
    { }
    void saveValue(PluginsItemInterface *const, const QString &key, const QVariant &value) override
    {
        store.insert(key, value);
    }
    const QVariant getValue(PluginsItemInterface *const, const QString &key,
                            const QVariant &fallback) override
    {
        return store.value(key, fallback);
    }
    void removeValue(PluginsItemInterface *const, const QStringList &keys) override
    {
        for (const QString &key : keys)
            store.remove(key);
    }
};

} // namespace

int main(int argc, char **argv)
{
    // Must exist before the plug-in is loaded, since its widgets cannot be created without it.
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Load the Nimbet dock plug-in as the dock does"));
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("plugin"), QStringLiteral("Plug-in file to load."),
                       QStringLiteral("path"), QStringLiteral(NIMBET_BUILT_PLUGIN) });
    parser.addOption({ QStringLiteral("ticks"), QStringLiteral("Timer ticks to wait for."),
                       QStringLiteral("count"), QStringLiteral("3") });
    // Ends the program itself after --help or an unknown option.
    parser.process(app);

    QPluginLoader loader(parser.value(QStringLiteral("plugin")));
    // Metadata is read without creating the plug-in object, so it can be printed even if loading
    // fails afterwards.
    const QJsonObject meta = loader.metaData();
    out << "file:      " << loader.fileName() << '\n'
        << "iid:       " << meta.value(QStringLiteral("IID")).toString() << '\n'
        << "class:     " << meta.value(QStringLiteral("className")).toString() << '\n'
        << "metadata:  "
        << QJsonDocument(meta.value(QStringLiteral("MetaData")).toObject())
               .toJson(QJsonDocument::Compact)
        << '\n';
    // instance() loads the library and creates its root object. The cast gives null when loading
    // failed or when the object does not implement the interface.
    auto *plugin = qobject_cast<PluginsItemInterface *>(loader.instance());
    if (!plugin) {
        out << "error:     " << loader.errorString() << '\n';
        return 1;
    }

    // Set before init(), so that the plug-in finds a dock position on the application from the
    // start.
    app.setProperty("Position", QVariant::fromValue(Dock::Bottom));
    PrintingProxy proxy;
    out << "init:\n";
    out.flush();
    plugin->init(&proxy);
    const QString key = plugin->pluginName();
    out << "name:      " << key << '\n'
        << "display:   " << plugin->pluginDisplayName() << '\n'
        << "disable:   allowed " << plugin->pluginIsAllowDisable() << ", disabled "
        << plugin->pluginIsDisable() << '\n'
        << "size policy " << plugin->pluginSizePolicy() << '\n'
        << "item widget " << (plugin->itemWidget(key) ? "yes" : "no") << ", tooltip "
        << (plugin->itemTipsWidget(key) ? "yes" : "no") << '\n'
        << "menu:      " << plugin->itemContextMenu(key).simplified() << '\n';

    // Text that is not a number gives 0, and the wait then ends at the first timeout.
    const int ticks = parser.value(QStringLiteral("ticks")).toInt();
    // Null if the plug-in has no timer among its children; the interval is then printed as -1 and
    // the wait uses 1000 ms.
    auto *timer = loader.instance()->findChild<QTimer *>();
    out << "timer:     " << (timer ? timer->interval() : -1) << " ms; waiting for " << ticks
        << " ticks\n";
    out.flush();
    int seen = 0;
    QTimer quit;
    // Counts the timeouts of its own timer, which runs at the plug-in's interval, not the
    // plug-in's ticks themselves. With 3 requested, the third timeout leaves the event loop.
    QObject::connect(&quit, &QTimer::timeout, &app, [&] {
        out.flush();
        if (++seen >= ticks)
            app.quit();
    });
    quit.start(timer ? timer->interval() : 1000);
    app.exec();

    if (QWidget *item = plugin->itemWidget(key))
        out << "item size: " << item->sizeHint().width() << " x " << item->sizeHint().height()
            << '\n';
    // The loader's destructor does not delete the instance. It is deleted here, while the
    // application and the proxy it was given still exist.
    delete loader.instance();
    out.flush();
    return 0;
}
