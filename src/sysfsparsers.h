// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the sampler makes of the kernel's small attribute files under /sys:
// the names and labels of temperature sensors, their readings, and the names
// of the folder entries they sit in. Free of any I/O, like ProcParsers.
#ifndef SYSFSPARSERS_H
#define SYSFSPARSERS_H

namespace SysfsParsers {

// How well one temperature channel of a hardware-monitoring driver stands for
// the CPU: 0 is the best, larger numbers are used only where nothing better
// is there, -1 is not the CPU at all. driver is the content of the device's
// "name" file, label that of the channel's "tempN_label" file, empty where
// the channel has none.
//   k10temp (AMD family 17h and later): Tdie, then Tctl (Tdie is shown only
//     where Tctl carries an offset); an unlabelled channel is Tctl
//   zenpower (the out-of-tree driver for the same processors): Tdie, Tctl
//   coretemp (Intel): the package ("Package id 0", ...), then any core
// The per-die channels (Tccd1, ...) and every other driver are not used.
int hwmonRank(const char *driver, const char *label);

// Whether driver is one of those hwmonRank knows, so that the channels of
// every other device need not be looked at.
bool isCpuHwmon(const char *driver);

// The same for a thermal zone of the kernel's thermal framework, by the
// content of its "type" file: the zones that ARM boards and Intel's package
// driver name after the CPU or the SoC that holds it. The ACPI zones (acpitz)
// measure somewhere on the board, and are not used.
int thermalZoneRank(const char *type);

// A sensor's reading: a whole number of millidegrees Celsius, optionally
// signed and followed by a newline, as every temperature file of /sys holds
// it, in degrees rounded to tenths, as sensors prints them. False for any
// other text, and for a reading no CPU sensor gives (see
// ReadingBounds::isCpuTemperature).
bool parseMillidegrees(const char *text, double *celsius);

// Whether a folder entry is prefix followed by one to nine digits and
// nothing else ("hwmon12", "thermal_zone0", "temp3_input" with suffix
// "_input"); its number then goes to index.
bool numberedEntry(const char *name, const char *prefix, const char *suffix, int *index);

// Whether name can stand for one entry of a folder: not empty, not "." or
// "..", no slash. Interface names from a file are joined into paths only if
// they are.
bool isEntryName(const char *name, int length);

} // namespace SysfsParsers

#endif // SYSFSPARSERS_H
