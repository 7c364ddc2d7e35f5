// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A dock that shows nothing and stores nothing: for programs that drive the
// plug-in for speed or for the fuzzer, where recording would cost.
#ifndef NULLDOCK_H
#define NULLDOCK_H

#include "pluginproxyinterface.h"

#include <QVariantMap>

class NullDock : public PluginProxyInterface
{
public:
    void itemAdded(PluginsItemInterface *const, const QString &) override { }
    void itemUpdate(PluginsItemInterface *const, const QString &) override { }
    void itemRemoved(PluginsItemInterface *const, const QString &) override { }
    void requestWindowAutoHide(PluginsItemInterface *const, const QString &, const bool) override {
    }
    void requestRefreshWindowVisible(PluginsItemInterface *const, const QString &) override { }
    void requestSetAppletVisible(PluginsItemInterface *const, const QString &, const bool) override
    { }
    void saveValue(PluginsItemInterface *const, const QString &, const QVariant &) override { }
    // Hands out the preset values, else the fallback.
    const QVariant getValue(PluginsItemInterface *const, const QString &key,
                            const QVariant &fallback) override
    {
        return values.value(key, fallback);
    }
    void removeValue(PluginsItemInterface *const, const QStringList &) override { }

    QVariantMap values;
};

#endif // NULLDOCK_H
