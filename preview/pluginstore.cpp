// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pluginstore.h"

#include "pluginsettings.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace {

// An INI store wrote every value as text: a check box as "true", a number as
// "250". The plug-in reads a check box with a whole-number conversion, which
// makes "true" a 0, so each value is given back the kind the dialog stores.
QJsonValue fromIniValue(const QString &key, const QVariant &stored)
{
    if (stored.userType() != QMetaType::QString)
        return QJsonValue::fromVariant(stored); // a colour kept as @Variant, say
    const QString text = stored.toString();
    PluginSettings::Kind kind;
    if (PluginSettings::kindOf(key, &kind)) {
        QVariant value;
        // A text that is none of its key's kind is carried as it is; the
        // plug-in bounds it when it reads it, as it does any stored value.
        if (kind != PluginSettings::Kind::Text && PluginSettings::fromText(key, text, &value))
            return QJsonValue::fromVariant(value);
        return text;
    }
    // Another key (the plug-in's "enable" flag, the preview's own choices, a
    // stand-in plug-in's values): only the flags are told apart from texts.
    if (text == QLatin1String("true") || text == QLatin1String("false"))
        return text == QLatin1String("true");
    return text;
}

} // namespace

PluginStore::PluginStore(const QString &fileName, const QString &earlierFileName)
    : file(fileName)
{
    load(earlierFileName);
}

QString PluginStore::defaultFileName()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("dock.json"));
}

QString PluginStore::earlierDefaultFileName()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("dock.conf"));
}

void PluginStore::load(const QString &earlierFileName)
{
    QFile in(file);
    if (!in.exists()) {
        if (!earlierFileName.isEmpty() && QFileInfo(earlierFileName).isFile())
            carryOver(earlierFileName);
        return;
    }
    if (!in.open(QIODevice::ReadOnly)) {
        loadError = QStringLiteral("cannot read the store %1: %2")
                        .arg(QDir::toNativeSeparators(file), in.errorString());
        return;
    }
    const QByteArray text = in.readAll();
    const QByteArray start = text.trimmed();
    if (start.isEmpty())
        return;
    QJsonParseError parseError;
    const QJsonDocument parsed = QJsonDocument::fromJson(text, &parseError);
    if (parsed.isObject()) {
        document = parsed.object();
        return;
    }
    // An earlier version's INI store starts with a group line such as
    // "[nimbet]". Anything else that is no JSON object is a damaged document,
    // which is kept as it is for the user to mend.
    static const QRegularExpression group(QStringLiteral("^\\[[^][{}\"]+\\]$"));
    const QString firstLine = QString::fromUtf8(start.left(start.indexOf('\n'))).trimmed();
    if (parsed.isNull() && group.match(firstLine).hasMatch()) {
        in.close();
        carryOver(file);
        return;
    }
    loadError = parsed.isNull()
        ? QStringLiteral("the store %1 is not valid JSON (%2 at byte %3)")
              .arg(QDir::toNativeSeparators(file), parseError.errorString())
              .arg(parseError.offset)
        : QStringLiteral("the store %1 holds no JSON object").arg(QDir::toNativeSeparators(file));
}

void PluginStore::carryOver(const QString &iniFile)
{
    QSettings ini(iniFile, QSettings::IniFormat);
    const QStringList groups = ini.childGroups();
    for (const QString &group : groups) {
        ini.beginGroup(group);
        QJsonObject values;
        const QStringList keys = ini.childKeys();
        for (const QString &key : keys)
            values.insert(key, fromIniValue(key, ini.value(key)));
        ini.endGroup();
        document.insert(group, values);
    }
    carriedFrom = iniFile;
    // Written at once, so that the earlier store is read this once only.
    flush();
}

void PluginStore::save(const QString &plugin, const QString &key, const QVariant &value)
{
    // As the dock's store converts: a colour becomes its #rrggbb or
    // #aarrggbb name, which the plug-in's colour conversion reads back.
    const QJsonValue converted = QJsonValue::fromVariant(value);
    QJsonObject values = document.value(plugin).toObject();
    const auto found = values.constFind(key);
    if (found != values.constEnd() && found.value() == converted)
        return;
    values.insert(key, converted);
    document.insert(plugin, values);
    flush();
}

QVariant PluginStore::value(const QString &plugin, const QString &key,
                            const QVariant &fallback) const
{
    const QJsonValue stored = document.value(plugin).toObject().value(key);
    // The dock answers a missing or null value with the fallback.
    return stored.isUndefined() || stored.isNull() ? fallback : stored.toVariant();
}

void PluginStore::remove(const QString &plugin, const QStringList &keys)
{
    QJsonObject values = document.value(plugin).toObject();
    bool changed = false;
    for (const QString &key : keys) {
        if (values.contains(key)) {
            values.remove(key);
            changed = true;
        }
    }
    if (!changed)
        return;
    document.insert(plugin, values);
    flush();
}

void PluginStore::flush()
{
    // A damaged document stays as the user left it.
    if (!loadError.isEmpty())
        return;
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Written to a new file that then takes the old one's place: a run
    // killed halfway leaves the store as it was, never half of it.
    QSaveFile out(file);
    const bool written = out.open(QIODevice::WriteOnly)
        && out.write(QJsonDocument(document).toJson(QJsonDocument::Indented)) >= 0 && out.commit();
    // The plug-in cannot be told, so say it once here rather than let its
    // settings vanish at the end of the run without a word.
    if (!written && !reportedFailure) {
        reportedFailure = true;
        qWarning("nimbet-preview: cannot write the store %s",
                 qPrintable(QDir::toNativeSeparators(file)));
    }
}
