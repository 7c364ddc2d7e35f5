// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The dock's own store and item calls, recorded, for tests that drive the
// plug-in's classes directly.
#ifndef RECORDINGPROXY_H
#define RECORDINGPROXY_H

#include "pluginproxyinterface.h"

#include <QStringList>
#include <QVariantMap>

// Answers the plug-in's calls to the dock by appending one line of text per call, in call order,
// to a public list. saveValue, getValue and removeValue also work on a public map, so a value
// saved earlier is read back later, and a test can preset values there. The item pointer is
// dropped, so calls for different items with the same key look alike.
class RecordingProxy : public PluginProxyInterface
{
public:
    QStringList calls; // "itemAdded nimbet", "saveValue enable", ...
    QVariantMap store;

    // Matches the start of the text: "saveValue" counts every save, while "saveValue enable" also
    // counts a key that merely begins with enable.
    int count(const QString &prefix) const
    {
        int n = 0;
        for (const QString &call : calls)
            n += call.startsWith(prefix);
        return n;
    }

    void itemAdded(PluginsItemInterface *const, const QString &key) override
    {
        calls << QStringLiteral("itemAdded ") + key;
    }
    void itemUpdate(PluginsItemInterface *const, const QString &key) override
    {
        calls << QStringLiteral("itemUpdate ") + key;
    }
    void itemRemoved(PluginsItemInterface *const, const QString &key) override
    {
        calls << QStringLiteral("itemRemoved ") + key;
    }
    void requestWindowAutoHide(PluginsItemInterface *const, const QString &key,
                               const bool autoHide) override
    {
        // The flag is written as 1 or 0, as in "requestWindowAutoHide nimbet 1".
        calls << QStringLiteral("requestWindowAutoHide %1 %2").arg(key).arg(autoHide);
    }
    void requestRefreshWindowVisible(PluginsItemInterface *const, const QString &key) override
    {
        calls << QStringLiteral("requestRefreshWindowVisible ") + key;
    }
    void requestSetAppletVisible(PluginsItemInterface *const, const QString &key,
                                 const bool visible) override
    {
        calls << QStringLiteral("requestSetAppletVisible %1 %2").arg(key).arg(visible);
    }
    void saveValue(PluginsItemInterface *const, const QString &key, const QVariant &value) override
    {
        calls << QStringLiteral("saveValue ") + key;
        store.insert(key, value);
    }
    const QVariant getValue(PluginsItemInterface *const, const QString &key,
                            const QVariant &fallback) override
    {
        calls << QStringLiteral("getValue ") + key;
        // A missing key yields the fallback without storing it.
        return store.value(key, fallback);
    }
    void removeValue(PluginsItemInterface *const, const QStringList &keys) override
    {
        // One entry for the whole batch: keys a and b give "removeValue a,b", which count() sees
        // once.
        calls << QStringLiteral("removeValue ") + keys.join(QLatin1Char(','));
        for (const QString &key : keys)
            store.remove(key);
    }
};

#endif // RECORDINGPROXY_H
