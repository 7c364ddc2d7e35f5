// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The dock's own store of plug-in values: one JSON document, one member per
// plug-in named by its pluginName() (and one for the preview's own values).
// Values keep their kind as in the dock's store, which is JSON as well: a
// check box stays true or false, a number a number. The file is read once;
// each change is written at once, so that every value survives the run (and
// a killed one).
#ifndef PLUGINSTORE_H
#define PLUGINSTORE_H

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class PluginStore
{
public:
    // earlierFileName is an INI store of an earlier version of the preview;
    // when fileName does not exist yet, its values are carried over into it.
    // A fileName that itself holds such an INI store is carried over in place.
    explicit PluginStore(const QString &fileName, const QString &earlierFileName = QString());

    // dock.json in the user's config folder for this program.
    static QString defaultFileName();
    // dock.conf beside it, where earlier versions kept their INI store.
    static QString earlierDefaultFileName();

    QString fileName() const { return file; }
    // Why the file cannot be used (it holds something other than a JSON
    // object); empty when it can. Such a file is never written over.
    QString error() const { return loadError; }
    // The INI store the values were carried over from in this run, if any.
    QString carriedOverFrom() const { return carriedFrom; }

    void save(const QString &plugin, const QString &key, const QVariant &value);
    QVariant value(const QString &plugin, const QString &key, const QVariant &fallback) const;
    void remove(const QString &plugin, const QStringList &keys);

private:
    void load(const QString &earlierFileName);
    void carryOver(const QString &iniFile);
    void flush();

    QString file;
    QJsonObject document;
    QString loadError;
    QString carriedFrom;
    bool reportedFailure = false;
};

#endif // PLUGINSTORE_H
