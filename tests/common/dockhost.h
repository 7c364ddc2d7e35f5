// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A dock stand-in for tests: loads the built plug-in the way the dock does and
// records every call the plug-in makes back.
#ifndef DOCKHOST_H
#define DOCKHOST_H

#include "hostabi.h"

#include <QObject>
#include <QPluginLoader>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class DockHost : public PluginProxyInterface
{
public:
    struct Call
    {
        QString name; // "itemAdded", "saveValue", ...
        QString key;  // item key or value name
        QVariant value;
    };

    DockHost();
    ~DockHost();

    // Loads the module at path (the built plug-in by default) and returns its
    // interface, cast by the interface id as the dock does; null on failure.
    PluginsItemInterface *load(const QString &path = QString());
    QObject *instance() const { return m_instance; }
    QPluginLoader &loader() { return *m_loader; }

    // Deletes the plug-in object as the dock does when it unloads it.
    void destroyPlugin();
    // Unloads the module through the loader, which deletes the plug-in object.
    bool unload();
    // Drops the loader without unloading, as a host that never unloads does:
    // Qt's library clean-up deletes the plug-in object when the process exits.
    void leavePluginToQt();

    QList<Call> calls;
    QVariantMap store; // the dock's own store, for this host's one plug-in

    int count(const QString &name) const;
    QStringList names() const;

    void itemAdded(PluginsItemInterface *const item, const QString &key) override;
    void itemUpdate(PluginsItemInterface *const item, const QString &key) override;
    void itemRemoved(PluginsItemInterface *const item, const QString &key) override;
    void requestWindowAutoHide(PluginsItemInterface *const item, const QString &key,
                               const bool h) override;
    void requestRefreshWindowVisible(PluginsItemInterface *const item, const QString &key) override;
    void requestSetAppletVisible(PluginsItemInterface *const item, const QString &key,
                                 const bool v) override;
    void saveValue(PluginsItemInterface *const item, const QString &name,
                   const QVariant &value) override;
    const QVariant getValue(PluginsItemInterface *const item, const QString &name,
                            const QVariant &fallback) override;
    void removeValue(PluginsItemInterface *const item, const QStringList &names) override;

private:
    std::unique_ptr<QPluginLoader> m_loader;
    QObject *m_instance = nullptr;
};

#endif // DOCKHOST_H
