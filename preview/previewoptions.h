// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What nimbet-preview was asked to do, read from its command line.
#ifndef PREVIEWOPTIONS_H
#define PREVIEWOPTIONS_H

#include "dockconstants.h"

#include <DGuiApplicationHelper>

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class PreviewOptions
{
public:
    enum class Outcome { Run, Help, Version, Error };

    // Reads the arguments (the first one is the program). On Help and Version
    // *message holds the text to print; on Error the reason.
    static Outcome parse(const QStringList &arguments, PreviewOptions *options, QString *message);

    // Where to look for the plug-in when --plugin is not given, best first: the
    // one built beside this program, the one installed with it, and the one in
    // the dock's own folder.
    static QStringList defaultPluginCandidates(const QString &applicationDir);
    static QString defaultPluginPath(const QString &applicationDir);

    static QString positionName(Dock::Position position);
    static bool positionFromName(const QString &name, Dock::Position *position);
    // light, dark or system.
    static QString themeName(Dtk::Gui::DGuiApplicationHelper::ColorType type);
    static bool themeFromName(const QString &name,
                              Dtk::Gui::DGuiApplicationHelper::ColorType *type);

    QString pluginPath;
    Dock::Position position = Dock::Bottom;
    int dockSize = 40;
    Dtk::Gui::DGuiApplicationHelper::ColorType theme = Dtk::Gui::DGuiApplicationHelper::UnknownType;
    // Whether --position and --theme were given; if not, the preview takes
    // what it kept from the last run.
    bool positionGiven = false;
    bool themeGiven = false;
    QString storePath;
    QList<QPair<QString, QString>> presets;
    bool switchState = false;

    QString screenshotPath;
    int ticks = -1;
    int delayMs = -1;
    int timeoutMs = 30000;
    bool withTooltip = false;

    QString recordPath;
    int recordSeconds = 0; // 0: until the preview is closed
    QString replayPath;

    bool takesScreenshot() const { return !screenshotPath.isEmpty(); }
    bool records() const { return !recordPath.isEmpty(); }
    bool replays() const { return !replayPath.isEmpty(); }
};

#endif // PREVIEWOPTIONS_H
