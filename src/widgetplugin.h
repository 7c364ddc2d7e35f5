// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef WIDGETPLUGIN_H
#define WIDGETPLUGIN_H

#include "jsontext.h"
#include "pluginproxyinterface.h"

#include <QJsonObject>
#include <QObject>
#include <QVariantMap>

typedef struct _GSettings GSettings;
typedef struct _GVariant GVariant;

// The plug-in's proxy to the dock. Item calls go to the dock unchanged; stored
// values live in the dock's GSettings key "pluginSettings", one JSON document
// shared by every plug-in that uses it. Only when that schema is not usable (not
// installed, without that key, or with a key that is not text), or the key does
// not hold a JSON object, does a value go to the dock's own store, so a document
// another plug-in relies on is never overwritten. A write replaces only the
// plug-in's own member in the stored text; every other byte stays as it was.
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

    // The values of several keys, each as getValue would give it with its
    // fallback, in the same order, but from one read of the shared key: the
    // document holds every plug-in's settings and may be large. The dock's own
    // store still gets one getValue per key.
    QVariantList getValues(PluginsItemInterface *const itemInter, const QStringList &keys,
                           const QVariantList &fallbacks);

    // Every entry of `values`, as saveValue would store them one by one in key
    // order, but with one read and one write of the shared key, so that another
    // program's write between the entries cannot be lost. The dock's own store
    // still gets one saveValue per entry. An empty map touches nothing.
    void saveValues(PluginsItemInterface *const itemInter, const QVariantMap &values);

private:
    // The shared key's text, its layout, and the parsed member of one plug-in.
    // The text is the stored value's own bytes, not a copy: the document
    // holds every plug-in's settings and may be large.
    struct Document
    {
        Document() = default;
        Document(const Document &) = delete;
        Document &operator=(const Document &) = delete;
        ~Document();

        GVariant *stored = nullptr;
        QByteArray text;
        JsonText::Object layout;
        QJsonObject own;
    };

    bool loadDocument(const QString &name, Document *document) const;
    // Writes `document` with the member `name` replaced by its `own`, or
    // dropped when that is empty and `dropEmpty` is set.
    void storeMember(const Document &document, const QString &name, bool dropEmpty);

    PluginProxyInterface *dockProxy;
    // Read and written through GIO itself, as bytes: a text layer over it
    // would drop a leading byte order mark that another writer put there.
    GSettings *gsettings = nullptr;
};

#endif // WIDGETPLUGIN_H
