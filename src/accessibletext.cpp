// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessibletext.h"

namespace AccessibleText {

QString name()
{
    return QStringLiteral("Nimbet");
}

QString itemDescription(const Info &info)
{
    if (info.cpuText.isEmpty())
        return QString();
    // One arg call fills all four markers in a single pass, so text inserted for one figure is
    // never searched for the next marker.
    return QStringLiteral("CPU %1, memory %2, upload %3/s, download %4/s")
        .arg(info.cpuText.trimmed(), info.memText.trimmed(), info.upText.trimmed(),
             info.downText.trimmed());
}

} // namespace AccessibleText
