// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cputemperaturefiles.h"

#include "sysfsparsers.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <tuple>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A machine has a handful of sensors; a folder with more entries than this is
// not read to its end.
constexpr int maxEntries = 256;

struct Candidate
{
    int rank;
    int device;
    int channel;
    QByteArray path;

    bool operator<(const Candidate &other) const
    {
        return std::tie(rank, device, channel) < std::tie(other.rank, other.device, other.channel);
    }
};

// The first line of a small attribute file, without its newline, in buffer.
// Nothing beyond the buffer is read: the files hold a word or a number.
bool readSmall(const QByteArray &path, char *buffer, int size)
{
    // Never waits for a writer, should the tree hold a pipe.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    ssize_t got;
    do
        got = ::read(fd, buffer, size_t(size - 1));
    while (got < 0 && errno == EINTR);
    ::close(fd);
    if (got <= 0)
        return false;
    buffer[got] = '\0';
    if (char *end = static_cast<char *>(std::memchr(buffer, '\n', size_t(got))))
        *end = '\0';
    return true;
}

// Calls take(name, number) for every entry of folder that is prefix,
// digits and suffix.
template<typename Take>
void forEachNumbered(const QByteArray &folder, const char *prefix, const char *suffix, Take take)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    int seen = 0;
    while (const dirent *entry = ::readdir(dir)) {
        if (++seen > maxEntries)
            break;
        int number;
        if (SysfsParsers::numberedEntry(entry->d_name, prefix, suffix, &number))
            take(entry->d_name, number);
    }
    ::closedir(dir);
}

// Every channel of a known CPU sensor, best first: the hardware-monitoring
// devices, then the thermal zones, each by number (hwmon10 after hwmon2).
std::vector<Candidate> candidates(const QByteArray &root)
{
    std::vector<Candidate> found;
    const QByteArray hwmon = root + "/class/hwmon/";
    forEachNumbered(hwmon, "hwmon", "", [&](const char *entry, int device) {
        const QByteArray base = hwmon + entry + '/';
        char driver[64];
        if (!readSmall(base + "name", driver, sizeof(driver)) || !SysfsParsers::isCpuHwmon(driver))
            return;
        forEachNumbered(base, "temp", "_input", [&](const char *, int channel) {
            const QByteArray prefix = base + "temp" + QByteArray::number(channel);
            char label[64];
            if (!readSmall(prefix + "_label", label, sizeof(label)))
                label[0] = '\0';
            const int rank = SysfsParsers::hwmonRank(driver, label);
            if (rank >= 0)
                found.push_back({ rank, device, channel, prefix + "_input" });
        });
    });
    // Ranked after every hardware-monitoring channel.
    const int zoneRanks = 1000;
    const QByteArray thermal = root + "/class/thermal/";
    forEachNumbered(thermal, "thermal_zone", "", [&](const char *entry, int zone) {
        const QByteArray base = thermal + entry + '/';
        char type[64];
        if (!readSmall(base + "type", type, sizeof(type)))
            return;
        const int rank = SysfsParsers::thermalZoneRank(type);
        if (rank >= 0)
            found.push_back({ zoneRanks + rank, zone, 0, base + "temp" });
    });
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

void CpuTemperatureFiles::setRoot(const QString &root)
{
    rootPath = QFile::encodeName(root);
    found.clear();
}

QString CpuTemperatureFiles::root() const
{
    return QFile::decodeName(rootPath);
}

bool CpuTemperatureFiles::readFrom(const QByteArray &path, double *celsius) const
{
    // A reading is a few digits; a longer file is no reading.
    char text[32];
    return readSmall(path, text, sizeof(text)) && SysfsParsers::parseMillidegrees(text, celsius);
}

bool CpuTemperatureFiles::read(double *celsius)
{
    if (!found.isEmpty() && readFrom(found, celsius))
        return true;
    // A driver was loaded or unloaded, or the sensor gave up: what is there
    // now is looked at again.
    found.clear();
    for (const Candidate &candidate : candidates(rootPath)) {
        if (readFrom(candidate.path, celsius)) {
            found = candidate.path;
            return true;
        }
    }
    return false;
}
