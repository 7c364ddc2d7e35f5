// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The dock's side of the plug-in interface, declared here on its own, from the
// documented slot order only, and never from the plug-in's headers. A host
// built against this declaration calls the plug-in exactly as a dock compiled
// against its own copy would: a slot swapped in the plug-in's interface makes
// these tests call the wrong function and fail.
#ifndef HOSTABI_H
#define HOSTABI_H

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace Dock {
enum Position : int { Top = 0, Right = 1, Bottom = 2, Left = 3 };
enum DisplayMode { Fashion = 0, Efficient = 1 };
} // namespace Dock

Q_DECLARE_METATYPE(Dock::Position)
Q_DECLARE_METATYPE(Dock::DisplayMode)

// Named as the dock names them, as a dock's own copies would be.
class PluginsItemInterface;

// Slots 1 to 9; no virtual destructor.
class PluginProxyInterface
{
public:
    virtual void itemAdded(PluginsItemInterface *const item, const QString &key) = 0;
    virtual void itemUpdate(PluginsItemInterface *const item, const QString &key) = 0;
    virtual void itemRemoved(PluginsItemInterface *const item, const QString &key) = 0;
    virtual void requestWindowAutoHide(PluginsItemInterface *const item, const QString &key,
                                       const bool h)
        = 0;
    virtual void requestRefreshWindowVisible(PluginsItemInterface *const item, const QString &key)
        = 0;
    virtual void requestSetAppletVisible(PluginsItemInterface *const item, const QString &key,
                                         const bool v)
        = 0;
    virtual void saveValue(PluginsItemInterface *const item, const QString &name,
                           const QVariant &value)
        = 0;
    virtual const QVariant getValue(PluginsItemInterface *const item, const QString &name,
                                    const QVariant &fallback)
        = 0;
    virtual void removeValue(PluginsItemInterface *const item, const QStringList &names) = 0;

protected:
    ~PluginProxyInterface() = default;
};

// Slots 1 to 24.
class PluginsItemInterface
{
public:
    virtual ~PluginsItemInterface() { }
    virtual const QString pluginName() const = 0;
    virtual const QString pluginDisplayName() const = 0;
    virtual void init(PluginProxyInterface *proxy) = 0;
    virtual QWidget *itemWidget(const QString &key) = 0;
    virtual QWidget *itemTipsWidget(const QString &key) = 0;
    virtual QWidget *itemPopupApplet(const QString &key) = 0;
    virtual const QString itemCommand(const QString &key) = 0;
    virtual const QString itemContextMenu(const QString &key) = 0;
    virtual void invokedMenuItem(const QString &key, const QString &id, const bool checked) = 0;
    virtual int itemSortKey(const QString &key) = 0;
    virtual void setSortKey(const QString &key, const int order) = 0;
    virtual bool itemAllowContainer(const QString &key) = 0;
    virtual bool itemIsInContainer(const QString &key) = 0;
    virtual void setItemIsInContainer(const QString &key, const bool container) = 0;
    virtual bool pluginIsAllowDisable() = 0;
    virtual bool pluginIsDisable() = 0;
    virtual void pluginStateSwitched() = 0;
    virtual void displayModeChanged(const Dock::DisplayMode mode) = 0;
    virtual void positionChanged(const Dock::Position position) = 0;
    virtual void refreshIcon(const QString &key) = 0;
    virtual void pluginSettingsChanged() = 0;
    virtual int type() = 0;
    virtual int pluginSizePolicy() const = 0;

    PluginProxyInterface *proxy = nullptr; // the interface's one protected member
};

// Older spellings used by some tests.
namespace HostAbi {
using PluginItem = ::PluginsItemInterface;
using Proxy = ::PluginProxyInterface;
} // namespace HostAbi

#endif // HOSTABI_H
