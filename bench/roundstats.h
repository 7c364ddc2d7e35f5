// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Figures of a benchmark that runs in rounds: the median of the values taken
// once per round, with the smallest and the largest.
#ifndef ROUNDSTATS_H
#define ROUNDSTATS_H

#include <algorithm>
#include <vector>

struct Spread
{
    double median = 0;
    double min = 0;
    double max = 0;
    bool valid = false;
};

inline Spread spreadOf(std::vector<double> values)
{
    Spread spread;
    if (values.empty())
        return spread;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    spread.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    spread.min = values.front();
    spread.max = values.back();
    spread.valid = true;
    return spread;
}

#endif // ROUNDSTATS_H
