// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Parsing of single lines of the kernel's counter files and the arithmetic
// done on the values, free of any I/O so that it can be checked on its own.
#ifndef PROCPARSERS_H
#define PROCPARSERS_H

#include <QString>

namespace ProcParsers {

// The ten columns of the aggregate "cpu" line of /proc/stat, in the kernel's
// order.
struct CpuCounters
{
    unsigned long long user = 0;
    unsigned long long nice = 0;
    unsigned long long system = 0;
    unsigned long long idle = 0;
    unsigned long long iowait = 0;
    unsigned long long irq = 0;
    unsigned long long softirq = 0;
    unsigned long long steal = 0;
    unsigned long long guest = 0;
    unsigned long long guestNice = 0;

    // Time spent on work the user asked for.
    quint64 busy() const { return user + nice + system; }
    // Everything the processors did, waiting for I/O included; the guest
    // columns are already part of user and nice.
    quint64 total() const { return busy() + idle + iowait + irq + softirq + steal; }
};

// Reads the aggregate line into counters; counters the line does not carry
// are left as they are.
void parseCpuLine(const char *line, CpuCounters *counters);

// CPU load in percent between two readings. A reading whose counters went
// backwards (a processor went offline) gives 0 rather than a wrapped value.
int cpuLoad(quint64 prevBusy, quint64 prevTotal, quint64 busy, quint64 total);

// Share of whole that is in use, in percent, rounded half up. 0 when whole is
// 0, and when more is free than there is in all (a stale value from a file
// that lacked the line).
int usedPercent(quint64 whole, quint64 free);

// whole − free, or 0 when free is the larger.
quint64 usedAmount(quint64 whole, quint64 free);

// A percentage as the item and the tooltip show it: ␣7%, 10%, 100%.
QString percentText(int percent);

// One line of /proc/meminfo: its first word (colon included) into word, which
// must hold 1024 bytes, and its first number into value. A line that does not
// parse leaves an empty word and 0.
void parseMeminfoLine(const char *line, char *word, unsigned long *value);

// Whether word is what parseMeminfoLine would take as the line's first word,
// found without parsing: most lines of /proc/meminfo are of no interest.
bool firstWordIs(const char *line, const char *word);

// One interface line of /proc/net/dev: the interface name (colon included)
// into name, which must hold 1024 bytes, and its received and transmitted
// byte counts. A line that does not parse leaves an empty name and zeros.
void parseNetDevLine(const char *line, char *name, unsigned long *received,
                     unsigned long *transmitted);

// The loopback interface's traffic never leaves the machine.
bool isLoopback(const char *name);

// Bytes per second between two sums of byte counters taken one interval
// apart. 0 on the first reading (no previous sum), when the sum went backwards
// (an interface went away or was reset) and for an interval that is not
// positive.
quint64 byteRate(quint64 prevSum, quint64 sum, int intervalMs);

// A rate as the item's 32-bit numbers hold it. Links of 25 GbE and more, and
// container traffic counted once per interface it crosses, pass 2 GiB/s; the
// largest value stands in for them, so that the chart shows a full line
// instead of the wrapped low bits.
qint32 saturatedRate(quint64 rate);

// The external probes run when the counter is 0; this gives the counter for
// the next tick, so that they run about every ten seconds whatever the
// interval.
int nextProbeCounter(int counter, int intervalMs);

// Parse the one line of the battery and temperature probes' output, in the
// same way in every locale: the temperature with a dot, as sensors prints it;
// the energy rate with a dot or a comma, as upower prints it in the dock's
// locale.
void parseEnergyRate(const char *line, double *watts);
// The temperature's parse says whether the line held a reading.
bool parseCore0Temperature(const char *line, double *celsius);

// The CPU temperature as shown: 45℃, 45.5℃.
QString temperatureText(double celsius);

} // namespace ProcParsers

#endif // PROCPARSERS_H
