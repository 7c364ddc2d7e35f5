// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A folder laid out like /sys with just what the sampler looks at: the
// temperature sensors of class/hwmon and class/thermal, and the network
// interfaces of class/net. It starts as a copy of one of the fixture trees
// (fixtures/sys/<kind> of this test's sources) and can be changed per tick.
#ifndef SYSROOT_H
#define SYSROOT_H

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

class SysRoot
{
public:
    // kind names a fixture tree; empty leaves the folder empty.
    explicit SysRoot(const QString &kind = QString())
    {
        if (!kind.isEmpty())
            copied = copyTree(QStringLiteral(FIXTURE_DIR "/fixtures/sys/") + kind);
    }

    QString path() const { return dir.path(); }
    // Whether the fixture tree was there and copied whole.
    bool isValid() const { return dir.isValid() && copied; }

    // name is relative to the root, such as "class/hwmon/hwmon1/temp1_input".
    bool write(const QString &name, const QByteArray &content)
    {
        const QString file = dir.filePath(name);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        return out.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && out.write(content) == content.size();
    }

    bool remove(const QString &name)
    {
        const QString target = dir.filePath(name);
        if (QFileInfo(target).isDir())
            return QDir(target).removeRecursively();
        return QFile::remove(target);
    }

    // An interface as the kernel lists it: a folder of its own, and a
    // device folder behind it where it is a physical one.
    bool addInterface(const QString &name, bool physical)
    {
        const QString base = QStringLiteral("class/net/") + name;
        return write(base + QStringLiteral("/type"), "1\n")
            && (!physical || write(base + QStringLiteral("/device/uevent"), "DRIVER=test\n"));
    }

private:
    bool copyTree(const QString &from)
    {
        if (!QFileInfo(from).isDir())
            return false;
        QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            QFile in(file);
            if (!in.open(QIODevice::ReadOnly)
                || !write(QDir(from).relativeFilePath(file), in.readAll()))
                return false;
        }
        return true;
    }

    QTemporaryDir dir;
    bool copied = true;
};

#endif // SYSROOT_H
