#include "widgetplugin.h"

#include "pluginsiteminterface.h"

#include <QGSettings>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace {
const QByteArray dockSchema = QByteArrayLiteral("com.deepin.dde.dock");
const char schemaKey[] = "plugin-settings";
const QString documentKey = QStringLiteral("pluginSettings");

// Whether QGSettings can open the dock's schema and read the key as text.
// GLib aborts the process on a key the schema lacks or a value of the wrong
// type, and dock versions differ in what they install, so the schema is
// inspected first; one that fails is treated as not installed.
bool dockSchemaUsable()
{
    GSettingsSchemaSource *source = g_settings_schema_source_get_default();
    if (!source)
        return false;
    GSettingsSchema *schema = g_settings_schema_source_lookup(source, dockSchema.constData(), TRUE);
    if (!schema)
        return false;
    bool usable = false;
    // A relocatable schema cannot be opened without a path, which we do not know.
    if (g_settings_schema_get_path(schema) && g_settings_schema_has_key(schema, schemaKey)) {
        GSettingsSchemaKey *key = g_settings_schema_get_key(schema, schemaKey);
        usable = g_variant_type_equal(g_settings_schema_key_get_value_type(key),
                                      G_VARIANT_TYPE_STRING);
        g_settings_schema_key_unref(key);
    }
    g_settings_schema_unref(schema);
    return usable;
}
} // namespace

WidgetPlugin::WidgetPlugin(PluginProxyInterface *dockProxy, QObject *parent)
    : QObject(parent)
    , dockProxy(dockProxy)
{
    if (dockSchemaUsable())
        gsettings = new QGSettings(dockSchema, QByteArray(), this);
}

WidgetPlugin::~WidgetPlugin() = default;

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

bool WidgetPlugin::loadDocument(QJsonObject *root) const
{
    if (!gsettings)
        return false;
    QJsonParseError error;
    const QJsonDocument document
        = QJsonDocument::fromJson(gsettings->get(documentKey).toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    // Every save rewrites the whole document, other plug-ins' members too. A
    // value that does not survive that (an integer beyond a double's
    // precision, which another plug-in may have written) would be changed
    // behind its owner's back, so such a document is left alone like one that
    // does not parse.
    const QJsonDocument rewritten
        = QJsonDocument::fromJson(document.toJson(QJsonDocument::Compact));
    if (rewritten != document)
        return false;
    *root = document.object();
    return true;
}

void WidgetPlugin::storeDocument(const QJsonObject &root)
{
    gsettings->set(documentKey, QVariant(QJsonDocument(root).toJson(QJsonDocument::Compact)));
}

const QVariant WidgetPlugin::getValue(PluginsItemInterface *const itemInter, const QString &key,
                                      const QVariant &fallback)
{
    QJsonObject root;
    if (!loadDocument(&root))
        return dockProxy->getValue(itemInter, key, fallback);
    const QJsonObject own = root.value(itemInter->pluginName()).toObject();
    const auto it = own.constFind(key);
    return it == own.constEnd() ? fallback : it.value().toVariant();
}

void WidgetPlugin::saveValue(PluginsItemInterface *const itemInter, const QString &key,
                             const QVariant &value)
{
    QJsonObject root;
    if (!loadDocument(&root)) {
        dockProxy->saveValue(itemInter, key, value);
        return;
    }
    const QString name = itemInter->pluginName();
    QJsonObject own = root.value(name).toObject();
    own.insert(key, QJsonValue::fromVariant(value));
    root.insert(name, own);
    storeDocument(root);
}

void WidgetPlugin::removeValue(PluginsItemInterface *const itemInter, const QStringList &keyList)
{
    QJsonObject root;
    if (!loadDocument(&root)) {
        dockProxy->removeValue(itemInter, keyList);
        return;
    }
    const QString name = itemInter->pluginName();
    QJsonObject own = root.value(name).toObject();
    for (const QString &key : keyList)
        own.remove(key);
    if (own.isEmpty())
        root.remove(name);
    else
        root.insert(name, own);
    storeDocument(root);
}
