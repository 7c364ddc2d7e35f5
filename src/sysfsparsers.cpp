// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sysfsparsers.h"

#include "readingbounds.h"

#include <cmath>
#include <cstring>

namespace SysfsParsers {

namespace {

bool startsWith(const char *text, const char *prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool isDigit(char c)
{
    // Unlike std::isdigit, this ignores the locale and is defined for negative char values too.
    return c >= '0' && c <= '9';
}

} // namespace

// The ranks form one scale across all three drivers, so results from different devices can be
// compared directly. An empty label is accepted for k10temp only.
int hwmonRank(const char *driver, const char *label)
{
    if (std::strcmp(driver, "k10temp") == 0) {
        if (std::strcmp(label, "Tdie") == 0)
            return 0;
        // Kernels before 4.20 gave the one channel no label.
        if (std::strcmp(label, "Tctl") == 0 || *label == '\0')
            return 1;
        return -1;
    }
    if (std::strcmp(driver, "zenpower") == 0) {
        if (std::strcmp(label, "Tdie") == 0)
            return 2;
        if (std::strcmp(label, "Tctl") == 0)
            return 3;
        return -1;
    }
    if (std::strcmp(driver, "coretemp") == 0) {
        // The trailing space is part of the prefix; the number after it is not read, so all cores
        // share rank 5.
        if (startsWith(label, "Package id "))
            return 4;
        if (startsWith(label, "Core "))
            return 5;
        return -1;
    }
    return -1;
}

bool isCpuHwmon(const char *driver)
{
    // Keep this list in step with the branches of hwmonRank.
    return std::strcmp(driver, "k10temp") == 0 || std::strcmp(driver, "zenpower") == 0
        || std::strcmp(driver, "coretemp") == 0;
}

int thermalZoneRank(const char *type)
{
    // In the order they are preferred where a machine has several.
    static const char *const cpuZones[] = {
        "x86_pkg_temp", "cpu_thermal", "cpu-thermal",     "cpu0_thermal", "cpu0-thermal",
        "soc_thermal",  "soc-thermal", "cpu-0-0-thermal", "CPU-therm",
    };
    // The table index is the rank, so inserting a name shifts the rank of those after it.
    for (int i = 0; i < int(sizeof(cpuZones) / sizeof(*cpuZones)); ++i) {
        if (std::strcmp(type, cpuZones[i]) == 0)
            return i;
    }
    return -1;
}

bool parseMillidegrees(const char *text, double *celsius)
{
    const char *c = text;
    const bool negative = *c == '-';
    if (*c == '-' || *c == '+')
        ++c;
    if (!isDigit(*c))
        return false;
    // Nine digits are far beyond any reading, and keep the sum in range.
    long long milli = 0;
    int digits = 0;
    for (; isDigit(*c); ++c) {
        if (++digits > 9)
            return false;
        milli = milli * 10 + (*c - '0');
    }
    // Just one newline is skipped; a second one, or a space, fails the end check below.
    if (*c == '\n')
        ++c;
    if (*c != '\0')
        return false;
    if (negative)
        milli = -milli;
    // Tenths, halves away from zero.
    const double value = double(std::llround(double(milli) / 100.0)) / 10.0;
    if (!ReadingBounds::isCpuTemperature(value))
        return false;
    *celsius = value;
    return true;
}

bool numberedEntry(const char *name, const char *prefix, const char *suffix, int *index)
{
    if (!startsWith(name, prefix))
        return false;
    const char *c = name + std::strlen(prefix);
    int number = 0;
    int digits = 0;
    for (; isDigit(*c); ++c) {
        // Checked before the digit is added, so number stays at 999999999 or less and fits a
        // 32-bit int. Leading zeros count as digits.
        if (++digits > 9)
            return false;
        number = number * 10 + (*c - '0');
    }
    // For "temp3_input" with prefix "temp", c now points at "_input", which must equal the whole
    // suffix.
    if (digits == 0 || std::strcmp(c, suffix) != 0)
        return false;
    *index = number;
    return true;
}

bool isEntryName(const char *name, int length)
{
    if (length <= 0 || (length == 1 && name[0] == '.')
        || (length == 2 && name[0] == '.' && name[1] == '.'))
        return false;
    // The name is bounded by length and needs no terminator; a NUL inside it would cut short a
    // path handled as a C string.
    return std::memchr(name, '/', size_t(length)) == nullptr
        && std::memchr(name, '\0', size_t(length)) == nullptr;
}

} // namespace SysfsParsers
