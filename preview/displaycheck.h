// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Whether Qt will find somewhere to draw, asked before the GUI application
// exists. Qt's xcb platform crashes when it cannot reach the X server (the Qt
// 5.15 of Debian 12 segfaults in QXcbIntegration), so a run without a display
// has to be told so before it gets that far.
#ifndef DISPLAYCHECK_H
#define DISPLAYCHECK_H

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class DisplayCheck
{
public:
    // The platform plug-ins Qt tries for these arguments (the first is the
    // program) in this environment, in its order: -platform, else
    // QT_QPA_PLATFORM, else what the session type suggests, then xcb.
    static QStringList platforms(const QStringList &arguments,
                                 const QProcessEnvironment &environment);

    // Empty when one of those platforms can be used; else why none can, such
    // as "DISPLAY is not set".
    static QString problem(const QStringList &arguments, const QProcessEnvironment &environment);
};

#endif // DISPLAYCHECK_H
