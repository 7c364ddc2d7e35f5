#include "procparsers.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace ProcParsers {

namespace {

// Nearest integer, halves up; the values here are never negative.
int roundHalfUp(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

} // namespace

void parseCpuLine(const char *line, CpuCounters *c)
{
    std::sscanf(line, "cpu  %16llu %16llu %16llu %16llu %16llu %16llu %16llu %16llu %16llu %16llu",
                &c->user, &c->nice, &c->system, &c->idle, &c->iowait, &c->irq, &c->softirq,
                &c->steal, &c->guest, &c->guestNice);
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
    std::sscanf(line, "%1023s %lu kB", word, value);
}

void parseNetDevLine(const char *line, char *name, unsigned long *received,
                     unsigned long *transmitted)
{
    name[0] = '\0';
    *received = 0;
    *transmitted = 0;
    std::sscanf(line, "%1023s %lu %*lu %*lu %*lu %*lu %*lu %*lu %*lu %lu", name, received,
                transmitted);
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
    std::sscanf(line, "    energy-rate:         %lf W", watts);
}

void parseCore0Temperature(const char *line, double *celsius)
{
    std::sscanf(line,
                "Core 0:        %lf\xc2\xb0"
                "C",
                celsius);
}

QString temperatureText(double celsius)
{
    return QStringLiteral("%1℃").arg(celsius);
}

} // namespace ProcParsers
