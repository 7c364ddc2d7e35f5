// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What surrounds the deepin 23 dock's plug-in loader in the dock, for tests
// that drive that loader, compiled from the dock's own sources, against one
// module folder: the desktop's notification service (the loader announces
// every plug-in file it refuses there) and the dock's frame, which the loader
// tells about items. Everything here is compiled against the dock's headers,
// never against Nimbet's.
#ifndef DOCK6FIXTURE_H
#define DOCK6FIXTURE_H

#include "pluginproxyinterface.h"
#include "pluginsiteminterface.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// Owns org.freedesktop.Notifications on the session bus and keeps what it was
// asked to show.
class NotificationStandIn : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Shown
    {
        QString appIcon;
        QString summary;
    };
    QList<Shown> shown;

    bool publish()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        return bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                  QDBusConnection::ExportAllSlots)
            && bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
    }

public slots:
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon,
                const QString &summary, const QString &body, const QStringList &actions,
                const QVariantMap &hints, int timeout)
    {
        Q_UNUSED(appName);
        Q_UNUSED(replacesId);
        Q_UNUSED(body);
        Q_UNUSED(actions);
        Q_UNUSED(hints);
        Q_UNUSED(timeout);
        shown.append({ appIcon, summary });
        return uint(shown.size());
    }
    QStringList GetCapabilities() { return { QStringLiteral("body") }; }
};

// The dock's frame as the plug-in loader sees it: every call recorded.
class FrameProxy : public PluginProxyInterface
{
public:
    struct Call
    {
        QString name;
        PluginsItemInterface *item;
        QString key;
    };
    QList<Call> calls;

    int count(const QString &name, PluginsItemInterface *item = nullptr,
              const QString &key = QString()) const
    {
        int n = 0;
        for (const Call &call : calls) {
            if (call.name == name && (!item || call.item == item)
                && (key.isNull() || call.key == key))
                ++n;
        }
        return n;
    }

    void itemAdded(PluginsItemInterface *const item, const QString &key) override
    {
        calls.append({ QStringLiteral("itemAdded"), item, key });
    }
    void itemUpdate(PluginsItemInterface *const item, const QString &key) override
    {
        calls.append({ QStringLiteral("itemUpdate"), item, key });
    }
    void itemRemoved(PluginsItemInterface *const item, const QString &key) override
    {
        calls.append({ QStringLiteral("itemRemoved"), item, key });
    }
    void requestWindowAutoHide(PluginsItemInterface *const item, const QString &key,
                               const bool) override
    {
        calls.append({ QStringLiteral("requestWindowAutoHide"), item, key });
    }
    void requestRefreshWindowVisible(PluginsItemInterface *const item, const QString &key) override
    {
        calls.append({ QStringLiteral("requestRefreshWindowVisible"), item, key });
    }
    void requestSetAppletVisible(PluginsItemInterface *const item, const QString &key,
                                 const bool) override
    {
        calls.append({ QStringLiteral("requestSetAppletVisible"), item, key });
    }
    // The loader keeps plug-in values itself; these reach the frame only from
    // the loader's own code, which never calls them.
    void saveValue(PluginsItemInterface *const item, const QString &key, const QVariant &) override
    {
        calls.append({ QStringLiteral("saveValue"), item, key });
    }
    const QVariant getValue(PluginsItemInterface *const item, const QString &key,
                            const QVariant &fallback) override
    {
        calls.append({ QStringLiteral("getValue"), item, key });
        return fallback;
    }
    void removeValue(PluginsItemInterface *const item, const QStringList &) override
    {
        calls.append({ QStringLiteral("removeValue"), item, QString() });
    }
};

// The loader's log, for the path it took; every line still goes on to the
// test's own log.
class LoaderLog
{
public:
    static void install() { previous() = qInstallMessageHandler(&LoaderLog::handle); }
    static QStringList lines()
    {
        QMutexLocker lock(&mutex());
        return store();
    }
    static bool contains(const QString &text)
    {
        const QStringList all = lines();
        for (const QString &line : all) {
            if (line.contains(text))
                return true;
        }
        return false;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        {
            QMutexLocker lock(&mutex());
            store().append(message);
        }
        if (previous())
            previous()(type, context, message);
    }
    static QtMessageHandler &previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static QMutex &mutex()
    {
        static QMutex m;
        return m;
    }
    static QStringList &store()
    {
        static QStringList s;
        return s;
    }
};

// The one module folder under test, given by the test's driver.
inline QString moduleFolder()
{
    return qEnvironmentVariable("NIMBET_DOCK6_PLUGIN_DIR");
}

#endif // DOCK6FIXTURE_H
