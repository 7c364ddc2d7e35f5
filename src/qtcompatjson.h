// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef QTCOMPATJSON_H
#define QTCOMPATJSON_H

// Where QJsonDocument::fromJson of Qt 5 and of Qt 6 read the same text
// differently. The dock and the other plug-ins read the shared settings with
// the Qt the module is built for, so the JSON scanner follows these. The rest
// of what Qt 5 and Qt 6 do differently is in qtcompat.h, which needs DTK.
#include <QtGlobal>

namespace QtCompat {
namespace Json {

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
// A backslash before a byte above 0x7F stands for that byte as a character,
// U+0080 to U+00FF.
constexpr uint escapedByte(char c)
{
    return uchar(c);
}
// Qt 6 tells names apart by the characters they hold, however they are
// spelled: two names are one exactly when they are the same.
constexpr bool namesCutAtNul = false;
constexpr bool loneSurrogateAsReplacement = false;
#else
// A backslash before a byte above 0x7F stands for that byte made an unsigned
// int as a char, which sign-extends it where char is signed: a code beyond
// U+10FFFF, which Qt keeps as two surrogates.
constexpr uint escapedByte(char c)
{
    return uint(c);
}
// Qt 5 compares two names spelled without an escape only up to a NUL in both
// (taking them for one when they are as long), and a lone surrogate in a name
// spelled with an escape, against one spelled without, as U+FFFD.
constexpr bool namesCutAtNul = true;
constexpr bool loneSurrogateAsReplacement = true;
#endif

} // namespace Json
} // namespace QtCompat

#endif // QTCOMPATJSON_H
