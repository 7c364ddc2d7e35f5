// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// nimbet-preview: runs the Nimbet dock plug-in without a Deepin dock.
#include "pluginsiteminterface.h"
#include "previewhost.h"
#include "previewoptions.h"
#include "screenshotjob.h"
#include "tracerecorder.h"
#include "tracereplay.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QTimer>

#include <cstdio>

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

// Scans the raw arguments because no Qt application object exists yet. The value of another option
// can match too, so main leaves the real decision to the parser.
bool asksForHelp(int argc, char **argv)
{
    for (int index = 1; index < argc; ++index) {
        const QByteArray argument(argv[index]);
        if (argument == "-h" || argument == "--help" || argument == "-help"
            || argument == "--version")
            return true;
    }
    return false;
}

// QGuiApplication has a -plugin option of its own (generic input plug-ins) and
// takes it, in either spelling, out of the arguments; so ours is taken out
// first, and handed back to the parser after Qt saw the rest.
QStringList takePluginOption(int *argc, char **argv)
{
    QStringList taken;
    // Next slot to write while argv is compacted in place; slot 0, the program name, stays. With
    // "prog --plugin a.so -x" the pair goes to taken, "-x" moves to slot 1 and argc drops from 4
    // to 2.
    int kept = 1;
    for (int index = 1; index < *argc; ++index) {
        const QByteArray argument(argv[index]);
        // A trailing --plugin with no value after it is not taken and stays in argv.
        if ((argument == "--plugin" || argument == "-plugin") && index + 1 < *argc) {
            taken << QStringLiteral("--plugin") << QString::fromLocal8Bit(argv[++index]);
        } else if (argument.startsWith("--plugin=") || argument.startsWith("-plugin=")) {
            // Splits at the first equals sign, so "--plugin=/a=b.so" keeps the path "/a=b.so"
            // whole.
            taken << QStringLiteral("--plugin")
                  << QString::fromLocal8Bit(argument.mid(argument.indexOf('=') + 1));
        } else {
            argv[kept++] = argv[index];
        }
    }
    *argc = kept;
    // Keeps argv null-terminated at its new length; kept never exceeds the old argc, so the slot
    // exists.
    argv[kept] = nullptr;
    return taken;
}

} // namespace

int main(int argc, char **argv)
{
    // Whatever the plug-in writes into GSettings stays in this process: the
    // preview must never change the settings of a real dock on this desktop.
    // Set before anything opens GSettings, Qt's platform theme included.
    qputenv("GSETTINGS_BACKEND", "memory");

    // Set before the store path is worked out, since Qt builds AppConfigLocation from the
    // application name.
    QCoreApplication::setApplicationName(QStringLiteral("nimbet-preview"));
    QCoreApplication::setApplicationVersion(QStringLiteral(NIMBET_VERSION));
    PreviewOptions options;
    QString message;
    if (asksForHelp(argc, argv)) {
        // Answered without a display.
        QCoreApplication probe(argc, argv);
        // An error is not reported here: the block ends, which destroys probe before the
        // QApplication is made, and the second parse reports it.
        if (PreviewOptions::parse(QCoreApplication::arguments(), &options, &message)
            != PreviewOptions::Outcome::Error) {
            std::fprintf(stdout, "%s\n", qPrintable(message));
            return 0;
        }
    }

    const QStringList pluginOption = takePluginOption(&argc, argv);
    QApplication app(argc, argv);
    switch (PreviewOptions::parse(QApplication::arguments() + pluginOption, &options, &message)) {
    case PreviewOptions::Outcome::Help:
    case PreviewOptions::Outcome::Version:
        std::fprintf(stdout, "%s\n", qPrintable(message));
        return 0;
    case PreviewOptions::Outcome::Error:
        note(message + QStringLiteral(" (see --help)"));
        return 2;
    case PreviewOptions::Outcome::Run:
        break;
    }

    // A relative store path is resolved against the current directory here, so the note below and
    // the store use the same full name.
    const QString storeFile = options.storePath.isEmpty()
        ? PluginStore::defaultFileName()
        : QFileInfo(options.storePath).absoluteFilePath();
    if (PreviewHost::detachDockSettings())
        note(QStringLiteral("the dock's GSettings schema is installed; its plug-in settings are "
                            "kept in memory for this run and left empty, so the plug-in uses "
                            "the store %1")
                 .arg(QDir::toNativeSeparators(storeFile)));

    // Declared after app and before replay, recorder and job. Destruction runs in reverse, so
    // those go first, then the host with its widgets, and the QApplication last.
    PreviewHost host(storeFile);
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
    host.setTheme(options.themeGiven ? options.theme : host.storedTheme(options.theme));
    const QString name = host.plugin()->pluginName();
    // Presets go under the plug-in's own name, hence after load(), and before start() so that init
    // can already read them. They are written to the store file and so outlast this run.
    for (const auto &preset : qAsConst(options.presets))
        host.store().save(name, preset.first, preset.second);
    TraceReplay replay(options.replayPath);
    if (options.replays()) {
        // attach() runs only after a successful load(), and either one leaves its reason in error.
        if (!replay.load(&error) || !replay.attach(&host, &error)) {
            note(error);
            return 1;
        }
        if (!options.takesScreenshot())
            note(QStringLiteral("replaying %1 snapshots from %2%3")
                     .arg(replay.size())
                     .arg(QDir::toNativeSeparators(options.replayPath),
                          replay.interval() > 0
                              ? QStringLiteral(", recorded at one tick every %1 ms (rates are "
                                               "right at that update interval)")
                                    .arg(replay.interval())
                              : QString()));
    }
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
        // Zero sets no timer, so such a recording lasts until the user quits; 5 gives a quit after
        // 5000 ms.
        if (options.recordSeconds > 0)
            QTimer::singleShot(options.recordSeconds * 1000, &app, &QCoreApplication::quit);
    }

    host.start(options.positionGiven ? options.position : host.storedPosition(options.position));
    // Has to follow start(), as the plug-in must be initialised before its state is switched.
    if (options.switchState)
        host.switchPluginState();

    if (!options.takesScreenshot()) {
        const int code = app.exec();
        // Also reached when the recorder failed and ended the loop; the code 1 from that exit is
        // still what gets returned.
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
    // Started from inside the event loop: QCoreApplication::exit has no effect before exec() runs,
    // so a job that finished earlier would leave the program running.
    QTimer::singleShot(0, &job, &ScreenshotJob::start);
    return app.exec();
}
