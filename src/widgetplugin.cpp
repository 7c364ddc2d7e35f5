// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widgetplugin.h"

#include "dockschema.h"
#include "pluginsiteminterface.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

#include <climits>

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

WidgetPlugin::WidgetPlugin(PluginProxyInterface *dockProxy, QObject *parent)
    : QObject(parent)
    , dockProxy(dockProxy)
{
    if (DockSchema::usable())
        gsettings = g_settings_new(DockSchema::id);
}

WidgetPlugin::~WidgetPlugin()
{
    if (gsettings)
        g_object_unref(gsettings);
}

void WidgetPlugin::itemAdded(PluginsItemInterface *const itemInter, const QString &itemKey)
{
    dockProxy->itemAdded(itemInter, itemKey);
}

void WidgetPlugin::itemUpdate(PluginsItemInterface *const itemInter, const QString &itemKey)
{
    dockProxy->itemUpdate(itemInter, itemKey);
}

void WidgetPlugin::itemRemoved(PluginsItemInterface *const itemInter, const QString &itemKey)
{
    dockProxy->itemRemoved(itemInter, itemKey);
}

void WidgetPlugin::requestWindowAutoHide(PluginsItemInterface *const itemInter,
                                         const QString &itemKey, const bool autoHide)
{
    dockProxy->requestWindowAutoHide(itemInter, itemKey, autoHide);
}

void WidgetPlugin::requestRefreshWindowVisible(PluginsItemInterface *const itemInter,
                                               const QString &itemKey)
{
    dockProxy->requestRefreshWindowVisible(itemInter, itemKey);
}

void WidgetPlugin::requestSetAppletVisible(PluginsItemInterface *const itemInter,
                                           const QString &itemKey, const bool visible)
{
    dockProxy->requestSetAppletVisible(itemInter, itemKey, visible);
}

WidgetPlugin::Document::~Document()
{
    if (stored)
        g_variant_unref(stored);
}

bool WidgetPlugin::loadDocument(const QString &name, Document *document) const
{
    if (!gsettings)
        return false;
    document->stored = g_settings_get_value(gsettings, DockSchema::key);
    gsize length = 0;
    const gchar *bytes = g_variant_get_string(document->stored, &length);
    const QByteArray text = QByteArray::fromRawData(bytes, int(qMin<gsize>(length, INT_MAX)));
    // The scanner takes what Qt's parser takes, as the dock and the other
    // plug-ins read the document with it, but Qt itself sees only the
    // plug-in's own member: Qt 5 would leak on another program's repeated
    // names holding objects, and Qt's view of the rest is never written back.
    if (!JsonText::scanObject(text, &document->layout))
        return false;
    document->text = text;
    document->own = QJsonObject();
    const QVector<JsonText::Member> &members = document->layout.members;
    const int read = JsonText::readMember(text, members, name);
    if (read < 0)
        return true;
    // A member that is not an object counts as empty.
    const JsonText::Member &m = members.at(read);
    const QByteArray value
        = QByteArray::fromRawData(text.constData() + m.valueBegin, m.valueEnd - m.valueBegin);
    if (!value.startsWith('{'))
        return true;
    // Repeated names inside are read as Qt reads them, through a copy that
    // holds nothing where Qt drops a value, so nothing Qt 5 drops can leak.
    QJsonParseError error;
    const QJsonDocument parsed
        = QJsonDocument::fromJson(JsonText::withoutDroppedValues(value), &error);
    if (error.error != QJsonParseError::NoError)
        return false;
    document->own = parsed.object();
    return true;
}

void WidgetPlugin::storeMember(const Document &document, const QString &name, bool dropEmpty)
{
    // Only the plug-in's own member goes through Qt's JSON classes. The rest
    // of the text is copied: parsing and serialising it would round other
    // plug-ins' big integers, turn -0 into 0 and collapse duplicate members.
    const QByteArray value = dropEmpty && document.own.isEmpty()
        ? QByteArray()
        : QJsonDocument(document.own).toJson(QJsonDocument::Compact);
    const QByteArray text = JsonText::withMember(document.text, document.layout, name, value);
    // The text goes to GLib as it is, a leading byte order mark included. It
    // is valid UTF-8, as GLib requires: GSettings holds no other, the spans
    // are cut at ASCII delimiters, and Qt escapes a lone surrogate.
    g_settings_set_value(gsettings, DockSchema::key, g_variant_new_string(text.constData()));
}

const QVariant WidgetPlugin::getValue(PluginsItemInterface *const itemInter, const QString &key,
                                      const QVariant &fallback)
{
    return getValues(itemInter, { key }, { fallback }).constFirst();
}

QVariantList WidgetPlugin::getValues(PluginsItemInterface *const itemInter, const QStringList &keys,
                                     const QVariantList &fallbacks)
{
    QVariantList values;
    values.reserve(keys.size());
    Document document;
    const bool shared = loadDocument(itemInter->pluginName(), &document);
    for (int i = 0; i < keys.size(); ++i) {
        const QVariant &fallback = fallbacks.value(i);
        if (!shared) {
            values.append(dockProxy->getValue(itemInter, keys[i], fallback));
            continue;
        }
        const auto it = document.own.constFind(keys[i]);
        values.append(it == document.own.constEnd() ? fallback : it.value().toVariant());
    }
    return values;
}

void WidgetPlugin::saveValue(PluginsItemInterface *const itemInter, const QString &key,
                             const QVariant &value)
{
    saveValues(itemInter, QVariantMap { { key, value } });
}

void WidgetPlugin::saveValues(PluginsItemInterface *const itemInter, const QVariantMap &values)
{
    if (values.isEmpty())
        return;
    const QString name = itemInter->pluginName();
    Document document;
    if (!loadDocument(name, &document)) {
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            dockProxy->saveValue(itemInter, it.key(), it.value());
        return;
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        document.own.insert(it.key(), QJsonValue::fromVariant(it.value()));
    storeMember(document, name, false);
}

void WidgetPlugin::removeValue(PluginsItemInterface *const itemInter, const QStringList &keyList)
{
    const QString name = itemInter->pluginName();
    Document document;
    if (!loadDocument(name, &document)) {
        dockProxy->removeValue(itemInter, keyList);
        return;
    }
    for (const QString &key : keyList)
        document.own.remove(key);
    storeMember(document, name, true);
}
