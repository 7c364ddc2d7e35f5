// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The dock's own store of plug-in values: one settings file, one group per
// plug-in named by its pluginName() (and one for the preview's own values),
// written through at once so that every value survives the run (and a killed
// one).
#ifndef PLUGINSTORE_H
#define PLUGINSTORE_H

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QSettings;

class PluginStore
{
public:
    explicit PluginStore(const QString &fileName);
    ~PluginStore();

    // dock.conf in the user's config folder for this program.
    static QString defaultFileName();

    QString fileName() const;

    void save(const QString &plugin, const QString &key, const QVariant &value);
    QVariant value(const QString &plugin, const QString &key, const QVariant &fallback) const;
    void remove(const QString &plugin, const QStringList &keys);

private:
    static QString path(const QString &plugin, const QString &key);
    void flush();

    std::unique_ptr<QSettings> settings;
    bool reportedFailure = false;
};

#endif // PLUGINSTORE_H
