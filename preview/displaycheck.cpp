// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "displaycheck.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

// The value of a Qt option such as -platform or -display, in any of the
// spellings Qt takes; empty when it is not given.
QString optionValue(const QStringList &arguments, const QString &name)
{
    QString value;
    for (int index = 1; index < arguments.size(); ++index) {
        QString argument = arguments[index];
        if (argument.startsWith(QLatin1String("--")))
            argument.remove(0, 1);
        if (argument == QLatin1Char('-') + name && index + 1 < arguments.size())
            value = arguments[++index];
        else if (argument.startsWith(QLatin1Char('-') + name + QLatin1Char('=')))
            value = argument.mid(name.size() + 2);
    }
    return value;
}

// Connects to the X server as Qt's xcb platform would, through the library
// that platform loads anyway, and hangs up at once.
QString xcbProblem(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QString display = optionValue(arguments, QStringLiteral("display"));
    if (display.isEmpty())
        display = environment.value(QStringLiteral("DISPLAY"));
    if (display.isEmpty())
        return QStringLiteral("DISPLAY is not set");

    QLibrary xcb(QStringLiteral("xcb"), 1);
    using Connect = void *(*)(const char *, int *);
    using HasError = int (*)(void *);
    using Disconnect = void (*)(void *);
    const auto connect = reinterpret_cast<Connect>(xcb.resolve("xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(xcb.resolve("xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(xcb.resolve("xcb_disconnect"));
    // Without the library Qt's xcb platform cannot load either, and says so
    // itself without crashing.
    if (!connect || !hasError || !disconnect)
        return QString();
    void *connection = connect(display.toLocal8Bit().constData(), nullptr);
    const bool failed = hasError(connection) != 0;
    // xcb_connect never returns null; a failed connection is freed the same.
    disconnect(connection);
    return failed ? QStringLiteral("cannot connect to the X display %1").arg(display) : QString();
}

QString waylandProblem(const QProcessEnvironment &environment)
{
    QString socket
        = environment.value(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    if (QDir::isRelativePath(socket)) {
        const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
        if (runtime.isEmpty())
            return QStringLiteral("XDG_RUNTIME_DIR is not set, so there is no Wayland display");
        socket = QDir(runtime).filePath(socket);
    }
    return QFileInfo::exists(socket)
        ? QString()
        : QStringLiteral("there is no Wayland display at %1").arg(QDir::toNativeSeparators(socket));
}

} // namespace

QStringList DisplayCheck::platforms(const QStringList &arguments,
                                    const QProcessEnvironment &environment)
{
    // As QGuiApplication picks it.
    QString names = optionValue(arguments, QStringLiteral("platform"));
    if (names.isEmpty())
        names = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    if (names.isEmpty()) {
        names = QStringLiteral("xcb");
        const QString session = environment.value(QStringLiteral("XDG_SESSION_TYPE"));
        const bool gnome = environment.value(QStringLiteral("XDG_CURRENT_DESKTOP"))
                               .contains(QLatin1String("gnome"), Qt::CaseInsensitive)
            || environment.value(QStringLiteral("XDG_SESSION_DESKTOP"))
                   .contains(QLatin1String("gnome"), Qt::CaseInsensitive);
        if (session == QLatin1String("wayland") && !gnome)
            names = QStringLiteral("wayland;xcb");
    }
    QStringList result;
    const QStringList entries = names.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &entry : entries)
        result << entry.section(QLatin1Char(':'), 0, 0).trimmed(); // "xcb:arguments"
    return result;
}

QString DisplayCheck::problem(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QStringList problems;
    const QStringList candidates = platforms(arguments, environment);
    for (const QString &platform : candidates) {
        QString problem;
        if (platform == QLatin1String("xcb"))
            problem = xcbProblem(arguments, environment);
        else if (platform.startsWith(QLatin1String("wayland")))
            problem = waylandProblem(environment);
        // Any other platform (offscreen, eglfs, vnc...) draws without a
        // display server, or fails in Qt's own words.
        if (problem.isEmpty())
            return QString();
        problems << problem;
    }
    return problems.join(QStringLiteral("; "));
}
