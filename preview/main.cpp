// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// nimbet-preview: runs the Nimbet dock plug-in without a Deepin dock.
#include "displaycheck.h"
#include "pluginsettings.h"
#include "pluginsiteminterface.h"
#include "previewhost.h"
#include "previewoptions.h"
#include "screenshotjob.h"
#include "settingbounds.h"
#include "tracerecorder.h"
#include "tracereplay.h"
#include "translation.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QLocale>
#include <QProcessEnvironment>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

// Turns the command line into one run of the preview. An early pass answers help and version
// requests, a second parse fills the options, and a PreviewHost then loads the plug-in. Size,
// theme, presets, replay and recorder are all set up before host.start(), because that call runs
// the plug-in's init. Control then stays in the event loop until the user quits, a recording ends
// or the screenshot job reports its code. A plug-in, replay or recording that fails gives exit
// code 1, and bad options give 2.
void note(const QString &text)
{
    std::fprintf(stderr, "nimbet-preview: %s\n", qPrintable(text));
}

QStringList argumentList(int argc, char **argv)
{
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments << QString::fromLocal8Bit(argv[index]);
    return arguments;
}

// QGuiApplication has a -plugin option of its own (generic input plug-ins) and
// takes it, in either spelling, out of the arguments; so ours is taken out
// before Qt sees them.
void takePluginOption(int *argc, char **argv)
{
    int kept = 1;
    for (int index = 1; index < *argc; ++index) {
        const QByteArray argument(argv[index]);
        if ((argument == "--plugin" || argument == "-plugin") && index + 1 < *argc)
            ++index;
        else if (!argument.startsWith("--plugin=") && !argument.startsWith("-plugin="))
            argv[kept++] = argv[index];
    }
    *argc = kept;
    argv[kept] = nullptr;
}

QtMessageHandler qtHandler = nullptr;
bool guiStarting = false;
bool offscreen = false;

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // A platform Qt cannot start ends in qFatal, which aborts; the display
    // check found none missing, so say what Qt said and end as any failed
    // run does.
    if (type == QtFatalMsg && guiStarting) {
        note(QStringLiteral("cannot start the GUI: %1").arg(text));
        std::_Exit(1);
    }
    // The display check's own connection got through, but the display
    // refused Qt's (it filled up or went away in between). Qt 5.15's xcb
    // platform goes on without a connection and crashes in
    // QXcbIntegration::initialize right after this warning; Qt 6's gives up
    // with a fatal message. Either way there is no GUI to be had.
    if (guiStarting && type == QtWarningMsg && context.category
        && qstrcmp(context.category, "qt.qpa.xcb") == 0
        && text.startsWith(QLatin1String("could not connect to display"))) {
        note(QStringLiteral("cannot start the GUI: %1").arg(text));
        std::_Exit(1);
    }
    // The offscreen platform has no window manager and says so for every
    // window the strip and the tooltip place or raise; nothing is missing
    // from what the preview draws there.
    if (offscreen && type == QtWarningMsg
        && text.startsWith(QLatin1String("This plugin does not support ")))
        return;
    qtHandler(type, context, text);
}

} // namespace

