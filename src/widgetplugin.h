#ifndef WIDGETPLUGIN_H
#define WIDGETPLUGIN_H

#include "pluginproxyinterface.h"

#include <QJsonObject>
#include <QObject>

class QGSettings;

// The plug-in's proxy to the dock. Item calls go to the dock unchanged; stored
// values live in the dock's GSettings key "pluginSettings", one JSON document
// shared by every plug-in that uses it. Only when that schema is not usable (not
// installed, without that key, or with a key that is not text), or the key does
// not hold a JSON object, does a value go to the dock's own store, so a document
// another plug-in relies on is never overwritten.
class WidgetPlugin : public QObject, public PluginProxyInterface
{
    Q_OBJECT

public:
    WidgetPlugin(PluginProxyInterface *dockProxy, QObject *parent = nullptr);
    ~WidgetPlugin() override;

    void itemAdded(PluginsItemInterface *const itemInter, const QString &itemKey) override;
    void itemUpdate(PluginsItemInterface *const itemInter, const QString &itemKey) override;
    void itemRemoved(PluginsItemInterface *const itemInter, const QString &itemKey) override;
    void requestWindowAutoHide(PluginsItemInterface *const itemInter, const QString &itemKey,
                               const bool autoHide) override;
    void requestRefreshWindowVisible(PluginsItemInterface *const itemInter,
                                     const QString &itemKey) override;
    void requestSetAppletVisible(PluginsItemInterface *const itemInter, const QString &itemKey,
                                 const bool visible) override;

    void saveValue(PluginsItemInterface *const itemInter, const QString &key,
                   const QVariant &value) override;
    const QVariant getValue(PluginsItemInterface *const itemInter, const QString &key,
                            const QVariant &fallback = QVariant()) override;
    void removeValue(PluginsItemInterface *const itemInter, const QStringList &keyList) override;

private:
    bool loadDocument(QJsonObject *root) const;
    void storeDocument(const QJsonObject &root);

    PluginProxyInterface *dockProxy;
    QGSettings *gsettings = nullptr;
};

#endif // WIDGETPLUGIN_H
