// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pluginstore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

PluginStore::PluginStore(const QString &fileName)
{
    // QSettings does not create the folder of a file it has never written.
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    settings = std::make_unique<QSettings>(fileName, QSettings::IniFormat);
}

PluginStore::~PluginStore() = default;

QString PluginStore::defaultFileName()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("dock.conf"));
}

QString PluginStore::fileName() const
{
    return settings->fileName();
}

QString PluginStore::path(const QString &plugin, const QString &key)
{
    return plugin + QLatin1Char('/') + key;
}

void PluginStore::save(const QString &plugin, const QString &key, const QVariant &value)
{
    settings->setValue(path(plugin, key), value);
    flush();
}

QVariant PluginStore::value(const QString &plugin, const QString &key,
                            const QVariant &fallback) const
{
    return settings->value(path(plugin, key), fallback);
}

void PluginStore::remove(const QString &plugin, const QStringList &keys)
{
    for (const QString &key : keys)
        settings->remove(path(plugin, key));
    flush();
}

void PluginStore::flush()
{
    settings->sync();
    // The plug-in cannot be told, so say it once here rather than let its
    // settings vanish at the end of the run without a word.
    if (settings->status() != QSettings::NoError && !reportedFailure) {
        reportedFailure = true;
        qWarning("nimbet-preview: cannot write the store %s",
                 qPrintable(QDir::toNativeSeparators(settings->fileName())));
    }
}
