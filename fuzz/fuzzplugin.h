// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A plug-in started as the dock starts it, for the fuzz targets: an offscreen
// application, a dock that stores nothing, and a fake /proc the target writes
// one kernel file of, the others holding ordinary contents.
#ifndef FUZZPLUGIN_H
#define FUZZPLUGIN_H

#include "nimbetplugin.h"
#include "nulldock.h"
#include "pluginproxyinterface.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

struct FuzzPlugin
{
    FuzzPlugin()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("GSETTINGS_BACKEND", "memory", 1);
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = { name, nullptr };
        app = new QApplication(argc, argv);
        QDir(root.path()).mkpath(QStringLiteral("net"));
        write("stat", "cpu  4705 356 584 3699 23 23 0 0 0 0\n");
        write("meminfo",
              "MemTotal: 16000000 kB\nMemAvailable: 9000000 kB\n"
              "SwapTotal: 2000000 kB\nSwapFree: 1500000 kB\n");
        write("net/dev", "Inter-|\n face |\n  eth0: 1000 1 0 0 0 0 0 0 2000 1 0 0 0 0 0 0\n");
        dock.values.insert(QStringLiteral("chartModeCheckBox"), 1);
        plugin = new NimbetPlugin;
        plugin->setProcRoot(root.path());
        plugin->init(&dock);
    }

    void write(const char *name, const QByteArray &content)
    {
        QFile file(root.filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(content) != content.size())
            abort();
    }

    void tick() { QMetaObject::invokeMethod(plugin, "refreshInfo", Qt::DirectConnection); }

    // What any tick must leave, whatever the files held.
    void checkSample()
    {
        const Info &info = plugin->sample();
        if (info.cpuPercent < 0 || info.cpuPercent > 100 || info.memPercent < 0
            || info.memPercent > 100)
            abort();
        // The tooltip is built from the same values.
        plugin->itemTipsWidget(plugin->pluginName());
    }

    QApplication *app = nullptr;
    QTemporaryDir root;
    NullDock dock;
    NimbetPlugin *plugin = nullptr;
};

// One kernel file from the fuzzer's bytes, read on the tick after an
// ordinary one, so that the differences against the previous reading run too.
inline int fuzzKernelFile(const char *name, const uint8_t *data, size_t size)
{
    static FuzzPlugin *fuzz = new FuzzPlugin;
    fuzz->tick();
    fuzz->write(name, QByteArray(reinterpret_cast<const char *>(data), int(size)));
    fuzz->tick();
    fuzz->checkSample();
    fuzz->tick();
    fuzz->checkSample();
    return 0;
}

#endif // FUZZPLUGIN_H
