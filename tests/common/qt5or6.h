// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Where Qt 5 and Qt 6 read the same JSON text differently, a test row states
// what each of them reads, and a build expects what the Qt it runs against
// reads. It goes by the Qt version alone, never by the scanner's own rules.
#ifndef QT5OR6_H
#define QT5OR6_H

#include <QtGlobal>

template<typename T>
T qt5or6(const T &qt5, const T &qt6)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    Q_UNUSED(qt5)
    return qt6;
#else
    Q_UNUSED(qt6)
    return qt5;
#endif
}

#endif // QT5OR6_H
