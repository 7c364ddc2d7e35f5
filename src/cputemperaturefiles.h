// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The CPU temperature from the kernel's own sensor files, for machines where
// sensors prints no "Core 0" line (AMD and ARM processors, many laptops, or
// no lm-sensors at all). The file is looked for once, among the
// hardware-monitoring devices (/sys/class/hwmon) and then the thermal zones
// (/sys/class/thermal), and read again on later calls until it stops giving
// a reading; then it is looked for anew. Every file is opened, read and
// closed within the call, like the counters of /proc, and no tool is run.
#ifndef CPUTEMPERATUREFILES_H
#define CPUTEMPERATUREFILES_H

#include <QByteArray>
#include <QString>

class CpuTemperatureFiles
{
public:
    // Folder laid out like /sys; a test points it at a fixture tree.
    void setRoot(const QString &root);
    QString root() const;

    // The temperature now, in degrees Celsius to the tenth. False where the
    // machine has no file of a known CPU sensor that gives a plausible
    // reading; celsius is then left alone.
    bool read(double *celsius);

    // The file the last reading came from; empty when there was none.
    QByteArray source() const { return found; }

private:
    bool readFrom(const QByteArray &path, double *celsius) const;

    QByteArray rootPath = "/sys";
    QByteArray found;
};

#endif // CPUTEMPERATUREFILES_H
