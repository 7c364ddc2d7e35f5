// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dockhost.h"

// Plays the dock's part for a plug-in: it loads the library, logs the calls the plug-in makes to
// its proxy, and keeps saved values in memory. Each proxy method appends its name, key and
// argument to one list in call order, which count and names then read. A loaded plug-in can be
// deleted, unloaded or left to Qt, and each way clears the instance pointer so that the destructor
// does not delete it again.
DockHost::DockHost()
    : m_loader(new QPluginLoader)
{ }

DockHost::~DockHost()
{
    destroyPlugin();
}

PluginsItemInterface *DockHost::load(const QString &path)
{
    m_loader->setFileName(path.isEmpty() ? QStringLiteral(NIMBET_PLUGIN_PATH) : path);
    m_instance = m_loader->instance();
    if (!m_instance)
        return nullptr;
    // The cast by interface name returns null if the plug-in does not implement it.
    return static_cast<PluginsItemInterface *>(
        m_instance->qt_metacast("com.deepin.dock.PluginsItemInterface"));
}

void DockHost::destroyPlugin()
{
    // Deleting null does nothing, so repeated calls are harmless.
    delete m_instance;
    m_instance = nullptr;
}

bool DockHost::unload()
{
    // Dropped first because a successful unload deletes the instance itself.
    m_instance = nullptr;
    return m_loader->unload();
}

void DockHost::leavePluginToQt()
{
    m_instance = nullptr;
    // Destroying a QPluginLoader does not unload its library. The loader is gone afterwards, so
    // load cannot be called again.
    m_loader.reset();
}

int DockHost::count(const QString &name) const
{
    int n = 0;
    for (const Call &call : calls)
        n += call.name == name;
    return n;
}

QStringList DockHost::names() const
{
    QStringList result;
    for (const Call &call : calls)
        result << call.name;
    return result;
}

void DockHost::itemAdded(PluginsItemInterface *const, const QString &key)
{
    calls.append({ QStringLiteral("itemAdded"), key, {} });
}

void DockHost::itemUpdate(PluginsItemInterface *const, const QString &key)
{
    calls.append({ QStringLiteral("itemUpdate"), key, {} });
}

void DockHost::itemRemoved(PluginsItemInterface *const, const QString &key)
{
    calls.append({ QStringLiteral("itemRemoved"), key, {} });
}

void DockHost::requestWindowAutoHide(PluginsItemInterface *const, const QString &key, const bool h)
{
    calls.append({ QStringLiteral("requestWindowAutoHide"), key, h });
}

void DockHost::requestRefreshWindowVisible(PluginsItemInterface *const, const QString &key)
{
    calls.append({ QStringLiteral("requestRefreshWindowVisible"), key, {} });
}

void DockHost::requestSetAppletVisible(PluginsItemInterface *const, const QString &key,
                                       const bool v)
{
    calls.append({ QStringLiteral("requestSetAppletVisible"), key, v });
}

void DockHost::saveValue(PluginsItemInterface *const, const QString &name, const QVariant &value)
{
    calls.append({ QStringLiteral("saveValue"), name, value });
    store.insert(name, value);
}

const QVariant DockHost::getValue(PluginsItemInterface *const, const QString &name,
                                  const QVariant &fallback)
{
    calls.append({ QStringLiteral("getValue"), name, fallback });
    return store.value(name, fallback);
}

void DockHost::removeValue(PluginsItemInterface *const, const QStringList &names)
{
    // Logs one call however many names it gets: "a" and "b" become "a,b".
    calls.append({ QStringLiteral("removeValue"), names.join(QLatin1Char(',')), {} });
    for (const QString &name : names)
        store.remove(name);
}
