// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What nimbet-preview was asked to do, read from its command line.
#ifndef PREVIEWOPTIONS_H
#define PREVIEWOPTIONS_H

#include "dockconstants.h"

#include <DGuiApplicationHelper>

#include <QString>
#include <QStringList>
#include <QVariantMap>

class PreviewOptions
{
public:
    enum class Outcome { Run, Help, Version, Error };

    // Reads the arguments (the first one is the program), Qt's own options
    // among them, with no application object yet: a mistake is found before
    // anything needs a display. On Version *message holds the text to print;
    // on Error the reason. On Help, helpText() gives the text.
    static Outcome parse(const QStringList &arguments, PreviewOptions *options, QString *message);
    // The text --help prints, or with withQtOptions the one of --help-all.
    // Needs an application object, whose arguments name the program.
    static QString helpText(bool withQtOptions);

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
    // Whether -platform was given: the user chose where to draw.
    bool platformGiven = false;
    bool helpWithQtOptions = false;
    QString storePath;
    // From --set, as the settings dialog would store them: the plug-in reads
    // them this run instead of its stored values.
    QVariantMap presets;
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
