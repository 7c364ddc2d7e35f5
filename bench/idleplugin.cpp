// SPDX-FileCopyrightText: 2026 Nimbet maintainers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A dock plug-in that does nothing after it started: one item of a fixed size
// painted once in one colour, no timer, no tooltip updates. The preview host
// running it costs what any host costs to sit idle, which
// scripts/peer-compare.sh subtracts from the preview running Nimbet.
#include "pluginsiteminterface.h"

#include <QPainter>
#include <QPointer>
#include <QWidget>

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
};

#include "idleplugin.moc"
