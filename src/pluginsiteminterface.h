// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The interface the dock loads a plug-in by. The dock calls through the vtable
// it was compiled with, so the order of the virtual functions below is binding:
// never reorder, insert or remove one.
#ifndef PLUGINSITEMINTERFACE_H
#define PLUGINSITEMINTERFACE_H

#include "dockconstants.h"
#include "pluginproxyinterface.h"

#include <QWidget>
#include <QtPlugin>

class PluginsItemInterface
{
public:
    enum PluginType { Normal = 0, Fixed = 1 };

    enum PluginSizePolicy {
        System = 1 << 0, // the dock decides the item's size
        Custom = 1 << 1, // the plug-in's widget decides
    };

    virtual ~PluginsItemInterface() { }

    virtual const QString pluginName() const = 0;
    virtual const QString pluginDisplayName() const = 0;
    virtual void init(PluginProxyInterface *proxyInter) = 0;

    virtual QWidget *itemWidget(const QString &itemKey) = 0;
    virtual QWidget *itemTipsWidget(const QString &itemKey) = 0;
    virtual QWidget *itemPopupApplet(const QString &itemKey) = 0;
    virtual const QString itemCommand(const QString &itemKey)
    {
        Q_UNUSED(itemKey);
        return QString();
    }
    virtual const QString itemContextMenu(const QString &itemKey) = 0;
    virtual void invokedMenuItem(const QString &itemKey, const QString &menuId, const bool checked)
        = 0;

    virtual int itemSortKey(const QString &itemKey)
    {
        Q_UNUSED(itemKey);
        return 1;
    }
    virtual void setSortKey(const QString &itemKey, const int order)
    {
        Q_UNUSED(itemKey);
        Q_UNUSED(order);
    }
    virtual bool itemAllowContainer(const QString &itemKey)
    {
        Q_UNUSED(itemKey);
        return false;
    }
    virtual bool itemIsInContainer(const QString &itemKey)
    {
        Q_UNUSED(itemKey);
        return false;
    }
    virtual void setItemIsInContainer(const QString &itemKey, const bool container)
    {
        Q_UNUSED(itemKey);
        Q_UNUSED(container);
    }

    virtual bool pluginIsAllowDisable() = 0;
    virtual bool pluginIsDisable() = 0;
    virtual void pluginStateSwitched() = 0;
    virtual void displayModeChanged(const Dock::DisplayMode displayMode) = 0;
    virtual void positionChanged(const Dock::Position position) = 0;
    virtual void refreshIcon(const QString &itemKey) { Q_UNUSED(itemKey); }
    virtual void pluginSettingsChanged() { }
    virtual PluginType type() { return Normal; }
    virtual PluginSizePolicy pluginSizePolicy() const = 0;

protected:
    PluginProxyInterface *m_proxyInter = nullptr;
};

#define ModuleInterface_iid "com.deepin.dock.PluginsItemInterface"

Q_DECLARE_INTERFACE(PluginsItemInterface, ModuleInterface_iid)

#endif // PLUGINSITEMINTERFACE_H
