// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef INFO_H
#define INFO_H

#include <QString>

// One sample, with texts ready for display and numbers for the charts.
struct Info
{
    QString cpuText;
    qint32 cpuPercent = 0;
    QString cpuTempText;
    double cpuTemp = 0;
    QString memText;
    qint32 memPercent = 0;
    QString upText;
    qint32 upRate = 0; // bytes per second, at most INT32_MAX
    QString downText;
    qint32 downRate = 0; // bytes per second, at most INT32_MAX
};

#endif // INFO_H
