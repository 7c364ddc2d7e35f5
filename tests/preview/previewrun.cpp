// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "previewrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>

// Drives two kinds of child process for the preview tests: a private Xvfb that lives as long as
// its XServer, and one preview process per runPreview call. The display name that start() stores
// is meant for previewEnvironment, whose result runPreview hands to the child. What the child
// prints is kept whole for describe() and also parsed line by line into the fields the tests
// check. The store helpers read and write the JSON file directly, apart from any process.
XServer::XServer() = default;

XServer::~XServer()
{
    // The pointer is null when start() was never called. SIGTERM comes first so that Xvfb can
    // remove its socket and lock file; once it has ended, the last wait returns at once.
    if (server && server->state() != QProcess::NotRunning) {
        server->terminate();
        if (!server->waitForFinished(5000))
            server->kill();
        server->waitForFinished(5000);
    }
}

bool XServer::start(QString *error)
{
    server = std::make_unique<QProcess>();
    // Standard output must carry the display number alone; what Xvfb logs stays on standard error
    // for the message below.
    server->setProcessChannelMode(QProcess::SeparateChannels);
    // -displayfd makes the server pick a free display and write its number
    // once it accepts connections.
    server->start(QStringLiteral(XVFB_PROGRAM),
                  { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-noreset") });
    if (!server->waitForStarted(10000)) {
        *error = QStringLiteral("cannot start %1: %2")
                     .arg(QStringLiteral(XVFB_PROGRAM), server->errorString());
        return false;
    }
    QByteArray number;
    // The number may come in pieces, so only the newline proves it complete: "1" could be the
    // start of "12". The 20 s limit holds for each read, not for the loop.
    while (!number.contains('\n')) {
        if (!server->waitForReadyRead(20000)) {
            *error = QStringLiteral("Xvfb gave no display: %1")
                         .arg(QString::fromLocal8Bit(server->readAllStandardError()));
            return false;
        }
        number += server->readAllStandardOutput();
    }
    displayName = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    return true;
}

QString PreviewRun::describe() const
{
    // Both texts go into one arg() call, so a "%4" inside the output is not taken for a place
    // marker.
    return QStringLiteral("exit %1%2\n--- stdout\n%3--- stderr\n%4")
        .arg(exitCode)
        .arg(finished ? QString() : QStringLiteral(" (did not finish)"))
        .arg(output, errors);
}

QProcessEnvironment previewEnvironment(const QString &platform, const QString &display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (display.isEmpty()) {
        // Otherwise the child would inherit the display of whoever runs the tests.
        environment.remove(QStringLiteral("DISPLAY"));
    } else {
        environment.insert(QStringLiteral("DISPLAY"), display);
        // Nothing here draws with OpenGL; loading the GL driver only adds an
        // allocation it keeps until exit, which LeakSanitizer reports in
        // sanitizer builds.
        environment.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
    }
    return environment;
}

PreviewRun runPreview(const QStringList &arguments, const QProcessEnvironment &environment,
                      int timeoutMs)
{
    PreviewRun run;
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PREVIEW_PROGRAM), arguments);
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    // A crash, or the kill above, gives -1, which no normal exit yields.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());

    // The greedy group lets the path contain spaces: "screenshot /tmp/a b.png 1280x800" gives
    // "/tmp/a b.png" and 1280x800.
    const QRegularExpression shot(QStringLiteral("^screenshot (.+) (\\d+)x(\\d+)$"));
    const QRegularExpression rect(QStringLiteral("^(strip|item \\S+|tooltip|tooltip-content) "
                                                 "(-?\\d+) (-?\\d+) (\\d+) (\\d+)$"));
    const QRegularExpression hidden(QStringLiteral("^item (\\S+) hidden$"));
    const QStringList lines = run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        QRegularExpressionMatch match = shot.match(line);
        if (match.hasMatch()) {
            run.imageFile = match.captured(1);
            run.reportedSize = QSize(match.captured(2).toInt(), match.captured(3).toInt());
            continue;
        }
        match = rect.match(line);
        if (match.hasMatch()) {
            // The key keeps its prefix: "item fake 600 -4 80 40" is stored under "item fake",
            // whereas hiddenItems holds the bare name. A repeated key keeps its last rectangle.
            run.rects.insert(match.captured(1),
                             QRect(match.captured(2).toInt(), match.captured(3).toInt(),
                                   match.captured(4).toInt(), match.captured(5).toInt()));
            continue;
        }
        match = hidden.match(line);
        if (match.hasMatch())
            run.hiddenItems << match.captured(1);
    }
    return run;
}

QJsonObject readStore(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    // Invalid JSON, or a document that is not an object, gives an empty object, just as an
    // unreadable file does.
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool writeStore(const QString &fileName, const QJsonObject &store)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    // Opening truncates, so the old store is replaced, not merged. Even an empty object writes its
    // braces, so the size check holds for it too.
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(store).toJson()) > 0;
}
