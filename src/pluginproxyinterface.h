// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the dock offers a plug-in to call back. The dock is compiled against its
// own declaration of this class and calls through the vtable, so the order of
// the virtual functions below is binding: never reorder, insert or remove one.
#ifndef PLUGINPROXYINTERFACE_H
#define PLUGINPROXYINTERFACE_H

#include <QString>
#include <QStringList>
#include <QVariant>

class PluginsItemInterface;

class PluginProxyInterface
{
public:
    // Items: show, refresh, remove.
    virtual void itemAdded(PluginsItemInterface *const itemInter, const QString &itemKey) = 0;
    virtual void itemUpdate(PluginsItemInterface *const itemInter, const QString &itemKey) = 0;
    virtual void itemRemoved(PluginsItemInterface *const itemInter, const QString &itemKey) = 0;

    // Window requests.
    virtual void requestWindowAutoHide(PluginsItemInterface *const itemInter,
                                       const QString &itemKey, const bool autoHide)
        = 0;
    virtual void requestRefreshWindowVisible(PluginsItemInterface *const itemInter,
                                             const QString &itemKey)
        = 0;
    virtual void requestSetAppletVisible(PluginsItemInterface *const itemInter,
                                         const QString &itemKey, const bool visible)
        = 0;

    // The dock's own per-plug-in value store.
    virtual void saveValue(PluginsItemInterface *const itemInter, const QString &key,
                           const QVariant &value)
        = 0;
    virtual const QVariant getValue(PluginsItemInterface *const itemInter, const QString &key,
                                    const QVariant &fallback = QVariant())
        = 0;
    virtual void removeValue(PluginsItemInterface *const itemInter, const QStringList &keyList) = 0;

protected:
    // Never deleted through this interface: the dock owns its proxy.
    ~PluginProxyInterface() = default;
};

#endif // PLUGINPROXYINTERFACE_H
