// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "readingbounds.h"

#include <cmath>

namespace ReadingBounds {

namespace {

bool within(double value, double lowest, double highest)
{
    // NaN fails both comparisons, infinities the one on their side.
    return std::isfinite(value) && value >= lowest && value <= highest;
}

} // namespace

bool isCpuTemperature(double celsius)
{
    return within(celsius, lowestCpuTemperature, highestCpuTemperature);
}

bool isBatteryRate(double watts)
{
    return within(watts, lowestBatteryRate, highestBatteryRate);
}

} // namespace ReadingBounds
