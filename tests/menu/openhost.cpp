// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A host that has never used the session bus chooses "open" on the built
// plug-in and ends right after it, in one of these ways, while the plug-in's
// connection to the bus is still being made:
//   openhost return    returns from main; Qt's library clean-up destroys the
//                      plug-in once the application object is gone
//   openhost destroy   destroys the plug-in, then returns from main
//   openhost unload    unloads the module, lets the event loop run a moment
//                      (what was on its way may come back meanwhile), returns
// With --without-open as a second argument the host goes the same way without
// the command, to compare with.
// Each broken expectation is one line on stderr and makes the exit status 1;
// a crash or a sanitizer finding ends the process on its own.
#include "dockhost.h"

#include <QApplication>
#include <QDBusConnection>
#include <QTest>

#include <cstdio>

int main(int argc, char **argv)
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    auto *app = new QApplication(argc, argv);
    DockHost host;
    PluginsItemInterface *plugin = host.load();
    if (!plugin) {
        std::fprintf(stderr, "cannot load the plug-in: %s\n",
                     qPrintable(host.loader().errorString()));
        return 2;
    }
    plugin->init(&host);
    if (QDBusConnection(QStringLiteral("qt_default_session_bus")).isConnected()) {
        std::fprintf(stderr, "FAIL: the host was on the session bus before the command\n");
        return 1;
    }
    if (qstrcmp(argc > 2 ? argv[2] : "", "--without-open") != 0)
        plugin->invokedMenuItem(QStringLiteral("nimbet"), QStringLiteral("open"), false);

    if (mode == "return") {
        host.leavePluginToQt();
        delete app;
        return 0;
    }
    if (mode == "destroy") {
        host.destroyPlugin();
    } else if (mode == "unload") {
        if (!host.unload()) {
            std::fprintf(stderr, "FAIL: the module does not unload\n");
            return 1;
        }
        QTest::qWait(200);
    } else {
        std::fprintf(stderr, "unknown mode %s\n", mode.constData());
        return 2;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete app;
    return 0;
}
