// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A dock for the tick benchmark. It loads one copy of the plug-in module the
// way the dock does (by file, through QPluginLoader and the interface id),
// shows the item in a top-level window of its own, answers itemUpdate as the
// dock does (the item is marked for repaint and the event loop paints it) and
// counts the paint events of the item's labels, charts and tooltip, so that a
// benchmark can tell whether the tick it timed reached the screen.
#ifndef BENCHHOST_H
#define BENCHHOST_H

#include "hostabi.h"

#include <QHash>
#include <QObject>
#include <QPluginLoader>
#include <QPointer>
#include <QWidget>

#include <memory>

class BenchHost : public QObject, public PluginProxyInterface
{
public:
    // What a tick must have painted: the item's visible labels or charts, and
    // the tooltip when it is shown.
    struct Expected
    {
        int labels = 0;
        int charts = 0;
        bool tooltip = false;
    };

    explicit BenchHost(const QString &modulePath);
    ~BenchHost() override;

    // Loads the module, starts the plug-in on the settings already in the
    // store, shows its item (and the tooltip, if asked) in exposed windows and
    // runs one tick, after which the children to watch exist. Stops the
    // plug-in's own timer, so that every tick is one this host asked for.
    bool start(const Expected &expected, QString *error);

    // One tick along the dock's road: the queued call of refreshInfo that the
    // plug-in's timer makes, then the event loop until the tick's itemUpdate
    // has come and every watched widget has been painted; the tooltip, which
    // leaves the same lines alone, only when they changed. False, with the
    // reason, if the tick did not reach the screen in time or did more than
    // one tick's work.
    bool tick(QString *error);

    // Delivers what is pending (input, timers, deferred deletes) so that a
    // timed tick does not also pay for what happened while the host slept.
    static void settle();

    QString modulePath() const { return m_loader.fileName(); }
    int ticks() const { return m_ticks; }
    qint64 paints() const { return m_paints; }
    // Ticks that changed the tooltip's lines, each of which had to repaint it.
    qint64 tooltipChanges() const { return m_tooltipChanges; }

    void itemAdded(PluginsItemInterface *const item, const QString &key) override;
    void itemUpdate(PluginsItemInterface *const item, const QString &key) override;
    void itemRemoved(PluginsItemInterface *const item, const QString &key) override;
    void requestWindowAutoHide(PluginsItemInterface *const, const QString &, const bool) override {
    }
    void requestRefreshWindowVisible(PluginsItemInterface *const, const QString &) override { }
    void requestSetAppletVisible(PluginsItemInterface *const, const QString &, const bool) override
    { }
    void saveValue(PluginsItemInterface *const, const QString &key, const QVariant &value) override
    {
        m_store.insert(key, value);
    }
    const QVariant getValue(PluginsItemInterface *const, const QString &key,
                            const QVariant &fallback) override
    {
        return m_store.value(key, fallback);
    }
    void removeValue(PluginsItemInterface *const, const QStringList &keys) override
    {
        for (const QString &key : keys)
            m_store.remove(key);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool watchChildren(const Expected &expected, QString *error);
    void watch(QWidget *widget);
    bool allPainted() const;

    QPluginLoader m_loader;
    QObject *m_instance = nullptr;
    PluginsItemInterface *m_plugin = nullptr;
    QVariantMap m_store;
    std::unique_ptr<QWidget> m_window; // the dock's strip holding the item
    QPointer<QWidget> m_item;
    QPointer<QWidget> m_tooltip;
    QHash<QObject *, int> m_watched; // paint events since the tick began
    QString m_tooltipBefore;         // what the tooltip read out before the tick
    qint64 m_tooltipChanges = 0;
    int m_updates = 0; // itemUpdate calls since the tick began
    int m_ticks = 0;
    qint64 m_paints = 0;
};

#endif // BENCHHOST_H
