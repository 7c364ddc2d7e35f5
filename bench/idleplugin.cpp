// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A dock plug-in that does nothing after it started: one item of a fixed size
// painted once in one colour, no timer, no tooltip updates. The preview host
// running it costs what any host costs to sit idle, which
// scripts/peer-compare.sh subtracts from the preview running Nimbet.
// With NIMBET_IDLE_TICK_MS set to an interval, the item ticks as a monitor
// does but shows nothing new: each tick repaints it in the same colour and
// tells the host through itemUpdate, and writes "tick N" to standard error
// so that a script can tell it ticked. That host costs what any plug-in's
// ticks cost the host, whatever the plug-in itself does.
#include "pluginsiteminterface.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class Block : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0, 128, 255));
    }
};

} // namespace

class IdlePlugin : public QObject, public PluginsItemInterface
{
    Q_OBJECT
    Q_INTERFACES(PluginsItemInterface)
    Q_PLUGIN_METADATA(IID "com.deepin.dock.PluginsItemInterface" FILE "idleplugin.json")

public:
    ~IdlePlugin() override
    {
        if (item)
            item->deleteLater();
    }

    const QString pluginName() const override { return QStringLiteral("idle"); }
    const QString pluginDisplayName() const override { return QStringLiteral("Idle"); }

    void init(PluginProxyInterface *proxy) override
    {
        m_proxyInter = proxy;
        item = new Block;
        // About the size of Nimbet's item (103 x 29 in text mode, 122 x 28 with
        // three charts), so that the strips match.
        item->setFixedSize(110, 28);
        m_proxyInter->itemAdded(this, pluginName());
        bool ok = false;
        const int interval = qEnvironmentVariableIntValue("NIMBET_IDLE_TICK_MS", &ok);
        if (ok && interval > 0) {
            auto *timer = new QTimer(this);
            connect(timer, &QTimer::timeout, this, [this] {
                if (!item)
                    return;
                item->update();
                m_proxyInter->itemUpdate(this, pluginName());
                fprintf(stderr, "tick %lld\n", ++ticks);
                fflush(stderr);
            });
            timer->start(interval);
        }
    }

    QWidget *itemWidget(const QString &key) override
    {
        return key == pluginName() ? item.data() : nullptr;
    }
    QWidget *itemTipsWidget(const QString &) override { return nullptr; }
    QWidget *itemPopupApplet(const QString &) override { return nullptr; }
    const QString itemContextMenu(const QString &) override { return QString(); }
    void invokedMenuItem(const QString &, const QString &, const bool) override { }
    bool pluginIsAllowDisable() override { return false; }
    bool pluginIsDisable() override { return false; }
    void pluginStateSwitched() override { }
    void displayModeChanged(const Dock::DisplayMode) override { }
    void positionChanged(const Dock::Position) override { }
    PluginSizePolicy pluginSizePolicy() const override { return Custom; }

private:
    QPointer<QWidget> item;
    long long ticks = 0;
};

#include "idleplugin.moc"
