// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "procparsers.h"

#include "fieldscanner.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include <locale.h>

namespace ProcParsers {

namespace {

// The dock's application object has set the C library's locale from the
// environment, and that locale is the dock's, not ours to change; the probes'
// numbers are read in the rules of a C locale object of our own instead.
locale_t cLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Numbers are read in C rules on this thread while it lives; the process's
// locale, and other threads', stay as they are.
class CNumberRules
{
public:
    CNumberRules()
        : previous(cLocale() ? uselocale(cLocale()) : static_cast<locale_t>(nullptr))
    { }
    ~CNumberRules()
    {
        if (previous)
            uselocale(previous);
    }
    CNumberRules(const CNumberRules &) = delete;
    CNumberRules &operator=(const CNumberRules &) = delete;

private:
    const locale_t previous;
};

bool isSignOrDigit(char c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-';
}

// A copy of line in copy (1024 bytes) with a decimal comma turned into a dot,
// or line itself: the comma counts where a decimal point could stand in the
// number that starts at offset, after its sign and integer digits.
const char *withDecimalPoint(const char *line, int offset, char *copy)
{
    const size_t length = std::strlen(line);
    if (offset < 0 || length >= 1024)
        return line;
    const char *point = std::find_if_not(line + offset, line + length, isSignOrDigit);
    if (*point != ',')
        return line;
    std::memcpy(copy, line, length + 1);
    copy[point - line] = '.';
    return copy;
}

// Nearest integer, halves up; the values here are never negative.
int roundHalfUp(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

} // namespace

// Each line of a kernel file is read as the sscanf pattern beside its parse
// reads it. FieldScanner does so without the C library's format machinery,
// which on every tick cost more than all the rest of the parse.

void parseCpuLine(const char *line, CpuCounters *c)
{
    // "cpu  %16llu %16llu %16llu %16llu %16llu %16llu %16llu %16llu %16llu %16llu"
    FieldScanner scan(line);
    if (!scan.literal('c') || !scan.literal('p') || !scan.literal('u'))
        return;
    for (unsigned long long *column :
         { &c->user, &c->nice, &c->system, &c->idle, &c->iowait, &c->irq, &c->softirq, &c->steal,
           &c->guest, &c->guestNice }) {
        if (!scan.number(column, 16))
            return;
    }
}

int cpuLoad(quint64 prevBusy, quint64 prevTotal, quint64 busy, quint64 total)
{
    if (busy < prevBusy || total < prevTotal)
        return 0;
    const quint64 dBusy = busy - prevBusy;
    const quint64 dTotal = total - prevTotal;
    // More busy time than time at all means an idle column went backwards.
    if (dTotal == 0 || dBusy > dTotal)
        return 0;
    return roundHalfUp(static_cast<double>(dBusy) * 100.0 / static_cast<double>(dTotal));
}

quint64 usedAmount(quint64 whole, quint64 free)
{
    return free > whole ? 0 : whole - free;
}

int usedPercent(quint64 whole, quint64 free)
{
    if (whole == 0)
        return 0;
    return roundHalfUp(static_cast<double>(usedAmount(whole, free)) * 100.0
                       / static_cast<double>(whole));
}

QString percentText(int percent)
{
    QString text;
    if (percent <= 9)
        text += QLatin1Char(' ');
    text += QString::number(percent);
    text += QLatin1Char('%');
    return text;
}

void parseMeminfoLine(const char *line, char *word, unsigned long *value)
{
    // Start from nothing so that a line that does not parse cannot pass for
    // the line before it.
    word[0] = '\0';
    *value = 0;
    // "%1023s %lu kB": nothing after the number is stored.
    FieldScanner scan(line);
    if (scan.word(word, 1023))
        scan.number(value);
}

bool firstWordIs(const char *line, const char *word)
{
    // As "%s" reads a word: leading white space skipped, the word ending at
    // white space or at the end of the line.
    while (std::isspace(static_cast<unsigned char>(*line)))
        ++line;
    const size_t length = std::strlen(word);
    if (length == 0 || std::strncmp(line, word, length) != 0)
        return false;
    const unsigned char next = static_cast<unsigned char>(line[length]);
    return next == '\0' || std::isspace(next);
}

void parseNetDevLine(const char *line, char *name, unsigned long *received,
                     unsigned long *transmitted)
{
    name[0] = '\0';
    *received = 0;
    *transmitted = 0;
    // "%1023s %lu %*lu %*lu %*lu %*lu %*lu %*lu %*lu %lu"
    FieldScanner scan(line);
    if (!scan.word(name, 1023) || !scan.number(received))
        return;
    for (int column = 0; column < 7; ++column) {
        if (!scan.skipNumber())
            return;
    }
    scan.number(transmitted);
}

bool isLoopback(const char *name)
{
    return std::strcmp(name, "lo:") == 0;
}

quint64 byteRate(quint64 prevSum, quint64 sum, int intervalMs)
{
    if (prevSum == 0 || sum < prevSum || intervalMs <= 0)
        return 0;
    return (sum - prevSum) * 1000 / static_cast<quint64>(intervalMs);
}

qint32 saturatedRate(quint64 rate)
{
    return rate > quint64(std::numeric_limits<qint32>::max()) ? std::numeric_limits<qint32>::max()
                                                              : static_cast<qint32>(rate);
}

int nextProbeCounter(int counter, int intervalMs)
{
    return counter * intervalMs <= 9999 ? counter + 1 : 0;
}

void parseEnergyRate(const char *line, double *watts)
{
    const CNumberRules rules;
    // upower prints the rate in its locale, with a dot or a comma.
    int number = -1;
    std::sscanf(line, " energy-rate: %n", &number);
    char copy[1024];
    std::sscanf(withDecimalPoint(line, number, copy), "    energy-rate:         %lf W", watts);
}

bool parseCore0Temperature(const char *line, double *celsius)
{
    // sensors prints a dot in every locale.
    const CNumberRules rules;
    return std::sscanf(line,
                       "Core 0:        %lf\xc2\xb0"
                       "C",
                       celsius)
        == 1;
}

QString temperatureText(double celsius)
{
    return QStringLiteral("%1℃").arg(celsius);
}

} // namespace ProcParsers