int main(int argc, char **argv)
{
    // A display that hangs up on a new client (full, or going away) makes
    // the client's first write fail; libxcb writes without MSG_NOSIGNAL, and
    // the signal would end the preview before it could say why. Failed
    // writes are reported as errors instead.
    std::signal(SIGPIPE, SIG_IGN);

    // Whatever the plug-in writes into GSettings stays in this process: the
    // preview must never change the settings of a real dock on this desktop.
    // Set before anything opens GSettings, Qt's platform theme included.
    qputenv("GSETTINGS_BACKEND", "memory");

    QCoreApplication::setApplicationName(QStringLiteral("nimbet-preview"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NIMBET_VERSION));
    // Everything is checked before the GUI exists, so that a mistake is told
    // without a display.
    const QStringList arguments = argumentList(argc, argv);
    PreviewOptions options;
    QString message;
    switch (PreviewOptions::parse(arguments, &options, &message)) {
    case PreviewOptions::Outcome::Help: {
        // The help names the program as it was called.
        QCoreApplication probe(argc, argv);
        std::fprintf(stdout, "%s", qPrintable(PreviewOptions::helpText(options.helpWithQtOptions)));
        return 0;
    }
    case PreviewOptions::Outcome::Version:
        std::fprintf(stdout, "%s\n", qPrintable(message));
        return 0;
    case PreviewOptions::Outcome::Error:
        note(message + QStringLiteral(" (see --help)"));
        return 2;
    case PreviewOptions::Outcome::Run:
        break;
    }

    const QString noDisplay
        = DisplayCheck::problem(arguments, QProcessEnvironment::systemEnvironment());
    if (!noDisplay.isEmpty()) {
        // A picture needs no screen: drawn offscreen it is the same.
        if (!options.takesScreenshot() || options.platformGiven) {
            note(QStringLiteral("there is no display to show the strip on (%1). Run it in a "
                                "desktop session, or give --screenshot FILE to draw it into a "
                                "picture without one; scripts/run.sh makes pictures in a virtual "
                                "X server.")
                     .arg(noDisplay));
            return 1;
        }
        note(QStringLiteral("no display (%1): drawing the screenshot offscreen").arg(noDisplay));
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    takePluginOption(&argc, argv);
    qtHandler = qInstallMessageHandler(handleMessage);
    guiStarting = true;
    QApplication app(argc, argv);
    guiStarting = false;
    offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    // The preview's own texts in the user's language; the plug-in brings its
    // own.
    Translation translation(QStringLiteral(":/nimbet-preview/translations"),
                            QStringLiteral("nimbet-preview"), QStringLiteral("en"));
    translation.install(QLocale::system().uiLanguages());

    const bool defaultStore = options.storePath.isEmpty();
    const QString storeFile = defaultStore ? PluginStore::defaultFileName()
                                           : QFileInfo(options.storePath).absoluteFilePath();
    if (PreviewHost::detachDockSettings())
        note(QStringLiteral("the dock's GSettings schema is installed; its plug-in settings are "
                            "kept in memory for this run and left empty, so the plug-in uses "
                            "the store %1")
                 .arg(QDir::toNativeSeparators(storeFile)));

    PreviewHost host(storeFile, defaultStore ? PluginStore::earlierDefaultFileName() : QString());
    if (!host.store().error().isEmpty()) {
        note(host.store().error() + QStringLiteral("; mend it, move it away, or give --store"));
        return 1;
    }
    if (!host.store().carriedOverFrom().isEmpty())
        note(QStringLiteral("carried the values of %1, the store of an earlier version, over "
                            "into %2")
                 .arg(QDir::toNativeSeparators(host.store().carriedOverFrom()),
                      QDir::toNativeSeparators(storeFile)));
    const QString pluginFile = options.pluginPath.isEmpty()
        ? PreviewOptions::defaultPluginPath(QApplication::applicationDirPath())
        : options.pluginPath;
    QString error;
    if (!host.load(pluginFile, &error)) {
        note(error);
        return 1;
    }
    const QJsonObject meta = host.pluginMetaData();
    if (!meta.contains(QStringLiteral("api")))
        note(QStringLiteral("%1 names no \"api\" version in its metadata").arg(pluginFile));
    const QString service = meta.value(QStringLiteral("depends-daemon-dbus-service")).toString();
    if (!service.isEmpty() && !options.takesScreenshot())
        note(QStringLiteral("the plug-in names %1 as a D-Bus service it depends on; the dock waits "
                            "for it, the preview does not")
                 .arg(service));

    host.setDockSize(options.dockSize);
    // Given on the command line: for this run only, the kept choice stays.
    host.setTheme(options.themeGiven ? options.theme
                                     : host.storedTheme(PreviewHost::defaultTheme()));
    QVariantMap runValues = options.presets;
    TraceReplay replay(options.replayPath);
    if (options.replays()) {
        if (!replay.load(&error) || !replay.attach(&host, &error)) {
            note(error);
            return 1;
        }
        // Rates are right only at the interval the recording was made at.
        const int recorded = replay.interval();
        const QVariant given = options.presets.value(PluginSettings::intervalKey);
        QString interval;
        SettingBounds::Range range;
        if (recorded > 0 && !given.isValid()
            && SettingBounds::numberRange(PluginSettings::intervalKey, &range)) {
            runValues.insert(PluginSettings::intervalKey,
                             qBound(range.minimum, recorded, range.maximum));
            interval = QStringLiteral(", one tick every %1 ms as recorded").arg(recorded);
        } else if (recorded > 0 && given.toInt() != recorded) {
            interval = QStringLiteral(", recorded at one tick every %1 ms: rates at --set %2=%3 "
                                      "are off by that ratio")
                           .arg(recorded)
                           .arg(PluginSettings::intervalKey)
                           .arg(given.toInt());
        }
        if (!options.takesScreenshot())
            note(QStringLiteral("replaying %1 snapshots from %2%3")
                     .arg(replay.size())
                     .arg(QDir::toNativeSeparators(options.replayPath), interval));
    }
    host.setRunValues(runValues);
    TraceRecorder recorder(options.recordPath);
    if (options.records()) {
        if (!recorder.begin(&error)) {
            note(error);
            return 1;
        }
        recorder.attach(&host);
        QObject::connect(&recorder, &TraceRecorder::failed, &app, [&app](const QString &message) {
            note(message);
            app.exit(1);
        });
        if (options.recordSeconds > 0)
            QTimer::singleShot(options.recordSeconds * 1000, &app, &QCoreApplication::quit);
    }

    host.start(options.positionGiven ? options.position : host.storedPosition(options.position));
    if (options.switchState)
        host.switchPluginState();

    if (!options.takesScreenshot()) {
        const int code = app.exec();
        if (options.records()) {
            recorder.finish();
            note(QStringLiteral("recorded %1 snapshots into %2")
                     .arg(recorder.count())
                     .arg(QDir::toNativeSeparators(recorder.folder())));
        }
        return code;
    }

    ScreenshotJob::Request request;
    request.fileName = options.screenshotPath;
    request.ticks = options.ticks;
    request.delayMs = options.delayMs;
    request.timeoutMs = options.timeoutMs;
    request.withTooltip = options.withTooltip;
    ScreenshotJob job(&host, request);
    QObject::connect(&job, &ScreenshotJob::finished, &app, &QCoreApplication::exit,
                     Qt::QueuedConnection);
    QTimer::singleShot(0, &job, &ScreenshotJob::start);
    return app.exec();
}
