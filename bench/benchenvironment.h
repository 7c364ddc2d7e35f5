// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef BENCHENVIRONMENT_H
#define BENCHENVIRONMENT_H

#include <QByteArray>

// Before the application object: a platform unless one is given, and settings
// in an in-memory copy of the dock's schema, never the user's.
inline void isolateBenchEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("GSETTINGS_BACKEND", "memory");
    qputenv("GSETTINGS_SCHEMA_DIR", NIMBET_BENCH_SCHEMA_DIR);
}

#endif // BENCHENVIRONMENT_H
